/*
 * Shows the pair templates in a list, one row per template, and turns the user's buttons, menu
 * choices and cell edits into actions on the templates and their pairs. A timer drives Refresh,
 * which recalculates the spreads, lets live pairs send their next wave and rewrites changed cells.
 * The work on pairs is done by m_actions, made once the station has both templates and pairs;
 * until then most commands return at once. Boxes and dialogs let the message loop run, so code
 * that may raise one keeps template keys, looks the objects up again afterwards and checks Alive
 * before it touches the window. Rows are known by a number kept in their item data, which the
 * selection and the row colours use too. However the window closes, LetGo cuts its ties to the
 * pairs once.
 */
#include "app/tools/windows/ArbitrageManager.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/Validators.h"
#include "app/foundation/windows/HeldFlag.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/windows/PairsManagerPorts.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListSort.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/controls/ListPress.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kArbManagerSource = "ArbitrageManager.cpp";
constexpr const char *kArbManagerCurrencyNote =
    "Positions expressed in currency of trade, totals in %s, except where noted.  Go to Help | About Currency on the "
    "main window for more on currency and exchange rates.  Spread values in base currency.";
// The longest text the Working cell takes; WriteRow cuts what is longer.
constexpr size_t kArbManagerWorkingMax = 127;
// The status at which a pair counts as complete: its row gets the background for that, and the
// details let the template be activated again.
constexpr int kArbManagerStatusComplete = 5;

// One list column as CreateColumns makes it. An entry's place in the table is its column number,
// so the table, the column enum and the texts in WriteRow must keep the same order.
struct ArbManagerColumn {
  const char *header;
  int width;
  int format;
  uint8_t sort;
};
// Each column sorts by what it shows: words without regard to case, single
// figures by their values.
constexpr ArbManagerColumn kArbManagerColumns[CArbitrageManager::kColumnCount] = {
    {"Description", 100, plat::kHdfLeft, kSortTextNoCase},
    {"Details", 100, plat::kHdfLeft, kSortTextNoCase},
    {"Actual", 75, plat::kHdfRight, kSortDecimal},
    {"Comp", 25, plat::kHdfLeft, kSortTextNoCase},
    {"Req'd", 75, plat::kHdfRight, kSortDecimal},
    {"Working", 75, plat::kHdfLeft, kSortTextNoCase},
    {"Executed", 75, plat::kHdfLeft, kSortTextNoCase},
    {"Realized Spread", 75, plat::kHdfLeft, kSortDecimal},
    {"Pair P&L", 75, plat::kHdfLeft, kSortDecimal},
    {"Unhedged", 50, plat::kHdfLeft, kSortTextNoCase},
    {"Active", 50, plat::kHdfLeft, kSortTextNoCase},
    {"Customer", 75, plat::kHdfLeft, kSortTextNoCase},
    {"ArbID", 40, plat::kHdfLeft, kSortTextNoCase},
    {"PreloadItem1SharesForThisRunOnly", 75, plat::kHdfLeft, kSortInteger},
    {"Arb Status", 150, plat::kHdfLeft, kSortTextNoCase},
    {"Pending", 75, plat::kHdfLeft, kSortTextNoCase},
    {"Spread Diff", 75, plat::kHdfLeft, kSortDecimal},
};

// Takes blanks and tabs off both ends. A text of nothing else comes out empty: the first search
// finds nothing and the whole text is erased, and the second then erases from position 0.
std::string ArbManagerTrim(std::string text) {
  text.erase(0, text.find_first_not_of(" \t"));
  text.erase(text.find_last_not_of(" \t") + 1);
  return text;
}

// Appends the text to a comma-separated list unless the list holds it.
void ArbManagerAddOnce(std::string &list, const std::string &text) {
  // Items are compared whole, so "A1" is still added to "A12,". The list is empty or ends with a
  // comma, which leaves an empty item at its end; an empty text matches that and is not added. A
  // list that is still empty therefore means that no text had anything in it.
  size_t start = 0;
  while (start <= list.size()) {
    const size_t end = std::min(list.find(',', start), list.size());
    if (list.compare(start, end - start, text) == 0)
      return;
    start = end + 1;
  }
  list += text + ",";
}

// Makes "ID,NAME" stay as it is and "ID," become "ID", which is how an empty trader name drops out
// of the filter.
std::string ArbManagerDropTrailingCommas(std::string text) {
  while (!text.empty() && text.back() == ',')
    text.pop_back();
  return text;
}

// Sets the row's cell only when its text changed: an unchanged cell tells
// the viewers nothing.
void ArbManagerSetCell(CListCtrlEx &list, int row, int column, const std::string &text) {
  if (list.GetItemText(row, column) != text)
    list.SetItemText(row, column, text);
}

} // namespace

// ---------------------------------------------------------------- texts

namespace pairsmanager {

// Rounds to four decimals by moving the value half a unit of the fourth decimal away from zero and
// cutting the text: 1.23456 becomes 1.23461 and shows as 1.2346. Zero is answered first, so it
// gets no half unit and shows as a bare "0".
std::string SpreadFigure(double value) {
  if (value == 0)
    return "0";
  std::string text = dov::FormatPriceText(value + (value > 0 ? 0.00005 : -0.00005));
  const size_t point = text.find('.');
  // Keeps the point and four digits after it. A shorter text stays as it is.
  if (point != std::string::npos && text.size() > point + 5)
    text.resize(point + 5);
  dov::InsertThousandsSeparators(text);
  return text;
}

std::string QuantityText(int64_t value) {
  // The sign is taken off in unsigned arithmetic, because the lowest 64-bit value has no positive
  // counterpart and negating it as a signed number would overflow. -1200 comes out as "(1,200)".
  const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  std::string text = std::to_string(magnitude);
  dov::InsertThousandsSeparators(text);
  return value < 0 ? "(" + text + ")" : text;
}

std::string WholeNumberText(double value) { return value == 0 ? "0" : dov::FormatWholeNumber(value, true); }

} // namespace pairsmanager

// ---------------------------------------------------------------- the window

CArbitrageManager::CArbitrageManager(plat::WindowServices &services, PairsManagerView &view,
                                     PairsManagerDialogs &dialogs, PairDetailWindows *detail,
                                     PairImportExport *transfer)
    : CSizingDialog(services, Template()), m_view(view), m_dialogs(dialogs), m_detail(detail), m_transfer(transfer),
      m_list(services, *this) {
  // Quote changes of the display pairs' legs and changes of the pairs
  // activated here are taken; the refresh is the timer's.
  OnMessage(kMsgSecurityChanged, [](plat::WParam, plat::LParam) -> plat::LResult { return 0; });
  OnMessage(kMsgArbChanged, [](plat::WParam, plat::LParam) -> plat::LResult { return 0; });
  OnCommand(kNew, [this] { OnNew(); });
  OnCommand(kImport, [this] { OnImport(); });
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kSelectAll, [this] { OnSelectAll(); });
  OnCommand(kCopy, [this] { OnCopy(); });
  OnCommand(kPaste, [this] { OnPaste(); });
  OnCommand(kExport, [this] { OnExport(); });
  OnCommand(kFilter, [this] { OnFilter(); });
  OnCommand(kClearFilter, [this] { OnClearFilter(); });
  OnCommand(kActivate, [this] { OnActivate(); });
  OnCommand(kConfirm, [this] { OnConfirmOrders(); });
  OnCommand(kPin, [this] { OnAlwaysOnTop(); });
  OnCommand(kActiveOnly, [this] { OnActiveOnly(); });
  OnCommand(kNoCrossed, [this] { OnNoOrdersOnCrossedQuote(); });
  OnCommand(kNoOutsideHours, [this] { OnNoOrdersOutsideMarketHours(); });
  OnCommand(kRealign, [this] { OnVerb(PairVerb::kRealign); });
  const struct {
    int button;
    int menu;
    PairVerb verb;
  } verbs[] = {{kPause, kCmdPause, PairVerb::kPause},
               {kUnpause, kCmdUnpause, PairVerb::kUnpause},
               {kStop, kCmdStop, PairVerb::kStop},
               {kPairPL, kCmdPairPL, PairVerb::kDetail}};
  for (const auto &each : verbs) {
    // A copy for the two handlers to capture: they run long after the loop and its table are gone.
    const PairVerb verb = each.verb;
    OnCommand(each.button, [this, verb] { OnVerb(verb); });
    OnCommand(each.menu, [this, verb] { OnVerb(verb); });
  }
  OnCommand(kCmdRequiredSpread, [this] { OnUpdateRequiredSpread(); });
  OnCommand(kCmdShortLocate, [this] { OnUpdateShortLocateCode(); });
  OnCommand(kCmdGridFont, [this] { OnSetGridFont(); });
}

// Covers a window destroyed without OnCancel or OnDestroy; after either of them LetGo returns at
// once.
CArbitrageManager::~CArbitrageManager() { LetGo(); }

bool CArbitrageManager::Open(plat::WindowServices &services, PairsManagerView &view, PairsManagerDialogs &dialogs,
                             PairDetailWindows *detail, PairImportExport *transfer) {
  plat::WindowRegistry &windows = services.windows();
  // One manager at a time, found by its caption. When one is shown it is raised as it is, and the
  // arguments of this call go unused.
  if (const plat::WindowId shown = windows.FindByTitle(kCaption, true)) {
    windows.Show(shown, plat::kSwShow);
    windows.BringToTop(shown);
    return true;
  }
  auto *window = new CArbitrageManager(services, view, dialogs, detail, transfer);
  // The window owns itself from here on. This must come before Create, since the failure path
  // below relies on it and does not delete the window.
  window->SetAutoDelete(true);
  // A failed creation deletes the self-deleting window.
  if (!window->Create(0))
    return false;
  window->ShowWindow(plat::kSwShowNormal);
  return true;
}

bool CArbitrageManager::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  // May find no pairs yet. The rest of the set-up works without them, and Refresh tries again.
  AttachPairs();

  auto &sizing = SizingHeader();
  sizing.AddControl(kPairsGroup, 0, 100, 0, 100);
  sizing.AddControl(kList, 0, 100, 0, 100);
  for (const int id : {int(kButtonsGroup), int(kNew), int(kImport), int(kModify), int(kDelete), int(kSelectAll),
                       int(kCopy), int(kPaste), int(kExport), int(kFilter), int(kClearFilter), int(kPause),
                       int(kUnpause), int(kStop), int(kPairPL), int(kRealign)})
    sizing.AddControl(id, 100, 100, 0, 0);
  sizing.AddControl(kDetailsGroup, 0, 100, 100, 100);
  for (const int id :
       {int(kModifyNote), int(kActiveOnly), int(kNoCrossed), int(kNoOutsideHours), int(kDetailsText1),
        int(kDetailsText2), int(kPreload), int(kUnits), int(kSymbol), int(kRunText), int(kArbName), int(kBranchLabel),
        int(kBranch), int(kActivate), int(kLocated), int(kConfirm), int(kCurrencyNote)})
    sizing.AddControl(id, 0, 0, 100, 100);
  for (const int id : {int(plat::kIdCancel), int(kPin)})
    sizing.AddControl(id, 100, 100, 100, 100);

  const plat::FontSpec small{.face = "Small Fonts", .height = plat::PointFontPixels(70)};
  s.SetFont(kCurrencyNote, small);
  s.SetFont(kModifyNote, small);
  CreateColumns();
  s.AttachList(kList, &m_list);

  // If the pairs were attached above, they were given the switches as m_options held them before
  // this read. ApplyOptions below hands them the ones read here.
  m_options = m_view.ReadOptions();
  s.SetCheck(kPin, m_options.alwaysOnTop ? 1 : 0);
  s.SetCheck(kActiveOnly, m_options.activeOnly ? 1 : 0);
  s.SetCheck(kNoCrossed, m_options.noOrdersOnCrossedQuote ? 1 : 0);
  s.SetCheck(kNoOutsideHours, m_options.noOrdersOutsideOfMarketHours ? 1 : 0);
  ApplyOptions();

  const plat::FontSpec bold{.face = "MS Sans Serif", .height = plat::PointFontPixels(80), .bold = true};
  s.SetFont(kSymbol, bold);
  s.SetFont(kArbName, bold);
  // Needs the options, which carry the grid's font.
  s.SetFont(kList, GridFont());
  LoadWindowPlacement(kLayout);

  // A user who cannot trade any account does not see the branch edit, but it still holds the
  // document's branch, which OnActivate reads from it.
  const bool branches = m_view.CanTradeAnyAccount();
  s.Show(kBranchLabel, branches);
  s.Show(kBranch, branches);
  s.SetText(kBranch, m_view.DocumentBranch());
  UpdateDetails();

  SetTimer(kTimer, kTimerPeriodMs);
  // Fills the list as soon as the loop runs again, without waiting for the first timer period. It
  // is posted, not called, so the window is finished first.
  PostMessage(plat::kWmTimer, kTimer);
  return true;
}

void CArbitrageManager::CreateColumns() {
  m_list.SetParent(GetSafeHwnd());
  m_list.EnableFullRowSelect(0);
  // The layout has to be on before columns are added to it, and the columns added before
  // CreateColumns below builds them.
  m_list.EnableColumnLayout(kLayout);
  std::vector<uint8_t> sorts;
  for (const ArbManagerColumn &column : kArbManagerColumns) {
    m_list.m_pLayout->AddColumn(column.header, column.width, column.format);
    sorts.push_back(column.sort);
  }
  m_list.CreateColumns();
  m_list.m_bSortable = true;
  // Matched to the columns by position, as they were gathered in the same loop.
  m_list.SetColumnTypes(sorts);
}

// Makes the actions object once both the templates and the pairs exist, and answers true from then
// on. So a set m_actions means that m_templates and m_pairs are set too, which is why other
// methods test it alone before they use either.
bool CArbitrageManager::AttachPairs() {
  if (m_actions)
    return true;
  // Until the pairs' start-up step has made them the list stays empty and
  // the actions do nothing; the refresh looks again each second.
  m_templates = m_view.Templates();
  m_pairs = m_view.Pairs();
  if (!m_templates || !m_pairs)
    return false;
  PairsManagerDesk &desk = *this;
  m_actions = std::make_unique<PairsManagerActions>(*m_templates, *m_pairs, desk, GetSafeHwnd());
  // Pairs that turn up after the window opened missed the calls in ApplyOptions, so the two order
  // switches are handed to them here.
  m_pairs->SetNoOrdersOnCrossedQuote(m_options.noOrdersOnCrossedQuote);
  m_pairs->SetNoOrdersOutsideOfMarketHours(m_options.noOrdersOutsideOfMarketHours);
  return true;
}

void CArbitrageManager::ApplyOptions() {
  plat::ControlSurface &s = Surface();
  s.SetTopMost(m_options.alwaysOnTop);
  if (m_pairs) {
    m_pairs->SetNoOrdersOnCrossedQuote(m_options.noOrdersOnCrossedQuote);
    m_pairs->SetNoOrdersOutsideOfMarketHours(m_options.noOrdersOutsideOfMarketHours);
  }
  m_view.WriteOptions(m_options);
}

plat::FontSpec CArbitrageManager::GridFont() const {
  // The size is kept in tenths of a point: 80 is an 8-point font.
  return {.face = m_options.gridTypeFace,
          .height = plat::PointFontPixels(m_options.gridPointSize),
          .bold = m_options.gridFontBold,
          .italic = m_options.gridFontItalic};
}

void CArbitrageManager::OnCancel() {
  // The placement is saved while the window still exists.
  if (Alive())
    SaveWindowPlacement(kLayout);
  // Done before DestroyWindow, while the window id that the pairs are registered under is still to
  // be had. OnDestroy does the same for a window closed in another way.
  LetGo();
  DestroyWindow();
}

void CArbitrageManager::OnDestroy() {
  LetGo();
  CSizingDialog::OnDestroy();
}

// Reached from OnCancel, OnDestroy and the destructor; the first call does the work and m_closed
// turns the later ones away. Without m_actions the window was not attached to pairs, so stopping
// the timer is enough.
void CArbitrageManager::LetGo() {
  if (m_closed)
    return;
  m_closed = true;
  KillTimer(kTimer);
  if (!m_actions)
    return;
  const plat::WindowId window = GetSafeHwnd();
  // Every pair the window activated, of any branch, not only the one each
  // row shows: none keeps posting to a window that is gone.
  for (Arb *pair : m_pairs->GetAllPairs())
    pair->UnregisterWindow(window);
  m_actions->UnadviseAll();
}

void CArbitrageManager::OnTimer(uintptr_t id) {
  if (id == kTimer)
    Refresh();
}

// ---------------------------------------------------------------- rows

uint32_t CArbitrageManager::IdOf(const std::string &windowKey) {
  // Gives a template key its row number, the same one for as long as the window lives. A list row
  // can carry a number but not a text, and sorting moves rows, so this number and not the row's
  // index is what identifies a template. Entries are not taken out when a template is deleted; a
  // key that comes back gets its old number. Both maps must be filled together, as RowKey reads
  // the way back.
  const auto found = m_ids.find(windowKey);
  if (found != m_ids.end())
    return found->second;
  const uint32_t id = m_nextId++;
  m_ids.emplace(windowKey, id);
  m_keys.emplace(id, windowKey);
  return id;
}

// A known key may have no row, as when the active-only switch hides its template; -1 covers that
// and an unknown key alike. The search walks the list, so Refresh, which needs a row per template,
// builds a map instead.
int CArbitrageManager::FindRow(const std::string &windowKey) const {
  const auto found = m_ids.find(windowKey);
  if (found == m_ids.end())
    return -1;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_list.GetItemData(row) == found->second)
      return row;
  return -1;
}

std::string CArbitrageManager::RowKey(int row) const {
  const auto found = m_keys.find(m_list.GetItemData(row));
  return row < 0 || row >= m_list.GetItemCount() || found == m_keys.end() ? std::string() : found->second;
}

// Null when the row does not exist, when the pairs are not attached yet, or when the template has
// gone while its row is still shown.
ArbTemplate *CArbitrageManager::TemplateOfRow(int row) const {
  const std::string key = RowKey(row);
  return key.empty() || !m_templates ? nullptr : m_templates->Find(key);
}

// One pass over the templates: find or make the row, bring the pair up to date, give it the chance
// to send, then write its look and cells. A box raised on the way lets the timer fire inside this
// very call; m_refreshing makes that inner call return at once.
void CArbitrageManager::Refresh() {
  if (m_refreshing || !Alive())
    return;
  const std::string note = fmt::sprintf(kArbManagerCurrencyNote, m_view.BaseCurrency());
  if (!AttachPairs()) {
    Surface().SetText(kCurrencyNote, note);
    return;
  }
  // While the flag is up, deleting, pasting, importing and the active-only switch are refused too,
  // since they would change the list or the templates under the walk.
  const HeldFlag held(m_refreshing);

  // The keys first: a box raised by a wave lets the loop run, and the
  // collection may change under the walk.
  std::vector<std::string> keys;
  keys.reserve(m_templates->Templates().size());
  for (const auto &[key, arbTemplate] : m_templates->Templates())
    keys.push_back(key);
  // Row numbers by id, so that finding a template's row does not search the list once per
  // template. It goes stale as soon as a row is removed or moved and is then rebuilt.
  std::unordered_map<uint32_t, int> rowOf;
  const auto mapRows = [&] {
    rowOf.clear();
    for (int row = 0; row < m_list.GetItemCount(); ++row)
      rowOf[m_list.GetItemData(row)] = row;
  };
  mapRows();
  // The pair each template shows, found in one walk of the day's pairs.
  std::map<const ArbTemplate *, Arb *> firstPairs = m_pairs->FirstPairsOfTemplates();
  const auto pairOf = [&firstPairs](const ArbTemplate *arbTemplate) -> Arb * {
    const auto found = firstPairs.find(arbTemplate);
    return found == firstPairs.end() ? nullptr : found->second;
  };
  const plat::WindowId window = GetSafeHwnd();
  for (const std::string &key : keys) {
    // Null for a template that was deleted while a box of an earlier one was open.
    ArbTemplate *arbTemplate = m_templates->Find(key);
    if (!arbTemplate)
      continue;
    Arb &display = m_actions->GetDisplayArb(*arbTemplate, window);
    const uint32_t id = IdOf(key);
    Arb *live = pairOf(arbTemplate);
    const auto found = rowOf.find(id);
    // With the switch on, a template without a pair, or with one that is not active, loses its row
    // together with its colours and its place in the selection. A row that later returns is
    // therefore not selected.
    if (m_options.activeOnly && (!live || !live->m_active)) {
      if (found != rowOf.end()) {
        m_list.DeleteItem(found->second);
        m_looks.erase(id);
        m_selected.erase(id);
        // The rows below the deleted one moved up: with row 2 gone, the old row 3 is now 2.
        mapRows();
      }
      continue;
    }
    int row = found == rowOf.end() ? -1 : found->second;
    if (row < 0) {
      row = m_list.InsertItem(m_list.GetItemCount(), arbTemplate->m_description);
      m_list.SetItemData(row, id);
      // A new row goes to the end of the list, so the other entries of the map should stay true;
      // the check of the item data further down catches a row that did move.
      rowOf[id] = row;
    }
    Arb *shown = live ? live : &display;
    shown->CalculateSpread();
    // A pair of the day sends its next wave here when it runs and has just
    // come into the money; a display pair is idle and never sends.
    shown->CheckInTheMoney(false);
    // The user may have closed the manager from within a box. The list and the surface must not be
    // touched after that.
    if (!Alive())
      return;
    if (live) {
      // A wave of a pair of the day may raise a box, and what the box let
      // happen meanwhile is looked up again: the template, its pairs, its
      // row.
      firstPairs = m_pairs->FirstPairsOfTemplates();
      arbTemplate = m_templates->Find(key);
      if (!arbTemplate)
        continue;
      live = pairOf(arbTemplate);
      // The template may have gained or lost its pair meanwhile, so the one to show is chosen
      // again. It is null when there is neither a live pair nor a display pair.
      shown = live ? live : m_actions->FindDisplayArb(arbTemplate);
    }
    // Proves by its id that the row is still the one found before the box, as the list may have
    // been sorted or shortened. If not, the map is rebuilt; a template without a row is then
    // passed over until the next refresh.
    if (row >= m_list.GetItemCount() || m_list.GetItemData(row) != id) {
      mapRows();
      const auto again = rowOf.find(id);
      if (again == rowOf.end() || !shown)
        continue;
      row = again->second;
    }
    if (!shown)
      continue;
    RowLook &look = m_looks[id];
    // The picture follows the money alone, while for the background completion comes first: a
    // complete pair that is in the money has the green dollar on the background of a complete row.
    look.image = shown->m_inTheMoney ? kImageGreenDollar : kImageGreyDollar;
    look.back = shown->m_status == kArbManagerStatusComplete ? kCompleteBack
                : shown->m_inTheMoney                        ? kInTheMoneyBack
                                                             : kPlainBack;
    look.text = shown->m_legUpAlerted ? kLegUpText : 0;
    look.paused = shown->m_paused != 0;
    WriteRow(row, *shown, *arbTemplate);
  }
  Surface().SetText(kCurrencyNote, note);
  // UpdateDetails would empty the preload and branch fields or set them anew, and this runs on a
  // timer while the user may be typing there. So just the located box is brought up to date.
  UpdateLocatedCheck();
}

// Builds the texts of a whole row and sets the cells that differ. The description comes from the
// template and the figures from the pair given, live or for display.
void CArbitrageManager::WriteRow(int row, Arb &pair, const ArbTemplate &arbTemplate) {
  using pairsmanager::QuantityText;
  using pairsmanager::SpreadFigure;
  using pairsmanager::WholeNumberText;
  const ArbItem &a = pair.m_item1;
  const ArbItem &b = pair.m_item2;
  const bool fx = a.m_autoFx || b.m_autoFx;
  std::string working = QuantityText(a.m_workingQuantity) + "-" + QuantityText(b.m_workingQuantity);
  // The executed quantity is kept in two fields, added here as doubles. With 200 and 100 on the
  // first leg and 300 on the second the cell reads "300-300".
  std::string executed = WholeNumberText(double(a.m_executedQuantityTotal) + a.m_executedQuantity) + "-" +
                         WholeNumberText(double(b.m_executedQuantityTotal) + b.m_executedQuantity);
  // One leg with an automatic hedge is enough to show both: "300-300 (FX 1,000-0)".
  if (fx) {
    working += " (FX " + QuantityText(a.m_fxWorkingQuantity) + "-" + QuantityText(b.m_fxWorkingQuantity) + ")";
    executed += " (FX " + WholeNumberText(double(a.m_fxExecutedQuantityTotal) + a.m_fxExecutedQuantity) + "-" +
                WholeNumberText(double(b.m_fxExecutedQuantityTotal) + b.m_fxExecutedQuantity) + ")";
  }
  if (working.size() > kArbManagerWorkingMax)
    working.resize(kArbManagerWorkingMax);
  // The place in this array is the column number, so a text added or moved must move with the enum
  // and the column table. Two different customers show as "C1-C2", equal ones once.
  const std::string texts[kColumnCount] = {
      arbTemplate.m_description,
      arbTemplate.FormatDescription(),
      SpreadFigure(pair.m_currentSpread),
      pair.GetComparisonText(),
      SpreadFigure(pair.m_requiredSpread),
      working,
      executed,
      pair.FormatExecutedSpread(),
      pair.FormatPairPL(),
      pair.m_legUpAlerted ? "Y" : "N",
      !pair.m_active  ? "Not Active"
      : pair.m_paused ? "Paused"
                      : "Active",
      pair.m_customer1 != pair.m_customer2 ? pair.m_customer1 + "-" + pair.m_customer2 : pair.m_customer1,
      pair.m_arbID,
      WholeNumberText(pair.m_totalSharesSymbol1),
      pair.GetStatusText(),
      WholeNumberText(pair.GetRemainingQuantity(1)) + "-" + WholeNumberText(pair.GetRemainingQuantity(2)),
      SpreadFigure(pair.m_currentSpread - pair.m_requiredSpread),
  };
  for (int column = 0; column < kColumnCount; ++column)
    ArbManagerSetCell(m_list, row, column, texts[column]);
}

// ---------------------------------------------------------------- selection

void CArbitrageManager::SelectRows(const std::set<int> &rows) {
  // Replaces the selection, and rows outside the list are passed over. What is stored are the ids
  // and not the row numbers, so sorting the list does not change which templates are selected.
  m_selected.clear();
  for (const int row : rows)
    if (row >= 0 && row < m_list.GetItemCount())
      m_selected.insert(m_list.GetItemData(row));
  m_list.Invalidate();
}

void CArbitrageManager::DeselectAll() { SelectRows({}); }

// The rows come in the order the list shows them, from the top down, whatever order they were
// selected in.
std::vector<int> CArbitrageManager::SelectedRows() const {
  std::vector<int> rows;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    if (m_selected.count(m_list.GetItemData(row)))
      rows.push_back(row);
  return rows;
}

// Follows the list's order and leaves out rows whose template has gone. The pointers hold until a
// template is deleted, so a caller that opens a dialog or box takes the keys from them first.
std::vector<ArbTemplate *> CArbitrageManager::SelectedTemplates() const {
  std::vector<ArbTemplate *> selected;
  for (const int row : SelectedRows())
    if (ArbTemplate *arbTemplate = TemplateOfRow(row))
      selected.push_back(arbTemplate);
  return selected;
}

// ---------------------------------------------------------------- details

bool CArbitrageManager::ShortLegSelfLocates(const ArbTemplate &arbTemplate) {
  // Sides 5 and 6 are the short sales. The first leg decides if it is short, by its own customer;
  // the second leg and its customer count when the first is not short.
  const auto isShort = [](int32_t side) { return side == '5' || side == '6'; };
  if (isShort(arbTemplate.m_item1.m_side))
    return m_view.HasSelfLocate(arbTemplate.m_customer1);
  if (isShort(arbTemplate.m_item2.m_side))
    return m_view.HasSelfLocate(arbTemplate.m_customer2);
  return false;
}

// Sets the fields below the list for the selection. With nothing selected the verbs and Activate
// are off. One template shows its pair or its display pair, locked while the pair is running and
// open otherwise. With several, the fields that belong to a single one stay blank. The texts are
// emptied first, so nothing of the previous selection is left in the cases that do not fill them.
void CArbitrageManager::UpdateDetails() {
  if (!Alive() || !m_actions)
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kSymbol, "");
  s.SetText(kArbName, "");
  s.SetText(kDetailsGroup, "");
  s.SetText(kPreload, "0");
  const std::vector<ArbTemplate *> selected = SelectedTemplates();
  const int verbs[] = {kPairPL, kPause, kUnpause, kStop, kRealign};
  if (selected.empty()) {
    s.Enable(kActivate, false);
    s.Enable(kBranch, false);
    for (const int id : verbs)
      s.Enable(id, false);
    s.Show(kLocated, false);
    s.SetCheck(kLocated, 0);
    UpdateLocatedCheck();
    return;
  }
  // One selected template with a pair is enough to turn the verbs on.
  const bool anyPair = m_actions->AnyHasPair(selected);
  for (const int id : verbs)
    s.Enable(id, anyPair);
  const int entries[] = {kPreload, kSymbol, kArbName, kConfirm};
  if (selected.size() == 1) {
    ArbTemplate &t = *selected.front();
    s.SetText(kDetailsGroup, t.m_description + " - Details (not persisted when qel is restarted)");
    s.SetText(kArbName, t.m_description);
    Arb *pair = m_actions->PairOf(&t);
    const auto showDriver = [&](const Arb &shown) {
      const ArbItem &leg = shown.GetDriverItem();
      s.SetText(kSymbol, leg.GetDisplaySymbol());
      s.SetText(kUnits, leg.m_isOption ? "contracts of" : "shares of");
    };
    // An active pair that is not complete: its quantity and branch are shown but cannot be
    // changed, and it cannot be activated a second time. A complete or inactive pair goes to the
    // other branch, where Activate is on.
    if (pair && pair->m_status != kArbManagerStatusComplete && pair->m_active) {
      s.Enable(kActivate, false);
      s.Enable(kBranch, false);
      showDriver(*pair);
      s.SetText(kPreload, std::to_string(pair->m_totalSharesSymbol1));
      s.SetText(kBranch, pair->m_branch);
      s.SetCheck(kConfirm, pair->m_confirmFx ? 1 : 0);
      for (const int id : entries)
        s.Enable(id, false);
    } else {
      showDriver(pair ? *pair : m_actions->GetDisplayArb(t, GetSafeHwnd()));
      if (pair) {
        s.SetCheck(kConfirm, pair->m_confirmFx ? 1 : 0);
        s.SetText(kBranch, pair->m_branch);
        // The pair already has its branch, so the edit shows it and stays locked. A template
        // without a pair lets the user choose.
        s.Enable(kBranch, false);
      } else {
        // The branch another pair left in the edit is not this one's.
        s.SetCheck(kConfirm, 0);
        s.SetText(kBranch, m_view.DocumentBranch());
        s.Enable(kBranch, true);
      }
      s.Enable(kActivate, true);
      // A pair's own total comes first, then the template's. With no pair and a template total of
      // 500 the edit shows 500; below 1 it shows 0, and the user types the quantity.
      const int32_t preload =
          pair ? pair->m_totalSharesSymbol1 : (t.m_totalSharesSymbol1 >= 1 ? t.m_totalSharesSymbol1 : 0);
      s.SetText(kPreload, std::to_string(preload));
      for (const int id : entries)
        s.Enable(id, true);
    }
  } else {
    // When one of the selected templates brings a quantity of its own, the common edit is locked,
    // as a single figure would not fit them all.
    const bool preloaded = std::any_of(selected.begin(), selected.end(),
                                       [](const ArbTemplate *t) { return t->m_totalSharesSymbol1 >= 1; });
    s.SetText(kPreload, "0");
    s.Enable(kPreload, !preloaded);
    s.Enable(kBranch, true);
  }
  UpdateLocatedCheck();
}

void CArbitrageManager::UpdateLocatedCheck() {
  if (!Alive())
    return;
  plat::ControlSurface &s = Surface();
  const std::vector<ArbTemplate *> selected = SelectedTemplates();
  // The box is for one template that can be activated now and whose short leg's customer may
  // locate for itself. Activate's state is read from the control, so UpdateDetails has to set the
  // button before it calls this.
  if (selected.size() == 1 && s.IsEnabled(kActivate) && ShortLegSelfLocates(*selected.front())) {
    // The default is put in at the moment the box appears. Refresh comes through here again and
    // again, and setting it each time would undo what the user ticked.
    if (!s.IsVisible(kLocated)) {
      s.Show(kLocated, true);
      s.SetCheck(kLocated, m_view.DefaultToLocated() ? 1 : 0);
    }
    return;
  }
  s.Show(kLocated, false);
  s.SetCheck(kLocated, 0);
}

// Reads the quantity typed, without commas and without its fraction: "1,500.9" gives 1500. An
// empty edit and a text that is no number both give 0.
int64_t CArbitrageManager::ReadPreload() {
  std::string text = ArbManagerTrim(Surface().GetText(kPreload));
  std::erase(text, ',');
  if (text.empty())
    return 0;
  const dov::NumberOr<double> value = dov::ReadPrice(text, "preload quantity");
  // Past what a pair's total can hold: refused with the rest below 1.
  if (!value || std::fabs(*value) >= 9.0e15) {
    BugOutLog(2, kArbManagerSource, __LINE__, "CArbitrageManager preload refused: %s",
              value ? text.c_str() : value.error().Describe().c_str());
    return 0;
  }
  // The limit above keeps the value well inside 64 bits, so the conversion cannot overflow.
  return static_cast<int64_t>(std::trunc(*value));
}

// ---------------------------------------------------------------- actions

int CArbitrageManager::Box(const std::string &text, uint32_t kind) {
  return MessageBox(text, kProgramTitle, kind == 0 ? plat::kMbOk : kind);
}

bool CArbitrageManager::IsWindowVisible(const std::string &title) {
  return Services().windows().FindByTitle(title, true) != 0;
}

void CArbitrageManager::CloseWindow(const std::string &title) {
  plat::WindowRegistry &windows = Services().windows();
  if (const plat::WindowId window = windows.FindByTitle(title))
    windows.Close(window);
}

void CArbitrageManager::OnActivate() {
  if (!m_actions)
    return;
  plat::ControlSurface &s = Surface();
  // Everything is read from the controls before Activate runs, as its boxes let the loop run and
  // the fields may change or the window close meanwhile.
  const PairActivation activation{.selected = SelectedTemplates(),
                                  .branch = ArbManagerTrim(s.GetText(kBranch)),
                                  .preload = ReadPreload(),
                                  .located = s.GetCheck(kLocated) != 0,
                                  .confirm = s.GetCheck(kConfirm) != 0};
  const ActivateOutcome outcome = m_actions->Activate(activation);
  if (!Alive())
    return;
  if (outcome == ActivateOutcome::kRefusedAtBranch)
    s.SetFocus(kBranch);
  // After any other outcome the fields and the selection stay, so the user can correct them and
  // try again.
  if (outcome != ActivateOutcome::kDone)
    return;
  s.SetText(kPreload, "0");
  s.SetText(kSymbol, "");
  s.SetText(kArbName, "");
  s.SetCheck(kConfirm, 0);
  // With the button off and the selection dropped, a second press does not activate the same
  // templates again.
  s.Enable(kActivate, false);
  s.Enable(kBranch, false);
  s.Show(kLocated, false);
  s.SetCheck(kLocated, 0);
  DeselectAll();
}

bool CArbitrageManager::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkReturn &&
      (message.control_id == kPreload || message.control_id == kBranch)) {
    if (ReadPreload() > 1)
      OnActivate();
    // Enter in either edit ends here, whether or not it activated, and does not reach the dialog's
    // own handling of the key.
    return true;
  }
  return CSizingDialog::PreTranslateMessage(message);
}

void CArbitrageManager::OnVerb(PairVerb verb) {
  if (!m_actions)
    return;
  // Carries out a verb on the selected templates. Pause, unpause, stop and realign are finished
  // when Act returns; the detail verb goes on to open a window per pair.
  const std::vector<ArbTemplate *> selected = SelectedTemplates();
  if (!m_actions->Act(verb, selected) || verb != PairVerb::kDetail || !Alive())
    return;
  // The pairs' keys are gathered before the first window opens, since opening one could change the
  // pairs behind the pointers. Templates without a pair are passed over, and without m_detail
  // nothing opens.
  std::vector<std::string> keys;
  for (const ArbTemplate *t : selected)
    if (const Arb *pair = m_actions->PairOf(t))
      keys.push_back(pair->m_key);
  for (const std::string &key : keys)
    if (m_detail)
      m_detail->OpenPairDetail(key);
}

void CArbitrageManager::OnNew() {
  if (!m_actions)
    return;
  const std::string key = m_actions->NewTemplateKey();
  if (key.empty())
    return;
  m_dialogs.OpenPairTemplate(key, {.isNew = true, .pairKey = {}, .displayPair = nullptr, .fromManager = true});
}

// Opens the template editor for each selected template. An editor already showing is raised, found
// by its title, and its pair is left as it runs; otherwise an active pair is paused before the
// editor opens.
void CArbitrageManager::OnModify() {
  if (!m_actions || m_actions->Busy())
    return;
  std::vector<std::string> keys;
  for (const ArbTemplate *t : SelectedTemplates())
    keys.push_back(t->m_windowKey);
  if (keys.empty()) {
    Box("Please select a Pairs Template before selecting 'Modify'", 0);
    return;
  }
  plat::WindowRegistry &windows = Services().windows();
  for (const std::string &key : keys) {
    // A box of the pause may have let the template go.
    ArbTemplate *t = m_templates->Find(key);
    if (!t || !Alive())
      continue;
    if (const plat::WindowId open = windows.FindByTitle(PairTemplateTitle(t->m_description), true)) {
      windows.Show(open, plat::kSwShow);
      windows.BringToTop(open);
      continue;
    }
    Arb *pair = m_actions->PairOf(t);
    if (pair && pair->m_active)
      pair->PauseArb(true);
    // Pausing may have raised a box, so the template, the window and the pair are checked afresh;
    // the pointers from before it must not be used.
    t = m_templates->Find(key);
    if (!t || !Alive())
      continue;
    pair = m_actions->PairOf(t);
    // The editor gets either the live pair's key or the display pair, not both. With neither, the
    // template is passed over.
    Arb *display = pair ? nullptr : m_actions->FindDisplayArb(t);
    if (!pair && !display)
      continue;
    m_dialogs.OpenPairTemplate(
        key,
        {.isNew = false, .pairKey = pair ? pair->m_key : std::string(), .displayPair = display, .fromManager = false});
  }
}

void CArbitrageManager::OnDelete() {
  if (!m_actions)
    return;
  // The open refresh holds row numbers, and taking rows out now would shift them. The user has to
  // press Delete again once it is over.
  if (m_refreshing) {
    BugOutLog(2, kArbManagerSource, __LINE__, "CArbitrageManager::OnButtonDelete() refused: the refresh is open");
    return;
  }
  const std::vector<std::string> deleted = m_actions->Delete(SelectedTemplates());
  if (!Alive())
    return;
  // The rows go for the keys handed back, not for the whole selection, so a template that was not
  // deleted keeps its row. A key may have no row, but its place in the selection and its colours
  // are dropped all the same.
  for (const std::string &key : deleted) {
    const int row = FindRow(key);
    if (row >= 0)
      m_list.DeleteItem(row);
    const auto id = m_ids.find(key);
    if (id != m_ids.end()) {
      m_selected.erase(id->second);
      m_looks.erase(id->second);
    }
  }
  if (!deleted.empty())
    UpdateDetails();
}

void CArbitrageManager::OnPaste() {
  if (!m_actions)
    return;
  if (m_refreshing) {
    BugOutLog(2, kArbManagerSource, __LINE__,
              "CArbitrageManager::OnBnClickedButtonPaste() refused: the refresh is open");
    return;
  }
  const std::string key = m_actions->Paste();
  ArbTemplate *t = key.empty() || !Alive() ? nullptr : m_templates->Find(key);
  if (!t)
    return;
  Arb &display = m_actions->GetDisplayArb(*t, GetSafeHwnd());
  // Puts the row in at once, ahead of the next refresh, unless a refresh has already done so while
  // Paste had a box open. With the active-only switch on, the next refresh takes it out again, as
  // the new template has no active pair.
  if (FindRow(key) < 0) {
    const int row = m_list.InsertItem(m_list.GetItemCount(), t->m_description);
    m_list.SetItemData(row, IdOf(key));
  }
  m_dialogs.OpenPairTemplate(key, {.isNew = false, .pairKey = {}, .displayPair = &display, .fromManager = true});
}

void CArbitrageManager::OnImport() {
  if (!m_transfer || m_refreshing || (m_actions && m_actions->Busy()))
    return;
  m_transfer->ImportPairs(GetSafeHwnd());
  // Brings the imported templates into the list without waiting for the timer.
  if (Alive())
    PostMessage(plat::kWmTimer, kTimer);
}

void CArbitrageManager::OnExport() {
  if (!m_transfer)
    return;
  const std::vector<ArbTemplate *> selected = SelectedTemplates();
  // An empty selection is passed on as an empty list; what that exports is for m_transfer to
  // decide.
  m_transfer->ExportPairs(GetSafeHwnd(), std::vector<const ArbTemplate *>(selected.begin(), selected.end()));
}

// Narrows the blotter to the orders of the selected pairs, by their ids, this station and trader,
// and their branches. Two pairs AAAB and AAAC of one branch B12 give the ids "AAAB,AAAC" and the
// branches "B12".
void CArbitrageManager::OnFilter() {
  if (!m_actions)
    return;
  const std::vector<ArbTemplate *> selected = SelectedTemplates();
  if (selected.empty()) {
    Box("Please select a Pair before selecting 'Filter'", 0);
    return;
  }
  std::string ids;
  std::string branches;
  for (const ArbTemplate *t : selected)
    if (const Arb *pair = m_actions->PairOf(t)) {
      ArbManagerAddOnce(ids, pair->m_arbID);
      ArbManagerAddOnce(branches, pair->m_branch);
    }
  // Empty when no selected template has a pair, and also when the pairs found have no id.
  if (ids.empty()) {
    Box("No active arbs to filter by.", plat::kMbOk | plat::kMbIconError);
    return;
  }
  const std::string stations = ArbManagerDropTrailingCommas(m_view.StationId() + "," + m_view.TraderName());
  m_dialogs.FilterBlotter(ArbManagerDropTrailingCommas(ids), stations, ArbManagerDropTrailingCommas(branches));
}

void CArbitrageManager::OnClearFilter() { m_dialogs.ClearBlotterFilters(); }

void CArbitrageManager::OnSelectAll() {
  std::set<int> all;
  for (int row = 0; row < m_list.GetItemCount(); ++row)
    all.insert(row);
  SelectRows(all);
  // The focused row is where a later press with Shift counts its range from; after selecting
  // everything that is the top row.
  m_list.m_nFocusedItem = all.empty() ? -1 : 0;
  UpdateDetails();
}

void CArbitrageManager::OnConfirmOrders() {
  if (!m_actions)
    return;
  // Takes effect at once on the pairs that exist. For a template without one the tick waits in the
  // box until OnActivate reads it.
  const uint8_t confirm = Surface().GetCheck(kConfirm) != 0 ? 1 : 0;
  for (const ArbTemplate *t : SelectedTemplates())
    if (Arb *pair = m_actions->PairOf(t))
      pair->m_confirmFx = confirm;
}

void CArbitrageManager::OnAlwaysOnTop() {
  m_options.alwaysOnTop = Surface().GetCheck(kPin) != 0;
  Surface().SetTopMost(m_options.alwaysOnTop);
  m_view.WriteOptions(m_options);
}

void CArbitrageManager::OnActiveOnly() {
  plat::ControlSurface &s = Surface();
  if (m_refreshing) {
    // The list is being walked: the switch waits for the user to click it
    // again.
    s.SetCheck(kActiveOnly, m_options.activeOnly ? 1 : 0);
    return;
  }
  m_options.activeOnly = s.GetCheck(kActiveOnly) != 0;
  m_view.WriteOptions(m_options);
  // Emptied whole, and Refresh then adds the rows the switch allows. Colours and selection go
  // along, while the row numbers in m_ids stay, so a returning template is known by the same one.
  m_list.DeleteAllItems();
  m_looks.clear();
  m_selected.clear();
  PostMessage(plat::kWmTimer, kTimer);
}

void CArbitrageManager::OnNoOrdersOnCrossedQuote() {
  m_options.noOrdersOnCrossedQuote = Surface().GetCheck(kNoCrossed) != 0;
  m_view.WriteOptions(m_options);
  // Without pairs the switch is kept in the options, and AttachPairs passes it on when they come.
  if (m_pairs)
    m_pairs->SetNoOrdersOnCrossedQuote(m_options.noOrdersOnCrossedQuote);
}

void CArbitrageManager::OnNoOrdersOutsideMarketHours() {
  m_options.noOrdersOutsideOfMarketHours = Surface().GetCheck(kNoOutsideHours) != 0;
  m_view.WriteOptions(m_options);
  if (m_pairs)
    m_pairs->SetNoOrdersOutsideOfMarketHours(m_options.noOrdersOutsideOfMarketHours);
}

void CArbitrageManager::OnUpdateRequiredSpread() {
  if (!m_actions || m_actions->Busy())
    return;
  std::vector<std::string> keys;
  for (const ArbTemplate *t : SelectedTemplates())
    keys.push_back(t->m_windowKey);
  // Asks for one template after the other. Cancel ends the whole round, as does a change that
  // SetRequiredSpread refuses, and what was set before stays set. An answer that is not a number
  // passes over its own template and goes on with the next.
  for (const std::string &key : keys) {
    const ArbTemplate *asked = m_templates->Find(key);
    if (!asked || !Alive())
      continue;
    const std::optional<std::string> answer =
        m_dialogs.AskRequiredSpread(GetSafeHwnd(), asked->m_description, dov::FormatPriceText(asked->m_requiredSpread));
    if (!answer || !Alive())
      return;
    if (!ValidateNumber(*answer, true, GetSafeHwnd()))
      continue;
    const dov::NumberOr<double> value = dov::ReadPrice(ArbManagerTrim(*answer), "required spread");
    if (!value) {
      BugOutLog(2, kArbManagerSource, __LINE__, "CArbitrageManager::OnUpdateRequiredSpread() %s",
                value.error().Describe().c_str());
      continue;
    }
    // The dialog let the loop run: the template is looked up again.
    ArbTemplate *t = m_templates->Find(key);
    if (!t)
      continue;
    if (!m_actions->SetRequiredSpread(*t, *value, "OnUpdateRequiredSpread"))
      return;
  }
}

void CArbitrageManager::OnEndEditRequiredSpread(int row, const std::string &text) {
  ArbTemplate *t = TemplateOfRow(row);
  if (!t || !m_actions)
    return;
  // The cell's editor takes at most 63 characters, so the cut loses nothing of what was typed
  // there.
  if (!ValidateNumber(text.substr(0, 63), true, GetSafeHwnd()))
    return;
  m_actions->EditRequiredSpread(*t, text);
}

void CArbitrageManager::OnUpdateShortLocateCode() {
  if (!m_actions || m_actions->Busy())
    return;
  std::vector<std::string> keys;
  for (const ArbTemplate *t : SelectedTemplates())
    keys.push_back(t->m_windowKey);
  for (const std::string &key : keys) {
    const ArbTemplate *asked = m_templates->Find(key);
    if (!asked || !Alive())
      continue;
    // Empty for a template without a short leg, which needs no code and is passed over without a
    // question.
    const std::string symbol = asked->GetShortLegSymbol();
    if (symbol.empty())
      continue;
    const std::optional<PairLocateAnswer> answer = m_dialogs.AskShortLocateCode(GetSafeHwnd());
    if (!answer || !Alive())
      return;
    ArbTemplate *t = m_templates->Find(key);
    if (!t)
      continue;
    // The customer asked about is that of the short leg, the first leg coming first, the same
    // choice as in ShortLegSelfLocates.
    const bool firstShort = t->m_item1.m_side == '5' || t->m_item1.m_side == '6';
    const bool selfLocate = m_view.HasSelfLocate(firstShort ? t->m_customer1 : t->m_customer2);
    const std::string expected = m_pairs->GetHost().router.MakeTodayOrderKey(symbol, answer->branch);
    // The code must equal the key made of the symbol and the branch given. A customer who may
    // locate for itself can enter another one, but an empty code is refused for both.
    if (answer->code.empty() || (!selfLocate && answer->code != expected)) {
      Box("Short locate code not applied.  Code does not match.", 0);
      continue;
    }
    // This word is refused even from a customer who may locate for itself and so got past the
    // check above.
    if (answer->code == "SELFLOC") {
      BugOutLog(1, kArbManagerSource, __LINE__, "CArbitrageManager::OnUpdateShortLocateCode() %s: SELFLOC attempted.",
                t->m_description.c_str());
      Box("Illegal short locate code.", 0);
      continue;
    }
    // The save writes the template itself, so the new code has to be in it beforehand; the old one
    // is kept for a save that fails. A failure also ends the round for the templates still to
    // come.
    const std::string before = t->m_locateCode;
    t->m_locateCode = answer->code;
    if (!t->Save(m_templates->GetHost())) {
      // The template in memory stays as the file keeps it.
      t->m_locateCode = before;
      BugOutLog(2, kArbManagerSource, __LINE__,
                "CArbitrageManager::OnUpdateShortLocateCode() %s Arb Template update failed.",
                t->m_description.c_str());
      return;
    }
    // The display pair and the live pair hold codes of their own. They follow once the template is
    // saved, so they do not run ahead of the file.
    if (Arb *display = m_actions->FindDisplayArb(t))
      display->m_locateCode = answer->code;
    if (Arb *pair = m_actions->PairOf(t))
      pair->m_locateCode = answer->code;
  }
}

void CArbitrageManager::OnSetGridFont() {
  plat::FontChoice choice{.face = m_options.gridTypeFace,
                          .points = m_options.gridPointSize / 10,
                          .bold = m_options.gridFontBold,
                          .italic = m_options.gridFontItalic};
  if (!Services().fonts().ChooseFont(choice, GetSafeHwnd()) || !Alive())
    return;
  // Checked before any option is changed, so a refused size leaves face, weight and slant as they
  // were too.
  if (choice.points < 1 || choice.points > 72) {
    BugOutLog(1, kArbManagerSource, __LINE__, "CArbitrageManager::OnSetGridFont() %d points refused", choice.points);
    return;
  }
  // A choice without a face name keeps the present one. Names are cut to 31 characters.
  if (!choice.face.empty())
    m_options.gridTypeFace = choice.face.substr(0, 31);
  m_options.gridPointSize = choice.points * 10;
  m_options.gridFontBold = choice.bold;
  m_options.gridFontItalic = choice.italic;
  m_view.WriteOptions(m_options);
  Surface().SetFont(kList, GridFont());
  m_list.Invalidate();
}

// OnRowPress has settled the selection by now, so the menu speaks for the selected rows, among
// them the one pressed. The verbs are grey when none of those templates has a pair.
void CArbitrageManager::OnListRightClick(int row) {
  if (row < 0 || row >= m_list.GetItemCount())
    return;
  UpdateDetails();
  const bool anyPair = m_actions && m_actions->AnyHasPair(SelectedTemplates());
  const std::vector<plat::PopupMenuItem> menu = {
      {.id = kCmdRequiredSpread, .label = "Update &Required Spread..."},
      {.id = kCmdShortLocate, .label = "&Apply Short Locate Code..."},
      {.id = 0, .label = {}},
      {.id = kCmdGridFont, .label = "Set &Grid Font"},
      {.id = 0, .label = {}},
      {.id = kCmdPause, .label = "&Pause", .grayed = !anyPair},
      {.id = kCmdUnpause, .label = "&Unpause", .grayed = !anyPair},
      {.id = kCmdStop, .label = "&Stop", .grayed = !anyPair},
      {.id = kCmdPairPL, .label = "P&&L...", .grayed = !anyPair},
  };
  // The menu opens at the list's top left corner, not at the pointer.
  const plat::Rect list = Surface().GetControlScreenRect(kList);
  // The menu hands back the command chosen, and it is carried out here directly. Closing it
  // without a choice falls to the default and does nothing.
  switch (Services().menus().TrackPopupMenu(menu, list.left, list.top, GetSafeHwnd())) {
  case kCmdRequiredSpread:
    OnUpdateRequiredSpread();
    break;
  case kCmdShortLocate:
    OnUpdateShortLocateCode();
    break;
  case kCmdGridFont:
    OnSetGridFont();
    break;
  case kCmdPause:
    OnVerb(PairVerb::kPause);
    break;
  case kCmdUnpause:
    OnVerb(PairVerb::kUnpause);
    break;
  case kCmdStop:
    OnVerb(PairVerb::kStop);
    break;
  case kCmdPairPL:
    OnVerb(PairVerb::kDetail);
    break;
  default:
    break;
  }
}

// ---------------------------------------------------------------- the list

plat::CellLook CArbitrageManager::PairRows::CellLookOf(int row, int column) const {
  // Puts a cell's look together from what Refresh stored under the row's id; nothing is worked out
  // while drawing. A row that has not been through a refresh, such as one just pasted, gets the
  // plain RowLook.
  plat::CellLook look;
  const uint32_t id = GetItemData(row);
  const auto found = m_owner.m_looks.find(id);
  const RowLook shown = found == m_owner.m_looks.end() ? RowLook{} : found->second;
  if (column == kColDescription)
    look.image = shown.image;
  // A paused pair's row is in italics, selected or not.
  look.italic = shown.paused;
  // Selection replaces the text and background colours, so a selected row does not show whether it
  // is complete or in the money by its background. The picture and the italics set above stay.
  if (m_owner.m_selected.count(id)) {
    look.text = plat::kSelectionText;
    look.back = plat::kSelectionBack;
    look.bold = true;
    return look;
  }
  look.text = shown.text;
  look.back = shown.back;
  return look;
}

plat::ListSource::CellEditor CArbitrageManager::PairRows::CellEditorOf(int, int column) const {
  // The required spread is the one column that can be edited. The characters allowed still let
  // through texts such as "1-2", so OnEndEditRequiredSpread checks the number.
  if (column != kColRequired)
    return {};
  return {.kind = CellEditor::Kind::kEdit, .valid_chars = "0123456789.-", .limit = 63};
}

void CArbitrageManager::PairRows::OnCellEditEnd(int row, int column, const std::string &text, bool cancelled) {
  // The row is checked again because the refresh may have removed it while the editor was open.
  if (cancelled || column != kColRequired || row < 0 || row >= GetItemCount())
    return;
  // The cell shows what was typed until the next refresh writes the pair's
  // value back.
  SetItemText(row, column, text);
  m_owner.OnEndEditRequiredSpread(row, text);
}

void CArbitrageManager::PairRows::OnRowPress(int row, bool left, unsigned keys) {
  const int count = GetItemCount();
  if (row < 0 || row >= count) {
    // A right click beside the rows does nothing.
    if (left && !(keys & (plat::kMkControl | plat::kMkShift))) {
      // A plain left press beside the rows clears the selection; with Ctrl or Shift held it is
      // left alone.
      m_owner.DeselectAll();
      m_owner.UpdateDetails();
    }
    return;
  }
  if (!left) {
    // A right press on a selected row keeps the whole selection, so the menu acts on several
    // templates at once. On another row it selects that one alone first.
    if (!m_owner.m_selected.count(GetItemData(row)))
      m_owner.SelectRows({row});
    m_owner.OnListRightClick(row);
    return;
  }
  std::set<int> selected;
  for (const int each : m_owner.SelectedRows())
    selected.insert(each);
  // Works out the new selection from the old one, the row that ranges start from, and the Ctrl and
  // Shift keys.
  const plat::PressedSelection pressed =
      plat::LeftPressSelection(std::move(selected), row, m_nFocusedItem, count, keys);
  // The start row changes when the result says so. Otherwise it stays, and a further press with
  // Shift stretches the range from the same row.
  if (pressed.anchorMoved)
    m_nFocusedItem = row;
  m_owner.SelectRows(pressed.rows);
  m_owner.UpdateDetails();
  // After a left press the user can type the quantity straight away, and Enter there activates.
  if (m_owner.Alive())
    m_owner.Surface().SetFocus(kPreload);
}

void CArbitrageManager::PairRows::OnRowDoubleClick(int row, int, bool) {
  // A double click on a selected row opens the editors of the whole selection; another row is
  // selected alone first.
  if (row >= 0 && row < GetItemCount() && !m_owner.m_selected.count(GetItemData(row)))
    m_owner.SelectRows({row});
  m_owner.OnModify();
}

// ---------------------------------------------------------------- the kind

namespace {

WindowAnswer<> OpenArbitrageManagerKind(WindowContext &context, const NoWindowRecord &) {
  // The view and the dialogs are required, and without either one nothing opens. The detail
  // windows and the import and export may be null: the manager then opens, and those commands do
  // nothing.
  auto *view = context.Find<PairsManagerView>();
  auto *dialogs = context.Find<PairsManagerDialogs>();
  if (!view || !dialogs)
    return {};
  return {.opened = CArbitrageManager::Open(context.services, *view, *dialogs, context.Find<PairDetailWindows>(),
                                            context.Find<PairImportExport>())};
}

// The layout opens the window.
WindowAnswer<std::vector<NoLayoutEntry>> ArbitrageManagerLayout(WindowContext &context,
                                                                const LayoutRequest<NoLayoutEntry> &request) {
  // A request other than opening gets an empty answer, as the manager stores no entry of its own
  // in the layout.
  if (!std::holds_alternative<LayoutOpenEntry<NoLayoutEntry>>(request))
    return {};
  return {.opened = OpenArbitrageManagerKind(context, {}).opened};
}

} // namespace

void RegisterArbitrageManagerWindow(WindowKinds &kinds) {
  kinds.Add(kArbitrageManagerKind, {.open = &OpenArbitrageManagerKind,
                                    .needs = NeedsViews<PairsManagerView, PairsManagerDialogs>(),
                                    .layout = LayoutRow(kPairsManagerLayout, &ArbitrageManagerLayout)});
}

} // namespace qel
