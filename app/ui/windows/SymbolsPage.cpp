/*
 * Loads, checks and stores the symbol lists, default symbols and route overrides that one settings
 * page edits. SymbolsPageModel reads, refuses and writes without a window, and CPageSymbol moves
 * the values between it and the controls. Opening the page runs Load and fills the controls; the
 * Add and Delete handlers then change only what the page shows. Apply gathers the controls into a
 * SymbolsFields and hands it to the model, which writes the settings and updates the station.
 * Until then neither has changed, so Cancel just closes the window.
 */
#include "app/ui/windows/SymbolsPage.h"

#include <algorithm>
#include <limits>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr int32_t kSymbolsIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kSymbolsIntMax = std::numeric_limits<int32_t>::max();
// The 10 here is repeated in SymbolsFields::listMax and in the fallbacks of Load and Apply, so the
// four must change together.
constexpr TextSettingRow kSymbolsListMaxRow = TextRow("Input", "StockListMax", "10");
constexpr TextSettingRow kSymbolsDefaultStockRow = TextRow("Rir", "DefaultStockSymbol");
// Only Apply uses this row, to write it; Load takes the stock list from the station's recent
// symbols instead.
constexpr TextSettingRow kSymbolsStocksRow = TextRow("Input", "Stocks");
constexpr NumberSettingRow kSymbolsRestrictRow =
    NumberRow("Input", "RestrictStockTrading", "0", kSymbolsIntMin, kSymbolsIntMax);
constexpr TextSettingRow kSymbolsDefaultOptionRow = TextRow("Rir", "DefaultOptionSymbol");
constexpr TextSettingRow kSymbolsOverridesRow = TextRow("Input", "DefaultRouteOverrides");
constexpr TextSettingRow kSymbolsProhibitedRow = TextRow("Input", "ProhibitedSymbols");

bool SymbolsListed(const std::vector<std::string> &listed, const std::string &symbol) {
  // Both sides are compared in upper case, so "abc" counts as listed when "ABC" is.
  const std::string upper = UpperCopy(symbol);
  return std::any_of(listed.begin(), listed.end(),
                     [&upper](const std::string &entry) { return UpperCopy(entry) == upper; });
}

// A list box without a delete of its own: filled again, less one line.
void SymbolsRefill(plat::ControlSurface &s, int list, const std::vector<std::string> &items) {
  // The list must be emptied first, or the kept lines would stand twice. This also loses the
  // selection, which a caller has to restore if it matters.
  s.ResetContent(list);
  for (const std::string &item : items)
    s.AddString(list, item);
}

// OnStockAdd and OnProhibitedAdd recognise this refusal by its opening words, "The symbol '", so a
// new wording must be changed there too.
std::string SymbolsAlreadyListed(const std::string &symbol) {
  return "The symbol '" + symbol + "' already exists in the symbol list";
}

} // namespace

// ---- The page without its window.

std::optional<int> SymbolsPageModel::ListMax(const std::string &text, std::string &refusal) {
  // Blanks around the number are accepted: " 25 " gives 25, while "0", "101" and "abc" are
  // refused. refusal is set only in the refused case.
  const auto max = dov::ReadInt32InRange(TrimmedCopy(text), "StockListMax", kListMaxLow, kListMaxHigh);
  if (max)
    return *max;
  BugOutLog(2, "CPageSymbol", __LINE__, "ListMax() %s", max.error().Describe().c_str());
  refusal =
      "Please enter an integer between " + std::to_string(kListMaxLow) + " and " + std::to_string(kListMaxHigh) + ".";
  return std::nullopt;
}

std::vector<std::string> SymbolsPageModel::OfferedRoutes(const std::vector<std::string> &names) {
  std::vector<std::string> offered;
  // rfind with position 0 tests the start of the name only and minds case: "Ping-A" and "Spray-B"
  // are dropped, "A-Ping-" is kept.
  for (const std::string &name : names)
    if (!name.empty() && name.rfind("Ping-", 0) != 0 && name.rfind("Spray-", 0) != 0)
      offered.push_back(name);
  return offered;
}

std::optional<std::string> SymbolsPageModel::StockRefusal(const std::string &symbol,
                                                          const std::vector<std::string> &listed, int listMax) {
  if (const std::optional<std::string> refusal = SymbolRefusal(symbol, false))
    return refusal;
  // The size is tested before duplicates: with a listMax of 10 and ten entries, even a symbol
  // already listed gets the "Maximum number" text. OnStockAdd matches the start of that text.
  if (static_cast<int>(listed.size()) >= listMax)
    return std::string("Maximum number of stocks in list.  Please delete an existing entry before selecting 'Add'.");
  if (SymbolsListed(listed, symbol))
    return SymbolsAlreadyListed(symbol);
  return std::nullopt;
}

// Differs from StockRefusal in passing true to SymbolRefusal and in setting no limit on the number
// of entries.
std::optional<std::string> SymbolsPageModel::ProhibitedRefusal(const std::string &symbol,
                                                               const std::vector<std::string> &listed) {
  if (const std::optional<std::string> refusal = SymbolRefusal(symbol, true))
    return refusal;
  // The stored list is joined with "|", and the send path reads no "," in it.
  if (symbol.find(',') != std::string::npos)
    return std::string("A prohibited symbol may not hold ',' or '|'.");
  if (SymbolsListed(listed, symbol))
    return SymbolsAlreadyListed(symbol);
  return std::nullopt;
}

SymbolsFields SymbolsPageModel::Load(SymbolsPageView &station) {
  SymbolsFields f;
  const std::string stored = ReadSetting(kSymbolsListMaxRow);
  // No range is applied here, so a stored 500 is shown as it is and is refused only when the field
  // is read back. Text that is not a number leaves listMax at its initial 10.
  const auto max = dov::ReadInt32(TrimmedCopy(stored), "StockListMax");
  if (max)
    f.listMax = *max;
  else
    BugOutLog(1, "CPageSymbol", __LINE__, "Load() %s; the page shows 10", max.error().Describe().c_str());
  f.stocks = station.RecentSymbols();
  std::sort(f.stocks.begin(), f.stocks.end());
  // Any number but 0 turns the switch on; Apply later stores it as 1 or 0.
  f.restrict = ReadSetting(kSymbolsRestrictRow) != 0;
  // A stored default shows only when the stock list holds it.
  const auto shown = [&f](const std::string &wanted) {
    // Returns the list's own spelling, not the stored one: a stored "abc" with "ABC" in the list
    // gives "ABC". OnInitDialog relies on this, as it looks for the default with an exact
    // comparison. An empty or unlisted default gives an empty string.
    const std::string upper = UpperCopy(wanted);
    for (const std::string &symbol : f.stocks)
      if (!upper.empty() && UpperCopy(symbol) == upper)
        return symbol;
    return std::string();
  };
  f.defaultSymbol = shown(ReadSetting(kSymbolsDefaultStockRow));
  f.defaultOption = shown(ReadSetting(kSymbolsDefaultOptionRow));
  f.overrides = station.RouteOverrides();
  f.prohibited = station.ProhibitedSymbols();
  std::sort(f.prohibited.begin(), f.prohibited.end());
  return f;
}

// Writes each setting and passes the matching value to the station as it goes, and returns the
// keys in the order written. The fields are expected to have passed the refusal checks already,
// since apart from a low listMax they are stored as given.
std::vector<std::string> SymbolsPageModel::Apply(const SymbolsFields &f, SymbolsPageView &station) {
  std::vector<std::string> written;
  const auto text = [&written](const TextSettingRow &row, const std::string &value) {
    WriteSetting(row, value);
    written.push_back(std::string(row.section) + "/" + row.key);
  };
  // The window refuses a number below 1 before it gets here; this covers callers that fill the
  // fields themselves, so that 0 becomes 10.
  const int listMax = f.listMax < 1 ? 10 : f.listMax;
  text(kSymbolsListMaxRow, std::to_string(listMax));
  // The maximum has to reach the station before ReplaceRecentSymbols, which drops entries beyond
  // it; in the other order the old maximum would cut the new list.
  station.SetStockListMax(listMax);
  text(kSymbolsDefaultStockRow, f.defaultSymbol);
  station.ShowDefaultSymbol(f.defaultSymbol);
  station.ReplaceRecentSymbols(f.stocks);
  std::string stocks;
  // Each symbol is followed by "|", the last one too: AAA and BBB give "AAA|BBB|", and an empty
  // list gives an empty string.
  for (const std::string &symbol : f.stocks)
    stocks += symbol + "|";
  text(kSymbolsStocksRow, stocks);
  station.SetCurrentSymbol(f.defaultSymbol);
  // This row holds a number, so it can't go through the text lambda, and its key is recorded by
  // hand. The string below must match the section and key of kSymbolsRestrictRow.
  WriteSetting(kSymbolsRestrictRow, f.restrict ? 1 : 0);
  written.push_back("Input/RestrictStockTrading");
  station.SetRestrictStockTrading(f.restrict);
  text(kSymbolsDefaultOptionRow, f.defaultOption);
  station.ReplaceRouteOverrides(f.overrides);
  std::string overrides;
  // A row of AAA with route R1 and one of BBB with R2 give "AAA,R1|BBB,R2|". This can be split
  // again only because OnOverrideAdd lets neither separator into a symbol or a route.
  for (const auto &[symbol, route] : f.overrides)
    overrides += symbol + "," + route + "|";
  text(kSymbolsOverridesRow, overrides);
  std::string prohibited;
  for (const std::string &symbol : f.prohibited)
    prohibited += symbol + "|";
  text(kSymbolsProhibitedRow, prohibited);
  // The station's list is what the file now holds, as the start reads it.
  std::vector<std::string> list;
  // The setting is read back rather than f.prohibited reused. Empty pieces and those SymbolRefusal
  // turns down are left out, so the station's list can be shorter than the page's.
  for (const std::string &piece : SplitText(ReadSetting(kSymbolsProhibitedRow), "|", true)) {
    const std::string symbol = TrimmedCopy(piece);
    if (!symbol.empty() && !SymbolRefusal(symbol, true))
      list.push_back(symbol);
  }
  station.ReplaceProhibitedSymbols(list);
  return written;
}

// ---- The window.

const plat::DialogTemplate &CPageSymbol::Template() {
  // Built once, on the first call, and then shared by every window of this class; the constructor
  // passes it to the base class.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Symbols";
    t.cx = 380;
    t.cy = 250;
    const uint32_t up = plat::kCsUpper;
    const uint32_t sorted = plat::kCsSorted;
    // Labels and group frames share the id -1, as no code addresses them; each control that is
    // read, filled or handled needs its own id from the enum.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, " Stock", 7, 4, 150, 200),
        Ctl(kStockEdit, ControlKind::kEdit, "", 14, 16, 70, 12, up),
        Ctl(kStockList, ControlKind::kListBox, "", 14, 32, 70, 120, sorted | plat::kCsVScroll),
        Ctl(kStockAdd, ControlKind::kButton, "Add", 90, 16, 60, 13),
        Ctl(kStockDelete, ControlKind::kButton, "Delete", 90, 32, 60, 13),
        Ctl(kStockDeleteAll, ControlKind::kButton, "Delete All", 90, 48, 60, 13),
        Ctl(-1, ControlKind::kStatic, "List Max :", 90, 68, 36, 9),
        Ctl(kListMax, ControlKind::kEdit, "", 128, 66, 22, 12, up),
        Ctl(kRestrict, ControlKind::kCheck, "Restrict Stock Trading to These Symbols", 14, 156, 140, 10),
        Ctl(-1, ControlKind::kStatic, "Default Symbol :", 14, 172, 56, 9),
        Ctl(kDefaultSymbol, ControlKind::kDropList, "", 72, 170, 78, 80, sorted | up),
        Ctl(-1, ControlKind::kStatic, "Default Option :", 14, 188, 56, 9),
        Ctl(kDefaultOption, ControlKind::kDropList, "", 72, 186, 78, 80, sorted | up),
        Ctl(-1, ControlKind::kGroup, " Default Route Override", 163, 4, 210, 110),
        Ctl(kOverrideList, ControlKind::kListView, "", 170, 16, 146, 92),
        Ctl(-1, ControlKind::kStatic, "Stock :", 320, 16, 30, 9),
        Ctl(kOverrideSymbol, ControlKind::kEdit, "", 320, 26, 48, 12, up),
        Ctl(-1, ControlKind::kStatic, "Route:", 320, 42, 30, 9),
        Ctl(kOverrideRoute, ControlKind::kDropList, "", 320, 52, 48, 80, sorted | up),
        Ctl(kOverrideAdd, ControlKind::kButton, "Add", 320, 68, 48, 12),
        Ctl(kOverrideDelete, ControlKind::kButton, "Delete", 320, 82, 48, 12),
        Ctl(kOverrideDeleteAll, ControlKind::kButton, "Delete All", 320, 96, 48, 12),
        Ctl(-1, ControlKind::kGroup, "Prohibited Symbols", 163, 118, 210, 86),
        Ctl(kProhibitedEdit, ControlKind::kEdit, "", 170, 130, 70, 12, up),
        Ctl(kProhibitedList, ControlKind::kListBox, "", 170, 146, 70, 54, sorted | plat::kCsVScroll),
        Ctl(kProhibitedAdd, ControlKind::kButton, "Add", 246, 130, 50, 13),
        Ctl(kProhibitedDelete, ControlKind::kButton, "Delete", 246, 146, 50, 13),
        Ctl(kProhibitedDeleteAll, ControlKind::kButton, "Delete All", 246, 162, 50, 13),
        Ctl(-1, ControlKind::kStatic, "Stock, and Option trades of these symbols are disallowed.", 246, 178, 124, 20),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 213, 230, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 267, 230, 50, 14),
        Ctl(kApply, ControlKind::kButton, "&Apply", 321, 230, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The context must hold a SymbolsPageView, because the result of Find is dereferenced without a
// test; OpenSymbolsPage checks for it beforehand. m_station is a reference, so the view has to
// outlive the window.
CPageSymbol::CPageSymbol(const WindowContext &context)
    : CDialogModel(context.services, Template()), m_station(*context.Find<SymbolsPageView>()) {
  OnCommand(kStockAdd, [this] { OnStockAdd(); });
  OnCommand(kStockDelete, [this] { OnStockDelete(); });
  OnCommand(kStockDeleteAll, [this] { OnStockDeleteAll(); });
  OnCommand(kOverrideAdd, [this] { OnOverrideAdd(); });
  OnCommand(kOverrideDelete, [this] { OnOverrideDelete(); });
  OnCommand(kOverrideDeleteAll, [this] { OnOverrideDeleteAll(); });
  OnCommand(kProhibitedAdd, [this] { OnProhibitedAdd(); });
  OnCommand(kProhibitedDelete, [this] { OnProhibitedDelete(); });
  OnCommand(kProhibitedDeleteAll, [this] { OnProhibitedDeleteAll(); });
  OnCommand(kRestrict, [this] { Modified(); });
  OnCommand(
      kListMax, [this] { Modified(); }, plat::kEnChange);
  OnCommand(kApply, [this] { Apply(); });
}

bool CPageSymbol::OnInitDialog() {
  CDialogModel::OnInitDialog();
  const SymbolsFields f = SymbolsPageModel::Load(m_station);
  plat::ControlSurface &s = Surface();
  s.SetText(kListMax, std::to_string(f.listMax));
  // Both default lists get an empty line, so that the user can go back to having no default.
  for (int list : {kDefaultSymbol, kDefaultOption})
    s.AddString(list, "");
  for (const std::string &symbol : f.stocks) {
    s.AddString(kStockList, symbol);
    s.AddString(kDefaultSymbol, symbol);
    s.AddString(kDefaultOption, symbol);
  }
  for (const auto &[list, wanted] : {std::pair{kDefaultSymbol, f.defaultSymbol}, {kDefaultOption, f.defaultOption}}) {
    // With no default wanted the loop doesn't run and nothing is selected, which ChosenText reads
    // back as empty, the same as the empty line.
    for (int i = 0; !wanted.empty() && i < s.GetCount(list); ++i)
      if (s.GetItemText(list, i) == wanted) {
        s.SetCurSel(list, i);
        break;
      }
  }
  s.SetCheck(kRestrict, f.restrict ? plat::kBstChecked : plat::kBstUnchecked);
  for (const std::string &route : SymbolsPageModel::OfferedRoutes(m_station.RouteNames()))
    s.AddString(kOverrideRoute, route);
  m_overrideList.SetRows(f.overrides);
  // The control gets a pointer to the member, so the rows stay in m_overrideList, and Apply reads
  // them there rather than from the control.
  s.AttachList(kOverrideList, &m_overrideList);
  for (const std::string &symbol : f.prohibited)
    s.AddString(kProhibitedList, symbol);
  // Cleared after the filling, so the page opens unmodified even if setting the List Max text has
  // run its change handler.
  m_modified = false;
  s.Enable(kApply, false);
  return true;
}

void CPageSymbol::Modified() {
  m_modified = true;
  // The flag is kept even without a surface; only the button needs one.
  if (HasSurface())
    Surface().Enable(kApply, true);
}

// On refusal max keeps its value, the user gets the message and the focus returns to the field, so
// callers need only stop.
bool CPageSymbol::ReadListMax(int &max) {
  std::string refusal;
  const std::optional<int> read = SymbolsPageModel::ListMax(Surface().GetText(kListMax), refusal);
  if (!read) {
    MessageBox(refusal, kProgramTitle, plat::kMbOk | plat::kMbIconWarning);
    Surface().SetFocus(kListMax);
    return false;
  }
  max = *read;
  return true;
}

void CPageSymbol::OnStockAdd() {
  plat::ControlSurface &s = Surface();
  int max = 0;
  // The limit is the number now in the field, not the stored one, so a raised List Max counts
  // before it is applied. A bad number stops the add.
  if (!ReadListMax(max))
    return;
  const std::string symbol = TrimmedCopy(s.GetText(kStockEdit));
  s.SetText(kStockEdit, symbol);
  if (symbol.empty())
    return;
  if (const auto refusal = SymbolsPageModel::StockRefusal(symbol, Items(kStockList), max)) {
    // The refusal comes as text only, so its opening words decide the box: plain for a listed
    // symbol, a warning for a full list, and a system-modal error for the rest.
    const bool listed = refusal->rfind("The symbol '", 0) == 0;
    const bool full = refusal->rfind("Maximum number of stocks", 0) == 0;
    if (listed || full)
      MessageBox(*refusal, kProgramTitle, listed ? plat::kMbOk : plat::kMbOk | plat::kMbIconWarning);
    else
      MessageBox(*refusal, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    // A full list or a bad symbol ends here with the text left in the field; a listed symbol goes
    // on to the focus change below.
    if (!listed)
      return;
  } else {
    s.AddString(kStockList, symbol);
    s.SetText(kStockEdit, "");
    s.AddString(kDefaultSymbol, symbol);
  }
  s.SetFocus(kStockEdit);
  Modified();
}

void CPageSymbol::OnStockDelete() {
  plat::ControlSurface &s = Surface();
  const int selected = s.GetCurSel(kStockList);
  if (selected < 0)
    return;
  const std::string symbol = s.GetItemText(kStockList, selected);
  std::vector<std::string> stocks = Items(kStockList);
  // Items reads the lines in index order from 0, so the list box's selection is also the index
  // into the vector.
  stocks.erase(stocks.begin() + selected);
  SymbolsRefill(s, kStockList, stocks);
  // The first default entry that begins with it goes too (the empty one never).
  std::vector<std::string> defaults = Items(kDefaultSymbol);
  // Read before the refill, which empties the box and its selection with it; SelectString then
  // looks for the same text again.
  const std::string chosen = ChosenText(kDefaultSymbol);
  const auto found = std::find_if(defaults.begin(), defaults.end(), [&symbol](const std::string &entry) {
    return !entry.empty() && entry.rfind(symbol, 0) == 0;
  });
  if (found != defaults.end()) {
    defaults.erase(found);
    SymbolsRefill(s, kDefaultSymbol, defaults);
    s.SelectString(kDefaultSymbol, chosen);
  }
  Modified();
}

void CPageSymbol::OnStockDeleteAll() {
  if (MessageBox("Are you sure you want to delete all of the stock symbols?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes)
    Surface().ResetContent(kStockList);
  Modified();
}

void CPageSymbol::OnOverrideAdd() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = s.GetText(kOverrideSymbol);
  const std::string route = ChosenText(kOverrideRoute);
  // Both parts are needed; with either one missing the press is ignored without a message.
  if (symbol.empty() || route.empty())
    return;
  // The stored table joins symbol and route with "," and rows with "|".
  if (symbol.find_first_of(",|") != std::string::npos || route.find_first_of(",|") != std::string::npos) {
    MessageBox("An override may not hold ',' or '|'.", kProgramTitle, plat::kMbOk);
    return;
  }
  // A symbol already listed is not replaced: the old route stays and the fields keep their text.
  // To change a route, the row has to be deleted first.
  if (m_overrideList.AddIfNew(symbol, route)) {
    s.SetText(kOverrideSymbol, "");
    // Takes the route choice away too, so the next override needs a route chosen anew.
    s.SetCurSel(kOverrideRoute, -1);
    s.SetFocus(kOverrideSymbol);
  }
  Modified();
}

void CPageSymbol::OnOverrideDelete() {
  // False means that no row was chosen by a press, or that the choice was dropped by an earlier
  // delete or clear.
  if (!m_overrideList.DeleteChosen())
    MessageBox("Please select an override entry from the list before selecting 'Delete'", kProgramTitle, plat::kMbOk);
  Modified();
}

void CPageSymbol::OnOverrideDeleteAll() {
  if (MessageBox("Are you sure you want to delete all of the DEFAULT route overrides?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes)
    m_overrideList.Clear();
  Modified();
}

void CPageSymbol::OnProhibitedAdd() {
  plat::ControlSurface &s = Surface();
  const std::string symbol = TrimmedCopy(s.GetText(kProhibitedEdit));
  // The trimmed text goes back into the field, so what the user sees is exactly what is checked
  // and added.
  s.SetText(kProhibitedEdit, symbol);
  if (symbol.empty())
    return;
  if (const auto refusal = SymbolsPageModel::ProhibitedRefusal(symbol, Items(kProhibitedList))) {
    const bool listed = refusal->rfind("The symbol '", 0) == 0;
    MessageBox(*refusal, kProgramTitle, listed ? plat::kMbOk : plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  } else {
    s.AddString(kProhibitedList, symbol);
    s.SetText(kProhibitedEdit, "");
    // Only an entry really added marks the page as modified here; a refused one keeps its text in
    // the field for correction.
    Modified();
  }
  s.SetFocus(kProhibitedEdit);
}

void CPageSymbol::OnProhibitedDelete() {
  const int selected = Surface().GetCurSel(kProhibitedList);
  // A negative index means that nothing is selected, and erasing with it would be undefined.
  if (selected < 0)
    return;
  std::vector<std::string> items = Items(kProhibitedList);
  items.erase(items.begin() + selected);
  SymbolsRefill(Surface(), kProhibitedList, items);
  Modified();
}

void CPageSymbol::OnProhibitedDeleteAll() {
  if (MessageBox("Are you sure you want to delete all of the prohibited symbols?", kProgramTitle,
                 plat::kMbYesNo | plat::kMbIconQuestion) == plat::kIdYes)
    Surface().ResetContent(kProhibitedList);
  Modified();
}

bool CPageSymbol::Apply() {
  SymbolsFields f;
  // Read before anything else, so a refused List Max leaves the settings, the station and the
  // modified state as they were.
  if (!ReadListMax(f.listMax))
    return false;
  f.stocks = Items(kStockList);
  f.restrict = Surface().GetCheck(kRestrict) == plat::kBstChecked;
  f.defaultSymbol = ChosenText(kDefaultSymbol);
  f.defaultOption = ChosenText(kDefaultOption);
  // Copies the rows, so m_overrideList still holds them and the page can be edited and applied
  // again.
  f.overrides = m_overrideList.Rows();
  f.prohibited = Items(kProhibitedList);
  m_keysWritten = SymbolsPageModel::Apply(f, m_station);
  m_modified = false;
  Surface().Enable(kApply, false);
  return true;
}

void CPageSymbol::OnOK() {
  // A refused List Max keeps the window open with the user's entries. OK applies even when the
  // page is unmodified.
  if (Apply())
    DestroyWindow();
}

bool OpenSymbolsPage(const WindowContext &context) {
  // The second argument tells whether the view is there; the CPageSymbol constructor depends on it
  // being true.
  return OpenSettingsPageOnce<CPageSymbol>(context, context.Find<SymbolsPageView>() != nullptr, "CPageSymbol",
                                           "OpenSymbolsPage() the station's symbol lists are not there");
}

} // namespace qel
