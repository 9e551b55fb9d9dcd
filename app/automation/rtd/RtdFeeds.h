#pragma once
// The spreadsheet server's feeds as the local socket serves them: a feed per
// new connection, whether the document's initialisation made the manager,
// the close of every client, and what goes first at the server's close (the
// socket itself).
#include <functional>
#include <memory>

namespace qel {

class RtdServer;

class RtdFeeds {
public:
  virtual ~RtdFeeds() = default;
  // The feed of one new connection; it may outlive the server.
  virtual std::unique_ptr<RtdServer> NewFeed() = 0;
  virtual bool IsReady() const = 0;
  virtual void Disconnect() = 0;
  // None: nothing runs first.
  virtual void SetOnClosing(std::function<void()> closing) = 0;
};

} // namespace qel
