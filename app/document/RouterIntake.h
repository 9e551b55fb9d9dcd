#pragma once
// Where every message of the order router and the desk book router enters
// the document: the guarded entry, repeat and skip tests, the clock of the
// router traffic (catch-up, latency), the date check of the first message,
// the router-switch report, and the dispatch by kind and tag to the
// document's appliers. A message whose applier throws is logged, told to the
// user and to the notice list, and skipped from then on, in this run and the
// next; a message that takes the whole process down leaves its key behind
// (InFlightKey) and is skipped by the next start. Messages that arrive while
// one is being applied (a box, the replay pump) wait and follow it in order.
#include <cstdint>
#include <deque>
#include <set>
#include <string>
#include <string_view>

#include "app/document/DocumentPorts.h"
#include "app/document/InFlightKey.h"
#include "app/document/RouterElementTable.h"
#include "app/document/SequenceBitSet.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "app/orders/transmission/RouterRecords.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Types.h"

namespace qel {

// What the intake asks of the document, as roles, so a caller or a test
// takes only the role it uses; the document's router answers them all as one
// RouterIntakeHost.

// Who the station is, as the router's texts name it.
class RouterIntakeStation {
public:
  virtual ~RouterIntakeStation() = default;
  virtual std::string GetStationId() const = 0;
  virtual std::string GetBranch() const = 0;
  virtual std::string GetTraderName() const = 0;
  virtual std::string GetQueToView() const = 0;
  // The help desk's number for the texts that send the user there.
  virtual std::string GetHelpDeskPhone() const = 0;
};

// The state of the day the intake reads: the clock skew, the start-up mode,
// the replay and the close.
class RouterIntakeDay {
public:
  virtual ~RouterIntakeDay() = default;
  // The stored skew ("TimeSkew", -1 unknown) and the skew in force (0 when
  // none is known), in 100-ns units.
  virtual int64_t GetStoredTimeSkew() const = 0;
  virtual int64_t GetCurrentTimeSkew() const = 0;
  virtual bool IsStartupMode() const = 0;
  virtual void EndStartupMode() = 0;
  // The order router client replays its day journal.
  virtual bool IsReplayingJournal() const = 0;
  // The document's destruction has begun.
  virtual bool IsClosing() const = 0;
};

// The order router's session and its settings.
class RouterIntakeLink {
public:
  virtual ~RouterIntakeLink() = default;
  // The order router switched servers since the last call; server: the one
  // it now uses.
  virtual bool TakeRouterChanged(std::string &server) = 0;
  virtual int ReportServerChange(const RouterServerChange &change) = 0;
  virtual void DisconnectAll(bool logOffOrderRouter) = 0;
  // The router asked this station to log off (multiple logon).
  virtual void OnLoggedOff() = 0;
  // Writes one key of section "Router".
  virtual void WriteRouterSetting(const std::string &key, const std::string &value) = 0;
};

// The whole of what the intake asks; the roles are virtual bases, so a
// test's host can be put together from fakes of single roles.
class RouterIntakeHost : public virtual RouterIntakeStation,
                         public virtual RouterIntakeDay,
                         public virtual RouterIntakeLink {};

// The roles the intake holds, each from whoever answers it.
struct RouterIntakeRoles {
  RouterIntakeStation &station;
  RouterIntakeDay &day;
  RouterIntakeLink &link;
};

// The roles of one object that answers them all (the document's router).
inline RouterIntakeRoles RolesOf(RouterIntakeHost &host) { return {.station = host, .day = host, .link = host}; }

// The texts and names of one router's skip handling.
struct SkipList {
  std::set<std::string, std::less<>> keys;
  std::string setting; // "SkipMessage": keys joined by "|"
  // Keys kept for today only ("|key|key"; the setting holds them after the
  // New York date "YYYYMMDD"): those a crash left, and those that did not fit
  // the setting.
  std::string todaySetting;
};

// A message's key, "%s-%ld" of queue and number as RouterIntake::MessageKey
// makes it, written on the stack for the skip lists' look-up; a queue longer
// than a header holds goes to the heap.
class RouterMessageKeyText {
public:
  explicit RouterMessageKeyText(const dov::RouterMessageHeader &header);
  RouterMessageKeyText(const RouterMessageKeyText &) = delete;
  RouterMessageKeyText &operator=(const RouterMessageKeyText &) = delete;
  std::string_view View() const { return m_long.empty() ? std::string_view(m_short, m_size) : m_long; }

private:
  char m_short[16 + 1 + 11];
  size_t m_size = 0;
  std::string m_long;
};

class RouterIntake {
public:
  static constexpr size_t kWorkCopyLength = 511;
  static constexpr size_t kSkipSettingLimit = 4095;
  static constexpr int kPumpEvery = 250;
  static constexpr size_t kPumpMaxMessages = 1000;
  static constexpr uint64_t kPumpMaxMs = 200;

  // elements: the element rows the modules added (read at each message).
  RouterIntake(RouterIntakeRoles roles, RouterAppliers &appliers, const RouterElementTable &elements,
               RouterTraceStore &store, InFlightKey &inFlight);

  void SetPorts(const DocumentPorts &ports) { m_ports = ports; }
  void SetAppliers(RouterAppliers &appliers) { m_appliers = &appliers; }
  void SetAsyncMsgProcessing(bool on) { m_async = on; }

  // Skip lists as the settings hold them ("SkipMessage", "BookSkipMessage"
  // and their today lists); then the key a crash left, which joins its
  // router's today list with the skip alert.
  void LoadSkipLists(const std::string &skip, const std::string &skipToday, const std::string &bookSkip,
                     const std::string &bookSkipToday);
  // Names of the today settings.
  static constexpr const char *kSkipTodayKey = "SkipMessageToday";
  static constexpr const char *kBookSkipTodayKey = "BookSkipMessageToday";

  // The order router's guarded entry; key is the readable message key of the
  // router client.
  void OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key);
  // The desk book router's guarded entry.
  void OnBookData(std::string_view message, const dov::RouterMessageHeader &header);

  bool IsDuplicateMessage(ReceivedSequences &map, const std::string &queue, int32_t number) {
    return qel::IsDuplicateMessage(map, queue, number);
  }

  const dov::RouterMessageHeader &CurrentHeader() const { return m_current; }
  plat::FileTime GetLastMessageTime() const { return m_lastMessageTime; }
  double GetMessageLatency() const { return m_latency; }
  double GetAverageMessageLatency() const { return m_averageLatency; }
  bool HasSeenFirstMessage() const { return m_firstSeen; }
  const SkipList &Skips() const { return m_skips; }
  const SkipList &BookSkips() const { return m_bookSkips; }
  ReceivedSequences &ReceivedOrderSequences() { return m_received.Newest(); }
  // Order router messages dropped as repeats (the rewinds of reconnects and
  // switches).
  uint64_t GetRepeatCount() const { return m_repeats; }
  // Messages waiting for the one being applied.
  size_t WaitingCount() const { return m_waiting.size(); }

  // "%s-%ld" of queue and number.
  static std::string MessageKey(const dov::RouterMessageHeader &header);

private:
  struct Waiting {
    bool book;
    std::string message;
    dov::RouterMessageHeader header;
    std::string key;
  };
  void Guarded(bool book, std::string_view message, const dov::RouterMessageHeader &header, const std::string &key);
  void DispatchRouterMessage(std::string_view message, const dov::RouterMessageHeader &header);
  void OnBookData2(std::string_view message, const dov::RouterMessageHeader &header);
  void PumpDuringReplay();
  // Whether the message was seen before, by the numbers of its own New York
  // day; a new day is logged once.
  bool IsRepeat(DailySequences &seen, const dov::RouterMessageHeader &header);
  void CheckFirstMessage(const dov::RouterMessageHeader &header);
  void DispatchText(char kind, const RouterMessage &message, TraceHandle handle);
  void DispatchElement(const RouterMessage &message);
  void OnDisconnectRequest(const RouterMessage &message, plat::FileTime sent);
  bool IsRecent(plat::FileTime sent, int minutes) const;
  void SaveSkipMessage(bool book, std::string_view message, const dov::RouterMessageHeader &header, const char *what);
  void SkipKey(bool book, const std::string &key, bool todayOnly);
  void NoteSkipped(const std::string &key, std::string_view message, const char *why);
  // Whether the message is on the skip list; none is on an empty list.
  static bool IsOnSkipList(const SkipList &list, const dov::RouterMessageHeader &header);
  void SkipListed(bool book, std::string_view message, const dov::RouterMessageHeader &header);

  RouterIntakeRoles m_roles;
  RouterAppliers *m_appliers;
  const RouterElementTable &m_elements;
  RouterTraceStore &m_store;
  InFlightKey &m_inFlight;
  DocumentPorts m_ports;
  bool m_async = false;

  // The numbers seen, by the messages' New York day.
  DailySequences m_received;
  DailySequences m_bookReceived;
  SkipList m_skips;
  SkipList m_bookSkips;

  dov::RouterMessageHeader m_current;
  plat::FileTime m_lastMessageTime = 0;
  double m_latency = 0;
  double m_averageLatency = 0;
  bool m_firstSeen = false;
  long m_replayCount = 0;
  int m_depth = 0;
  uint64_t m_repeats = 0;
  std::deque<Waiting> m_waiting;
  std::set<std::string, std::less<>> m_unknownTags;
};

} // namespace qel
