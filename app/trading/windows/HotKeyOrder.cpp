/*
 * Edits hot-key order templates in a form above a list that has a row for each key of the table's
 * HotKeyMap. Save copies the controls into members, validates them, builds a NewOrderRequest and
 * replaces the key's map entry and row before the settings are written. Modify goes back from the
 * map entry to the controls. SaveHotKeySettings looks the key up in the map, so the map must be
 * changed first, on a save as on a delete. PreTranslateMessage turns pressed keys into a loaded
 * template or a selected prefix and suffix.
 */
#include "app/trading/windows/HotKeyOrder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/printf.h>

#include "app/foundation/HotKeyNames.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/OrderTicketUtil.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/Validators.h"
#include "app/orders/MinimumQuantityRoutes.h"
#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/TIFComboBox.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kHotKeyOrderSource = "HotKeyOrder.cpp";
constexpr const char *kHotKeyOrderProgram = "QEL";
// Windows sends Alt combinations and F10 as system-key messages and not as plain key-down
// messages, so the key capture has to look for both kinds.
constexpr uint32_t kHotKeyWmSysKeyDown = 0x0104;
constexpr uint32_t kHotKeyWmSysKeyUp = 0x0105;
constexpr int kHotKeyVkMenu = 0x12;
constexpr int kHotKeyVkF1 = 0x70;
constexpr int kHotKeyVkF10 = 0x79;
constexpr int kHotKeyVkF12 = 0x7B;

std::string HotKeyTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  // Without this return first would be npos and substr would throw for a text that is empty or all
  // blanks.
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string HotKeyUpper(std::string text) {
  // The cast through unsigned char is needed because toupper is undefined for a negative char,
  // which a byte above 127 can be.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool HotKeyEndsWith(const std::string &text, const std::string &end) {
  // The size test comes first, as the unsigned subtraction would wrap for a text shorter than the
  // ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The value of a number edit; 0 for an empty text or one that is no number.
double HotKeyEditNumber(const std::string &text, const char *field) {
  const std::string trimmed = HotKeyTrim(text);
  if (trimmed.empty())
    return 0;
  const dov::NumberOr<double> read = dov::ReadPrice(trimmed, field);
  return read ? *read : 0;
}

// A whole number typed into a quantity field: its leading integer, 0 for
// none; a number past 32 bits is refused (0) with a log line by the reader.
int32_t HotKeyEditInt(const std::string &text, const char *field) {
  const std::string trimmed = HotKeyTrim(text);
  if (trimmed.empty())
    return 0;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(trimmed, field, dov::ReadMode::kPrefix);
  return read ? *read : 0;
}

plat::DialogTemplate HotKeyOrderTemplate() {
  using C = CHotKeyOrder;
  plat::DialogTemplate t;
  t.id = C::kIdd;
  t.caption = C::kTitle;
  t.cx = 470;
  t.cy = 330;
  t.icon = 4;
  const uint32_t upper = plat::kCsUpper;
  const uint32_t sorted = plat::kCsSorted;
  // A radio with kCsGroup opens a new set of exclusive choices that runs on through the radios
  // after it: security type, instruction, open or close, and the six prices. A radio moved past
  // such an entry would join another set.
  t.controls = {
      Ctl(-1, ControlKind::kGroup, " HotKey", 6, 4, 90, 32),
      Ctl(C::kPrefix, ControlKind::kDropList, "", 12, 16, 40, 120, upper | sorted | plat::kCsVScroll),
      Ctl(C::kSuffix, ControlKind::kDropList, "", 54, 16, 36, 120, upper | sorted | plat::kCsVScroll),
      Ctl(-1, ControlKind::kGroup, "  SecurityType  ", 100, 4, 90, 32),
      Ctl(C::kStock, ControlKind::kRadio, "Stock", 106, 18, 36, 10, plat::kCsGroup),
      Ctl(C::kOption, ControlKind::kRadio, "Option", 146, 18, 40, 10),
      Ctl(-1, ControlKind::kStatic, "Hotkey Description", 196, 6, 70, 8),
      Ctl(C::kDescriptionEdit, ControlKind::kEdit, "", 196, 16, 150, 12, plat::kCsBorder | plat::kCsAutoScroll),
      Ctl(C::kDisable, ControlKind::kCheck, "Disable", 352, 18, 40, 10),
      Ctl(C::kLoadOnlyCheck, ControlKind::kCheck, "Load Only", 396, 18, 50, 10),
      Ctl(-1, ControlKind::kGroup, " Instruction ", 6, 40, 90, 56),
      Ctl(C::kBuy, ControlKind::kRadio, "Buy", 12, 52, 60, 10, plat::kCsGroup),
      Ctl(C::kSell, ControlKind::kRadio, "Sell", 12, 64, 60, 10),
      Ctl(C::kSellShort, ControlKind::kRadio, "Sell Short", 12, 76, 60, 10),
      Ctl(C::kOpen, ControlKind::kRadio, "Open", 100, 44, 40, 10, plat::kCsGroup),
      Ctl(C::kClose, ControlKind::kRadio, "Close", 146, 44, 40, 10),
      Ctl(-1, ControlKind::kGroup, "Quantity", 100, 58, 90, 38),
      Ctl(C::kQuantityEdit, ControlKind::kEdit, "", 106, 70, 50, 12, plat::kCsBorder | plat::kCsRight, 9),
      plat::UpDownCtl(C::kQuantitySpin, C::kQuantityEdit, 156, 70, 10, 12),
      Ctl(C::kQuantityLabel, ControlKind::kStatic, "Shares", 106, 84, 60, 8),
      Ctl(-1, ControlKind::kStatic, "Max Show", 196, 40, 40, 8),
      Ctl(C::kMaxShowEdit, ControlKind::kEdit, "", 196, 50, 40, 12, upper | plat::kCsBorder, 7),
      Ctl(-1, ControlKind::kStatic, "Min Quan", 240, 40, 40, 8),
      Ctl(C::kMinQuanEdit, ControlKind::kEdit, "", 240, 50, 40, 12, upper | plat::kCsBorder, 7),
      Ctl(-1, ControlKind::kGroup, "Time in Force", 286, 40, 60, 30),
      Ctl(C::kTifCombo, ControlKind::kDropList, "", 290, 52, 52, 100, plat::kCsVScroll),
      Ctl(-1, ControlKind::kGroup, " Price ", 6, 100, 184, 70),
      Ctl(C::kMarket, ControlKind::kRadio, "Market", 12, 112, 50, 10, plat::kCsGroup),
      Ctl(C::kMarketOnClose, ControlKind::kRadio, "Market on Close", 12, 124, 70, 10),
      Ctl(C::kLast, ControlKind::kRadio, "Last", 12, 136, 50, 10),
      Ctl(C::kBid, ControlKind::kRadio, "Bid", 90, 112, 40, 10),
      Ctl(C::kAsk, ControlKind::kRadio, "Ask", 90, 124, 40, 10),
      Ctl(C::kMidpoint, ControlKind::kRadio, "Midpoint", 90, 136, 50, 10),
      Ctl(C::kOB, ControlKind::kCheck, "&OB", 12, 152, 40, 10),
      Ctl(C::kStop, ControlKind::kCheck, "Stop", 90, 152, 40, 10),
      Ctl(C::kModifiers, ControlKind::kGroup, "Modifiers", 196, 100, 150, 70),
      Ctl(C::kUp, ControlKind::kCheck, "Up", 202, 112, 40, 10),
      Ctl(C::kLess, ControlKind::kCheck, "Less", 202, 124, 40, 10),
      Ctl(C::kCentsLabel, ControlKind::kStatic, "Cents", 250, 112, 30, 8),
      Ctl(C::kCents, ControlKind::kEdit, "", 282, 110, 50, 12, plat::kCsBorder | plat::kCsRight, 9),
      Ctl(C::kPercentLabel, ControlKind::kStatic, "%", 250, 128, 30, 8),
      Ctl(C::kPercent, ControlKind::kEdit, "", 282, 126, 50, 12, plat::kCsBorder | plat::kCsRight, 9),
      Ctl(C::kExtraLabel, ControlKind::kStatic, "Descr", 352, 40, 40, 8),
      Ctl(C::kExtraEdit, ControlKind::kEdit, "", 352, 50, 110, 12, upper | plat::kCsBorder | plat::kCsAutoScroll, 95),
      Ctl(-1, ControlKind::kStatic, "Routing", 352, 68, 40, 8),
      Ctl(C::kRouteCombo, ControlKind::kDropList, "", 352, 78, 110, 120, sorted | plat::kCsVScroll),
      Ctl(C::kStrategyCombo, ControlKind::kDropList, "", 352, 96, 110, 120, upper | plat::kCsVScroll),
      Ctl(-1, ControlKind::kStatic, "Account", 352, 114, 40, 8),
      Ctl(C::kAccountCombo, ControlKind::kCombo, "", 352, 124, 110, 120, upper | sorted | plat::kCsVScroll, 21),
      Ctl(C::kSave, ControlKind::kButton, "Sa&ve", 352, 150, 50, 14, plat::kCsDefault),
      Ctl(C::kClear, ControlKind::kButton, "&Clear", 412, 150, 50, 14),
      Ctl(C::kListFrame, ControlKind::kGroup, "", 6, 174, 458, 130),
      Ctl(C::kList, ControlKind::kListView, "", 10, 180, 450, 120),
      Ctl(C::kModify, ControlKind::kButton, "Modify", 250, 310, 50, 14),
      Ctl(C::kDelete, ControlKind::kButton, "Delete", 304, 310, 50, 14),
      Ctl(C::kDeleteAll, ControlKind::kButton, "Delete All", 358, 310, 50, 14),
      Ctl(C::kCloseButton, ControlKind::kButton, "Close", 412, 310, 50, 14),
  };
  return t;
}

plat::DialogTemplate HotKeyWarningTemplate() {
  using W = CHotKeyOrderMessageBox;
  plat::DialogTemplate t;
  t.id = W::kIdd;
  t.caption = "Warning";
  t.cx = 260;
  t.cy = 80;
  // The one button carries kIdOk, so a press reaches OnOK, where the check box is read.
  t.controls = {
      Ctl(W::kIcon, ControlKind::kPicture, "", 8, 8, 20, 20, 0, 0, 252),
      Ctl(W::kText, ControlKind::kStatic, W::kWarning, 36, 8, 216, 32),
      Ctl(W::kDontShow, ControlKind::kCheck, "Do not show this warning again.", 36, 44, 160, 10),
      Ctl(plat::kIdOk, ControlKind::kButton, "OK", 105, 60, 50, 14, plat::kCsDefault),
  };
  return t;
}

} // namespace

// ---- The list

HotKeyOrderList::HotKeyOrderList() {
  struct Def {
    const char *title;
    int width;
    bool right;
  };
  // The titles stand in the order of a row's cells, because CellText uses the column index
  // directly in the row. Moving a title alone would put it above other data, and a missing entry
  // would leave a null title for the constructor to copy.
  static constexpr Def kDefs[kColumnCount] = {
      {"Key", 50, false},         {"Instr", 50, false},        {"Quantity", 70, true},  {"Price", 50, false},
      {"Destination", 70, false}, {"Account", 60, false},      {"TIF", 40, false},      {"CustExtra", 70, false},
      {"MaxShow", 70, false},     {"MinQuan", 70, false},      {"Strategy", 50, false}, {"SecurityType", 90, false},
      {"Open/Close", 70, false},  {"Description", 100, false}, {"Disabled", 60, false}, {"Load Only", 60, false},
  };
  for (const Def &d : kDefs) {
    plat::ListColumn column;
    column.title = d.title;
    column.width = d.width;
    column.align = d.right ? plat::ColumnAlign::kRight : plat::ColumnAlign::kLeft;
    m_columns.push_back(column);
  }
}

HotKeyOrderList::~HotKeyOrderList() = default;

// Registers each column with the stored layout and takes width and alignment back from its record,
// so a kept width replaces the built-in one. Until this has run m_layout is null and OnListEvent
// records no width or order.
void HotKeyOrderList::EnableColumnLayout() {
  m_layout = std::make_unique<ColumnLayout>("HotKeyOrder");
  for (plat::ListColumn &column : m_columns) {
    // Alignment is kept as a number: 0 left, 1 right, 2 center. The reading below uses the same
    // codes, so both places must change together.
    const int format = column.align == plat::ColumnAlign::kRight    ? 1
                       : column.align == plat::ColumnAlign::kCenter ? 2
                                                                    : 0;
    const ColumnRecord *record = m_layout->GetColumn(m_layout->AddColumn(column.title, column.width, format));
    if (!record)
      continue;
    // A stored width of zero or less is ignored: a column built with 50 and a record of 0 stays at
    // 50 and does not vanish.
    column.width = record->width > 0 ? record->width : column.width;
    column.align = record->format == 1   ? plat::ColumnAlign::kRight
                   : record->format == 2 ? plat::ColumnAlign::kCenter
                                         : plat::ColumnAlign::kLeft;
  }
  NotifyHeaderChanged();
}

std::string HotKeyOrderList::CellText(int row, int column) const {
  // An index outside the rows or columns gives an empty text, so a late request after a delete
  // does not read past the data.
  if (row < 0 || row >= RowCount() || column < 0 || column >= kColumnCount)
    return {};
  return m_rows[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void HotKeyOrderList::OnListEvent(const plat::ListEvent &event) {
  // Sorting needs no layout, so it is handled before the test that ends the method for a list
  // without one.
  if (event.kind == plat::ListEvent::kHeaderClick)
    SortBy(event.column);
  if (!m_layout)
    return;
  if (event.kind == plat::ListEvent::kWidthChanged && event.column >= 0 && event.column < kColumnCount) {
    m_columns[static_cast<size_t>(event.column)].width = event.value;
    if (ColumnRecord *record = m_layout->GetColumn(event.column))
      record->width = event.value;
    m_layout->Save();
  }
  // The count is checked because the loop reads one entry of the order for each column; a shorter
  // order would be read past its end.
  if (event.kind == plat::ListEvent::kOrderChanged && event.order.size() == static_cast<size_t>(kColumnCount)) {
    // The column shown at each place, as the layout records it.
    for (int place = 0; place < kColumnCount; ++place) {
      if (ColumnRecord *record = m_layout->GetColumn(place))
        record->order = event.order[static_cast<size_t>(place)];
    }
    m_layout->Save();
  }
}

void HotKeyOrderList::OnRowPress(int row, bool left, unsigned) {
  if (left)
    Select(row);
}

void HotKeyOrderList::OnRowDoubleClick(int row, int, bool) {
  Select(row);
  // Select turns a row outside the list into -1, so this test also keeps a double click below the
  // last row from starting a modify.
  if (m_selected >= 0 && onDoubleClick)
    onDoubleClick();
}

void HotKeyOrderList::Append(Row row) {
  m_rows.push_back(std::move(row));
  NotifyReset();
}

void HotKeyOrderList::Delete(int row) {
  if (row < 0 || row >= RowCount())
    return;
  m_rows.erase(m_rows.begin() + row);
  // The selection stays on the same entry. With row 4 selected, deleting row 2 makes it 3,
  // deleting row 4 clears it, and deleting row 6 leaves it.
  if (m_selected == row)
    m_selected = -1;
  else if (m_selected > row)
    --m_selected;
  NotifyReset();
}

void HotKeyOrderList::Clear() {
  m_rows.clear();
  m_selected = -1;
  NotifyReset();
}

void HotKeyOrderList::Select(int row) {
  // Any row out of range clears the selection, so m_selected is either -1 or a valid index.
  m_selected = row >= 0 && row < RowCount() ? row : -1;
  // All rows are repainted, since the row that lost the selection changes its look as well as the
  // one that gained it.
  NotifyRowsChanged(0, RowCount() - 1);
}

void HotKeyOrderList::SortBy(int column) {
  if (column < 0 || column >= kColumnCount)
    return;
  // A second click on the same column turns the direction round; a click on another column starts
  // ascending.
  m_ascending = column == m_sortColumn ? !m_ascending : true;
  m_sortColumn = column;
  Sort();
}

void HotKeyOrderList::Sort() {
  // With no column chosen yet the rows are ordered by the first one, the key.
  const int column = m_sortColumn < 0 ? 0 : m_sortColumn;
  // These columns are compared by value, so 90 comes before 100, where a text compare would put
  // 100 first. An empty cell reads as 0 through strtod and sorts with the zeros. The other columns
  // are compared without regard to case.
  const bool number = column == kQuantity || column == kMaxShow || column == kMinQuan;
  // The selection is an index and the sort moves rows, so the key is copied now and looked up
  // again afterwards.
  const std::string selectedKey = m_selected >= 0 ? m_rows[static_cast<size_t>(m_selected)][kKey] : std::string();
  auto value = [](const std::string &text) { return std::strtod(text.c_str(), nullptr); };
  // The sort is stable, so rows with equal cells keep the order of the sort before. Descending
  // swaps the operands and does not negate less, because a negated less would be true for equal
  // rows and break the strict ordering std::stable_sort requires.
  std::stable_sort(m_rows.begin(), m_rows.end(), [&](const Row &a, const Row &b) {
    const std::string &x = a[static_cast<size_t>(column)];
    const std::string &y = b[static_cast<size_t>(column)];
    const bool less = number ? value(x) < value(y) : HotKeyUpper(x) < HotKeyUpper(y);
    const bool greater = number ? value(y) < value(x) : HotKeyUpper(y) < HotKeyUpper(x);
    return m_ascending ? less : greater;
  });
  m_selected = -1;
  for (int i = 0; i < RowCount() && !selectedKey.empty(); ++i) {
    if (m_rows[static_cast<size_t>(i)][kKey] == selectedKey)
      m_selected = i;
  }
  NotifyReset();
}

// ---- The key boxes fill themselves when they first get the focus.

class CHotKeyOrder::PartCombo : public plat::CControlModel {
public:
  explicit PartCombo(std::function<void()> onFocus) : m_onFocus(std::move(onFocus)) {}
  void OnSetFocus() override { m_onFocus(); }

private:
  // The callback holds the this pointer of the dialog that made the combo, so it may run only
  // while that dialog lives.
  std::function<void()> m_onFocus;
};

// ---- The window

const plat::DialogTemplate &CHotKeyOrder::Template() {
  static const plat::DialogTemplate tmpl = HotKeyOrderTemplate();
  return tmpl;
}

CHotKeyOrder::CHotKeyOrder(plat::WindowServices &services, HotKeyOrderViews views)
    : CSizingDialog(services, Template()), m_views(views),
      m_prefixCombo(std::make_unique<PartCombo>([this] { OnPrefixSetFocus(); })),
      m_suffixCombo(std::make_unique<PartCombo>([this] { OnSuffixSetFocus(); })) {
  // The models take over the two key boxes here, before the window is created, so the first focus
  // already reaches the fill methods.
  m_prefixCombo->Attach(*this, kPrefix);
  m_suffixCombo->Attach(*this, kSuffix);
  // A double click does the same as the Modify button, which works on the list's selection; the
  // list selects the row before it calls this.
  m_list.onDoubleClick = [this] { OnModify(); };
  OnCommand(kSave, [this] { OnSave(); });
  OnCommand(kModify, [this] { OnModify(); });
  OnCommand(kDelete, [this] { OnDelete(); });
  OnCommand(kDeleteAll, [this] { OnDeleteAll(); });
  OnCommand(kClear, [this] { OnClear(); });
  // The Close button goes through OnCancel, so the window placement is saved on this way out too.
  OnCommand(kCloseButton, [this] { OnCancel(); });
  OnCommand(kStock, [this] { OnStock(); });
  OnCommand(kOption, [this] { OnOption(); });
  OnCommand(
      kRouteCombo, [this] { OnRouteSelChange(); }, plat::kCbnSelChange);
  OnCommand(
      kPrefix, [this] { OnPrefixSelChange(); }, plat::kCbnSelChange);
  // These boxes share one handler, because the price text and the state of the modifiers depend on
  // all of them together.
  for (int id : {kMarket, kMarketOnClose, kLast, kBid, kAsk, kMidpoint, kOB, kStop})
    OnCommand(id, [this] { OnPriceChange(); });
  for (int id : {kUp, kLess})
    OnCommand(id, [this, id] { OnUpDown(id); });
  // Follows the account while it is typed. ReadControls reads the box again at save and trims it,
  // so this copy may hold blanks.
  OnCommand(
      kAccountCombo, [this] { m_strAccount = Surface().GetText(kAccountCombo); }, plat::kCbnEditChange);
}

// Defined here, where PartCombo is a complete type, as deleting it through its owning pointer
// requires.
CHotKeyOrder::~CHotKeyOrder() = default;

bool CHotKeyOrder::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  ControlInfo::Header &sizing = SizingHeader();
  sizing.AddControl(kList, 0, 100, 0, 100);
  sizing.AddControl(kListFrame, 0, 100, 0, 0);
  for (int id : {kModify, kDelete, kDeleteAll, kCloseButton})
    sizing.AddControl(id, 100, 100, 100, 100);
  FillTif(kTifNeutral);
  SelectTif("DAY");
  s.SetIcon(4);
  s.SetTitle(kTitle);
  // The stored column widths are read before the list is attached, so the control gets its final
  // columns at once.
  m_list.EnableColumnLayout();
  s.AttachList(kList, &m_list);
  // The rows come in the map's own order; a sort happens on a header click or after a save.
  for (const auto &[key, entry] : m_views.table.HotKeys())
    m_list.Append(RowOf(key, entry));
  s.ResetContent(kAccountCombo);
  for (const std::string &account : m_views.table.CustomerChoices())
    s.AddString(kAccountCombo, account);
  const bool showExtra = dov::GetIniInt("Input", "ShowExtraCustomerField", 1) != 0;
  s.Show(kExtraLabel, showExtra);
  s.Show(kExtraEdit, showExtra);
  s.SetText(kExtraLabel, dov::GetIniString("Input", "5LetterExtraCustDescription", "Extra"));
  // The routes must be in the box before OnClear, which selects DEFAULT there to set the state of
  // the fields that depend on the route.
  FillRoutes(m_views.routes.StockRouteNames());
  OnClear();
  FillStrategyList();
  LoadWindowPlacement(kHotKeySection);
  return true;
}

void CHotKeyOrder::OnCancel() {
  // The placement is taken while the window still stands; the base call after it closes the
  // dialog.
  SaveWindowPlacement(kHotKeySection);
  CSizingDialog::OnCancel();
}

// Builds the list cells for a map entry. Most come from the request, while the description,
// disabled and load-only cells are read from the settings under the key. A caller that has not
// written those settings yet, as in OnSave, must overwrite the three cells itself.
HotKeyOrderList::Row CHotKeyOrder::RowOf(const std::string &key, const HotKeyEntry &entry) const {
  HotKeyOrderList::Row row;
  // An entry without a request gives a row of empty cells, the key included.
  if (!entry.request)
    return row;
  const NewOrderRequest &r = *entry.request;
  const HotKeyPriceFields price = GetHotKeyPriceFields(r);
  std::string description;
  // The market-on-close flag is looked at only below the market flag, which is why OnSave sets the
  // two together.
  if (r.HasFlag(kReqMarket)) {
    description = r.HasFlag(kReqMarketOnClose) ? "MKT CLO" : "MKT";
  } else {
    switch (price.base) {
    case 'B':
      description = "BID";
      break;
    case 'A':
      description = "ASK";
      break;
    case 'L':
      description = "LAST";
      break;
    case 'I':
      description = "MIDPOINT";
      break;
    default:
      break;
    }
    // Cents win over percent when both are set. Base 'B' with -5 cents gives "BID Down 5 Cents";
    // base 'A' with no cents and 1.5 percent gives "ASK Up 1.50%". The sign becomes the word, so
    // the number is printed without it.
    if (price.cents != 0)
      description += fmt::sprintf("%s%ld Cents", price.cents < 0 ? " Down " : " Up ",
                                  static_cast<long>(std::labs(static_cast<long>(price.cents))));
    else if (price.percent != 0)
      description += fmt::sprintf("%s%.2f%%", price.percent < 0 ? " Down " : " Up ", std::fabs(price.percent));
    if (price.stop)
      description += " STP";
    if (r.HasFlag(kReqOB))
      description += " OB";
  }
  using L = HotKeyOrderList;
  row[L::kKey] = key;
  row[L::kInstr] = r.GetSideText();
  // A quantity of zero, which a load-only template may have, is shown as an empty cell.
  row[L::kQuantity] = r.GetQuantity() > 0 ? fmt::sprintf("%ld", static_cast<long>(r.GetQuantity())) : "";
  row[L::kPrice] = description;
  row[L::kDestination] = r.GetRoute();
  row[L::kAccount] = r.GetCustomer();
  row[L::kTif] = r.GetTimeInForce();
  row[L::kCustExtra] = r.GetOtherItems();
  row[L::kMaxShow] = r.GetMaxShow();
  row[L::kMinQuan] = r.GetMinQuantity();
  row[L::kStrategy] = entry.strategy;
  // The security type is 1 for stock and 2 for option, the values OnSave stores; anything else
  // leaves the cell empty.
  row[L::kSecurityType] = entry.securityType == 1 ? "Stock" : entry.securityType == 2 ? "Option" : "";
  if (entry.securityType == 2 || r.GetOpenClose() == 'O' || r.GetOpenClose() == 'C')
    row[L::kOpenClose] = r.GetOpenClose() == 'O' ? "Open" : r.GetOpenClose() == 'C' ? "Close" : "";
  row[L::kDescription] = dov::GetIniString(kHotKeyDescriptionSection, key, "");
  row[L::kDisabled] = dov::GetIniInt(kHotKeyDisabledSection, key, 0) ? "Disabled" : "Enabled";
  row[L::kLoadOnly] = dov::GetIniInt(kHotKeyLoadOnlySection, key, 0) ? "Load" : "Send Order";
  return row;
}

void CHotKeyOrder::FillRoutes(const std::vector<std::string> &names) {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kRouteCombo);
  for (const std::string &name : names) {
    // rfind with position 0 tests the start of the name alone, so "Ping-X" is left out while a
    // name with "Ping-" further in stays.
    if (!name.empty() && name.rfind("Ping-", 0) != 0)
      s.AddString(kRouteCombo, name);
  }
}

void CHotKeyOrder::FillTif(int kind) {
  plat::ControlSurface &s = Surface();
  // Refilling drops the selection, so the callers select "DAY" again after it.
  s.ResetContent(kTifCombo);
  for (const std::string &word : TifChoices().GetTifList(kind))
    s.AddString(kTifCombo, word);
}

void CHotKeyOrder::SelectTif(const std::string &text) { Surface().SelectString(kTifCombo, text); }

// Finds an entry by its whole text, without regard to case. A miss gives -1, which callers pass
// straight to SetCurSel to leave the box with no selection.
int CHotKeyOrder::FindExact(int combo, const std::string &text) const {
  const plat::ControlSurface &s = Surface();
  const std::string wanted = HotKeyUpper(text);
  for (int i = 0; i < s.GetCount(combo); ++i) {
    if (HotKeyUpper(s.GetItemText(combo, i)) == wanted)
      return i;
  }
  return -1;
}

void CHotKeyOrder::Refuse(const std::string &text, int focus) {
  MessageBox(text, kHotKeyOrderProgram, plat::kMbOk);
  // A focus of 0 leaves the focus where it is, for a refusal that belongs to no single control.
  if (focus)
    Surface().SetFocus(focus);
}

// ---- Price and modifiers

std::string CHotKeyOrder::FormPriceDescription() {
  // Besides forming the text this sets the state of the form: it enables or disables the modifiers
  // and may clear boxes and amounts. The order below matters, because the amounts are read after
  // those changes.
  plat::ControlSurface &s = Surface();
  std::string price;
  auto checked = [&](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  if (checked(kMarket) || checked(kMarketOnClose)) {
    price = checked(kMarket) ? "MKT" : "MKT CLO";
    EnableModifiers(false);
    s.SetCheck(kOB, plat::kBstUnchecked);
    // EnableModifiers unchecks OB, Up and Less but not Stop. Without this line a market order with
    // Stop still checked would read "MKT STP".
    s.SetCheck(kStop, plat::kBstUnchecked);
  } else {
    const std::pair<int, const char *> bases[] = {
        {kLast, "LAST"}, {kBid, "BID"}, {kAsk, "ASK"}, {kMidpoint, "MIDPOINT"}};
    for (const auto &[id, word] : bases) {
      if (checked(id)) {
        price = word;
        // This zeroes cents and percent when neither Up nor Less is checked, so it has to come
        // before the two amounts are read below.
        EnableModifiers(true);
      }
    }
  }
  if (checked(kUp))
    price += " Up ";
  else if (checked(kLess))
    price += " Down ";
  // The template keeps whole cents, so the description shows what is kept.
  const double cents = std::trunc(HotKeyEditNumber(s.GetText(kCents), "cents"));
  const double percent = HotKeyEditNumber(s.GetText(kPercent), "percent");
  // Cents win over percent, as in RowOf. Bid with Less, 5.9 cents and 2 percent gives "BID Down 5
  // Cents"; with 0.5 cents the whole part is 0 and the percent is used.
  if (cents > 0)
    price += dov::FormatPriceText(cents) + " Cents";
  else if (percent > 0)
    price += HotKeyTrim(s.GetText(kPercent)) + "%";
  if (checked(kStop))
    price += " STP";
  if (checked(kOB))
    price += " OB";
  return price;
}

void CHotKeyOrder::OnPriceChange() { m_strPrice = FormPriceDescription(); }

// Sets which price modifiers can be used. Turning them off also unchecks OB, Up and Less, and an
// amount without Up or Less is reset to 0. A caller that wants to keep an amount must therefore
// check Up or Less before calling.
void CHotKeyOrder::EnableModifiers(bool on) {
  plat::ControlSurface &s = Surface();
  // OB stays disabled while Option is checked, even when the other modifiers are turned on.
  s.Enable(kOB, on && s.GetCheck(kOption) != plat::kBstChecked);
  for (int id : {kModifiers, kUp, kLess, kStop, kCents, kPercent, kCentsLabel, kPercentLabel})
    s.Enable(id, on);
  if (!on) {
    for (int id : {kOB, kUp, kLess})
      s.SetCheck(id, plat::kBstUnchecked);
  }
  // This is read after the boxes may have been cleared above. The loop below then overrides the
  // first one for the amount controls, which are enabled only with a direction chosen.
  const bool offset = s.GetCheck(kUp) == plat::kBstChecked || s.GetCheck(kLess) == plat::kBstChecked;
  for (int id : {kCents, kPercent, kCentsLabel, kPercentLabel})
    s.Enable(id, offset);
  if (!offset) {
    // An amount has no direction without Up or Less, so it goes back to 0 and cannot get into the
    // price text or the template.
    s.SetText(kCents, "0");
    s.SetText(kPercent, "0");
  }
}

void CHotKeyOrder::OnUpDown(int id) {
  // The box has already toggled itself; the two exclude each other.
  plat::ControlSurface &s = Surface();
  if (id == kUp && s.GetCheck(kUp) == plat::kBstChecked)
    s.SetCheck(kLess, plat::kBstUnchecked);
  if (id == kLess && s.GetCheck(kLess) == plat::kBstChecked)
    s.SetCheck(kUp, plat::kBstUnchecked);
  // A step up or down needs a base price, so a market choice is dropped when either box is
  // pressed.
  s.SetCheck(kMarket, plat::kBstUnchecked);
  s.SetCheck(kMarketOnClose, plat::kBstUnchecked);
  // Called last because it reads the Up and Less boxes settled above. The price text is not formed
  // here; ReadControls forms it again at save.
  EnableModifiers(true);
}

// ---- Security type, route, strategy

void CHotKeyOrder::OnStock() {
  plat::ControlSurface &s = Surface();
  // The handler looks at the box and not at the press, so callers such as OnModify must check it
  // first. An unchecked box gives the neutral time-in-force list.
  if (s.GetCheck(kStock) != plat::kBstChecked) {
    FillTif(kTifNeutral);
    SelectTif("DAY");
    return;
  }
  // Open and close belong to options; both are cleared as well as disabled so that no old choice
  // stays visible.
  for (int id : {kOpen, kClose}) {
    s.SetCheck(id, plat::kBstUnchecked);
    s.Enable(id, false);
  }
  s.Enable(kSellShort, true);
  s.Enable(kMarketOnClose, true);
  s.SetText(kQuantityLabel, "Shares");
  // The stock routes replace the ones in the box, so DEFAULT is looked up again by name; its index
  // may differ between the two lists.
  FillRoutes(m_views.routes.StockRouteNames());
  s.SetCurSel(kRouteCombo, FindExact(kRouteCombo, "DEFAULT"));
  FillTif(kTifStock);
  SelectTif("DAY");
}

void CHotKeyOrder::OnOption() {
  plat::ControlSurface &s = Surface();
  if (s.GetCheck(kOption) != plat::kBstChecked) {
    FillTif(kTifNeutral);
    SelectTif("DAY");
    return;
  }
  s.Enable(kOpen, true);
  s.Enable(kClose, true);
  // These three are not offered for options. EnableModifiers keeps OB disabled for as long as
  // Option is checked.
  for (int id : {kSellShort, kMarketOnClose, kOB})
    s.Enable(id, false);
  s.SetText(kQuantityLabel, "Contracts");
  s.ResetContent(kRouteCombo);
  // The option names are added directly and not through FillRoutes, so here a name starting with
  // "Ping-" is kept.
  for (const std::string &name : m_views.routes.OptionRouteNames()) {
    if (!name.empty())
      s.AddString(kRouteCombo, name);
  }
  s.SetCurSel(kRouteCombo, FindExact(kRouteCombo, "DEFAULT"));
  FillTif(kTifOption);
  SelectTif("DAY");
}

void CHotKeyOrder::OnRouteSelChange() {
  plat::ControlSurface &s = Surface();
  const std::string route = s.GetText(kRouteCombo);
  // With no route the dependent fields stay as they are, which is why OnClear selects DEFAULT
  // before it calls this.
  if (route.empty())
    return;
  const std::string destination = m_views.routes.ResolveDestination(route);
  // The strategy box is for routes whose resolved destination ends in "MASTER"; the test is on the
  // destination, not on the name shown in the box.
  if (!HotKeyEndsWith(destination, "MASTER")) {
    // OnSave reads the strategy text even while the box is hidden, so the blank entry is selected
    // before hiding it. Otherwise the last strategy would be stored with a route that does not use
    // it.
    s.SetCurSel(kStrategyCombo, FindExact(kStrategyCombo, " "));
    s.Show(kStrategyCombo, false);
  } else {
    s.Show(kStrategyCombo, true);
  }
  const bool maxShow = IsElectronicRoute(destination);
  const bool minQuantity = RouteSupportsMinQuantity(destination);
  s.Enable(kMaxShowEdit, maxShow);
  s.Enable(kMinQuanEdit, minQuantity);
  // A disabled field is emptied too, because ReadControls takes the text without asking whether
  // the field is enabled.
  if (!maxShow)
    s.SetText(kMaxShowEdit, "");
  if (!minQuantity)
    s.SetText(kMinQuanEdit, "");
}

std::vector<StrategyTemplateChoices::StrategyTemplateInfo> CHotKeyOrder::StrategyTemplates() const {
  // The strategies view may be null; the list is then empty and the box holds just its blank
  // entry.
  return m_views.strategies ? m_views.strategies->StrategyTemplates()
                            : std::vector<StrategyTemplateChoices::StrategyTemplateInfo>();
}

bool CHotKeyOrder::HideAwayBranchStrategies() const {
  return m_views.strategies && m_views.strategies->HideAwayBranchStrategies();
}

void CHotKeyOrder::FillStrategyList() {
  // The list may be asked for before the window exists; OnInitDialog fills it then.
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // ResetContent drops the selection, so its text is kept and looked for again after the refill.
  const std::string remembered = s.GetText(kStrategyCombo);
  s.ResetContent(kStrategyCombo);
  s.AddString(kStrategyCombo, " ");
  const bool hideAway = HideAwayBranchStrategies();
  const std::string branch = m_views.table.LogonBranch();
  for (const StrategyTemplateChoices::StrategyTemplateInfo &info : StrategyTemplates()) {
    // The part before the first underscore is compared with the branch: "AB_7" gives "AB". Without
    // an underscore find returns npos, and substr then keeps the whole text.
    const std::string author = info.authoredBy.substr(0, info.authoredBy.find('_'));
    if (hideAway && author != branch)
      continue;
    // The search ignores case, so of two names that differ in case alone the first is listed.
    if (FindExact(kStrategyCombo, info.name) < 0)
      s.AddString(kStrategyCombo, info.name);
  }
  const int again = FindExact(kStrategyCombo, remembered);
  if (again >= 0)
    s.SetCurSel(kStrategyCombo, again);
}

// ---- Clear, read, validate, save

void CHotKeyOrder::OnClear() {
  plat::ControlSurface &s = Surface();
  for (int id : {kBuy, kSell, kSellShort})
    s.SetCheck(id, plat::kBstUnchecked);
  m_strSide.clear();
  m_strQuantity.clear();
  s.SetText(kQuantityEdit, "");
  // Runs before the radios are cleared; with the modifiers off it also unchecks Up and Less and
  // sets both amounts to 0.
  EnableModifiers(false);
  m_strPrice.clear();
  for (int id : {kMarket, kMarketOnClose, kLast, kBid, kAsk, kMidpoint})
    s.SetCheck(id, plat::kBstUnchecked);
  for (int id : {kLast, kBid, kAsk, kMidpoint})
    s.Enable(id, true);
  for (int id : {kOB, kStop, kUp, kLess})
    s.SetCheck(id, plat::kBstUnchecked);
  s.SetText(kCents, "0");
  s.SetText(kPercent, "0");
  SelectTif("DAY");
  m_strTif = "DAY";
  m_strAccount = m_views.table.DefaultCustomer();
  s.SetText(kAccountCombo, m_strAccount);
  // Capacity and deliver-to belong to an account and are looked up again in ReadControls, so old
  // values must not outlast it.
  m_capacity = 0;
  m_deliverTo.clear();
  // DEFAULT is selected just for the call after it, which sets the strategy, max-show and
  // min-quantity fields for that route. The selection is then removed, so the user has to choose a
  // route before a template that is not load-only can be saved.
  s.SetCurSel(kRouteCombo, FindExact(kRouteCombo, "DEFAULT"));
  OnRouteSelChange();
  m_strRoute.clear();
  s.SetCurSel(kRouteCombo, -1);
  s.SetText(kRouteCombo, "");
  for (int id : {kExtraEdit, kMaxShowEdit, kMinQuanEdit})
    s.SetText(id, "");
  m_strCustExtra.clear();
  m_strMaxShow.clear();
  m_strMinQuan.clear();
  for (int id : {kStock, kOption, kOpen, kClose})
    s.SetCheck(id, plat::kBstUnchecked);
  // OnStock disables these two, so a cleared form has to enable them again.
  s.Enable(kOpen, true);
  s.Enable(kClose, true);
  s.SetCurSel(kPrefix, -1);
  s.SetCurSel(kSuffix, -1);
  // A function key hides the suffix box; a cleared form shows it again.
  s.Show(kSuffix, true);
  m_strPrefix.clear();
  m_strSuffix.clear();
  m_strKey.clear();
  s.SetText(kDescriptionEdit, "");
  s.SetCheck(kDisable, plat::kBstUnchecked);
  // Load Only starts checked, and ValidateInput then asks for no more than the key and the
  // security type, with open or close for an option.
  s.SetCheck(kLoadOnlyCheck, plat::kBstChecked);
}

void CHotKeyOrder::ReadControls() {
  plat::ControlSurface &s = Surface();
  auto checked = [&](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  // The codes are the FIX side values: 1 buy, 2 sell, 5 sell short. With no box checked the code
  // is 0.
  const int side = checked(kBuy) ? '1' : checked(kSell) ? '2' : checked(kSellShort) ? '5' : 0;
  m_strSide = GetSideWord(side, 1);
  m_strQuantity = s.GetText(kQuantityEdit);
  m_strPrefix = s.GetCurSel(kPrefix) >= 0 ? s.GetItemText(kPrefix, s.GetCurSel(kPrefix)) : std::string();
  m_strSuffix = s.GetCurSel(kSuffix) >= 0 ? s.GetItemText(kSuffix, s.GetCurSel(kSuffix)) : std::string();
  // A prefix that starts with F stands alone, so F5 gives "F5" whatever the suffix box holds.
  // Others are joined without a separator: CTRL and B give "CTRLB", the same form
  // PreTranslateMessage builds for its lookup.
  m_strKey = !m_strPrefix.empty() && m_strPrefix.front() == 'F' ? m_strPrefix : m_strPrefix + m_strSuffix;
  // Formed again here because typing an amount or pressing Up or Less does not update m_strPrice.
  m_strPrice = FormPriceDescription();
  m_strAccount = HotKeyTrim(s.GetText(kAccountCombo));
  // Both are reset first, so an empty account does not keep the values of the account before.
  m_capacity = 0;
  m_deliverTo.clear();
  if (!m_strAccount.empty()) {
    const HotKeyRouteChoices::Customer customer = m_views.routes.FindOrAddKtwCustomer(m_strAccount);
    m_capacity = customer.capacity;
    m_deliverTo = customer.deliverTo;
  }
  // With nothing selected the earlier value stays, which is "DAY" after a clear.
  if (s.GetCurSel(kTifCombo) >= 0)
    m_strTif = s.GetItemText(kTifCombo, s.GetCurSel(kTifCombo));
  const std::string extra = HotKeyTrim(s.GetText(kExtraEdit));
  s.SetText(kExtraEdit, extra);
  // The member has the M token removed while the edit keeps the trimmed text as typed;
  // ValidateInput checks the edit and OnSave stores the member.
  m_strCustExtra = RemoveTokenValue(extra, "M");
  for (auto [id, text] : {std::pair{kMaxShowEdit, &m_strMaxShow}, std::pair{kMinQuanEdit, &m_strMinQuan}}) {
    *text = HotKeyTrim(s.GetText(id));
    if (!text->empty())
      s.SetText(id, *text);
  }
  m_strRoute = s.GetText(kRouteCombo);
}

bool CHotKeyOrder::ValidateInput() {
  plat::ControlSurface &s = Surface();
  auto checked = [&](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  // The checks run from the key onward and stop at the first failure, so the user gets one message
  // and the focus moves to that field.
  if (m_strPrefix.empty() || m_strPrefix == " ")
    return Refuse("Missing hot key prefix.", kPrefix), false;
  // ALT and CTRL mean nothing alone, so they need a suffix; other prefixes are accepted without
  // one.
  if ((m_strPrefix == "ALT" || m_strPrefix == "CTRL") && (m_strSuffix.empty() || m_strSuffix == " "))
    return Refuse("Missing hot key suffix.", kSuffix), false;
  if (!checked(kStock) && !checked(kOption))
    return Refuse("Security Type NOT selected.", kStock), false;
  if (checked(kOption) && !checked(kOpen) && !checked(kClose))
    return Refuse("Missing Open/Close.", kOpen), false;
  // A load-only template may be incomplete, so the order checks below are skipped. OnSave
  // therefore has to cope with an empty side, quantity, price, account or route.
  if (checked(kLoadOnlyCheck))
    return true;
  if (m_strSide.size() < 2)
    return Refuse("Missing Instruction.", 0), false;
  // Text without a leading number and a number past 32 bits both read as 0, so this test refuses
  // them along with zero and negative quantities.
  if (HotKeyEditInt(m_strQuantity, "quantity") <= 0)
    return Refuse("Invalid Quantity.", kQuantityEdit), false;
  if (m_strPrice.empty())
    return Refuse("Missing price.", kMarket), false;
  if (m_strAccount.empty())
    return Refuse("Missing Customer.", kAccountCombo), false;
  // Twenty characters pass and twenty-one are refused.
  if (m_strAccount.size() >= 21)
    return Refuse("Maximum Customer length exceeded.", kAccountCombo), false;
  const bool accountChars = std::all_of(m_strAccount.begin(), m_strAccount.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
  if (!accountChars)
    return Refuse("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
                  kAccountCombo),
           false;
  const std::string extra = s.GetText(kExtraEdit);
  if (!extra.empty() && !ValidateCustomerExtra(extra, true, GetSafeHwnd())) {
    s.SetFocus(kExtraEdit);
    return false;
  }
  if (m_strRoute.empty())
    return Refuse("No route selected.", kRouteCombo), false;
  // Applies to Market alone and not to Market on Close. The chosen name is matched without regard
  // to case, and then the strategy's class decides.
  if (checked(kMarket)) {
    const std::string strategy = s.GetText(kStrategyCombo);
    for (const StrategyTemplateChoices::StrategyTemplateInfo &info : StrategyTemplates()) {
      if (!strategy.empty() && HotKeyUpper(info.name) == HotKeyUpper(strategy) && info.className == "MaxShow")
        return Refuse("Max Show strategy not allowed for Market Orders.", kStrategyCombo), false;
    }
  }
  return true;
}

void CHotKeyOrder::SaveHotKeySettings(const std::string &key) {
  plat::ControlSurface &s = Surface();
  const HotKeyMap &keys = m_views.table.HotKeys();
  const auto found = keys.find(key);
  HotKeySave save;
  // A key no longer in the map leaves save as constructed. OnDelete and OnDeleteAll rely on this
  // and erase the entry before they call.
  if (found != keys.end() && found->second.request) {
    // The pointer is borrowed from the map entry, which must not be erased before the save below
    // has returned.
    save.request = found->second.request.get();
    save.strategy = found->second.strategy;
    save.securityType = found->second.securityType;
    save.description = s.GetText(kDescriptionEdit);
    save.disabled = s.GetCheck(kDisable) == plat::kBstChecked;
    save.loadOnly = s.GetCheck(kLoadOnlyCheck) == plat::kBstChecked;
  }
  // The qualifier picks the free function; the unqualified name would find this member first. The
  // buttons are reloaded only when the save succeeds.
  if (qel::SaveHotKeySettings(key, save))
    m_views.table.ReloadHotKeyButtons();
}

void CHotKeyOrder::OnSave() {
  ReadControls();
  if (!ValidateInput())
    return;
  plat::ControlSurface &s = Surface();
  auto checked = [&](int id) { return s.GetCheck(id) == plat::kBstChecked; };
  if (dov::GetIniInt("Input", "HotKeyConfirm", 1) == 1) {
    CHotKeyOrderMessageBox warning(Services());
    warning.DoModal(GetSafeHwnd());
    // Ticking the box stores 0, and the test above then skips the warning on later saves.
    dov::WriteIniInt("Input", "HotKeyConfirm", warning.m_bDontShow ? 0 : 1);
  }
  const std::string strategy = s.GetText(kStrategyCombo);
  // One row per key: the row Modify loaded and any other row of the key go.
  if (m_nModifyRow >= 0 && m_modifyKey != m_strKey)
    m_nModifyRow = -1;
  // Goes from the last row down, since a delete shifts the rows after it and an upward loop would
  // skip one.
  for (int row = m_list.RowCount() - 1; row >= 0; --row) {
    if (m_list.RowAt(row)[HotKeyOrderList::kKey] == m_strKey)
      m_list.Delete(row);
  }
  m_nModifyRow = -1;

  auto request = std::make_unique<NewOrderRequest>();
  NewOrderRequest &r = *request;
  r.SetSideText(m_strSide);
  const int32_t quantity = HotKeyEditInt(m_strQuantity, "quantity");
  r.SetQuantity(quantity);
  r.SetCapacity(m_capacity);
  r.SetDeliverTo(m_deliverTo);
  r.SetBranch(m_views.table.GetBranch());
  HotKeyPriceFields price;
  if (checked(kMarket)) {
    r.SetFlag(kReqMarket, 1);
  } else if (checked(kMarketOnClose)) {
    // Both flags are set, because RowOf and OnModify test the market flag before they look for
    // market on close.
    r.SetFlag(kReqMarket | kReqMarketOnClose, 1);
  } else {
    // The letters are the ones RowOf and OnModify read back; 0 means that no base is chosen, which
    // a load-only template may have.
    price.base = checked(kBid) ? 'B' : checked(kAsk) ? 'A' : checked(kLast) ? 'L' : checked(kMidpoint) ? 'I' : 0;
  }
  if (checked(kOption))
    r.SetOpenClose(checked(kOpen) ? 'O' : 'C');
  const double percent = HotKeyEditNumber(s.GetText(kPercent), "percent");
  const double cents = HotKeyEditNumber(s.GetText(kCents), "cents");
  const bool less = checked(kLess);
  // The direction is kept in the sign: 1.5 with Less checked becomes -1.5. Zero stays zero and
  // means no offset.
  if (percent > 0)
    price.percent = less ? -percent : percent;
  // The upper bound keeps the cast within int32_t, as converting a double outside the range is
  // undefined. The fraction is cut: 5.9 with Less gives -5.
  if (cents > 0 && cents < 2147483647.0) {
    const auto whole = static_cast<int32_t>(cents);
    price.cents = less ? -whole : whole;
  }
  r.SetRoute(m_strRoute);
  r.SetTimeInForce(GetTifEntryName(m_strTif.c_str()));
  r.SetCustomer(m_strAccount);
  r.SetTrader(m_views.table.TraderId());
  // The MQ token is removed here, on top of the M token ReadControls has already taken out.
  r.SetOtherItems(RemoveTokenValue(m_strCustExtra, "MQ"));
  // A max show above the quantity is dropped with a message and the rest is still saved: 600
  // against 500 goes, 500 against 500 stays. An empty quantity counts as 0, so a load-only
  // template without one loses any positive max show.
  if (!m_strMaxShow.empty() && quantity < HotKeyEditInt(m_strMaxShow, "max show")) {
    MessageBox("MaxShow not saved - the MaxShow quantity should be less than or equal to the quantity inputted.",
               kHotKeyOrderProgram, plat::kMbOk);
    m_strMaxShow.clear();
  }
  r.SetOrderTextField8(m_strMaxShow);
  // The same rule as for max show: a value above the quantity is dropped and the template is saved
  // without it.
  if (!m_strMinQuan.empty() && quantity < HotKeyEditInt(m_strMinQuan, "min quantity")) {
    MessageBox("MinQuan is not saved - the MinQuan should be less than or equal to the quantity inputted.",
               kHotKeyOrderProgram, plat::kMbOk);
    m_strMinQuan.clear();
  }
  r.SetMinQuantity(m_strMinQuan);
  if (!checked(kMarket) && !checked(kMarketOnClose)) {
    r.SetFlag(kReqOB, checked(kOB));
    if (checked(kOB))
      r.SetFlag(kReqMarket, 0);
    price.stop = checked(kStop) ? 1 : 0;
  }
  // The price fields are written in one go once base, offset and stop are all known.
  SetHotKeyPriceFields(r, price);

  HotKeyMap &keys = m_views.table.HotKeys();
  // The old entry is erased first because emplace leaves an existing key as it is, and the new
  // template would be lost.
  keys.erase(m_strKey);
  HotKeyEntry entry;
  entry.request = std::move(request);
  entry.strategy = strategy;
  entry.securityType = checked(kOption) ? 2 : 1;
  // The row is built before the entry is moved into the map; after the move entry.request would be
  // null and the row empty.
  HotKeyOrderList::Row row = RowOf(m_strKey, entry);
  const HotKeyEntry &stored = keys.emplace(m_strKey, std::move(entry)).first->second;
  (void)stored;
  using L = HotKeyOrderList;
  // These cells are taken from the form. RowOf has read the last three from settings that still
  // hold the old values, and its price text can differ in form: 1.5% typed here reads 1.50% when
  // rebuilt from the request.
  row[L::kQuantity] = m_strQuantity;
  row[L::kPrice] = m_strPrice;
  row[L::kDescription] = s.GetText(kDescriptionEdit);
  row[L::kDisabled] = checked(kDisable) ? "Disabled" : "Enabled";
  row[L::kLoadOnly] = checked(kLoadOnlyCheck) ? "Load" : "Send Order";
  m_list.Append(row);
  m_list.Sort();
  // Must run after the entry is in the map and before OnClear, since it takes the request from the
  // map and the description, disabled and load-only values from the controls.
  SaveHotKeySettings(m_strKey);
  OnClear();
}

// ---- Modify, delete

void CHotKeyOrder::OnModify() {
  const int selected = m_list.Selected();
  if (selected < 0) {
    MessageBox("Please select an order from the list before selecting 'Modify'", kHotKeyOrderProgram, plat::kMbOk);
    return;
  }
  // The form is emptied first so that nothing from an earlier edit stays in fields this template
  // leaves unset. The list keeps its selection.
  OnClear();
  plat::ControlSurface &s = Surface();
  const HotKeyOrderList::Row row = m_list.RowAt(selected);
  const std::string key = row[HotKeyOrderList::kKey];
  HotKeyMap &keys = m_views.table.HotKeys();
  const auto found = keys.find(key);
  if (found == keys.end() || !found->second.request)
    return;
  const NewOrderRequest r = *found->second.request;
  // An open or close mark identifies an option; without one the request's own security type
  // decides whether Stock is checked.
  if (r.GetOpenClose() == 'O' || r.GetOpenClose() == 'C') {
    // The box is checked before the handler runs because OnOption tests it; the open or close
    // choice follows once the handler has enabled both.
    s.SetCheck(kOption, plat::kBstChecked);
    OnOption();
    s.SetCheck(r.GetOpenClose() == 'O' ? kOpen : kClose, plat::kBstChecked);
  } else if (r.GetSecurityType() == kRequestStock) {
    s.SetCheck(kStock, plat::kBstChecked);
    OnStock();
  }
  const std::string sideWord = r.GetSideText();
  switch (GetFixSideCode(sideWord.c_str())) {
  case '1':
    s.SetCheck(kBuy, plat::kBstChecked);
    break;
  case '2':
    s.SetCheck(kSell, plat::kBstChecked);
    break;
  case '5':
    s.SetCheck(kSellShort, plat::kBstChecked);
    break;
  default:
    break;
  }
  const HotKeyPriceFields price = GetHotKeyPriceFields(r);
  s.SetCheck(kOB, r.HasFlag(kReqOB) ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kStop, price.stop ? plat::kBstChecked : plat::kBstUnchecked);
  if (r.HasFlag(kReqMarket)) {
    s.SetCheck(r.HasFlag(kReqMarketOnClose) ? kMarketOnClose : kMarket, plat::kBstChecked);
    // This clears OB and the offsets; Stop is outside its reach and is unchecked just below.
    EnableModifiers(false);
    s.SetCheck(kStop, plat::kBstUnchecked);
    s.SetCheck(kOB, plat::kBstUnchecked);
  } else {
    const std::pair<char, int> bases[] = {{'B', kBid}, {'A', kAsk}, {'L', kLast}, {'I', kMidpoint}};
    for (const auto &[letter, id] : bases) {
      if (price.base == letter)
        s.SetCheck(id, plat::kBstChecked);
    }
    if (price.cents != 0) {
      // Up or Less is checked before EnableModifiers runs, which would otherwise reset the amount
      // to 0. Cents are looked at first, so a request with both shows its cents.
      s.SetCheck(price.cents < 0 ? kLess : kUp, plat::kBstChecked);
      s.SetText(kCents, std::to_string(std::labs(static_cast<long>(price.cents))));
    } else if (price.percent != 0) {
      s.SetCheck(price.percent < 0 ? kLess : kUp, plat::kBstChecked);
      s.SetText(kPercent, fmt::sprintf("%.2f", std::fabs(price.percent)));
    }
    EnableModifiers(true);
    if (price.cents != 0)
      s.SetText(kCents, std::to_string(std::labs(static_cast<long>(price.cents))));
    else if (price.percent != 0)
      s.SetText(kPercent, fmt::sprintf("%.2f", std::fabs(price.percent)));
  }
  s.SetText(kQuantityEdit, r.GetQuantity() != 0 ? std::to_string(r.GetQuantity()) : "");
  const std::string account = r.GetCustomer();
  // A template may name an account that is not among the choices; it is added so that it can be
  // selected.
  if (!account.empty() && FindExact(kAccountCombo, account) < 0)
    s.AddString(kAccountCombo, account);
  s.SetCurSel(kAccountCombo, FindExact(kAccountCombo, account));
  s.SetText(kAccountCombo, account);
  const std::string route = r.GetRoute();
  if (!route.empty())
    s.SelectString(kRouteCombo, route);
  // Runs before max show, min quantity and strategy are filled in, since it may empty the two
  // fields and select the blank strategy for the route.
  OnRouteSelChange();
  s.SetText(kMaxShowEdit, r.GetMaxShow());
  s.SetText(kMinQuanEdit, r.GetMinQuantity());
  const int strategy = FindExact(kStrategyCombo, row[HotKeyOrderList::kStrategy]);
  if (strategy >= 0)
    s.SetCurSel(kStrategyCombo, strategy);
  const std::string tif = r.GetTimeInForce();
  // A stored "OC" is selected as "IOC"; any other text is looked up as it is.
  SelectTif(HotKeyUpper(tif) == "OC" ? "IOC" : tif);
  s.SetText(kExtraEdit, r.GetOtherItems());
  s.SetText(kDescriptionEdit, dov::GetIniString(kHotKeyDescriptionSection, key, ""));
  s.SetCheck(kDisable, dov::GetIniInt(kHotKeyDisabledSection, key, 0) ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kLoadOnlyCheck, dov::GetIniInt(kHotKeyLoadOnlySection, key, 0) ? plat::kBstChecked : plat::kBstUnchecked);
  // The key boxes fill on their first focus, so they may still lack this key's parts; without this
  // call the lookups below could return -1.
  AddKeyPartsToCombos(key);
  const HotKeyParts parts = SplitHotKeyName(key);
  // A key without a suffix hides the suffix box and shows its prefix alone.
  if (parts.suffix.empty()) {
    s.SetCurSel(kSuffix, FindExact(kSuffix, " "));
    s.Show(kSuffix, false);
  } else {
    s.SetCurSel(kSuffix, FindExact(kSuffix, parts.suffix));
    s.Show(kSuffix, true);
  }
  s.SetCurSel(kPrefix, FindExact(kPrefix, parts.prefix));
  m_nModifyRow = selected;
  m_modifyKey = key;
}

void CHotKeyOrder::OnDelete() {
  const int selected = m_list.Selected();
  if (selected < 0) {
    MessageBox("Please select an order from the list before selecting 'Delete'.", kHotKeyOrderProgram, plat::kMbOk);
    return;
  }
  plat::ControlSurface &s = Surface();
  // The key is copied, as it is still needed after its row has been deleted.
  const std::string key = m_list.RowAt(selected)[HotKeyOrderList::kKey];
  AddKeyPartsToCombos(key);
  DeleteHotKeySettings(key);
  m_views.table.HotKeys().erase(key);
  s.SetCurSel(kPrefix, FindExact(kPrefix, " "));
  s.SetCurSel(kSuffix, FindExact(kSuffix, " "));
  m_list.Delete(selected);
  // The entry has left the map by now, so this passes a save without a request for the key and
  // reloads the buttons if it succeeds.
  SaveHotKeySettings(key);
}

void CHotKeyOrder::OnDeleteAll() {
  if (m_list.RowCount() == 0)
    return;
  if (MessageBox("Are you sure you want to delete all your HotKeys?", "Confirm", plat::kMbOkCancel) != plat::kIdOk)
    return;
  m_list.Clear();
  HotKeyMap &keys = m_views.table.HotKeys();
  // The names are collected first because the saves must come after the map is cleared. Saving
  // inside the loop would still find each request and hand it over again.
  std::vector<std::string> removed;
  for (const auto &[key, entry] : keys) {
    removed.push_back(key);
    AddKeyPartsToCombos(key);
    DeleteHotKeySettings(key);
  }
  plat::ControlSurface &s = Surface();
  s.SetCurSel(kPrefix, FindExact(kPrefix, " "));
  s.SetCurSel(kSuffix, FindExact(kSuffix, " "));
  keys.clear();
  for (const std::string &key : removed)
    SaveHotKeySettings(key);
}

// ---- Key capture

void CHotKeyOrder::OnPrefixSetFocus() {
  plat::ControlSurface &s = Surface();
  // Just the missing entries are added, so the boxes can take the focus again and again without
  // duplicates, and parts added for a loaded key stay.
  for (const char *prefix : {"ALT", "CTRL"}) {
    if (FindExact(kPrefix, prefix) < 0)
      s.AddString(kPrefix, prefix);
  }
  for (int n = 1; n <= 12; ++n) {
    std::string name = "F";
    name.append(std::to_string(n));
    if (FindExact(kPrefix, name) < 0)
      s.AddString(kPrefix, name);
  }
  // The blank entry gives the deletes something to select when they reset the box.
  if (FindExact(kPrefix, " ") < 0)
    s.AddString(kPrefix, " ");
}

void CHotKeyOrder::OnSuffixSetFocus() {
  plat::ControlSurface &s = Surface();
  for (const char *chars : {"0123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
    for (const char *c = chars; *c; ++c) {
      if (FindExact(kSuffix, std::string(1, *c)) < 0)
        s.AddString(kSuffix, std::string(1, *c));
    }
  }
  // The blank entry is what OnPrefixSelChange and the deletes go back to; without it their lookup
  // gives -1.
  if (FindExact(kSuffix, " ") < 0)
    s.AddString(kSuffix, " ");
}

void CHotKeyOrder::OnPrefixSelChange() {
  plat::ControlSurface &s = Surface();
  const int sel = s.GetCurSel(kPrefix);
  const std::string prefix = sel >= 0 ? s.GetItemText(kPrefix, sel) : std::string();
  // Function keys take no suffix, so the box is hidden for a prefix that starts with F. The
  // selection is reset either way, so a suffix chosen for ALT does not carry over to CTRL.
  s.Show(kSuffix, prefix.empty() || prefix.front() != 'F');
  s.SetCurSel(kSuffix, FindExact(kSuffix, " "));
}

void CHotKeyOrder::AddKeyPartsToCombos(const std::string &key) {
  plat::ControlSurface &s = Surface();
  const HotKeyParts parts = SplitHotKeyName(key);
  // Blank parts are skipped, and a part already listed is not added twice.
  if (!HotKeyTrim(parts.prefix).empty() && FindExact(kPrefix, parts.prefix) < 0)
    s.AddString(kPrefix, parts.prefix);
  if (!HotKeyTrim(parts.suffix).empty() && FindExact(kSuffix, parts.suffix) < 0)
    s.AddString(kSuffix, parts.suffix);
}

// Loads the template of a key that is already assigned. True means it was found in both the map
// and the list; on false the caller selects the key in the boxes for a new template.
bool CHotKeyOrder::SelectExistingKey(const std::string &key) {
  if (!m_views.table.HotKeys().count(key))
    return false;
  for (int row = 0; row < m_list.RowCount(); ++row) {
    if (m_list.RowAt(row)[HotKeyOrderList::kKey] == key) {
      // The row must be selected first, as OnModify works on the list's selection.
      m_list.Select(row);
      OnModify();
      return true;
    }
  }
  return false;
}

void CHotKeyOrder::SelectKeyParts(const std::string &prefix, const std::string &suffix) {
  plat::ControlSurface &s = Surface();
  const int index = FindExact(kSuffix, suffix);
  // When the suffix box does not hold the key, nothing is changed, the prefix included, so the
  // boxes do not show half a key.
  if (index < 0)
    return;
  s.Show(kSuffix, true);
  s.SetCurSel(kSuffix, index);
  s.SelectString(kPrefix, prefix);
}

bool CHotKeyOrder::PreTranslateMessage(const plat::KeyMessage &message) {
  const std::string name = GetHotKeyName(message.virtual_key);
  const bool functionKey = message.virtual_key >= kHotKeyVkF1 && message.virtual_key <= kHotKeyVkF12;
  // Handles plain presses and those with Ctrl held. Ctrl's own press is left out, since it is a
  // modifier here and not a key to assign.
  if (message.message == plat::kWmKeyDown && !name.empty() && message.virtual_key != plat::kVkControl) {
    plat::ControlSurface &s = Surface();
    if (!SelectExistingKey(name)) {
      int index = FindExact(kPrefix, name);
      if (index < 0) {
        AddKeyPartsToCombos(name);
        index = FindExact(kPrefix, name);
      }
      if (index >= 0) {
        s.SetCurSel(kPrefix, index);
        s.Show(kSuffix, !functionKey);
      }
    }
    // With Ctrl held the combined name is tried after the plain one: Ctrl and B looks for "CTRLB"
    // and loads it, or else selects CTRL and B in the two boxes.
    if (Services().keyboard().IsDown(plat::kVkControl) && !SelectExistingKey("CTRL" + name))
      SelectKeyParts("CTRL", name);
    // The message still goes on to the base, so capturing a key does not stop it from acting on
    // the focused control.
    return CSizingDialog::PreTranslateMessage(message);
  }
  if (message.message == kHotKeyWmSysKeyDown) {
    // F10 alone comes as a system key, so it is handled here and not in the branch above.
    // Returning true keeps Windows from opening the menu with it.
    if (message.virtual_key == kHotKeyVkF10) {
      const int index = FindExact(kPrefix, "F10");
      if (index < 0)
        return CSizingDialog::PreTranslateMessage(message);
      Surface().SetCurSel(kPrefix, index);
      Surface().Show(kSuffix, false);
      return true;
    }
    if (name.empty())
      return CSizingDialog::PreTranslateMessage(message);
    // An assigned ALT key is loaded and the message passed on; an unassigned one is selected in
    // the boxes and swallowed below.
    if (SelectExistingKey("ALT" + name))
      return CSizingDialog::PreTranslateMessage(message);
    SelectKeyParts("ALT", name);
    return true;
  }
  // Releasing Alt would otherwise move the focus to the window's menu after an ALT combination has
  // been captured.
  if (message.message == kHotKeyWmSysKeyUp && message.virtual_key == kHotKeyVkMenu)
    return true;
  return CSizingDialog::PreTranslateMessage(message);
}

// ---- The warning

const plat::DialogTemplate &CHotKeyOrderMessageBox::Template() {
  static const plat::DialogTemplate tmpl = HotKeyWarningTemplate();
  return tmpl;
}

CHotKeyOrderMessageBox::CHotKeyOrderMessageBox(plat::WindowServices &services) : CDialogModel(services, Template()) {}

bool CHotKeyOrderMessageBox::PreTranslateMessage(const plat::KeyMessage &message) {
  // Only OK closes the warning.
  if (message.message == plat::kWmKeyDown && message.virtual_key == plat::kVkEscape)
    return true;
  return CDialogModel::PreTranslateMessage(message);
}

void CHotKeyOrderMessageBox::OnOK() {
  // The box is read before the base call ends the dialog; OnSave reads the member after DoModal
  // has returned.
  m_bDontShow = Surface().GetCheck(kDontShow) == plat::kBstChecked;
  CDialogModel::OnOK();
}

} // namespace qel
