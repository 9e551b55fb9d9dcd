/*
 * Carries the behaviour that concrete strategies share: registration with the manager, run state,
 * binding to a parent order, child orders, a corrected clock, and a log and a commentary on disk.
 * A strategy is built from a template or copied, then bound by AssignMasterOrder, which supplies
 * the name, security and file names that later calls rely on. ChangeState leads the first step to
 * Running through a memory check into the kind's Start, then reports the change to
 * OnStrategyStateChanged. Outside services are reached through Roles(), which needs m_pManager to
 * be set. Both files open lazily on the first line written and can close and reopen during one
 * run.
 */
#include "app/tools/strategy/Strategy.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "app/foundation/SettingsTable.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/dialect/Notice.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QueueCache.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/Process.h"
#include "platform/core/Types.h"
#include "platform/core/UserFile.h"

namespace qel {
namespace {

// The queue of an OTC participant the table does not name; read at each use.
constexpr TextSettingRow kDefaultOtcQueueRow = TextRow("PointNClick", "DefaultOTCQueName", "INET");

constexpr const char *kStrategySource = "Strategy";
// A strategy's commentary of one day, read back after a restart: a line a
// minute or so, and never a whole day's market data.
constexpr plat::UserFileBounds kCommentaryFile{
    .kind = "strategy commentary", .maxBytes = 16 << 20, .maxItems = 100'000};
// A log or commentary line: time stamp and text together stay within this.
constexpr size_t kStrategyMaxLineText = 1020;
// The time stamp of a commentary line ("HH:MM:SS.mmm  ").
constexpr size_t kStrategyCommentaryStampLength = 14;
// Compared with "greater than": a load of 90 still starts, 91 is refused.
constexpr int kStrategyMemoryLoadLimitPercent = 90;
constexpr plat::FileTime kStrategyLogFlushInterval = 15 * plat::kFileTimePerSecond;
constexpr plat::FileTime kStrategyStatusTextLifetime = 20 * plat::kFileTimePerSecond;
// 16 * 3600. It only decides when a clock correction is worth a log line; the returned time does
// not depend on it.
constexpr int32_t kStrategyFourPm = 57600;

// Formats into a fixed buffer, so the result has at most 1023 characters; a formatting error gives
// an empty string.
__attribute__((format(printf, 1, 0))) std::string StrategyFormatV(const char *format, va_list args) {
  char buffer[1024];
  const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (length < 0)
    return {};
  // vsnprintf returns the length the whole text would need, not what it stored. For a text of 1500
  // characters it returns 1500, and the minimum brings that back to the 1023 really in the buffer.
  return std::string(buffer, std::min(static_cast<size_t>(length), sizeof buffer - 1));
}

// "HH:MM:SS.mmm" and the separator, then the text, within the line limit.
std::string StrategyStampLine(const std::string &text, const char *separator) {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d%s", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds,
                separator);
  std::string line = stamp;
  // The stamp counts against the limit: with a two-space separator it takes 14 characters, which
  // leaves 1006 for the text. The comparison comes first because the subtraction is unsigned and
  // would wrap to a huge count.
  line.append(text, 0, kStrategyMaxLineText > line.size() ? kStrategyMaxLineText - line.size() : 0);
  return line;
}

// A name from the router or a template as one part of a file name: a
// folder separator in it (a symbol such as "BRK/B") must not lead elsewhere.
std::string StrategyFileNamePart(std::string_view text) {
  // Replaces one character for one, so different names can meet: "BRK/B" and "BRK_B" both give
  // "BRK_B". A zero character is replaced too, since a C file call would end the name there.
  std::string out(text);
  for (char &c : out)
    if (c == '/' || c == '\\' || c == '\0')
      c = '_';
  return out;
}

// Only the hour is clamped: 57600 gives "16:00:00", and 90000, an hour past midnight of the next
// day, gives "23:00:00".
std::string StrategyClockText(int32_t seconds) {
  const int32_t hour = std::clamp(seconds / 3600, 0, 23);
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour, (seconds / 60) % 60, seconds % 60);
  return text;
}

std::string StrategyErrnoText(int error) { return dov::FormatSystemError(plat::ErrorFromErrno(error)); }

} // namespace

// --- construction

Strategy::Strategy(StrategyTemplate &source) {
  // A template without a manager yields an unregistered strategy: its serial number stays 0, no
  // manager lists it, and code that needs Roles() must be skipped for it.
  m_pManager = source.m_pManager != nullptr ? source.m_pManager->GetStrategyManager() : nullptr;
  if (m_pManager != nullptr)
    m_SerialNumber = m_pManager->NextSerialNumber();
  m_TemplateName = source.m_Properties.GetProperty("$$Name").Value;
  BugOutLog(4, kStrategySource, __LINE__,
            "Strategy::Strategy()[%s] ~~~~~~~~~~~~~~~~~~ strategy %d       Strategy::Strategy  "
            "~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~~",
            m_TemplateName.c_str(), m_SerialNumber);
  m_LogRequested = IsYes(source.m_Properties.GetProperty("StrategyLogRequested"));
  m_Benchmark = source.m_Properties.GetProperty("Benchmark").Value;
  m_Destination = source.m_Properties.GetProperty("Destination").Value;
  source.m_Properties.CopyInto(m_Properties);
  // Registered last, once the settings are in place. The derived part is not built yet, so a
  // virtual call made from within Add would reach this class's version, and Start and OnTimer have
  // none here.
  if (m_pManager != nullptr)
    m_pManager->Add(this);
}

// Members absent from this list fall back to their defaults. That matters for the two file
// handles: a shared FILE pointer would be closed twice. The copy also begins with an empty
// commentary, and with no name or security until AssignMasterOrder runs.
Strategy::Strategy(const Strategy &other)
    : ParentStrategy(other), m_TemplateName(other.m_TemplateName), m_Benchmark(other.m_Benchmark),
      m_Destination(other.m_Destination), m_pManager(other.m_pManager), m_PartialQuantity(other.m_PartialQuantity),
      m_LogRequested(other.m_LogRequested) {
  if (m_pManager != nullptr)
    m_SerialNumber = m_pManager->NextSerialNumber();
  BugOutLog(4, kStrategySource, __LINE__, "Strategy::Strategy()[%s] copy of strategy %d as strategy %d",
            m_TemplateName.c_str(), other.m_SerialNumber, m_SerialNumber);
  other.m_Properties.CopyInto(m_Properties);
  if (m_pManager != nullptr)
    m_pManager->Add(this);
}

// The order matters: the windows are told while the serial number can still be reached through the
// manager, the files are closed next, and only then does the strategy leave the manager. The
// derived part is already destroyed here, so virtual calls end in this class.
Strategy::~Strategy() {
  if (m_pManager != nullptr)
    Roles().screens.GetWindows().OnStrategyGone(m_SerialNumber);
  m_CommentaryWindowOpen = false;
  CloseCommentaryFile();
  if (m_hLogFile != nullptr) {
    StrategyLog("%s", ("\r\n\r\n Strategy::~Strategy()[" + m_Name + "]  !!!-- shutdown. --!!!\r\n\r\n").c_str());
    // StrategyLog may have closed the file itself, after a failed write or in the Done state;
    // CloseLogFile accepts that.
    CloseLogFile();
  }
  RemoveFromManager();
  m_pOpenDialog = 0;
  m_Properties.Clear();
}

// Precondition: m_pManager is not null. Code that can run on an unregistered strategy has to test
// it before calling this.
const StrategyRoles &Strategy::Roles() const { return m_pManager->Roles(); }

bool Strategy::ShowAlertBox(const std::string &caption, const std::string &text) {
  return m_pManager != nullptr && Roles().screens.GetWindows().ShowStrategyMessage(m_SerialNumber, text, caption);
}

// --- the base's answers

void Strategy::OnStrategyStateChanged(int32_t /*oldState*/, int32_t newState) {
  // An override replaces both steps, so one that still wants the notice and the file closed has to
  // call this version. Closing on a state change loses nothing: the next commentary line opens the
  // same file again and reads it back.
  if (m_pManager != nullptr)
    Roles().parents.OnStrategyDoneNotice(*this, m_pMasterOrder, newState);
  CloseCommentaryFile();
}

void Strategy::OnOrderDataChange(SlaveOrder & /*child*/, int32_t /*number*/) {}

Strategy *Strategy::MoveToMasterOrder(MasterOrder & /*parent*/) { return nullptr; }

void Strategy::SettingAdjustment(const std::string & /*key*/) {}

void Strategy::OnTimeChange(int32_t /*secondsShifted*/) {}

void Strategy::SetStartingData(int32_t secondsPastMidnight) { m_RunStartSeconds = secondsPastMidnight; }

void Strategy::SetFinishingData(int32_t secondsPastMidnight) { m_RunFinishSeconds = secondsPastMidnight; }

void Strategy::MarkStateFromMinute(int32_t /*minute*/, char /*state*/) {}

// The base has no use for the time and changes the state at once; a kind that can act as of an
// earlier moment overrides this.
void Strategy::ChangeStateAsOf(int32_t newState, int32_t /*secondsPastMidnight*/) { ChangeState(newState); }

std::string Strategy::GetDescription() { return m_Properties.GetProperty("$Description").Value; }

std::string Strategy::GetDescriptionText() { return GetDescription().substr(0, 127); }

const char *Strategy::GetStateName(int32_t state) {
  switch (state) {
  case kNeverStarted:
    return "Never Started";
  case kStartPending:
    return "Start Pending";
  case kRunning:
    return "Running";
  case kPausedState:
    return "Paused";
  case kDoneState:
    return "Done";
  case kForeignState:
    return "Foreign";
  case kRemovedState:
    return "Removed";
  case kError:
    return "ERROR";
  default:
    return "??";
  }
}

// --- state

void Strategy::HaltAfterException(const char *description) {
  // Two separate try blocks: a failing state change must not cost the banner, and a failing banner
  // must not undo the halt.
  try {
    ChangeState(kError);
  } catch (...) {
    // The fault may lie in the state change's own work: the strategy halts
    // all the same, since the manager runs only Start Pending and Running.
    m_State = kError;
    BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s] the change to ERROR failed", m_Name.c_str());
  }
  try {
    const char *bang = "!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?!?";
    const char *frame = "------                                                           -------";
    // The text goes in as an argument, not as the format, so a percent sign in it would not be
    // interpreted.
    AddToCommentary("%s", bang);
    AddToCommentary("%s", bang);
    AddToCommentary("%s", frame);
    AddToCommentary("%s", "------ an unexpected condition has forced this strategy to HALT -------");
    AddToCommentary("%s", frame);
    AddToCommentary("------ the Exception code is %s                          -------", "C++ exception");
    AddToCommentary("------ the Exception description is: %s                    -------", description);
    AddToCommentary("%s", frame);
    AddToCommentary("%s", bang);
    AddToCommentary("%s", bang);
  } catch (...) {
    BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s] the HALT banner could not be written", m_Name.c_str());
  }
}

void Strategy::Delete(bool cancelChildren) {
  if (m_pManager) {
    // The manager frees this object during the call, hence the immediate return: no member may be
    // touched afterwards.
    m_pManager->DeleteStrategy(this, cancelChildren);
    return;
  }
  // Never registered: nobody owns it to free it; it only stops.
  ChangeState(kRemovedState);
  if (cancelChildren && m_pMasterOrder)
    m_pMasterOrder->CancelAllSlaves();
}

// Start runs only on the direct step from Never Started to Running. Resuming from Paused, or
// arriving from Start Pending, changes the state and calls the hook but neither checks memory nor
// calls Start. Without a manager the memory check is skipped and Start still runs.
void Strategy::ChangeState(int32_t newState) {
  const bool firstStart = m_State == kNeverStarted && newState == kRunning;
  if (firstStart && m_pManager != nullptr) {
    const int load = Roles().machine.GetProbe().GetMemoryLoadPercent();
    if (load > kStrategyMemoryLoadLimitPercent) {
      const std::string parentName = m_pMasterOrder != nullptr ? m_pMasterOrder->GetName() : "Unknown";
      if (Roles().router.HasRouterClient()) {
        char text[128];
        std::snprintf(text, sizeof text, "Can NOT start strategy because memory usage is up to %d%%", load);
        dov::NoticeMessage notice;
        notice.SetAttribute("Ord", parentName);
        notice.SetAttribute("ErrLvl", "2");
        notice.SetAttribute("NoticeText", text);
        notice.SetAttribute("Tr", m_pManager->GetMyTrader());
        notice.SetAttribute("Br", m_pManager->GetMyBranch());
        notice.SetAttribute("Cust", m_pMasterOrder != nullptr ? m_pMasterOrder->GetCustomer() : "Unknown");
        Roles().router.SendRouterNotice(notice);
      }
      AddToCommentary("!#!#!#!#! Can NOT start strategy for %s because memory usage is up to %d%% !#!#!#!#!#!",
                      parentName.c_str(), load);
      // Set directly instead of through ChangeState: Start and OnStrategyStateChanged are not
      // called for a refused start, and m_HasBeenStarted keeps its value. As the state is no
      // longer Never Started, a later change to Running does not count as a first start.
      m_State = kError;
      return;
    }
  }
  if (newState == kRunning)
    m_HasBeenStarted = true;
  const int32_t oldState = m_State;
  // Stored before Start, so the kind's code already sees itself as Running. If Start changes the
  // state again, the hook for that inner change runs before the one below.
  m_State = newState;
  if (firstStart)
    Start();
  OnStrategyStateChanged(oldState, newState);
}

// --- binding

void Strategy::AssignMasterOrder(MasterOrder &parent) {
  // Parent, name and security are set before OnMasterOrderAssigned, so the kind may use all three
  // there. For a parent "A12" and a template "Slow" the name becomes "A12_using_Slow". The parent
  // is kept as a plain pointer and is not owned.
  m_pMasterOrder = &parent;
  m_Name = parent.GetName() + "_using_" + m_TemplateName;
  m_pSecurity = m_pManager != nullptr ? Roles().marketData.FindOrAddSecurity(parent.GetSymbol()) : nullptr;
  OnMasterOrderAssigned();
}

void Strategy::RemoveFromManager() {
  // From here on GetSymbol returns an empty string.
  m_pSecurity = nullptr;
  // The manager restarts its timer for the strategies left, at
  // max(50, 500 / (max(n, 1) + 2)) ms.
  if (m_pManager != nullptr)
    m_pManager->Remove(this);
}

const dov::Tarv3Security *Strategy::GetQuoteRecord() {
  if (m_pMasterOrder == nullptr)
    return nullptr;
  // Looked up once and then kept. A lookup that finds nothing leaves the pointer null, so the next
  // call tries again.
  if (m_pQuoteRecord == nullptr && m_pManager != nullptr)
    m_pQuoteRecord = Roles().marketData.FindQuoteRecord(m_pMasterOrder->GetSymbol());
  return m_pQuoteRecord;
}

// Taken from the security, not from the parent order: it is empty before AssignMasterOrder, and
// stays empty for a strategy without a manager even when a parent is set.
std::string Strategy::GetSymbol() const { return m_pSecurity != nullptr ? m_pSecurity->GetSymbol() : std::string(); }

// --- orders

SlaveOrder *Strategy::SendNewOrder(MasterOrder &parent, int32_t quantity, const char *priceText, const char *route,
                                   const char *timeInForce, const char *displayQuantity, bool hidden,
                                   const char *minQuantity) {
  // Each text argument may be null, which leaves that field at the default of SlaveOrderParams.
  SlaveOrderParams params;
  params.quantity = quantity;
  if (priceText != nullptr)
    params.priceText = priceText;
  if (route != nullptr)
    params.route = route;
  if (timeInForce != nullptr)
    params.timeInForce = timeInForce;
  if (displayQuantity != nullptr)
    params.maxShow = displayQuantity;
  // A route taken with "*" (No Route Away) keeps the child on that market.
  params.noRouteAway = hidden;
  // Marks the child with this strategy's serial number, the same value GetKey returns.
  params.strategyKey = m_SerialNumber;
  if (minQuantity != nullptr)
    params.minQuantity = minQuantity;

  ParentOrderSender *sender = parent.GetManager();
  if (sender == nullptr)
    return nullptr;
  SlaveOrder *child = sender->SendNewOrder(parent, params);
  if (child == nullptr)
    return nullptr;

  // The check comes after the send, so it stops nothing: the child is already on its way and is
  // returned with or without a warning. The warning goes to the router as a notice, to the
  // commentary, to the program log and to an error box.
  if (const std::optional<std::string> warning = CheckChildOrder(*child)) {
    dov::NoticeMessage notice;
    notice.SetAttribute("Ord", parent.GetName());
    notice.SetAttribute("Cust", parent.GetCustomer());
    notice.SetAttribute("Sym", parent.GetSymbol());
    notice.SetAttribute("ErrLvl", "2");
    notice.SetAttribute("NoticeText", "Child Order Check Warning: " + *warning);
    // No null test is needed here: CheckChildOrder gives no warning without a manager, so a
    // warning implies that m_pManager is set.
    notice.SetAttribute("Tr", m_pManager->GetMyTrader());
    notice.SetAttribute("Br", m_pManager->GetMyBranch());
    m_pManager->SendTypeXmsg("NOTICE", notice.Format());
    const std::string review = "the Child order " + child->GetName() + " should be reviewed, \r\nbecause " + *warning;
    AddToCommentary("%s", review.c_str());
    BugOutLog(2, kStrategySource, __LINE__, "Strategy::SendNewOrder[%s](..) %s --> %s", m_Name.c_str(),
              "Child Order Check Warning", review.c_str());
    Roles().notices.ErrBox(review, "Child Order Check Warning");
  }
  return child;
}

std::optional<std::string> Strategy::CheckChildOrder(SlaveOrder &child) {
  // The child's own parent comes first; this strategy's parent is only the fallback for a child
  // that names none.
  MasterOrder *parent = child.GetMaster() != nullptr ? child.GetMaster() : m_pMasterOrder;
  if (parent == nullptr || m_pManager == nullptr)
    return std::nullopt;
  DotOrder *order = child.GetOrder();
  // A child just sent has no order object yet: what it asked for is what the
  // limits must see.
  const int32_t quantity = order != nullptr ? order->GetQuantity() : child.GetQuantity();
  const std::string orderText = order != nullptr ? order->GetOrderKey() : std::string();
  const double price = child.GetLimitPrice();
  // Text for the limit check: a price of zero or less counts as a market order and stays "MKT",
  // while 20.1 becomes "20.10".
  char priceText[64] = "MKT";
  if (price > 0)
    std::snprintf(priceText, sizeof priceText, "%.2f", price);
  // The money value the limits see. 500 at 20.10 gives 10050. A market order has price 0 and would
  // count as worth nothing, so the last trade price stands in: 500 with a last price of 20 gives
  // 10000. With no security or no last price the value stays 0.
  double value = quantity * price;
  if (value == 0) {
    if (Security *security = Roles().marketData.FindOrAddSecurity(parent->GetSymbol()))
      value = quantity * security->GetLast();
  }
  return m_pManager->CheckChildOrderLimits(parent->GetCustomer(), quantity, parent->GetSide(), parent->GetSymbol(),
                                           priceText, orderText, value);
}

// --- clock

int32_t Strategy::GetSecondsPastMidnight_Now(int32_t adjustment) {
  // Without a manager (after its teardown) only the argument corrects.
  int32_t noManagerValue = kUnknownSeconds;
  // A reference, not a copy: the assignment further down updates the manager's correction, which
  // its other strategies read too. Without a manager it refers to the local value and the update
  // ends with this call.
  int32_t &fromDocument =
      m_pManager != nullptr ? m_pManager->m_AdjustmentForClockSkew_secondsPastMidnight : noManagerValue;
  const std::optional<int64_t> skew = m_pManager != nullptr ? Roles().station.GetClockSkew() : std::nullopt;
  if (skew && *skew != 0) {
    // The skew is in FileTime units. Division drops the fraction and the sign is turned, so a skew
    // of 3.7 seconds gives a correction of -3, and one under a second gives 0.
    const int64_t seconds = -(*skew / plat::kFileTimePerSecond);
    // A skew past a day is no clock difference the correction could mend.
    if (seconds > -86400 && seconds < 86400) {
      const int32_t s = static_cast<int32_t>(seconds);
      // An unknown correction counts as 0 here, so that -9999 does not appear in the log as a real
      // earlier value.
      const int32_t before = fromDocument == kUnknownSeconds ? 0 : fromDocument;
      // Only the log line depends on this test. A move from 3 to 4 is stored silently; a move from
      // 3 to 5 is stored and logged.
      if (s - before > 1 || before - s > 1)
        BugOutLog(2, kStrategySource, __LINE__,
                  "Strategy::GetSecondsPastMidnight_Now() adjustment_forClockSkew_secondsPastMidnight [via "
                  "GetTimeSkew()] changed from %d to %d",
                  before, s);
      fromDocument = s;
    } else {
      BugOutLog(1, kStrategySource, __LINE__,
                "Strategy::GetSecondsPastMidnight_Now() clock skew of %lld seconds refused",
                static_cast<long long>(seconds));
    }
  }
  int32_t used = 0;
  const char *source = "";
  const int32_t consensus =
      m_pManager != nullptr ? m_pManager->m_AdjustmentForClockSkew_fromMySlaves_Consensus : kUnknownSeconds;
  // One source wins and corrections are never added together: first the caller's argument, then
  // the consensus learned from child orders, then the station or document value. If all are
  // unknown, the correction is 0 and the source text stays empty.
  if (adjustment != kUnknownSeconds) {
    used = adjustment;
    source = "adjustment_forClockSkew_fromMySlaves";
  } else if (consensus != kUnknownSeconds) {
    used = consensus;
    source = "g_adjustment_forClockSkew_fromMySlaves__Consensus";
  } else if (fromDocument != kUnknownSeconds) {
    used = fromDocument;
    source = "g_adjustment_forClockSkew_secondsPastMidnight";
  }
  const plat::FileTime newYork = dov::GetLocalNewYorkFileTime();
  // The remainder by the 86400 seconds of a day leaves the New York time of day.
  const int32_t secs = static_cast<int32_t>((newYork / plat::kFileTimePerSecond) % 86400);
  // Not wrapped to one day: 5 seconds past midnight with a correction of -10 gives -5, so callers
  // must allow for values just outside 0 to 86399.
  const int32_t result = secs + used;
  // Logs when the correction carries the clock across 16:00 in either direction, for example 57598
  // + 5 = 57603. A time of exactly 57600 on either side does not count as a crossing.
  if ((secs < kStrategyFourPm && result > kStrategyFourPm) || (secs > kStrategyFourPm && result < kStrategyFourPm))
    BugOutLog(2, kStrategySource, __LINE__,
              "Strategy::GetSecondsPastMidnight_Now() ################################ un-adjusted clock: %s      "
              "adjustment=%d  adjSource=%s      adjusted clock: %s",
              StrategyClockText(secs).c_str(), used, source, StrategyClockText(result).c_str());
  return result;
}

// --- log and commentary

std::string Strategy::GetFilePrefix() {
  // With the folder "/logs" and a parent named "A/12" the prefix is "/logs/A_12__". Only the name
  // is cleaned, as the folder needs its separators. An empty folder gives a name relative to the
  // current directory.
  std::string folder = m_pManager != nullptr ? m_pManager->GetLogFolder() : std::string();
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  m_FilePrefix =
      folder + StrategyFileNamePart(m_pMasterOrder != nullptr ? m_pMasterOrder->GetName() : m_TemplateName) + "__";
  return m_FilePrefix;
}

void Strategy::StrategyLog(const char *format, ...) {
  // Does nothing until a parent order is assigned, since the file is named after it.
  if (!m_LogRequested || m_pMasterOrder == nullptr)
    return;
  if (m_hLogFile == nullptr) {
    plat::SystemTime now;
    plat::GetLocalTime(now);
    char name[64];
    std::snprintf(name, sizeof name, "StrategyLog__%02d-%02d-%02d.txt", now.wHour, now.wMinute, now.wSecond);
    // The name carries the time of the line that opens the file, so a log closed and opened again
    // later continues in a new file.
    m_LogFileName = GetFilePrefix() + name;
    // Appending: two strategies of one parent opened in the same second share
    // the name, and neither may wipe the other's lines.
    std::string refusal;
    int error = 0;
    // release() hands the stream to m_hLogFile; from then on CloseLogFile is what closes it. A
    // failed open leaves logging requested, so the next line tries again.
    m_hLogFile = plat::OpenUserFileStream(m_LogFileName, plat::UserFileMode::kAppend, refusal, false, &error).release();
    if (m_hLogFile == nullptr) {
      BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s]::StrategyLog() File-Open for %s Error: 0x%X   %s",
                m_Name.c_str(), m_LogFileName.c_str(), plat::ErrorFromErrno(error), StrategyErrnoText(error).c_str());
      return;
    }
  }
  va_list args;
  va_start(args, format);
  const std::string text = StrategyFormatV(format, args);
  va_end(args);
  const std::string line = StrategyStampLine(text, " ") + "\r\n";
  if (std::fwrite(line.data(), 1, line.size(), m_hLogFile) != line.size()) {
    // Saved at once, because the logging calls below may change errno.
    const int error = errno;
    BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s]::StrategyLog() WriteFile Error: 0x%X   %s", m_Name.c_str(),
              plat::ErrorFromErrno(error), StrategyErrnoText(error).c_str());
    CloseLogFile();
    // Unlike a failed open, a failed write switches this strategy's log off, so a full disk does
    // not bring an error for every line.
    m_LogRequested = false;
    return;
  }
  const int64_t now = plat::GetSystemTimeAsFileTime();
  // m_LastLogFlush starts at 0, so the first line is flushed at once. Later lines may wait in the
  // buffer until a line arrives more than 15 seconds after the last flush, or until the file
  // closes.
  if (now - m_LastLogFlush > kStrategyLogFlushInterval) {
    std::fflush(m_hLogFile);
    m_LastLogFlush = now;
  }
  // Checked after the write, so the line logged in the Done state still reaches the file.
  if (m_State == kDoneState)
    CloseLogFile();
}

void Strategy::CloseLogFile() {
  if (m_hLogFile == nullptr)
    return;
  std::fclose(m_hLogFile);
  // Nulling the handle prevents a second fclose and lets the next line open a file again.
  m_hLogFile = nullptr;
}

// Closes the file only; the lines in m_Commentary stay available to the window.
void Strategy::CloseCommentaryFile() {
  if (m_hCommentaryFile == nullptr)
    return;
  std::fclose(m_hCommentaryFile);
  m_hCommentaryFile = nullptr;
}

void Strategy::AddToCommentary(const char *format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = StrategyFormatV(format, args);
  va_end(args);
  const std::string line = StrategyStampLine(text, "  ");

  // The format is tested, not the finished text: a "*" that arrives through a "%s" argument is
  // ordinary commentary.
  if (format[0] == '*') {
    // A passing status: only the open window's status line shows it.
    if (m_CommentaryWindowOpen) {
      m_StatusText = line;
      m_StatusTextTime = plat::GetSystemTimeAsFileTime();
      Roles().screens.GetWindows().RefreshCommentary(m_SerialNumber);
    }
    return;
  }
  // The offset is 14 - 2 = 12: it skips "HH:MM:SS.mmm" and keeps the two separator spaces. It
  // depends on the two-space separator used above.
  BugOutLog(4, kStrategySource, __LINE__, "Strategy[%s]  %s  Commentary:  %s", m_Name.c_str(), GetSymbol().c_str(),
            line.c_str() + kStrategyCommentaryStampLength - 2);
  // Copied to the log only if that is already open; commentary alone does not open one. The
  // unstamped text is passed because StrategyLog adds its own time.
  if (m_hLogFile != nullptr)
    StrategyLog("%s", text.c_str());
  // Must come before the push_back: opening an existing file replaces m_Commentary with the file's
  // lines, and a line added earlier would be lost.
  if (m_hCommentaryFile == nullptr)
    OpenCommentaryFile();
  // Kept in memory even when the file could not be opened, so the window still shows it.
  m_Commentary.push_back(line);
  if (m_hCommentaryFile != nullptr) {
    const std::string record = line + "\r\n";
    const size_t written = std::fwrite(record.data(), 1, record.size(), m_hCommentaryFile);
    // Flushed after every line, so that the file is current if the program stops and a restart
    // reads it back. An error is logged but the file stays open, and the next line tries again.
    if (written != record.size() || std::fflush(m_hCommentaryFile) != 0) {
      const int error = errno;
      BugOutLog(1, kStrategySource, __LINE__,
                "Strategy[%s]::AddToCommentary() WriteFile Error: 0x%X   %s      %d -vs- %d", m_Name.c_str(),
                plat::ErrorFromErrno(error), StrategyErrnoText(error).c_str(), static_cast<int>(record.size()),
                static_cast<int>(written));
    }
  }
  if (m_CommentaryWindowOpen)
    RefreshCommentaryWindow();
  // A line added after Done reopens the file, is written, and closes it again here.
  if (m_State == kDoneState)
    CloseCommentaryFile();
}

void Strategy::RefreshCommentaryWindow() {
  // The age is checked only when a new commentary line arrives, so on a quiet strategy a status
  // can stay visible for longer than its lifetime.
  if (!m_StatusText.empty() && plat::GetSystemTimeAsFileTime() - m_StatusTextTime > kStrategyStatusTextLifetime)
    m_StatusText.clear();
  Roles().screens.GetWindows().RefreshCommentary(m_SerialNumber);
}

void Strategy::OpenCommentaryFile() {
  if (m_hCommentaryFile != nullptr || m_pMasterOrder == nullptr)
    return;
  // Holds no time of day, so a restarted program finds the same file. Side "B", 1000 shares of
  // "XYZ" give the ending "StrategyCommentary_for__B_1000_XYZ.txt"; a changed total quantity leads
  // to a different file.
  m_CommentaryFileName = GetFilePrefix() + "StrategyCommentary_for_" + "_" +
                         StrategyFileNamePart(m_pMasterOrder->GetSide()) + "_" +
                         std::to_string(m_pMasterOrder->GetTotalQuantity()) + "_" +
                         StrategyFileNamePart(m_pMasterOrder->GetSymbol()) + ".txt";
  // Asked before the open below, because appending creates the file and would hide whether it is
  // new.
  const bool existed = ::access(m_CommentaryFileName.c_str(), R_OK | W_OK) == 0;
  if (existed) {
    const plat::UserFileText file = plat::ReadUserFile(m_CommentaryFileName, kCommentaryFile);
    if (!file) {
      BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s]::OpenCommentaryFile() %s Error: 0x%X   %s (%s)",
                m_Name.c_str(), m_CommentaryFileName.c_str(), plat::ErrorFromErrno(file.error),
                StrategyErrnoText(file.error).c_str(), file.refusal.c_str());
      // The file stays closed, so nothing is appended to a file that could not be read; commentary
      // goes on in memory and the next line tries again.
      return;
    }
    // The day's earlier lines, after a restart of the program.
    std::vector<std::string> lines;
    // Without a final line feed the last line runs to the end of the text; start then lies past
    // the size and the loop ends.
    for (size_t start = 0; start < file.text->size();) {
      const size_t feed = file.text->find('\n', start);
      const size_t end = feed == std::string::npos ? file.text->size() : feed;
      std::string line = file.text->substr(start, end - start);
      start = end + 1;
      // Skips the header line. Commentary text that begins with "!" is not affected, because its
      // line in the file begins with the time stamp.
      if (!line.empty() && line[0] == '!')
        continue;
      // Also removes the "\r" of the "\r\n" line ending, which the split at "\n" leaves behind.
      while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
        line.pop_back();
      if (line.size() < 7)
        continue;
      // Tested before adding, so exactly the maximum is accepted and one more refuses the whole
      // file. The lines are still in a local list then, and m_Commentary is unchanged.
      if (lines.size() == kCommentaryFile.maxItems) {
        BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s]::OpenCommentaryFile() %s", m_Name.c_str(),
                  plat::ItemBoundRefusal(m_CommentaryFileName, kCommentaryFile).c_str());
        return;
      }
      lines.push_back(std::move(line));
    }
    // Replaces instead of appending: when the file is reopened within one run, it already holds
    // the lines written before, and appending would show them twice.
    m_Commentary = std::move(lines);
  }
  std::string refusal;
  int error = 0;
  m_hCommentaryFile =
      plat::OpenUserFileStream(m_CommentaryFileName, plat::UserFileMode::kAppend, refusal, false, &error).release();
  if (m_hCommentaryFile == nullptr) {
    BugOutLog(1, kStrategySource, __LINE__, "Strategy[%s]::OpenCommentaryFile() %s Error: 0x%X   %s", m_Name.c_str(),
              m_CommentaryFileName.c_str(), plat::ErrorFromErrno(error), StrategyErrnoText(error).c_str());
    return;
  }
  if (!existed) {
    // The leading "!" makes the reader above pass over this line, so it is not shown as commentary
    // after a restart.
    const std::string header = "!Trader: " + m_pManager->GetMyTrader() + "    Branch: " + m_pManager->GetMyBranch() +
                               "    Computer: " + plat::GetComputerName() + "  User: " + plat::GetUserName() +
                               "  CurDir: " + plat::GetCurrentDirectory() + "\r\n";
    std::fwrite(header.data(), 1, header.size(), m_hCommentaryFile);
    std::fflush(m_hCommentaryFile);
  }
}

std::string Strategy::GetCommentaryTitle() {
  if (m_pMasterOrder == nullptr)
    return "Strategy Commentary: " + GetSymbol() + "  " + m_Name;
  return m_pMasterOrder->GetName() + " [" + m_pMasterOrder->GetSide() + " " +
         dov::FormatWholeNumber(m_pMasterOrder->GetTotalQuantity(), false) + " " + GetSymbol() + "] Commentary from " +
         m_TemplateName;
}

void Strategy::ShowCommentary() {
  if (m_pManager == nullptr)
    return;
  Roles().screens.GetWindows().ShowCommentary(m_SerialNumber, GetCommentaryTitle());
  // While this flag is set, AddToCommentary refreshes the window and accepts "*" status lines.
  m_CommentaryWindowOpen = true;
}

void Strategy::OnCommentaryWindowClosed() {
  m_CommentaryWindowOpen = false;
  // Otherwise a window opened later would show a status from the earlier one.
  m_StatusText.clear();
}

// --- routes

std::string MapParticipantToRoute(const std::string &participant) {
  struct Row {
    const char *participant;
    const char *route;
  };
  // Matched exactly, including case, and in one pass: "INCA" gives "INET", and that result is not
  // looked up again, although "INET" as a participant gives "DATK".
  static constexpr Row kRoutes[] = {
      {"ISLD", "DATK"}, {"CINN", "DATK"}, {"INET", "DATK"},   {"ARCA", "TAL"},  {"ARCX", "TAL"},
      {"BTRD", "TAL"},  {"BRUT", "BRUT"}, {"AMEX", "AMEX"},   {"INCA", "INET"}, {"ADFN", "INET"},
      {"CMS", "CMS"},   {"NYSE", "CMS"},  {"BOSX", "NSDQBX"},
  };
  for (const Row &row : kRoutes)
    if (participant == row.participant)
      return row.route;
  // A longer setting is cut to its first seven characters.
  return ReadSetting(kDefaultOtcQueueRow).substr(0, 7);
}

} // namespace qel
