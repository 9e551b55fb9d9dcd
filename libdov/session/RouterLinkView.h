#pragma once
// The station's router sessions as a window sees them: where each is
// connected, how it stands, and the one thing a window may ask of it (move to
// its next server). The owner of the sessions implements it; a window never
// holds a session.
#include <optional>
#include <string>
#include <vector>

namespace dov {

// One router session's standing.
struct RouterLinkState {
  bool exists = false;
  std::string current_host;
  std::string queue;
  bool logged_elsewhere = false;
  bool min_version = false;
  bool auth_failed = false; // unknown user or wrong password
  bool has_socket = false;
  bool open = false;    // has a socket and is connected and signed on
  bool aborted = false; // a close of its transport carried error 10053
};

// A router message's send time, as its header gives it.
struct RouterMessageTime {
  int hour = 0;
  int minute = 0;
  int second = 0;
};

class RouterLinksView {
public:
  virtual ~RouterLinksView() = default;
  // The day's messages are still being replayed.
  virtual bool InStartupMode() const = 0;
  // While the day replays, the send time of the message being applied;
  // none otherwise.
  virtual std::optional<RouterMessageTime> ReplayedMessageTime() const = 0;
  // The first order-router message of the run has arrived.
  virtual bool FirstMessageArrived() const = 0;
  virtual RouterLinkState OrderRouter() const = 0;
  virtual RouterLinkState BookRouter() const = 0;
  // Primary, backup and second backup.
  virtual std::vector<std::string> RouterHosts() const = 0;
  // Rotates a router session to its next server.
  virtual void ChangeServers(bool book) = 0;
};

} // namespace dov
