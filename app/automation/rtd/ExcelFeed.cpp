/*
 * Serves numbered topics to a real-time-data client and paces the notices that tell it to fetch.
 * ConnectData resolves topic texts to a leaf of the topic tree and keeps a counted reference under
 * the client's id. CheckForUpdates, run from the manager, compares leaf sequence numbers with
 * those last sent and notifies the sink; RefreshData then hands over the changed values. The time
 * both steps take feeds back into the notify interval. Registration with the manager may come
 * late, so ConnectData and Heartbeat retry it.
 */
#include "app/automation/rtd/ExcelFeed.h"

#include <cmath>
#include <exception>

#include "app/automation/rtd/ExcelRtdHost.h"
#include "app/automation/rtd/ExcelRtdManager.h"
#include "app/automation/rtd/RtdRootTopic.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"

namespace qel::rtd {

namespace {

constexpr const char *kFeedSource = "ExcelFeed";

RtdResult Fail(std::string message) { return {RtdCode::Fail, std::move(message)}; }

std::string Trim(const std::string &text) {
  const char *blanks = " \t\r\n\v\f";
  size_t first = text.find_first_not_of(blanks);
  if (first == std::string::npos)
    return "";
  size_t last = text.find_last_not_of(blanks);
  return text.substr(first, last - first + 1);
}

plat::FileTime Now() { return plat::GetSystemTimeAsFileTime(); }

} // namespace

// Turns a numeric zero, including -0.0, into empty text when the topic does not want zeros. A text
// "0" and NaN pass unchanged.
RtdValue ApplyZeroRule(RtdValue value, bool returnZeros) {
  if (!returnZeros && value.kind == RtdValue::Kind::Double && !std::isnan(value.number) && value.number == 0)
    return RtdValue::Text("");
  return value;
}

RTD_TopicRef::RTD_TopicRef(int32_t topicId, int propIndex, RTD_Topic &leaf)
    : m_TopicId(topicId), m_PropIndex(propIndex), m_Leaf(leaf), m_Path(leaf.GetPath()) {
  m_Leaf.AddRef();
}

RTD_TopicRef::~RTD_TopicRef() { m_Leaf.Release(); }

// --- life

CExcelFeed::CExcelFeed(ExcelRtdHost &host) : m_host(host) {
  // Without a manager yet, the feed parks itself in the host and stays unnamed until
  // Init_ExcelRtdManager succeeds.
  if (host.manager)
    Init_ExcelRtdManager();
  else
    host.pendingFeed = this;
  m_RootTopic = std::make_unique<RTD_RootTopic>(host);
  BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::FinalConstruct()  this = 0x%p   pExcelRtdManager = 0x%p",
            m_Name.c_str(), static_cast<void *>(this), static_cast<void *>(host.manager));
}

CExcelFeed::~CExcelFeed() {
  *m_alive = false;
  BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::FinalRelease()  this = 0x%p   pExcelRtdManager = 0x%p",
            m_Name.c_str(), static_cast<void *>(this), static_cast<void *>(m_host.manager));
  // The sink is told while the topics and the tree still exist, since its Disconnect is outside
  // code that runs in the middle of this teardown.
  Disconnect();
  m_Topics.clear(); // each lets go of its leaf before the tree goes
  m_RootTopic.reset();
  if (ExcelRtdManager *manager = m_host.manager)
    manager->OnExcelFeedFinalRelease(this);
  // Another feed may have parked itself since, so the slot is emptied only if it still points
  // here.
  if (m_host.pendingFeed == this)
    m_host.pendingFeed = nullptr;
}

ExcelRtdManager *CExcelFeed::Manager() const { return m_host.manager; }

void CExcelFeed::Init_ExcelRtdManager() {
  ExcelRtdManager *manager = m_host.manager;
  if (!manager || !m_RegistrationPending)
    return;
  // Lowered before the manager is called, so a nested call returns at the check above and the feed
  // registers once.
  m_RegistrationPending = false;
  int number = manager->OnExcelFeedFinalConstruct(this);
  m_Name = "Excel_Feed_" + std::to_string(number);
  BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::Init_ExcelRtdManager()  this = 0x%p   pExcelRtdManager = 0x%p",
            m_Name.c_str(), static_cast<void *>(this), static_cast<void *>(manager));
}

// --- the client's calls

RtdResult CExcelFeed::ServerStart(RtdUpdateSink *sink, int32_t &result) {
  BugOutLog(2, kFeedSource, __LINE__,
            "CExcelFeed[%s]::ServerStart(0x%p) !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", m_Name.c_str(),
            static_cast<void *>(sink));
  result = 0;
  if (!sink)
    return {RtdCode::Pointer, "No update sink."};
  // One sink at a time: a second start fails and leaves the first sink in place.
  if (m_pCallback)
    return Fail("The feed is already started.");
  m_pCallback = sink;
  result = 1;
  return {};
}

std::vector<std::string> CExcelFeed::GetTopicStrings(const std::vector<std::string> &topics) {
  std::vector<std::string> texts;
  texts.reserve(topics.size());
  for (const std::string &text : topics) {
    // An overlong text is dropped whole, not cut, so the texts after it move up one place. A text
    // of blanks stays, as an empty string.
    if (text.size() > kMaxTopicText)
      continue;
    texts.push_back(Trim(text));
  }
  return texts;
}

// Exceptions end here as a Fail result with an empty value; none reaches the client.
RtdResult CExcelFeed::ConnectData(int32_t topicId, const std::vector<std::string> &topics, bool &getNewValues,
                                  RtdValue &value) {
  try {
    if (m_RegistrationPending) {
      BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::ConnectData(%d, ..)   calling  Init_ExcelRtdManager()...",
                m_Name.c_str(), topicId);
      Init_ExcelRtdManager();
      BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::ConnectData(%d, ..)   finished Init_ExcelRtdManager()...",
                m_Name.c_str(), topicId);
    }
    std::vector<std::string> texts = GetTopicStrings(topics);
    std::string line;
    for (const std::string &text : texts) {
      if (!line.empty())
        line += '\\';
      line += text;
    }
    // The joined line serves only the log and the error text; the lookup uses the separate texts.
    if (line.size() > 511)
      line.resize(511);
    RTD_Topic *leaf = texts.empty() ? nullptr : m_RootTopic->FindOrAddLeafTopic(texts, 0);
    if (!leaf) {
      BugOutLog(1, kFeedSource, __LINE__,
                "CExcelFeed[%s]::ConnectData(%d, %s, %d, 0x%p)   call to m_RootTopic->FindOrAddLeafTopic( %s , 0) "
                "failed!!!",
                m_Name.c_str(), topicId, line.c_str(), getNewValues ? 1 : 0, static_cast<void *>(&value), line.c_str());
      value = RtdValue::Empty();
      return Fail("No topic for \"" + line + "\".");
    }
    // The last text also picks the property: one starting with a digit or a minus is read as an
    // index, anything else is looked up by name in the leaf.
    const std::string &last = texts.back();
    int prop = 0;
    if (!last.empty() && ((last[0] >= '0' && last[0] <= '9') || last[0] == '-')) {
      dov::NumberOr<int32_t> number = dov::ReadInt32(last, "property index", dov::ReadMode::kPrefix);
      if (!number) {
        BugOutLog(1, kFeedSource, __LINE__, "CExcelFeed[%s]::ConnectData(%d, %s) %s", m_Name.c_str(), topicId,
                  line.c_str(), number.error().Describe().c_str());
        value = RtdValue::Empty();
        return Fail(number.error().Describe());
      }
      prop = *number;
    } else {
      prop = leaf->GetPropIndex(last);
    }
    // Indexes run from zero downwards: "-2" stays -2, while "7" becomes 0.
    if (prop > 0)
      prop = 0;
    // The new reference is counted before an older one under the same id is released, so
    // reconnecting to the same leaf never drops its count to zero in between.
    auto ref = std::make_unique<RTD_TopicRef>(topicId, prop, *leaf);
    RTD_TopicRef &entry = *ref;
    m_Topics[topicId] = std::move(ref); // a repeated id lets the older reference go
    if (getNewValues) {
      // The sequence number is read before the value, so a change between the two would be sent
      // again rather than missed.
      entry.m_LastSeqNum = leaf->GetPropSeqNum(prop);
      value = ValueOf(entry);
    }
    return {};
  } catch (const std::exception &e) {
    BugOutLog(1, kFeedSource, __LINE__, "CExcelFeed[%s]::ConnectData(%d) %s", m_Name.c_str(), topicId, e.what());
    value = RtdValue::Empty();
    return Fail(e.what());
  }
}

RtdValue CExcelFeed::ValueOf(RTD_TopicRef &ref) {
  RtdValue value;
  ref.m_Leaf.GetPropData(ref.m_PropIndex, value);
  return ApplyZeroRule(std::move(value), ref.m_Leaf.ReturnZeros());
}

// A negative sequence number counts as changed every time. With 7 last sent, 7 is unchanged, while
// 8 and -1 are changed.
bool CExcelFeed::IsChanged(const RTD_TopicRef &ref) const {
  int seq = ref.m_Leaf.GetPropSeqNum(ref.m_PropIndex);
  return seq < 0 || seq > ref.m_LastSeqNum;
}

RtdResult CExcelFeed::RefreshData(std::vector<std::pair<int32_t, RtdValue>> &changed) {
  if (!changed.empty()) {
    BugOutLog(1, kFeedSource, __LINE__, "CExcelFeed[%s]::RefreshData(0x%p, 0x%p) ERROR bad parameter in call",
              m_Name.c_str(), static_cast<void *>(&changed), static_cast<void *>(changed.data()));
    return {RtdCode::Pointer, "The array to fill is not empty."};
  }
  try {
    plat::FileTime start = Now();
    int n = static_cast<int>(m_Topics.size());
    int p = m_RefreshWindowPos;
    // A sliding window forgets what was sent for a few topics per refresh, so that values are
    // resent in turn. With 100 topics and position 0, c is 5: places 0 to 5 are reset and the next
    // window starts at 6.
    int c = p + n / 20;
    int j = 0;
    size_t count = 0;
    for (auto &[id, ref] : m_Topics) {
      if (j >= p && j <= c)
        ref->m_LastSeqNum = 0;
      if (m_SendAll || IsChanged(*ref))
        ++count;
      ++j;
    }
    m_RefreshWindowPos = c < n ? c + 1 : 0;
    changed.reserve(count);
    for (auto &[id, ref] : m_Topics) {
      if (!(m_SendAll || IsChanged(*ref)))
        continue;
      ref->m_LastSeqNum = ref->m_Leaf.GetPropSeqNum(ref->m_PropIndex);
      changed.emplace_back(id, ValueOf(*ref));
    }
    // Ten or more values mark the feed as busy and end send-all mode. After kBusyWindow without
    // such a refresh, every topic is sent each time, until one refresh again carries ten.
    if (changed.size() >= 10) {
      m_LastBusyTime = start;
      m_SendAll = false;
    } else if (start - m_LastBusyTime > kBusyWindow) {
      m_SendAll = true;
    }
    // Running average with one sixth weight for the newest: 600 before and 1200 now give 700.
    m_AvgRefreshDuration = ((Now() - start) + 5 * m_AvgRefreshDuration) / 6;
    return {};
  } catch (const std::exception &e) {
    BugOutLog(1, kFeedSource, __LINE__, "CExcelFeed[%s]::RefreshData() %s", m_Name.c_str(), e.what());
    changed.clear();
    return Fail(e.what());
  }
}

RtdResult CExcelFeed::DisconnectData(int32_t topicId) {
  try {
    auto it = m_Topics.find(topicId);
    // An unknown id counts as success, so disconnecting twice is harmless.
    if (it == m_Topics.end())
      return {};
    // Taken before the erase destroys the entry; the leaf itself must outlive the release of its
    // reference, because its count is read afterwards.
    RTD_Topic &leaf = it->second->m_Leaf;
    m_Topics.erase(it);
    if (leaf.GetRefCount() == 0)
      m_LastCheckTime = 0;
    return {};
  } catch (const std::exception &e) {
    BugOutLog(1, kFeedSource, __LINE__, "CExcelFeed[%s]::DisconnectData(%d) %s", m_Name.c_str(), topicId, e.what());
    return Fail(e.what());
  }
}

RtdResult CExcelFeed::Heartbeat(int32_t &result) {
  if (m_RegistrationPending) {
    BugOutLog(4, kFeedSource, __LINE__, "CExcelFeed[%s]::Heartbeat(%d)  calling  Init_ExcelRtdManager()..",
              m_Name.c_str(), result);
    Init_ExcelRtdManager();
    BugOutLog(4, kFeedSource, __LINE__, "CExcelFeed[%s]::Heartbeat(%d)  finished Init_ExcelRtdManager()..",
              m_Name.c_str(), result);
  }
  result = 1;
  return {};
}

RtdResult CExcelFeed::ServerTerminate() {
  BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::ServerTerminate() !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!",
            m_Name.c_str());
  // Stops the notices but not the tree's timer work. The sink is dropped without a call to its
  // Disconnect, and the topics stay.
  m_Terminated = true;
  m_pCallback = nullptr;
  return {};
}

// --- the manager's calls

void CExcelFeed::CheckForUpdates() {
  m_RootTopic->OnTimer();
  if (m_Terminated)
    return;
  plat::FileTime now = Now();
  if (now - m_LastCheckTime > m_NotifyInterval) {
    bool any = false;
    for (const auto &[id, ref] : m_Topics) {
      if (IsChanged(*ref)) {
        any = true;
        break;
      }
    }
    int64_t interval = m_NotifyInterval;
    // The interval aims at ten times the average cost of a notice plus a refresh. Below that it
    // moves a tenth of the way up; otherwise it drifts by about 1/130, shorter when something
    // changed. From 1300, a change gives 1290 and a quiet check 1310.
    int64_t x = 10 * (m_AvgRefreshDuration + m_AvgNotifyDuration);
    if (interval < x) {
      interval = (x + 9 * interval) / 10;
    } else {
      int64_t d = any ? interval / 13 : -(interval / 13);
      interval = (10 * interval - d) / 10;
    }
    if (interval < kMinInterval)
      interval = kMinInterval;
    if (interval > kMaxInterval)
      interval = kMaxInterval;
    m_NotifyInterval = interval;
    // False means the feed was destroyed during the notice, so no member may be touched after it.
    if (any && !NotifyExcel())
      return;
    m_LastCheckTime = now;
    if (any)
      return;
  }
  // Even with nothing changed, the sink hears from the feed once kMaxInterval has passed since the
  // last notice it accepted.
  if (now - m_LastNotifyTime > kMaxInterval)
    NotifyExcel();
}

bool CExcelFeed::NotifyExcel() {
  if (!m_pCallback)
    return true;
  // This copy of the flag outlives the feed, which the sink may release inside UpdateNotify; the
  // destructor sets the flag to false.
  std::shared_ptr<bool> alive = m_alive;
  plat::FileTime start = Now();
  RtdCode code = m_pCallback->UpdateNotify();
  if (!*alive)
    return false;
  plat::FileTime end = Now();
  m_AvgNotifyDuration = (5 * m_AvgNotifyDuration + (end - start)) / 6;
  if (code == RtdCode::Ok)
    m_LastNotifyTime = end;
  return true;
}

void CExcelFeed::Disconnect() {
  BugOutLog(2, kFeedSource, __LINE__, "CExcelFeed[%s]::Disconnect()", m_Name.c_str());
  RtdUpdateSink *sink = m_pCallback;
  // Cleared before the call out, so a nested Disconnect finds no sink and the sink is told once.
  m_pCallback = nullptr;
  if (sink)
    sink->Disconnect();
}

} // namespace qel::rtd
