/*
 * Keeps the stock point-and-click settings in the ini file and lets the user edit them on a dialog
 * page. Constant rows name the keys and defaults, a model without a window turns them into a
 * StockPncFields and back, and the dialog shows those fields. Opening runs from the ini file and
 * the station through the model's Load into the controls; saving runs from the controls through
 * Read into the model's Apply, which checks, stores and tells the station. The news providers
 * travel beside the fields in their own list, edited in memory and written near the end of Apply.
 * The first refused value ends Apply, and the page stays open with the focus on that field. The
 * grid font skips this path and is stored as soon as it is chosen.
 */
#include "app/ui/windows/StockPncPage.h"

#include <algorithm>
#include <cstdio>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/ProgramUtil.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/windows/NewsProviderDialog.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Profile.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The ini section shared by the rows below, apart from the symbol overrides and the news provider,
// which name their own. The key texts, odd spellings included, are what existing ini files are
// read by, so changing one drops the user's stored value back to the default.
constexpr const char kStockPncSection[] = "PointNClick";
constexpr NumberSettingRow kStockPncAlwaysOnTopRow = FlagRow(kStockPncSection, "AlwaysOnTop", "0");
constexpr TextSettingRow kStockPncSchemeRow = TextRow(kStockPncSection, "ColorScheme", "Single");
constexpr NumberSettingRow kStockPncOrBetterRow = FlagRow(kStockPncSection, "DefaultToOrBetter", "0");
constexpr NumberSettingRow kStockPncScaleRow = FlagRow(kStockPncSection, "ScaleOrder", "0");
constexpr NumberSettingRow kStockPncRememberRow =
    FlagRow(kStockPncSection, "AlwaysPutNewOrderDialogInLastPosition", "0");
constexpr NumberSettingRow kStockPncEmbedRow = FlagRow(kStockPncSection, "EmbedNewOrder", "1");
constexpr NumberSettingRow kStockPncShowOrdersRow = FlagRow(kStockPncSection, "ShowOrders", "1");
constexpr NumberSettingRow kStockPncOneClickRow = FlagRow(kStockPncSection, "1Click", "1");
// Depends on the 1Click row: Load and Apply both treat it as off while 1-click itself is off.
constexpr NumberSettingRow kStockPncOneClickDefaultRow = FlagRow(kStockPncSection, "1ClickDefault", "0");
constexpr NumberSettingRow kStockPncShortRow = FlagRow(kStockPncSection, "DefaultSellsToShort", "0");
constexpr NumberSettingRow kStockPncResetBooksRow = FlagRow(kStockPncSection, "ResetBooks", "1");
constexpr NumberSettingRow kStockPncCoverRow = FlagRow(kStockPncSection, "DefaultBuysToCover", "0");
// A choice of three kept as a number, not a flag: 0 default quantity, 1 displayed quantity, 2
// hybrid. The row accepts the whole 32-bit range, and Load turns anything else into 0.
constexpr NumberSettingRow kStockPncDisplayedRow =
    NumberRow(kStockPncSection, "UseDisplayedQty", "0", -2147483648LL, 2147483647LL);
constexpr NumberSettingRow kStockPncNoResetRow = FlagRow(kStockPncSection, "DoNotResetQuantityPerSymbol", "0");
constexpr TextSettingRow kStockPncInitialRow = TextRow(kStockPncSection, "InitialQuantity", "500");
// Has no default text. An increment of 0 is stored as an empty value, and an empty value is shown
// as 0.
constexpr TextSettingRow kStockPncIncrementRow = TextRow(kStockPncSection, "IncrementQuantityOverride");
constexpr TextSettingRow kStockPncOtcMaxShowRow = TextRow(kStockPncSection, "OtcMaxShowQuantity", "100");
// One character per box in the order custom quantity, quick destinations, join, hit; "1100" ticks
// the first two.
constexpr TextSettingRow kStockPncFormatRow = TextRow(kStockPncSection, "DefaultFormat", "1100");
constexpr TextSettingRow kStockPncDepthRow = TextRow(kStockPncSection, "DepthOfMarket", "10");
constexpr TextSettingRow kStockPncHitMaxRow = TextRow(kStockPncSection, "HidBidTakeOfferMaxQty", "5000");
constexpr NumberSettingRow kStockPncConfirmHitRow = FlagRow(kStockPncSection, "ConfirmHitBidTakeOffer", "1");
constexpr NumberSettingRow kStockPncConfirmImprovedRow = FlagRow(kStockPncSection, "ConfirmImprovedmarket", "1");
constexpr NumberSettingRow kStockPncMbpRow = FlagRow(kStockPncSection, "DefaultToMBP", "0");
constexpr NumberSettingRow kStockPncEasyBorrowRow = FlagRow(kStockPncSection, "ShowEasyToBorrow", "0");
constexpr TextSettingRow kStockPncOtcQueueRow = TextRow(kStockPncSection, "DefaultOTCQueName", "INET");
constexpr TextSettingRow kStockPncImprovementRow = TextRow(kStockPncSection, "QueNameForOTCMarketImprovement", "INET");
constexpr TextSettingRow kStockPncCustomRow = TextRow(kStockPncSection, "CustomQuantity", "500|1000|2500|");
constexpr TextSettingRow kStockPncQuickRow = TextRow(kStockPncSection, "QuickDestList", "ARCA|BATS|INET|RUZA|");
// The order price, market center, size, time must match tnsIds in OnInitDialog and the list built
// in Read, because all three are joined by index alone.
constexpr std::array<NumberSettingRow, 4> kStockPncTnsRows = {
    FlagRow(kStockPncSection, "TNSShowLastPrice", "1"), FlagRow(kStockPncSection, "TNSShowLastMktCntr", "1"),
    FlagRow(kStockPncSection, "TNSShowLastSize", "1"), FlagRow(kStockPncSection, "TNSShowLastTime", "1")};
constexpr TextSettingRow kStockPncGridFaceRow = TextRow(kStockPncSection, "GridTypeFace", "MS Sans Serif");
// Tenths of a point, so the default 80 is an 8-point font; OnGridFont converts both ways.
constexpr NumberSettingRow kStockPncGridSizeRow = NumberRow(kStockPncSection, "GridPointSize", "80", 1, 7200);
constexpr NumberSettingRow kStockPncGridBoldRow = FlagRow(kStockPncSection, "GridFontBold", "0");
constexpr NumberSettingRow kStockPncGridItalicRow = FlagRow(kStockPncSection, "GridFontItalic", "0");
// Lies in another section. Apply writes it as symbol,quantity pairs closed by bars, while Load
// takes the overrides from the station and does not read this row.
constexpr TextSettingRow kStockPncOverridesRow = TextRow("Input", "DefaultInitQtyOverrides");
constexpr TextSettingRow kStockPncNewsProviderRow = TextRow(NewsProviderList::kSection, "Provider", "Yahoo");
constexpr size_t kStockPncRouteLimit = 31;
constexpr size_t kStockPncFaceLimit = 31;
constexpr const char kStockPncQuickFull[] =
    "Maximum number of Destinations in Quick List.  Please delete an existing entry before selecting 'Add'.";
constexpr const char kStockPncCustomFull[] =
    "Maximum number of Custom Quantities in List.  Please delete an existing entry before selecting 'Add'.";
constexpr const char kStockPncOtcRefused[] = "Please enter a Otc Maxshow Quantity greater than or equal to 0.";
// Shown when an override symbol holds a character that the stored text uses as a separator.
constexpr const char kStockPncSeparators[] = "An entry may not hold ',' or '|'.";

bool StockPncFlag(const NumberSettingRow &row) { return ReadSetting(row) != 0; }

// Compares without regard to case, so a destination that differs from a listed one only in case
// counts as a duplicate.
bool StockPncSameText(const std::string &a, const std::string &b) { return UpperCopy(a) == UpperCopy(b); }

// A stored number as its edit shows it: the number it reads, else 0.
std::string StockPncShown(const std::string &stored) {
  // QuantityText gives nothing for a text that is no number or is negative, so a damaged ini value
  // shows as 0 instead of being refused while the page opens.
  return StockPncPageModel::QuantityText(stored).value_or(std::string("0"));
}

} // namespace

// ---- The news providers.

bool NewsProviderList::IsBuiltIn(const std::string &name) {
  // Matches the whole name in any case, so a user's own entry called "yahoo" counts as built in
  // too.
  const std::string upper = UpperCopy(name);
  return upper == "CNN" || upper == "GOOGLE" || upper == "YAHOO" || upper == "NEWSEDGE";
}

// The starting table. The spelling of the names matters: Load replaces an entry only when the ini
// key is that exact name followed by "URL". Three entries carry the ##SYMB## marker in their
// address; the NewsEdge entry is a plain word instead of an address.
std::map<std::string, std::string> NewsProviderList::BuiltIns() {
  return {{"Yahoo", "http://finance.yahoo.com/q/h?s=##SYMB##"},
          {"CNN", "http://money.cnn.com/quote/news/news.html?symb=##SYMB##"},
          {"Google", "http://www.google.com/finance/company_news?q=##SYMB##"},
          {"NewsEdge", "NewsEdgeClient"}};
}

// Starts from the built-ins and lays the ini section over them, so a stored address replaces the
// built-in one and other names are added. Anything edited in memory since the last Write is lost.
void NewsProviderList::Load() {
  m_table = BuiltIns();
  std::map<std::string, std::string> section;
  ReadIniSection(kSection, section);
  const auto provider = section.find("Provider");
  // Without a stored choice the provider is Yahoo, the same default that the settings row carries.
  m_chosen = provider != section.end() ? provider->second : std::string("Yahoo");
  for (const auto &[key, value] : section) {
    // Takes keys of the form name plus "URL" with a value: "YahooURL" gives the name "Yahoo". The
    // bare key "URL" is passed over because its name would be empty, and so is an empty value,
    // which leaves a built-in address standing.
    if (key == "Provider" || value.empty() || key.size() <= 3 || key.compare(key.size() - 3, 3, "URL") != 0)
      continue;
    m_table[key.substr(0, key.size() - 3)] = value;
  }
}

// Providers with an empty address stay in the table but are left out here, so the list box does
// not offer them.
std::vector<std::string> NewsProviderList::Names() const {
  std::vector<std::string> names;
  for (const auto &[name, urlTemplate] : m_table)
    if (!urlTemplate.empty())
      names.push_back(name);
  return names;
}

// Rewrites the whole section and returns the section/key names it wrote, which Apply adds to its
// own list.
std::vector<std::string> NewsProviderList::Write(const std::string &chosen) const {
  std::vector<std::string> keys;
  // The section holds nothing but what is written here.
  plat::WritePrivateProfileString(kSection, nullptr, nullptr, dov::GetIniPath());
  // Has to follow the clearing of the section, which would otherwise take the choice away with it.
  // Clearing first is what makes the address of a removed provider disappear from the file.
  WriteSetting(kStockPncNewsProviderRow, chosen);
  keys.push_back(std::string(kSection) + "/Provider");
  for (const auto &[name, urlTemplate] : m_table) {
    // Uses the provider row for its section and passes the key itself, name plus "URL", the form
    // Load looks for.
    WriteSetting(kStockPncNewsProviderRow, name + "URL", urlTemplate);
    keys.push_back(std::string(kSection) + "/" + name + "URL");
  }
  return keys;
}

// ---- The page without its window.

std::vector<std::string> StockPncPageModel::ListEntries(const std::string &text, size_t limit) {
  // Splits at bars and counts an entry only when a bar closes it: "500|1000|" gives two entries,
  // "500|1000" gives just "500". Two bars in a row give an empty entry.
  std::vector<std::string> entries;
  size_t from = 0;
  for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', from)) {
    std::string entry = text.substr(from, bar - from);
    // A limit of 0 means no limit. A longer entry is cut to the limit, not dropped.
    if (limit > 0 && entry.size() > limit)
      entry.resize(limit);
    entries.push_back(std::move(entry));
    from = bar + 1;
  }
  return entries;
}

// The reverse of ListEntries. The bar after the last entry is needed, since ListEntries ignores
// text that no bar closes. An entry that itself held a bar would come back as two.
std::string StockPncPageModel::ListText(const std::vector<std::string> &entries) {
  std::string text;
  for (const std::string &entry : entries)
    text += entry + "|";
  return text;
}

std::array<bool, 4> StockPncPageModel::DefaultFormat(const std::string &text) {
  // Any length but four falls back to "1100", which also keeps the four index reads below in
  // range. Within four characters, whatever is not '1' means off.
  const std::string format = text.size() == 4 ? text : std::string("1100");
  return {format[0] == '1', format[1] == '1', format[2] == '1', format[3] == '1'};
}

std::string StockPncPageModel::DefaultFormatText(const std::array<bool, 4> &boxes) {
  std::string text;
  for (bool on : boxes)
    text += on ? '1' : '0';
  return text;
}

// Leaves out empty names and those starting with "Ping-" or "Spray-", matched with their case. The
// three route boxes and the lookup of the stored queues use this same filter, so a stored queue
// found by Load is also present in its box.
std::vector<std::string> StockPncPageModel::OfferedRoutes(const std::vector<std::string> &routes) {
  std::vector<std::string> offered;
  for (const std::string &route : routes)
    if (!route.empty() && route.rfind("Ping-", 0) != 0 && route.rfind("Spray-", 0) != 0)
      offered.push_back(route);
  return offered;
}

// Brings a typed quantity into one plain form, or returns nothing when it is no number or is below
// 0. The edits, the stored values and the duplicate check of the custom list all rely on that
// single form.
std::optional<std::string> StockPncPageModel::QuantityText(const std::string &typed) {
  std::string digits = TrimmedCopy(typed);
  // Thousands commas are dropped before reading: "1,000" becomes "1000". An empty text then counts
  // as 0.
  digits.erase(std::remove(digits.begin(), digits.end(), ','), digits.end());
  if (digits.empty())
    digits = "0";
  const auto number = dov::ReadMoney(digits, "quantity");
  if (!number || *number < 0)
    return std::nullopt;
  char buffer[64];
  // Six fixed decimals avoid an exponent, and the trailing zeros come off next: 2.5 prints as
  // "2.500000" and ends as "2.5".
  std::snprintf(buffer, sizeof buffer, "%.6f", *number);
  std::string text = buffer;
  // Stops at the decimal point, so the zeros of a whole number stay: "500.000000" becomes "500."
  // and then "500". The point also guarantees that 0 ends as "0" and not as an empty text.
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.')
    text.pop_back();
  return text;
}

// Gathers the fields from the ini file and from the station, which supplies the route names and
// the overrides. Values the page could not show are replaced here, so OnInitDialog can copy the
// fields without checks.
StockPncFields StockPncPageModel::Load(StockPncPageView &station) {
  StockPncFields f;
  f.alwaysOnTop = StockPncFlag(kStockPncAlwaysOnTopRow);
  const std::vector<std::string> schemes = ColorSchemes();
  const std::string scheme = ReadSetting(kStockPncSchemeRow);
  // An unknown stored scheme becomes the first known one. This needs ColorSchemes() to be
  // non-empty, and it ensures that the dialog finds the scheme when it looks up its index.
  f.colorScheme = std::find(schemes.begin(), schemes.end(), scheme) != schemes.end() ? scheme : schemes.front();
  f.orBetter = StockPncFlag(kStockPncOrBetterRow);
  f.scaleOrder = StockPncFlag(kStockPncScaleRow);
  f.rememberPosition = StockPncFlag(kStockPncRememberRow);
  f.embedNewOrder = StockPncFlag(kStockPncEmbedRow);
  f.showOrders = StockPncFlag(kStockPncShowOrdersRow);
  f.oneClick = StockPncFlag(kStockPncOneClickRow);
  // The default cannot be on while 1-click is off, whatever the file holds; OnOneClick and Apply
  // keep the same rule.
  f.oneClickDefault = f.oneClick && StockPncFlag(kStockPncOneClickDefaultRow);
  f.sellsToShort = StockPncFlag(kStockPncShortRow);
  f.resetBooks = StockPncFlag(kStockPncResetBooksRow);
  f.buysToCover = StockPncFlag(kStockPncCoverRow);
  const int displayed = ReadSetting(kStockPncDisplayedRow);
  // Folds every value but 1 and 2 into 0, so exactly one of the three radio buttons gets checked.
  f.useDisplayedQuantity = displayed == 1 || displayed == 2 ? displayed : 0;
  f.doNotResetQuantity = StockPncFlag(kStockPncNoResetRow);
  f.initialQuantity = StockPncShown(ReadSetting(kStockPncInitialRow));
  f.incrementQuantity = StockPncShown(ReadSetting(kStockPncIncrementRow));
  // Taken as stored, without StockPncShown, because Apply lets a text that is no number be kept in
  // this field.
  f.otcMaxShow = ReadSetting(kStockPncOtcMaxShowRow);
  f.defaultFormat = DefaultFormat(ReadSetting(kStockPncFormatRow));
  f.depthOfMarket = StockPncShown(ReadSetting(kStockPncDepthRow));
  f.hitBidMaxQuantity = StockPncShown(ReadSetting(kStockPncHitMaxRow));
  f.confirmHitBid = StockPncFlag(kStockPncConfirmHitRow);
  f.confirmImproved = StockPncFlag(kStockPncConfirmImprovedRow);
  f.defaultToMbp = StockPncFlag(kStockPncMbpRow);
  f.showEasyToBorrow = StockPncFlag(kStockPncEasyBorrowRow);
  // The first offered route that begins with the stored name, any case.
  const std::vector<std::string> routes = OfferedRoutes(station.RouteNames());
  // A stored prefix is enough: "in" finds the first offered route starting with "IN". No stored
  // name or no match gives an empty name, which Apply treats as leaving the stored queue alone.
  const auto routeFor = [&routes](const std::string &stored) {
    if (stored.empty())
      return std::string();
    const std::string wanted = UpperCopy(stored);
    for (const std::string &route : routes)
      if (UpperCopy(route).rfind(wanted, 0) == 0)
        return route;
    return std::string();
  };
  f.otcDefaultQueue = routeFor(ReadSetting(kStockPncOtcQueueRow));
  f.otcImprovementQueue = routeFor(ReadSetting(kStockPncImprovementRow));
  // No length limit here; the quick destinations below are cut to kStockPncRouteLimit characters
  // each.
  f.customQuantities = ListEntries(TrimmedCopy(ReadSetting(kStockPncCustomRow)));
  const std::string quick = TrimmedCopy(ReadSetting(kStockPncQuickRow));
  for (size_t i = 0; i < kStockPncTnsRows.size(); ++i) {
    f.timeAndSalesColumns[i] = StockPncFlag(kStockPncTnsRows[i]);
    // Opening the page writes these four flags back as 0 or 1, so the file holds them from then on
    // even if the user cancels.
    WriteSetting(kStockPncTnsRows[i], f.timeAndSalesColumns[i] ? 1 : 0);
  }
  f.quickDestinations = ListEntries(quick, kStockPncRouteLimit);
  // The station's table is the source, so the page shows the overrides in use; Apply hands the
  // edited table back and stores its text form.
  f.overrides = station.InitialQuantityOverrides();
  return f;
}

// Stores the fields in order and stops at the first refused value. Rows above that point are then
// already stored and listed in keysWritten, while rows below it, the news section and the final
// reload are not touched. Moving a row across a check therefore changes what a refused Apply
// leaves behind.
StockPncPageModel::ApplyResult StockPncPageModel::Apply(const StockPncFields &f, const NewsProviderList &news,
                                                        const std::string &newsChosen, StockPncPageView &station) {
  ApplyResult result;
  // Stores a flag as 1 or 0 and records it as section/key. Rows written without this helper or the
  // next one must add their own name to keysWritten.
  const auto flag = [&result](const NumberSettingRow &row, bool on) {
    WriteSetting(row, on ? 1 : 0);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto text = [&result](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    result.keysWritten.push_back(std::string(row.section) + "/" + row.key);
  };
  // Returns the plain form of a typed quantity, or nothing after filling in the refusal: the
  // message and the id of the control to focus. The caller must return at once on nothing, or
  // later rows would be stored after the refusal.
  const auto quantity = [&result](const std::string &typed, const char *field, int focus) {
    const std::optional<std::string> value = QuantityText(typed);
    if (!value) {
      BugOutLog(1, "CPagePointNClick", __LINE__, "OnApply() %s \"%s\" refused: no number of 0 or more", field,
                typed.c_str());
      result.refusal = Refusal{.text = std::string("\"") + field + "\" must be a number of 0 or more.", .focus = focus};
    }
    return value;
  };

  flag(kStockPncAlwaysOnTopRow, f.alwaysOnTop);
  text(kStockPncSchemeRow, f.colorScheme);
  // Follows the write of the scheme, so the station reloads with the new choice already in the
  // file.
  station.ReloadColorScheme();
  flag(kStockPncOrBetterRow, f.orBetter);
  flag(kStockPncScaleRow, f.scaleOrder);
  flag(kStockPncRememberRow, f.rememberPosition);
  flag(kStockPncEmbedRow, f.embedNewOrder);
  flag(kStockPncShowOrdersRow, f.showOrders);
  flag(kStockPncOneClickRow, f.oneClick);
  // Writes the default as off when 1-click is off, so the stored pair cannot contradict itself
  // even if the caller's fields do.
  flag(kStockPncOneClickDefaultRow, f.oneClick && f.oneClickDefault);
  flag(kStockPncShortRow, f.sellsToShort);
  flag(kStockPncResetBooksRow, f.resetBooks);
  flag(kStockPncCoverRow, f.buysToCover);
  // Written directly because the flag helper would turn the hybrid value 2 into 1; its key is
  // therefore recorded by hand.
  WriteSetting(kStockPncDisplayedRow, f.useDisplayedQuantity);
  result.keysWritten.push_back(std::string(kStockPncSection) + "/UseDisplayedQty");
  flag(kStockPncNoResetRow, f.doNotResetQuantity);

  const std::optional<std::string> initial =
      quantity(f.initialQuantity, "Default Initial Qty", CPagePointNClick::kInitialQuantity);
  if (!initial)
    return result;
  text(kStockPncInitialRow, *initial);
  const std::optional<std::string> increment =
      quantity(f.incrementQuantity, "Increment Quantity :", CPagePointNClick::kIncrementQuantity);
  if (!increment)
    return result;
  // A zero increment is stored as an empty text. Load shows empty as "0", so the user sees the
  // same value again.
  text(kStockPncIncrementRow, *increment == "0" ? std::string() : *increment);

  // A text that is no number is kept as typed; a negative whole number is
  // refused.
  const std::string otc = TrimmedCopy(f.otcMaxShow);
  // An empty text skips the check and is stored as empty. Otherwise the number at the start of the
  // text decides: "-5" is refused, "250" and "abc" are stored as typed.
  if (!otc.empty()) {
    const auto number = dov::ReadInt64(otc, "OtcMaxShowQuantity", dov::ReadMode::kPrefix);
    if (number && *number < 0) {
      result.refusal = Refusal{.text = kStockPncOtcRefused, .focus = CPagePointNClick::kOtcMaxShow};
      return result;
    }
  }
  text(kStockPncOtcMaxShowRow, otc);

  text(kStockPncFormatRow, DefaultFormatText(f.defaultFormat));
  const std::optional<std::string> depth =
      quantity(f.depthOfMarket, "Depth of Market :", CPagePointNClick::kDepthOfMarket);
  if (!depth)
    return result;
  text(kStockPncDepthRow, *depth);
  const std::optional<std::string> hitMax =
      quantity(f.hitBidMaxQuantity, "Hit Bid/Take Offer Max Qty :", CPagePointNClick::kHitBidMaxQty);
  if (!hitMax)
    return result;
  text(kStockPncHitMaxRow, *hitMax);
  flag(kStockPncConfirmHitRow, f.confirmHitBid);
  flag(kStockPncConfirmImprovedRow, f.confirmImproved);
  flag(kStockPncMbpRow, f.defaultToMbp);
  flag(kStockPncEasyBorrowRow, f.showEasyToBorrow);

  text(kStockPncCustomRow, ListText(f.customQuantities));
  text(kStockPncQuickRow, ListText(f.quickDestinations));
  // An empty name leaves both the stored queue and the station's route as they are. So a stored
  // queue that the router does not offer at the moment survives an Apply made without it.
  if (!f.otcDefaultQueue.empty()) {
    text(kStockPncOtcQueueRow, f.otcDefaultQueue);
    station.SetOtcDefaultRoute(f.otcDefaultQueue);
  }
  if (!f.otcImprovementQueue.empty()) {
    text(kStockPncImprovementRow, f.otcImprovementQueue);
    station.SetOtcImprovementRoute(f.otcImprovementQueue);
  }
  for (size_t i = 0; i < kStockPncTnsRows.size(); ++i)
    flag(kStockPncTnsRows[i], f.timeAndSalesColumns[i]);

  std::string overrides;
  // Builds the text of the stored table: ABC with 500 and XYZ with 200 give "ABC,500|XYZ,200|".
  // OnOverrideAdd refuses symbols holding either separator, and the quantities have their commas
  // removed by QuantityText.
  for (const auto &[symbol, initialQuantity] : f.overrides)
    overrides += symbol + "," + initialQuantity + "|";
  station.SetInitialQuantityOverrides(f.overrides);
  text(kStockPncOverridesRow, overrides);

  // Comes after the last check, since Write clears the provider section first; a refused Apply
  // thus leaves the stored providers whole.
  for (std::string &key : news.Write(newsChosen))
    result.keysWritten.push_back(std::move(key));
  // Last, so that the open windows are reloaded when the settings above, the overrides and the
  // providers are all stored.
  station.ReloadStockPointNClicks(f.alwaysOnTop);
  return result;
}

// ---- The window.

const plat::DialogTemplate &CPagePointNClick::Template() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid for the dialogs that use it.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Stock PNC";
    t.cx = 480;
    t.cy = 330;
    const uint32_t right = plat::kCsRight;
    const uint32_t sorted = plat::kCsSorted | plat::kCsVScroll;
    // Controls with id -1 are captions and frames that no code addresses. The sorted lists may
    // order their rows differently from the order of adding, so their entries are looked up by
    // text. The color scheme box is not sorted, which lets OnInitDialog use the position in
    // ColorSchemes() as its index.
    t.controls = {
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 7, 6, 70, 10),
        Ctl(-1, ControlKind::kStatic, "Color Scheme :", 84, 7, 50, 9),
        Ctl(kColorScheme, ControlKind::kDropList, "", 136, 5, 60, 60),
        Ctl(kOrBetter, ControlKind::kCheck, "Default to Or Better", 7, 20, 90, 10),
        Ctl(kScaleOrder, ControlKind::kCheck, "Scale Order", 100, 20, 90, 10),
        Ctl(kRememberPosition, ControlKind::kCheck, "Remember New Order Position", 7, 32, 110, 10),
        Ctl(kEmbedNewOrder, ControlKind::kCheck, "Embed New Order", 120, 32, 76, 10),
        Ctl(kShowOrders, ControlKind::kCheck, "Show Orders", 7, 44, 90, 10),
        Ctl(kOneClick, ControlKind::kCheck, "Show 1-Click", 100, 44, 90, 10),
        Ctl(kOneClickDefault, ControlKind::kCheck, "Enable 1-Click by Default", 7, 56, 100, 10),
        Ctl(kSellsToShort, ControlKind::kCheck, "Default Sells to Short", 110, 56, 90, 10),
        Ctl(kResetBooks, ControlKind::kCheck, "Reset books on symbol change", 7, 68, 110, 10),
        Ctl(kBuysToCover, ControlKind::kCheck, "Default Buys to Cover", 120, 68, 80, 10),
        Ctl(kDefaultQtyRadio, ControlKind::kRadio, "Use Default Qty for Dbl Click", 7, 82, 120, 10, plat::kCsGroup),
        Ctl(kDisplayedQtyRadio, ControlKind::kRadio, "Use Displayed Qty for Dbl Click", 7, 94, 120, 10),
        Ctl(kHybridRadio, ControlKind::kRadio, "Hybrid (column based)", 7, 106, 120, 10),
        Ctl(kDoNotReset, ControlKind::kCheck, "Do not reset quantity once overridden for a particular symbol", 7, 120,
            196, 10),
        Ctl(-1, ControlKind::kStatic, "Default Initial Qty", 7, 136, 70, 9),
        Ctl(kInitialQuantity, ControlKind::kEdit, "", 80, 134, 50, 12, right, 16),
        Ctl(-1, ControlKind::kStatic, "Increment Quantity :", 7, 150, 70, 9),
        Ctl(kIncrementQuantity, ControlKind::kEdit, "", 80, 148, 50, 12, right, 16),
        Ctl(-1, ControlKind::kStatic, "* Max Show Qty :", 7, 164, 70, 9),
        Ctl(kOtcMaxShow, ControlKind::kEdit, "", 80, 162, 50, 12, 0, 16),
        Ctl(-1, ControlKind::kStatic, "* Only for supported destinations", 134, 164, 70, 18),
        Ctl(-1, ControlKind::kStatic, "Depth of Market :", 7, 178, 70, 9),
        Ctl(kDepthOfMarket, ControlKind::kEdit, "", 80, 176, 30, 12, right, 3),
        Ctl(-1, ControlKind::kStatic, "Hit Bid/Take Offer Max Qty :", 7, 192, 96, 9),
        Ctl(kHitBidMaxQty, ControlKind::kEdit, "", 104, 190, 50, 12, right, 16),
        Ctl(kConfirmHitBid, ControlKind::kCheck, "Confirm Hit Bid/Take Offer", 7, 206, 100, 10),
        Ctl(kConfirmImproved, ControlKind::kCheck, "Confirm Improved Market", 110, 206, 96, 10),
        Ctl(kDefaultToMbp, ControlKind::kCheck, "Default to MBP", 7, 218, 90, 10),
        Ctl(kShowEasyToBorrow, ControlKind::kCheck, "Show if Easy-to-Borrow", 110, 218, 96, 10),
        Ctl(-1, ControlKind::kGroup, "Default Format", 7, 232, 200, 40),
        Ctl(kFormatCustom, ControlKind::kCheck, "Custom Quantity", 14, 244, 90, 10),
        Ctl(kFormatQuickDest, ControlKind::kCheck, "Quick Dest", 110, 244, 90, 10),
        Ctl(kFormatJoin, ControlKind::kCheck, "Join Bid Penny Offer", 14, 256, 90, 10),
        Ctl(kFormatHit, ControlKind::kCheck, "Hit Bid Take Offer", 110, 256, 90, 10),
        Ctl(-1, ControlKind::kStatic, "PNC OTC Default Queue :", 7, 280, 90, 9),
        Ctl(kOtcDefaultQueue, ControlKind::kDropList, "", 100, 278, 80, 80, sorted),
        Ctl(-1, ControlKind::kStatic, "OTC Mkt Improvemnt Queue :", 7, 296, 90, 9),
        Ctl(kOtcImprovementQueue, ControlKind::kDropList, "", 100, 294, 80, 80, sorted),
        Ctl(-1, ControlKind::kGroup, "Quick Destinations", 212, 4, 130, 84),
        Ctl(kQuickRoute, ControlKind::kDropList, "", 218, 16, 60, 80, sorted),
        Ctl(kQuickList, ControlKind::kListBox, "", 218, 32, 60, 50, sorted),
        Ctl(kQuickAdd, ControlKind::kButton, "&Add", 284, 16, 52, 13),
        Ctl(kQuickDelete, ControlKind::kButton, "&Delete", 284, 32, 52, 13),
        Ctl(kQuickDeleteAll, ControlKind::kButton, "Delete A&ll", 284, 48, 52, 13),
        Ctl(-1, ControlKind::kGroup, "Custom Quantity", 212, 92, 130, 76),
        Ctl(kCustomEntry, ControlKind::kEdit, "", 218, 104, 60, 12, right, 16),
        Ctl(kCustomList, ControlKind::kListBox, "", 218, 120, 60, 42),
        Ctl(kCustomAdd, ControlKind::kButton, "&Add", 284, 104, 52, 13),
        Ctl(kCustomDelete, ControlKind::kButton, "&Delete", 284, 120, 52, 13),
        Ctl(kCustomDeleteAll, ControlKind::kButton, "Delete A&ll", 284, 136, 52, 13),
        Ctl(-1, ControlKind::kGroup, "Time and Sales", 212, 172, 130, 50),
        Ctl(-1, ControlKind::kStatic, "Shown Columns:", 218, 182, 60, 9),
        Ctl(kTnsLastPrice, ControlKind::kCheck, "Last Price", 218, 194, 56, 10),
        Ctl(kTnsMarketCenter, ControlKind::kCheck, "Last Market Center", 276, 194, 64, 10),
        Ctl(kTnsLastSize, ControlKind::kCheck, "Last Size", 218, 206, 56, 10),
        Ctl(kTnsLastTime, ControlKind::kCheck, "Last Time", 276, 206, 60, 10),
        Ctl(kGridFont, ControlKind::kButton, "Set &Grid Font", 212, 228, 62, 13),
        Ctl(kColors, ControlKind::kButton, "Select &Colors", 280, 228, 62, 13),
        Ctl(-1, ControlKind::kGroup, " Override", 348, 4, 126, 150),
        Ctl(kOverrides, ControlKind::kListView, "", 354, 16, 114, 80),
        Ctl(-1, ControlKind::kStatic, "Stock:", 354, 102, 30, 9),
        Ctl(kOverrideSymbol, ControlKind::kEdit, "", 386, 100, 50, 12, plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Init Qty:", 354, 118, 30, 9),
        Ctl(kOverrideQuantity, ControlKind::kEdit, "", 386, 116, 50, 12, right, 16),
        Ctl(kOverrideAdd, ControlKind::kButton, "Add", 354, 134, 36, 13),
        Ctl(kOverrideDelete, ControlKind::kButton, "Delete", 393, 134, 36, 13),
        Ctl(kOverrideDeleteAll, ControlKind::kButton, "Delete All", 432, 134, 38, 13),
        Ctl(-1, ControlKind::kGroup, "News Provider", 348, 158, 126, 110),
        Ctl(kNewsList, ControlKind::kListBox, "", 354, 170, 114, 60, sorted),
        Ctl(kNewsName, ControlKind::kEdit, "", 354, 234, 114, 12),
        Ctl(kNewsAdd, ControlKind::kButton, "Add", 354, 250, 36, 13),
        Ctl(kNewsModify, ControlKind::kButton, "Modify", 393, 250, 36, 13),
        Ctl(kNewsDelete, ControlKind::kButton, "Delete", 432, 250, 36, 13),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 314, 310, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 368, 310, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 422, 310, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The context must hold a StockPncPageView, because the pointer found is dereferenced unchecked;
// OpenStockPncPage looks for it beforehand. The constructor just binds handlers, and the controls
// are filled in OnInitDialog.
CPagePointNClick::CPagePointNClick(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<StockPncPageView>()) {
  for (int box :
       {kAlwaysOnTop, kOrBetter, kScaleOrder, kRememberPosition, kEmbedNewOrder, kShowOrders, kOneClickDefault,
        kSellsToShort, kResetBooks, kBuysToCover, kDoNotReset, kConfirmHitBid, kConfirmImproved, kDefaultToMbp,
        kShowEasyToBorrow, kTnsLastPrice, kTnsMarketCenter, kTnsLastSize, kTnsLastTime})
    OnCommand(box, [this] { Modified(); });
  // Edits report typing through their change code, and the drop lists below through their
  // selection code, so both need the code named beside the id.
  for (int edit : {kInitialQuantity, kIncrementQuantity, kDepthOfMarket, kHitBidMaxQty, kOtcMaxShow})
    OnCommand(
        edit, [this] { Modified(); }, plat::kEnChange);
  for (int box : {kOtcDefaultQueue, kOtcImprovementQueue, kColorScheme})
    OnCommand(
        box, [this] { Modified(); }, plat::kCbnSelChange);
  // Has its own handler instead of plain Modified() because it also governs the box for the
  // 1-click default.
  OnCommand(kOneClick, [this] { OnOneClick(); });
  OnCommand(kQuickAdd, [this] { OnQuickAdd(); });
  OnCommand(kCustomAdd, [this] { OnCustomAdd(); });
  // One handler body serves both Delete buttons. The list id is copied into the lambda, since the
  // loop variable is gone by the time the button is pressed.
  for (const auto &[remove, list] : {std::pair{kQuickDelete, kQuickList}, std::pair{kCustomDelete, kCustomList}})
    OnCommand(remove, [this, list = list] {
      plat::ControlSurface &s = Surface();
      const int chosen = s.GetCurSel(list);
      if (chosen < 0)
        return;
      std::vector<std::string> items = ListBoxItems(s, list);
      // The rows are read first, the chosen one is taken out by its index, and the list is filled
      // again. No selection returns earlier, which keeps the index valid.
      items.erase(items.begin() + chosen);
      s.ResetContent(list);
      for (const std::string &item : items)
        s.AddString(list, item);
      Modified();
    });
  for (const auto &[clear, list] : {std::pair{kQuickDeleteAll, kQuickList}, std::pair{kCustomDeleteAll, kCustomList}})
    OnCommand(clear, [this, list = list] {
      Surface().ResetContent(list);
      Modified();
    });
  OnCommand(kOverrideAdd, [this] { OnOverrideAdd(); });
  OnCommand(kOverrideDelete, [this] { OnOverrideDelete(); });
  OnCommand(kOverrideDeleteAll, [this] { OnOverrideDeleteAll(); });
  OnCommand(kGridFont, [this] { OnGridFont(); });
  // Opens the station's own color window; nothing on this page changes, so Apply is not enabled.
  OnCommand(kColors, [this] { m_station.ShowUserOrderColours(GetSafeHwnd()); });
  OnCommand(
      kNewsList, [this] { UpdateNewsButtons(); }, plat::kCbnSelChange);
  OnCommand(kNewsAdd, [this] { OnNewsAdd(); });
  OnCommand(kNewsModify, [this] { OnNewsModify(); });
  OnCommand(kNewsDelete, [this] { RemoveSelectedNews(); });
  OnCommand(kApply, [this] { Apply(); });
}

// Fills the controls from Load, then the override table and the providers, and clears the modified
// state at the very end.
bool CPagePointNClick::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const StockPncFields f = StockPncPageModel::Load(m_station);
  plat::ControlSurface &s = Surface();
  const auto check = [&s](int id, bool on) { s.SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); };
  check(kAlwaysOnTop, f.alwaysOnTop);
  for (const std::string &scheme : StockPncPageModel::ColorSchemes())
    s.AddString(kColorScheme, scheme);
  // Load has made sure that the scheme is one of these, so the search cannot run off the end and
  // the index is valid.
  const std::vector<std::string> schemes = StockPncPageModel::ColorSchemes();
  s.SetCurSel(kColorScheme,
              static_cast<int>(std::find(schemes.begin(), schemes.end(), f.colorScheme) - schemes.begin()));
  check(kOrBetter, f.orBetter);
  check(kScaleOrder, f.scaleOrder);
  check(kRememberPosition, f.rememberPosition);
  check(kEmbedNewOrder, f.embedNewOrder);
  check(kShowOrders, f.showOrders);
  check(kOneClick, f.oneClick);
  check(kOneClickDefault, f.oneClickDefault);
  // The default box can be used only while 1-click is on; OnOneClick keeps this up when the user
  // changes it.
  s.Enable(kOneClickDefault, f.oneClick);
  check(kSellsToShort, f.sellsToShort);
  check(kResetBooks, f.resetBooks);
  check(kBuysToCover, f.buysToCover);
  check(kDefaultQtyRadio, f.useDisplayedQuantity == 0);
  check(kDisplayedQtyRadio, f.useDisplayedQuantity == 1);
  check(kHybridRadio, f.useDisplayedQuantity == 2);
  check(kDoNotReset, f.doNotResetQuantity);
  s.SetText(kInitialQuantity, f.initialQuantity);
  s.SetText(kIncrementQuantity, f.incrementQuantity);
  s.SetText(kOtcMaxShow, f.otcMaxShow);
  // The same order as the characters of the stored format and as the list in Read.
  const int formatIds[] = {kFormatCustom, kFormatQuickDest, kFormatJoin, kFormatHit};
  for (size_t i = 0; i < f.defaultFormat.size(); ++i)
    check(formatIds[i], f.defaultFormat[i]);
  s.SetText(kDepthOfMarket, f.depthOfMarket);
  s.SetText(kHitBidMaxQty, f.hitBidMaxQuantity);
  check(kConfirmHitBid, f.confirmHitBid);
  check(kConfirmImproved, f.confirmImproved);
  check(kDefaultToMbp, f.defaultToMbp);
  check(kShowEasyToBorrow, f.showEasyToBorrow);
  // All three boxes offer the same routes. They must be filled before the loop that selects the
  // stored queues.
  for (int box : {kOtcDefaultQueue, kOtcImprovementQueue, kQuickRoute}) {
    s.ResetContent(box);
    for (const std::string &route : StockPncPageModel::OfferedRoutes(m_station.RouteNames()))
      s.AddString(box, route);
  }
  // Searches by text because these boxes are sorted. An empty route selects nothing.
  for (const auto &[box, route] :
       {std::pair{kOtcDefaultQueue, f.otcDefaultQueue}, std::pair{kOtcImprovementQueue, f.otcImprovementQueue}})
    for (int i = 0; !route.empty() && i < s.GetCount(box); ++i)
      if (s.GetItemText(box, i) == route)
        s.SetCurSel(box, i);
  for (const std::string &entry : f.customQuantities)
    s.AddString(kCustomList, entry);
  const int tnsIds[] = {kTnsLastPrice, kTnsMarketCenter, kTnsLastSize, kTnsLastTime};
  for (size_t i = 0; i < f.timeAndSalesColumns.size(); ++i)
    check(tnsIds[i], f.timeAndSalesColumns[i]);
  for (const std::string &entry : f.quickDestinations)
    s.AddString(kQuickList, entry);
  // The rows are set before the table is attached, so the list view starts out with its content.
  m_overrides.SetRows(f.overrides);
  s.AttachList(kOverrides, &m_overrides);
  s.SetText(kCustomEntry, "0");
  s.SetText(kOverrideQuantity, "0");
  m_news.Load();
  FillNews();
  // Must stay last: filling the controls may raise the same change notices as typing, and the page
  // has to start with Apply disabled.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// Records a change and enables Apply. The surface test covers a call made while the page has no
// controls.
void CPagePointNClick::Modified() {
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

void CPagePointNClick::OnOneClick() {
  plat::ControlSurface &s = Surface();
  const bool on = s.GetCheck(kOneClick) == plat::kBstChecked;
  s.Enable(kOneClickDefault, on);
  // A disabled box that stayed ticked would still be read as on, so it is unticked along with
  // being disabled.
  if (!on)
    s.SetCheck(kOneClickDefault, plat::kBstUnchecked);
  Modified();
}

// Adds the route picked in the box, unless the list is full, nothing is picked or the name is
// already listed in any case.
void CPagePointNClick::OnQuickAdd() {
  plat::ControlSurface &s = Surface();
  // The limit is tested before anything else, so a full list gives the message even for a route it
  // already holds.
  if (s.GetCount(kQuickList) >= StockPncPageModel::kQuickDestinationLimit) {
    MessageBox(kStockPncQuickFull, kProgramTitle, plat::kMbOk);
    return;
  }
  const std::string route = TrimmedCopy(s.GetText(kQuickRoute));
  if (route.empty())
    return;
  const std::vector<std::string> items = ListBoxItems(s, kQuickList);
  if (std::none_of(items.begin(), items.end(), [&route](const auto &item) { return StockPncSameText(item, route); }))
    s.AddString(kQuickList, route);
  Modified();
}

void CPagePointNClick::OnCustomAdd() {
  plat::ControlSurface &s = Surface();
  if (s.GetCount(kCustomList) >= StockPncPageModel::kCustomQuantityLimit) {
    MessageBox(kStockPncCustomFull, kProgramTitle, plat::kMbOk);
    return;
  }
  // An empty entry counts as 0. Comparing the plain form catches different spellings of one
  // amount: "1,000" and "1000.0" both become "1000" and are listed once.
  const std::optional<std::string> quantity = StockPncPageModel::QuantityText(s.GetText(kCustomEntry));
  if (!quantity) {
    MessageBox("\"Custom Quantity\" must be a number of 0 or more.", kProgramTitle, plat::kMbOk | plat::kMbIconError);
    s.SetFocus(kCustomEntry);
    return;
  }
  const std::vector<std::string> items = ListBoxItems(s, kCustomList);
  if (std::find(items.begin(), items.end(), *quantity) == items.end())
    s.AddString(kCustomList, *quantity);
  s.SetText(kCustomEntry, "0");
  Modified();
}

// Adds a symbol with its quantity to the table in memory; the station and the ini file get it on
// Apply. If either edit is empty, nothing is added and no message appears.
void CPagePointNClick::OnOverrideAdd() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kOverrideSymbol));
  const std::string typed = TrimmedCopy(s.GetText(kOverrideQuantity));
  if (!symbol.empty() && !typed.empty()) {
    // Worked out first but judged second: a separator in the symbol is reported before a bad
    // quantity.
    const std::optional<std::string> quantity = StockPncPageModel::QuantityText(typed);
    // The stored table joins symbol and quantity with "," and rows with "|".
    if (symbol.find_first_of(",|") != std::string::npos) {
      MessageBox(kStockPncSeparators, kProgramTitle, plat::kMbOk);
      return;
    }
    if (!quantity) {
      MessageBox("\"Init Qty:\" must be a number of 0 or more.", kProgramTitle, plat::kMbOk | plat::kMbIconError);
      s.SetFocus(kOverrideQuantity);
      return;
    }
    // The edits are cleared for the next entry only when the symbol was added. Otherwise they keep
    // their text, so the user sees what was not taken.
    if (m_overrides.AddIfNew(symbol, *quantity)) {
      s.SetText(kOverrideSymbol, "");
      s.SetText(kOverrideQuantity, "0");
      s.SetFocus(kOverrideSymbol);
    }
  }
  Modified();
}

void CPagePointNClick::OnOverrideDelete() {
  // DeleteChosen returns false when it removed nothing, which is answered with a request to select
  // an entry.
  if (!m_overrides.DeleteChosen())
    MessageBox("Please select an override entry from the list before selecting 'Delete'", kProgramTitle, plat::kMbOk);
  Modified();
}

void CPagePointNClick::OnOverrideDeleteAll() {
  if (MessageBox("Are you sure you want to delete all of the default initial quantity overrides?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes)
    m_overrides.Clear();
  Modified();
}

// Lets the user choose the grid font and stores it at once, so Cancel on this page does not undo
// it.
void CPagePointNClick::OnGridFont() {
  const int tenths = ReadSetting(kStockPncGridSizeRow);
  // The file holds tenths of a point and the font dialog takes whole points, rounded to the
  // nearest: 80 gives 8 and 85 gives 9. The face name is cut to the limit here and again when
  // stored.
  plat::FontChoice choice{.face = ReadSetting(kStockPncGridFaceRow).substr(0, kStockPncFaceLimit),
                          .points = (tenths + 5) / 10};
  if (Services().fonts().ChooseFont(choice, GetSafeHwnd())) {
    // The dialog gives face and size; bold and italic stay as stored.
    WriteSetting(kStockPncGridFaceRow, choice.face.substr(0, kStockPncFaceLimit));
    // Back to tenths: 8 points are stored as 80.
    WriteSetting(kStockPncGridSizeRow, choice.points * 10);
    WriteSetting(kStockPncGridBoldRow, ReadSetting(kStockPncGridBoldRow) > 0 ? 1 : 0);
    WriteSetting(kStockPncGridItalicRow, ReadSetting(kStockPncGridItalicRow) != 0 ? 1 : 0);
  }
  Modified();
}

// Refills the provider list from the table and selects the chosen provider, then sets the buttons
// to match.
void CPagePointNClick::FillNews() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kNewsList);
  for (const std::string &name : m_news.Names())
    s.AddString(kNewsList, name);
  const std::string chosen = UpperCopy(m_news.Chosen());
  // The fallback when no name matches: the first row, or no selection in an empty list.
  int selected = s.GetCount(kNewsList) > 0 ? 0 : -1;
  // The first row that begins with the chosen name in any case wins, so a stored "yahoo" selects
  // "Yahoo".
  for (int i = 0; i < s.GetCount(kNewsList); ++i)
    if (UpperCopy(s.GetItemText(kNewsList, i)).rfind(chosen, 0) == 0) {
      selected = i;
      break;
    }
  s.SetCurSel(kNewsList, selected);
  UpdateNewsButtons();
}

// Must run after each change of selection made in code, as FillNews and RemoveSelectedNews do; the
// user's own clicks reach it through the handler of the list.
void CPagePointNClick::UpdateNewsButtons() {
  plat::ControlSurface &s = Surface();
  const std::string name = ListBoxChoice(s, kNewsList);
  s.Enable(kNewsModify, s.GetCurSel(kNewsList) >= 0);
  // Greys Delete for the built-in providers, which Load would put back anyway.
  s.Enable(kNewsDelete, !NewsProviderList::IsBuiltIn(name));
}

// Opens the provider dialog with the typed name. The result goes into the table in memory and is
// stored on the next Apply.
void CPagePointNClick::OnNewsAdd() {
  plat::ControlSurface &s = Surface();
  CEditNewsProviderDlg dialog(Services(), s.GetText(kNewsName));
  if (dialog.DoModal(GetSafeHwnd()) != plat::kIdOk)
    return;
  s.SetText(kNewsName, "");
  if (dialog.m_strName.empty())
    return;
  // Set comes before the test on the list, so giving a name that is already listed changes its
  // address without adding a second row.
  m_news.Set(dialog.m_strName, dialog.m_strAddress);
  const std::vector<std::string> items = ListBoxItems(s, kNewsList);
  if (std::find(items.begin(), items.end(), dialog.m_strName) == items.end()) {
    // The list is sorted, so a new row can push the selected one down. The selected name is
    // therefore kept and found again, not its index.
    const std::string selected = ListBoxChoice(s, kNewsList);
    s.AddString(kNewsList, dialog.m_strName);
    // The new entry is not selected: the selection stays on its name.
    for (int i = 0; i < s.GetCount(kNewsList); ++i)
      if (!selected.empty() && s.GetItemText(kNewsList, i) == selected)
        s.SetCurSel(kNewsList, i);
  }
}

void CPagePointNClick::OnNewsModify() {
  const std::string name = ListBoxChoice(Surface(), kNewsList);
  if (Surface().GetCurSel(kNewsList) < 0)
    return;
  CEditNewsProviderDlg dialog(Services(), name);
  const auto entry = m_news.Table().find(name);
  // Shows the current address for editing, or an empty one when the table has no such name.
  dialog.m_strAddress = entry != m_news.Table().end() ? entry->second : std::string();
  if (dialog.DoModal(GetSafeHwnd()) != plat::kIdOk)
    return;
  // An emptied address means removal: the name then leaves both the table and the list.
  m_news.Set(name, dialog.m_strAddress);
  if (dialog.m_strAddress.empty())
    RemoveSelectedNews();
}

// Removes the selected provider from the table and from the list box together. Changing just one
// would leave a row without an entry, or an entry without a row.
void CPagePointNClick::RemoveSelectedNews() {
  plat::ControlSurface &s = Surface();
  const int selected = s.GetCurSel(kNewsList);
  if (selected < 0)
    return;
  // The name is read while the row still exists; the list is cleared and refilled further down.
  m_news.Remove(s.GetItemText(kNewsList, selected));
  std::vector<std::string> items = ListBoxItems(s, kNewsList);
  items.erase(items.begin() + selected);
  s.ResetContent(kNewsList);
  for (const std::string &item : items)
    s.AddString(kNewsList, item);
  const int count = s.GetCount(kNewsList);
  // Keeps the selection at the same place, or moves it to the new last row: removing row 2 of
  // three leaves two rows and selects row 1. An emptied list gets no selection.
  s.SetCurSel(kNewsList, count == 0 ? -1 : std::min(selected, count - 1));
  UpdateNewsButtons();
}

// Copies the controls into a new StockPncFields without checking them. Quantities are passed on as
// typed, since the model's Apply does the refusing and knows which control to focus.
StockPncFields CPagePointNClick::Read() const {
  const plat::ControlSurface &s = Surface();
  const auto ticked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  StockPncFields f;
  f.alwaysOnTop = ticked(kAlwaysOnTop);
  f.colorScheme = ListBoxChoice(s, kColorScheme);
  f.orBetter = ticked(kOrBetter);
  f.scaleOrder = ticked(kScaleOrder);
  f.rememberPosition = ticked(kRememberPosition);
  f.embedNewOrder = ticked(kEmbedNewOrder);
  f.showOrders = ticked(kShowOrders);
  f.oneClick = ticked(kOneClick);
  f.oneClickDefault = ticked(kOneClickDefault);
  f.sellsToShort = ticked(kSellsToShort);
  f.resetBooks = ticked(kResetBooks);
  f.buysToCover = ticked(kBuysToCover);
  // When neither the displayed nor the hybrid button is on, the value is 0, the default quantity.
  f.useDisplayedQuantity = ticked(kDisplayedQtyRadio) ? 1 : ticked(kHybridRadio) ? 2 : 0;
  f.doNotResetQuantity = ticked(kDoNotReset);
  f.initialQuantity = s.GetText(kInitialQuantity);
  f.incrementQuantity = s.GetText(kIncrementQuantity);
  f.otcMaxShow = s.GetText(kOtcMaxShow);
  // Custom, quick destinations, join, hit: the order in which DefaultFormatText writes the
  // characters.
  f.defaultFormat = {ticked(kFormatCustom), ticked(kFormatQuickDest), ticked(kFormatJoin), ticked(kFormatHit)};
  f.depthOfMarket = s.GetText(kDepthOfMarket);
  f.hitBidMaxQuantity = s.GetText(kHitBidMaxQty);
  f.confirmHitBid = ticked(kConfirmHitBid);
  f.confirmImproved = ticked(kConfirmImproved);
  f.defaultToMbp = ticked(kDefaultToMbp);
  f.showEasyToBorrow = ticked(kShowEasyToBorrow);
  f.otcDefaultQueue = ListBoxChoice(s, kOtcDefaultQueue);
  f.otcImprovementQueue = ListBoxChoice(s, kOtcImprovementQueue);
  f.customQuantities = ListBoxItems(s, kCustomList);
  f.quickDestinations = ListBoxItems(s, kQuickList);
  f.timeAndSalesColumns = {ticked(kTnsLastPrice), ticked(kTnsMarketCenter), ticked(kTnsLastSize), ticked(kTnsLastTime)};
  f.overrides = m_overrides.Rows();
  return f;
}

// Saves the page and returns whether everything was accepted. OnOK relies on that result to decide
// about closing.
bool CPagePointNClick::Apply() {
  plat::ControlSurface &s = Surface();
  // The chosen provider: the selection, else the last one listed.
  std::string chosen = ListBoxChoice(s, kNewsList);
  // Write stores whatever name it gets as the provider, so a name from the list is supplied when
  // none is selected.
  if (s.GetCurSel(kNewsList) < 0 && s.GetCount(kNewsList) > 0)
    chosen = s.GetItemText(kNewsList, s.GetCount(kNewsList) - 1);
  // The result is kept in m_lastApply, so the keys written and the refusal can still be looked at
  // afterwards.
  m_lastApply = StockPncPageModel::Apply(Read(), m_news, chosen, m_station);
  // On a refusal the message is shown first and the focus then goes to the field named by the
  // model. The page stays modified and Apply stays as it was, so the user can correct the value
  // and try again.
  if (const auto &refusal = m_lastApply.refusal) {
    MessageBox(refusal->text, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    s.SetFocus(refusal->focus);
    return false;
  }
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// Closes the page only after a full save; a refusal leaves it open with what the user typed.
void CPagePointNClick::OnOK() {
  if (Apply())
    DestroyWindow();
}

// The constructor dereferences the StockPncPageView of the context, so its presence is tested here
// and passed to the opener together with the text for the case that it is absent.
bool OpenStockPncPage(const WindowContext &context) {
  return OpenSettingsPageOnce<CPagePointNClick>(context, context.Find<StockPncPageView>() != nullptr,
                                                "CPagePointNClick",
                                                "OpenStockPncPage() the stock point-and-click settings are not there");
}

} // namespace qel
