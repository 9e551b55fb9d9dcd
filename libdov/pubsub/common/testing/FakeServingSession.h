#pragma once
// A serving generation's session (ps4Session, ps5Session) with a name and a
// state and nothing else: an upstream session as its owner sees it, for
// driving a processor's state handling without a socket.
#include <string>
#include <utility>

#include "libdov/pubsub/common/FeedSession.h"

namespace dov::testing {

template <class Session> class FakeServingSession : public Session {
public:
  FakeServingSession(std::string name, std::string state) : m_name(std::move(name)), m_state(std::move(state)) {}
  std::string GetName() const override { return m_name; }
  std::string GetStateText() const override { return m_state; }
  int64_t GetMessagesSent64() const override { return 0; }
  int64_t GetMessagesReceived64() const override { return 0; }
  int GetActiveSubscriptionCount() override { return 0; }
  size_t GetQueuedCount() const override { return 0; }
  plat::FileTime GetLastActivityTime() const override { return 0; }
  bool IsPublisher() const override { return true; }
  int64_t GetBytesSent64() const override { return 0; }
  int64_t GetBytesReceived64() const override { return 0; }
  std::string GetRemoteHostName() const override { return {}; }

private:
  std::string m_name, m_state;
};

} // namespace dov::testing
