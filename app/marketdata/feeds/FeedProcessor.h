#pragma once
// The connect, logon and failover walk every quote processor makes over the
// broker's quote machines, whatever generation it speaks: a connect runs only
// while armed; it takes the given machine or the next of the list (round
// robin), logs on with the application logon and opens one upstream session
// there; a session that waits to reconnect for longer than 30 seconds is
// given up for the next machine. The stock, option and time-and-sales
// processors each configure one over their generation's sessions and keep
// what only they do (subscribing again, pausing pairs, the gateway relay).
// A new feed generation is one FeedSessions over its manager and one
// FeedConfig. User-interface thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Types.h"

namespace dov {
class FeedSession;
}

namespace qel {

// What an upstream session logs on with: the application logon (one setting
// pair for every generation, see ApplicationLogon) and, for the generations
// that carry them, the trader's branch and id.
struct FeedLogon {
  std::string user;
  std::string password;
  std::string branch;
  std::string trader;
};

// One generation's upstream sessions, as the walk drives them.
class FeedSessions {
public:
  virtual ~FeedSessions() = default;
  virtual void OpenUpstream(const std::string &host, uint16_t port, const FeedLogon &logon) = 0;
  virtual void CloseSession(const std::string &name) = 0;
  // Drops the sessions that ended and gives how many remain, to be read
  // with GetSession (null for one that is gone).
  virtual int ReapSessions() = 0;
  virtual dov::FeedSession *GetSession(int index) = 0;
};

// Where a walk is in the machine list, and when it last tried a machine.
struct FeedWalkState {
  int machineIndex = 0;
  plat::FileTime lastConnectAttempt = 0; // UTC file time
};

// From when the 30 seconds of a session waiting to reconnect count.
enum class FeedWaitRule {
  // The first "Connect Retry Wait" since the last "Connected".
  kFromFirstRetryWait,
  // The last connect, or the first "Connect Retry Wait" since "Connected":
  // after a failover the next machine gets its own 30 seconds.
  kFromConnect,
  // The last walk of the (shared) walk state, "Connected" or not.
  kFromLastWalk,
};

struct FeedConfig {
  const char *source = "";   // the log source
  const char *owner = "";    // the processor's class, as its log lines name it
  const char *walkName = ""; // its connect operation, as its log lines name it
  FeedWaitRule waitRule = FeedWaitRule::kFromFirstRetryWait;
  // The quote machines in order (primary, backup, second backup) and the
  // generation's port.
  std::function<std::vector<std::string>()> machines;
  std::function<int()> port;
  // Fills the logon beyond the application logon (branch, trader).
  std::function<void(FeedLogon &)> identity;
  // What follows opening a session (any open, the walk's or another), and
  // what follows a connect of the walk: subscribing again, refreshing
  // windows.
  std::function<void(const std::string &host, int port)> afterOpen;
  std::function<void()> afterConnect;
  // A walk shared with other processors of the program; the processor's
  // own when null.
  FeedWalkState *sharedWalk = nullptr;
};

class FeedProcessor {
public:
  // The sessions outlive the processor.
  FeedProcessor(FeedSessions &sessions, FeedConfig config);
  FeedProcessor(const FeedProcessor &) = delete;
  FeedProcessor &operator=(const FeedProcessor &) = delete;

  // The application logon of the quote machines: settings "QuoteLogonUser"
  // and "QuoteLogonPassword" of the section that keeps the session secrets,
  // with the values the servers ship with.
  static FeedLogon ApplicationLogon();

  void Arm() { m_armed = true; }
  bool IsArmed() const { return m_armed; }
  // Only while armed, and disarms: connects to the given machine (the walk
  // goes on after it when it is on the list) or to the next of the list.
  void ConnectToNext(const std::string &given = {});
  // Opens an upstream session; false for a port outside 1 to 65535.
  bool Open(const std::string &host, int port, const FeedLogon &logon);
  const std::string &GetMachine() const { return m_machine; }

  // A session reported "Connected".
  void NoteConnected();
  // A session reported "Connect Retry Wait": true once it waited too long.
  // After a failover the machine switched to is first given its own retry:
  // its first report after the switch (the connect that failed) is no
  // reason to move on, so the machines are tried at most one per retry
  // delay of their sessions.
  bool RetryWaitedTooLong();
  // Gives the session up and walks on to the next machine.
  void FailOver(const std::string &name);
  // Tells the walk it failed over (for processors that give a session up by
  // themselves and then connect to the next machine).
  void NoteFailOver();

  void CloseUpstreamSessions();
  // True when an upstream session is in the state ("Connected", "Connect
  // Retry Wait", ...); except names one to leave aside (any case).
  bool HasUpstreamSessionIn(std::string_view state, std::string_view except = {});

private:
  FeedSessions &m_sessions;
  FeedConfig m_config;
  FeedWalkState m_ownWalk;
  FeedWalkState &m_walk;
  bool m_armed = true;
  std::string m_machine;
  plat::FileTime m_waitStart = 0; // UTC file time, 0 none
  // Since the last failover, until a session connects: retry waits seen.
  bool m_failingOver = false;
  int m_retryWaitsSinceFailOver = 0;
};

} // namespace qel
