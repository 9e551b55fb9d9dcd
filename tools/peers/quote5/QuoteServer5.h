#pragma once
// A local time-and-sales server for tests and for running the station by
// hand: a serving generation-5 manager on 127.0.0.1 with the access list
// from the same owner-only users file as the other quote servers, the
// encrypted version-2 logon, a set cost for every data bit, one subscription
// limit for every session, prints and quotes replayed from a file (with
// pauses) or given one line at a time, the listed-symbol sets and a server
// text sent to each session after its logon, and historical queries answered
// from a history file.
//
// A record line is a kind, a symbol and KEY=VALUE fields (separated by
// blanks; texts without blanks):
//   trade IBM center=N price=150.25 volume=100 time=34200 cond=@ flags=16
//   quote IBM center=N price1=150.2 price2=150.3 size1=5 size2=7
//   best IBM center=Q price=150.2 size=5 price2=150.3 size2=4
//   cancel IBM center=N total=5000 oprice=150 ovolume=300 ocond=@
// Kinds: trade (1), tsummary (3, a trade with the day's summary), quote (2),
// bestA (4), bestB (5), best (6), summary (7), cancel (8), correction (9).
// Keys: center, price, volume, time, cond, flags, indicator, code, text;
// s1-s4 and last (summary prices), total; oprice, ovolume, otime, ocenter,
// ocond, ocode, otext (the cancelled trade); price1, price2, size1, size2
// (a quote's two sides; its center is the quote's key); size, price2, size2
// (best quotes: side A, then side B). Other lines: "pause MS",
// "text MESSAGE" (a server text to every session now), "short SYM..." and
// "long SYM..." (replace a listed-symbol set and send it to every session).
// A history file takes record lines and "interval SYM key=K p1= p2= p3= p4=
// c1= c2= [extra=]", "start SYM TOTAL" (the total volume a trades reply
// starts from), "incomplete SYM" (its replies end with 137, not 136) and
// "number SYM N" (its replies carry N where they carry the server's running
// request number, as servers that date their answers do; the interval lines
// after it are bars of the day N).
//
// A query by count (days|bar minutes) is answered with the symbol's quotes,
// then with its bars of the last that many days, one reply per day carrying
// the day's date, each day's intervals joined into bars of that length.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "libdov/pubsub/ps5/Ps5Manager.h"
#include "libdov/pubsub/ps5/Ps5Types.h"
#include "libdov/pubsub/ps5/Tarv5Data.h"
#include "tools/peers/common/PeerReplay.h"
#include "tools/peers/common/TimerWindow.h"

namespace qel::tools {

struct QuoteServer5Options {
  int cost = 50;                 // offered for every bit of every topic
  uint32_t limit = 0;            // most subscriptions per session (0 none)
  std::string peer_user;         // the distribution account (empty: none)
  uint32_t address = 0x7F000001; // where it listens (host order), 127.0.0.1
  // The server dies (Kill) when it is given an update after this many were
  // published, and does not publish that one; 0 never.
  uint32_t kill_after = 0;
};

// One line of a replay, history or standard input, read.
struct QuoteServer5Line {
  enum Kind { kRecord, kPause, kInterval, kStart, kIncomplete, kNumber, kText, kListed };
  Kind kind = kRecord;
  dov::CTarv5Data record;           // kRecord: symbol, LastType and fields
  dov::CTarv5IntervalData interval; // kInterval
  std::string symbol;               // every kind that names one
  uint32_t number = 0;              // kPause: milliseconds; kStart: total; kNumber
  std::string text;                 // kText
  uint8_t listed = 0;               // kListed: 9 short roots, 12 long roots
  std::vector<std::string> symbols; // kListed
};
// False with a short reason for a line that is not one of the forms above.
bool ParseQuoteServer5Line(const std::string &line, QuoteServer5Line &out, std::string &error);
// The bytes of a record inside a historical reply: its data type, its
// market centre or quote key, then its fields.
bool EncodeHistoryRecord(const dov::CTarv5Data &record, std::string &out);

class QuoteServer5 : public dov::ps5ApplicationMaster {
public:
  explicit QuoteServer5(QuoteServer5Options options);
  ~QuoteServer5() override;
  QuoteServer5(const QuoteServer5 &) = delete;
  QuoteServer5 &operator=(const QuoteServer5 &) = delete;

  // Each loader takes the whole file or nothing: the number of lines taken,
  // or -1 with the file and line in error.
  int LoadUsersFile(const std::string &path, std::string &error);
  void AddUser(const std::string &user, const std::string &password);
  int LoadUpdatesFile(const std::string &path, std::string &error);
  int LoadHistoryFile(const std::string &path, std::string &error);
  // Symbols separated by blanks or line ends; 9 short roots, 12 long roots.
  int LoadListedFile(uint8_t type, const std::string &path, std::string &error);
  // The text sent to each session once after its logon.
  bool LoadServerTextFile(const std::string &path, std::string &error);
  void SetServerText(std::string text) { m_serverText = std::move(text); }

  // Listens on the options' address (port 0 picks one) and starts the replay.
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

  // What each session subscribed while it was held, and the queries it
  // asked: "session <name> <user>: <topic>,<mask>" and
  // "session <name> <user>: query <topic>".
  std::vector<std::string> SessionSubscriptions();
  size_t GetAnsweredCount() const { return m_answered; }
  dov::ps5Manager &Manager() { return m_manager; }

  // dov::ps5ApplicationMaster
  dov::CTarv5Data *GetTopicData(const std::string &name) override;
  void ReleaseTopicData(const std::string &name) override;
  void OnSessionStateChange(dov::ps5Session *) override { NoteSubscriptions(); }
  void OnTrade(const std::string &, const dov::CTarv5Trade &, uint8_t, uint8_t) override {}
  void OnHistoricalTrade(const std::string &, uint32_t, const std::string &, const dov::CTarv5Trade &, uint8_t,
                         uint8_t) override {}
  void OnHistoricalIntervalTrade(const std::string &, uint32_t, const std::string &,
                                 const dov::CTarv5IntervalData &) override {}
  void OnQuote(const std::string &, const dov::CTarv5QuoteData &) override {}
  void OnBestQuote(const std::string &, const dov::CTarv5BestQuoteData &, char) override {}
  void OnHistoricalQuote(const std::string &, uint32_t, const std::string &, const dov::CTarv5QuoteData &) override {}
  void OnHistoricalBestQuote(const std::string &, uint32_t, const std::string &, const dov::CTarv5BestQuoteData &,
                             char) override {}
  void OnHistoricalRequestCompletion(const std::string &, int, uint8_t) override {}

private:
  class OwnFeed;
  struct History {
    std::vector<dov::CTarv5Data> records;
    // Each with the day it was filed under (0: none named).
    std::vector<std::pair<uint32_t, dov::CTarv5IntervalData>> intervals;
    uint32_t start_total = 0;
    bool incomplete = false;
    uint32_t number = 0; // carried by its replies; 0: the running number
  };
  void QueueQuery(const std::string &name, uint32_t bits);
  void AnswerQueries();
  void Answer(const std::string &name, uint32_t bits);
  void AnswerBars(const std::string &name, const std::string &requestId, const History &h, uint32_t days,
                  uint32_t minutes, size_t limit);
  void SendToLoggedOn(const std::string &message);
  void GreetSessions();
  void NoteSubscriptions();
  void Apply(const std::string &frame);

  QuoteServer5Options m_options;
  std::unique_ptr<OwnFeed> m_feed;
  // The records outlive the manager's topics, which point at them.
  std::map<std::string, std::unique_ptr<dov::CTarv5Data>, std::less<>> m_records;
  dov::ps5Manager m_manager;
  std::map<std::string, History> m_history;
  std::vector<std::pair<std::string, uint32_t>> m_queries;
  std::set<const void *> m_greeted;
  std::string m_serverText;
  TimerWindow m_timers;
  PeerReplay m_replay;
  uint32_t m_requestNumber = 0;
  size_t m_answered = 0;
  uint32_t m_published = 0;
  bool m_killed = false;
  std::function<void()> m_onKilled;
  std::map<std::pair<std::string, std::string>, std::pair<std::string, uint32_t>> m_seen;
};

} // namespace qel::tools
