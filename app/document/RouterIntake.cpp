/*
 * Takes the messages of the order and book routers one at a time and hands them to the appliers.
 * OnData and OnBookData queue what arrives while another message is being applied; Guarded runs
 * each message, catches what it throws and puts a failed one on the skip list. On the way a
 * message passes the repeat check, the skip list and the in-flight mark, and an order message is
 * then sorted into element, local line or stored text. The in-flight mark is set before a message
 * is applied and cleared afterwards, so one that ends the program is found by LoadSkipLists at the
 * next start.
 */
#include "app/document/RouterIntake.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <exception>

#include "app/foundation/ProgramUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

const char *const kRouterIntakeSource = "app\\document\\RouterIntake";

constexpr plat::FileTime kOneMinute = 60 * plat::kFileTimePerSecond;

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Handled by the intake itself, before the element table.
constexpr std::string_view kDisconnectRequestTag = "<ClDiscnSessReq ";
// The unknown tags the trace names once each; past this many, none more.
constexpr size_t kUnknownTagsTraced = 64;

// A tag's name for the trace: up to the first blank, '/' or '>'.
std::string TagName(std::string_view copy) {
  // The search starts at 1, past the '<', which stays in the name: "<Foo a=1/>" gives "<Foo".
  // Names are cut at 40 characters.
  const size_t end = copy.find_first_of(" \t\r\n/>", 1);
  return std::string(copy.substr(0, std::min<size_t>(end == std::string_view::npos ? copy.size() : end, 40)));
}

// Empty pieces are dropped, so "|Q-1||Q-2" gives the two keys "Q-1" and "Q-2". The leading bar is
// usual, as SkipKey puts one before each key it appends.
std::set<std::string, std::less<>> SplitKeys(const std::string &joined) {
  std::set<std::string, std::less<>> keys;
  size_t start = 0;
  while (start <= joined.size()) {
    const size_t bar = joined.find('|', start);
    const std::string key = joined.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
    if (!key.empty())
      keys.insert(key);
    if (bar == std::string::npos)
      break;
    start = bar + 1;
  }
  return keys;
}

// The today lists start with the New York date they belong to, so a list
// of an earlier day is dropped even when no new-day rule emptied it.
std::string TodayStamp() {
  plat::SystemTime today{};
  // Without a date the stamp is empty, and TodaysKeys then returns no keys.
  if (!dov::GetNewYorkSystemTime(today))
    return {};
  char stamp[16];
  snprintf(stamp, sizeof stamp, "%04u%02u%02u", today.wYear, today.wMonth, today.wDay);
  return stamp;
}

std::string TodaysKeys(const std::string &setting) {
  const std::string stamp = TodayStamp();
  if (stamp.empty() || setting.compare(0, stamp.size(), stamp) != 0)
    return {};
  // What is left still begins with a bar, and SkipKey appends to it in this form; the stamp is put
  // back only when the list is written.
  return setting.substr(stamp.size());
}

} // namespace

// The appliers are kept as a pointer, not owned, and must outlive the intake.
RouterIntake::RouterIntake(RouterIntakeRoles roles, RouterAppliers &appliers, const RouterElementTable &elements,
                           RouterTraceStore &store, InFlightKey &inFlight)
    : m_roles(roles), m_appliers(&appliers), m_elements(elements), m_store(store), m_inFlight(inFlight) {}

RouterMessageKeyText::RouterMessageKeyText(const dov::RouterMessageHeader &header) {
  // The queue's name is at most 15 characters as the header is read.
  const std::string &queue = header.queue_name;
  // A longer name would not be copied into the fixed buffer, so its key is built as a string
  // instead.
  if (queue.size() > 16) {
    m_long = queue + "-" + std::to_string(header.number);
    return;
  }
  memcpy(m_short, queue.data(), queue.size());
  char *out = m_short + queue.size();
  *out++ = '-';
  // to_chars writes no terminating zero, so m_size has to carry the length. Queue "ORD" with
  // number 42 gives "ORD-42", size 6.
  out = std::to_chars(out, m_short + sizeof m_short, header.number).ptr;
  m_size = static_cast<size_t>(out - m_short);
}

std::string RouterIntake::MessageKey(const dov::RouterMessageHeader &header) {
  return std::string(RouterMessageKeyText(header).View());
}

bool RouterIntake::IsOnSkipList(const SkipList &list, const dov::RouterMessageHeader &header) {
  // The empty test comes first, so that no key is built for a message while the list has no
  // entries.
  return !list.keys.empty() && list.keys.find(RouterMessageKeyText(header).View()) != list.keys.end();
}

void RouterIntake::SkipListed(bool book, std::string_view message, const dov::RouterMessageHeader &header) {
  const std::string key = MessageKey(header);
  BugOutLog(4, kRouterIntakeSource, __LINE__, "%s Skipping this message! Caused CATCH on last run! key='%s', Msg=%.*s",
            book ? "CBarDoc::OnBookData2" : "CBarDoc::OnData()", key.c_str(), static_cast<int>(message.size()),
            message.data());
  NoteSkipped(key, message, "it failed before");
}

void RouterIntake::LoadSkipLists(const std::string &skip, const std::string &skipToday, const std::string &bookSkip,
                                 const std::string &bookSkipToday) {
  m_skips = SkipList{SplitKeys(skip), skip, TodaysKeys(skipToday)};
  // Both lists go into one set for the look-up, but their texts stay apart because they are
  // written back to different settings.
  for (const std::string &key : SplitKeys(m_skips.todaySetting))
    m_skips.keys.insert(key);
  m_bookSkips = SkipList{SplitKeys(bookSkip), bookSkip, TodaysKeys(bookSkipToday)};
  for (const std::string &key : SplitKeys(m_bookSkips.todaySetting))
    m_bookSkips.keys.insert(key);

  char router = 0;
  std::string key;
  // A leftover means the last run ended between Begin and Clear, while this message was being
  // applied. Its key is skipped for today only.
  if (!m_inFlight.TakeLeftover(router, key))
    return;
  const bool book = router == 'B';
  BugOutLog(1, kRouterIntakeSource, __LINE__,
            "RouterIntake::LoadSkipLists() message '%s' of the %s router was being applied when the program ended",
            key.c_str(), book ? "book" : "order");
  SkipKey(book, key, /*todayOnly=*/true);
}

void RouterIntake::SkipKey(bool book, const std::string &key, bool todayOnly) {
  SkipList &list = book ? m_bookSkips : m_skips;
  // The key goes into the set first, so it is skipped in this run whatever is shown or written
  // below.
  list.keys.insert(key);
  if (m_ports.notifier) {
    const char *title = book ? "QELbook Skip Message Alert" : "Skip Message Alert";
    // While a box with this title is open no second one is shown, so a run of failures gives one
    // box; each key is still saved.
    if (!m_ports.notifier->IsTitleOpen(title)) {
      const std::string text = std::string(book ? "QELbook " : "QEL ") + "Error in OnData() from Message " + key +
                               ".  Message will be skipped on restart.";
      m_ports.notifier->ShowModelessBox(text, title, plat::kMbOk | plat::kMbIconError);
    }
  }
  // A key left by a crash is kept for the day beside the setting; the
  // setting keeps its size limit, and a key that does not fit goes beside it
  // too, so it is skipped all the same.
  if (!todayOnly && list.setting.size() + key.size() + 2 < kSkipSettingLimit) {
    list.setting += "|" + key;
    m_roles.link.WriteRouterSetting(book ? "BookSkipMessage" : "SkipMessage", list.setting);
  } else {
    list.todaySetting += "|" + key;
    m_roles.link.WriteRouterSetting(book ? kBookSkipTodayKey : kSkipTodayKey, TodayStamp() + list.todaySetting);
  }
}

void RouterIntake::NoteSkipped(const std::string &key, std::string_view message, const char *why) {
  if (m_ports.frame)
    m_ports.frame->AddNotice("Router message " + key + " skipped (" + why + "): " + std::string(message));
}

void RouterIntake::OnData(std::string_view message, const dov::RouterMessageHeader &header, const std::string &key) {
  // A handler that pumps messages can bring the next one in here before the current one is done.
  // It is copied, as the caller's view need not last until its turn, and the outer call applies it
  // later, in order of arrival.
  if (m_depth > 0) {
    m_waiting.push_back({false, std::string(message), header, key});
    return;
  }
  Guarded(false, message, header, key);
  while (!m_waiting.empty()) {
    // Taken out of the queue before it is applied, because applying it may add to the queue. The
    // view passed on points into this local, which lasts through the call.
    Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    Guarded(next.book, next.message, next.header, next.key);
  }
}

void RouterIntake::OnBookData(std::string_view message, const dov::RouterMessageHeader &header) {
  if (m_depth > 0) {
    // Both routers share one queue, so their messages keep their order of arrival. The key stays
    // empty here; Guarded makes it for a book message if it needs one.
    m_waiting.push_back({true, std::string(message), header, {}});
    return;
  }
  Guarded(true, message, header, {});
  while (!m_waiting.empty()) {
    Waiting next = std::move(m_waiting.front());
    m_waiting.pop_front();
    Guarded(next.book, next.message, next.header, next.key);
  }
}

void RouterIntake::Guarded(bool book, std::string_view message, const dov::RouterMessageHeader &header,
                           const std::string &key) {
  ++m_depth;
  const char *what = nullptr;
  std::string reason;
  try {
    if (book)
      OnBookData2(message, header);
    else
      DispatchRouterMessage(message, header);
  } catch (const std::exception &e) {
    // Copied, because the exception and its text are gone once the catch block ends.
    reason = e.what();
    what = reason.c_str();
  } catch (...) {
    what = "unknown exception";
  }
  --m_depth;
  // Cleared after a caught failure too: that message is saved by SaveSkipMessage below, and only a
  // program that ended midway should leave a mark.
  m_inFlight.Clear();
  if (what != nullptr) {
    const std::string banner = std::string(book ? "CBarDoc::OnBookData " : "CBarDoc::OnData() ") +
                               (book ? MessageKey(header) : key) + " " + std::string(message.substr(0, 200));
    WriteMiniDump(banner.substr(0, 255).c_str(), what, 0, nullptr);
    SaveSkipMessage(book, message, header, what);
  }
  // Posted for each order message, whether it was applied, skipped, a repeat or failed.
  if (!book && m_async && m_ports.frame)
    m_ports.frame->PostToFrame(kMsgAckRouterMessage, 0, 0);
}

void RouterIntake::SaveSkipMessage(bool book, std::string_view message, const dov::RouterMessageHeader &header,
                                   const char *what) {
  const std::string key = MessageKey(header);
  BugOutLog(1, kRouterIntakeSource, __LINE__, "CBarDoc::%s('%s') !!!Catch In OnData()!!! %s Message: %.*s",
            book ? "SaveBookSkipMessage" : "SaveSkipMessage", key.c_str(), what, static_cast<int>(message.size()),
            message.data());
  // Goes to the lasting setting while there is room, unlike the key a crash leaves, which is kept
  // for the day.
  SkipKey(book, key, /*todayOnly=*/false);
  NoteSkipped(key, message, what);
}

// Runs inside Guarded, so router messages that come in during the pump are queued and not applied
// in the middle of this one.
void RouterIntake::PumpDuringReplay() {
  ++m_replayCount;
  if (m_replayCount % kPumpEvery != 0 || m_roles.day.IsClosing())
    return;
  // Bounded by count and time: the replay must go on even while the loop
  // stays busy.
  PumpMessages(kPumpMaxMessages, kPumpMaxMs, [this] { return m_roles.day.IsClosing(); });
}

bool RouterIntake::IsRepeat(DailySequences &seen, const dov::RouterMessageHeader &header) {
  // One number that sorts by date: year 7, month 3, day 5 give 70305. The newest day is read
  // before the duplicate check, so the new-day line compares with the day known before this
  // message. Zero means no day yet, and nothing is logged.
  const int32_t day = header.year * 10000 + header.month * 100 + header.day;
  const int32_t newest = seen.NewestDay();
  const bool repeat = seen.IsDuplicate(day, header.queue_name, header.number);
  if (day > newest && newest != 0)
    BugOutLog(2, kRouterIntakeSource, __LINE__, "RouterIntake: the messages of New York day %06d begin (after %06d)",
              day, newest);
  return repeat;
}

bool RouterIntake::IsRecent(plat::FileTime sent, int minutes) const {
  // The age is measured from the time noted when this message was dispatched, less the clock skew.
  // An age of exactly the given minutes is no longer recent.
  return m_lastMessageTime - m_roles.day.GetCurrentTimeSkew() - sent < minutes * kOneMinute;
}

void RouterIntake::DispatchRouterMessage(std::string_view message, const dov::RouterMessageHeader &header) {
  // Pumping comes before the time and header are noted, so the time spent in the loop does not
  // make the noted time stale.
  if (m_roles.day.IsReplayingJournal())
    PumpDuringReplay();
  m_lastMessageTime = dov::GetNewYorkTimeAsFileTime();
  m_current = header;
  if (IsRepeat(m_received, header)) {
    ++m_repeats;
    return;
  }
  if (IsOnSkipList(m_skips, header)) {
    SkipListed(false, message, header);
    return;
  }
  // The key is made as a text only where a line shows it.
  m_inFlight.Begin('O', header.queue_name, header.number);

  const plat::FileTime sent = dov::SystemTimeRecordToFileTime(&header);
  const int64_t storedSkew = m_roles.day.GetStoredTimeSkew();
  // A stored skew of -1 stands for none, and then startup mode does not end here. With one, an age
  // of 59 seconds ends it and 60 seconds does not.
  if (m_roles.day.IsStartupMode() && storedSkew != -1 && m_lastMessageTime - storedSkew - sent < kOneMinute) {
    BugOutLog(2, kRouterIntakeSource, __LINE__,
              "CBarDoc::OnData() Message '%s' sent within last minute - we're caught up.", MessageKey(header).c_str());
    m_roles.day.EndStartupMode();
  }
  if (!m_firstSeen) {
    m_firstSeen = true;
    CheckFirstMessage(header);
  }
  std::string server;
  if (m_roles.link.TakeRouterChanged(server)) {
    m_roles.link.ReportServerChange(
        {.branch = m_roles.station.GetBranch(), .trader = m_roles.station.GetTraderName(), .server = server});
  }
  const int64_t skew = storedSkew == -1 ? 0 : storedSkew;
  m_latency = static_cast<double>(m_lastMessageTime - skew - sent) / plat::kFileTimePerSecond;
  // The newest message weighs one fifth: an average of 2.0 s and a latency of 7.0 s give (8 + 7) /
  // 5 = 3.0 s.
  m_averageLatency = (m_averageLatency * 4 + m_latency) / 5;

  const std::string_view copy = message.substr(0, kWorkCopyLength);
  // The station's own identity text, echoed.
  if (copy.substr(0, 5) == "qelID")
    return;
  const RouterMessage routed{message, copy, header};
  const char kind = m_appliers->ClassifyRouterText(copy, header.type);
  if (kind == 'X') {
    DispatchElement(routed);
    return;
  }
  if (kind == 'Z')
    return;
  if (Contains(copy, "LCL_MSG")) {
    // Kind 't' also needs "TC_" and kind 'u' needs "OUTQ_"; a line that fails this is dropped. The
    // table's handler goes first, and the appliers get the line only when no module has taken the
    // kind.
    const bool applies = (kind == 't' && Contains(copy, "TC_")) || (kind == 'u' && Contains(copy, "OUTQ_")) ||
                         kind == 'a' || kind == 'd' || kind == 'l' || kind == 'c';
    if (applies && !m_elements.ApplyLine(kind, routed))
      m_appliers->ApplyLocalLine(kind, routed);
    return;
  }
  // Stored before it is applied, so the applier can file the record with an order. Texts are
  // stored from the shortened copy, elements from the full body.
  DispatchText(kind, routed, m_store.TraceRouterMessage(copy, kind, &header));
}

void RouterIntake::DispatchText(char kind, const RouterMessage &message, TraceHandle handle) {
  m_appliers->ApplyText(kind, message, handle);
  m_store.KeepOrphan(std::move(handle));
}

void RouterIntake::CheckFirstMessage(const dov::RouterMessageHeader &header) {
  if (m_ports.frame)
    m_ports.frame->PostToFrame(kMsgFirstRouterMessage, 0, 0);
  plat::SystemTime today;
  if (!dov::GetNewYorkSystemTime(today))
    return;
  // A two-digit year is taken as 20xx, so 7 becomes 2007 before the compare.
  const int year = header.year < 100 ? 2000 + header.year : header.year;
  if (today.wYear == year && today.wMonth == header.month && today.wDay == header.day)
    return;
  char text[512];
  snprintf(text, sizeof text,
           "The system date on this computer ('%02d/%02d/%04d') does not match the router date "
           "('%02d/%02d/%04d').\nHit 'OK' to exit the application and correct the date.\nHit 'Cancel' to ignore the "
           "problem.\nPlease note that mis-matched dates may cause undocumented problems.",
           today.wMonth, today.wDay, today.wYear, header.month, header.day, year);
  BugOutLog(1, kRouterIntakeSource, __LINE__, "CBarDoc::OnData() %s", text);
  // OK only posts the request to close, so the message that led here is still dispatched after
  // this returns.
  if (m_ports.notifier &&
      m_ports.notifier->MessageBox(text, "QEL", plat::kMbOkCancel | plat::kMbIconError | plat::kMbSystemModal) ==
          plat::kIdOk &&
      m_ports.frame) {
    m_ports.frame->PostToFrame(kMsgCloseProgram, 0, 0);
  }
}

void RouterIntake::DispatchElement(const RouterMessage &message) {
  if (RouterElementTable::StartsWithNoCase(message.copy, kDisconnectRequestTag)) {
    OnDisconnectRequest(message, dov::SystemTimeRecordToFileTime(&message.header));
    return;
  }
  size_t next = 0;
  bool found = false;
  while (const RouterElementRow *row = m_elements.Find(message.copy, next)) {
    found = true;
    // A message too old for this row ends the search; later rows are not tried.
    if (row->recentMinutes > 0 && !IsRecent(dov::SystemTimeRecordToFileTime(&message.header), row->recentMinutes))
      return;
    TraceHandle handle;
    if (row->stored) {
      // Asked before storing, so a refused message leaves no record. The refusal ends the search
      // as well.
      if (row->accepts && !row->accepts(message))
        return;
      handle = m_store.TraceRouterMessage(message.full, 'X', &message.header);
    }
    const bool applied = m_appliers->ApplyElement(*row, message, handle);
    m_store.KeepOrphan(std::move(handle));
    // Later rows get their turn only when this one did not apply the message, is not stored and
    // has no time limit. Going on after a stored row could store the same message twice.
    if (applied || row->stored || row->recentMinutes > 0)
      return;
  }
  if (found)
    return;
  // No module applies this element: the trace names each such tag once.
  std::string tag = TagName(message.copy);
  // The size is tested before the insert, so the set stops at 64 tags.
  if (m_unknownTags.size() < kUnknownTagsTraced && m_unknownTags.insert(tag).second)
    BugOutLog(4, kRouterIntakeSource, __LINE__, "CBarDoc::OnData() element %s %s-%ld: no module applies it",
              tag.c_str(), message.header.queue_name.c_str(), static_cast<long>(message.header.number));
}

void RouterIntake::OnDisconnectRequest(const RouterMessage &message, plat::FileTime sent) {
  const auto element = dov::XmlElement::Parse(message.full);
  // The name must match in case here, although the prefix test that led here ignores case.
  if (!element || element->GetName() != "ClDiscnSessReq")
    return;
  if (m_lastMessageTime - m_roles.day.GetCurrentTimeSkew() - sent >= 30 * plat::kFileTimePerSecond)
    return;
  const std::string *sid = element->GetAttribute("SID");
  const std::string *au = element->GetAttribute("Au");
  // The request must name this very station and user: trader "T1" at branch "B12" is expected as
  // "T1_B12". Otherwise it is ignored.
  if (!sid || *sid != m_roles.station.GetStationId() || !au ||
      *au != m_roles.station.GetTraderName() + "_" + m_roles.station.GetBranch())
    return;
  const std::string *minVer = element->GetAttribute("MinVer");
  if (minVer && !minVer->empty()) {
    const std::string text = "The minimum required version of QEL is " + *minVer +
                             ".  Please update your version to continue.  QEL will now shut down.";
    // The notice goes to the router, so it is sent before the links are dropped.
    m_appliers->SendNotice(text, 1);
    m_roles.link.DisconnectAll(true);
    if (m_ports.frame) {
      m_ports.frame->ShowUpgradeRequired(*minVer);
      m_ports.frame->PostToFrame(kMsgCloseProgram, 0, 0);
    }
    return;
  }
  const std::string text =
      std::string("You are logged onto QEL in multiple locations.  QEL only permits users to be logged "
                  "on from one system at a time.\r\n\r\nPlease ensure that you are not logged in from "
                  "another system or contact our helpdesk at ") +
      m_roles.station.GetHelpDeskPhone() + " for further assistance.\r\n\r\n";
  m_appliers->SendNotice(text, 1);
  m_roles.link.DisconnectAll(true);
  // Only the box depends on the notifier and the open title; the log-off below happens either way.
  if (m_ports.notifier && !m_ports.notifier->IsTitleOpen("QEL Log Off"))
    m_ports.notifier->ShowModelessBox(text, "QEL Log Off", plat::kMbOk | plat::kMbIconError);
  m_roles.link.OnLoggedOff();
}

void RouterIntake::OnBookData2(std::string_view message, const dov::RouterMessageHeader &header) {
  // An empty message leaves before the repeat check, so its number is not looked up there.
  if (message.empty())
    return;
  if (IsRepeat(m_bookReceived, header))
    return;
  if (IsOnSkipList(m_bookSkips, header)) {
    SkipListed(true, message, header);
    return;
  }
  if (header.type != 'X')
    return;
  // Marked only after the checks, so a crash can blame only a book message that was on its way to
  // the applier.
  m_inFlight.Begin('B', header.queue_name, header.number);
  m_appliers->ApplyBookMessage(RouterMessage{message, message.substr(0, kWorkCopyLength), header});
}

} // namespace qel
