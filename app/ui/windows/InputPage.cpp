/*
 * Shows and stores the order-entry defaults, the size and money limits and the price filter.
 * Settings travel as one InputFields value: Load() reads it from the setting rows, OnInitDialog()
 * puts it in the controls, Read() collects it again and InputPageModel::Apply() checks and writes
 * it. Apply() also passes the new values to the station, some through setters of their own and the
 * others gathered in one document value. Writing goes from top to bottom and stops at the first
 * refused number, whose message and control id go back to the window.
 */
#include "app/ui/windows/InputPage.h"

#include <algorithm>
#include <cmath>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/controls/TIFComboBox.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Load() and InputPageModel::Apply() share these rows, so a section and key are spelled in one
// place. Changing either one here makes the page read and write another entry, and values already
// stored under the old name are no longer found.
constexpr NumberSettingRow kInputTabRow = FlagRow("Rir", "TabByDefault", "1");
constexpr NumberSettingRow kInputExtraFieldRow = FlagRow("Input", "ShowExtraCustomerField", "1");
constexpr NumberSettingRow kInputDisallowLimitRow = FlagRow("Input", "DisallowAboveLimit", "0");
constexpr NumberSettingRow kInputChangeCustomerRow = FlagRow("Input", "AllowChangeCustomer", "1");
constexpr NumberSettingRow kInputCmmRow = FlagRow("Rir", "CompetingMarketMaker", "0");
constexpr NumberSettingRow kInputPrincipalRow = FlagRow("Input", "DefaultToPrincipal", "0");
constexpr NumberSettingRow kInputAllocAcrossRow = FlagRow("Input", "AllowAllocAcrossOrdersOnTheStreet", "1");
constexpr NumberSettingRow kInputAutoCancelRow = FlagRow("MasterOrder", "AutoCancelOrChange", "0");
constexpr NumberSettingRow kInputRouteAwayRow = FlagRow("Input", "RouteAwayByDefault", "0");
// The four limits are text rows although they hold numbers: Apply() stores the formatted number,
// which can have a fraction, and gives the document just the whole part.
constexpr TextSettingRow kInputShareLimitRow = TextRow("Input", "SingleOrderLimit", "10000");
constexpr TextSettingRow kInputDollarLimitRow = TextRow("Input", "SingleOrderDollarLimit", "500000");
constexpr TextSettingRow kInputAssignmentLimitRow = TextRow("Input", "AssignmentDollarLimit", "500000");
constexpr TextSettingRow kInputFxLimitRow = TextRow("Input", "FxDollarLimit", "1000000");
constexpr NumberSettingRow kInputQuantityCalcRow = FlagRow("Input", "QuantityCalc", "1");
constexpr TextSettingRow kInputFirmRow = TextRow("Rir", "Firm", "DOV");
constexpr TextSettingRow kInputExtraLabelRow = TextRow("Input", "5LetterExtraCustDescription", "Extra");
constexpr TextSettingRow kInputOptionTifRow = TextRow("Input", "OptionTif", "DAY");
constexpr TextSettingRow kInputCancelMinutesRow = TextRow("Input", "OptionTifCxlMin", "0");
constexpr TextSettingRow kInputCancelSecondsRow = TextRow("Input", "OptionTifCxlSec", "0");
constexpr TextSettingRow kInputOpenCloseRow = TextRow("Input", "OptionOpenClose", "None");
constexpr TextSettingRow kInputMaxShowRow = TextRow("Input", "DefaultMaxShow", "100");
constexpr TextSettingRow kInputMaxShowOptionRow = TextRow("Input", "DefaultMaxShowOption", "100");
// The two minimum quantities name no third value here, unlike the maximums above. Empty is a valid
// state for them: QuantityShown() and Apply() both pass empty text through unchanged.
constexpr TextSettingRow kInputMinStockRow = TextRow("Input", "DefaultMinQuantityStock");
constexpr TextSettingRow kInputMinOptionRow = TextRow("Input", "DefaultMinQuantityOption");
// Load() reads this row to decide which boxes are visible; Apply() never writes it.
constexpr NumberSettingRow kInputSupervisorRow = FlagRow("Admin", "Supervisor", "0");
constexpr NumberSettingRow kInputFilterOnRow = FlagRow("Input", "PriceFilterOn", "1");
constexpr NumberSettingRow kInputDisallowFilterRow = FlagRow("Input", "DisallowAbovePriceFilter", "0");
// The filter rows keep the trimmed text as typed, so "0.00" stays "0.00" and is not reformatted
// the way limits and quantities are.
constexpr TextSettingRow kInputRangeRow = TextRow("Input", "PriceFilterRange", "0.00");
constexpr TextSettingRow kInputRangeOtherRow = TextRow("Input", "PriceFilterRangeOther", "0.00");
constexpr TextSettingRow kInputPercentRow = TextRow("Input", "PriceFilterRangePercent", "1.5");
constexpr TextSettingRow kInputPercentOtherRow = TextRow("Input", "PriceFilterRangePercentOther", "2");
constexpr NumberSettingRow kInputLocatedRow = FlagRow("Input", "DefaultToLocated", "0");
constexpr NumberSettingRow kInputBlockLocateRow = FlagRow("Input", "BlockWithNoLocateCode", "0");
constexpr NumberSettingRow kInputLocateRejectRow = FlagRow("Input", "ShowLocateOnReject", "1");
// The same text as the third value of kInputFirmRow. Keep the two equal, or a refused firm code
// and a firm that was never stored would lead to different firms.
constexpr const char kInputDefaultFirm[] = "DOV";
// Limits past this are refused: a double holds every whole number below it.
constexpr double kInputLimitCeiling = 9007199254740992.0;
// The option kind of the time-in-force combo.
constexpr int kInputOptionTifKind = 4;

// Any number but 0 counts as on. A stored 2 therefore ticks the box, and the next Apply() writes
// it back as 1.
bool InputFlag(const NumberSettingRow &row) { return ReadSetting(row) != 0; }

// A quantity edit's text as a number: thousands separators dropped, empty
// as 0.
std::string InputNumberText(const std::string &text) {
  // Trimming comes first so that blanks alone also end up as "0". For example " 1,250 " becomes
  // "1250". Commas are dropped wherever they stand, without a check of the grouping.
  std::string digits = TrimmedCopy(text);
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  return digits.empty() ? std::string("0") : digits;
}

// Logs the reader's own description of the fault and returns the simpler text for the user. The
// label is quoted as it stands, colon included: "FX Money Limit :" must be a number of 0 or more.
// The focus is the id of the control that Apply() in the window moves to.
InputPageModel::Refusal InputNumberRefusal(const dov::NumberError &error, const char *label, int focus) {
  BugOutLog(1, "CPageInput", __LINE__, "OnApply() %s", error.Describe().c_str());
  return {.text = std::string("\"") + label + "\" must be a number of 0 or more.", .focus = focus};
}

} // namespace

// ---- The page without its window.

std::string InputPageModel::QuantityShown(const std::string &stored) {
  // Empty and "0" skip the formatting, so an unset quantity stays distinct from a zero one on the
  // screen.
  if (stored.empty() || stored == "0")
    return stored;
  // Text that cannot be read is shown as stored instead of being replaced, so the user sees what
  // is there and can correct it.
  const auto number = dov::ReadMoney(InputNumberText(stored), "quantity", dov::ReadMode::kPrefix);
  return number ? dov::FormatPriceText(*number) : stored;
}

// Only reads; nothing is written for a missing setting. A setting added to the page needs its line
// here, in OnInitDialog(), in Read() and in InputPageModel::Apply(), since no loop ties the four
// together.
InputFields InputPageModel::Load() {
  InputFields f;
  f.tabByDefault = InputFlag(kInputTabRow);
  f.showExtraCustomerField = InputFlag(kInputExtraFieldRow);
  f.disallowAboveLimit = InputFlag(kInputDisallowLimitRow);
  f.allowChangeCustomer = InputFlag(kInputChangeCustomerRow);
  f.competingMarketMaker = InputFlag(kInputCmmRow);
  f.defaultToPrincipal = InputFlag(kInputPrincipalRow);
  f.allowAllocAcross = InputFlag(kInputAllocAcrossRow);
  f.autoCancelOrChange = InputFlag(kInputAutoCancelRow);
  f.routeAwayByDefault = InputFlag(kInputRouteAwayRow);
  f.singleOrderLimit = QuantityShown(ReadSetting(kInputShareLimitRow));
  f.singleOrderDollarLimit = QuantityShown(ReadSetting(kInputDollarLimitRow));
  f.assignmentDollarLimit = QuantityShown(ReadSetting(kInputAssignmentLimitRow));
  f.fxDollarLimit = QuantityShown(ReadSetting(kInputFxLimitRow));
  f.quantityCalc = InputFlag(kInputQuantityCalcRow);
  f.firm = ReadSetting(kInputFirmRow);
  f.extraDescription = ReadSetting(kInputExtraLabelRow);
  f.optionTif = ReadSetting(kInputOptionTifRow);
  f.cancelMinutes = ReadSetting(kInputCancelMinutesRow);
  f.cancelSeconds = ReadSetting(kInputCancelSecondsRow);
  f.openClose = ReadSetting(kInputOpenCloseRow);
  f.maxShow = QuantityShown(ReadSetting(kInputMaxShowRow));
  f.maxShowOption = QuantityShown(ReadSetting(kInputMaxShowOptionRow));
  f.minQuantityStock = QuantityShown(ReadSetting(kInputMinStockRow));
  f.minQuantityOption = QuantityShown(ReadSetting(kInputMinOptionRow));
  f.supervisor = InputFlag(kInputSupervisorRow);
  f.priceFilterOn = InputFlag(kInputFilterOnRow);
  f.disallowAbovePriceFilter = InputFlag(kInputDisallowFilterRow);
  f.range = ReadSetting(kInputRangeRow);
  f.rangeOther = ReadSetting(kInputRangeOtherRow);
  f.percent = ReadSetting(kInputPercentRow);
  f.percentOther = ReadSetting(kInputPercentOtherRow);
  f.defaultToLocated = InputFlag(kInputLocatedRow);
  f.blockWithNoLocateCode = InputFlag(kInputBlockLocateRow);
  f.showLocateOnReject = InputFlag(kInputLocateRejectRow);
  return f;
}

// There is no rollback. Suppose the FX limit is refused: the flags and the three limits before it
// are already in the settings, while the firm, the quantities and the price filter keep their old
// values. keysWritten lists exactly the rows written up to that point, as "Section/Key", such as
// "Rir/TabByDefault".
InputPageModel::ApplyResult InputPageModel::Apply(const InputFields &f, InputPageView &station) {
  ApplyResult result;
  // Starts from the station's present values so that fields the page does not set, or does not
  // reach because of a refusal, go back unchanged.
  InputDocumentValues doc = station.DocumentValues();
  const auto flag = [&result](const NumberSettingRow &row, bool on) {
    WriteSetting(row, on ? 1 : 0);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto text = [&result](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  // The document takes what was written, also when a later value is refused.
  const auto refuse = [&result, &station, &doc](Refusal refusal) {
    // This has to happen on the refusal path too, because the call at the end of the method is not
    // reached. The lambda then returns a copy of result, so the list of written keys travels
    // together with the refusal.
    station.SetDocumentValues(doc);
    result.refusal = std::move(refusal);
    return result;
  };

  flag(kInputTabRow, f.tabByDefault);
  // The three settings with a setter of their own reach the station at once, right after their row
  // is written. They are not part of doc and so do not wait for SetDocumentValues().
  station.SetTabByDefault(f.tabByDefault);
  flag(kInputExtraFieldRow, f.showExtraCustomerField);
  station.SetExtraCustomerField(f.showExtraCustomerField);
  flag(kInputDisallowLimitRow, f.disallowAboveLimit);
  doc.disallowAboveLimit = f.disallowAboveLimit;
  // This flag goes to the settings alone, with neither a setter nor a doc field. The same holds
  // for the principal and allocation flags below.
  flag(kInputChangeCustomerRow, f.allowChangeCustomer);
  flag(kInputCmmRow, f.competingMarketMaker);
  station.SetCompetingMarketMaker(f.competingMarketMaker);
  flag(kInputPrincipalRow, f.defaultToPrincipal);
  flag(kInputAllocAcrossRow, f.allowAllocAcross);
  flag(kInputAutoCancelRow, f.autoCancelOrChange);
  doc.autoCancelOrChange = f.autoCancelOrChange;
  flag(kInputRouteAwayRow, f.routeAwayByDefault);
  doc.routeAwayByDefault = f.routeAwayByDefault;

  struct Limit {
    const std::string &typed;
    const TextSettingRow &row;
    const char *label;
    int focus;
  };
  // The order counts: wholes is filled by the same index and unpacked by number after the loop.
  // Inserting or moving an entry means changing those lines and the size of wholes as well. It
  // also sets which of several bad limits is reported, namely the first.
  const Limit limits[] = {
      {f.singleOrderLimit, kInputShareLimitRow, "Single Order Share Limit :", CPageInput::kShareLimit},
      {f.singleOrderDollarLimit, kInputDollarLimitRow, "Single Order Money Limit :", CPageInput::kDollarLimit},
      {f.assignmentDollarLimit, kInputAssignmentLimitRow,
       "Option Assignment Money Limit :", CPageInput::kAssignmentLimit},
      {f.fxDollarLimit, kInputFxLimitRow, "FX Money Limit :", CPageInput::kFxLimit},
  };
  int64_t wholes[4] = {};
  for (size_t i = 0; i < std::size(limits); ++i) {
    const Limit &limit = limits[i];
    // Reads the text without its commas, and an emptied limit as 0. The row's key is passed along
    // as the field name for the error.
    const auto number = dov::ReadMoney(InputNumberText(limit.typed), limit.row.key);
    if (!number)
      return refuse(InputNumberRefusal(number.error(), limit.label, limit.focus));
    // The limits hold whole amounts: the part before the point.
    const double whole = std::trunc(*number);
    if (whole < 0 || whole >= kInputLimitCeiling)
      return refuse(
          InputNumberRefusal({.field = limit.row.key,
                              .text = limit.typed.substr(0, 40),
                              .fault = whole < 0 ? dov::NumberFault::kNegative : dov::NumberFault::kOutOfRange},
                             limit.label, limit.focus));
    // The setting keeps the fraction that the document loses: with 10000.75 typed, the row gets
    // the formatted 10000.75 and wholes gets 10000. The range check above must come before the
    // cast, since converting a double that does not fit int64_t is undefined behaviour in C++.
    text(limit.row, TrimmedCopy(dov::FormatPriceText(*number)));
    wholes[i] = static_cast<int64_t>(whole);
  }
  // The share limit stays a whole number in the document, while the three money limits are turned
  // back into double. That is exact, because the ceiling keeps them in the range where a double
  // holds every whole number.
  doc.singleOrderLimit = wholes[0];
  doc.singleOrderDollarLimit = static_cast<double>(wholes[1]);
  doc.assignmentDollarLimit = static_cast<double>(wholes[2]);
  doc.fxDollarLimit = static_cast<double>(wholes[3]);

  flag(kInputQuantityCalcRow, f.quantityCalc);
  doc.quantityCalc = f.quantityCalc;
  // A firm code is three characters after trimming, in capitals. " abc " becomes "ABC"; "AB" or an
  // empty edit falls back to the default firm without a message.
  std::string firm = UpperCopy(TrimmedCopy(f.firm));
  if (firm.size() != 3)
    firm = kInputDefaultFirm;
  text(kInputFirmRow, firm);
  doc.firm = firm;
  const std::string extra = TrimmedCopy(f.extraDescription);
  // An emptied label is stored as "Extra", so the setting never ends up blank through this page.
  text(kInputExtraLabelRow, extra.empty() ? std::string("Extra") : extra);

  // Empty here means that nothing was selected in the combo, as Read() reports it. The same goes
  // for the open/close choice, which falls back to "None".
  text(kInputOptionTifRow, f.optionTif.empty() ? std::string("DAY") : f.optionTif);
  text(kInputCancelMinutesRow, f.cancelMinutes);
  text(kInputCancelSecondsRow, f.cancelSeconds);
  text(kInputOpenCloseRow, f.openClose.empty() ? std::string("None") : f.openClose);

  struct Quantity {
    const std::string &typed;
    const TextSettingRow &row;
    int focus;
  };
  const Quantity quantities[] = {{f.maxShow, kInputMaxShowRow, CPageInput::kMaxShow},
                                 {f.maxShowOption, kInputMaxShowOptionRow, CPageInput::kMaxShowOption},
                                 {f.minQuantityStock, kInputMinStockRow, CPageInput::kMinQuantityStock},
                                 {f.minQuantityOption, kInputMinOptionRow, CPageInput::kMinQuantityOption}};
  for (const Quantity &quantity : quantities) {
    const std::string typed = TrimmedCopy(quantity.typed);
    // Mirrors QuantityShown(): empty is stored as empty and not as 0, so clearing a quantity
    // survives the next Load().
    if (typed.empty() || typed == "0") {
      text(quantity.row, typed);
      continue;
    }
    // A number that reads well but is negative has no error of its own, so one is made for it
    // below. The text typed goes into that error for the log, and the row's key serves as the
    // label because these entries carry none.
    const auto number = dov::ReadMoney(InputNumberText(typed), quantity.row.key);
    if (!number || *number < 0)
      return refuse(InputNumberRefusal(
          number ? dov::NumberError{.field = quantity.row.key, .text = typed, .fault = dov::NumberFault::kNegative}
                 : number.error(),
          quantity.row.key, quantity.focus));
    text(quantity.row, dov::FormatPriceText(*number));
  }
  // Comes after the option time in force, open/close and quantity rows, so they are all stored by
  // the time the station is told. A refused limit or quantity returns before this call.
  station.ReloadOptionPointNClicks();

  flag(kInputFilterOnRow, f.priceFilterOn);
  doc.priceFilterOn = f.priceFilterOn;
  flag(kInputDisallowFilterRow, f.disallowAbovePriceFilter);
  doc.disallowAbovePriceFilter = f.disallowAbovePriceFilter;

  struct Range {
    const std::string &typed;
    const TextSettingRow &row;
    double &value;
    const char *label;
    int focus;
  };
  // The value member refers straight into doc. If the second range is refused, the first is
  // therefore already in doc and reaches the station through refuse(). Both entries have the same
  // label, so it is the focus that shows the user which of the two edits is meant.
  const Range money[] = {
      {f.range, kInputRangeRow, doc.priceFilterRange, "$ Range (+/-) :", CPageInput::kRange},
      {f.rangeOther, kInputRangeOtherRow, doc.priceFilterRangeOther, "$ Range (+/-) :", CPageInput::kRangeOther}};
  for (const Range &range : money) {
    std::string typed = TrimmedCopy(range.typed);
    if (typed.empty())
      typed = "0";
    const auto number = dov::ReadMoney(typed, range.row.key);
    if (!number)
      return refuse(InputNumberRefusal(number.error(), range.label, range.focus));
    // Stores the text and not the number, so the form the user typed comes back on the next
    // opening. The number goes to the document only.
    text(range.row, typed);
    range.value = *number;
  }
  // The label is empty because a refused percentage has a fixed message and does not go through
  // InputNumberRefusal().
  const Range percents[] = {
      {f.percent, kInputPercentRow, doc.priceFilterRangePercent, "", CPageInput::kPercent},
      {f.percentOther, kInputPercentOtherRow, doc.priceFilterRangePercentOther, "", CPageInput::kPercentOther}};
  for (const Range &range : percents) {
    std::string typed = TrimmedCopy(range.typed);
    if (typed.empty())
      typed = "0";
    const auto number = dov::ReadMoney(typed, range.row.key);
    // The test for a failed read must stand first, since the other two read the value. 0 and 100
    // themselves are accepted, and an empty edit has become "0" by now, the value that the note on
    // the page describes as turning the check off.
    if (!number || *number < 0 || *number > 100) {
      // Only an unreadable text has an error to log; a number out of range gets the message alone.
      if (!number)
        BugOutLog(1, "CPageInput", __LINE__, "OnApply() %s", number.error().Describe().c_str());
      return refuse(Refusal{.text = "Please enter a number between 1 and 100.", .focus = range.focus});
    }
    text(range.row, typed);
    range.value = *number;
  }

  flag(kInputLocatedRow, f.defaultToLocated);
  doc.defaultToLocated = f.defaultToLocated;
  flag(kInputBlockLocateRow, f.blockWithNoLocateCode);
  doc.blockWithNoLocateCode = f.blockWithNoLocateCode;
  flag(kInputLocateRejectRow, f.showLocateOnReject);
  doc.showLocateOnReject = f.showLocateOnReject;
  // One call hands over everything gathered in doc, after the last value has passed its check.
  station.SetDocumentValues(doc);
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPageInput::Template() {
  // A function-local static: the lambda runs once, on the first call, and later calls return the
  // same template. The constructor binds to this reference, so it must not be a temporary.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Input";
    t.cx = 400;
    t.cy = 300;
    // Despite its name this is the kCsRight style and nothing more. Whether the text is a number
    // is decided in InputPageModel::Apply().
    const uint32_t digits = plat::kCsRight;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "", 7, 4, 190, 150),
        Ctl(kTabByDefault, ControlKind::kCheck, "Tab by Default", 14, 14, 80, 10),
        Ctl(kDefaultToPrincipal, ControlKind::kCheck, "Default to Principal", 100, 14, 90, 10),
        Ctl(kCompetingMarketMaker, ControlKind::kCheck, "Competing Market Maker", 14, 26, 100, 10),
        Ctl(kDefaultToLocated, ControlKind::kCheck, "Default to Located", 14, 38, 80, 10),
        Ctl(kBlockNoLocate, ControlKind::kCheck, "Block with no Locate Code", 100, 38, 94, 10),
        Ctl(kLocateOnReject, ControlKind::kCheck, "Offer Locate on Reject", 14, 50, 90, 10),
        Ctl(kRouteAway, ControlKind::kCheck, "By Default Instruct Not to Route Away ", 14, 62, 176, 10),
        Ctl(kAllocAcross, ControlKind::kCheck, "Allow Allocation across Orders on the Street", 14, 74, 176, 10),
        Ctl(kAutoCancelChange, ControlKind::kCheck, "Automatic Cancel/Change Manual Master Orders", 14, 86, 176, 10),
        Ctl(kAllowChangeCustomer, ControlKind::kCheck, "Allow Change Customer", 14, 98, 90, 10),
        Ctl(kChangeExchange, ControlKind::kButton, "Change E&xchange", 120, 96, 70, 13),
        Ctl(-1, ControlKind::kStatic, "Firm :", 14, 116, 30, 9),
        Ctl(kFirm, ControlKind::kEdit, "", 46, 114, 30, 12, plat::kCsUpper, 3),
        Ctl(-1, ControlKind::kStatic, "Extra Customer Label :", 84, 116, 76, 9),
        Ctl(kExtraLabel, ControlKind::kEdit, "", 160, 114, 30, 12, 0, 5),
        Ctl(kShowExtraField, ControlKind::kCheck, "Show Extra Customer Field", 14, 132, 110, 10),
        Ctl(-1, ControlKind::kGroup, "", 7, 158, 190, 86),
        Ctl(kDisallowAboveLimit, ControlKind::kCheck, "Disallow Above Quantity and Money Limits", 14, 166, 176, 10),
        Ctl(-1, ControlKind::kStatic, "Single Order Share Limit :", 14, 182, 100, 9),
        Ctl(kShareLimit, ControlKind::kEdit, "", 116, 180, 56, 12, digits, 16),
        Ctl(-1, ControlKind::kStatic, "Single Order Money Limit :", 14, 196, 100, 9),
        Ctl(kDollarLimit, ControlKind::kEdit, "", 116, 194, 56, 12, digits, 16),
        Ctl(kDollarUnit, ControlKind::kStatic, "", 174, 196, 20, 9),
        Ctl(-1, ControlKind::kStatic, "FX Money Limit :", 14, 210, 100, 9),
        Ctl(kFxLimit, ControlKind::kEdit, "", 116, 208, 56, 12, digits, 16),
        Ctl(kFxUnit, ControlKind::kStatic, "", 174, 210, 20, 9),
        Ctl(-1, ControlKind::kStatic, "Option Assignment Money Limit :", 14, 224, 100, 9),
        Ctl(kAssignmentLimit, ControlKind::kEdit, "", 116, 222, 56, 12, digits, 16),
        Ctl(kAssignmentUnit, ControlKind::kStatic, "", 174, 224, 20, 9),
        Ctl(-1, ControlKind::kStatic, "Default Option TIF :", 14, 252, 70, 9),
        Ctl(kOptionTif, ControlKind::kDropList, "", 86, 250, 40, 80),
        Ctl(kCancelMinutes, ControlKind::kEdit, "", 130, 250, 18, 12, digits, 3),
        Ctl(kMinutesLabel, ControlKind::kStatic, "M", 150, 252, 8, 9),
        Ctl(kCancelSeconds, ControlKind::kEdit, "", 160, 250, 18, 12, digits, 3),
        Ctl(kSecondsLabel, ControlKind::kStatic, "S", 180, 252, 8, 9),
        Ctl(-1, ControlKind::kStatic, "Default Option O/C :", 14, 268, 70, 9),
        Ctl(kOpenClose, ControlKind::kDropList, "", 86, 266, 40, 60),
        Ctl(-1, ControlKind::kStatic,
            "Incorrect indication of open/close can lead to large monetary losses.  Please call KTW for details.", 130,
            264, 66, 30),
        Ctl(-1, ControlKind::kGroup, "Price Filter", 203, 4, 190, 104),
        Ctl(kFilterOn, ControlKind::kCheck, "Filter ON", 210, 14, 60, 10),
        Ctl(kDisallowAboveFilter, ControlKind::kCheck, "Disallow above Limits", 280, 14, 100, 10),
        Ctl(kStockHead, ControlKind::kStatic, "Stock", 290, 28, 40, 9),
        Ctl(kOtherHead, ControlKind::kStatic, "Other", 336, 28, 40, 9),
        Ctl(kMoneyLabel, ControlKind::kStatic, "$ Range (+/-) :", 210, 40, 76, 9),
        Ctl(kRange, ControlKind::kEdit, "", 290, 38, 40, 12, digits),
        Ctl(kRangeOther, ControlKind::kEdit, "", 336, 38, 40, 12, digits),
        Ctl(kPercentLabel, ControlKind::kStatic, "% Range (+/-) :", 210, 54, 76, 9),
        Ctl(kPercent, ControlKind::kEdit, "", 290, 52, 40, 12, digits),
        Ctl(kPercentOther, ControlKind::kEdit, "", 336, 52, 40, 12, digits),
        Ctl(-1, ControlKind::kStatic, "Applies ONLY to limit orders (not OB, STP, MKT, CROSS).", 210, 70, 176, 9),
        Ctl(-1, ControlKind::kStatic, "Setting a price filter value to zero turns OFF that check.", 210, 84, 176, 18),
        Ctl(kQuantityCalc, ControlKind::kCheck, "Quantity Multiplier** :", 210, 116, 120, 10),
        Ctl(kNumberPadNote, ControlKind::kStatic, "** Only on number pad entry screens", 210, 128, 176, 9),
        Ctl(-1, ControlKind::kGroup, "Default Max Show Quantity", 203, 142, 190, 30),
        Ctl(-1, ControlKind::kStatic, "Stock:", 210, 156, 26, 9),
        Ctl(kMaxShow, ControlKind::kEdit, "", 238, 154, 50, 12, digits, 16),
        Ctl(-1, ControlKind::kStatic, "Option:", 296, 156, 28, 9),
        Ctl(kMaxShowOption, ControlKind::kEdit, "", 326, 154, 50, 12, digits, 16),
        Ctl(-1, ControlKind::kGroup, "Default Min Quantity", 203, 176, 190, 30),
        Ctl(-1, ControlKind::kStatic, "Stock:", 210, 190, 26, 9),
        Ctl(kMinQuantityStock, ControlKind::kEdit, "", 238, 188, 50, 12, digits, 16),
        Ctl(kMinQuantityOptionLabel, ControlKind::kStatic, "Option:", 296, 190, 28, 9, plat::kCsHidden),
        Ctl(kMinQuantityOption, ControlKind::kEdit, "", 326, 188, 50, 12, digits | plat::kCsHidden, 16),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 233, 280, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 287, 280, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 341, 280, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// Find() is dereferenced without a test, so the context must offer an InputPageView.
// OpenInputPage() looks for it before it asks for the page.
CPageInput::CPageInput(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<InputPageView>()) {
  for (int box : {kTabByDefault, kShowExtraField, kDisallowAboveLimit, kAllowChangeCustomer, kCompetingMarketMaker,
                  kDefaultToPrincipal, kAllocAcross, kQuantityCalc, kDisallowAboveFilter, kRouteAway, kDefaultToLocated,
                  kAutoCancelChange, kLocateOnReject})
    OnCommand(box, [this] { Modified(); });
  for (int edit : {kFirm, kShareLimit, kDollarLimit, kExtraLabel, kAssignmentLimit})
    OnCommand(
        edit, [this] { Modified(); }, plat::kEnChange);
  OnCommand(
      kOpenClose, [this] { Modified(); }, plat::kCbnSelChange);
  // Unlike the open/close combo, this one also governs other controls: the minutes and seconds are
  // shown or hidden and blanked before the page is marked as changed.
  OnCommand(
      kOptionTif,
      [this] {
        OnOptionTifChanged();
        Modified();
      },
      plat::kCbnSelChange);
  OnCommand(kFilterOn, [this] { EnableFilter(); });
  OnCommand(kChangeExchange, [this] { m_station.EditPrimaryExchange(GetSafeHwnd()); });
  // The result is dropped because the Apply button leaves the window open either way. OnOK() is
  // the caller that depends on it.
  OnCommand(kApply, [this] { Apply(); });
}

// Fills the controls in an order that matters in a few places: a handler that reads a control runs
// after that control is set, and one that clears edits runs before they are filled.
bool CPageInput::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const InputFields f = InputPageModel::Load();
  plat::ControlSurface &s = Surface();
  const auto check = [&s](int id, bool on) { s.SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); };
  check(kTabByDefault, f.tabByDefault);
  check(kShowExtraField, f.showExtraCustomerField);
  check(kDisallowAboveLimit, f.disallowAboveLimit);
  check(kAllowChangeCustomer, f.allowChangeCustomer);
  check(kCompetingMarketMaker, f.competingMarketMaker);
  check(kDefaultToPrincipal, f.defaultToPrincipal);
  check(kAllocAcross, f.allowAllocAcross);
  check(kAutoCancelChange, f.autoCancelOrChange);
  check(kRouteAway, f.routeAwayByDefault);
  check(kQuantityCalc, f.quantityCalc);
  s.SetText(kShareLimit, f.singleOrderLimit);
  s.SetText(kDollarLimit, f.singleOrderDollarLimit);
  s.SetText(kAssignmentLimit, f.assignmentDollarLimit);
  s.SetText(kFxLimit, f.fxDollarLimit);
  // The limit is still shown when the edit is disabled, and Read() still collects it, so Apply()
  // writes the shown value back.
  s.Enable(kFxLimit, m_station.FxTradingEnabled());
  const std::string currency = m_station.BaseCurrency();
  // The three money limits carry the currency as their unit; the share limit has none.
  for (int unit : {kDollarUnit, kFxUnit, kAssignmentUnit})
    s.SetText(unit, currency);
  s.SetText(kFirm, f.firm);
  s.SetText(kExtraLabel, f.extraDescription);

  s.ResetContent(kOptionTif);
  for (const std::string &word : TifChoices().GetTifList(kInputOptionTifKind))
    s.AddString(kOptionTif, word);
  // Selects the first entry that begins with the stored text, ignoring case, so a stored "day"
  // finds "DAY". rfind() with position 0 tests the start of the entry only. Empty text matches the
  // first entry. Without a match nothing is selected here, and if Read() then finds no selection,
  // Apply() stores its fallback word.
  const auto selectPrefix = [&s](int id, const std::string &stored) {
    const std::string wanted = UpperCopy(stored);
    for (int i = 0; i < s.GetCount(id); ++i)
      if (UpperCopy(s.GetItemText(id, i)).rfind(wanted, 0) == 0) {
        s.SetCurSel(id, i);
        return;
      }
  };
  selectPrefix(kOptionTif, f.optionTif);
  // Called directly to bring the minutes and seconds in line with the loaded choice. It blanks
  // both edits, so it must stay above the two lines that fill them; the other way round the stored
  // times would be lost on opening.
  OnOptionTifChanged();
  s.SetText(kCancelMinutes, f.cancelMinutes);
  s.SetText(kCancelSeconds, f.cancelSeconds);
  s.ResetContent(kOpenClose);
  for (const std::string &choice : InputPageModel::OpenCloseChoices())
    s.AddString(kOpenClose, choice);
  selectPrefix(kOpenClose, f.openClose);

  s.SetText(kMaxShow, f.maxShow);
  s.SetText(kMaxShowOption, f.maxShowOption);
  s.SetText(kMinQuantityStock, f.minQuantityStock);
  s.SetText(kMinQuantityOption, f.minQuantityOption);
  // No control on the page shows this value, so it is kept in a member for Read() to put back into
  // the fields.
  m_supervisor = f.supervisor;
  // Hiding does not clear the boxes. They were ticked from the settings above, so an Apply() by a
  // user who cannot see them writes the loaded values back.
  s.Show(kDisallowAboveLimit, f.supervisor);
  s.Show(kAllowChangeCustomer, f.supervisor);

  check(kFilterOn, f.priceFilterOn);
  check(kDisallowAboveFilter, f.disallowAbovePriceFilter);
  s.SetText(kRange, f.range);
  s.SetText(kRangeOther, f.rangeOther);
  s.SetText(kPercent, f.percent);
  s.SetText(kPercentOther, f.percentOther);
  // Reads the filter box, so it must follow the line that ticks it.
  EnableFilter();

  check(kDefaultToLocated, f.defaultToLocated);
  check(kBlockNoLocate, f.blockWithNoLocateCode);
  check(kLocateOnReject, f.showLocateOnReject);
  // As with the supervisor's boxes, these three are filled first and hidden afterwards, which
  // keeps their stored values through an Apply().
  const InputLocateCustomers locate = m_station.LocateCustomers();
  s.Show(kDefaultToLocated, locate.selfLocate);
  s.Show(kBlockNoLocate, locate.selfLocate);
  s.Show(kLocateOnReject, locate.inHouse);
  // 7 points at the screen's 96 dots per inch.
  s.SetFont(kNumberPadNote, {.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false});
  // Stays last, together with disabling the button: if filling the controls set off Modified(),
  // the page would otherwise open as already changed.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// Serves both the user's choice and the first filling by OnInitDialog(). The edits are blanked
// whatever the choice is: going from "GFT" to "DAY" and back leaves minutes and seconds empty, and
// no time stays behind in the hidden edits.
void CPageInput::OnOptionTifChanged() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kOptionTif);
  // GetCurSel() is below 0 when nothing is selected; testing it first keeps GetItemText() from
  // being asked for such an index.
  const bool timed = chosen >= 0 && s.GetItemText(kOptionTif, chosen) == "GFT";
  for (int id : {kCancelMinutes, kMinutesLabel, kCancelSeconds, kSecondsLabel})
    s.Show(id, timed);
  s.SetText(kCancelMinutes, "");
  s.SetText(kCancelSeconds, "");
}

// Greys out everything that belongs to the filter except its own switch, which has to stay usable
// to turn it on again. The disabled edits keep their text, and Read() still collects it.
void CPageInput::EnableFilter() {
  plat::ControlSurface &s = Surface();
  const bool on = s.GetCheck(kFilterOn) == plat::kBstChecked;
  for (int id : {kDisallowAboveFilter, kStockHead, kOtherHead, kMoneyLabel, kPercentLabel, kRange, kRangeOther,
                 kPercent, kPercentOther})
    s.Enable(id, on);
}

void CPageInput::Modified() {
  m_modified = true;
  // The flag is set in any case, but the button can be reached only while the page has a surface.
  if (HasSurface())
    Surface().Enable(kApply, true);
}

// The reverse of OnInitDialog(). Texts are returned as they stand in the controls; trimming and
// checking are left to InputPageModel::Apply(). A field left out here would be applied with its
// InputFields default and overwrite the stored setting.
InputFields CPageInput::Read() const {
  const plat::ControlSurface &s = Surface();
  const auto ticked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  // No selection gives empty text, which Apply() turns into "DAY" or "None".
  const auto chosen = [&s](int id) {
    const int index = s.GetCurSel(id);
    return index >= 0 ? s.GetItemText(id, index) : std::string();
  };
  InputFields f;
  f.tabByDefault = ticked(kTabByDefault);
  f.showExtraCustomerField = ticked(kShowExtraField);
  f.disallowAboveLimit = ticked(kDisallowAboveLimit);
  f.allowChangeCustomer = ticked(kAllowChangeCustomer);
  f.competingMarketMaker = ticked(kCompetingMarketMaker);
  f.defaultToPrincipal = ticked(kDefaultToPrincipal);
  f.allowAllocAcross = ticked(kAllocAcross);
  f.autoCancelOrChange = ticked(kAutoCancelChange);
  f.routeAwayByDefault = ticked(kRouteAway);
  f.singleOrderLimit = s.GetText(kShareLimit);
  f.singleOrderDollarLimit = s.GetText(kDollarLimit);
  f.assignmentDollarLimit = s.GetText(kAssignmentLimit);
  f.fxDollarLimit = s.GetText(kFxLimit);
  f.quantityCalc = ticked(kQuantityCalc);
  f.firm = s.GetText(kFirm);
  f.extraDescription = s.GetText(kExtraLabel);
  f.optionTif = chosen(kOptionTif);
  f.cancelMinutes = s.GetText(kCancelMinutes);
  f.cancelSeconds = s.GetText(kCancelSeconds);
  f.openClose = chosen(kOpenClose);
  f.maxShow = s.GetText(kMaxShow);
  f.maxShowOption = s.GetText(kMaxShowOption);
  f.minQuantityStock = s.GetText(kMinQuantityStock);
  f.minQuantityOption = s.GetText(kMinQuantityOption);
  f.supervisor = m_supervisor;
  f.priceFilterOn = ticked(kFilterOn);
  f.disallowAbovePriceFilter = ticked(kDisallowAboveFilter);
  f.range = s.GetText(kRange);
  f.rangeOther = s.GetText(kRangeOther);
  f.percent = s.GetText(kPercent);
  f.percentOther = s.GetText(kPercentOther);
  f.defaultToLocated = ticked(kDefaultToLocated);
  f.blockWithNoLocateCode = ticked(kBlockNoLocate);
  f.showLocateOnReject = ticked(kLocateOnReject);
  return f;
}

// Returns true only when every value was accepted. The outcome is kept in m_lastApply, replacing
// that of the previous attempt.
bool CPageInput::Apply() {
  m_lastApply = InputPageModel::Apply(Read(), m_station);
  plat::ControlSurface &s = Surface();
  // The early return leaves m_modified and the Apply button as they were, so the user can correct
  // the focused control and try again. The next attempt writes all rows from the start, including
  // those already stored this time.
  if (const auto &refusal = m_lastApply.refusal) {
    MessageBox(refusal->text, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    s.SetFocus(refusal->focus);
    return false;
  }
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// After a refusal the window stays open with the typed values still in it.
void CPageInput::OnOK() {
  if (Apply())
    DestroyWindow();
}

// Looks up the station before the page is made, because the constructor relies on finding it. The
// last argument is the text that goes with a missing station.
bool OpenInputPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPageInput>(context, context.Find<InputPageView>() != nullptr, "CPageInput",
                                          "OpenInputPage() the station's order-entry settings are not there");
}

} // namespace qel
