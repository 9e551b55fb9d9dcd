/*
 * Walks a list of quote machines, opens an upstream session to the next one and judges when
 * waiting for it has lasted too long. Each walk has to be armed first, and FailOver does the whole
 * round: it marks the failure, closes the named session, arms and connects. The position in the
 * list and the time of the last attempt live in the walk, which the configuration can supply from
 * outside. NoteConnected ends the failing-over state that quiets the log and delays the wait
 * check.
 */
#include "app/marketdata/feeds/FeedProcessor.h"
#include "app/foundation/SettingsTable.h"

#include <strings.h>
#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/common/FeedSession.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

constexpr const char *kLogonSection = "Security";
constexpr const char *kLogonUserKey = "QuoteLogonUser";
constexpr const char *kLogonPasswordKey = "QuoteLogonPassword";
constexpr const char *kDefaultLogonUser = "LSR7639";
constexpr const char *kDefaultLogonPassword = "HB8TN4KM";

// The quote feed's application logon, read at each logon.
constexpr TextSettingRow kLogonUserRow = TextRow(kLogonSection, kLogonUserKey, kDefaultLogonUser);
constexpr TextSettingRow kLogonPasswordRow = TextRow(kLogonSection, kLogonPasswordKey, kDefaultLogonPassword);
constexpr plat::FileTime kRetryWaitLimit = 300'000'000; // 30 seconds

bool SameName(std::string_view a, std::string_view b) {
  // Sizes are compared first, which also keeps strncasecmp within both views, as they need not end
  // in a null.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

// The walk is chosen from m_config because config has already been moved from by then.
FeedProcessor::FeedProcessor(FeedSessions &sessions, FeedConfig config)
    : m_sessions(sessions), m_config(std::move(config)),
      m_walk(m_config.sharedWalk ? *m_config.sharedWalk : m_ownWalk) {}

FeedLogon FeedProcessor::ApplicationLogon() {
  return {.user = ReadSetting(kLogonUserRow), .password = ReadSetting(kLogonPasswordRow), .branch = {}, .trader = {}};
}

void FeedProcessor::ConnectToNext(const std::string &given) {
  if (!m_armed)
    return;
  // Used up before the attempt, so one arming allows one try even when it returns early or throws.
  m_armed = false;
  try {
    // Stamped before anything can fail, so the kFromLastWalk wait runs from the attempt, not from
    // a successful open.
    m_walk.lastConnectAttempt = plat::GetSystemTimeAsFileTime();
    const std::vector<std::string> machines = m_config.machines();
    std::string machine = given;
    bool roundStarts = false;
    if (!machine.empty()) {
      for (size_t i = 0; i < machines.size(); ++i)
        if (machines[i] == machine) {
          // The next walk goes on behind the given machine: naming the second of three sets 2, so
          // the third follows, and then the index wraps to 0. A name not in the list leaves the
          // index alone.
          m_walk.machineIndex = static_cast<int>(i) + 1;
          break;
        }
    } else {
      if (machines.empty())
        return;
      if (m_walk.machineIndex < 0 || m_walk.machineIndex >= static_cast<int>(machines.size()))
        m_walk.machineIndex = 0;
      roundStarts = m_walk.machineIndex == 0;
      machine = machines[static_cast<size_t>(m_walk.machineIndex++)];
    }
    // While no machine answers, one line per round of the list.
    if (!m_failingOver || roundStarts)
      BugOutLog(2, m_config.source, __LINE__, "%s::%s() Try Quote Machine '%s'", m_config.owner, m_config.walkName,
                machine.c_str());
    const int port = m_config.port();
    if (machine.empty() || port <= 0)
      return;
    FeedLogon logon = ApplicationLogon();
    // Runs after the application logon is filled in, so the hook can add to it or replace parts of
    // it.
    if (m_config.identity)
      m_config.identity(logon);
    if (!Open(machine, port, logon))
      return;
    if (m_config.afterConnect)
      m_config.afterConnect();
  } catch (...) {
    BugOutLog(4, m_config.source, __LINE__, "%s::ConnectToQuoteServer() Catch", m_config.owner);
  }
}

bool FeedProcessor::Open(const std::string &host, int port, const FeedLogon &logon) {
  BugOutLog(4, m_config.source, __LINE__, "%s::Connect() %s:%d", m_config.owner, host.c_str(), port);
  // Checked before the narrowing to 16 bits, where 65616 would turn into port 80.
  if (port <= 0 || port > 65535)
    return false;
  m_sessions.OpenUpstream(host, static_cast<uint16_t>(port), logon);
  m_machine = host;
  if (m_config.afterOpen)
    m_config.afterOpen(host, port);
  if (m_config.waitRule == FeedWaitRule::kFromConnect)
    m_waitStart = plat::GetSystemTimeAsFileTime();
  return true;
}

void FeedProcessor::NoteConnected() {
  // Under kFromLastWalk the start time is not used, as that rule measures from the walk's last
  // attempt.
  if (m_config.waitRule != FeedWaitRule::kFromLastWalk)
    m_waitStart = 0;
  m_failingOver = false;
  m_retryWaitsSinceFailOver = 0;
}

void FeedProcessor::NoteFailOver() {
  m_failingOver = true;
  m_retryWaitsSinceFailOver = 0;
}

bool FeedProcessor::RetryWaitedTooLong() {
  // The first check after a failover answers false without looking at the clock; from the second
  // on the time decides.
  if (m_failingOver && ++m_retryWaitsSinceFailOver < 2)
    return false;
  const plat::FileTime now = plat::GetSystemTimeAsFileTime();
  if (m_config.waitRule == FeedWaitRule::kFromLastWalk)
    return now - m_walk.lastConnectAttempt > kRetryWaitLimit;
  // 0 means no wait is running, so this call starts one and answers false.
  if (m_waitStart <= 0)
    m_waitStart = now;
  return now - m_waitStart > kRetryWaitLimit;
}

void FeedProcessor::FailOver(const std::string &name) {
  // Must come before ConnectToNext, which reads the flag to cut its logging to one line per round.
  NoteFailOver();
  m_sessions.CloseSession(name);
  Arm();
  ConnectToNext();
}

void FeedProcessor::CloseUpstreamSessions() {
  for (int i = 0; i < m_sessions.ReapSessions(); ++i) {
    dov::FeedSession *session = m_sessions.GetSession(i);
    if (session && session->IsPublisher())
      m_sessions.CloseSession(session->GetName());
  }
}

bool FeedProcessor::HasUpstreamSessionIn(std::string_view state, std::string_view except) {
  const int count = m_sessions.ReapSessions();
  for (int i = 0; i < count; ++i) {
    dov::FeedSession *session = m_sessions.GetSession(i);
    // An empty except leaves no session out. Names are compared without regard to case, the state
    // text exactly.
    if (session && session->IsPublisher() && (except.empty() || !SameName(session->GetName(), except)) &&
        session->GetStateText() == state)
      return true;
  }
  return false;
}

} // namespace qel
