/*
 * Builds the text records that tell other stations about a strategy (state, settings, summary) and
 * gathers adjustments to send later. The three record senders start from GetRecordHeader, add one
 * element and the closing tag, and pass through RecordsSend, which checks the length, to
 * SendTypeXMessage, where the manager takes the text. SendStrategyRecord takes a finished record
 * and may split a long adjustment into several. SettingAdjustment sends nothing: it reads the
 * setting named by its key, so the new value must be stored first, appends text to the pending
 * strings in m_secondSettings and marks follow-up work in m_run. OnAdjustStrategyMultiple opens
 * the adjustment window for several strategies and halts the surviving ones if that throws.
 */
#include "app/tools/strategy/Strategy_VWAP.h"

// VWAP: the strategy records on the wire and the adjustments.
//
// Other stations and the router's servers read these records with a small
// XML reader: an unquoted value runs to the next white space, and a byte
// outside 7-bit text spoils the whole message. So every value written here is
// either one the reader takes back as written or it is left out (logged); a
// record that cannot be written whole is dropped and the strategy's
// commentary says so.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/printf.h>

#include "app/orders/MasterOrder.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kVwapRecordsSource = "Strategy_VWAP";
// The engine revision the records carry: receivers tell formats apart by it.
constexpr int kVwapRecordsRevision = 295;
// Counts the bytes of the name itself; with the two quotes that VwapRecordsNameValue may add, the
// value can reach 33.
constexpr size_t kVwapRecordsNameLimit = 31;
// The room a receiver keeps for a root opening tag, a record and an
// adjustment record (each less its terminating zero).
constexpr size_t kVwapRecordsHeaderLimit = 511;
constexpr size_t kVwapRecordsLimit = 2047;
constexpr size_t kVwapRecordsAdjustLimit = 1023;
// A NewState record carries its extra element only while shorter than this.
constexpr size_t kVwapRecordsExtraLimit = 1848;
// The Settings record's description fills the room up to this length.
constexpr size_t kVwapRecordsDescBudget = 1988;
// The room must be greater than this, so the smallest room used is 26, which leaves 26 - 2 - 7 =
// 17 characters of description text.
constexpr size_t kVwapRecordsDescMinimumRoom = 25;
constexpr std::string_view kVwapRecordsDescOpen = "\t<Desc>";
constexpr std::string_view kVwapRecordsAdjustOpen = "\t<Adjust";
// RecordsSplitAdjust compares this text byte for byte with the end of a record, so whoever builds
// an adjustment record must end it in exactly this way, or it is not split.
constexpr std::string_view kVwapRecordsAdjustClose = " />\n</Strategy_VWAP>\n x";
constexpr int32_t kVwapRecordsClose = 57600; // 16:00:00
// A run that is told its finish lasts at least this long.
constexpr int32_t kVwapRecordsShortestRun = 61;
// Seconds before the recorded start of the strategy from which an older
// first child counts as the strategy's start.
constexpr int32_t kVwapRecordsEarlyChildSeconds = 60;
// A run start below this many seconds past midnight gets no market volume in the summary record.
constexpr int32_t kVwapRecordsRunStartFloor = 100;
// A run that starts later than this needs a recorded market volume at its start before the summary
// counts the market volume of the run.
constexpr int32_t kVwapRecordsLateRunStart = 34800; // 09:40:00

// Printable 7-bit text other than the blank.
bool VwapRecordsIsVisible(char c) { return c > ' ' && c < 0x7F; }

// A value written without quotes must read back as itself: one word of
// printable text, with nothing that ends or opens a tag or reads as a quote.
bool VwapRecordsIsWritableValue(std::string_view value) {
  // An empty value is refused here; where empty is meaningful, the caller goes through
  // VwapRecordsValueText instead.
  if (value.empty() || value.find("&quot;") != std::string_view::npos)
    return false;
  // The blank is not a visible character, so "A,B" passes and "A B" is refused, since a reader
  // would stop after the A.
  return std::all_of(value.begin(), value.end(),
                     [](char c) { return VwapRecordsIsVisible(c) && c != '"' && c != '<' && c != '>'; });
}

// An empty value is written "" so that it does not swallow the next
// attribute; any other value keeps its bytes.
std::string VwapRecordsValueText(std::string_view value) {
  return value.empty() ? std::string("\"\"") : std::string(value);
}

// The same rule for a single character; a zero character fails it too, because it is not above the
// blank.
bool VwapRecordsIsWritableLetter(char c) { return VwapRecordsIsVisible(c) && c != '"' && c != '<' && c != '>'; }

// The template name as the records have always carried it. Anything else a
// reader could not take (a control character, a byte past 7 bits) becomes
// '?'; an empty name is written as "" so that it does not swallow the next
// attribute.
std::string VwapRecordsNameValue(const std::string &templateName) {
  // The cut comes first and the loop then replaces byte for byte, so the length stays within the
  // limit.
  std::string name = templateName.substr(0, kVwapRecordsNameLimit);
  for (char &c : name) {
    // The ampersand goes as well, so that no entity such as &quot; can be read out of a name.
    if (c == '"')
      c = '\'';
    else if (c == '&')
      c = '+';
    else if (c == '<' || c == '>')
      c = ' ';
    else if (c != ' ' && !VwapRecordsIsVisible(c))
      c = '?';
  }
  // This test has to follow the replacing, because a '<' or '>' has become a blank by then. For
  // example A<B turns into A B and is written in quotes, while A&B turns into A+B and is written
  // bare.
  if (name.empty() || name.find(' ') != std::string::npos)
    return "\"" + name + "\"";
  return name;
}

// An unknown state gives an empty text, which SendNewStateRecord writes as "" to keep the next
// attribute apart.
const char *VwapRecordsStateText(int32_t state) {
  switch (state) {
  case Strategy::kNeverStarted:
    return "New";
  case Strategy::kStartPending:
    return "Pend";
  case Strategy::kRunning:
    return "Run";
  case Strategy::kPausedState:
    return "Paused";
  case Strategy::kDoneState:
    return "Done";
  case Strategy::kRemovedState:
    return "Removed";
  default:
    return "";
  }
}

// The price mode as the records name it; empty when it has no name.
std::string VwapRecordsPriceText(int32_t mode, int32_t reference) {
  // Modes 0 and 2 ignore the reference; for any other mode it decides. Mode 1 with reference 3
  // gives "Mid", and mode 1 with reference 7 gives an empty text, which the Settings record omits.
  if (mode == 0)
    return "MKT";
  if (mode == 2)
    return "Peg";
  switch (reference) {
  case 0:
    return "Bid";
  case 1:
    return "Ask";
  case 2:
    return "Last";
  case 3:
    return "Mid";
  default:
    return "";
  }
}

char VwapRecordsYesNo(bool flag) { return flag ? 'Y' : 'N'; }

// Takes the decimal digits apart in pairs: 93015 gives 9 * 3600 + 30 * 60 + 15 = 34215.
int64_t VwapRecordsHhmmssToSeconds(int32_t hhmmss) {
  return int64_t{hhmmss / 10000} * 3600 + ((hhmmss % 10000) / 100) * 60 + hhmmss % 100;
}

// Element text: no tag may open inside it and every byte stays 7-bit text.
std::string VwapRecordsDescText(std::string_view text) {
  // The byte check runs over the escaped text, so whatever the escaping returns is held to 7 bits
  // as well. Each unfit byte is replaced on its own, which keeps the length; tabs and line ends
  // stay.
  std::string out = dov::XmlEscapeText(text);
  for (char &c : out)
    if (!VwapRecordsIsVisible(c) && c != ' ' && c != '\t' && c != '\r' && c != '\n')
      c = '?';
  return out;
}

} // namespace

// --- sending

bool Strategy_VWAP::SendTypeXMessage(const std::string &destination, const std::string &record) {
  // No length is checked in this method; SendStrategyRecord and RecordsSend do that before they
  // call it.
  if (m_LogRequested)
    StrategyLog("StrategyEngine[%s]::SendTypeXMessage() To: %s   sz=%3d  \"%s\"", m_Name.c_str(), destination.c_str(),
                static_cast<int>(record.size()), record.c_str());
  // A strategy without a manager fails in the same way as a refused send: the failure is logged,
  // noted in the commentary and returned as false.
  if (m_pManager != nullptr && m_pManager->SendTypeXmsg(destination, record))
    return true;
  BugOutLog(1, kVwapRecordsSource, __LINE__, "Strategy_VWAP[%s]::SendTypeXMessage(\"%s\",..) Failed.!!!  Msg=%s",
            m_Name.c_str(), destination.c_str(), record.c_str());
  RecordsNoteDropped(destination);
  return false;
}

bool Strategy_VWAP::SendStrategyRecord(const std::string &record) {
  const std::string destination = RecordsDestination();
  // Searching backwards from position 0 can match only at the very start. This also catches a
  // record built on the empty text that GetRecordHeader returns when the header is too long.
  if (record.rfind("<Strategy_VWAP", 0) != 0) {
    BugOutLog(1, kVwapRecordsSource, __LINE__, "Strategy_VWAP[%s]::SendStrategyRecord() no record header: not sent",
              m_Name.c_str());
    RecordsNoteDropped(destination);
    return false;
  }
  // Up to 1023 characters a record goes out as it is, whatever element it holds. A longer one is
  // split if it is an adjustment; otherwise RecordsSend applies the larger limit of 2047.
  if (record.size() <= kVwapRecordsAdjustLimit)
    return SendTypeXMessage(destination, record);
  std::vector<std::string> parts;
  if (RecordsSplitAdjust(record, parts)) {
    // If every attribute had to be left out there are no parts, nothing is sent and the result is
    // false.
    bool sent = !parts.empty();
    // The send stands to the left of && so that one failed part does not keep the later parts from
    // going out; the result is true only if all of them went.
    for (const std::string &part : parts)
      sent = SendTypeXMessage(destination, part) && sent;
    return sent;
  }
  return RecordsSend(record, "SendStrategyRecord");
}

std::string Strategy_VWAP::RecordsDestination() {
  // Without a manager, or when the manager names no destination, the record is addressed to
  // "MASTER", so the logs and the commentary have a name to show even when the send must fail.
  std::string destination = m_pManager != nullptr ? m_pManager->GetTypeXDestination() : std::string();
  return destination.empty() ? "MASTER" : destination;
}

bool Strategy_VWAP::RecordsSend(const std::string &record, const char *operation) {
  const std::string destination = RecordsDestination();
  // The limit itself is allowed: 2047 characters are sent and 2048 are dropped whole, since a cut
  // record would lose its closing tag.
  if (record.size() > kVwapRecordsLimit) {
    BugOutLog(1, kVwapRecordsSource, __LINE__, "Strategy_VWAP[%s]::%s() record of %zu characters is past %zu: not sent",
              m_Name.c_str(), operation, record.size(), kVwapRecordsLimit);
    RecordsNoteDropped(destination);
    return false;
  }
  return SendTypeXMessage(destination, record);
}

void Strategy_VWAP::RecordsNoteDropped(const std::string &destination) {
  AddToCommentary("A strategy message to %s could not be sent and was dropped: other stations may not show this "
                  "strategy's latest state",
                  destination.c_str());
}

// An adjustment record too long for a receiver goes out as several, each with
// the whole header and a run of whole attributes. An attribute that cannot
// fit even alone is left out.
bool Strategy_VWAP::RecordsSplitAdjust(const std::string &record, std::vector<std::string> &parts) {
  const size_t open = record.find(kVwapRecordsAdjustOpen);
  // The size is compared first because the subtraction in the next condition is unsigned and would
  // wrap around for a record shorter than the closing text.
  if (open == std::string::npos || record.size() < kVwapRecordsAdjustClose.size() ||
      record.compare(record.size() - kVwapRecordsAdjustClose.size(), std::string::npos, kVwapRecordsAdjustClose) != 0)
    return false;
  const size_t attributesAt = open + kVwapRecordsAdjustOpen.size();
  const size_t attributesEnd = record.size() - kVwapRecordsAdjustClose.size();
  // Keeps the unsigned length taken for the attributes below from wrapping.
  if (attributesEnd < attributesAt)
    return false;
  // The prefix is everything up to and including the opening of the adjustment element, so each
  // part repeats the header and can be read without the others.
  const std::string prefix = record.substr(0, attributesAt);
  // This is a view into the caller's record, not a copy; pieces taken from it are copied when they
  // are appended to the body.
  const std::string_view attributes = std::string_view(record).substr(attributesAt, attributesEnd - attributesAt);
  // What each part costs before any attribute. With a 200 character header it is 200 + 8 + 23 =
  // 231, which leaves 792 characters for attributes.
  const size_t fixed = prefix.size() + kVwapRecordsAdjustClose.size();

  std::string body;
  auto flush = [&] {
    // An empty body is skipped, so no part without attributes is made, neither before the first
    // attribute nor at the end.
    if (!body.empty())
      parts.push_back(prefix + body + std::string(kVwapRecordsAdjustClose));
    body.clear();
  };
  size_t at = 0;
  while (at < attributes.size()) {
    // The search starts one past the current blank, so each piece keeps its leading blank and
    // pieces join without a separator: " Alg=10.0 Du=30.0" gives " Alg=10.0" and " Du=30.0". When
    // no blank follows, the minimum turns "not found" into the end of the text. This relies on
    // values that hold no blanks, which is what SettingAdjustment's text check ensures.
    const size_t next = std::min(attributes.find(' ', at + 1), attributes.size());
    const std::string_view attribute = attributes.substr(at, next - at);
    at = next;
    // Doubled or trailing blanks give pieces with nothing in them; they are dropped.
    if (attribute.find_first_not_of(' ') == std::string_view::npos)
      continue;
    if (fixed + attribute.size() > kVwapRecordsAdjustLimit) {
      BugOutLog(1, kVwapRecordsSource, __LINE__,
                "Strategy_VWAP[%s]::SendStrategyRecord() adjustment attribute of %zu characters left out: %.40s...",
                m_Name.c_str(), attribute.size(), std::string(attribute).c_str());
      RecordsNoteDropped(RecordsDestination());
      continue;
    }
    // The part is closed before the attribute that would push it past the limit is added, so no
    // attribute is ever cut in two.
    if (fixed + body.size() + attribute.size() > kVwapRecordsAdjustLimit)
      flush();
    body.append(attribute);
  }
  flush();
  // Only an actual split is logged; a single part can also result when attributes were left out.
  if (parts.size() > 1)
    BugOutLog(2, kVwapRecordsSource, __LINE__, "Strategy_VWAP[%s]::SendStrategyRecord() adjustment sent as %zu records",
              m_Name.c_str(), parts.size());
  // True says that the record was an adjustment and has been dealt with, even if parts is empty;
  // the caller has to look at parts.
  return true;
}

// --- the records

bool Strategy_VWAP::RecordsAppendValue(std::string &out, const char *attribute, const std::string &value) {
  // An empty value is refused and logged too, so callers with optional texts test for empty first.
  // On refusal the output is left untouched, so the record stays well formed without the
  // attribute.
  if (!VwapRecordsIsWritableValue(value)) {
    BugOutLog(1, kVwapRecordsSource, __LINE__,
              "Strategy_VWAP[%s] %s=\"%.60s\" cannot be written in a strategy record: left out", m_Name.c_str(),
              attribute, value.c_str());
    return false;
  }
  out += ' ';
  out += attribute;
  out += '=';
  out += value;
  return true;
}

bool Strategy_VWAP::RecordsIsFinite(const char *attribute, double value) {
  // The printf formats would write an infinity or a NaN as a word such as inf or nan, which a
  // receiver expecting a number could not use.
  if (std::isfinite(value))
    return true;
  BugOutLog(1, kVwapRecordsSource, __LINE__, "Strategy_VWAP[%s] %s is not a number: left out of the strategy record",
            m_Name.c_str(), attribute);
  return false;
}

std::string Strategy_VWAP::GetRecordHeader() {
  std::string header = "<Strategy_VWAP Name=" + VwapRecordsNameValue(m_TemplateName);
  header += fmt::sprintf(" Rev=%d", kVwapRecordsRevision);
  // With no master order, or no manager below, those attributes are simply missing and the record
  // is still made; only the name and the revision are always present.
  if (m_pMasterOrder != nullptr) {
    RecordsAppendValue(header, "Ord", m_pMasterOrder->GetName());
    RecordsAppendValue(header, "BS", m_pMasterOrder->GetSide());
    RecordsAppendValue(header, "Sym", m_pMasterOrder->GetSymbol());
  }
  // Roles() is used only once a manager is known to exist, here as in OnAdjustStrategyMultiple.
  if (m_pManager != nullptr) {
    RecordsAppendValue(header, "Br", m_pManager->GetMyBranch());
    RecordsAppendValue(header, "Tr", m_pManager->GetMyTrader());
    RecordsAppendValue(header, "SID", Roles().station.GetStationId());
  }
  // The blank before the bracket ends the last unquoted value; without it the reader would take
  // the bracket as part of that value.
  header += " >\n";
  // The empty result is the sign of failure. The record senders check for it, note the dropped
  // record in the commentary and stop.
  if (header.size() > kVwapRecordsHeaderLimit) {
    // A cut name would name another order: better no record than that.
    BugOutLog(1, kVwapRecordsSource, __LINE__,
              "Strategy_VWAP[%s]::GetRecordHeader() header of %zu characters is past %zu: no record", m_Name.c_str(),
              header.size(), kVwapRecordsHeaderLimit);
    return {};
  }
  return header;
}

void Strategy_VWAP::SendNewStateRecord(int32_t oldState, int32_t newState, const std::string *extraElement) {
  std::string record = GetRecordHeader();
  if (record.empty()) {
    RecordsNoteDropped(RecordsDestination());
    return;
  }
  // A time below zero is raised to midnight so that no minus signs get into the clock text. 34205
  // is written as 9:30:05.
  const int32_t now = std::max(GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves), 0);
  record += fmt::sprintf("\t<NewState Tm=%d:%02d:%02d ST=%s STold=%s", now / 3600, now % 3600 / 60, now % 60,
                         VwapRecordsValueText(VwapRecordsStateText(newState)),
                         VwapRecordsValueText(VwapRecordsStateText(oldState)));
  // The earlier money is written only along with an earlier quantity; with a quantity of zero
  // neither attribute appears.
  if (m_run.m_PreviouslyDoneQuantity != 0) {
    record += fmt::sprintf(" PrevQ=%d", m_run.m_PreviouslyDoneQuantity);
    if (m_run.m_PreviouslyDoneMoney != 0 && RecordsIsFinite("PrevM", m_run.m_PreviouslyDoneMoney))
      record += fmt::sprintf(" PrevM=%.2f", m_run.m_PreviouslyDoneMoney);
  }
  record += " />\n";
  if (extraElement != nullptr) {
    // The extra element is dropped rather than the whole state change. At most 1847 characters
    // pass, plus a line end and the 18 characters of the closing line: 1866, well within 2047.
    if (record.size() + extraElement->size() < kVwapRecordsExtraLimit)
      record += *extraElement + "\n";
    else
      BugOutLog(1, kVwapRecordsSource, __LINE__,
                "Strategy_VWAP[%s]::SendNewStateRecord() extra element of %zu characters left out", m_Name.c_str(),
                extraElement->size());
  }
  record += "</Strategy_VWAP>\r\n";
  RecordsSend(record, "SendNewStateRecord");
}

void Strategy_VWAP::SendSettingsRecord() {
  const std::string header = GetRecordHeader();
  if (header.empty()) {
    RecordsNoteDropped(RecordsDestination());
    return;
  }
  std::string element = "\t<Settings";
  // The format brings its own leading blank and attribute name. The condition comes first, which
  // matters for a NaN: it passes a "!= 0" test and is logged by RecordsIsFinite, but fails a "> 0"
  // test and is skipped without a log line.
  auto decimal = [&](const char *attribute, const char *format, double value, bool written) {
    if (written && RecordsIsFinite(attribute, value))
      element += fmt::sprintf(format, value);
  };
  auto whole = [&](const char *format, int32_t value, bool written) {
    if (written)
      element += fmt::sprintf(format, value);
  };
  // A flag appears only when it is on, so in this record a missing flag stands for off.
  // Adjustments differ: there an N is written out.
  auto flag = [&](const char *text, bool written) {
    if (written)
      element += text;
  };
  decimal("Opn", " Opn=%.1f", m_firstSettings.PercentMarketOnOpen, m_firstSettings.PercentMarketOnOpen != 0);
  decimal("Clo", " Clo=%.1f", m_firstSettings.PercentMarketOnClose, m_firstSettings.PercentMarketOnClose != 0);
  decimal("Alg", " Alg=%.1f", m_firstSettings.PercentGoAlong, m_firstSettings.PercentGoAlong != 0);
  flag(" Ts=Y", m_firstSettings.TimeSlice);
  flag(" Tl=Y", m_firstSettings.TrackLizt);
  flag(" IVS=Y", m_firstSettings.IgnoreVolumeSpikes);
  decimal("Du", " Du=%.1f", m_firstSettings.DurationMinutes, m_firstSettings.DurationMinutes > 0.001);
  whole(" MDu=%d", m_firstSettings.MinDurationMinutes, m_firstSettings.MinDurationMinutes != 0);
  decimal("Sw", " Sw=%.1f", m_firstSettings.PercentMaxShow, m_firstSettings.PercentMaxShow != 0);
  whole(" Ssw=%d", m_firstSettings.SharesMaxShow, m_firstSettings.SharesMaxShow != 0);
  whole(" sTm=%d", m_firstSettings.StartTimeMinimum_HHMMSS, m_firstSettings.StartTimeMinimum_HHMMSS != 0);
  whole(" eTm=%d", m_firstSettings.FinishTimeMaximum_HHMMSS, m_firstSettings.FinishTimeMaximum_HHMMSS != 0);
  decimal("tPr", " tPr=%.2f", m_secondSettings.TriggerPrice, m_secondSettings.TriggerPrice != 0);
  // The text is one of a few fixed words, so it needs no check of its characters; a mode without a
  // name omits the attribute.
  if (const std::string price =
          VwapRecordsPriceText(m_firstSettings.Price_Mkt_Based_or_Pegged, m_firstSettings.Price_BidAskLastMid);
      !price.empty())
    element += " Pr=" + price;
  // The offsets in cents and percent are written only along with one of these two letters.
  if (m_firstSettings.Price_MoreOrLessAgressive == 'L' || m_firstSettings.Price_MoreOrLessAgressive == 'M') {
    element += fmt::sprintf(" Agr=%c", m_firstSettings.Price_MoreOrLessAgressive);
    decimal("AgrC", " AgrC=%.2f", m_firstSettings.Price_MoreOrLessAgressive_Cents,
            m_firstSettings.Price_MoreOrLessAgressive_Cents != 0);
    decimal("AgrP", " AgrP=%f", m_firstSettings.Price_MoreOrLessAgressive_Percent,
            m_firstSettings.Price_MoreOrLessAgressive_Percent != 0);
  }
  flag(" Dyn=Y", m_firstSettings.DynamicAggressivenessAdjustment);
  flag(" RanQ=Y", m_firstSettings.RandomizeQuantity);
  whole(" nQ=%d", m_firstSettings.QuantityMinimum, m_firstSettings.QuantityMinimum > 0);
  whole(" xQ=%d", m_firstSettings.QuantityMaximum, m_firstSettings.QuantityMaximum > 0);
  whole(" RPr=%d", m_firstSettings.RandomizePriceCentsBelow, m_firstSettings.RandomizePriceCentsBelow > 0);
  flag(" RPrSw=Y", m_firstSettings.StayWithinBidAsk);
  // The high bound decides for both, and the pair is always written together, so a low bound of 0
  // still appears.
  if (m_firstSettings.ReloadAfterDelay_High > 0)
    element +=
        fmt::sprintf(" ReD1=%d ReD2=%d", m_firstSettings.ReloadAfterDelay_Low, m_firstSettings.ReloadAfterDelay_High);
  flag(" ToMKT=Y", m_firstSettings.Convert2MktOrCxl_MKT);
  flag(" ToCXL=Y", m_firstSettings.Convert2MktOrCxl_CXL);
  whole(" ToM1=%d", m_firstSettings.Convert2MktOrCxl_From, m_firstSettings.Convert2MktOrCxl_From != 0);
  whole(" ToM2=%d", m_firstSettings.Convert2MktOrCxl_To, m_firstSettings.Convert2MktOrCxl_To != 0);
  whole(" Ay=%d", m_firstSettings.Convert2MktOrCxl_TooFarAway_cents,
        m_firstSettings.Convert2MktOrCxl_TooFarAway_cents != 0);
  flag(" IgQ=Y", m_firstSettings.IgnoreQuantityOutsideLimitPrice);
  flag(" IgD=Y", m_firstSettings.IgnoreDownTickVolumeForShorts);
  flag(" IgMy=Y", m_firstSettings.IgnoreMyVolumeForPercentGoAlong);
  // The tests for empty keep a text that was never set from being logged as unwritable by
  // RecordsAppendValue.
  if (!m_Benchmark.empty())
    RecordsAppendValue(element, "Bm", m_Benchmark);
  if (!m_Destination.empty())
    RecordsAppendValue(element, "Rt", m_Destination);
  if (!m_secondSettings.Destinations4RemovingLiquidity.empty())
    RecordsAppendValue(element, "RtRL", m_secondSettings.Destinations4RemovingLiquidity);
  whole(" SPc=%d", m_firstSettings.SuperPeg_Discretion_cents, m_firstSettings.SuperPeg_Discretion_cents != 0);
  whole(" SPx=%d", m_firstSettings.SuperPeg_MaxShowQty, m_firstSettings.SuperPeg_MaxShowQty != 0);
  whole(" SPi=%d", m_firstSettings.SuperPeg_IgnoreQty, m_firstSettings.SuperPeg_IgnoreQty != 0);
  whole(" SlvMx=%d", m_secondSettings.MaxShowForSlaves, m_secondSettings.MaxShowForSlaves != 0);
  whole(" SlvMQ=%d", m_secondSettings.MinQuantityForSlaves, m_secondSettings.MinQuantityForSlaves != 0);
  whole(" PartQ=%d", m_PartialQuantity, m_PartialQuantity != 0);
  flag(" AvLq=Y", m_firstSettings.AvoidRemovingLiquidity);
  whole(" AvLqUntil=%d", m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS,
        m_secondSettings.AvoidRemovingLiquidityUntil_HHMMSS != 0);
  decimal("MxPct", " MxPct=%.2f", m_secondSettings.MaxPercentOfMarketVolume,
          m_secondSettings.MaxPercentOfMarketVolume > 0);
  decimal("GPrRt", " GPrRt=%.2f",
          m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent,
          m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent > 0);
  decimal("GPrRng", " GPrRng=%.2f", m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent,
          m_firstSettings.IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent > 0);
  flag(" OddLt=Y", m_secondSettings.UseOddLotSizes);
  flag(" Log=Y", m_LogRequested);
  whole(" VolIgnSz=%d", m_secondSettings.VolumeIncrementToIgnore, m_secondSettings.VolumeIncrementToIgnore > 0);
  element += " />\n";

  std::string record = header + element;
  // Checked first because the subtraction below is unsigned. The description is the only element
  // that gives way to the length; the settings themselves are never shortened.
  if (record.size() < kVwapRecordsDescBudget) {
    const size_t room = kVwapRecordsDescBudget - record.size();
    // Only the length of GetSettingsDescription() counts here; the text written comes from the
    // $Description property, and if that is absent the element is empty.
    if (room > kVwapRecordsDescMinimumRoom && GetSettingsDescription().size() > 1) {
      // Takes off the opening tag and two more characters. A full text brings the record to 1986
      // characters, the closing tag and line end to 1994, and the 19 characters of the record's
      // end to 2013, still within 2047.
      const size_t textRoom = room - 2 - kVwapRecordsDescOpen.size();
      // Read without adding the key: the strategy's settings stay as made.
      const auto &items = m_Properties.Items();
      const auto found = items.find("$Description");
      const std::string text = VwapRecordsDescText(found != items.end() ? found->second.Value : std::string());
      record += std::string(kVwapRecordsDescOpen) + text.substr(0, textRoom) + "</Desc>\n";
    }
  }
  record += "</Strategy_VWAP>\n x";
  RecordsSend(record, "SendSettingsRecord");
}

void Strategy_VWAP::SendSummaryRecord() {
  std::string record = GetRecordHeader();
  if (record.empty()) {
    RecordsNoteDropped(RecordsDestination());
    return;
  }
  // The pointer is used only as a sign that per-second data exist. Without them the own price and
  // the volume of this run are written as 0, while the executed total is still reported.
  const bool ownData = m_perSecond.m_MyVolumePerSecond != nullptr;
  const int32_t executed = GetMyExecutedQuantity();
  const double money = GetMyExecutedMoney();
  // The average price paid: 25125.00 for 1000 shares gives 25.1250. With nothing executed it is 0
  // rather than a division by zero.
  const double ownPrice = ownData && executed != 0 ? money / executed : 0;
  const double marketPrice = GetMarketVWAPSinceStartOfStrategy();
  // Subtracted in 64 bits and then clamped, so extreme values cannot overflow. 5000 executed with
  // 2000 done before this run gives 3000.
  const int32_t ownRun = ownData ? VwapClampToInt32(int64_t{executed} - m_run.m_PreviouslyDoneQuantity) : 0;

  const int32_t now = GetSecondsPastMidnight_Now(m_ClockSkewFromMySlaves);
  const int32_t runStart = m_run.m_StartOfThisRun_secondsPastMidnight;
  int32_t marketRun = 0;
  // The run start must lie between the floor and now, and must either have a market volume
  // recorded or be no later than 09:40. With no recorded volume, a start at 36000 (10:00) leaves
  // 0, while one at 34200 (09:30) still asks for the volume.
  if (runStart >= kVwapRecordsRunStartFloor && runStart <= now &&
      (m_run.m_MarketVolumeAtStartOfThisRun > 0 || runStart <= kVwapRecordsLateRunStart))
    marketRun = GetEligibleMarketVolume(runStart);
  const int32_t marketTotal = GetMarketVolumeAt(now) > 0 ? GetMarketVolumeSinceStartOfStrategy() : 0;

  const int32_t strategyStart = m_run.m_StartOfStrategy_secondsPastMidnight;
  // With a strategy start of 36000, a first child at 35900 is used, since 35960 is still earlier;
  // one at 35950 gives 36010 and the recorded start stays. The sum is widened to 64 bits so that
  // it cannot overflow.
  const int32_t start =
      m_run.m_FirstChildOrderTime > 0 &&
              int64_t{m_run.m_FirstChildOrderTime} + kVwapRecordsEarlyChildSeconds < int64_t{strategyStart}
          ? m_run.m_FirstChildOrderTime
          : strategyStart;

  record += "\t<Summary";
  // Unlike other values, a price that is not finite is written as 0.0000 instead of being left
  // out, so both price attributes are always in the record.
  record += fmt::sprintf(" OVwp=%.4f", std::isfinite(ownPrice) ? ownPrice : 0.0);
  record += fmt::sprintf(" MVwp=%.4f", std::isfinite(marketPrice) ? marketPrice : 0.0);
  record += fmt::sprintf(" OVlR=%d MVlR=%d OVlT=%d MVlT=%d", ownRun, marketRun, executed, marketTotal);
  // Negative times are raised to 0 before they are formatted.
  record += fmt::sprintf(" STr=%s STs=%s", FormatHHMMSS(std::max(runStart, 0)), FormatHHMMSS(std::max(start, 0)));
  if (m_firstSettings.PercentGoAlong > 0 && RecordsIsFinite("TPv", m_firstSettings.PercentGoAlong))
    record += fmt::sprintf(" TPv=%.2f", m_firstSettings.PercentGoAlong);
  record += " />\n</Strategy_VWAP>\n x";
  RecordsSend(record, "SendSummaryRecord");
}

// --- adjustments

void Strategy_VWAP::SettingAdjustment(const std::string &key) {
  if (m_LogRequested)
    StrategyLog("StrategyEngine[%s]::SettingAdjustment(\"%s\")", m_Name.c_str(), key.c_str());
  // Set before the key is looked at, so a key that matches nothing below, or a value that is left
  // out, marks an adjustment as pending too.
  if (m_pMasterOrder != nullptr)
    m_run.m_AdjustmentPending = true;

  // The short attributes and the readable description grow in step and are only ever appended to
  // here; nothing in this method empties them.
  auto add = [this](const std::string &attribute, const std::string &description) {
    m_secondSettings.m_PendingAdjustmentAttributes += attribute;
    m_secondSettings.m_PendingAdjustmentDescription += description;
  };
  auto decimal = [&](const char *attribute, const char *shortFormat, const char *longFormat, double value) {
    // A value that is not finite adds to neither string, so the two never tell different stories.
    if (!RecordsIsFinite(attribute, value))
      return false;
    add(fmt::sprintf(shortFormat, value), fmt::sprintf(longFormat, value));
    return true;
  };
  auto whole = [&](const char *shortFormat, const char *longFormat, int32_t value) {
    add(fmt::sprintf(shortFormat, value), fmt::sprintf(longFormat, value));
  };
  // Both Y and N are written, since switching a setting off is a change that receivers have to
  // learn of.
  auto flag = [&](const char *shortFormat, const char *longFormat, bool value) {
    add(fmt::sprintf(shortFormat, VwapRecordsYesNo(value)), fmt::sprintf(longFormat, VwapRecordsYesNo(value)));
  };
  // An emptied text is still a change the receivers must hear of: "" reads
  // back as empty where a bare "=" would take the next attribute's text.
  auto text = [&](const char *attribute, const char *longName, const std::string &value) {
    if (!value.empty() && !VwapRecordsIsWritableValue(value)) {
      BugOutLog(1, kVwapRecordsSource, __LINE__,
                "Strategy_VWAP[%s]::SettingAdjustment() %s=\"%.60s\" cannot be written in a strategy record: left out",
                m_Name.c_str(), attribute, value.c_str());
      return;
    }
    // The quotes for an emptied text go into the record only; the readable description shows
    // nothing after the equals sign.
    add(fmt::sprintf(" %s=%s", attribute, VwapRecordsValueText(value)), fmt::sprintf(" %s=%s", longName, value));
  };
  const int32_t runStart = m_run.m_StartOfThisRun_secondsPastMidnight;
  // The seconds left from the start of the run to the close: 21600 for a start at 36000, and
  // negative for a start after the close.
  const int64_t toClose = int64_t{kVwapRecordsClose} - runStart;
  const int64_t minimumSeconds = int64_t{m_firstSettings.MinDurationMinutes} * 60;
  // The run's length, held to the close; a run starting after the close has
  // none left.
  auto setDuration = [&](int64_t seconds) {
    // The cap at the close is applied before the floor of zero, so a negative remainder ends as 0.
    // Seven hours (25200) asked for a run that started at 36000 are held to 21600.
    m_run.m_Duration_Seconds = VwapClampToInt32(std::max<int64_t>(std::min(seconds, toClose), 0));
  };

  if (key == "PercentGoAlong") {
    decimal("Alg", " Alg=%.1f", " PercentGoAlong=%.1f", m_firstSettings.PercentGoAlong);
    // As in the branches below, the mark is only set here; this method does no resync itself.
    m_run.m_ResyncPending = true;
  } else if (key == "DurationMinutes") {
    decimal("Du", " Du=%.1f", " DurationMinutes=%.1f", m_firstSettings.DurationMinutes);
    m_run.m_ResyncPending = true;
    // The longer of the two wins before the cap: 30.5 minutes are 1830 seconds, but a minimum of
    // 45 minutes makes it 2700.
    setDuration(std::max<int64_t>(VwapTruncateToInt32(m_firstSettings.DurationMinutes * 60), minimumSeconds));
  } else if (key == "MinDurationMinutes") {
    whole(" MDu=%d", " MinDurationMinutes=%d", m_firstSettings.MinDurationMinutes);
  } else if (key == "StartTimeMinimum_HHMMSS") {
    whole(" sTm=%d", " StartTimeMinimum_HHMMSS=%d", m_firstSettings.StartTimeMinimum_HHMMSS);
    m_run.m_ResyncPending = true;
    // 0 stays "no minimum start", as the constructor reads it.
    m_firstSettings.m_StartTimeMinimum_secondsPastMidnight =
        m_firstSettings.StartTimeMinimum_HHMMSS > 0
            ? VwapClampToInt32(VwapRecordsHhmmssToSeconds(m_firstSettings.StartTimeMinimum_HHMMSS) +
                               m_firstSettings.m_LocalToNewYorkOffset_seconds)
            : 0;
  } else if (key == "TriggerPrice") {
    decimal("tPr", " tPr=%.2f", " TriggerPrice=%.2f", m_secondSettings.TriggerPrice);
  } else if (key == "FinishTimeMaximum_HHMMSS") {
    whole(" eTm=%d", " FinishTimeMaximum_HHMMSS=%d", m_firstSettings.FinishTimeMaximum_HHMMSS);
    m_run.m_ResyncPending = true;
    // The time as typed is moved by the offset to New York: 150000 with an offset of 3600 gives
    // 54000 + 3600 = 57600. Without a finish time the close is used as it stands, with no offset
    // added.
    m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight =
        m_firstSettings.FinishTimeMaximum_HHMMSS > 0
            ? VwapClampToInt32(VwapRecordsHhmmssToSeconds(m_firstSettings.FinishTimeMaximum_HHMMSS) +
                               m_firstSettings.m_LocalToNewYorkOffset_seconds)
            : kVwapRecordsClose;
    // A finish at 36030 for a run begun at 36000 leaves 30 seconds and is raised to 61. The close
    // still has the last word: a run begun at 57570 gets 30 seconds whatever the minimum says.
    setDuration(std::max({int64_t{m_firstSettings.m_FinishTimeMaximum_secondsPastMidnight} - runStart,
                          int64_t{kVwapRecordsShortestRun}, minimumSeconds}));
  } else if (key == "TimeSlice") {
    flag(" Ts=%c", " TimeSlice=%c", m_firstSettings.TimeSlice);
    m_run.m_VolumeSettingChanged = true;
  } else if (key == "QuantityMinimumPerOrder") {
    whole(" nQ=%d", " QuantityMinimumPerOrder=%d", m_firstSettings.QuantityMinimum);
    ApplyOrderSizeLimits();
  } else if (key == "QuantityMaximumPerOrder") {
    whole(" xQ=%d", " QuantityMaximumPerOrder=%d", m_firstSettings.QuantityMaximum);
    ApplyOrderSizeLimits();
  } else if (key == "PercentMaxShow") {
    decimal("Sw", " Sw=%.1f", " PercentMaxShow=%.1f", m_firstSettings.PercentMaxShow);
    // Zero discards the quantity held under the old limit; SharesMaxShow and ApplyOrderSizeLimits
    // reset it in the same way.
    m_run.m_MaxShowQuantity = 0;
  } else if (key == "SharesMaxShow") {
    whole(" Ssw=%d", " SharesMaxShow=%d", m_firstSettings.SharesMaxShow);
    m_run.m_MaxShowQuantity = 0;
  } else if (key == "RandomizeQuantity") {
    flag(" RanQ=%c", " RandomizeQuantity=%c", m_firstSettings.RandomizeQuantity);
    ApplyOrderSizeLimits();
  } else if (key == "Price_Mkt_Based_or_Pegged" || key == "Price_BidAskLastMid") {
    // One price attribute per record, whichever of the two changed first.
    if (m_secondSettings.m_PendingAdjustmentAttributes.find(" Pr=") == std::string::npos &&
        m_firstSettings.Price_Mkt_Based_or_Pegged < 3)
      text("Pr", "Price",
           VwapRecordsPriceText(m_firstSettings.Price_Mkt_Based_or_Pegged, m_firstSettings.Price_BidAskLastMid));
  } else if (key == "Price_MoreOrLessAgressive") {
    // The letter is written with %c, so a zero character or a blank would damage the record. Any
    // other visible letter is accepted here, not only the L and M that the Settings record writes.
    if (VwapRecordsIsWritableLetter(m_firstSettings.Price_MoreOrLessAgressive))
      add(fmt::sprintf(" Agr=%c", m_firstSettings.Price_MoreOrLessAgressive),
          fmt::sprintf(" Price_MoreOrLessAgressive=%c", m_firstSettings.Price_MoreOrLessAgressive));
    else
      BugOutLog(1, kVwapRecordsSource, __LINE__,
                "Strategy_VWAP[%s]::SettingAdjustment() Agr letter %d cannot be written in a strategy record: left out",
                m_Name.c_str(),
                static_cast<int>(static_cast<unsigned char>(m_firstSettings.Price_MoreOrLessAgressive)));
  } else if (key == "Price_MoreOrLessAgressive_Cents") {
    decimal("AgrC", " AgrC=%f", " Price_MoreOrLessAgressive_Cents=%f", m_firstSettings.Price_MoreOrLessAgressive_Cents);
  } else if (key == "Price_MoreOrLessAgressive_Percent") {
    decimal("AgrP", " AgrP=%f", " Price_MoreOrLessAgressive_Percent=%f",
            m_firstSettings.Price_MoreOrLessAgressive_Percent);
  } else if (key == "DynamicAggressivenessAdjustment") {
    flag(" Dyn=%c", " DynamicAggressivenessAdjustment=%c", m_firstSettings.DynamicAggressivenessAdjustment);
  } else if (key == "IgnoreQuantityOutsideLimitPrice") {
    flag(" IgQ=%c", " IgnoreQuantityOutsideLimitPrice=%c", m_firstSettings.IgnoreQuantityOutsideLimitPrice);
    m_run.m_VolumeSettingChanged = true;
  } else if (key == "IgnoreDownTickVolumeForShorts") {
    flag(" IgD=%c", " IgnoreDownTickVolumeForShorts=%c", m_firstSettings.IgnoreDownTickVolumeForShorts);
    m_run.m_VolumeSettingChanged = true;
  } else if (key == "IgnoreVolumeSpikes") {
    flag(" IVS=%c", " IgnoreVolumeSpikes=%c", m_firstSettings.IgnoreVolumeSpikes);
    m_run.m_VolumeSettingChanged = true;
  } else if (key == "Convert2MktOrCxl_CXL") {
    flag(" ToCXL=%c", " Convert2MktOrCxl_CXL=%c", m_firstSettings.Convert2MktOrCxl_CXL);
  } else if (key == "Convert2MktOrCxl_MKT") {
    flag(" ToMKT=%c", " Convert2MktOrCxl_MKT=%c", m_firstSettings.Convert2MktOrCxl_MKT);
  } else if (key == "Convert2MktOrCxl_From") {
    whole(" ToM1=%d", " Convert2MktOrCxl_From=%d", m_firstSettings.Convert2MktOrCxl_From);
  } else if (key == "Convert2MktOrCxl_To") {
    whole(" ToM2=%d", " Convert2MktOrCxl_To=%d", m_firstSettings.Convert2MktOrCxl_To);
  } else if (key == "Convert2MktOrCxl_TooFarAway_cents") {
    whole(" Ay=%d", " Convert2MktOrCxl_TooFarAway_cents=%d", m_firstSettings.Convert2MktOrCxl_TooFarAway_cents);
  } else if (key == "RandomizePrice_CentsBelow") {
    whole(" RPr=%d", " RandomizePrice_CentsBelow=%d", m_firstSettings.RandomizePriceCentsBelow);
  } else if (key == "ReloadAfterDelay_Low") {
    whole(" ReD1=%d", " ReloadAfterDelay_Low=%d", m_firstSettings.ReloadAfterDelay_Low);
  } else if (key == "ReloadAfterDelay_High") {
    whole(" ReD2=%d", " ReloadAfterDelay_High=%d", m_firstSettings.ReloadAfterDelay_High);
  } else if (key == "SuperPeg_Discretion_cents") {
    whole(" SPc=%d", " SuperPeg_Discretion_cents=%d", m_firstSettings.SuperPeg_Discretion_cents);
  } else if (key == "SuperPeg_MaxShowQty") {
    whole(" SPx=%d", " SuperPeg_MaxShowQty=%d", m_firstSettings.SuperPeg_MaxShowQty);
  } else if (key == "SuperPeg_IgnoreQty") {
    whole(" SPi=%d", " SuperPeg_IgnoreQty=%d", m_firstSettings.SuperPeg_IgnoreQty);
  } else if (key == "MaxShowForSlaves") {
    whole(" SlvMx=%d", " MaxShowForSlaves=%d", m_secondSettings.MaxShowForSlaves);
  } else if (key == "MinQuantityForSlaves") {
    whole(" SlvMQ=%d", " MinQuantityForSlaves=%d", m_secondSettings.MinQuantityForSlaves);
  } else if (key == "PartialQuantityForMaster") {
    whole(" PartQ=%d", " PartialQuantityForMaster=%d", m_PartialQuantity);
  } else if (key == "Destination") {
    text("Rt", "Destination", m_Destination);
    // The rotation belongs to the old text, so the list and its index are reset together;
    // otherwise the index could point past a shorter new list. This happens even when the text
    // could not be written in the record.
    m_secondSettings.m_DestinationRotation.clear();
    m_secondSettings.m_DestinationRotationIndex = 0;
  } else if (key == "Destinations4RemovingLiquidity") {
    text("RtRL", "Destinations4RemovingLiquidity", m_secondSettings.Destinations4RemovingLiquidity);
    m_secondSettings.m_RemovingLiquidityRotation.clear();
    m_secondSettings.m_RemovingLiquidityRotationIndex = 0;
  } else if (key == "MarketOnCloseQuantity") {
    // The value comes from the run's state, not from a setting, so m_MyVolumeOnClose has to be up
    // to date before the call.
    whole(" MocQ=%d", " MarketOnCloseQuantity=%d", m_run.m_MyVolumeOnClose);
    m_run.m_ResyncPending = true;
  } else if (key == "IgnoreManualSlaves") {
    flag(" IgSlv=%c", " IgnoreManualSlaves=%c", m_secondSettings.IgnoreManualSlaves);
    m_run.m_ResyncPending = true;
  } else if (key == "IgnoreManualSlaveQuantity") {
    // With a quantity of zero nothing is added and no resync is marked, though the pending mark
    // set at the top remains.
    if (m_secondSettings.m_ManualSlave_IgnoreQuantity == 0)
      return;
    // The previous value serves only the wording. Going from 500 to 300 reads "changed from 500 to
    // 300"; a second call with 300 reads "is 300", because the current value is stored as the
    // previous one below.
    const int32_t previous = m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous;
    add(fmt::sprintf(" IgManSlvQty=%d", m_secondSettings.m_ManualSlave_IgnoreQuantity),
        previous != m_secondSettings.m_ManualSlave_IgnoreQuantity
            ? fmt::sprintf(" Ignore Manual Slave Quantity changed from %d to %d", previous,
                           m_secondSettings.m_ManualSlave_IgnoreQuantity)
            : fmt::sprintf(" Ignore Manual Slave Quantity is %d", m_secondSettings.m_ManualSlave_IgnoreQuantity));
    m_secondSettings.m_ManualSlave_IgnoreQuantity_Previous = m_secondSettings.m_ManualSlave_IgnoreQuantity;
    m_run.m_ResyncPending = true;
  } else if (key == "UseOddLotSizes") {
    flag(" OddLt=%c", " UseOddLotSizes=%c", m_secondSettings.UseOddLotSizes);
    m_run.m_ResyncPending = true;
  } else if (key == "VolumeIncrementToIgnore") {
    whole(" VolIgnSz=%d", " VolumeIncrementToIgnore=%d", m_secondSettings.VolumeIncrementToIgnore);
  }
}

void Strategy_VWAP::ApplyOrderSizeLimits() {
  // The maximum is applied before the minimum, so the minimum wins if the two conflict: with a
  // maximum of 300 and a minimum of 500, a size of 800 goes to 300 and then to 500. A limit of 0
  // or less is ignored.
  m_run.m_MaxShowQuantity = 0;
  if (m_firstSettings.QuantityMaximum > 0 && m_firstSettings.QuantityMaximum < m_run.m_MyOrderSize)
    m_run.m_MyOrderSize = m_firstSettings.QuantityMaximum;
  if (m_firstSettings.QuantityMinimum > 0 && m_firstSettings.QuantityMinimum > m_run.m_MyOrderSize)
    m_run.m_MyOrderSize = m_firstSettings.QuantityMinimum;
  // An emptied entry makes the next draw build the sizes again, under the
  // new limits.
  if (m_run.m_RandomOrderSizeIndex >= 0 && m_run.m_RandomOrderSizeIndex < kVwapRandomOrderSizes)
    m_run.m_RandomOrderSizes[static_cast<size_t>(m_run.m_RandomOrderSizeIndex)] = 0;
  // Has to come last, so that it draws with the adjusted size and finds the emptied entry. The
  // index is checked above because it may lie outside the array.
  RandomizeQuantityOfNextOrderToBeSent();
}

void Strategy_VWAP::OnAdjustStrategyMultiple(const std::vector<Strategy_VWAP *> &strategies) {
  // The id and the manager are copied before the window opens, because afterwards the strategy may
  // be gone and its pointer must not be followed until the manager has confirmed it.
  struct Held {
    Strategy_VWAP *strategy;
    int32_t id;
    StrategyManager *manager;
  };
  std::vector<Held> held;
  std::vector<int32_t> ids;
  StrategyScreens *screens = nullptr;
  for (Strategy_VWAP *strategy : strategies) {
    if (strategy == nullptr)
      continue;
    held.push_back({strategy, strategy->GetKey(), strategy->GetManager()});
    ids.push_back(strategy->GetKey());
    // The first strategy that has a manager supplies the screens for the whole group; the ids of
    // strategies without a manager are passed along as well.
    if (screens == nullptr && strategy->GetManager() != nullptr)
      screens = &strategy->Roles().screens;
  }
  // An empty list, or one of null pointers only, ends here too.
  if (screens == nullptr) {
    BugOutLog(1, kVwapRecordsSource, __LINE__,
              "Strategy_VWAP::OnAdjustStrategyMultiple() no strategy of %zu has a manager: nothing to adjust",
              strategies.size());
    return;
  }

  std::string failure;
  try {
    screens->GetWindows().DoAdjustStrategy2(ids);
    return;
  } catch (const std::exception &error) {
    // The text is copied because the exception object does not outlive its handler, and the
    // halting below runs after the handler has ended.
    failure = error.what();
  } catch (...) {
    // Exceptions not derived from std::exception are caught as well, so none leaves this try block
    // and the strategies are halted in that case too.
    failure = "unknown exception";
  }
  BugOutLog(1, kVwapRecordsSource, __LINE__, "Strategy_VWAP::OnAdjustStrategyMultiple() failed: %s", failure.c_str());
  // Only strategies still held by their manager are touched: the failed work
  // may have removed some.
  for (const Held &entry : held)
    if (entry.manager != nullptr && entry.manager->FindStrategyById(entry.id) == entry.strategy)
      entry.strategy->HaltAfterException(failure.c_str());
}

} // namespace qel
