/*
 * Loads, shows and applies the display settings: blotter flags, toolbars, currency, P/L type,
 * columns, fonts and skins. The model half works without a window: Load gathers the fields from
 * the settings and the live station and frame, and Apply writes them back and tells those parts at
 * once. The window half copies the fields into its controls, and on Apply or OK reads them out
 * again and hands them to the model. Choices with no control of their own, the toolbar text and
 * the picked-columns mark, wait in members until then. Fonts, skin previews, skin removal and the
 * toolbar and column resets act immediately.
 */
#include "app/ui/windows/DisplayPage.h"

#include <algorithm>

#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// Load and Apply share these rows, so a key that both handle is read and written under the same
// section and name.
constexpr NumberSettingRow kDisplayAlwaysOnTopRow = FlagRow("Rir", "AlwaysOnTop", "0");
constexpr NumberSettingRow kDisplayGridlinesRow = FlagRow("OrderListView", "ShowGridlines", "1");
// Only written here, as is the tabs row below; Load asks the station and the frame for these two
// states instead.
constexpr NumberSettingRow kDisplayHeaderClickRow = FlagRow("Display", "DisableViewHeaderLClick", "0");
constexpr NumberSettingRow kDisplayTabsOnTopRow = FlagRow("Rir", "OpenDoneOnTop", "0");
constexpr NumberSettingRow kDisplayStatusBarRow = FlagRow("Rir", "ShowStatusBar", "1");
constexpr NumberSettingRow kDisplayLockRow = FlagRow("ToolBar", "Lock", "0");
constexpr TextSettingRow kDisplayToolBarsRow =
    TextRow("Toolbar", "SaveSelectedToolbars", DisplayPageModel::kDefaultToolBars);
// One row serves all the toolbars: Apply supplies each bar's own section through WriteSettingIn.
constexpr NumberSettingRow kDisplayToolBarShowRow = FlagRow("", "Show", "1");
constexpr NumberSettingRow kDisplayShareTotalRow = FlagRow("Rir", "ShowShareTotal", "1");
constexpr NumberSettingRow kDisplayOpenSharesRow = FlagRow("Rir", "ShowOpenShares", "0");
constexpr NumberSettingRow kDisplayAbbreviateRow = FlagRow("Rir", "AbbreviateInstruction", "0");
constexpr NumberSettingRow kDisplayAutoExpandRow = FlagRow("Rir", "AutoExpandMasterOrders", "0");
constexpr NumberSettingRow kDisplayChartingRow = FlagRow("QelChart", "UseIntegratedCharting", "1");
// This row and the next are read to fill the branch lists; the page never writes them.
constexpr TextSettingRow kDisplayOnlyShowRow = TextRow("Router", "OnlyShowTheseBranches");
constexpr TextSettingRow kDisplayExecutionsOnlyRow = TextRow("Router", "BranchesToShowExecutionsOnly");
constexpr std::array<TextSettingRow, 3> kDisplaySkinRows = {TextRow("Skin", "Name"), TextRow("Skin", "Color"),
                                                            TextRow("Skin", "Font")};
// These defaults go to StoredSkin when the window opens; the set below goes to it from Apply when
// no skin is selected.
constexpr std::array<const char *, 3> kDisplaySkinShown = {"Windows Vista Style", "Black2", "Normal Size"};
constexpr std::array<const char *, 3> kDisplaySkinApplied = {"Office 2007 Style", "Black", "Normal Size"};
constexpr TextSettingRow kDisplayTypeFaceRow = TextRow("Input", "TypeFace");
// Sizes are kept in tenths of a point, so "100" is 10 points and 720 is 72 points.
constexpr NumberSettingRow kDisplayPointSizeRow = NumberRow("Input", "PointSize", "100", 1, 720);
constexpr NumberSettingRow kDisplayBoldRow = FlagRow("Input", "isBold", "0");
constexpr NumberSettingRow kDisplayItalicRow = FlagRow("Input", "isItalic", "0");
constexpr TextSettingRow kDisplayQuoteFaceRow = TextRow("Input", "QuoteTypeFace");
constexpr NumberSettingRow kDisplayQuoteSizeRow = NumberRow("Input", "QuotePointSize", "100", 1, 720);
// Face names are kept to 31 characters, as the font table stores them.
constexpr size_t kDisplayFaceLimit = 31;

bool DisplayFlag(const NumberSettingRow &row) { return ReadSetting(row) != 0; }

} // namespace

// ---- The page without its window.

std::vector<std::string> DisplayPageModel::Currencies() {
  // The codes must stay upper case, because Load compares them with an upper-cased copy of the
  // station's currency.
  return {"EUR", "CAD", "JPY", "MXN", "GBP", "AUD", "CHF", "RUB", "CNY", "ZAR", "USD"};
}

std::vector<std::string> DisplayPageModel::PLDisplayTypes() {
  // Order matters twice: the last entry is Load's fallback for an unknown type, and the window
  // selects its combo item by position in this list.
  return {"Starting Pos", "Intraday Pos", "Total Pos without Break Down", "Total Pos with Break Down"};
}

// Pairs the name used in the stored toolbar text with the settings section that holds the bar's
// Show flag. The position in this list is the band number BandOrder returns, so reordering the
// entries changes which bar a number means.
const std::vector<std::pair<std::string, std::string>> &DisplayPageModel::ToolBarNames() {
  static const std::vector<std::pair<std::string, std::string>> names = {
      {"Entry Order", "ToolBarOrderEntry"},
      {"General Order", "ToolBarOrderGeneral"},
      {"Display", "ToolBarDisplay"},
      {"Basket", "ToolBarBasket"},
      {"List", "ToolBarList"},
      {"P/L", "ToolBarPL"},
      {"Point N Click", "ToolBarPnc"},
      {"Quote Watch", "ToolBarQuoteWatch"},
  };
  return names;
}

// Most flags come from the settings, but the header-click, tab, currency and P/L type values are
// asked of the running station and frame, so the page opens on what is in force.
DisplayFields DisplayPageModel::Load(DisplayPageStation &station, DisplayPageFrame &frame) {
  DisplayFields f;
  f.alwaysOnTop = DisplayFlag(kDisplayAlwaysOnTopRow);
  f.showGridlines = DisplayFlag(kDisplayGridlinesRow);
  f.disableHeaderClick = station.HeaderClickDisabled();
  f.tabsOnTop = frame.TabsOnTop();
  f.showStatusBar = DisplayFlag(kDisplayStatusBarRow);
  f.lockToolBars = DisplayFlag(kDisplayLockRow);
  f.blotter = {.showShareTotal = DisplayFlag(kDisplayShareTotalRow),
               .showOpenShares = DisplayFlag(kDisplayOpenSharesRow),
               .abbreviateInstruction = DisplayFlag(kDisplayAbbreviateRow),
               .autoExpandMasterOrders = DisplayFlag(kDisplayAutoExpandRow),
               .useIntegratedCharting = DisplayFlag(kDisplayChartingRow)};
  // Spaces and case are forgiven, so " usd " matches "USD". A currency outside the list leaves the
  // field at its initial value.
  const std::string currency = UpperCopy(TrimmedCopy(station.BaseCurrency()));
  const std::vector<std::string> currencies = Currencies();
  if (std::find(currencies.begin(), currencies.end(), currency) != currencies.end())
    f.baseCurrency = currency;
  const std::vector<std::string> types = PLDisplayTypes();
  const std::string type = station.PLDisplayType();
  // An unknown type becomes the last entry, "Total Pos with Break Down", so the result is one of
  // the listed types whatever the station returns.
  f.plDisplayType = std::find(types.begin(), types.end(), type) != types.end() ? type : types.back();
  f.toolBars = ReadSetting(kDisplayToolBarsRow);
  return f;
}

// Splits a comma list, trims each piece and drops blanks and repeats, keeping first-seen order:
// "NYC, ,BOS,NYC" gives NYC and BOS. The comparison is case-sensitive.
std::vector<std::string> DisplayPageModel::Branches(const std::string &text) {
  std::vector<std::string> branches;
  for (const std::string &piece : SplitText(TrimmedCopy(text), ",", false)) {
    std::string branch = TrimmedCopy(piece);
    if (!branch.empty() && std::find(branches.begin(), branches.end(), branch) == branches.end())
      branches.push_back(std::move(branch));
  }
  return branches;
}

// Splits the stored "|" text into trimmed names and drops the blank ones. Order and repeats are
// kept, since BandOrder derives the bar order from this list.
std::vector<std::string> DisplayPageModel::ChosenToolBars(const std::string &text) {
  std::vector<std::string> chosen;
  for (const std::string &piece : SplitText(text, "|", false)) {
    std::string name = TrimmedCopy(piece);
    if (!name.empty())
      chosen.push_back(std::move(name));
  }
  return chosen;
}

// The default toolbars that are not in `chosen`, in their default order; this is the other side of
// the picker's two lists.
std::vector<std::string> DisplayPageModel::AvailableToolBars(const std::vector<std::string> &chosen) {
  std::vector<std::string> available;
  for (const std::string &name : ChosenToolBars(kDefaultToolBars))
    if (std::find(chosen.begin(), chosen.end(), name) == chosen.end())
      available.push_back(name);
  return available;
}

// Turns the toolbar text into positions in ToolBarNames, in the order of the text. Names not in
// that table are skipped: "P/L|Other|Basket" gives 5, 3.
std::vector<int> DisplayPageModel::BandOrder(const std::string &text) {
  std::vector<int> order;
  const auto &names = ToolBarNames();
  for (const std::string &name : ChosenToolBars(text)) {
    const auto it =
        std::find_if(names.begin(), names.end(), [&name](const auto &entry) { return entry.first == name; });
    if (it != names.end())
      order.push_back(static_cast<int>(it - names.begin()));
  }
  return order;
}

// Collects the colors and the fonts of the skin called `name`, each once and in first-seen order.
// Variants Blue/Small, Blue/Large and Red/Small give colors Blue, Red and fonts Small, Large, so
// the pairing of a color with its font is not kept. An unknown name gives two empty lists.
std::pair<std::vector<std::string>, std::vector<std::string>>
DisplayPageModel::SkinVariants(const std::vector<DisplaySkin> &skins, const std::string &name) {
  std::pair<std::vector<std::string>, std::vector<std::string>> variants;
  const auto add = [](std::vector<std::string> &list, const std::string &text) {
    if (std::find(list.begin(), list.end(), text) == list.end())
      list.push_back(text);
  };
  for (const DisplaySkin &skin : skins)
    if (skin.name == name)
      for (const auto &[color, font] : skin.variants) {
        add(variants.first, color);
        add(variants.second, font);
      }
  return variants;
}

// Reads name, color and font in the order of kDisplaySkinRows; the caller brings the defaults
// because opening the page and applying it use different ones.
std::array<std::string, 3> DisplayPageModel::StoredSkin(const std::array<const char *, 3> &defaults) {
  std::array<std::string, 3> stored;
  for (size_t i = 0; i < stored.size(); ++i)
    stored[i] = ReadSetting(kDisplaySkinRows[i], kDisplaySkinRows[i].key, defaults[i]);
  return stored;
}

// Writes each setting and passes the same value to the running part that uses it, so no restart is
// needed. Returns the "section/key" names of settings it handled, in order; the currency and P/L
// type names are added only if those steps took place.
std::vector<std::string> DisplayPageModel::Apply(const DisplayFields &f, DisplayPageStation &station,
                                                 DisplayPageFrame &frame, DisplayPageTools &tools) {
  std::vector<std::string> keys;
  // Both helpers store the value and note its key together, so the returned list cannot miss a
  // setting written through them.
  const auto flag = [&keys](const NumberSettingRow &row, bool on) {
    WriteSetting(row, on ? 1 : 0);
    keys.push_back(std::string(row.section) + "/" + row.key);
  };
  const auto text = [&keys](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    keys.push_back(std::string(row.section) + "/" + row.key);
  };

  flag(kDisplayAlwaysOnTopRow, f.alwaysOnTop);
  frame.SetAlwaysOnTop(f.alwaysOnTop);
  flag(kDisplayGridlinesRow, f.showGridlines);
  frame.SetGridlines(f.showGridlines);
  flag(kDisplayHeaderClickRow, f.disableHeaderClick);
  station.SetHeaderClickDisabled(f.disableHeaderClick);
  flag(kDisplayTabsOnTopRow, f.tabsOnTop);
  frame.ShowToolBars(f.tabsOnTop);
  flag(kDisplayStatusBarRow, f.showStatusBar);
  frame.ShowStatusBar(f.showStatusBar);
  flag(kDisplayLockRow, f.lockToolBars);
  frame.LockToolBars(f.lockToolBars);

  // The rebar's arrangement is stored first; the text then decides which
  // bars show, and the order of the known ones.
  text(kDisplayToolBarsRow, f.toolBars);
  frame.SaveToolBars();
  for (const auto &[name, section] : ToolBarNames()) {
    // This is a substring search, which works because none of the eight names is contained in
    // another. A new bar named "Order", say, would be found inside "Entry Order" and shown by
    // mistake.
    WriteSettingIn(kDisplayToolBarShowRow, section, f.toolBars.find(name) != std::string::npos ? 1 : 0);
    keys.push_back(section + "/Show");
  }
  // Loading comes after all the Show flags are written and before the ordering, so that the order
  // from the text is applied last and has the final word.
  frame.LoadToolBars();
  frame.OrderToolBars(BandOrder(f.toolBars));

  flag(kDisplayShareTotalRow, f.blotter.showShareTotal);
  flag(kDisplayOpenSharesRow, f.blotter.showOpenShares);
  flag(kDisplayAbbreviateRow, f.blotter.abbreviateInstruction);
  flag(kDisplayAutoExpandRow, f.blotter.autoExpandMasterOrders);
  flag(kDisplayChartingRow, f.blotter.useIntegratedCharting);
  // The five blotter flags reach the station in one call, after all of them are stored.
  station.SetBlotterFlags(f.blotter);

  // A currency the list does not hold leaves the combo empty; an empty text
  // never reaches the switch, so the stored currency stays.
  const std::string currency = TrimmedCopy(f.baseCurrency);
  // The station may refuse the switch; the key is then left out of the returned list.
  if (!currency.empty() && station.SetBaseCurrency(currency))
    keys.push_back("Currency/BaseCurrency");
  if (!f.plDisplayType.empty()) {
    station.SetPLDisplayType(f.plDisplayType);
    keys.push_back("PLWindow/DefaultDisplayType");
  }
  // The column choice lives with the tools, so it is saved only if the user picked or reset
  // columns on this page.
  if (f.columnsPicked)
    tools.SaveColumnSelection();

  // Without a selected skin the stored three values are read and written back, so the skin keys
  // are written and listed on each Apply.
  std::array<std::string, 3> skin = StoredSkin(kDisplaySkinApplied);
  if (f.skin)
    skin = *f.skin;
  for (size_t i = 0; i < skin.size(); ++i)
    text(kDisplaySkinRows[i], skin[i]);
  return keys;
}

// Takes the skin off the frame and blanks its name, color and font in the settings, at once and
// without waiting for Apply.
void DisplayPageModel::RemoveSkin(DisplayPageFrame &frame) {
  frame.RemoveSkin();
  for (const TextSettingRow &row : kDisplaySkinRows)
    WriteSetting(row, std::string());
}

// Stores the face, size, bold and italic; the quote line font below has keys for face and size
// only. Neither function tells the running window, which the callers do through the tools.
void DisplayPageModel::StoreBlotterFont(const DisplayPageFont &font) {
  WriteSetting(kDisplayTypeFaceRow, font.face.substr(0, kDisplayFaceLimit));
  WriteSetting(kDisplayPointSizeRow, font.pointSizeTenths);
  WriteSetting(kDisplayBoldRow, font.bold ? 1 : 0);
  WriteSetting(kDisplayItalicRow, font.italic ? 1 : 0);
}

void DisplayPageModel::StoreQuoteLineFont(const DisplayPageFont &font) {
  WriteSetting(kDisplayQuoteFaceRow, font.face.substr(0, kDisplayFaceLimit));
  WriteSetting(kDisplayQuoteSizeRow, font.pointSizeTenths);
}

// ---- The window.

const plat::DialogTemplate &CPageDisplay::Template() {
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Display";
    t.cx = 400;
    t.cy = 300;
    // Lists with this style order their own strings, so an item's index differs from the insertion
    // order and must be found by its text. The P/L type combo goes without it because it is
    // selected by position.
    const uint32_t sorted = plat::kCsSorted | plat::kCsVScroll;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Order Blotter", 7, 4, 190, 130),
        Ctl(kAlwaysOnTop, ControlKind::kCheck, "Always on Top", 14, 16, 84, 10),
        Ctl(kShowGridlines, ControlKind::kCheck, "Show Gridlines", 104, 16, 84, 10),
        Ctl(kTabsOnTop, ControlKind::kCheck, "Snap Tabs to Top", 14, 28, 84, 10),
        Ctl(kDisableHeaderClick, ControlKind::kCheck, "Disable Header Click Sorting", 104, 28, 90, 10),
        Ctl(kAbbreviate, ControlKind::kCheck, "Abbreviate Buy/Sell Indicator", 14, 40, 120, 10),
        Ctl(kAutoExpand, ControlKind::kCheck, "Auto-Expand Master Orders", 14, 52, 120, 10),
        Ctl(kShareTotal, ControlKind::kCheck, "Order && Share Total", 14, 64, 84, 10),
        Ctl(kOpenShares, ControlKind::kCheck, "Open Shares", 104, 64, 84, 10),
        Ctl(kSelectColumns, ControlKind::kButton, "Select Columns", 14, 80, 56, 13),
        Ctl(kResetColumns, ControlKind::kButton, "Reset Columns", 74, 80, 56, 13),
        Ctl(kOrderColor, ControlKind::kButton, "Order &Color", 134, 80, 56, 13),
        Ctl(kSetFont, ControlKind::kButton, "Set &Font", 14, 98, 56, 13),
        Ctl(kQuoteFont, ControlKind::kButton, "Set Blotter Quote Font", 74, 98, 116, 13),
        Ctl(-1, ControlKind::kGroup, "Status Bar", 7, 138, 92, 26),
        Ctl(kShowStatusBar, ControlKind::kCheck, "Show Status Bar", 14, 150, 80, 10),
        Ctl(-1, ControlKind::kGroup, "Charts", 105, 138, 92, 26),
        Ctl(kIntegratedCharting, ControlKind::kCheck, "Use 3D Charting", 112, 150, 80, 10),
        Ctl(-1, ControlKind::kGroup, "Toolbar", 7, 168, 190, 34),
        Ctl(kLockToolBars, ControlKind::kCheck, "Lock Toolbars", 14, 182, 60, 10),
        Ctl(kSelectToolBars, ControlKind::kButton, "Select Toobars", 78, 180, 56, 13),
        Ctl(kResetToolBars, ControlKind::kButton, "Reset All", 138, 180, 52, 13),
        Ctl(-1, ControlKind::kGroup, "Currency", 7, 206, 190, 56),
        Ctl(-1, ControlKind::kStatic, "Base Currency :", 14, 220, 56, 9),
        Ctl(kBaseCurrency, ControlKind::kDropList, "", 72, 218, 60, 120, sorted | plat::kCsUpper),
        Ctl(kCurrencyHelp, ControlKind::kStatic,
            "Go to Help | About Currency on the main window for more on currency and exchange rates.", 14, 236, 176,
            20),
        Ctl(kBranches, ControlKind::kGroup, "Branches", 203, 4, 190, 70),
        Ctl(kOnlyShowLabel, ControlKind::kStatic, "Only Show:", 210, 16, 80, 9),
        Ctl(kOnlyShow, ControlKind::kListBox, "", 210, 26, 84, 44, sorted),
        Ctl(kExecutionsOnlyLabel, ControlKind::kStatic, "Execution Only:", 300, 16, 80, 9),
        Ctl(kExecutionsOnly, ControlKind::kListBox, "", 300, 26, 86, 44, sorted),
        Ctl(kPLGroup, ControlKind::kGroup, " CustomerPL ", 203, 78, 190, 30),
        Ctl(kPLTypeLabel, ControlKind::kStatic, "Display Type :", 210, 92, 52, 9),
        Ctl(kPLType, ControlKind::kDropList, "", 264, 90, 122, 80),
        Ctl(-1, ControlKind::kGroup, "Skins", 203, 112, 190, 150),
        Ctl(kSkins, ControlKind::kListBox, "", 210, 124, 176, 70, sorted),
        Ctl(-1, ControlKind::kStatic, "Colors", 210, 200, 40, 9),
        Ctl(kSkinColors, ControlKind::kDropList, "", 252, 198, 134, 80, sorted),
        Ctl(-1, ControlKind::kStatic, "Fonts", 210, 216, 40, 9),
        Ctl(kSkinFonts, ControlKind::kDropList, "", 252, 214, 134, 80),
        Ctl(kRefreshSkins, ControlKind::kButton, "Refresh List", 252, 234, 64, 13),
        Ctl(kRemoveSkin, ControlKind::kButton, "Remove Skin", 322, 234, 64, 13),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 233, 280, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 287, 280, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 341, 280, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The three parts are dereferenced without a test, so the context must hold all of them;
// OpenDisplayPage checks for that. The references are kept, so the parts must outlive the window.
CPageDisplay::CPageDisplay(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<DisplayPageStation>()),
      m_frame(*context.Find<DisplayPageFrame>()), m_tools(*context.Find<DisplayPageTools>()) {
  for (int box : {kAlwaysOnTop, kShowGridlines, kTabsOnTop, kShowStatusBar, kShareTotal, kOpenShares, kAbbreviate,
                  kDisableHeaderClick, kIntegratedCharting, kLockToolBars})
    OnCommand(box, [this] { Modified(); });
  OnCommand(
      kBaseCurrency, [this] { Modified(); }, plat::kCbnSelChange);
  OnCommand(kOrderColor, [this] { m_tools.ShowOrderColours(GetSafeHwnd()); });
  OnCommand(kSetFont, [this] { OnBlotterFont(); });
  OnCommand(kQuoteFont, [this] { OnQuoteFont(); });
  OnCommand(kSelectColumns, [this] {
    // A cancelled picker leaves both marks as they were. Once set, the picked mark makes Apply
    // save the column selection.
    if (m_tools.SelectColumns(GetSafeHwnd())) {
      m_columnsPicked = true;
      Modified();
    }
  });
  OnCommand(kResetColumns, [this] {
    m_columnsPicked = true;
    m_tools.ResetColumns();
  });
  OnCommand(kSelectToolBars, [this] { OnSelectToolBars(); });
  OnCommand(kResetToolBars, [this] {
    // The member is reset along with the frame; otherwise the next Apply would write the earlier
    // toolbar text back and undo the reset.
    m_toolBars = DisplayPageModel::kDefaultToolBars;
    m_frame.ResetToolBars();
    Modified();
  });
  OnCommand(
      kSkins, [this] { OnChooseSkin(); }, plat::kCbnSelChange);
  for (int box : {kSkinColors, kSkinFonts})
    OnCommand(
        box,
        [this] {
          // The new color or font is shown on the frame straight away, while the settings keep the
          // earlier skin until Apply.
          ApplyChosenSkin();
          Modified();
        },
        plat::kCbnSelChange);
  OnCommand(kRefreshSkins, [this] { OnRefreshSkins(); });
  OnCommand(kRemoveSkin, [this] { OnRemoveSkin(); });
  OnCommand(kApply, [this] { Apply(); });
}

// Fills the controls from Load, then the branch and skin lists, and ends with the page counted as
// unmodified.
bool CPageDisplay::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const DisplayFields f = DisplayPageModel::Load(m_station, m_frame);
  plat::ControlSurface &s = Surface();
  const auto check = [&s](int id, bool on) { s.SetCheck(id, on ? plat::kBstChecked : plat::kBstUnchecked); };
  check(kAlwaysOnTop, f.alwaysOnTop);
  check(kShowGridlines, f.showGridlines);
  check(kDisableHeaderClick, f.disableHeaderClick);
  check(kTabsOnTop, f.tabsOnTop);
  check(kShowStatusBar, f.showStatusBar);
  check(kLockToolBars, f.lockToolBars);
  check(kShareTotal, f.blotter.showShareTotal);
  check(kOpenShares, f.blotter.showOpenShares);
  check(kAbbreviate, f.blotter.abbreviateInstruction);
  check(kAutoExpand, f.blotter.autoExpandMasterOrders);
  check(kIntegratedCharting, f.blotter.useIntegratedCharting);

  s.ResetContent(kBaseCurrency);
  for (const std::string &currency : DisplayPageModel::Currencies())
    s.AddString(kBaseCurrency, currency);
  // The combo sorts itself, so AUD comes first although the list starts with EUR; the item is
  // therefore matched by text. An unlisted currency selects nothing.
  for (int i = 0; i < s.GetCount(kBaseCurrency); ++i)
    if (s.GetItemText(kBaseCurrency, i) == f.baseCurrency)
      s.SetCurSel(kBaseCurrency, i);
  s.ResetContent(kPLType);
  for (const std::string &type : DisplayPageModel::PLDisplayTypes())
    s.AddString(kPLType, type);
  const std::vector<std::string> types = DisplayPageModel::PLDisplayTypes();
  // Load guarantees a listed type, so the search cannot run off the end, and the unsorted combo
  // keeps the same positions as the list.
  s.SetCurSel(kPLType, static_cast<int>(std::find(types.begin(), types.end(), f.plDisplayType) - types.begin()));
  // 7 points at the screen's 96 dots per inch.
  s.SetFont(kCurrencyHelp, {.face = "Small Fonts", .height = 9, .bold = false, .italic = false, .underline = false});
  m_toolBars = f.toolBars;

  const std::vector<std::string> onlyShow = DisplayPageModel::Branches(ReadSetting(kDisplayOnlyShowRow));
  const std::vector<std::string> executionsOnly = DisplayPageModel::Branches(ReadSetting(kDisplayExecutionsOnlyRow));
  for (const std::string &branch : onlyShow)
    s.AddString(kOnlyShow, branch);
  for (const std::string &branch : executionsOnly)
    s.AddString(kExecutionsOnly, branch);
  // An empty branch list is hidden with its label, and the surrounding group goes too when both
  // are empty.
  s.Show(kOnlyShowLabel, !onlyShow.empty());
  s.Show(kOnlyShow, !onlyShow.empty());
  s.Show(kExecutionsOnlyLabel, !executionsOnly.empty());
  s.Show(kExecutionsOnly, !executionsOnly.empty());
  s.Show(kBranches, !onlyShow.empty() || !executionsOnly.empty());

  FillSkins();
  const std::array<std::string, 3> stored = DisplayPageModel::StoredSkin(kDisplaySkinShown);
  const std::string name = TrimmedCopy(stored[0]);
  // A stored skin may no longer be among those the frame offers; the color and font boxes are
  // filled only if its name is still listed.
  bool known = false;
  for (int i = 0; i < s.GetCount(kSkins); ++i)
    known = known || s.GetItemText(kSkins, i) == name;
  if (!name.empty() && known) {
    FillVariants(name);
    // The stored color and font are matched by text, and a value the skin does not have leaves its
    // box without a selection.
    for (const auto &[box, wanted] : {std::pair{kSkinColors, stored[1]}, std::pair{kSkinFonts, stored[2]}})
      for (int i = 0; i < s.GetCount(box); ++i)
        if (s.GetItemText(box, i) == wanted)
          s.SetCurSel(box, i);
  }
  // Comes last, so that nothing done while filling the controls counts as a user's change.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// Notes a pending change and enables Apply. The flag is set even when there is no surface, where
// touching the button would not be possible.
void CPageDisplay::Modified() {
  m_modified = true;
  if (HasSurface())
    Surface().Enable(kApply, true);
}

void CPageDisplay::FillSkins() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kSkins);
  // The list is asked of the frame each time, so a call after RescanSkins shows the new set.
  for (const DisplaySkin &skin : m_frame.Skins())
    s.AddString(kSkins, skin.name);
}

// Empties both boxes before filling them, so variants of a previously chosen skin cannot remain.
// Nothing is selected here; the callers do that.
void CPageDisplay::FillVariants(const std::string &name) {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kSkinColors);
  s.ResetContent(kSkinFonts);
  const auto [colors, fonts] = DisplayPageModel::SkinVariants(m_frame.Skins(), name);
  for (const std::string &color : colors)
    s.AddString(kSkinColors, color);
  for (const std::string &font : fonts)
    s.AddString(kSkinFonts, font);
}

// Puts the selected skin on the frame with the texts now in the color and font boxes, so those
// must be set beforehand. With no skin selected, as after OnRemoveSkin, it does nothing.
void CPageDisplay::ApplyChosenSkin() {
  const plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kSkins);
  if (chosen < 0)
    return;
  m_frame.ApplySkin(s.GetItemText(kSkins, chosen), s.GetText(kSkinColors), s.GetText(kSkinFonts));
}

void CPageDisplay::OnChooseSkin() {
  plat::ControlSurface &s = Surface();
  const int chosen = s.GetCurSel(kSkins);
  const std::string name = chosen >= 0 ? s.GetItemText(kSkins, chosen) : std::string();
  if (name.empty())
    return;
  FillVariants(name);
  // Item 0 of the color box is the first in sorted order, while the font box keeps the skin's own
  // order. An empty box gets -1, no selection. Both must be set before ApplyChosenSkin reads their
  // texts.
  s.SetCurSel(kSkinColors, s.GetCount(kSkinColors) > 0 ? 0 : -1);
  s.SetCurSel(kSkinFonts, s.GetCount(kSkinFonts) > 0 ? 0 : -1);
  ApplyChosenSkin();
  Modified();
}

// The model clears the frame and the settings first; the controls then follow, with no skin
// selected and no variants offered.
void CPageDisplay::OnRemoveSkin() {
  DisplayPageModel::RemoveSkin(m_frame);
  // The plain look is what the next start shows too: no skin stays chosen.
  plat::ControlSurface &s = Surface();
  s.SetCurSel(kSkins, -1);
  s.ResetContent(kSkinColors);
  s.ResetContent(kSkinFonts);
  Modified();
}

// Refreshing also drops the current skin: OnRemoveSkin takes it off the frame, blanks its settings
// and marks the page modified before the rescan.
void CPageDisplay::OnRefreshSkins() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kSkins);
  s.ResetContent(kSkinColors);
  s.ResetContent(kSkinFonts);
  OnRemoveSkin();
  // Must precede FillSkins, which shows whatever list the frame holds at that moment.
  m_frame.RescanSkins();
  FillSkins();
}

// Offers the chosen bars and the remaining default ones in the picker. The result only replaces
// the pending text; the frame and the settings change on Apply.
void CPageDisplay::OnSelectToolBars() {
  const std::vector<std::string> chosen = DisplayPageModel::ChosenToolBars(m_toolBars);
  // No value means the picker was cancelled. An empty list is a real choice and goes on to replace
  // the text.
  const auto picked = m_tools.PickToolBars(DisplayPageModel::AvailableToolBars(chosen), chosen, GetSafeHwnd());
  if (!picked)
    return;
  Modified();
  m_toolBars = JoinTrimmedStrings(*picked, "|", false);
}

// The font dialog, starting from `font`; the choice goes into it, false when
// cancelled.
bool CPageDisplay::ChooseFont(DisplayPageFont &font) {
  // The dialog works in whole points, so tenths are rounded to the nearest: 94 becomes 9 and 95
  // becomes 10.
  plat::FontChoice choice{.face = font.face, .points = (font.pointSizeTenths + 5) / 10};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()))
    return false;
  font.face = choice.face.substr(0, kDisplayFaceLimit);
  // Back to tenths, always a multiple of ten: a font of 97 tenths opens as 10 points and, if
  // accepted unchanged, returns as 100. Bold and italic are left as the caller set them.
  font.pointSizeTenths = choice.points * 10;
  return true;
}

// Takes effect as soon as the font dialog is accepted: the choice is stored, then handed to the
// running blotter. Cancelling the page later does not take it back.
void CPageDisplay::OnBlotterFont() {
  std::optional<DisplayPageFont> font = m_tools.BlotterFont();
  // The missing-font test has to come first, since ChooseFont is given the dereferenced value.
  if (!font || !ChooseFont(*font))
    return;
  DisplayPageModel::StoreBlotterFont(*font);
  m_tools.SetBlotterFont(*font);
}

// Same path as the blotter font, but only the face and size are stored.
void CPageDisplay::OnQuoteFont() {
  std::optional<DisplayPageFont> font = m_tools.QuoteLineFont();
  if (!font || !ChooseFont(*font))
    return;
  DisplayPageModel::StoreQuoteLineFont(*font);
  m_tools.SetQuoteLineFont(*font);
}

// Collects the controls and the pending members into the fields Apply takes; it changes nothing. A
// box counts as on only in the checked state.
DisplayFields CPageDisplay::Read() const {
  const plat::ControlSurface &s = Surface();
  const auto ticked = [&s](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  DisplayFields f;
  f.alwaysOnTop = ticked(kAlwaysOnTop);
  f.showGridlines = ticked(kShowGridlines);
  f.disableHeaderClick = ticked(kDisableHeaderClick);
  f.tabsOnTop = ticked(kTabsOnTop);
  f.showStatusBar = ticked(kShowStatusBar);
  f.lockToolBars = ticked(kLockToolBars);
  f.toolBars = m_toolBars;
  f.blotter = {.showShareTotal = ticked(kShareTotal),
               .showOpenShares = ticked(kOpenShares),
               .abbreviateInstruction = ticked(kAbbreviate),
               .autoExpandMasterOrders = ticked(kAutoExpand),
               .useIntegratedCharting = ticked(kIntegratedCharting)};
  const int currency = s.GetCurSel(kBaseCurrency);
  // With no item selected the box's own text is taken; if that is empty, the model leaves the
  // currency alone.
  f.baseCurrency = currency >= 0 ? s.GetItemText(kBaseCurrency, currency) : s.GetText(kBaseCurrency);
  const int type = s.GetCurSel(kPLType);
  f.plDisplayType = type >= 0 ? s.GetItemText(kPLType, type) : s.GetText(kPLType);
  f.columnsPicked = m_columnsPicked;
  // The skin is filled in only when one is selected; left unset, it tells the model to keep the
  // stored one.
  if (const int skin = s.GetCurSel(kSkins); skin >= 0)
    f.skin = std::array<std::string, 3>{s.GetItemText(kSkins, skin), s.GetText(kSkinColors), s.GetText(kSkinFonts)};
  return f;
}

// Stores and applies all fields, whether or not they changed, and keeps the list of written keys.
// It always returns true, so OnOK goes on to close the window.
bool CPageDisplay::Apply() {
  m_keysWritten = DisplayPageModel::Apply(Read(), m_station, m_frame, m_tools);
  // The combo shows the currency in force, which the switch may have kept.
  plat::ControlSurface &s = Surface();
  // Read back after the switch, since the station may have refused it; without this the combo
  // would go on showing the refused currency.
  const std::string current = m_station.BaseCurrency();
  for (int i = 0; i < s.GetCount(kBaseCurrency); ++i)
    if (s.GetItemText(kBaseCurrency, i) == current)
      s.SetCurSel(kBaseCurrency, i);
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

// Applies without asking m_modified, so OK writes the settings even when nothing was touched.
void CPageDisplay::OnOK() {
  if (Apply())
    DestroyWindow();
}

// The window's constructor dereferences these three parts, so their presence is established here
// and passed on as `ready`, with the text to use when one is absent.
bool OpenDisplayPage(const WindowContext &context) {
  const bool ready =
      context.Find<DisplayPageStation>() && context.Find<DisplayPageFrame>() && context.Find<DisplayPageTools>();
  return OpenSettingsPageOnce<CPageDisplay>(context, ready, "CPageDisplay",
                                            "OpenDisplayPage() the main window's display parts are not there");
}

} // namespace qel
