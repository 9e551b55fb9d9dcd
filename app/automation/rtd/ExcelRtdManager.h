#pragma once
// The document's half of the spreadsheet server: the registered feeds, the
// change counter all topics share, and which topics watch which order and
// which security. A hidden window on the loop takes the orders' (0x042A) and
// securities' (0x802A) change messages and runs timer 388 every 50 ms, which
// makes every feed check for updates. Price changes also tell the feeds
// directly, at most once per 0.1 s.
//
// The listener parameter a watched order or security posts back is a record
// id with a generation, never an address: a message for a record that is
// gone, or whose slot was given to another record since, is dropped.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {
class DotOrder;
class Security;
} // namespace qel

namespace qel::rtd {

class CExcelFeed;
class RTD_Topic;
class RtdDocument;
struct ExcelRtdHost;

class ExcelRtdManager {
public:
  static constexpr uintptr_t kTimerId = 388;
  static constexpr uint32_t kTimerPeriodMs = 50;
  // 0.1 s in file-time units: the fastest price push.
  static constexpr plat::FileTime kPricePushInterval = 1'000'000;

  // Becomes the host's current manager, makes its window and timer on the
  // loop (none: it serves no subscriptions and checks nothing) and adopts a
  // feed that waits.
  ExcelRtdManager(ExcelRtdHost &host, RtdDocument &document, plat::MessageLoop *loop);
  ~ExcelRtdManager();
  ExcelRtdManager(const ExcelRtdManager &) = delete;
  ExcelRtdManager &operator=(const ExcelRtdManager &) = delete;

  // Tells every feed's client to go (the station is closing).
  void Disconnect();

  // Feed registration: the feed's number (a new one on every call).
  int OnExcelFeedFinalConstruct(CExcelFeed *feed);
  void OnExcelFeedFinalRelease(CExcelFeed *feed);

  void AddOrderTopic(RTD_Topic *topic, DotOrder *order);
  // By the topic's name, which still equals its order's.
  void RemoveOrderTopic(RTD_Topic *topic);
  // Binds the security to the topic (PutSecurity) and attaches it.
  void AddSecurityTopic(RTD_Topic *topic, Security *security);
  void RemoveSecurityTopic(RTD_Topic *topic);
  void NotifyOrderTopics(DotOrder *order);
  bool IsSymbolWatched(const std::string &symbol) const;

  // The shared change counter: starts at 2, only grows.
  int NewSeqNum() { return ++m_SeqNum; }
  int GetSeqNum() const { return m_SeqNum; }

  // Timer 388.
  void OnTimer();
  // 0x042A and 0x802A with their lParam; true when handled.
  bool OnDotOrderChange(plat::WParam wparam, plat::LParam lparam);
  bool OnSecurityPriceChange(plat::WParam wparam, plat::LParam lparam);

  RtdDocument &Document() { return m_document; }
  ExcelRtdHost &Host() { return m_host; }
  int GetFeedCount() const { return m_FeedCount; }
  const std::vector<CExcelFeed *> &Feeds() const { return m_Feeds; }
  bool HasWindow() const { return m_window != 0; }
  plat::WindowId Window() const { return m_window; }
  bool IsDisconnecting() const { return m_disconnecting; }

private:
  struct Record {
    DotOrder *order = nullptr;    // an order's record
    Security *security = nullptr; // a security's record
    std::string key;              // order name or symbol
    std::vector<RTD_Topic *> topics;
  };
  struct Slot {
    uint32_t generation = 0;
    std::unique_ptr<Record> record;
  };

  void CreateMyWindow();
  void StartTimer();
  void StopTimer();
  plat::LResult WindowProc(uint32_t message, plat::WParam wparam, plat::LParam lparam);
  // A new record in a free slot; its listener parameter.
  int64_t AddRecord(std::unique_ptr<Record> record);
  void DropRecord(int64_t parameter);
  void DetachTopic(std::map<std::string, int64_t> &table, const std::string &key, RTD_Topic *topic,
                   const std::function<void(Record &, int64_t)> &stopListening);
  Record *FindRecord(int64_t parameter) const;

  ExcelRtdHost &m_host;
  RtdDocument &m_document;
  plat::MessageLoop *m_loop;
  int m_FeedCount = 0;
  std::vector<CExcelFeed *> m_Feeds;
  int m_FeedNumber = 0;
  int m_SeqNum = 2;
  bool m_disconnecting = false;
  plat::FileTime m_LastPricePush = 0;
  // Key -> listener parameter.
  std::map<std::string, int64_t> m_SecurityTable;
  std::map<std::string, int64_t> m_OrderTable;
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_freeSlots;
  plat::WindowId m_window = 0;
  bool m_timerRunning = false;
};

} // namespace qel::rtd
