/*
 * Keeps the list of registered feeds, ticks them from a window timer, and passes order and price
 * changes on to the topics that show them. Topics on the same order key or symbol share one record
 * and one listener; the listener's parameter comes back in the window message and is resolved to
 * the record by slot and generation. Feeds and topics may come and go while they are being called,
 * so those walks run over copies. Without a message loop there is no window, and then neither the
 * timer nor the subscriptions work, though feeds can still register.
 */
#include "app/automation/rtd/ExcelRtdManager.h"

#include <algorithm>
#include <exception>
#include <functional>

#include "app/automation/rtd/ExcelFeed.h"
#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/RtdTopic.h"
#include "app/foundation/HiddenWindow.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"
#include "platform/core/Clock.h"

namespace qel::rtd {

namespace {

constexpr const char *kManagerSource = "ExcelRtdManager";

// Only the description of the exception reaches this function, so the code field is printed as a
// null pointer.
void LogTickFailure(const char *description) {
  const char *lines[] = {
      "!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!",
      "!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!",
      "------                                                                    -------",
      "------ an unexpected error condition has occurred in the Excel RTD Manager  -------",
      "------                                                                    -------",
  };
  for (const char *line : lines)
    BugOutLog(1, kManagerSource, __LINE__, "%s", line);
  BugOutLog(1, kManagerSource, __LINE__, "------ the Exception code is 0x%p                                   -------",
            static_cast<void *>(nullptr));
  BugOutLog(1, kManagerSource, __LINE__, "------ the Exception description is: %s                    -------",
            description);
  BugOutLog(1, kManagerSource, __LINE__, "%s",
            "------                                                                    -------");
  // One question mark is escaped because two of them followed by an exclamation mark form a
  // trigraph for a vertical bar, which a compiler that honours trigraphs would put into the text.
  BugOutLog(1, kManagerSource, __LINE__, "%s",
            "!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?\?!?!?!?!?!!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!");
  BugOutLog(1, kManagerSource, __LINE__, "%s",
            "!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?\?!?!?!?!?!!?!?!?!?!?!?!?!?!?!?!?!?!?!");
}

// A listener parameter: the slot (from 1) in the high half, its generation
// in the low half; never 0.
int64_t MakeParameter(size_t slot, uint32_t generation) {
  // Slot 2 with generation 5 gives 0x0000000300000005. Adding 1 to the slot keeps the high half
  // above zero even for slot 0.
  return static_cast<int64_t>((static_cast<uint64_t>(slot + 1) << 32) | generation);
}

} // namespace

ExcelRtdManager::ExcelRtdManager(ExcelRtdHost &host, RtdDocument &document, plat::MessageLoop *loop)
    : m_host(host), m_document(document), m_loop(loop) {
  host.manager = this;
  BugOutLog(2, kManagerSource, __LINE__, "ExcelRtdManager::RegisterComObject() complete.");
  // Counting from now, the first price push comes no sooner than one full kPricePushInterval after
  // the start.
  m_LastPricePush = plat::GetSystemTimeAsFileTime();
  // The window has to exist before a waiting feed is adopted, because StartTimer() does nothing
  // without one.
  CreateMyWindow();
  if (CExcelFeed *feed = host.pendingFeed) {
    host.pendingFeed = nullptr;
    // The number returned here is dropped, so adoption alone gives the feed no name, yet the
    // counter has moved on.
    OnExcelFeedFinalConstruct(feed);
  }
}

ExcelRtdManager::~ExcelRtdManager() {
  BugOutLog(2, kManagerSource, __LINE__, "ExcelRtdManager::~ExcelRtdManager()");
  // Clients are told first, while the host still points to this manager, so a feed released during
  // the call can still take itself off the list.
  Disconnect();
  if (m_loop && m_window)
    m_loop->DestroyWindow(m_window);
  m_window = 0;
  // The check keeps a manager that has meanwhile taken this one's place in the host from being
  // cleared.
  if (m_host.manager == this)
    m_host.manager = nullptr;
}

// A missing loop or a refused window is logged and leaves m_window at 0. The timer and the
// subscription methods test for that and return without effect.
void ExcelRtdManager::CreateMyWindow() {
  if (!m_loop) {
    BugOutLog(1, kManagerSource, __LINE__, "ExcelRtdManager::CreateMyWindow() CreateWindow error='%s'",
              "no message loop");
    return;
  }
  // The handler captures this, so the window must not outlive the manager; the destructor destroys
  // it.
  m_window = m_loop->CreateWindow([this](plat::WindowId, uint32_t message, plat::WParam wparam,
                                         plat::LParam lparam) { return WindowProc(message, wparam, lparam); },
                                  MakeMyWindowName("ExcelRtdManager", this));
  if (!m_window) {
    BugOutLog(1, kManagerSource, __LINE__, "ExcelRtdManager::CreateMyWindow() CreateWindow error='%s'",
              "the loop refused the window");
    return;
  }
  // A feed adopted from the pending slot already wants the beat.
  if (!m_Feeds.empty())
    StartTimer();
}

// The beat runs while some feed is registered: with none it has nothing to
// check, and an idle station keeps its loop quiet.
void ExcelRtdManager::StartTimer() {
  // Each registering feed calls this, and the running flag keeps a second timer from being set.
  if (m_timerRunning || !m_loop || !m_window)
    return;
  // The flag takes the loop's answer, so a refused timer is tried again when the next feed
  // registers.
  m_timerRunning = m_loop->SetTimer(m_window, kTimerId, kTimerPeriodMs);
  if (!m_timerRunning)
    BugOutLog(1, kManagerSource, __LINE__, "ExcelRtdManager::StartTimer() rc=%d,  error='%s'", 0,
              "the loop refused the timer");
}

// For the two change messages, lparam is the parameter that was handed over when listening began.
// The handlers' results are not passed on: each message, known or not, is answered with 0.
plat::LResult ExcelRtdManager::WindowProc(uint32_t message, plat::WParam wparam, plat::LParam lparam) {
  if (message == plat::kWmTimer) {
    if (wparam == kTimerId)
      OnTimer();
    return 0;
  }
  if (message == kOrderChangeMessage) {
    OnDotOrderChange(wparam, lparam);
    return 0;
  }
  if (message == kMsgSecurityChanged) {
    OnSecurityPriceChange(wparam, lparam);
    return 0;
  }
  return 0;
}

// --- records

int64_t ExcelRtdManager::AddRecord(std::unique_ptr<Record> record) {
  // Freed slots are reused, the latest first. Raising the generation on each use makes older
  // parameters stale: once a slot goes from generation 4 to 5, a message still carrying 4 finds
  // nothing. Records sit behind a unique_ptr, so a Record pointer stays valid when the slot table
  // grows.
  size_t slot;
  if (!m_freeSlots.empty()) {
    slot = m_freeSlots.back();
    m_freeSlots.pop_back();
  } else {
    slot = m_slots.size();
    m_slots.emplace_back();
  }
  Slot &s = m_slots[slot];
  ++s.generation;
  s.record = std::move(record);
  return MakeParameter(slot, s.generation);
}

void ExcelRtdManager::DropRecord(int64_t parameter) {
  uint64_t raw = static_cast<uint64_t>(parameter);
  size_t slot = static_cast<size_t>((raw >> 32) - 1);
  // Dropping the same parameter twice has no effect, because the lookup fails once the record is
  // gone. That keeps a slot from entering the free list twice, where two records would then claim
  // it. The slot computed above is used only after this check has accepted the parameter.
  if (FindRecord(parameter)) {
    m_slots[slot].record.reset();
    m_freeSlots.push_back(static_cast<uint32_t>(slot));
  }
}

// Returns null for a slot out of range, for a generation that has moved on, and for a slot dropped
// but not yet reused, whose generation still matches but whose record is empty.
ExcelRtdManager::Record *ExcelRtdManager::FindRecord(int64_t parameter) const {
  uint64_t raw = static_cast<uint64_t>(parameter);
  uint64_t high = raw >> 32;
  if (high == 0 || high > m_slots.size())
    return nullptr;
  const Slot &s = m_slots[static_cast<size_t>(high - 1)];
  if (s.generation != static_cast<uint32_t>(raw & 0xffffffffu))
    return nullptr;
  return s.record.get();
}

// --- feeds

int ExcelRtdManager::OnExcelFeedFinalConstruct(CExcelFeed *feed) {
  BugOutLog(2, kManagerSource, __LINE__, "ExcelRtdManager::OnExcelFeedFinalConstruct(0x%p)", static_cast<void *>(feed));
  if (std::find(m_Feeds.begin(), m_Feeds.end(), feed) == m_Feeds.end()) {
    m_Feeds.push_back(feed);
    ++m_FeedCount;
  }
  StartTimer();
  return ++m_FeedNumber;
}

void ExcelRtdManager::OnExcelFeedFinalRelease(CExcelFeed *feed) {
  BugOutLog(2, kManagerSource, __LINE__, "ExcelRtdManager::OnExcelFeedFinalRelease(0x%p)", static_cast<void *>(feed));
  auto it = std::find(m_Feeds.begin(), m_Feeds.end(), feed);
  // A feed that is not in the list changes nothing, so the count goes down only together with an
  // erased entry.
  if (it == m_Feeds.end())
    return;
  m_Feeds.erase(it);
  --m_FeedCount;
  if (m_Feeds.empty())
    StopTimer();
}

void ExcelRtdManager::StopTimer() {
  if (m_timerRunning && m_loop && m_window)
    m_loop->KillTimer(m_window, kTimerId);
  // Cleared even when there was no timer to kill, so the next registration can start one.
  m_timerRunning = false;
}

void ExcelRtdManager::Disconnect() {
  if (m_Feeds.empty() || m_FeedCount <= 0)
    return;
  // While the clients are told, the flag turns timer ticks, price messages and NotifyOrderTopics()
  // into no-ops.
  m_disconnecting = true;
  BugOutLog(2, kManagerSource, __LINE__, "ExcelRtdManager::Disconnect()   with m_FeedCount=%d", m_FeedCount);
  // Every feed, not only the first few: a client left connected at close
  // would wait on a station that is gone. A client may let its feed go while
  // told (the feed leaves the list), so the walk is over a copy and each
  // feed is looked up again.
  std::vector<CExcelFeed *> feeds = m_Feeds;
  for (CExcelFeed *feed : feeds) {
    if (std::find(m_Feeds.begin(), m_Feeds.end(), feed) == m_Feeds.end())
      continue;
    // Caught for each feed separately, so one that throws does not keep the others from being
    // told.
    try {
      feed->Disconnect();
    } catch (const std::exception &e) {
      BugOutLog(1, kManagerSource, __LINE__, "ExcelRtdManager::Disconnect() %s", e.what());
    }
  }
  m_disconnecting = false;
}

// --- subscriptions

void ExcelRtdManager::AddOrderTopic(RTD_Topic *topic, DotOrder *order) {
  if (!m_window || !topic || !order)
    return;
  std::string name = order->GetOrderKey();
  int64_t parameter;
  if (auto it = m_OrderTable.find(name); it != m_OrderTable.end()) {
    parameter = it->second;
  } else {
    auto record = std::make_unique<Record>();
    record->order = order;
    record->key = name;
    parameter = AddRecord(std::move(record));
    m_OrderTable.emplace(name, parameter);
  }
  Record *record = FindRecord(parameter);
  // The topic is listed before listening starts, so a change reported straight away already finds
  // it.
  record->topics.push_back(topic);
  if (record->topics.size() == 1)
    order->AddListener(m_window, parameter);
}

void ExcelRtdManager::RemoveOrderTopic(RTD_Topic *topic) {
  if (!m_window || !topic)
    return;
  // The topic's name must still be the order key at this point; a topic whose name was cleared
  // earlier would not find its record, and the listener would stay.
  DetachTopic(m_OrderTable, topic->GetName(), topic,
              [this](Record &record, int64_t parameter) { record.order->RemoveListener(m_window, parameter); });
}

void ExcelRtdManager::AddSecurityTopic(RTD_Topic *topic, Security *security) {
  if (!m_window || !topic || !security)
    return;
  const std::string &symbol = security->GetSymbol();
  int64_t parameter;
  if (auto it = m_SecurityTable.find(symbol); it != m_SecurityTable.end()) {
    parameter = it->second;
  } else {
    auto record = std::make_unique<Record>();
    record->security = security;
    record->key = symbol;
    parameter = AddRecord(std::move(record));
    m_SecurityTable.emplace(symbol, parameter);
  }
  // RemoveSecurityTopic() reads the security back from the topic to find the table key, so it has
  // to be stored here.
  topic->PutSecurity(security);
  Record *record = FindRecord(parameter);
  record->topics.push_back(topic);
  if (record->topics.size() == 1)
    security->Advise(m_window, parameter);
}

void ExcelRtdManager::RemoveSecurityTopic(RTD_Topic *topic) {
  if (!m_window || !topic)
    return;
  Security *security = topic->GetSec();
  // A topic that was never given a security has no record to leave.
  if (!security)
    return;
  DetachTopic(m_SecurityTable, security->GetSymbol(), topic,
              [this](Record &record, int64_t parameter) { record.security->Unadvise(m_window, parameter); });
}

// Takes the topic off the record filed under key; the record's last topic
// stops the listening and drops the record.
void ExcelRtdManager::DetachTopic(std::map<std::string, int64_t> &table, const std::string &key, RTD_Topic *topic,
                                  const std::function<void(Record &, int64_t)> &stopListening) {
  auto it = table.find(key);
  if (it == table.end())
    return;
  // Copied, because erasing the table entry below destroys the original while DropRecord() still
  // needs the number.
  const int64_t parameter = it->second;
  Record *record = FindRecord(parameter);
  if (!record)
    return;
  auto at = std::find(record->topics.begin(), record->topics.end(), topic);
  if (at != record->topics.end())
    record->topics.erase(at);
  if (record->topics.empty()) {
    // Listening stops first, since the callback needs the record's order or security, which
    // DropRecord() destroys along with the record.
    stopListening(*record, parameter);
    table.erase(it);
    DropRecord(parameter);
  }
}

// Reaches the topics directly, without a window message. The record is found by comparing order
// pointers, one entry after another, and not by key.
void ExcelRtdManager::NotifyOrderTopics(DotOrder *order) {
  if (m_disconnecting || !order)
    return;
  for (const auto &[name, parameter] : m_OrderTable) {
    Record *record = FindRecord(parameter);
    if (record && record->order == order) {
      // A topic may detach itself while it is called, which changes the record's list or drops the
      // record. The loop uses only the copy, and the return after it means the table iterator is
      // not advanced again.
      std::vector<RTD_Topic *> topics = record->topics;
      for (RTD_Topic *topic : topics)
        topic->OnOrderChange();
      return;
    }
  }
}

// An entry exists only while at least one topic is attached, because the last detach erases it.
bool ExcelRtdManager::IsSymbolWatched(const std::string &symbol) const { return m_SecurityTable.count(symbol) != 0; }

// --- the window's messages

void ExcelRtdManager::OnTimer() {
  if (m_disconnecting)
    return;
  try {
    std::vector<CExcelFeed *> feeds = m_Feeds;
    // A client may release feeds while one is being checked, so each pointer is looked up in the
    // live list before it is used. The try block spans the whole loop: an exception ends this tick
    // for the feeds that follow, and the next tick starts again from the first.
    for (CExcelFeed *feed : feeds)
      if (std::find(m_Feeds.begin(), m_Feeds.end(), feed) != m_Feeds.end())
        feed->CheckForUpdates();
  } catch (const std::exception &e) {
    WriteMiniDump("ExcelRtdManager::OnTimer()", e.what(), 0, nullptr);
    LogTickFailure(e.what());
  }
}

bool ExcelRtdManager::OnDotOrderChange(plat::WParam, plat::LParam lparam) {
  // A record dropped (or its slot given to another) while the message
  // waited finds nothing.
  Record *record = FindRecord(static_cast<int64_t>(lparam));
  if (!record || !record->order)
    return false;
  try {
    // The copy keeps the walk intact when a topic attaches or detaches during its own call.
    std::vector<RTD_Topic *> topics = record->topics;
    for (RTD_Topic *topic : topics)
      topic->OnOrderChange();
    return true;
  } catch (const std::exception &e) {
    BugOutLog(1, kManagerSource, __LINE__, "ExcelRtdManager::OnDotOrderChange() %s", e.what());
    return false;
  }
}

bool ExcelRtdManager::OnSecurityPriceChange(plat::WParam, plat::LParam lparam) {
  if (m_disconnecting)
    return true;
  // A stale parameter counts as handled here and returns true, whereas OnDotOrderChange() returns
  // false for one.
  Record *record = FindRecord(static_cast<int64_t>(lparam));
  if (!record || !record->security)
    return true;
  try {
    // The topics take the new price before any feed is notified, so a client that fetches at once
    // gets the current values.
    std::vector<RTD_Topic *> topics = record->topics;
    for (RTD_Topic *topic : topics)
      topic->OnPriceChange();
    plat::FileTime now = plat::GetSystemTimeAsFileTime();
    // One time stamp serves all symbols, and a push reaches every registered feed, whichever
    // symbol moved. A change that comes sooner is not pushed here and waits for the feeds' own
    // checks on the timer.
    if (now - m_LastPricePush >= kPricePushInterval) {
      // Set before the clients are called, so a price message handled during those calls does not
      // start a second push.
      m_LastPricePush = now;
      std::vector<CExcelFeed *> feeds = m_Feeds;
      for (CExcelFeed *feed : feeds)
        if (std::find(m_Feeds.begin(), m_Feeds.end(), feed) != m_Feeds.end())
          feed->NotifyExcel();
    }
    return true;
  } catch (const std::exception &e) {
    BugOutLog(1, kManagerSource, __LINE__, "ExcelRtdManager::OnSecurityPriceChange() %s", e.what());
    return false;
  }
}

} // namespace qel::rtd
