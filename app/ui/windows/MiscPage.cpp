/*
 * Connects the stored settings, the running station and a dialog window. On opening, the model's
 * Load gathers settings and live station state into one plain struct, which the window spreads
 * over its controls. On Apply or OK the window reads the controls back into the same struct, and
 * the model parses it step by step, writing settings and informing the station as it goes. The
 * first value that cannot be taken ends that run with a refusal, which the window turns into a
 * message box, a replacement text and a focus change. The export columns and the basket folder
 * have no editable control, so the window keeps them in members between loading and applying.
 */
#include "app/ui/windows/MiscPage.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include <unistd.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;
using plat::UpDownCtl;

namespace {

// The number rows are bounded by the whole int32 range, so their bounds narrow nothing. The one
// lower limit the page sets itself, 500 for the flex interval, is tested in Apply.
constexpr int32_t kMiscIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMiscIntMax = std::numeric_limits<int32_t>::max();
constexpr NumberSettingRow kMiscIndexArbRow = NumberRow("Basket", "IndexArb", "0", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscDisallowLimitRow =
    NumberRow("Basket", "DisallowAboveLimit", "0", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscConfirmRow = NumberRow("Basket", "ConfirmOrderTransmit", "0", kMiscIntMin, kMiscIntMax);
constexpr TextSettingRow kMiscFolderRow = TextRow("Basket", "FilesDirectory");
// Limits and quantities that Apply reads as money are text rows; what gets stored is the output of
// FormatPriceText, not the characters the user typed.
constexpr TextSettingRow kMiscDollarLimitRow = TextRow("Basket", "BasketDollarLimit", "1000000");
constexpr TextSettingRow kMiscPreviousDaysRow = TextRow("Basket", "NumberOfPreviousDaysToShow", "0");
constexpr TextSettingRow kMiscDefaultBasketRow = TextRow("Basket", "DefaultBasket");
constexpr NumberSettingRow kMiscSupervisorRow = NumberRow("Admin", "Supervisor", "0", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscBasketBarTopRow =
    NumberRow("BasketOrderBar", "AlwaysOnTop", "0", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscDontResetRow =
    NumberRow("Basket", "DontResetBasketPrice", "0", kMiscIntMin, kMiscIntMax);
constexpr TextSettingRow kMiscWarnQuantityRow = TextRow("Basket", "WarnAboveQuantity", "20");
constexpr NumberSettingRow kMiscDecimalsRow = NumberRow("Basket", "DecimalPlaces", "2", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscAvgDecimalsRow =
    NumberRow("PLWindow", "RoundAvgPriceTo", "4", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscFlexRow = NumberRow("FlexPL", "TimerInterval", "3000", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscQuotesSpeedRow =
    NumberRow("StreamingQuoteTemplate", "TempSQInterval2", "1", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscDisallowQuantityRow =
    NumberRow("Basket", "DisallowAboveQuantity", "0", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscStockBarTopRow =
    NumberRow("StockOrderBar", "AlwaysOnTop", "0", kMiscIntMin, kMiscIntMax);
constexpr TextSettingRow kMiscInitialQuantityRow = TextRow("StockOrderBar", "InitialQuantity", "500");
constexpr NumberSettingRow kMiscLastExchangeRow =
    NumberRow("TimeAndSalesDlg", "RememberLastExchange", "0", kMiscIntMin, kMiscIntMax);
constexpr NumberSettingRow kMiscEnablePmaRow = NumberRow("PMA", "EnablePMA", "1", kMiscIntMin, kMiscIntMax);
// The order is shared with MiscRiskTimings, MiscFields::riskTimings and CPageMisc::kRiskIds, which
// are walked with one index. Index 3, for example, is PrepMaxTime here and kPrepMaxTime there;
// reordering one of them alone would store a timing under another's key.
constexpr std::array<NumberSettingRow, 7> kMiscRiskRows = {
    NumberRow("PMA", "CatchUpTimeout", "1000", kMiscIntMin, kMiscIntMax),
    NumberRow("PMA", "PrepMinTime", "500", kMiscIntMin, kMiscIntMax),
    NumberRow("PMA", "PrepTime", "10", kMiscIntMin, kMiscIntMax),
    NumberRow("PMA", "PrepMaxTime", "60000", kMiscIntMin, kMiscIntMax),
    NumberRow("PMA", "UpdateMinTime", "500", kMiscIntMin, kMiscIntMax),
    NumberRow("PMA", "UpdateTime", "10", kMiscIntMin, kMiscIntMax),
    NumberRow("PMA", "UpdateMaxTime", "60000", kMiscIntMin, kMiscIntMax),
};
// Serves as the row's third argument, as the value behind Reset Columns and as the full list from
// which the unchosen columns are worked out. A name must match exactly, case included, to count as
// the same column.
constexpr const char kMiscAllColumns[] =
    "OrderName|OrderID|Dest|Branch|Seq|Time|Instr|Quan|Symbol|Price|TIF|Acct|Trader|LvsQuan|ExQuan|ExPrice|CxlQuan|"
    "StopPrice|Firm|ID|MMID|PutCall|OpenClose|ExpMonth|StrikePrice|ExecutingBroker|Commission|AwayFlag|BoothID|"
    "SubAccount|StationID|ClOrdID|CustExtra";
constexpr TextSettingRow kMiscColumnsRow = TextRow("COrderListView", "SaveExecSelectedCols", kMiscAllColumns);
constexpr TextSettingRow kMiscExecutionFileRow =
    TextRow("Rir", "ExecutionOutputFile", MiscPageModel::kDefaultExecutionFile);

// A typed number the page cannot take: the log line and the refusal.
MiscPageModel::Refusal MiscNumberRefusal(const dov::NumberError &error, const char *label, int focus) {
  // The log gets the reader's own description of the error, while the user sees only the field's
  // label and a fixed sentence. No replacement text is set, so what was typed stays in the edit
  // for correction.
  BugOutLog(1, "CPageMisc", __LINE__, "OnApplySave() %s", error.Describe().c_str());
  return {.text = std::string("\"") + label + "\" must be a number.",
          .focus = focus,
          .systemError = true,
          .reset = std::nullopt};
}

// An empty numeric edit holds 0.
std::string MiscNumberText(const std::string &text) {
  // Trimming comes first so that an edit holding only blanks counts as empty too: "   " gives "0"
  // and " 12 " gives "12".
  const std::string trimmed = TrimmedCopy(text);
  return trimmed.empty() ? std::string("0") : trimmed;
}

} // namespace

// ---- The page without its window.

const char *MiscPageModel::AllExportColumns() { return kMiscAllColumns; }

std::vector<std::string> MiscPageModel::ChosenColumns(const std::string &text) {
  // For example "Price| Acct ||Price" gives Price, Acct, Price.
  std::vector<std::string> chosen;
  for (const std::string &piece : SplitText(text, "|", false)) {
    std::string column = TrimmedCopy(piece);
    if (!column.empty())
      chosen.push_back(std::move(column));
  }
  return chosen;
}

std::vector<std::string> MiscPageModel::AvailableColumns(const std::vector<std::string> &chosen) {
  std::vector<std::string> available;
  // Walks the full list, so the result keeps the default column order whatever order the chosen
  // ones are in. A chosen name that is not in the full list has no effect here.
  for (const std::string &column : ChosenColumns(kMiscAllColumns))
    if (std::find(chosen.begin(), chosen.end(), column) == chosen.end())
      available.push_back(column);
  return available;
}

// Each command is 20250 plus the decimals, for 2 to 6. Any other value falls back to four
// decimals, so a stored 9 gives {20254, 4}, the same as a stored 4.
std::pair<int, int> MiscPageModel::AvgPriceCommand(int decimals) {
  switch (decimals) {
  case 2:
    return {20252, 2};
  case 3:
    return {20253, 3};
  case 5:
    return {20255, 5};
  case 6:
    return {20256, 6};
  default:
    return {20254, 4};
  }
}

std::optional<std::string> MiscPageModel::ExecutionFileError(const std::string &name) {
  namespace fs = std::filesystem;
  // The code is passed by value, so errno is copied before the string work below could change it.
  // The text names the file even when its folder is at fault: "out/run.csv: No such file or
  // directory" when "out" is missing.
  const auto describe = [&name](int code) { return name + ": " + std::strerror(code) + "\n"; };
  if (name.empty())
    return describe(ENOENT);
  // The error_code overloads report failure through ec instead of throwing. When exists() cannot
  // tell, it returns false and the checks go on to the folder.
  std::error_code ec;
  const fs::path file(name);
  if (fs::exists(file, ec)) {
    if (fs::is_directory(file, ec))
      return describe(EISDIR);
    // An existing file needs only write permission on itself; its folder is not looked at.
    if (::access(name.c_str(), W_OK) != 0)
      return describe(errno);
    return std::nullopt;
  }
  // A bare name such as "run.csv" has an empty parent path, which stands for the current
  // directory; "out/run.csv" checks "out".
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  if (!fs::exists(folder, ec))
    return describe(ENOENT);
  if (!fs::is_directory(folder, ec))
    return describe(ENOTDIR);
  // Creating a file takes both write and search permission on the folder, hence the two flags
  // together.
  if (::access(folder.c_str(), W_OK | X_OK) != 0)
    return describe(errno);
  return std::nullopt;
}

// Fills the fields as text where the page has an edit, so numbers pass through to_string here and
// are parsed again in Apply.
MiscFields MiscPageModel::Load(MiscPageView &station) {
  MiscFields f;
  f.indexArb = ReadSetting(kMiscIndexArbRow) != 0;
  f.disallowAboveLimit = ReadSetting(kMiscDisallowLimitRow) != 0;
  f.confirmEachOrder = ReadSetting(kMiscConfirmRow) != 0;
  f.basketFolder = ReadSetting(kMiscFolderRow);
  f.dollarLimit = TrimmedCopy(ReadSetting(kMiscDollarLimitRow));
  f.previousDays = ReadSetting(kMiscPreviousDaysRow);
  f.defaultBasket = ReadSetting(kMiscDefaultBasketRow);
  // Only the value 1 makes a supervisor; the other switches count any nonzero number as on. Apply
  // does not write this key.
  f.supervisor = ReadSetting(kMiscSupervisorRow) == 1;
  f.basketBarOnTop = ReadSetting(kMiscBasketBarTopRow) != 0;
  f.dontResetPrice = ReadSetting(kMiscDontResetRow) != 0;
  f.warnQuantity = TrimmedCopy(ReadSetting(kMiscWarnQuantityRow));
  f.adjustedDecimals = std::to_string(ReadSetting(kMiscDecimalsRow));
  f.avgPriceDecimals = std::to_string(ReadSetting(kMiscAvgDecimalsRow));
  // The value is written straight back, so merely opening the page touches the settings, even if
  // the user then cancels. The same happens below for the last exchange and the export columns.
  const int32_t flex = ReadSetting(kMiscFlexRow);
  WriteSetting(kMiscFlexRow, flex);
  f.flexInterval = std::to_string(flex);
  f.quotesSpeed = std::to_string(ReadSetting(kMiscQuotesSpeedRow));
  f.disallowAboveQuantity = ReadSetting(kMiscDisallowQuantityRow) != 0;
  f.stockBarOnTop = ReadSetting(kMiscStockBarTopRow) != 0;
  f.initialQuantity = TrimmedCopy(ReadSetting(kMiscInitialQuantityRow));
  const int32_t lastExchange = ReadSetting(kMiscLastExchangeRow);
  WriteSetting(kMiscLastExchangeRow, lastExchange);
  f.rememberLastExchange = lastExchange != 0;
  // The risk switch and timings come from the running station, not from the PMA rows, so the page
  // shows what is in force now. Apply updates both the station and the rows.
  f.riskAnalysis = station.RiskAnalysisOn();
  const MiscRiskTimings timings = station.RiskTimings();
  for (size_t i = 0; i < timings.size(); ++i)
    f.riskTimings[i] = std::to_string(timings[i]);
  f.exportColumns = ReadSetting(kMiscColumnsRow);
  WriteSetting(kMiscColumnsRow, f.exportColumns);
  f.executionFile = ReadSetting(kMiscExecutionFileRow);
  return f;
}

// Nothing is rolled back: a refusal returns at once, and the keys written and station calls made
// before it stand. A refused dollar limit, for instance, leaves four keys written (IndexArb,
// DisallowAboveLimit, ConfirmOrderTransmit, FilesDirectory) and the station not yet told of any
// basket value. Moving a step therefore changes what survives a refusal.
MiscPageModel::ApplyResult MiscPageModel::Apply(const MiscFields &f, MiscPageView &station) {
  ApplyResult result;
  // Writing and recording go together in these two helpers, so keysWritten lists the keys in the
  // order written, in the form "Basket/IndexArb". A direct WriteSetting in this method would be
  // missing from that list.
  const auto number = [&result](const NumberSettingRow &row, int32_t value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto text = [&result](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };

  // Collected on the side and handed over in one call once both numbers below have been accepted,
  // so the station does not receive a half-filled set.
  MiscBasketValues basket{.indexArb = f.indexArb,
                          .disallowAboveLimit = f.disallowAboveLimit,
                          .confirmEachOrder = f.confirmEachOrder,
                          .filesFolder = f.basketFolder,
                          .dollarLimit = 0,
                          .previousDays = 0};
  number(kMiscIndexArbRow, f.indexArb ? 1 : 0);
  number(kMiscDisallowLimitRow, f.disallowAboveLimit ? 1 : 0);
  number(kMiscConfirmRow, f.confirmEachOrder ? 1 : 0);
  text(kMiscFolderRow, f.basketFolder);
  // The setting keeps the folder text whole, while the station gets it cut at the first "*.BSK":
  // "D:\lists\*.BSK" becomes "D:\lists\". The match is case-sensitive; without one the text is
  // passed on unchanged.
  if (const size_t pattern = f.basketFolder.find("*.BSK"); pattern != std::string::npos)
    basket.filesFolder = f.basketFolder.substr(0, pattern);

  const auto limit = dov::ReadMoney(MiscNumberText(f.dollarLimit), "BasketDollarLimit");
  if (!limit) {
    result.refusal = MiscNumberRefusal(limit.error(), "$ Limit :", CPageMisc::kDollarLimit);
    return result;
  }
  text(kMiscDollarLimitRow, dov::FormatPriceText(*limit));
  // The setting keeps a negative limit as entered, but the station gets 0 in its place: -50 is
  // stored as such and handed over as 0.
  basket.dollarLimit = *limit < 0 ? 0 : *limit;

  // Kept in a variable of its own because the trimmed text itself is stored, while the station
  // gets the parsed number. An empty edit is stored as "0".
  std::string days = TrimmedCopy(f.previousDays);
  if (days.empty())
    days = "0";
  const auto previous = dov::ReadInt32(days, "NumberOfPreviousDaysToShow", dov::ReadMode::kPrefix);
  if (!previous) {
    result.refusal = MiscNumberRefusal(previous.error(), "Prev Days to Show :", CPageMisc::kPreviousDays);
    return result;
  }
  text(kMiscPreviousDaysRow, days);
  basket.previousDays = *previous;
  station.SetBasketValues(basket);
  // Comes after the station call, so a refused dollar limit or day count leaves the default
  // basket's key as it was.
  text(kMiscDefaultBasketRow, f.defaultBasket);

  const auto warn = dov::ReadMoney(MiscNumberText(f.warnQuantity), "WarnAboveQuantity");
  if (!warn) {
    result.refusal = MiscNumberRefusal(warn.error(), "Warn if Basket Quantity above", CPageMisc::kWarnQuantity);
    return result;
  }
  text(kMiscWarnQuantityRow, dov::FormatPriceText(*warn));
  number(kMiscDisallowQuantityRow, f.disallowAboveQuantity ? 1 : 0);
  number(kMiscBasketBarTopRow, f.basketBarOnTop ? 1 : 0);
  number(kMiscDontResetRow, f.dontResetPrice ? 1 : 0);
  // The flag picks the kind of bar: true for the basket order bars, false for the stock order bars
  // further down. The basket bars are restacked before the initial quantity is parsed, so a
  // refusal there does not undo it.
  station.StackOrderBars(true, f.basketBarOnTop);
  number(kMiscStockBarTopRow, f.stockBarOnTop ? 1 : 0);
  const auto initial = dov::ReadMoney(MiscNumberText(f.initialQuantity), "InitialQuantity");
  if (!initial) {
    result.refusal = MiscNumberRefusal(initial.error(), "Initial Quantity :", CPageMisc::kInitialQuantity);
    return result;
  }
  text(kMiscInitialQuantityRow, dov::FormatPriceText(*initial));
  station.StackOrderBars(false, f.stockBarOnTop);

  const auto flex = dov::ReadInt32(MiscNumberText(f.flexInterval), "TimerInterval", dov::ReadMode::kPrefix);
  if (!flex) {
    result.refusal = MiscNumberRefusal(flex.error(), "Flex Interval (ms) :", CPageMisc::kFlexInterval);
    return result;
  }
  // 499 is refused and 500 passes. Zero, which is what an empty edit reads as, is refused here as
  // well, and the window then puts "500" into the edit.
  if (*flex <= 499) {
    result.refusal = Refusal{.text = "Flex P/L Timer Interval must be greater than or equal to 500 milliseconds.",
                             .focus = CPageMisc::kFlexInterval,
                             .systemError = false,
                             .reset = "500"};
    return result;
  }
  const auto adjusted = dov::ReadInt32(MiscNumberText(f.adjustedDecimals), "DecimalPlaces", dov::ReadMode::kPrefix);
  if (!adjusted) {
    result.refusal = MiscNumberRefusal(adjusted.error(), "Decimal Places (Adj. Values)", CPageMisc::kAdjustedDecimals);
    return result;
  }
  const auto average = dov::ReadInt32(MiscNumberText(f.avgPriceDecimals), "RoundAvgPriceTo", dov::ReadMode::kPrefix);
  if (!average) {
    result.refusal = MiscNumberRefusal(average.error(), "Decimal Places (Avg. Price)", CPageMisc::kAvgPriceDecimals);
    return result;
  }
  // The interval and both decimal counts have all been parsed before the first of them is written,
  // so a bad one among the three leaves all three keys unchanged.
  number(kMiscFlexRow, *flex);
  number(kMiscDecimalsRow, *adjusted);
  number(kMiscAvgDecimalsRow, *average);
  // The stored value is read back and mapped, so the windows get a count from 2 to 6 even when the
  // key holds something else. With 9 in the key they are told 4, and the key keeps 9.
  const auto [command, decimals] = AvgPriceCommand(ReadSetting(kMiscAvgDecimalsRow));
  station.SetAvgPriceDecimals(command, decimals);

  // The page's other integers are read with kPrefix; this one uses the reader's default mode. A
  // refusal here comes after the flex interval and the decimals have been saved.
  const auto speed = dov::ReadInt32(MiscNumberText(f.quotesSpeed), "TempSQInterval2");
  if (!speed) {
    result.refusal = MiscNumberRefusal(speed.error(), "Quotes Speed (ms) *", CPageMisc::kQuotesSpeed);
    return result;
  }
  number(kMiscQuotesSpeedRow, *speed);
  number(kMiscLastExchangeRow, f.rememberLastExchange ? 1 : 0);

  // The seven timings are parsed into a local array first, so one bad entry leaves the risk
  // switch, the station's timings and the PMA keys untouched.
  MiscRiskTimings timings{};
  for (size_t i = 0; i < timings.size(); ++i) {
    const auto value = dov::ReadInt32(MiscNumberText(f.riskTimings[i]), kMiscRiskRows[i].key, dov::ReadMode::kPrefix);
    if (!value) {
      // The message names the settings key, such as "PrepMinTime", rather than the shorter label
      // shown in the dialog. The focus id comes from the same index.
      result.refusal = MiscNumberRefusal(value.error(), kMiscRiskRows[i].key, CPageMisc::kRiskIds[i]);
      return result;
    }
    timings[i] = *value;
  }
  // The station learns of the switch before it gets the timings, and each is handed over before
  // its own keys are written.
  station.SetRiskAnalysis(f.riskAnalysis);
  number(kMiscEnablePmaRow, f.riskAnalysis ? 1 : 0);
  station.SetRiskTimings(timings);
  for (size_t i = 0; i < timings.size(); ++i)
    number(kMiscRiskRows[i], timings[i]);
  text(kMiscColumnsRow, f.exportColumns);

  // Checked last, so a bad name costs only its own key; everything above is already saved. An
  // empty name is refused too, and the window then fills in the default name.
  const std::string file = TrimmedCopy(f.executionFile);
  if (const std::optional<std::string> error = ExecutionFileError(file)) {
    BugOutLog(1, "CPageMisc", __LINE__, "CPageMisc::OnApplySave Execution file name error (%s)", error->c_str());
    result.refusal = Refusal{.text = *error,
                             .focus = CPageMisc::kExecutionFile,
                             .systemError = true,
                             .reset = std::string(kDefaultExecutionFile)};
    return result;
  }
  text(kMiscExecutionFileRow, file);
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPageMisc::Template() {
  // Built once, on the first call, and shared by every page opened later. The constructor takes it
  // by reference, so the data must outlive any one window.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Misc";
    t.cx = 400;
    t.cy = 290;
    const uint32_t up = plat::kCsUpper;
    const uint32_t buddyInt = plat::kCsSetBuddyInt;
    // Controls with id -1 are fixed captions and frames that the code does not address. An up-down
    // names its edit as second argument and sits at its right edge: the first one starts at 144,
    // which is 120 plus the edit's width of 24. Its last two numbers bound the arrows; Apply does
    // not test typed values against them.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Basket && List", 7, 4, 190, 150),
        Ctl(kDisallowAboveLimit, ControlKind::kCheck, "Disallow above Limit", 110, 16, 84, 10),
        Ctl(kConfirmEachOrder, ControlKind::kCheck, "Confirm Each Order", 14, 30, 90, 10),
        Ctl(-1, ControlKind::kStatic, "$ Limit :", 14, 17, 34, 9),
        Ctl(kDollarLimit, ControlKind::kEdit, "", 50, 15, 56, 12),
        Ctl(-1, ControlKind::kStatic, "Prev Days to Show :", 110, 31, 62, 9),
        Ctl(kPreviousDays, ControlKind::kEdit, "", 172, 29, 20, 12, up),
        Ctl(kDirectory, ControlKind::kButton, "* &Directory :", 14, 44, 54, 13),
        Ctl(kDirectoryText, ControlKind::kStatic, "", 72, 46, 120, 9),
        Ctl(kIndexArb, ControlKind::kCheck, "Index Arb", 14, 60, 60, 10),
        Ctl(kBasketBarOnTop, ControlKind::kCheck, "Basket Order Bar Always on Top", 80, 60, 114, 10),
        Ctl(kDontResetPrice, ControlKind::kCheck, "Do Not Reset Quick Basket Or Basket Order Bar Price after Send", 14,
            72, 180, 16),
        Ctl(-1, ControlKind::kStatic, "Decimal Places (Adj. Values)", 14, 92, 100, 9),
        Ctl(kAdjustedDecimals, ControlKind::kEdit, "", 120, 90, 24, 12),
        UpDownCtl(kAdjustedDecimalsSpin, kAdjustedDecimals, 144, 90, 10, 12, buddyInt, 2, 6),
        Ctl(-1, ControlKind::kStatic, "Warn if Basket Quantity above", 14, 106, 100, 9),
        Ctl(kWarnQuantity, ControlKind::kEdit, "", 120, 104, 40, 12),
        UpDownCtl(kWarnQuantitySpin, kWarnQuantity, 160, 104, 10, 12, buddyInt, 0, 999999),
        Ctl(kDisallowAboveQuantity, ControlKind::kCheck, "Disallow above Quantity", 14, 120, 100, 10),
        Ctl(-1, ControlKind::kStatic, "Default Basket :", 14, 136, 56, 9),
        Ctl(kDefaultBasket, ControlKind::kDropList, "", 72, 134, 120, 80),
        Ctl(-1, ControlKind::kGroup, " Basket", 203, 4, 190, 40),
        Ctl(-1, ControlKind::kStatic, "Quotes Speed (ms) *", 210, 17, 70, 9),
        Ctl(kQuotesSpeed, ControlKind::kEdit, "", 284, 15, 40, 12),
        UpDownCtl(kQuotesSpeedSpin, kQuotesSpeed, 324, 15, 10, 12, buddyInt, 250, 1000),
        Ctl(-1, ControlKind::kStatic, "(streaming quote specific)", 210, 30, 100, 9),
        Ctl(-1, ControlKind::kGroup, "Stock Order Bar", 203, 48, 190, 40),
        Ctl(kStockBarOnTop, ControlKind::kCheck, "Always on Top", 210, 60, 70, 10),
        Ctl(-1, ControlKind::kStatic, "Initial Quantity :", 210, 73, 60, 9),
        Ctl(kInitialQuantity, ControlKind::kEdit, "", 272, 71, 60, 12, 0, 16),
        Ctl(-1, ControlKind::kGroup, "P/L Window", 203, 92, 190, 44),
        Ctl(-1, ControlKind::kStatic, "Decimal Places (Avg. Price)", 210, 104, 100, 9),
        Ctl(kAvgPriceDecimals, ControlKind::kEdit, "", 312, 102, 24, 12),
        UpDownCtl(kAvgPriceDecimalsSpin, kAvgPriceDecimals, 336, 102, 10, 12, buddyInt, 2, 6),
        Ctl(-1, ControlKind::kStatic, "Flex Interval (ms) :", 210, 120, 70, 9),
        Ctl(kFlexInterval, ControlKind::kEdit, "", 284, 118, 50, 12),
        Ctl(-1, ControlKind::kGroup, "Save Executions", 7, 158, 190, 30),
        Ctl(kSelectColumns, ControlKind::kButton, "Select Columns ...", 14, 170, 80, 13),
        Ctl(kResetColumns, ControlKind::kButton, "Reset Columns", 100, 170, 80, 13),
        Ctl(-1, ControlKind::kGroup, "Save Execution File Name", 7, 192, 190, 30),
        Ctl(kExecutionFile, ControlKind::kEdit, "", 14, 204, 176, 12),
        Ctl(-1, ControlKind::kGroup, "Time and Sales", 203, 140, 190, 26),
        Ctl(kRememberLastExchange, ControlKind::kCheck, "Remember last exchange", 210, 152, 100, 10),
        Ctl(2968, ControlKind::kGroup, "Risk Analysis", 203, 170, 190, 92),
        Ctl(kRiskAnalysis, ControlKind::kCheck, "Enable Risk Analysis", 210, 182, 90, 10),
        Ctl(2967, ControlKind::kStatic, "CatchUp Timeout (ms)", 300, 182, 60, 9),
        Ctl(kCatchUpTimeout, ControlKind::kEdit, "", 360, 180, 28, 12),
        Ctl(2980, ControlKind::kStatic, "Prep Min Time", 210, 198, 46, 9),
        Ctl(kPrepMinTime, ControlKind::kEdit, "", 258, 196, 28, 12),
        Ctl(2983, ControlKind::kStatic, "Prep Time", 290, 198, 34, 9),
        Ctl(kPrepTime, ControlKind::kEdit, "", 326, 196, 28, 12),
        Ctl(2981, ControlKind::kStatic, "Prep Max", 210, 214, 46, 9),
        Ctl(kPrepMaxTime, ControlKind::kEdit, "", 258, 212, 28, 12),
        Ctl(2984, ControlKind::kStatic, "Upd Min", 290, 214, 34, 9),
        Ctl(kUpdateMinTime, ControlKind::kEdit, "", 326, 212, 28, 12),
        Ctl(2986, ControlKind::kStatic, "Upd Time", 210, 230, 46, 9),
        Ctl(kUpdateTime, ControlKind::kEdit, "", 258, 228, 28, 12),
        Ctl(2985, ControlKind::kStatic, "Upd Max", 290, 230, 34, 9),
        Ctl(kUpdateMaxTime, ControlKind::kEdit, "", 326, 228, 28, 12),
        Ctl(kQueueCounts, ControlKind::kStatic, "", 210, 248, 110, 9),
        Ctl(kUpdateRiskAnalysis, ControlKind::kButton, "Update R.A.", 330, 245, 56, 13),
        Ctl(kRestartNote, ControlKind::kStatic, "* Changes will take effect on restart.", 7, 228, 150, 9),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 233, 270, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 287, 270, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 341, 270, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The context must hold a MiscPageView, because the pointer is dereferenced right here. The page
// keeps only a reference, so the view has to outlive it.
CPageMisc::CPageMisc(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<MiscPageView>()) {
  OnCommand(kDirectory, [this] { OnDirectory(); });
  OnCommand(kSelectColumns, [this] { OnSelectColumns(); });
  // Changes only the list held in memory; the setting follows when the page is applied.
  OnCommand(kResetColumns, [this] {
    m_exportColumns = kMiscAllColumns;
    Modified();
  });
  // Shows the counts straight after the work instead of waiting up to a second for the next timer
  // tick. This acts on the station at once and does not mark the page as modified.
  OnCommand(kUpdateRiskAnalysis, [this] {
    m_station.WorkRiskQueues();
    ShowQueueCounts();
  });
  for (int box : {kIndexArb, kConfirmEachOrder, kBasketBarOnTop, kStockBarOnTop, kDontResetPrice, kRiskAnalysis,
                  kRememberLastExchange})
    OnCommand(box, [this] { Modified(); });
  // Edits and the drop list are registered with their own change notifications, so typing or
  // choosing enables Apply without waiting for the focus to leave.
  for (int edit : {kDollarLimit, kPreviousDays, kWarnQuantity, kInitialQuantity, kAdjustedDecimals, kAvgPriceDecimals,
                   kQuotesSpeed, kFlexInterval, kExecutionFile, kCatchUpTimeout, kPrepMinTime, kPrepMaxTime,
                   kUpdateMinTime, kPrepTime, kUpdateMaxTime, kUpdateTime})
    OnCommand(
        edit, [this] { Modified(); }, plat::kEnChange);
  OnCommand(
      kDefaultBasket, [this] { Modified(); }, plat::kCbnSelChange);
  OnCommand(kApply, [this] { Apply(); });
}

bool CPageMisc::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const MiscFields f = MiscPageModel::Load(m_station);
  plat::ControlSurface &s = Surface();
  const auto check = [&s](int id, bool on) { s.SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); };
  check(kIndexArb, f.indexArb);
  check(kDisallowAboveLimit, f.disallowAboveLimit);
  check(kConfirmEachOrder, f.confirmEachOrder);
  // The member is what Apply will save; the static control only displays it.
  m_basketFolder = f.basketFolder;
  s.SetText(kDirectoryText, m_basketFolder);
  s.SetText(kDollarLimit, f.dollarLimit);
  s.SetText(kPreviousDays, f.previousDays);
  s.ResetContent(kDefaultBasket);
  // The blank first entry lets the user choose to have no default basket.
  s.AddString(kDefaultBasket, "");
  std::vector<std::string> names = m_station.BasketTemplateNames();
  std::sort(names.begin(), names.end());
  for (const std::string &name : names)
    s.AddString(kDefaultBasket, name);
  if (!f.defaultBasket.empty()) {
    // Takes the first entry that begins with the stored name, ignoring case: a stored "tech"
    // selects "TECH1" if that is the first such entry. The blank entry cannot match, since the
    // stored name is not empty here. Without a match nothing is selected, and Read then reports an
    // empty name.
    const std::string wanted = UpperCopy(f.defaultBasket);
    for (int i = 0; i < s.GetCount(kDefaultBasket); ++i)
      if (UpperCopy(s.GetItemText(kDefaultBasket, i)).rfind(wanted, 0) == 0) {
        s.SetCurSel(kDefaultBasket, i);
        break;
      }
  }
  m_supervisor = f.supervisor;
  // The box is hidden from others but still holds the loaded state, so their Apply writes the
  // existing setting back rather than clearing it.
  s.Show(kDisallowAboveLimit, f.supervisor);
  check(kBasketBarOnTop, f.basketBarOnTop);
  check(kDontResetPrice, f.dontResetPrice);
  s.SetText(kWarnQuantity, f.warnQuantity);
  s.SetText(kAdjustedDecimals, f.adjustedDecimals);
  s.SetText(kAvgPriceDecimals, f.avgPriceDecimals);
  s.SetText(kFlexInterval, f.flexInterval);
  s.SetText(kQuotesSpeed, f.quotesSpeed);
  check(kDisallowAboveQuantity, f.disallowAboveQuantity);
  check(kStockBarOnTop, f.stockBarOnTop);
  s.SetText(kInitialQuantity, f.initialQuantity);
  check(kRememberLastExchange, f.rememberLastExchange);
  check(kRiskAnalysis, f.riskAnalysis);
  for (size_t i = 0; i < kRiskIds.size(); ++i)
    s.SetText(kRiskIds[i], f.riskTimings[i]);
  ShowQueueCounts();
  m_exportColumns = f.exportColumns;
  // Refreshes the queue counts once a second; OnTimer answers to this id only.
  SetTimer(kQueueTimer, 1000);
  // 7 points at the screen's 96 dots per inch.
  s.SetFont(kRestartNote, {.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false});
  s.SetText(kExecutionFile, f.executionFile);
  // Comes after the controls are filled, so that a change notification raised by filling them does
  // not leave a freshly opened page marked as modified.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

void CPageMisc::OnTimer(uintptr_t timer_id) {
  if (timer_id == kQueueTimer)
    ShowQueueCounts();
}

void CPageMisc::ShowQueueCounts() {
  const auto [prep, update] = m_station.RiskQueueCounts();
  Surface().SetText(kQueueCounts, "PrepQ: " + std::to_string(prep) + "    UpdateQ: " + std::to_string(update));
}

void CPageMisc::Modified() {
  // The flag is set even when there is no surface yet; only the button needs one.
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

void CPageMisc::OnDirectory() {
  const std::optional<std::string> chosen = m_station.ChooseBasketFolder(GetSafeHwnd());
  // A cancelled choice leaves the folder and the modified state alone.
  if (!chosen)
    return;
  if (!chosen->empty())
    m_basketFolder = *chosen;
  m_basketFolder += "\\";
  Surface().SetText(kDirectoryText, m_basketFolder);
  Modified();
}

void CPageMisc::OnSelectColumns() {
  const std::vector<std::string> chosen = MiscPageModel::ChosenColumns(m_exportColumns);
  const auto picked = m_station.ChooseExportColumns(MiscPageModel::AvailableColumns(chosen), chosen, GetSafeHwnd());
  if (!picked)
    return;
  Modified();
  // Joined with the same separator that ChosenColumns splits on, so the picked order is kept the
  // next time the chooser opens. The settings see it only on Apply.
  m_exportColumns = JoinTrimmedStrings(*picked, "|", false);
}

// Takes the edits' text as it stands; trimming, parsing and refusing are left to the model.
MiscFields CPageMisc::Read() const {
  const plat::ControlSurface &s = Surface();
  const auto ticked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  MiscFields f;
  f.indexArb = ticked(kIndexArb);
  f.disallowAboveLimit = ticked(kDisallowAboveLimit);
  f.confirmEachOrder = ticked(kConfirmEachOrder);
  // Carried over from loading because no control shows it; the model's Apply does not use it.
  f.supervisor = m_supervisor;
  f.basketFolder = m_basketFolder;
  f.dollarLimit = s.GetText(kDollarLimit);
  f.previousDays = s.GetText(kPreviousDays);
  // A negative index means nothing is selected and gives an empty name, the same as choosing the
  // blank entry.
  const int basket = s.GetCurSel(kDefaultBasket);
  f.defaultBasket = basket >= 0 ? s.GetItemText(kDefaultBasket, basket) : std::string();
  f.basketBarOnTop = ticked(kBasketBarOnTop);
  f.dontResetPrice = ticked(kDontResetPrice);
  f.warnQuantity = s.GetText(kWarnQuantity);
  f.disallowAboveQuantity = ticked(kDisallowAboveQuantity);
  f.adjustedDecimals = s.GetText(kAdjustedDecimals);
  f.quotesSpeed = s.GetText(kQuotesSpeed);
  f.stockBarOnTop = ticked(kStockBarOnTop);
  f.initialQuantity = s.GetText(kInitialQuantity);
  f.avgPriceDecimals = s.GetText(kAvgPriceDecimals);
  f.flexInterval = s.GetText(kFlexInterval);
  f.exportColumns = m_exportColumns;
  f.executionFile = s.GetText(kExecutionFile);
  f.rememberLastExchange = ticked(kRememberLastExchange);
  f.riskAnalysis = ticked(kRiskAnalysis);
  for (size_t i = 0; i < kRiskIds.size(); ++i)
    f.riskTimings[i] = s.GetText(kRiskIds[i]);
  return f;
}

// Returns true only when the whole page was taken. After a refusal the modified flag is not
// cleared, so the user can correct the field and try again. The result is kept for LastApply
// either way.
bool CPageMisc::Apply() {
  m_lastApply = MiscPageModel::Apply(Read(), m_station);
  if (const auto &refusal = m_lastApply.refusal) {
    plat::ControlSurface &s = Surface();
    if (refusal->systemError)
      MessageBox(refusal->text, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    else
      MessageBox(refusal->text, kProgramTitle, plat::kMbOk | plat::kMbIconWarning);
    // The replacement text goes in before the focus moves to that field, for example "500" for a
    // flex interval that is too short.
    if (refusal->reset)
      s.SetText(refusal->focus, *refusal->reset);
    if (refusal->focus)
      s.SetFocus(refusal->focus);
    return false;
  }
  m_modified = false;
  Surface().Enable(kApply, false);
  return true;
}

// Applies even when nothing was changed, since the modified flag is not consulted. A refusal keeps
// the window open with the offending field ready to edit.
void CPageMisc::OnOK() {
  if (Apply())
    DestroyWindow();
}

bool OpenMiscPage(const WindowContext &context) {
  // The test for the view is passed along because the page's constructor dereferences that pointer
  // without testing it.
  return OpenSettingsPageOnce<CPageMisc>(context, context.Find<MiscPageView>() != nullptr, "CPageMisc",
                                         "OpenMiscPage() the station's basket and risk settings are not there");
}

} // namespace qel
