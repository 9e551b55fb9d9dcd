/*
 * Reads the send path's settings through two row tables and turns the raw values into the settings
 * its modules take. ReadSettingRows fills a SendPathValues from a table, with each row's
 * correction and write-back rule, and the Read functions then map those values, turning numbers
 * into switches. The start rows serve the limits, commands and baskets; the transmission rows
 * serve the fields the document has not read. Init's values are laid over afterwards without
 * touching the settings file.
 */
#include "app/orders/transmission/SendPathSettings.h"

#include <cctype>
#include <cstdint>
#include <fmt/printf.h>
#include <span>
#include <string>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kSendPathSettingsSource = "doc3.cpp";

// The values as the rows read them; the modules' settings are made from
// them below.
struct SendPathValues {
  // limits
  int32_t singleOrderLimit = 10000;
  double singleOrderDollarLimit = 500000;
  double assignmentDollarLimit = 500000;
  double fxDollarLimit = 1000000;
  // Switches are held as integers so that a stored 7 can be written back as 7; the Read functions
  // make the bools.
  int32_t disallowAboveLimit = 0;
  // commands
  int32_t allowDuplicateCancels = 0;
  int32_t confirmOrderTransmit = 1;
  int32_t confirmOrderChangeTB = 1;
  int32_t modifyOverride = 0;
  // baskets
  int32_t defaultToLocated = 0;
  std::string defaultBasket;
  // transmission
  std::string prohibitedSymbols;
  int32_t foreignStockInUsdQuery = 1;
  std::string deskPhone;
  std::string otcImprovementQueue;
  std::string defaultCustomerOverrides;
  std::string defaultRouteOverrides;
  std::string customerExtraEntries;
};

using Row = SettingRowOf<SendPathValues>;

// Shared by the integer rows: -5 becomes 0, and since the corrected value is what gets written
// back, the file then holds 0 too.
void NotNegative(SettingValue &v, const SendPathValues &) {
  if (v.number < 0)
    v.number = 0;
}

// A dollar limit that is no amount (letters, a sign, two points) keeps its
// default and the file keeps what the user wrote: read as 0 it would let
// every order through. An amount is written back whole.
template <const char *Key, int Default> void MoneyLimit(SettingValue &v, const SendPathValues &) {
  // keepFile stops the write-back from replacing the user's text.
  if (v.unreadable) {
    v.keepFile = true;
    return;
  }
  const dov::NumberOr<double> read = dov::ReadNonNegativePrice(v.text, Key);
  if (!read) {
    BugOutLog(1, kSendPathSettingsSource, __LINE__, "[Input] %s: %d used", read.error().Describe().c_str(), Default);
    // Default is the row's own template argument, so an FxDollarLimit of "12abc" falls back to
    // 1000000 while the file still says "12abc".
    v.decimal = Default;
    v.keepFile = true;
    return;
  }
  // The exact amount is used now and only the text is rounded: 250000.7 is the limit for this run,
  // while the file gets 250001, which the next start reads.
  v.decimal = *read;
  v.text = fmt::sprintf("%.0f", *read);
}

// Named arrays, because a string literal cannot be a template argument and MoneyLimit takes its
// key as one.
constexpr char kSingleOrderDollarLimit[] = "SingleOrderDollarLimit";
constexpr char kAssignmentDollarLimit[] = "AssignmentDollarLimit";
constexpr char kFxDollarLimit[] = "FxDollarLimit";

// Supplies the default for a missing ConfirmOrderChangeTB from the value already read, so its row
// must stand below the ConfirmOrderTransmit row: with 3 stored there and no change key, 3 is used
// and written for both.
std::string FromConfirmOrderTransmit(const SendPathValues &s) { return std::to_string(s.confirmOrderTransmit); }

// A dollar limit's default stands twice in its row, as the text for a missing key and as
// MoneyLimit's argument for an unusable one; change the two together.
const Row kStartRows[] = {
    {"Input", "SingleOrderLimit", SettingType::kInt, "10000", WriteBack::kValue, &SendPathValues::singleOrderLimit,
     NotNegative},
    {"Input", "SingleOrderDollarLimit", SettingType::kDecimalText, "500000", WriteBack::kText,
     &SendPathValues::singleOrderDollarLimit, MoneyLimit<kSingleOrderDollarLimit, 500000>},
    {"Input", "AssignmentDollarLimit", SettingType::kDecimalText, "500000", WriteBack::kText,
     &SendPathValues::assignmentDollarLimit, MoneyLimit<kAssignmentDollarLimit, 500000>},
    {"Input", "FxDollarLimit", SettingType::kDecimalText, "1000000", WriteBack::kText, &SendPathValues::fxDollarLimit,
     MoneyLimit<kFxDollarLimit, 1000000>},
    {"Input", "DisallowAboveLimit", SettingType::kInt, "0", WriteBack::kValue, &SendPathValues::disallowAboveLimit,
     NotNegative},
    {"Input", "AllowDuplicateCancels", SettingType::kInt, "0", WriteBack::kValue,
     &SendPathValues::allowDuplicateCancels, NotNegative},
    {"Rir", "ConfirmOrderTransmit", SettingType::kInt, "1", WriteBack::kValue, &SendPathValues::confirmOrderTransmit,
     NotNegative},
    {"Rir", "ConfirmOrderChangeTB", SettingType::kInt, "1", WriteBack::kValue, &SendPathValues::confirmOrderChangeTB,
     NotNegative, FromConfirmOrderTransmit},
    // Written back as a flag, and the located default as a flag that is on
    // only for exactly 1: the file has always held them so.
    {"MasterOrder", "ModifyOverride", SettingType::kInt, "0", WriteBack::kFlag, &SendPathValues::modifyOverride,
     NotNegative},
    {"Input", "DefaultToLocated", SettingType::kFlagIsOne, "0", WriteBack::kFlag, &SendPathValues::defaultToLocated,
     NotNegative},
    {"Basket", "DefaultBasket", SettingType::kText, "", WriteBack::kNone, &SendPathValues::defaultBasket},
};

// Kept apart from the table so that reading and SaveForeignStockInUsdQuery share one key and one
// write rule. It must be defined above kTransmissionRows, which copies it.
const Row kForeignStockRow = {"Input",    "ForeignStockInUSDQuery", SettingType::kInt,
                              "1",        WriteBack::kValue,        &SendPathValues::foreignStockInUsdQuery,
                              NotNegative};

const Row kTransmissionRows[] = {
    {"Input", "ProhibitedSymbols", SettingType::kText, "", WriteBack::kNone, &SendPathValues::prohibitedSymbols},
    kForeignStockRow,
    {"Router", "DeskPhone", SettingType::kText, "(212) 555-0100", WriteBack::kNone, &SendPathValues::deskPhone},
    {"PointNClick", "QueNameForOTCMarketImprovement", SettingType::kText, "INET", WriteBack::kNone,
     &SendPathValues::otcImprovementQueue},
    {"Input", "DefaultCustomerOverrides", SettingType::kText, "", WriteBack::kNone,
     &SendPathValues::defaultCustomerOverrides},
    {"Input", "DefaultRouteOverrides", SettingType::kText, "", WriteBack::kNone,
     &SendPathValues::defaultRouteOverrides},
    {"Input", "CustomerExtraEntries", SettingType::kText, "M,MaxShow,N|", WriteBack::kNone,
     &SendPathValues::customerExtraEntries},
};

} // namespace

// The prohibited symbols pass the same test as a typed symbol, with wild
// cards allowed; an entry that fails it is dropped.
std::vector<std::string> ProhibitedSymbolList(const std::string &text) {
  std::vector<std::string> list;
  for (const auto &item : SplitText(text, "|", true)) {
    // A piece may hold 1 to 255 characters. "IBM|X;Y||M&M" gives IBM and M&M, as the semicolon and
    // the empty piece fail.
    bool ok = !item.empty() && item.size() < 256;
    for (char c : item) {
      // The cast matters because plain char may be negative above 127, and isalnum is undefined
      // for such values.
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == ' ' || c == '*' || c == '?' || c == '-' || c == '.' ||
            c == '&'))
        ok = false;
    }
    if (ok)
      list.push_back(item);
  }
  return list;
}

SendPathStartSettings ReadSendPathStartSettings() {
  SendPathValues v;
  ReadSettingRows(std::span<const Row>(kStartRows), v);
  // AllowDuplicateCancels and DefaultToLocated are on only for exactly 1, the other switches for
  // any nonzero number: a stored 2 leaves duplicate cancels off but turns the modify override on.
  return {
      .limits = {.singleOrderLimit = v.singleOrderLimit,
                 .singleOrderDollarLimit = v.singleOrderDollarLimit,
                 .assignmentDollarLimit = v.assignmentDollarLimit,
                 .fxDollarLimit = v.fxDollarLimit,
                 .disallowAboveLimit = v.disallowAboveLimit != 0},
      .commands = {.allowDuplicateCancels = v.allowDuplicateCancels == 1,
                   .confirmOrderTransmit = v.confirmOrderTransmit != 0,
                   .confirmOrderChangeTB = v.confirmOrderChangeTB != 0,
                   .modifyOverride = v.modifyOverride != 0},
      .messages = {},
      .baskets = {.confirmOrderTransmit = v.confirmOrderTransmit != 0,
                  .defaultToLocated = v.defaultToLocated == 1,
                  .defaultBasket = v.defaultBasket},
  };
}

TransmissionSettings ReadTransmissionSettings(TransmissionSettings fromDocument) {
  SendPathValues v;
  ReadSettingRows(std::span<const Row>(kTransmissionRows), v);
  // Starts from the document's settings and overwrites just the seven fields below, so a value
  // handed in for one of those is replaced.
  TransmissionSettings s = std::move(fromDocument);
  s.prohibitedSymbols = ProhibitedSymbolList(v.prohibitedSymbols);
  s.foreignStockInUsdQuery = v.foreignStockInUsdQuery != 0;
  s.deskPhone = v.deskPhone;
  s.otcImprovementQueue = v.otcImprovementQueue;
  s.defaultCustomerOverrides = v.defaultCustomerOverrides;
  s.defaultRouteOverrides = v.defaultRouteOverrides;
  s.customerExtraEntries = v.customerExtraEntries;
  return s;
}

// Works on its own copy, so the result has to be handed on to take effect. An empty default
// customer in init replaces a set one too.
TransmissionSettings WithInitValues(TransmissionSettings settings, const SendPathInitValues &init) {
  settings.defaultCustomer = init.defaultCustomer;
  settings.defaultOptionCustomer = init.defaultOptionCustomer;
  settings.defaultFxCustomer = init.defaultFxCustomer;
  return settings;
}

OrderMessageSettings MessageSettingsFrom(const SendPathInitValues &init) {
  return {.firmOnHeader = init.firmOnHeader, .branchCode = init.branchCode};
}

// Only the one row is written, so the defaults in v's other fields never reach the file.
void SaveForeignStockInUsdQuery(bool ask) {
  SendPathValues v;
  v.foreignStockInUsdQuery = ask ? 1 : 0;
  WriteSettingRow(kForeignStockRow, v);
}

} // namespace qel
