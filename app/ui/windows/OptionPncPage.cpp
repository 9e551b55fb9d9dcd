/*
 * Loads, shows, checks and stores the option point-and-click settings. OptionPncPageModel turns
 * stored settings into an OptionPncFields and back without a window, and CPageOptionPointNClick
 * moves those fields into and out of its controls. Opening the page runs Load and fills the
 * controls; Apply and OK read the controls back and pass them to the model, which writes as it
 * goes and stops at the first refused value. The initials for suppressed warnings and the grid
 * font take another path and are stored as soon as they are given. The station supplies the
 * linkage entries and is told of the changes that it has to take over.
 */
#include "app/ui/windows/OptionPncPage.h"

#include <algorithm>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/controls/TIFComboBox.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "app/ui/windows/SymbolOverrideList.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Each row below ties a section and key to its default, and numbers also to their limits. Load and
// Apply share the rows, so a key or default changed here changes both directions at once.
constexpr const char kOptionPncSection[] = "OptionPointNClick";
constexpr NumberSettingRow kOptionPncAlwaysOnTopRow = FlagRow(kOptionPncSection, "AlwaysOnTop", "0");
constexpr TextSettingRow kOptionPncSchemeRow = TextRow(kOptionPncSection, "ColorScheme", "Single");
constexpr NumberSettingRow kOptionPncConfirmRow = FlagRow(kOptionPncSection, "ConfirmHitBidTakeOffer", "1");
constexpr NumberSettingRow kOptionPncSuppressAllRow = FlagRow(kOptionPncSection, "HBTOSuppressAllWarning", "0");
// Holds the initials given when all price warnings are suppressed. OnSuppressAll writes it; Load
// and Apply leave it alone.
constexpr TextSettingRow kOptionPncSuppressAllIdRow = TextRow(kOptionPncSection, "HBTOSuppressAllWarningID");
constexpr NumberSettingRow kOptionPncEmbedRow = FlagRow(kOptionPncSection, "EmbedNewOrder", "1");
constexpr NumberSettingRow kOptionPncPositionRow = FlagRow(kOptionPncSection, "Position", "1");
constexpr NumberSettingRow kOptionPncVolTheoRow = FlagRow(kOptionPncSection, "VolTheoPriceDelta", "0");
constexpr NumberSettingRow kOptionPncSummaryRow = FlagRow(kOptionPncSection, "PositionSummary", "0");
constexpr NumberSettingRow kOptionPncImpliedRow = FlagRow(kOptionPncSection, "ImpliedVolAndDelta", "1");
constexpr NumberSettingRow kOptionPncInterestRow = FlagRow(kOptionPncSection, "OpenInterest", "1");
constexpr NumberSettingRow kOptionPncVolumeRow = FlagRow(kOptionPncSection, "Volume", "1");
constexpr NumberSettingRow kOptionPncConversionRow = FlagRow(kOptionPncSection, "ConversionReversePrice", "0");
constexpr NumberSettingRow kOptionPncConversionSizeRow = FlagRow(kOptionPncSection, "ConversionReverseSize", "0");
// The limits admit each 32-bit number, but Load takes 1 alone as abbreviated.
constexpr NumberSettingRow kOptionPncAbbreviateRow =
    NumberRow(kOptionPncSection, "AbbreviateSeriesName", "0", -2147483648LL, 2147483647LL);
constexpr TextSettingRow kOptionPncLinkageRow = TextRow(kOptionPncSection, "LinkageEntries");
constexpr TextSettingRow kOptionPncInitialRow = TextRow(kOptionPncSection, "InitialQuantity", "10");
constexpr TextSettingRow kOptionPncIncrementRow = TextRow(kOptionPncSection, "IncrementQuantity", "10");
// The lower limit must stay below zero, because the range "All" is stored as -1.
constexpr NumberSettingRow kOptionPncRangeRow =
    NumberRow(kOptionPncSection, "DefaultRange", "2", -2147483648LL, 2147483647LL);
constexpr TextSettingRow kOptionPncDisplayRow = TextRow(kOptionPncSection, "DefaultDisplay", "Best");
constexpr TextSettingRow kOptionPncMaxShowRow = TextRow(kOptionPncSection, "MaxShowQuantity");
// The key is the stored name, spelling included; changing it would leave values stored earlier
// unread.
constexpr TextSettingRow kOptionPncHitMaxRow = TextRow(kOptionPncSection, "HidBidTakeOfferMaxQty", "100");
// The key is a stem: Load and Apply add a number from 1 up, as in HitBidTakeOfferDest1.
constexpr TextSettingRow kOptionPncDestRow = TextRow(kOptionPncSection, "HitBidTakeOfferDest");
// Serves all the exchanges in RouteTable(), which supplies the key for each; the key given here is
// the one for ISE.
constexpr TextSettingRow kOptionPncRouteRow = TextRow(kOptionPncSection, "DefaultISEDir");
constexpr NumberSettingRow kOptionPncHighFrequencyRow = FlagRow(kOptionPncSection, "HighFrequencySweep", "1");
constexpr TextSettingRow kOptionPncTifRow = TextRow(kOptionPncSection, "HitBidTakeOfferTif", "DAY");
constexpr TextSettingRow kOptionPncCancelMinutesRow = TextRow(kOptionPncSection, "HitBidTakeOfferTifCxlMin", "0");
constexpr TextSettingRow kOptionPncCancelSecondsRow = TextRow(kOptionPncSection, "HitBidTakeOfferTifCxlSec", "0");
constexpr NumberSettingRow kOptionPncWarnResetRow = FlagRow(kOptionPncSection, "HBTOWarnOnResetBeforeCompleted", "0");
constexpr NumberSettingRow kOptionPncCountWarningRow = FlagRow(kOptionPncSection, "HBTOCountWarning", "0");
constexpr TextSettingRow kOptionPncGridFaceRow = TextRow(kOptionPncSection, "GridTypeFace", "Arial");
// The size is kept in tenths of a point: the default 80 is 8 points, and the limits 1 and 7200 are
// 0.1 and 720 points.
constexpr NumberSettingRow kOptionPncGridSizeRow = NumberRow(kOptionPncSection, "GridPointSize", "80", 1, 7200);
constexpr NumberSettingRow kOptionPncGridBoldRow = FlagRow(kOptionPncSection, "GridFontBold", "0");
constexpr NumberSettingRow kOptionPncGridItalicRow = FlagRow(kOptionPncSection, "GridFontItalic", "0");
// This pair is kept in the "SpreadOrder" section, apart from the page's other rows.
constexpr NumberSettingRow kOptionPncSpreadRow = FlagRow("SpreadOrder", "SuppressPriceWarning", "0");
constexpr TextSettingRow kOptionPncSpreadIdRow = TextRow("SpreadOrder", "SuppressPriceWarningID");
constexpr int kOptionPncTifKind = 4;
constexpr size_t kOptionPncFaceLimit = 31;

bool OptionPncFlag(const NumberSettingRow &row) { return ReadSetting(row) != 0; }

// A quantity edit's number in the price-text form; none when the text holds
// no number of 0 or more.
std::optional<std::string> OptionPncQuantity(const std::string &typed) {
  // Commas are dropped wherever they stand, so "1,200" is read as "1200".
  std::string digits = TrimmedCopy(typed);
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  // A blank edit, or one that held nothing but commas, counts as 0 and is not refused.
  if (digits.empty())
    return std::string("0");
  const auto number = dov::ReadMoney(digits, "quantity");
  if (!number || *number < 0)
    return std::nullopt;
  // The number is written out again from its value, so what gets stored is the formatted text and
  // not the typed one; a blank result becomes "0".
  const std::string text = TrimmedCopy(dov::FormatPriceText(*number));
  return text.empty() ? std::string("0") : text;
}

} // namespace

// ---- The page without its window.

const std::vector<std::pair<std::string, std::string>> &OptionPncPageModel::RouteTable() {
  // Pairs an exchange, as shown in the list, with the key its destination is stored under. The
  // order here is the order of the rows on the page. The table is static, so the returned
  // reference stays valid.
  static const std::vector<std::pair<std::string, std::string>> table = {
      {"AMEX", "DefaultAMEXDir"},     {"CBOE", "DefaultCBOEDir"}, {"EDGX", "DefaultEDGXDir"},
      {"GEMINI", "DefaultGEMINIDir"}, {"ISE", "DefaultISEDir"},   {"MERCURY", "DefaultMERCURYDir"},
      {"MIAX", "DefaultMIAXDir"},     {"PHLX", "DefaultPHLXDir"},
  };
  return table;
}

// Besides the defaults, the length of this list sets how many numbered destination keys Load
// reads: 11 entries mean Dest1 to Dest11.
const std::vector<std::string> &OptionPncPageModel::DefaultPriority() {
  static const std::vector<std::string> priority = {"ISE",  "CBOE", "AMEX", "PSE",    "PHLX", "BOX",
                                                    "NSDQ", "BATS", "C2",   "NSDQBX", "MIAMI"};
  return priority;
}

// Turns the stored number into a list entry: -1 becomes "All", and a number that Ranges() lacks
// becomes "2". Such a number is therefore replaced by 2 at the next Apply unless another range is
// chosen.
std::string OptionPncPageModel::RangeShown(int stored) {
  if (stored == -1)
    return "All";
  const std::string text = std::to_string(stored);
  const std::vector<std::string> ranges = Ranges();
  return std::find(ranges.begin(), ranges.end(), text) != ranges.end() && text != "All" ? text : std::string("2");
}

// The way back from RangeShown: no entry gives 2, "All" in either case gives -1, and "5" gives 5.
// Text that ReadInt32 does not accept gives none, which Apply turns into a refusal.
std::optional<int> OptionPncPageModel::RangeStored(const std::string &entry) {
  if (entry.empty())
    return 2;
  if (UpperCopy(entry) == "ALL")
    return -1;
  const auto number = dov::ReadInt32(entry, "DefaultRange");
  if (!number)
    return std::nullopt;
  return *number;
}

// Moves the chosen lines one place up or down within lines and returns their new positions in
// rising order. It returns none, with lines untouched, when nothing is chosen, a position is out
// of range or a chosen line has no room to move.
std::optional<std::vector<int>> OptionPncPageModel::MoveLines(std::vector<std::string> &lines,
                                                              const std::vector<int> &selected, bool up) {
  // The positions may come in any order and more than once; the range test, the edge test and the
  // search for runs all need them sorted and single.
  std::vector<int> chosen = selected;
  std::sort(chosen.begin(), chosen.end());
  chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
  const int count = static_cast<int>(lines.size());
  if (chosen.empty() || chosen.front() < 0 || chosen.back() >= count)
    return std::nullopt;
  if ((up && chosen.front() == 0) || (!up && chosen.back() == count - 1))
    return std::nullopt;
  // Each run passes the line beside it: that line goes to the run's other
  // end.
  std::vector<int> moved;
  size_t i = 0;
  // Takes one run of neighbouring lines at a time. For A B C D E with 1, 2 and 4 chosen, moving up
  // turns the run 1 to 2 into B C A and the run 4 into E D, which gives B C A E D and the new
  // positions 0, 1 and 3. At least one unchosen line lies between two runs, so moving one run does
  // not shift the next.
  while (i < chosen.size()) {
    size_t j = i;
    // Extends the run while the next chosen position is exactly one higher.
    while (j + 1 < chosen.size() && chosen[j + 1] == chosen[j] + 1)
      ++j;
    const int first = chosen[i];
    const int last = chosen[j];
    if (up)
      std::rotate(lines.begin() + first - 1, lines.begin() + first, lines.begin() + last + 1);
    else
      std::rotate(lines.begin() + first, lines.begin() + last + 1, lines.begin() + last + 2);
    for (int line = first; line <= last; ++line)
      moved.push_back(up ? line - 1 : line + 1);
    i = j + 1;
  }
  return moved;
}

// Each entry ends with a bar, the last one too: A with X and B with Y give "A,X|B,Y|". The map
// keeps the symbols sorted, so equal entries give equal text, and an empty map gives empty text.
std::string OptionPncPageModel::LinkageText(const std::map<std::string, std::string> &entries) {
  std::string text;
  for (const auto &[symbol, letters] : entries)
    text += symbol + "," + letters + "|";
  return text;
}

// Reads the stored settings into the form the page can show, replacing values that its lists or
// edits could not hold. It also writes one setting, the high frequency sweep.
OptionPncFields OptionPncPageModel::Load() {
  OptionPncFields f;
  f.alwaysOnTop = OptionPncFlag(kOptionPncAlwaysOnTopRow);
  const std::vector<std::string> schemes = ColorSchemes();
  const std::string scheme = ReadSetting(kOptionPncSchemeRow);
  // An unknown scheme falls back to the first in the list, so ColorSchemes() must hold at least
  // one entry.
  f.colorScheme = std::find(schemes.begin(), schemes.end(), scheme) != schemes.end() ? scheme : schemes.front();
  f.confirmHitBid = OptionPncFlag(kOptionPncConfirmRow);
  f.suppressAllWarnings = OptionPncFlag(kOptionPncSuppressAllRow);
  f.embedNewOrder = OptionPncFlag(kOptionPncEmbedRow);
  // These three depend on the embedded order and load as off without it, whatever is stored for
  // them. Apply stores them by the same rule.
  f.position = f.embedNewOrder && OptionPncFlag(kOptionPncPositionRow);
  f.volTheoPriceDelta = f.embedNewOrder && OptionPncFlag(kOptionPncVolTheoRow);
  f.positionSummary = f.embedNewOrder && OptionPncFlag(kOptionPncSummaryRow);
  f.impliedVolAndDelta = OptionPncFlag(kOptionPncImpliedRow);
  f.openInterest = OptionPncFlag(kOptionPncInterestRow);
  f.volume = OptionPncFlag(kOptionPncVolumeRow);
  f.conversionPrice = OptionPncFlag(kOptionPncConversionRow);
  f.conversionSize = f.conversionPrice && OptionPncFlag(kOptionPncConversionSizeRow);
  f.abbreviateSeriesName = ReadSetting(kOptionPncAbbreviateRow) == 1;
  f.suppressSpreadWarning = OptionPncFlag(kOptionPncSpreadRow);
  // A stored text that is no number of 0 or more is shown as "0", so the page opens with a
  // quantity that Apply accepts.
  f.initialQuantity = OptionPncQuantity(ReadSetting(kOptionPncInitialRow)).value_or("0");
  f.incrementQuantity = OptionPncQuantity(ReadSetting(kOptionPncIncrementRow)).value_or("0");
  f.defaultRange = RangeShown(ReadSetting(kOptionPncRangeRow));
  // The stored text need only be the start of an entry, in either case: "be" is enough for "Best".
  // The first entry that fits wins, and blank or unknown text leaves "Best".
  const std::string display = UpperCopy(ReadSetting(kOptionPncDisplayRow));
  f.defaultDisplay = "Best";
  for (const std::string &entry : Displays())
    if (!display.empty() && UpperCopy(entry).rfind(display, 0) == 0) {
      f.defaultDisplay = entry;
      break;
    }
  // The row gives the section and default, and the table gives the key. f.routes thus holds one
  // pair for each table entry, in table order.
  for (const auto &[exchange, key] : RouteTable())
    f.routes.emplace_back(exchange, ReadSetting(kOptionPncRouteRow, key));
  f.maxShowQuantity = ReadSetting(kOptionPncMaxShowRow);
  f.hitBidMaxQuantity = OptionPncQuantity(ReadSetting(kOptionPncHitMaxRow)).value_or("0");
  // The keys count from 1 while the list counts from 0: HitBidTakeOfferDest1 defaults to ISE and
  // HitBidTakeOfferDest11 to MIAMI.
  for (size_t n = 0; n < DefaultPriority().size(); ++n)
    f.priority.push_back(
        ReadSetting(kOptionPncDestRow, kOptionPncDestRow.key + std::to_string(n + 1), DefaultPriority()[n]));
  f.highFrequencySweep = OptionPncFlag(kOptionPncHighFrequencyRow);
  // Writes back the value just read, so a setting that was not stored yet is stored with its
  // default as soon as the page loads.
  WriteSetting(kOptionPncHighFrequencyRow, f.highFrequencySweep ? 1 : 0);
  f.tif = ReadSetting(kOptionPncTifRow);
  f.cancelMinutes = ReadSetting(kOptionPncCancelMinutesRow);
  f.cancelSeconds = ReadSetting(kOptionPncCancelSecondsRow);
  f.warnOnReset = OptionPncFlag(kOptionPncWarnResetRow);
  f.countWarning = OptionPncFlag(kOptionPncCountWarningRow);
  return f;
}

// Writes the fields in a fixed order and returns at the first one refused. Settings written before
// that point stay written, and keysWritten lists them; refusal carries the message and the control
// to return to. A result with no refusal means that the method ran to its end.
OptionPncPageModel::ApplyResult OptionPncPageModel::Apply(const OptionPncFields &f,
                                                          const std::map<std::string, std::string> &linkage,
                                                          OptionPncPageView &station) {
  ApplyResult result;
  // The three helpers write through result, so each key is listed in the order it was stored.
  const auto flag = [&result](const NumberSettingRow &row, bool on) {
    WriteSetting(row, on ? 1 : 0);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto text = [&result](const TextSettingRow &row, const std::string &key, const std::string &value) {
    WriteSetting(row, key, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + key);
  };
  // Gives the quantity in its stored form. On refusal it fills result.refusal and gives none, and
  // the caller must then return at once, or later fields would still be written.
  const auto quantity = [&result](const std::string &typed, const char *label, int focus) {
    std::optional<std::string> value = OptionPncQuantity(typed);
    if (!value) {
      BugOutLog(1, "CPageOptionPointNClick", __LINE__, "OnApply() %s \"%s\" refused: no number of 0 or more", label,
                typed.c_str());
      result.refusal = Refusal{
          .text = std::string("\"") + label + "\" must be a number of 0 or more.", .focus = focus, .error = true};
    }
    return value;
  };

  flag(kOptionPncAlwaysOnTopRow, f.alwaysOnTop);
  text(kOptionPncSchemeRow, kOptionPncSchemeRow.key, f.colorScheme);
  // The call passes no scheme, so the chosen one is stored before it.
  station.ReloadColorScheme();
  flag(kOptionPncConfirmRow, f.confirmHitBid);
  flag(kOptionPncSuppressAllRow, f.suppressAllWarnings);
  // The page's own handlers untick one box when the other is ticked; this test keeps the same rule
  // for the fields themselves. The refusal is not marked as an error, so the page shows it in a
  // plain box.
  if (f.confirmHitBid && f.suppressAllWarnings) {
    result.refusal =
        Refusal{.text = kSuppressingRefused, .focus = CPageOptionPointNClick::kConfirmHitBid, .error = false};
    return result;
  }
  flag(kOptionPncEmbedRow, f.embedNewOrder);
  flag(kOptionPncImpliedRow, f.impliedVolAndDelta);
  flag(kOptionPncInterestRow, f.openInterest);
  flag(kOptionPncVolumeRow, f.volume);
  const int abbreviate = f.abbreviateSeriesName ? 1 : 0;
  // The station is given the number directly, besides the copy that is stored.
  station.SetAbbreviateSeriesName(abbreviate);
  WriteSetting(kOptionPncAbbreviateRow, abbreviate);
  result.keysWritten.push_back(std::string(kOptionPncSection) + "/AbbreviateSeriesName");
  // A box that depends on another is stored as off when that other is off, so a tick left in the
  // fields cannot be stored alone. The conversion size follows the conversion price in the same
  // way.
  flag(kOptionPncPositionRow, f.embedNewOrder && f.position);
  flag(kOptionPncVolTheoRow, f.embedNewOrder && f.volTheoPriceDelta);
  flag(kOptionPncSpreadRow, f.suppressSpreadWarning);
  flag(kOptionPncSummaryRow, f.embedNewOrder && f.positionSummary);
  flag(kOptionPncConversionRow, f.conversionPrice);
  flag(kOptionPncConversionSizeRow, f.conversionPrice && f.conversionSize);

  text(kOptionPncLinkageRow, kOptionPncLinkageRow.key, LinkageText(linkage));
  // The entries reach the station as a map, while the setting holds them as one line of text.
  station.SetLinkageEntries(linkage);

  // The label is repeated in the refusal text, and the control's id tells the page where to put
  // the focus.
  const std::optional<std::string> initial =
      quantity(f.initialQuantity, "Initial Quantity :", CPageOptionPointNClick::kInitialQuantity);
  if (!initial)
    return result;
  text(kOptionPncInitialRow, kOptionPncInitialRow.key, *initial);
  const std::optional<std::string> increment =
      quantity(f.incrementQuantity, "Increment Quantity :", CPageOptionPointNClick::kIncrementQuantity);
  if (!increment)
    return result;
  text(kOptionPncIncrementRow, kOptionPncIncrementRow.key, *increment);

  const std::optional<int> range = RangeStored(f.defaultRange);
  if (!range) {
    result.refusal = Refusal{
        .text = "\"Default Range :\" must be a number.", .focus = CPageOptionPointNClick::kDefaultRange, .error = true};
    return result;
  }
  WriteSetting(kOptionPncRangeRow, *range);
  result.keysWritten.push_back(std::string(kOptionPncSection) + "/DefaultRange");
  text(kOptionPncDisplayRow, kOptionPncDisplayRow.key, f.defaultDisplay.empty() ? "Best" : f.defaultDisplay);

  // The key is looked up by exchange and not by position, so the order of f.routes does not
  // matter. An exchange that the table lacks has no key and is passed over.
  for (const auto &route : f.routes) {
    const std::string &exchange = route.first;
    const std::string &destination = route.second;
    const auto &table = RouteTable();
    const auto it =
        std::find_if(table.begin(), table.end(), [&exchange](const auto &entry) { return entry.first == exchange; });
    if (it != table.end())
      text(kOptionPncRouteRow, it->second, destination);
  }

  // A text that is no number reads as 0 and is kept as typed.
  const std::string maxShow = TrimmedCopy(f.maxShowQuantity);
  // A blank text is allowed and stored as blank, unlike the other quantities, which turn it into
  // "0".
  if (!maxShow.empty()) {
    const auto number = dov::ReadMoney(maxShow, "MaxShowQuantity", dov::ReadMode::kPrefix);
    // A negative number is the one thing refused here: "-5" stops the method, while "0" goes
    // through.
    if (number && *number < 0) {
      result.refusal = Refusal{.text = kMaxShowRefused, .focus = CPageOptionPointNClick::kMaxShow, .error = true};
      return result;
    }
  }
  text(kOptionPncMaxShowRow, kOptionPncMaxShowRow.key, maxShow);
  const std::optional<std::string> hitMax =
      quantity(f.hitBidMaxQuantity, "Hit Bid/Take Offer Max Qty :", CPageOptionPointNClick::kHitBidMaxQty);
  if (!hitMax)
    return result;
  text(kOptionPncHitMaxRow, kOptionPncHitMaxRow.key, *hitMax);
  // Stores the list as it now stands under the numbered keys that Load reads. With CBOE moved
  // above ISE, Dest1 becomes CBOE and Dest2 becomes ISE.
  for (size_t n = 0; n < f.priority.size(); ++n)
    text(kOptionPncDestRow, kOptionPncDestRow.key + std::to_string(n + 1), f.priority[n]);
  // This value is handed to the station and not written by this method, so its key is added to the
  // list by hand.
  station.SetHighFrequencySweep(f.highFrequencySweep);
  result.keysWritten.push_back(std::string(kOptionPncSection) + "/HighFrequencySweep");
  text(kOptionPncTifRow, kOptionPncTifRow.key, f.tif.empty() ? "DAY" : f.tif);
  // For a TIF other than GFT the page has emptied both edits, so blank texts are stored here.
  text(kOptionPncCancelMinutesRow, kOptionPncCancelMinutesRow.key, f.cancelMinutes);
  text(kOptionPncCancelSecondsRow, kOptionPncCancelSecondsRow.key, f.cancelSeconds);
  flag(kOptionPncWarnResetRow, f.warnOnReset);
  flag(kOptionPncCountWarningRow, f.countWarning);
  // Comes last so that all the settings above are stored before anything is reloaded.
  station.ReloadOptionPointNClicks(f.alwaysOnTop);
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPageOptionPointNClick::Template() {
  // Built once, on the first call, and then shared: the reference stays valid, and the contents
  // must not depend on a particular page or user.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Option PNC";
    t.cx = 480;
    t.cy = 330;
    const uint32_t right = plat::kCsRight;
    // Labels and frames that no code reaches have the id -1; the M and S labels have ids of their
    // own because OnTifChanged shows and hides them. Abbrev carries the group style and Full
    // follows it directly, which makes the two one radio group, so keep them side by side. The
    // down button has no caption because OnInitDialog gives it an image.
    t.controls = {
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 7, 6, 70, 10),
        Ctl(-1, ControlKind::kStatic, "Color Scheme :", 84, 7, 50, 9),
        Ctl(kColorScheme, ControlKind::kDropList, "", 136, 5, 60, 60),
        Ctl(kEmbedNewOrder, ControlKind::kCheck, "Embed New Order", 7, 20, 90, 10),
        Ctl(kPosition, ControlKind::kCheck, "Position", 20, 32, 90, 10),
        Ctl(kVolTheoDelta, ControlKind::kCheck, "Volatility, Theoretical Price and Delta", 20, 44, 170, 10),
        Ctl(kPositionSummary, ControlKind::kCheck, "Position Summary", 20, 56, 90, 10),
        Ctl(kImpliedVol, ControlKind::kCheck, "Implied Volatility and Delta", 7, 70, 120, 10),
        Ctl(kOpenInterest, ControlKind::kCheck, "Open Interest", 7, 82, 70, 10),
        Ctl(kVolume, ControlKind::kCheck, "Volume", 84, 82, 60, 10),
        Ctl(kConversionPrice, ControlKind::kCheck, "Reverse/Conversion Price", 7, 94, 100, 10),
        Ctl(kConversionSize, ControlKind::kCheck, "Size", 110, 94, 40, 10),
        Ctl(-1, ControlKind::kGroup, "Series Display Type", 7, 108, 190, 26),
        Ctl(kAbbrev, ControlKind::kRadio, "Abbrev", 14, 120, 50, 10, plat::kCsGroup),
        Ctl(kFull, ControlKind::kRadio, "Full", 70, 120, 50, 10),
        Ctl(kSuppressSpread, ControlKind::kCheck, "Suppress Price Warning for Spreads", 7, 138, 150, 10),
        Ctl(-1, ControlKind::kStatic, "Initial Quantity :", 7, 154, 70, 9),
        Ctl(kInitialQuantity, ControlKind::kEdit, "", 80, 152, 50, 12, right, 16),
        Ctl(-1, ControlKind::kStatic, "Increment Quantity :", 7, 168, 70, 9),
        Ctl(kIncrementQuantity, ControlKind::kEdit, "", 80, 166, 50, 12, right, 16),
        Ctl(-1, ControlKind::kStatic, "Default Range :", 7, 182, 70, 9),
        Ctl(kDefaultRange, ControlKind::kDropList, "", 80, 180, 40, 100),
        Ctl(-1, ControlKind::kStatic, "Default Display :", 7, 196, 70, 9),
        Ctl(kDefaultDisplay, ControlKind::kDropList, "", 80, 194, 40, 60),
        Ctl(-1, ControlKind::kStatic, "* Max Show Qty :", 7, 210, 70, 9),
        Ctl(kMaxShow, ControlKind::kEdit, "", 80, 208, 50, 12, 0, 16),
        Ctl(kGridFont, ControlKind::kButton, "Set &Grid Font", 7, 226, 62, 13),
        Ctl(kRoutes, ControlKind::kListView, "", 7, 244, 196, 76),
        Ctl(-1, ControlKind::kGroup, "Hit Bid / Take Offer", 208, 4, 266, 290),
        Ctl(kConfirmHitBid, ControlKind::kCheck, "Confirm Hit Bid/Take Offer", 214, 16, 120, 10),
        Ctl(kSuppressAll, ControlKind::kCheck, "Always Suppress ALL Price Warnings (even for worse price)", 214, 28,
            250, 10),
        Ctl(-1, ControlKind::kStatic, "Hit Bid/Take Offer Max Qty :", 214, 44, 100, 9),
        Ctl(kHitBidMaxQty, ControlKind::kEdit, "", 316, 42, 50, 12, right, 16),
        Ctl(-1, ControlKind::kStatic, "Priority :", 214, 60, 40, 9),
        Ctl(kPriority, ControlKind::kListBox, "", 214, 70, 80, 120, plat::kCsExtendedSel | plat::kCsVScroll),
        Ctl(kUp, ControlKind::kButton, "^", 298, 100, 16, 14),
        Ctl(kDown, ControlKind::kButton, "", 298, 118, 16, 14),
        Ctl(kHighFrequency, ControlKind::kCheck,
            "Enable High Frequency Sweep (requires a minimum of 4 HF routes to activate)", 214, 196, 254, 10),
        Ctl(kHighFrequencyRoutes, ControlKind::kListBox, "", 320, 70, 80, 120, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Hit Bid/Take\nOffer Default TIF:", 214, 212, 60, 18),
        Ctl(kTif, ControlKind::kDropList, "", 276, 214, 40, 80),
        Ctl(kCancelMinutes, ControlKind::kEdit, "", 320, 214, 18, 12, right, 3),
        Ctl(kMinutesLabel, ControlKind::kStatic, "M", 340, 216, 8, 9),
        Ctl(kCancelSeconds, ControlKind::kEdit, "", 350, 214, 18, 12, right, 3),
        Ctl(kSecondsLabel, ControlKind::kStatic, "S", 370, 216, 8, 9),
        Ctl(kWarnReset, ControlKind::kCheck, "Warn if we reset before the sweep is completed", 214, 236, 250, 10),
        Ctl(kCountWarning, ControlKind::kCheck, "Warn if there are more orders outstanding than we expected", 214, 248,
            250, 10),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 314, 310, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 368, 310, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 422, 310, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The context must hold an OptionPncPageView, because the pointer found is dereferenced at once.
// The station is kept as found and must outlive the page.
CPageOptionPointNClick::CPageOptionPointNClick(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<OptionPncPageView>()) {
  // These boxes affect no other control, so a click needs nothing beyond the mark that there is
  // something to apply.
  for (int box : {kAlwaysOnTop, kImpliedVol, kOpenInterest, kVolume, kPosition, kVolTheoDelta, kPositionSummary,
                  kAbbrev, kFull, kConversionSize, kWarnReset, kCountWarning, kHighFrequency})
    OnCommand(box, [this] { Modified(); });
  for (int edit : {kInitialQuantity, kIncrementQuantity, kMaxShow, kHitBidMaxQty})
    OnCommand(
        edit, [this] { Modified(); }, plat::kEnChange);
  for (int box : {kDefaultRange, kDefaultDisplay, kColorScheme})
    OnCommand(
        box, [this] { Modified(); }, plat::kCbnSelChange);
  OnCommand(
      kTif,
      [this] {
        OnTifChanged();
        Modified();
      },
      plat::kCbnSelChange);
  // The handler runs on a click and once more from OnInitDialog, so the marking is added here and
  // not inside it; otherwise merely opening the page would count as a change. The TIF list is
  // treated the same way.
  OnCommand(kConfirmHitBid, [this] {
    OnConfirmHitBid();
    Modified();
  });
  OnCommand(kSuppressAll, [this] { OnSuppressAll(); });
  OnCommand(kSuppressSpread, [this] { OnSuppressSpread(); });
  OnCommand(kEmbedNewOrder, [this] { OnEmbedNewOrder(); });
  OnCommand(kConversionPrice, [this] { OnConversionPrice(); });
  OnCommand(kUp, [this] { OnMove(true); });
  OnCommand(kDown, [this] { OnMove(false); });
  OnCommand(kGridFont, [this] { OnGridFont(); });
  // The result is dropped here, as the page stays open either way; OnOK is the caller that needs
  // it.
  OnCommand(kApply, [this] { Apply(); });
}

const std::vector<plat::ListColumn> &CPageOptionPointNClick::Columns() const {
  static const std::vector<plat::ListColumn> columns = {
      {"Route", 150, plat::ColumnAlign::kLeft, false},
      {"Destination", 182, plat::ColumnAlign::kLeft, false},
  };
  return columns;
}

// The list asks for its texts through this method, so the cells show m_routes directly and hold no
// copy that must be kept in step.
std::string CPageOptionPointNClick::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const auto &[exchange, destination] = m_routes[static_cast<size_t>(row)];
  return column == 0 ? exchange : column == 1 ? destination : std::string();
}

plat::ListSource::CellEditor CPageOptionPointNClick::CellEditorOf(int row, int column) const {
  // Only the destination is edited in place.
  if (row < 0 || row >= RowCount() || column != 1)
    return {};
  return {CellEditor::Kind::kEdit, {}, 0};
}

// The destination is put in capitals and kept in m_routes; it is stored when the page is applied.
// The changed row has to be announced, since the list draws from m_routes.
void CPageOptionPointNClick::OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) {
  if (cancelled || row < 0 || row >= RowCount())
    return;
  if (column == 1) {
    m_routes[static_cast<size_t>(row)].second = UpperCopy(text);
    NotifyRowsChanged(row, row);
  }
  Modified();
}

// Fills the controls from the stored settings, then brings dependent controls into line, and
// clears the mark for changes last.
bool CPageOptionPointNClick::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetImage(kDown, kDownIcon);
  m_linkage = m_station.LinkageEntries();
  const OptionPncFields f = OptionPncPageModel::Load();
  const auto check = [&s](int id, bool on) { s.SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); };
  // Replaces a list's lines and selects the one equal to chosen. The line is looked for in the
  // control itself, so the position is right whatever order the control keeps. With no equal line
  // nothing is selected here.
  const auto fill = [&s](int id, const std::vector<std::string> &entries, const std::string &chosen) {
    s.ResetContent(id);
    for (const std::string &entry : entries)
      s.AddString(id, entry);
    for (int i = 0; i < s.GetCount(id); ++i)
      if (s.GetItemText(id, i) == chosen)
        s.SetCurSel(id, i);
  };
  check(kAlwaysOnTop, f.alwaysOnTop);
  fill(kColorScheme, OptionPncPageModel::ColorSchemes(), f.colorScheme);
  check(kConfirmHitBid, f.confirmHitBid);
  check(kSuppressAll, f.suppressAllWarnings);
  check(kEmbedNewOrder, f.embedNewOrder);
  check(kPosition, f.position);
  check(kVolTheoDelta, f.volTheoPriceDelta);
  check(kPositionSummary, f.positionSummary);
  // Load has already turned these off when the order is not embedded; here they are also greyed,
  // as OnEmbedNewOrder would do.
  for (int box : {kPosition, kVolTheoDelta, kPositionSummary})
    s.Enable(box, f.embedNewOrder);
  check(kImpliedVol, f.impliedVolAndDelta);
  check(kOpenInterest, f.openInterest);
  check(kVolume, f.volume);
  check(kConversionPrice, f.conversionPrice);
  check(kConversionSize, f.conversionSize);
  s.Enable(kConversionSize, f.conversionPrice);
  check(kAbbrev, f.abbreviateSeriesName);
  check(kFull, !f.abbreviateSeriesName);
  check(kSuppressSpread, f.suppressSpreadWarning);
  s.SetText(kInitialQuantity, f.initialQuantity);
  s.SetText(kIncrementQuantity, f.incrementQuantity);
  fill(kDefaultRange, OptionPncPageModel::Ranges(), f.defaultRange);
  fill(kDefaultDisplay, OptionPncPageModel::Displays(), f.defaultDisplay);
  // The rows must be in place before the list is attached, because the list takes its cells from
  // this page.
  m_routes = f.routes;
  s.AttachList(kRoutes, this);
  s.SetText(kMaxShow, f.maxShowQuantity);
  s.SetText(kHitBidMaxQty, f.hitBidMaxQuantity);
  fill(kPriority, f.priority, "");
  check(kHighFrequency, f.highFrequencySweep);
  fill(kHighFrequencyRoutes, m_station.HighFrequencyRoutes(), "");
  fill(kTif, TifChoices().GetTifList(kOptionPncTifKind), f.tif);
  check(kWarnReset, f.warnOnReset);
  check(kCountWarning, f.countWarning);
  // Must follow the filling of the TIF list, since it reads the choice. It also fills the minute
  // and second edits, which are not set from f above.
  OnTifChanged();
  // Needs both ticks in place: if confirming is on, it clears and greys the box that suppresses
  // all warnings.
  OnConfirmHitBid();
  // Filling the controls can run the handlers that call Modified, so the mark and the Apply button
  // are reset after all of it.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// The mark is set even without a surface; the button is touched only when there is one.
void CPageOptionPointNClick::Modified() {
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

// Minutes and seconds belong to GFT alone and are hidden and emptied for other choices. Their
// texts come from the settings, not from what was typed: with 0 stored, typing 5 and then choosing
// DAY and GFT again shows 0.
void CPageOptionPointNClick::OnTifChanged() {
  plat::ControlSurface &s = Surface();
  const bool timed = ListBoxChoice(s, kTif) == "GFT";
  for (int id : {kCancelMinutes, kMinutesLabel, kCancelSeconds, kSecondsLabel})
    s.Show(id, timed);
  s.SetText(kCancelMinutes, timed ? ReadSetting(kOptionPncCancelMinutesRow) : std::string());
  s.SetText(kCancelSeconds, timed ? ReadSetting(kOptionPncCancelSecondsRow) : std::string());
}

// Confirming and suppressing all warnings exclude each other, so ticking the first clears and
// locks the second. Unticking it unlocks the second but does not tick it.
void CPageOptionPointNClick::OnConfirmHitBid() {
  plat::ControlSurface &s = Surface();
  const bool confirm = s.GetCheck(kConfirmHitBid) == plat::kBstChecked;
  if (confirm)
    s.SetCheck(kSuppressAll, plat::kBstUnchecked);
  s.Enable(kSuppressAll, !confirm);
}

// Suppressing all warnings takes the user's initials. Without them the tick is taken back, and the
// rest of the method runs as if the box had been cleared.
void CPageOptionPointNClick::OnSuppressAll() {
  plat::ControlSurface &s = Surface();
  std::string initials;
  if (s.GetCheck(kSuppressAll) == plat::kBstChecked) {
    initials = m_station.AskInitials("Hit Bid / Take Offer", GetSafeHwnd());
    if (initials.empty())
      s.SetCheck(kSuppressAll, plat::kBstUnchecked);
  }
  // The box is read again because the lack of initials may just have cleared it.
  if (s.GetCheck(kSuppressAll) == plat::kBstChecked) {
    // The user is told before the tick for confirming disappears, and only if there was one.
    if (s.GetCheck(kConfirmHitBid) == plat::kBstChecked)
      MessageBox(OptionPncPageModel::kSuppressingTurnsOff, kProgramTitle, plat::kMbOk);
    s.SetCheck(kConfirmHitBid, plat::kBstUnchecked);
    s.Enable(kConfirmHitBid, false);
  } else {
    s.Enable(kConfirmHitBid, true);
  }
  // Stored at once, without waiting for Apply. When the box ends up cleared, initials is empty, so
  // the ones stored earlier are overwritten.
  WriteSetting(kOptionPncSuppressAllIdRow, initials);
  Modified();
}

// Works like OnSuppressAll, with initials required and stored at once, but no other box depends on
// this one.
void CPageOptionPointNClick::OnSuppressSpread() {
  plat::ControlSurface &s = Surface();
  std::string initials;
  if (s.GetCheck(kSuppressSpread) == plat::kBstChecked) {
    initials = m_station.AskInitials("Option Spread", GetSafeHwnd());
    if (initials.empty())
      s.SetCheck(kSuppressSpread, plat::kBstUnchecked);
  }
  WriteSetting(kOptionPncSpreadIdRow, initials);
  Modified();
}

// Turning the embedded order off clears the three dependent boxes as well as greying them. Turning
// it on again unlocks them but does not bring the earlier ticks back.
void CPageOptionPointNClick::OnEmbedNewOrder() {
  plat::ControlSurface &s = Surface();
  const bool embed = s.GetCheck(kEmbedNewOrder) == plat::kBstChecked;
  for (int box : {kPosition, kVolTheoDelta, kPositionSummary}) {
    if (!embed)
      s.SetCheck(box, plat::kBstUnchecked);
    s.Enable(box, embed);
  }
  Modified();
}

// The size has no meaning on this page without the price, so it is cleared and locked with it;
// Load and Apply hold to the same rule.
void CPageOptionPointNClick::OnConversionPrice() {
  plat::ControlSurface &s = Surface();
  const bool price = s.GetCheck(kConversionPrice) == plat::kBstChecked;
  if (!price)
    s.SetCheck(kConversionSize, plat::kBstUnchecked);
  s.Enable(kConversionSize, price);
  Modified();
}

void CPageOptionPointNClick::OnMove(bool up) {
  plat::ControlSurface &s = Surface();
  // The move is worked out on a copy of the lines, so a refused move leaves the control and its
  // selection as they were.
  std::vector<std::string> lines = ListBoxItems(s, kPriority);
  const std::optional<std::vector<int>> moved = OptionPncPageModel::MoveLines(lines, s.GetSelItems(kPriority), up);
  if (!moved)
    return;
  s.ResetContent(kPriority);
  for (const std::string &line : lines)
    s.AddString(kPriority, line);
  // The kernel sets one chosen line: the moved block's first.
  s.SetCurSel(kPriority, moved->front());
  Modified();
}

void CPageOptionPointNClick::OnGridFont() {
  // Stored tenths are rounded to whole points for the dialog: 84 gives 8 and 85 gives 9.
  const int tenths = ReadSetting(kOptionPncGridSizeRow);
  plat::FontChoice choice{.face = ReadSetting(kOptionPncGridFaceRow).substr(0, kOptionPncFaceLimit),
                          .points = (tenths + 5) / 10};
  // The choice is stored here and not by Apply, so closing the page with Cancel afterwards does
  // not undo it. The face is cut to kOptionPncFaceLimit characters both on the way in and on the
  // way out.
  if (Services().fonts().ChooseFont(choice, GetSafeHwnd())) {
    // The dialog gives face and size; bold and italic stay as stored.
    WriteSetting(kOptionPncGridFaceRow, choice.face.substr(0, kOptionPncFaceLimit));
    // Back from points to tenths: 9 points are stored as 90.
    WriteSetting(kOptionPncGridSizeRow, choice.points * 10);
    // Both values are read and written back as 0 or 1, which also stores the defaults where
    // nothing was stored yet.
    WriteSetting(kOptionPncGridBoldRow, ReadSetting(kOptionPncGridBoldRow) > 0 ? 1 : 0);
    WriteSetting(kOptionPncGridItalicRow, ReadSetting(kOptionPncGridItalicRow) != 0 ? 1 : 0);
  }
  Modified();
}

// Collects the texts just as they stand in the controls; checking and trimming are left to the
// model's Apply. The Full button is not read, because it is the opposite of Abbrev.
OptionPncFields CPageOptionPointNClick::Read() const {
  const plat::ControlSurface &s = Surface();
  const auto ticked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  OptionPncFields f;
  f.alwaysOnTop = ticked(kAlwaysOnTop);
  f.colorScheme = ListBoxChoice(s, kColorScheme);
  f.confirmHitBid = ticked(kConfirmHitBid);
  f.suppressAllWarnings = ticked(kSuppressAll);
  f.embedNewOrder = ticked(kEmbedNewOrder);
  f.position = ticked(kPosition);
  f.volTheoPriceDelta = ticked(kVolTheoDelta);
  f.positionSummary = ticked(kPositionSummary);
  f.impliedVolAndDelta = ticked(kImpliedVol);
  f.openInterest = ticked(kOpenInterest);
  f.volume = ticked(kVolume);
  f.conversionPrice = ticked(kConversionPrice);
  f.conversionSize = ticked(kConversionSize);
  f.abbreviateSeriesName = ticked(kAbbrev);
  f.suppressSpreadWarning = ticked(kSuppressSpread);
  f.initialQuantity = s.GetText(kInitialQuantity);
  f.incrementQuantity = s.GetText(kIncrementQuantity);
  f.defaultRange = ListBoxChoice(s, kDefaultRange);
  f.defaultDisplay = ListBoxChoice(s, kDefaultDisplay);
  // The routes come from m_routes, which OnCellEditEnd keeps up to date, and not from the list
  // control.
  f.routes = m_routes;
  f.maxShowQuantity = s.GetText(kMaxShow);
  f.hitBidMaxQuantity = s.GetText(kHitBidMaxQty);
  f.priority = ListBoxItems(s, kPriority);
  f.highFrequencySweep = ticked(kHighFrequency);
  f.tif = ListBoxChoice(s, kTif);
  f.cancelMinutes = s.GetText(kCancelMinutes);
  f.cancelSeconds = s.GetText(kCancelSeconds);
  f.warnOnReset = ticked(kWarnReset);
  f.countWarning = ticked(kCountWarning);
  return f;
}

// Returns true when the model accepted all the fields. On a refusal the page stays marked as
// changed, so the user can correct the value and apply again.
bool CPageOptionPointNClick::Apply() {
  m_lastApply = OptionPncPageModel::Apply(Read(), m_linkage, m_station);
  plat::ControlSurface &s = Surface();
  if (const auto &refusal = m_lastApply.refusal) {
    if (refusal->error)
      MessageBox(refusal->text, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    else
      MessageBox(refusal->text, kProgramTitle, plat::kMbOk);
    // Set after the message box has closed, so that the user lands on the control that the refusal
    // names.
    s.SetFocus(refusal->focus);
    return false;
  }
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// The page closes only after a full Apply; a refused value keeps it open with what was typed.
void CPageOptionPointNClick::OnOK() {
  if (Apply())
    DestroyWindow();
}

// Tells the opener whether the context holds a view, which the page's constructor needs.
bool OpenOptionPncPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPageOptionPointNClick>(
      context, context.Find<OptionPncPageView>() != nullptr, "CPageOptionPointNClick",
      "OpenOptionPncPage() the option point-and-click settings are not there");
}

} // namespace qel
