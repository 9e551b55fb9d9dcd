#pragma once
// A local option, future and currency quote server for tests and for running
// the station by hand: a serving generation-4 manager on 127.0.0.1 with the
// access list from the same owner-only users file as the stock server, the
// encrypted version-2 logon, a set cost for every data bit, the per-user
// limits of "ClientSubscriptionLimits.txt" in the working folder, trader
// quote entitlements from a file, updates replayed from a file (with pauses)
// or given one line at a time, and the option routing messages (symbol
// ranges and override symbols) on request.
//
// An update line is a topic name and its items, separated by '|':
//   IBM_CALL_JAN18_150|104=1.25|106=1.2|113=500|123='1
//   IBM|series=IBM 180119C150;3=1.3;4=1.2|201=IBM1,IBMX
// Items: TAG=VALUE for the record's tags 102-199 (texts as given; numbers;
// whole numbers; bytes as 0-255 or a quote and one character), 200=...204=
// for the five name lists (names separated by ','), series=NAME;TAG=VALUE...
// for a named series with its tags 2-16 (tag 6 four raw bytes as a whole
// number), dealer=NAME;bid=..;offer=..;date=YYYYMMDD;bidtime=..;offertime=..;
// id=QUOTEID for a currency dealer's quote (the series of the dealer's name;
// times HHMMSS or HHMMSSmmm). Other lines: "pause MS", "range INDEX FIRST LAST" (option symbol
// range), "override SYMBOL..." and "range-update".
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/marketdata/securities/Tarv4Records.h"
#include "libdov/pubsub/ps4/Ps4Manager.h"
#include "libdov/pubsub/ps4/Ps4Types.h"
#include "tools/peers/common/PeerReplay.h"
#include "tools/peers/common/TimerWindow.h"

namespace qel::tools {

struct QuoteServer4Options {
  int cost = 50;                 // offered for every bit of every topic
  std::string peer_user;         // the distribution account (empty: none)
  bool record_logons = true;     // the root's logon statistics and logon list
  uint32_t address = 0x7F000001; // where it listens (host order), 127.0.0.1
  int entitlement_check = 0;     // which clients are narrowed to their letters
  // The server dies (Kill) when it is given an update after this many were
  // published, and does not publish that one; 0 never.
  uint32_t kill_after = 0;
};

// One line of an updates file or of standard input, read.
struct QuoteServer4Line {
  enum Kind { kRecord, kPause, kRange, kOverride, kRangeUpdate };
  Kind kind = kRecord;
  std::string topic;   // kRecord
  std::string payload; // kRecord: the blocks of the record's payload
  uint32_t pause_ms = 0;
  uint32_t index = 0;               // kRange
  std::vector<std::string> symbols; // kRange: first and last; kOverride
};
// False with a short reason for a line that is not one of the forms above.
bool ParseQuoteServer4Line(const std::string &line, QuoteServer4Line &out, std::string &error);

class QuoteServer4 : public dov::ps4ApplicationMaster {
public:
  explicit QuoteServer4(QuoteServer4Options options);
  ~QuoteServer4() override;
  QuoteServer4(const QuoteServer4 &) = delete;
  QuoteServer4 &operator=(const QuoteServer4 &) = delete;

  // The users file of the local peers. The number of users, or -1 with the
  // reason in error.
  int LoadUsersFile(const std::string &path, std::string &error);
  void AddUser(const std::string &user, const std::string &password);
  // The number of updates, or -1 with the file and line in error.
  int LoadUpdatesFile(const std::string &path, std::string &error);
  // "BRANCH\USER|LETTERS;" text, passed on to distribution peers.
  bool LoadEntitlementsFile(const std::string &path);
  // Reads "ClientSubscriptionLimits.txt" of the working folder again.
  void ReloadSubscriptionLimits() { m_manager.LoadClientSubscriptionLimits(); }

  // Listens on 127.0.0.1 (port 0 picks one) and starts the replay.
  int Start(uint16_t port);
  uint16_t GetPort() const { return static_cast<uint16_t>(m_manager.GetListenPort()); }
  void Stop();

  // Applies one line now (a pause line does nothing); false with the reason.
  bool Publish(const std::string &line, std::string &error);
  bool Publish(const std::string &line) {
    std::string error;
    return Publish(line, error);
  }
  bool ReplayDone() const { return m_replay.Done(); }
  // Dies now, as a killed process does: every socket closed without
  // goodbye and nothing served any more; then the killed callback runs.
  void Kill();
  bool IsKilled() const { return m_killed; }
  // Updates published so far, and a new kill point (see kill_after).
  uint32_t Published() const { return m_published; }
  void SetKillAfter(uint32_t published) { m_options.kill_after = published; }
  void SetOnKilled(std::function<void()> onKilled) { m_onKilled = std::move(onKilled); }

  // What each session subscribed, as seen while it was held:
  // "session <n> <user>: <topic>,<mask>" ("(distribution)" for a peer).
  std::vector<std::string> SessionSubscriptions();
  // The topics some session holds a subscription to now, sorted.
  std::vector<std::string> HeldTopics();
  // Identification texts and session reports of the stations below.
  const std::vector<std::string> &Logons() const { return m_logons; }
  qel::CTarv4Option *Record(const std::string &name) const;
  dov::ps4Manager &Manager() { return m_manager; }

  // dov::ps4ApplicationMaster
  dov::CTarv4Data *GetTopicData(const std::string &name) override;
  void OnTopicUpdate(dov::CTarv4Data *) override {}
  void OnSessionStateChange(dov::ps4Session *) override { NoteSubscriptions(); }
  void OnClientLogon(const std::string &text) override { m_logons.push_back(text); }

private:
  class OwnFeed;
  class Counter;
  void SendToLoggedOn(const std::string &message);
  void NoteSubscriptions();

  QuoteServer4Options m_options;
  std::unique_ptr<Counter> m_counter;
  std::unique_ptr<OwnFeed> m_feed;
  // The records outlive the manager's topics, which point at them.
  std::map<std::string, std::unique_ptr<qel::CTarv4Option>, std::less<>> m_records;
  dov::ps4Manager m_manager;
  TimerWindow m_timers;
  PeerReplay m_replay;
  std::vector<std::string> m_logons;
  uint32_t m_published = 0;
  bool m_killed = false;
  std::function<void()> m_onKilled;
  std::map<std::pair<unsigned long, std::string>, std::pair<std::string, uint32_t>> m_seen;
};

} // namespace qel::tools
