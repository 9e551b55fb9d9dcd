/*
 * Helpers for order tickets: they gather and rewrite order text, round and check prices, convert
 * times and codes, and read the ticket defaults. No state is kept here between calls; results go
 * out through return values, reference arguments and the request passed in.
 * AskQvrAdditionalInformation decides whether a question is due and leaves the asking to
 * AskQvrInfoDialog. The two limit tests share PriceIncrement, so that price and limit are counted
 * in the same unit.
 */
#include "app/foundation/OrderTicketUtil.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/KtwCustomer.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/QvrBranch.h"
#include "app/foundation/QvrDialog.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The tickets' defaults, read when a ticket opens so that a change in the
// settings reaches the next ticket. The max show defaults fall back on the
// point-and-click windows' own.
constexpr TextSettingRow kOptionRouteRow = TextRow(kOptionPointNClickSection, ""); // keyed by the route's direction
constexpr TextSettingRow kDefaultMaxShowRow = TextRow("Input", "DefaultMaxShow");
constexpr TextSettingRow kOtcMaxShowQuantityRow = TextRow("PointNClick", "OtcMaxShowQuantity", "100");
constexpr TextSettingRow kDefaultMaxShowOptionRow = TextRow("Input", "DefaultMaxShowOption");
constexpr TextSettingRow kOptionMaxShowQuantityRow = TextRow("OptionPointNClick", "MaxShowQuantity");
constexpr TextSettingRow kDefaultMinQuantityStockRow = TextRow("Input", "DefaultMinQuantityStock");

constexpr const char *kDiscretionary = "Discretionary";

bool Contains(const std::string &text, const std::string &part) { return text.find(part) != std::string::npos; }

bool EndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The "key-" head of an item word ("Y-" of "Y-ABC", "AB-" of "AB-5"); empty
// for a word that is no item.
std::string ItemPrefix(const std::string &word) {
  if (word.size() < 2)
    return {};
  // A key has one or two characters. "ABC-5", with its dash at 3, counts as a plain word, as does
  // a word without a dash.
  const size_t dash = word.find('-');
  if (dash != 1 && dash != 2)
    return {};
  return word.substr(0, dash + 1);
}

} // namespace

// True means the order may go on, which includes the cases where nothing is asked: no request, no
// parent window or a branch that does not match. False comes only from a refused dialog and leaves
// both texts empty.
bool AskQvrAdditionalInformation(FoundationHost &station, NewOrderRequest *request, std::string &source,
                                 std::string &time, plat::WindowId parent) {
  source.clear();
  time.clear();
  if (!request || !parent)
    return true;
  if (!CompareQvrBranch(station.GetBranch()))
    return true;
  std::string chosenSource;
  std::string chosenTime;
  if (!AskQvrInfoDialog(station, chosenSource, chosenTime, parent))
    return false;
  source = chosenSource;
  time = chosenTime;
  return true;
}

// On false, source and time are untouched. The error box then appears once and the dialog is not
// reopened here.
bool AskQvrInfoDialog(DialogHost &dialogs, std::string &source, std::string &time, plat::WindowId parent) {
  QvrDialogSetup setup;
  setup.title = "QVR Additional Information";
  setup.timeLabel = "Info Time";
  setup.sourceLabel = "Info Source";
  setup.sourceChoices = {"Chat", "Email", "Phone"};
  setup.checkLabel = kDiscretionary;
  setup.showCheck = true;
  const QvrDialogResult result = RunQvrDialog(dialogs, parent, setup);
  // A discretionary order names no source and no time: the word goes in
  // the source, the time stays empty (OK or Cancel alike once ticked).
  if (result.checked) {
    source = kDiscretionary;
    time.clear();
    return true;
  }
  if (result.ok) {
    source = result.source;
    time = result.time;
    return true;
  }
  plat::ShowMessageBox(parent,
                       "Orders sent through the QVR branch require this information if Discretionary is not "
                       "checked. Please fill in the appropriate fields.",
                       kProgramTitle, plat::kMbOk | plat::kMbIconError);
  return false;
}

// Lets the request take what it understands from the text, then returns the words that its own
// formatted extra does not show, each followed by a blank.
std::string ApplyCustomerExtraText(NewOrderRequest &request, const std::string &text,
                                   const std::string &stationIfNone) {
  request.ParseCustomerExtra(text);
  // Must follow ParseCustomerExtra, as it shows what the request took over. The blank in front
  // makes the first word match like the others.
  const std::string carried = " " + request.FormatCustomerExtra(stationIfNone);
  std::string result;
  for (const std::string &word : SplitText(text, " ", true)) {
    const std::string spaced = " " + result;
    const std::string prefix = ItemPrefix(word);
    bool keep = false;
    if (!prefix.empty()) {
      // Items are compared by key alone: with Y- already carried, "Y-2" is dropped even if the
      // value differs, and of "Q-1 Q-2" at most Q-1 is kept.
      keep = !Contains(carried, " " + prefix) && !Contains(spaced, " " + prefix);
    } else {
      const std::string inner = " " + word + " ";
      const std::string last = " " + word;
      // A plain word must match whole, between blanks or at the very end: in " X AB" the search
      // for " AB " fails and only the ending shows that AB is there.
      keep =
          !Contains(carried, inner) && !Contains(spaced, inner) && !EndsWith(carried, last) && !EndsWith(spaced, last);
    }
    if (keep)
      result += word + " ";
  }
  return result;
}

std::string RemoveTokenValue(const std::string &text, const std::string &name) {
  const std::string head = name + "-";
  std::vector<std::string> kept;
  for (const std::string &word : SplitText(text, " ", true)) {
    // The dash is part of the comparison, so removing "Y" drops every word like "Y-2" but keeps
    // "YY-3" and a bare "Y".
    if (word.compare(0, head.size(), head) != 0)
      kept.push_back(word);
  }
  return JoinTrimmedStrings(kept, " ", true, -1);
}

// kind 2 describes an option with its open, close and covered marks, 1 a stock; for any other
// value the text starts with the symbol.
std::string FormatOrderDescription(NewOrderRequest &request, int kind) {
  std::string out;
  if (kind == 2) {
    out += "Option";
    if (request.GetOpenClose() == 'O')
      out += " Open ";
    if (request.GetOpenClose() == 'C')
      out += " Close ";
    if (request.HasFlag(kReqCovered))
      out += " Covered ";
    if (request.HasFlag(kReqUncovered))
      out += " Uncovered ";
  } else if (kind == 1) {
    out += "Stock ";
  }
  out += request.GetSymbol() + " ";
  char quantity[32];
  std::snprintf(quantity, sizeof quantity, "Quantity: %ld ", static_cast<long>(request.GetQuantity()));
  out += quantity;
  const std::pair<const char *, std::string> parts[] = {
      {"Max Show: ", request.GetMaxShow()},
      {"Min Quantity: ", request.GetMinQuantity()},
      {"Price: ", request.GetPriceText()},
      {"Route: ", request.GetRoute()},
      {"Customer: ", request.GetCustomer()},
      {"TIF: ", request.GetTimeInForce()},
      {"CustomerExtra: ", request.GetCustomerExtra()},
  };
  for (const auto &[label, text] : parts) {
    if (!text.empty())
      out += label + text + " ";
  }
  return out;
}

// Adds a message only on success. On false the earlier legs are still in messages, so the list is
// not a complete spread.
bool ConvertLegOrderToDovFix(const dov::ZovevOrder &leg, std::vector<std::string> &messages) {
  constexpr const char *kError = "Error converting Leg Order to DovFIX.";
  dov::CZovevFIX message(dov::CZovevFIX::kOrder);
  // A leg that cannot be loaded must not leave the spread one leg short.
  if (message.LoadFromZovevOrder(leg) < 0) {
    ShowSystemErrorBox(kError);
    return false;
  }
  message.StoreField(dov::tag::kText, "Pending");
  message.StoreField(dov::tag::kPriceText, "SPREAD");
  message.RemoveField(dov::tag::kBranch);
  message.RemoveField(dov::tag::kSequence);
  std::string text;
  message.Format(text, false);
  if (text.empty()) {
    ShowSystemErrorBox(kError);
    return false;
  }
  messages.push_back(text);
  return true;
}

// Works in units of the last decimal. For 10.03, tick 0.05 and 2 decimals, p is 1003, t is 5 and r
// is 3: up gives 1005, so 10.05, and down gives 1000, so 10.00.
double RoundToTick(double price, float tick, int decimals, bool up) {
  if (tick == 0)
    return price;
  const double scale = std::pow(10.0, decimals);
  double p = price * scale;
  const double t = std::round(static_cast<double>(tick) * scale);
  // A tick finer than the decimals has no multiple to round to.
  if (t == 0)
    return price;
  const double r = std::fmod(p, t);
  // remainder measures the distance to the nearest multiple, so it also catches a p a hair below
  // one, where fmod returns almost a full t and rounding down would lose a whole tick.
  if (std::fabs(std::remainder(p, t)) <= 1e-10)
    return p / scale;
  p = up ? p + (t - r) : p - r;
  return p / scale;
}

namespace {
// Far finer than any increment and far coarser than a double's error on a
// price.
constexpr double kIncrementTolerance = 1e-6;
constexpr int kFinestPriceDecimals = 8;
} // namespace

double PriceIncrement(double price) {
  double increment = 0.01;
  for (int decimals = 2; decimals < kFinestPriceDecimals; ++decimals, increment /= 10) {
    const double units = std::fabs(price) / increment;
    if (std::fabs(units - std::round(units)) < kIncrementTolerance)
      return increment;
  }
  return increment;
}

// The limit becomes the last increment on the allowed side of it; a price
// off the increment counts as it stands.
bool IsPriceAboveLimit(double price, double limit) {
  const double increment = PriceIncrement(price);
  // With limit 10.005, a price of 10.01 is 1001 units against floor(1000.5) = 1000 and so above;
  // 10.00 is not. The inner tolerance saves a limit that falls just short of a whole unit, the
  // outer one keeps an equal price from counting as above.
  return price / increment > std::floor(limit / increment + kIncrementTolerance) + kIncrementTolerance;
}

bool IsPriceBelowLimit(double price, double limit) {
  const double increment = PriceIncrement(price);
  // Here the limit goes up to the next unit: against 10.005 a price of 10.00 is below, as 1000 is
  // under 1001, and 10.01 is not.
  return price / increment < std::ceil(limit / increment - kIncrementTolerance) - kIncrementTolerance;
}

std::string GetOrderCapacityCode(const KtwCustomer *customer, const std::string &sideWord, unsigned char marketMaker,
                                 const std::string &programTrading) {
  if (!customer)
    return {};
  return std::string(
      1, AdjustCapacityForShortExempt(customer->capacity, sideWord.c_str(), marketMaker, programTrading.c_str()));
}

// Turns "h:m:s" in local time into six digits of New York time. Missing parts count as 0, so
// "9:30" means 9:30:00, and anything behind a third colon is ignored.
std::string ToNewYorkTimeStamp(const std::string &localTime) {
  if (localTime.empty())
    return {};
  int parts[3] = {0, 0, 0};
  size_t pos = 0;
  for (int i = 0; i < 3 && pos != std::string::npos && pos <= localTime.size(); ++i) {
    const size_t colon = localTime.find(':', pos);
    // Bounded before the narrowing below: a minute of 65566 is no 00:30.
    const dov::NumberOr<int32_t> part = dov::ReadInt32InRange(
        std::string_view(localTime).substr(pos, colon == std::string::npos ? std::string::npos : colon - pos),
        "time of day", -99, 99, dov::ReadMode::kPrefix);
    if (!part) {
      BugOutLog(1, "OrderTicketUtil", __LINE__, "ToNewYorkTimeStamp(%s) %s", localTime.c_str(),
                part.error().Describe().c_str());
      return {};
    }
    parts[i] = *part;
    pos = colon == std::string::npos ? std::string::npos : colon + 1;
  }
  // Supplies today's date for the conversion. Only the time is printed, so a shift past midnight
  // does not show: 23:30:00 with a bias of three hours comes out as 023000.
  plat::SystemTime local;
  plat::GetLocalTime(local);
  local.wHour = static_cast<uint16_t>(parts[0]);
  local.wMinute = static_cast<uint16_t>(parts[1]);
  local.wSecond = static_cast<uint16_t>(parts[2]);
  local.wMilliseconds = 0;
  plat::FileTime when = 0;
  plat::SystemTime newYork;
  // The signed parts are tested, not the fields above, where a -1 has already turned into 65535.
  if (parts[0] < 0 || parts[1] < 0 || parts[2] < 0 || !plat::SystemTimeToFileTime(local, when) ||
      !plat::FileTimeToSystemTime(when + dov::GetLocalTimeZoneBias(), newYork)) {
    return {};
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", newYork.wHour, newYork.wMinute, newYork.wSecond);
  return text;
}

// The result must not be translated again: 'U' gives "1", and '1' would then give "N". It is a
// text because some answers, such as "19", have two characters.
std::string TranslateTradeCondition(char condition) {
  switch (condition) {
  case '1':
    return "N";
  case '2':
    return "2";
  case '3':
    return "3";
  case '4':
    return "4";
  case '7':
    return "19";
  case '8':
    return "20";
  case 'F':
    return "6";
  case 'J':
    return "8";
  case 'P':
    return "9";
  case 'R':
    return "16";
  case 'T':
    return "5";
  case 'U':
    return "1";
  case 'V':
    return "7";
  case 'W':
    return "B";
  case 'X':
    return "18";
  case 'Z':
    return "I";
  default:
    return {};
  }
}

// Checks every point, so a text may hold several prices divided by blanks. It counts characters up
// to the next blank, not the value: "1.25 3.5" passes, "1.250" does not.
bool HasAtMostTwoDecimals(const std::string &text) {
  for (size_t point = text.find('.'); point != std::string::npos; point = text.find('.', point + 1)) {
    size_t end = text.find(' ', point + 1);
    if (end == std::string::npos)
      end = text.size();
    if (end - point - 1 > 2)
      return false;
  }
  return true;
}

bool IsIspRoute(const std::string &route) { return RouteEndsWith(route, "ISP"); }

// Compares the first two characters only, so every branch that begins like kQvrBranch counts.
bool IsQvBranch(const std::string &branch) {
  const std::string qvr = kQvrBranch;
  return branch.size() >= 2 && branch.compare(0, 2, qvr, 0, 2) == 0;
}

// The first row whose name ends the route decides, so the order of OptionRouteDirKeys matters
// where one name is the ending of another.
std::string GetOptionRouteIniValue(const std::string &route) {
  for (const DirectionKey &row : OptionRouteDirKeys) {
    if (RouteEndsWith(route, row.name))
      return ReadSetting(kOptionRouteRow, std::string(row.key));
  }
  return {};
}

// The inner read is an argument, so the fallback setting is read on each call, even when the
// ticket's own is set.
std::string GetDefaultMaxShowQuantity() {
  return ReadSetting(kDefaultMaxShowRow, kDefaultMaxShowRow.key, ReadSetting(kOtcMaxShowQuantityRow));
}

std::string GetDefaultMaxShowOptionQuantity() {
  return ReadSetting(kDefaultMaxShowOptionRow, kDefaultMaxShowOptionRow.key, ReadSetting(kOptionMaxShowQuantityRow));
}

std::string GetDefaultMinQuantityStock() { return ReadSetting(kDefaultMinQuantityStockRow); }

} // namespace qel
