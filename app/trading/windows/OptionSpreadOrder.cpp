/*
 * Runs the option spread order ticket: up to four legs on a buy and a sell list, a limit with
 * debit or credit, route, accounts and cross options, all kept in m_model. The controls mirror
 * that model: handlers call ReadBoxes, let the shared spread functions work on the model, then
 * call ShowBoxes, and a timer repeats this with fresh quotes. Leg changes go through AddLeg or
 * ReplaceLegSymbol, route changes through OnRouteChanged into ApplyCrossMode. The model can be
 * filled before the window exists, so many methods test HasSurface. OptionSpreadTicketKeeper holds
 * one ticket and shows it again.
 */
#include "app/trading/windows/OptionSpreadOrder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <utility>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/trading/spreads/SpreadDestinations.h"
#include "app/trading/spreads/SpreadQuotes.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ControlSettings.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/TreeSelection.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kTicketSource = "OptionSpreadOrder.cpp";
constexpr int kTifTicketKind = 4;

// The size test comes first because the offset is unsigned: with a tail longer than the text the
// subtraction would wrap round to a huge position, on which compare throws.
bool EndsWith(const std::string &text, const std::string &tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// An option's display symbol names its kind between blanks or underscores.
bool IsOptionLegSymbol(const std::string &display) {
  // The word must have the same kind of separator on both sides: "XYZ CALL 50" and "XYZ_CALL_50"
  // count, while "CALLX" or a symbol ending in " CALL" does not.
  return (display.find("PUT") != std::string::npos &&
          (display.find(" PUT ") != std::string::npos || display.find("_PUT_") != std::string::npos)) ||
         (display.find("CALL") != std::string::npos &&
          (display.find(" CALL ") != std::string::npos || display.find("_CALL_") != std::string::npos));
}

// Replaces every `from` in text; how many there were.
int ReplaceAll(std::string &text, const std::string &from, const std::string &to) {
  // Precondition: `from` is not empty. An empty one is found at every position and would keep the
  // loop running while the text grows.
  int count = 0;
  // The search resumes behind the inserted text, so a replacement that itself contains `from` is
  // not replaced again.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    ++count;
  }
  return count;
}

constexpr NumberSettingRow kShowSwapButtonRow = FlagRow("SpreadOrder", "ShowSwapButton", "1", WriteBack::kValue);
// The ticket's last normal-state window rectangle, in screen coordinates.
constexpr NumberSettingRow kWindowRectRows[] = {NumberRow("SpreadOrder", "WndLeft", "0", -65536, 65536),
                                                NumberRow("SpreadOrder", "WndTop", "0", -65536, 65536),
                                                NumberRow("SpreadOrder", "WndRight", "0", -65536, 65536),
                                                NumberRow("SpreadOrder", "WndBottom", "0", -65536, 65536)};
// The lists' font.
constexpr TextSettingRow kGridTypeFaceRow = TextRow("OptionPointNClick", "GridTypeFace", "Arial");
// In tenths of a point. The default of 80 becomes (80 * 96 + 360) / 720 = 8040 / 720 = 11 pixels
// in PointTenthsToPixels; the added 360 is half the divisor and rounds to the nearest pixel.
constexpr NumberSettingRow kGridPointSizeRow = NumberRow("OptionPointNClick", "GridPointSize", "80", 1, 720);
// The full integer range is accepted because ApplyLooks takes 1 or more as bold and zero or less
// as plain.
constexpr NumberSettingRow kGridFontBoldRow = NumberRow(
    "OptionPointNClick", "GridFontBold", "0", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kGridFontItalicRow = FlagRow("OptionPointNClick", "GridFontItalic", "0");
// The order lists' grid lines, which the leg lists follow.
constexpr NumberSettingRow kShowGridlinesRow = NumberRow(
    "OrderListView", "ShowGridlines", "1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
// Validation's check of the account's working orders on a leg's other side;
// written back so that the file names it for the trader to turn on.
constexpr NumberSettingRow kCheckOppositeSideRow =
    NumberRow("SpreadOrder", "CheckForOpenOrderOppositeSide", "0", std::numeric_limits<int32_t>::min(),
              std::numeric_limits<int32_t>::max(), WriteBack::kValue);

// The bold labels over the lists: a height of 8 picks this bitmap face's
// smallest size, 8 points (11 pixels).
const plat::FontSpec kLabelFont{.face = "MS Sans Serif", .height = 11, .bold = true};

// At 96 dots per inch.
int PointTenthsToPixels(int tenths) { return (tenths * 96 + 360) / 720; }

// The open/close given to option legs that come without one. Only the first character counts and
// its case matters: "Open" gives "O", "CLOSE" gives "C", while "None", "open" and an empty setting
// give an empty string. The setting is read on each call, so a change in it applies from the next
// leg.
std::string DefaultOpenClose() {
  const std::string setting = dov::GetIniString("Input", "OptionOpenClose", "None");
  if (!setting.empty() && setting[0] == 'O')
    return "O";
  if (!setting.empty() && setting[0] == 'C')
    return "C";
  return {};
}

} // namespace

// Built once on the first call and kept for the life of the program, so the returned reference
// stays valid. The constructor hands it to the base class, and OnInitDialog walks the same list to
// decide how controls follow the window's size.
const plat::DialogTemplate &COptionSpreadOrder::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Option Spread Order";
    t.cx = 420;
    t.cy = 300;
    t.style = plat::kDsResizable;
    t.controls = {
        Ctl(kBuysLabel, ControlKind::kStatic, "Buys :", 4, 2, 60, 8),
        Ctl(kSellsLabel, ControlKind::kStatic, "Sells :", 212, 2, 60, 8),
        Ctl(kBuys, ControlKind::kListView, "", 4, 12, 204, 80),
        Ctl(kSells, ControlKind::kListView, "", 212, 12, 204, 80),
        Ctl(kDeleteHint, ControlKind::kStatic, "Double click symbol column to delete a leg.", 4, 94, 200, 8),
        Ctl(kOptionGroup, ControlKind::kGroup, "Option Leg", 4, 104, 130, 30),
        Ctl(kAddBuy, ControlKind::kButton, "Add Buy", 10, 114, 50, 14),
        Ctl(kAddSell, ControlKind::kButton, "Add Sell", 66, 114, 50, 14),
        Ctl(kSwap, ControlKind::kButton, "<->", 200, 94, 20, 10),
        // The leg commands' pictures are drawn by the kit; their texts name
        // them where no picture is.
        Ctl(kLowerStrike, ControlKind::kButton, "K-", 296, 93, 18, 10),
        Ctl(kHigherStrike, ControlKind::kButton, "K+", 316, 93, 18, 10),
        Ctl(kEarlierExpiration, ControlKind::kButton, "E-", 336, 93, 18, 10),
        Ctl(kLaterExpiration, ControlKind::kButton, "E+", 356, 93, 18, 10),
        Ctl(kCallPut, ControlKind::kButton, "C/P", 376, 93, 18, 10),
        Ctl(kOtherSide, ControlKind::kButton, "B/S", 396, 93, 18, 10),
        Ctl(kStockGroup, ControlKind::kGroup, "Stock Leg", 140, 104, 276, 30),
        Ctl(kInstruction, ControlKind::kEdit, "", 146, 116, 60, 12, plat::kCsUpper | plat::kCsBorder),
        Ctl(kShareQuantity, ControlKind::kEdit, "0", 210, 116, 36, 12, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kShareQuantitySpin, kShareQuantity, 246, 116, 8, 12),
        Ctl(kSharesLabel, ControlKind::kStatic, "shares of stock", 256, 118, 52, 8),
        Ctl(kStockSymbol, ControlKind::kEdit, "", 310, 116, 50, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(kAddStock, ControlKind::kButton, "Add", 366, 115, 44, 14),
        Ctl(kMultiplierLabel, ControlKind::kStatic, "Multiplier", 4, 142, 40, 8),
        Ctl(kMultiplier, ControlKind::kEdit, "1", 46, 140, 38, 12, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kMultiplierSpin, kMultiplier, 84, 140, 8, 12),
        Ctl(kLimitLabel, ControlKind::kStatic, "Limit", 98, 142, 20, 8),
        Ctl(kLimit, ControlKind::kEdit, "", 120, 140, 40, 12, plat::kCsBorder),
        plat::UpDownCtl(kLimitSpin, kLimit, 160, 140, 8, 12),
        Ctl(kDebit, ControlKind::kRadio, "Debit", 172, 136, 34, 10),
        Ctl(kCredit, ControlKind::kRadio, "Credit", 172, 148, 34, 10),
        Ctl(kMidpointLabel, ControlKind::kStatic, "Midpoint", 210, 142, 32, 8),
        Ctl(kMidpoint, ControlKind::kEdit, "", 244, 140, 48, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(kMidAsLimit, ControlKind::kButton, "Mid as Limit", 296, 139, 50, 14),
        Ctl(kMarketLabel, ControlKind::kStatic, "Market", 210, 160, 32, 8),
        Ctl(kMarket, ControlKind::kEdit, "", 244, 158, 48, 12, plat::kCsReadOnly | plat::kCsBorder),
        Ctl(kMarketAsLimit, ControlKind::kButton, "Mkt as Limit", 296, 157, 50, 14),
        Ctl(kRouteLabel, ControlKind::kStatic, "Route", 4, 180, 24, 8),
        Ctl(kRoute, ControlKind::kDropList, "", 30, 178, 70, 80, plat::kCsVScroll),
        Ctl(kTifLabel, ControlKind::kStatic, "TIF", 106, 180, 14, 8),
        Ctl(kTif, ControlKind::kDropList, "", 122, 178, 50, 80, plat::kCsVScroll),
        Ctl(kAllOrNone, ControlKind::kCheck, "All or None", 178, 179, 50, 10),
        Ctl(kMaxShowLabel, ControlKind::kStatic, "Max Show", 232, 180, 34, 8),
        Ctl(kMaxShow, ControlKind::kEdit, "0", 268, 178, 34, 12, plat::kCsBorder | plat::kCsRight),
        plat::UpDownCtl(kMaxShowSpin, kMaxShow, 302, 178, 8, 12),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch", 4, 200, 26, 8),
        Ctl(kBranch, ControlKind::kEdit, "", 30, 198, 36, 12, plat::kCsUpper | plat::kCsBorder),
        Ctl(kAccountLabel, ControlKind::kStatic, "Customer", 70, 200, 36, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 108, 198, 80, 80, plat::kCsUpper | plat::kCsVScroll),
        Ctl(kCross, ControlKind::kCheck, "Cross", 194, 199, 50, 10, plat::kCsHidden),
        Ctl(kFacilitation, ControlKind::kCheck, "Facilitation", 248, 199, 56, 10, plat::kCsHidden),
        Ctl(kContraBranchLabel, ControlKind::kStatic, "Branch", 4, 218, 26, 8, plat::kCsHidden),
        Ctl(kContraBranch, ControlKind::kEdit, "", 30, 216, 36, 12, plat::kCsUpper | plat::kCsBorder | plat::kCsHidden),
        Ctl(kContraAccountLabel, ControlKind::kStatic, "Facilitator/\nProfessional", 70, 214, 40, 16, plat::kCsHidden),
        Ctl(kContraAccount, ControlKind::kCombo, "", 112, 216, 80, 80,
            plat::kCsUpper | plat::kCsVScroll | plat::kCsHidden),
        Ctl(kHedgeLabel, ControlKind::kStatic, "Stock Qty for Hedge", 196, 218, 70, 8, plat::kCsHidden),
        Ctl(kHedge, ControlKind::kEdit, "0", 268, 216, 40, 12, plat::kCsBorder | plat::kCsRight | plat::kCsHidden),
        Ctl(kAutoExecute, ControlKind::kCheck, " Auto-execute stock component at :  ", 196, 246, 130, 10,
            plat::kCsHidden),
        Ctl(kAutoExecutePrice, ControlKind::kEdit, "", 330, 244, 40, 12, plat::kCsBorder | plat::kCsHidden),
        Ctl(kLocated, ControlKind::kCheck, "Located", 4, 248, 40, 10, plat::kCsHidden),
        Ctl(kLocateLabel, ControlKind::kStatic, "Locate\nCode:", 48, 246, 26, 16, plat::kCsHidden),
        Ctl(kLocateCode, ControlKind::kCombo, "", 76, 246, 60, 80, plat::kCsVScroll | plat::kCsHidden),
        Ctl(kSend, ControlKind::kButton, "Send", 250, 268, 50, 14, plat::kCsDefault),
        Ctl(kClear, ControlKind::kButton, "Clear", 306, 268, 50, 14),
        Ctl(kQuoteWatch, ControlKind::kButton, "Add to Quote Watch", 4, 268, 80, 14),
        // The lowest control: the lists take the height down to the delete
        // hint, which stands as far above the note as it does here.
        Ctl(kNote, ControlKind::kStatic,
            "NOTE: Originator gets the spread as displayed && Facilitator/Professional takes the other side", 4, 290,
            400, 9, plat::kCsHidden),
    };
    return t;
  }();
  return tmpl;
}

void CSpreadLegList::OnLButtonDown(int item, int column, bool shift, bool ctrl) {
  CEmbedCtrlsListCtrl::OnLButtonDown(item, column, shift, ctrl);
  Select(item, shift, ctrl);
}

// Presses of other buttons leave the selection alone, so the rows the leg buttons will act on do
// not change.
void CSpreadLegList::OnRowPress(int row, bool left, unsigned keys) {
  if (left)
    Select(row, (keys & plat::kMkShift) != 0, (keys & plat::kMkControl) != 0);
}

// Applies a click to m_selected, which must stay sorted and free of duplicates because CellLookOf
// searches it by halving. Shift selects from the anchor to the clicked row and leaves the anchor:
// with anchor 1, a shift-click on 3 gives {1, 2, 3}, and one on 0 after that gives {0, 1}. Shift
// without an anchor acts as a ctrl-click or plain click. A plain click outside the rows clears the
// selection.
void CSpreadLegList::Select(int item, bool shift, bool ctrl) {
  if (item < 0 || item >= GetItemCount()) {
    if (!shift && !ctrl)
      m_selected.clear();
  } else if (shift && m_anchor >= 0) {
    m_selected.clear();
    for (int row = std::min(m_anchor, item); row <= std::max(m_anchor, item); ++row)
      m_selected.push_back(row);
  } else if (ctrl) {
    // Ctrl toggles one row. Insertion at the upper bound keeps the order: 2 put into {1, 4} gives
    // {1, 2, 4}.
    const auto found = std::find(m_selected.begin(), m_selected.end(), item);
    if (found == m_selected.end())
      m_selected.insert(std::upper_bound(m_selected.begin(), m_selected.end(), item), item);
    else
      m_selected.erase(found);
    // The anchor moves even when the click took the row out, so a later shift-click counts from
    // here.
    m_anchor = item;
  } else {
    m_selected = {item};
    m_anchor = item;
  }
  RedrawRows();
  // Runs for a click on the empty area too, which is how such a click still makes this the active
  // list.
  if (m_onSelect)
    m_onSelect();
}

void CSpreadLegList::OnRowDoubleClick(int row, int column, bool) {
  if (m_onDoubleClick)
    m_onDoubleClick(row, column);
}

plat::CellLook CSpreadLegList::CellLookOf(int row, int column) const {
  plat::CellLook look = CEmbedCtrlsListCtrl::CellLookOf(row, column);
  // Depends on m_selected being sorted; code that fills it directly must keep it so, as
  // SelectLegRows does. Selection colours replace the list's own text colour as well as the
  // background.
  if (std::binary_search(m_selected.begin(), m_selected.end(), row)) {
    look.back = plat::kSelectionBack;
    look.text = plat::kSelectionText;
  } else {
    look.text = m_textColor;
  }
  return look;
}

plat::ListHeaderLook CSpreadLegList::HeaderLook() const {
  plat::ListHeaderLook look = CEmbedCtrlsListCtrl::HeaderLook();
  look.view_pixels = true;
  look.hide_grid = !m_bGridlines;
  return look;
}

// Sets as many columns as there are widths and skips indexes the header lacks. The ticket passes
// five widths for seven columns, so the last two keep the zero width they were inserted with. The
// view is notified once, after all widths are in place.
void CSpreadLegList::SetColumnWidths(const std::vector<int> &widths) {
  for (size_t column = 0; column < widths.size(); ++column)
    if (plat::ListHeaderItem *item = GetHeaderCtrl().GetItem(static_cast<int>(column)))
      item->width = widths[column];
  NotifyHeaderChanged();
}

void CSpreadLegList::RedrawRows() {
  // Cells changed, not the rows: a reset would end the view's edit and the
  // press a double click pairs with.
  if (RowCount() > 0)
    NotifyRowsChanged(0, RowCount() - 1);
}

// Auto-delete is switched off before the window goes: this object is already being destroyed, and
// the window's end must not delete it a second time.
COptionSpreadOrder::~COptionSpreadOrder() {
  if (HasSurface()) {
    SetAutoDelete(false);
    Surface().DestroyWindow();
  }
}

// Only wires members and handlers; no control exists yet, so texts, lists and boxes wait for
// OnInitDialog. The handlers capture this, so the object has to stay at its address for as long as
// they can run.
COptionSpreadOrder::COptionSpreadOrder(plat::WindowServices &services, SpreadTicketWindowView &view)
    : CSizingDialog(services, Template()), m_view(view), m_buys(*this, kBuys, kBuysText),
      m_sells(*this, kSells, kSellsText), m_tif(kTifTicketKind), m_instruction(services), m_shareQuantity(services),
      m_shareQuantitySpin(services), m_multiplier(services), m_multiplierSpin(services), m_limit(services),
      m_limitSpin(services), m_maxShow(services), m_maxShowSpin(services), m_hedge(services) {
  // The ratio takes digits only; open/close is chosen; the rest is shown.
  for (CEmbedCtrlsListCtrl *list : {&m_buys, &m_sells}) {
    list->m_strValidChars = "0123456789";
    list->SetComboColumn(kColOpenClose);
    list->SetComboColumn(kColContraOpenClose);
    for (const int column : {int(kColSymbol), int(kColMid), int(kColQuoteSymbol), int(kColShort)})
      list->SetReadOnlyColumn(column);
  }
  // The leg buttons work on the list that was last selected in or focused. Pressing such a button
  // takes the focus but leaves m_bBuyListActive as it was, so the button still knows which list is
  // meant.
  for (CSpreadLegList *list : {&m_buys, &m_sells}) {
    const int id = list == &m_buys ? kBuys : kSells;
    list->m_onSelect = [this, id] { m_model.m_bBuyListActive = id == kBuys; };
    list->m_onDoubleClick = [this, id](int row, int column) { OnLegDoubleClick(id, row, column); };
  }
  m_buysFocus.m_onFocus = [this] { m_model.m_bBuyListActive = true; };
  m_sellsFocus.m_onFocus = [this] { m_model.m_bBuyListActive = false; };
  m_buysFocus.Attach(*this, kBuys);
  m_sellsFocus.Attach(*this, kSells);
  // The second parameter carries the address of the sender's vector, which is filled in place. For
  // other columns it is left untouched.
  OnMessage(plat::kMsgFillInPlaceList, [](plat::WParam column, plat::LParam choices) {
    if (static_cast<int>(column) == kColOpenClose || static_cast<int>(column) == kColContraOpenClose)
      *reinterpret_cast<std::vector<std::string> *>(choices) = {"O", "C"};
    return plat::LResult{0};
  });
  // The first parameter is the id of the list whose cell was edited; OnLegEdited turns it into the
  // buy or sell legs.
  OnMessage(plat::kMsgInPlaceEditEnd, [this](plat::WParam list, plat::LParam info) {
    const auto &end = *reinterpret_cast<const plat::LvDispInfo *>(info);
    OnLegEdited(static_cast<int>(list), end.item, end.column, end.text);
    return plat::LResult{0};
  });
  OnCommand(kAddStock, [this] { OnAddStockLeg(); });
  OnCommand(kClear, [this] { Clear(); });
  OnCommand(kSend, [this] { OnSend(); });
  // The price shortcuts check Debit or Credit as well as the price.
  OnCommand(kMidAsLimit, [this] {
    // The boxes are read first, or ShowBoxes would write old model values over what was just
    // typed. SetDebitCredit is needed afterwards because ShowBoxes does not touch the Debit and
    // Credit checks.
    ReadBoxes();
    UseMidAsLimit(m_model);
    ShowBoxes();
    SetDebitCredit(m_model.debit, m_model.credit);
  });
  OnCommand(kMarketAsLimit, [this] {
    ReadBoxes();
    UseMarketAsLimit(m_model);
    ShowBoxes();
    SetDebitCredit(m_model.debit, m_model.credit);
  });
  OnCommand(
      kLimit, [this] { OnLimitChanged(); }, plat::kEnChange);
  OnCommand(
      kRoute, [this] { OnRouteChanged(); }, plat::kCbnSelChange);
  OnCommand(kCross, [this] { OnCrossClicked(); });
  OnCommand(
      kAccount, [this] { OnAccountTyped(); }, plat::kCbnEditChange);
  OnCommand(
      kAccount, [this] { OnAccountPicked(); }, plat::kCbnSelChange);
  OnCommand(
      kAccount, [this] { OnAccountLeft(); }, plat::kCbnKillFocus);
  OnCommand(
      kContraAccount, [this] { OnContraAccountTyped(); }, plat::kCbnEditChange);
  OnCommand(
      kContraAccount, [this] { OnContraAccountPicked(); }, plat::kCbnSelChange);
  // What the trader types stands until the next leg, route or cross change
  // works the quantity out again.
  OnCommand(
      kHedge, [this] { m_model.hedgeQuantity = m_hedge.GetValue(); }, plat::kEnChange);
  // Quantity 0 and blank open/close texts ask AddLeg for its defaults. Without a chain window
  // there is no selected series, and the button does nothing.
  OnCommand(kAddBuy, [this] {
    if (m_chain)
      AddLeg(m_chain->SelectedSeries(), '1', 0, "", "");
  });
  OnCommand(kAddSell, [this] {
    if (m_chain)
      AddLeg(m_chain->SelectedSeries(), '2', 0, "", "");
  });
  OnCommand(kLowerStrike, [this] { OnStepStrike(-1); });
  OnCommand(kHigherStrike, [this] { OnStepStrike(+1); });
  OnCommand(kEarlierExpiration, [this] { OnStepExpiration(-1); });
  OnCommand(kLaterExpiration, [this] { OnStepExpiration(+1); });
  OnCommand(kCallPut, [this] { OnCallPut(); });
  OnCommand(kOtherSide, [this] { OnMoveToOtherSide(); });
  OnCommand(kSwap, [this] { OnSwapSides(); });
  OnCommand(kQuoteWatch, [this] { OnAddToQuoteWatch(); });
}

// Notices that pass no caption, such as those of AddLeg, appear under "QEL".
int COptionSpreadOrder::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  return CSizingDialog::MessageBox(text, caption.empty() ? "QEL" : caption, kind);
}

// The order matters here. Columns are inserted before the lists are attached, and boxes are
// attached before their values are read. The model is filled before ShowBoxes, and m_initialised
// is set only once everything that LayoutLists measures is in place.
bool COptionSpreadOrder::OnInitDialog() {
  CSizingDialog::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetIcon(4);
  m_model.m_strTitle = s.GetTitle();
  // The lists and the "Sells :" label are placed by LayoutLists.
  ControlInfo::Header &header = SizingHeader();
  header.AddControl(kSwap, 50, 50, 100, 100);
  static constexpr int kLegCommands[] = {kLowerStrike,     kHigherStrike, kEarlierExpiration,
                                         kLaterExpiration, kCallPut,      kOtherSide};
  for (const int id : kLegCommands)
    header.AddControl(id, 100, 100, 100, 100);
  // Walks the template so that a control added there follows the window without an entry here. The
  // lists, their labels, the swap button and the leg buttons are left out because they are placed
  // differently or were registered above.
  for (const plat::ControlTemplate &c : Template().controls)
    if (c.id > 0 && c.id != kBuys && c.id != kSells && c.id != kSwap && c.id != kBuysLabel && c.id != kSellsLabel &&
        std::find(std::begin(kLegCommands), std::end(kLegCommands), c.id) == std::end(kLegCommands))
      header.AddControl(c.id, 0, 0, 100, 100);
  for (CEmbedCtrlsListCtrl *list : {&m_buys, &m_sells}) {
    list->SetParent(GetSafeHwnd());
    // Captions and widths are indexed by the kCol constants and must stay in their order. The last
    // two columns have no width: they carry the quote symbol and short mark without showing them.
    const char *const captions[] = {"Qty", "Symbol", "O/C", "Opp O/C", "Mid", "Quote Symbol", "Short"};
    const int widths[] = {22, 75, 20, 20, 25, 0, 0};
    for (int i = 0; i < 7; ++i) {
      const bool centred = i == kColQty || i == kColOpenClose || i == kColContraOpenClose || i == kColMid;
      list->InsertColumn(i, captions[i], centred ? plat::kHdfCenter : plat::kHdfLeft, widths[i]);
    }
    list->EnableFullRowSelect(0);
  }
  // Grid lines are the host's until the list's look is read on attaching.
  const bool gridlines = ReadSetting(kShowGridlinesRow) > 0;
  m_buys.m_bGridlines = m_sells.m_bGridlines = gridlines;
  s.AttachList(kBuys, &m_buys);
  s.AttachList(kSells, &m_sells);
  m_tif.Attach(*this, kTif);
  // The number boxes step by one (a price by the cent) with their spins; a
  // side letter or a digit past the share quantity moves on when
  // "TabByDefault" says so.
  m_instruction.Attach(*this, kInstruction);
  m_instruction.m_pOwner = this;
  const int32_t tabByDefault = ReadSetting(kTabByDefaultRow);
  m_instruction.m_bAutoAdvance = tabByDefault;
  for (CQuantityEdit *box : {&m_shareQuantity, &m_multiplier, &m_maxShow})
    box->m_dStep = 1;
  m_shareQuantity.m_bTabByDefault = tabByDefault;
  m_shareQuantity.Attach(*this, kShareQuantity);
  m_multiplier.Attach(*this, kMultiplier);
  m_maxShow.Attach(*this, kMaxShow);
  m_hedge.Attach(*this, kHedge);
  m_limit.m_dStep = 0.01;
  m_limit.Attach(*this, kLimit);
  m_shareQuantitySpin.Attach(*this, kShareQuantitySpin);
  m_multiplierSpin.Attach(*this, kMultiplierSpin);
  m_limitSpin.Attach(*this, kLimitSpin);
  m_maxShowSpin.Attach(*this, kMaxShowSpin);
  SpreadTicketStation &station = m_view.TicketStation();
  m_model.m_strBranch = station.GetBranch();
  // Traders for whom this is false see no branch boxes. ApplyCrossMode asks the same question for
  // the contra branch, so the two boxes follow one rule.
  const bool picksBranch = station.CanTradeAccount("");
  s.Show(kBranch, picksBranch);
  s.Show(kBranchLabel, picksBranch);
  for (const int id : {int(kAccount), int(kContraAccount)}) {
    s.ResetContent(id);
    for (const std::string &customer : m_view.TicketCustomerChoices())
      s.AddString(id, customer);
  }
  s.Enable(kSend, station.MayTradeOptions());
  // The routes the router announced so far; later ones come through AddRoute.
  for (const std::string &route : m_view.OptionRouteNames()) {
    // A route is offered only if its destination takes option spreads and it is not in m_routes
    // yet. "DEFAULT" is skipped because FillRoutes puts it at the head of the list itself.
    const std::string destination =
        TrimmedCopy(m_view.TicketChecks().ResolveDestination(route, m_model.m_strUnderlying));
    if (route != "DEFAULT" && IsOptionSpreadDestination(destination) &&
        std::find(m_routes.begin(), m_routes.end(), route) == m_routes.end())
      m_routes.push_back(route);
  }
  // Legs added before the window was made stay.
  m_model.m_strAccount = station.GetDefaultCustomer(m_model.m_strUnderlying);
  m_model.accountBox = m_model.contraAccountBox = m_model.m_strAccount;
  m_model.branchBox = m_model.contraBranchBox = m_model.m_strBranch;
  s.SetText(kStockSymbol, m_model.m_strUnderlying);
  s.SelectString(kTif, "DAY");
  // Must come before OnRouteChanged, which ends in ReadBoxes: with the boxes still empty, the
  // account and branch just put into the model would be wiped. UpdateLocateControls reads the
  // account box and needs it filled too.
  ShowBoxes();
  FillRoutes();
  OnRouteChanged();
  UpdateLocateControls();
  RestoreWindowSize();
  s.Show(kQuoteWatch, m_view.TicketQuoteWatches() != nullptr && HasSavedQuoteWatch());
  SetTimer(kRefreshTimer, kRefreshPeriod);
  ApplyLooks();
  m_checkOpenOrderOppositeSide = ReadSetting(kCheckOppositeSideRow) != 0;
  // Until now OnSize and ApplyCrossMode skipped the list layout, including any resize caused by
  // RestoreWindowSize. That is why the layout is done explicitly below.
  m_initialised = true;
  const plat::Size client = s.GetClientSize();
  LayoutLists(client.cx, client.cy);
  return true;
}

void COptionSpreadOrder::ApplyLooks() {
  plat::ControlSurface &s = Surface();
  s.Show(kSwap, ReadSetting(kShowSwapButtonRow) != 0);
  static const std::pair<int, const char *> kTips[] = {
      {kSwap, "Swap Buy and Sell legs"},
      {kContraBranch, "Contra party branch"},
      {kContraAccount, "Contra party"},
      {kFacilitation, "Send Facilitation Order"},
  };
  for (const auto &[id, tip] : kTips)
    s.SetToolTip(id, tip);
  // The face holds at most 31 characters; the size is in tenths of a point.
  plat::FontSpec grid{.face = ReadSetting(kGridTypeFaceRow).substr(0, 31),
                      .height = PointTenthsToPixels(ReadSetting(kGridPointSizeRow)),
                      .bold = ReadSetting(kGridFontBoldRow) >= 1,
                      .italic = ReadSetting(kGridFontItalicRow) != 0};
  for (const int id : {int(kBuys), int(kSells)})
    s.SetFont(id, grid);
  for (const int id : {int(kBuysLabel), int(kSellsLabel)})
    s.SetFont(id, kLabelFont);
}

// The base class moves its registered controls first, so that LayoutLists measures their new
// places. A minimized window is skipped, as its client size would squeeze the lists to nothing.
void COptionSpreadOrder::OnSize(int type, int cx, int cy) {
  CSizingDialog::OnSize(type, cx, cy);
  if (type != plat::kSizeMinimized && m_initialised)
    LayoutLists(cx, cy);
}

// Puts the two lists side by side over the full width and gives them the height left above the
// delete hint. The label height cancels out, so the lists end 4 pixels above cy - below: with cy
// 500 and below 320 they end at 176, wherever they start.
void COptionSpreadOrder::LayoutLists(int cx, int cy) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const int labelHeight = s.GetControlRect(kBuysLabel).Height();
  const int top = labelHeight + 4;
  // The hint and the note are registered with the same percentages, so they move together and this
  // distance stays the same at each window size.
  const int below = s.GetControlRect(kNote).bottom - s.GetControlRect(kDeleteHint).top;
  const int height = std::max(0, cy - below - labelHeight - 8);
  const int half = cx / 2;
  int buysClient = 0;
  for (CSpreadLegList *list : {&m_buys, &m_sells}) {
    // A header row and the legs taller than the list: it scrolls.
    const bool scrolls = (list->GetItemCount() + 1) * list->m_nRowHeight > height;
    const int width = std::max(0, half - (scrolls ? kScrollBarWidth : 0));
    const int left = list == &m_buys ? 0 : half;
    s.MoveControl(list->GetDlgCtrlID(), {left, top, left + width, top + height});
    // Both lists get their column widths from the width of the buy list.
    if (list == &m_buys)
      buysClient = width;
  }
  const plat::Rect label = s.GetControlRect(kSellsLabel);
  s.MoveControl(kSellsLabel, {half, label.top, half + label.Width(), label.bottom});
  // Tenths of a percent of w; the contra open/close shows only for crosses.
  const bool cross = s.IsVisible(kCross) && s.GetCheck(kCross) == plat::kBstChecked;
  // Each row adds up to 1000, so the visible columns fill the list; a changed share has to be
  // balanced by another. With w = 300 the plain widths are 30, 174, 36, 0 and 60, and the crossed
  // ones 30, 120, 52, 52 and 45, as the division drops fractions.
  static constexpr int kPlain[] = {100, 580, 120, 0, 200};
  static constexpr int kCrossed[] = {100, 400, 175, 175, 150};
  const int w = std::max(0, buysClient - 4);
  std::vector<int> widths;
  for (const int share : cross ? kCrossed : kPlain)
    widths.push_back(w * share / 1000);
  m_buys.SetColumnWidths(widths);
  m_sells.SetColumnWidths(widths);
}

// Reads left, top, right and bottom into m_windowRect and applies only the size. All four zero are
// the defaults and mean nothing was saved. A saved 100, 50, 900, 650 makes the window 800 by 600
// where it stands now.
void COptionSpreadOrder::RestoreWindowSize() {
  for (size_t i = 0; i < std::size(kWindowRectRows); ++i)
    m_windowRect[i] = ReadSetting(kWindowRectRows[i]);
  const auto &[left, top, right, bottom] = m_windowRect;
  if (left == 0 && top == 0 && right == 0 && bottom == 0)
    return;
  // An empty or inverted rectangle would give a window without a usable size, so it is logged and
  // the template's size stays.
  if (right <= left || bottom <= top) {
    BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder: window rectangle %d,%d,%d,%d of [%s] refused", left, top,
              right, bottom, kSection);
    return;
  }
  // The size only: the chain window places the ticket.
  plat::ControlSurface &s = Surface();
  const plat::Rect now = s.GetWindowRect();
  s.MoveWindow({now.left, now.top, now.left + (right - left), now.top + (bottom - top)});
}

// Closing hides the ticket but does not destroy it: legs, boxes and the refresh timer live on, and
// the keeper's Open shows the same window again.
void COptionSpreadOrder::OnCancel() {
  plat::WindowPlacement placement;
  if (HasSurface() && Surface().GetPlacement(placement)) {
    // Only a window in its normal state renews the rectangle. When it is maximized or minimized,
    // the values last held are written back instead.
    if (placement.show_cmd == plat::kSwShowNormal)
      m_windowRect = {placement.normal.left, placement.normal.top, placement.normal.right, placement.normal.bottom};
    // The indexes follow kWindowRectRows and m_windowRect, which both run left, top, right, bottom
    // and must stay in step.
    for (const size_t i : {1u, 0u, 3u, 2u})
      WriteSetting(kWindowRectRows[i], m_windowRect[i]);
  }
  ShowWindow(plat::kSwHide);
}

// Return is consumed whichever control has the focus, and the true at the end keeps it from the
// dialog's own handling. It sends the order only from the controls listed below; in the share
// quantity box, for example, it does nothing.
bool COptionSpreadOrder::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message != plat::kWmKeyDown || message.virtual_key != plat::kVkReturn)
    return CSizingDialog::PreTranslateMessage(message);
  static constexpr int kSendsOnEnter[] = {kMultiplier, kLimit,  kContraAccount, kContraBranch, kAccount,
                                          kRoute,      kBranch, kSend,          kAllOrNone};
  if (std::find(std::begin(kSendsOnEnter), std::end(kSendsOnEnter), message.control_id) != std::end(kSendsOnEnter))
    OnSend();
  return true;
}

void COptionSpreadOrder::OnTimer(uintptr_t timerId) {
  if (timerId == kRefreshTimer)
    RefreshQuotes();
}

void COptionSpreadOrder::RefreshQuotes() {
  if (!HasSurface())
    return;
  // Reading before refreshing lets text typed since the last tick survive ShowBoxes. Steps that
  // change the model and then call this method must first put values that ReadBoxes covers into
  // their controls, or the old control contents come back.
  ReadBoxes();
  RefreshSpreadQuotes(m_model, m_view.TicketQuotes(), Destination());
  ShowBoxes();
  Surface().Show(kQuoteWatch, m_view.TicketQuoteWatches() != nullptr && HasSavedQuoteWatch());
}

// Resolves the route held in the model, not the one in the box, so the model must be current:
// ReadBoxes or OnRouteChanged comes first. The result is trimmed because callers compare its
// ending.
std::string COptionSpreadOrder::Destination() {
  return TrimmedCopy(m_view.TicketChecks().ResolveDestination(TrimmedCopy(m_model.route), m_model.m_strUnderlying));
}

// Rebuilds the list and goes back to "DEFAULT". It does not adjust the controls that depend on the
// route, so its callers run OnRouteChanged afterwards.
void COptionSpreadOrder::FillRoutes() {
  plat::ControlSurface &s = Surface();
  s.ResetContent(kRoute);
  s.AddString(kRoute, "DEFAULT");
  for (const std::string &route : m_routes)
    s.AddString(kRoute, route);
  s.SelectString(kRoute, "DEFAULT");
  m_model.route = "DEFAULT";
}

// Takes a route announced at any time. Before the window exists the name is only stored, and
// FillRoutes shows it later. A repeated route, or one whose destination takes no option spreads,
// is ignored.
void COptionSpreadOrder::AddRoute(const std::string &route, const std::string &destination) {
  if (route == "DEFAULT" || !IsOptionSpreadDestination(destination) ||
      std::find(m_routes.begin(), m_routes.end(), route) != m_routes.end())
    return;
  m_routes.push_back(route);
  if (!HasSurface())
    return;
  Surface().AddString(kRoute, route);
  // Nothing selected means no route is in force, so "DEFAULT" is chosen and the dependent controls
  // are adjusted. An existing selection stays.
  if (Surface().GetCurSel(kRoute) < 0) {
    Surface().SelectString(kRoute, "DEFAULT");
    OnRouteChanged();
  }
}

// Adds one leg, with side as a FIX code: '1' goes to the buys, and any other code to the sells. A
// fifth leg, or a symbol already on either side, is refused with a message. An empty symbol, side
// 0 or a symbol without a quote is dropped silently. It also works before the window exists, as
// the box calls then do nothing.
void COptionSpreadOrder::AddLeg(const std::string &symbol, char side, int32_t quantity, const std::string &openClose,
                                const std::string &contraOpenClose) {
  if (m_model.LegCount() >= 4) {
    MessageBox("Maximum of 4 legs allowed.", "", plat::kMbOk);
    return;
  }
  // Both sides are searched, so one series cannot be bought and sold in the same spread.
  auto held = [&](const std::vector<SpreadTicketLeg> &legs) {
    return std::any_of(legs.begin(), legs.end(), [&](const SpreadTicketLeg &leg) { return leg.quoteSymbol == symbol; });
  };
  if (held(m_model.buys) || held(m_model.sells)) {
    MessageBox("Cannot add leg more than one time.", "", plat::kMbOk);
    return;
  }
  if (symbol.empty() || side == 0)
    return;
  const std::optional<SpreadLegQuote> quote = m_view.TicketQuotes().FindLeg(symbol);
  if (!quote)
    return;
  // The boxes are shown again below: what was typed since the last refresh
  // stays.
  ReadBoxes();
  const bool option = IsOptionSymbol(symbol.c_str());
  SpreadTicketLeg leg;
  // A quantity of 0 or less asks for the default: a ratio of 1 for an option and 100 for stock.
  leg.quantity = quantity > 0 ? std::to_string(quantity) : option ? "1" : "100";
  // The display symbol has blanks where the quote symbol has underscores: "XYZ_CALL_50" is shown
  // as "XYZ CALL 50". Other methods rebuild the quote symbol by the reverse replacement, so the
  // two forms must stay convertible.
  leg.displaySymbol = symbol;
  std::replace(leg.displaySymbol.begin(), leg.displaySymbol.end(), '_', ' ');
  leg.quoteSymbol = symbol;
  // Halfway between bid and ask: 1.20 and 1.30 give 1.25.
  leg.mid = dov::FormatPriceText((quote->bid + quote->ask) / 2);
  if (option) {
    leg.openClose = openClose.empty() ? DefaultOpenClose() : openClose;
    leg.contraOpenClose = contraOpenClose.empty() ? DefaultOpenClose() : contraOpenClose;
  } else {
    leg.openClose = leg.contraOpenClose = "N/A";
  }
  // The mark keeps apart the two short sales, '5' and '6', which share the sell list with plain
  // sells. UpdateLocateControls looks for it to decide whether a locate may be needed.
  leg.shortMark = side == '5' ? "T" : side == '6' ? "X" : "";
  (side == '1' ? m_model.buys : m_model.sells).push_back(leg);
  ShowLegs();
  UpdateLocateControls();
  UpdateHedgeQuantity(m_model, m_view.TicketQuotes(), Destination());
  ShowBoxes();
}

// Checks leg count, instruction, quantity and symbol in that order and stops at the first that
// fails, leaving the boxes as typed. The leg itself uses the model's underlying; the symbol box is
// only tested for being filled.
void COptionSpreadOrder::OnAddStockLeg() {
  plat::ControlSurface &s = Surface();
  if (m_model.LegCount() >= 4) {
    MessageBox("Maximum of 4 legs allowed.", "", plat::kMbOk);
    return;
  }
  const std::string instruction = TrimmedCopy(s.GetText(kInstruction));
  if (instruction.empty()) {
    MessageBox("Please specify an instruction.", "", plat::kMbOk);
    return;
  }
  // The box shows thousands separators: its own reading takes them. A
  // count past any quantity is refused, not narrowed.
  const double shares = m_shareQuantity.GetValue();
  // Written as a negated comparison so that a value that is not a number is refused as well. The
  // upper bound has to hold before the cast to int32_t below, and the trunc test turns away
  // fractions such as 100.5.
  if (!(shares > 0) || shares > kMaxQuantity || shares != std::trunc(shares)) {
    MessageBox("Please specify a valid quantity.", "", plat::kMbOk);
    return;
  }
  if (TrimmedCopy(s.GetText(kStockSymbol)).empty()) {
    MessageBox("Please specify a stock symbol.", "", plat::kMbOk);
    return;
  }
  // An instruction that names no known side ends here without a message, and the boxes keep their
  // text for correction.
  const char side = GetFixSideCode(instruction.c_str());
  if (side == 0)
    return;
  AddLeg(m_model.m_strUnderlying, side, static_cast<int32_t>(shares), "", "");
  s.SetText(kInstruction, "");
  s.SetText(kShareQuantity, "0");
  RefreshQuotes();
}

// Takes the text of a finished cell edit into the model. The row is checked because the legs may
// have changed since the edit began. ShowLegs at the end puts the model's text back into the cell,
// which undoes a refused entry.
void COptionSpreadOrder::OnLegEdited(int listId, int row, int column, const std::string &text) {
  std::vector<SpreadTicketLeg> &legs = LegsOf(listId);
  if (row < 0 || static_cast<size_t>(row) >= legs.size())
    return;
  SpreadTicketLeg &leg = legs[static_cast<size_t>(row)];
  if (column == kColQty) {
    leg.quantity = text;
    // 999 is kept, while 1000 and text that cannot be read become "1". The read result is tested
    // before it is dereferenced; blank text is dealt with first because it has a message of its
    // own.
    const dov::NumberOr<int32_t> value = dov::ReadQuantity32(TrimmedCopy(text), "spread leg quantity");
    if (TrimmedCopy(text).empty()) {
      MessageBox("Invalid quantity.  Setting quantity to 1.", "", plat::kMbOk);
      leg.quantity = "1";
    } else if (!value || *value >= 1000) {
      // A ratio too large for a quantity is over the maximum as well.
      MessageBox("Exceeds maximum value of 999.  Setting quantity to 1.", "", plat::kMbOk);
      leg.quantity = "1";
    }
  } else if (column == kColOpenClose || column == kColContraOpenClose) {
    // Only options carry open/close, so whatever is chosen on a stock leg turns back into "N/A".
    std::string &cell = column == kColOpenClose ? leg.openClose : leg.contraOpenClose;
    cell = IsOptionLegSymbol(leg.displaySymbol) ? text : "N/A";
  }
  ShowLegs();
}

// Deletes the leg, but only for a double click in the symbol column, so that double clicks in
// editable cells do no harm. A click below the last leg is ignored.
void COptionSpreadOrder::OnLegDoubleClick(int listId, int row, int column) {
  std::vector<SpreadTicketLeg> &legs = LegsOf(listId);
  if (column != kColSymbol || row < 0 || static_cast<size_t>(row) >= legs.size())
    return;
  legs.erase(legs.begin() + row);
  // The rows below moved up: what was selected is no longer what it was.
  SelectedOf(listId).clear();
  ShowLegs();
  // Short marks occur only on sell legs, so removing a buy cannot change whether a locate is
  // needed.
  if (listId == kSells)
    UpdateLocateControls();
  // Into the box before the refresh reads the boxes back.
  UpdateHedgeQuantity(m_model, m_view.TicketQuotes(), Destination());
  ShowHedgeQuantity();
  RefreshQuotes();
}

// Brings both lists into line with the model's legs. Rows are rebuilt only when their number
// changed; otherwise cells are compared one by one.
void COptionSpreadOrder::ShowLegs() {
  if (!HasSurface())
    return;
  for (const int id : {int(kBuys), int(kSells)}) {
    CSpreadLegList &list = ListOf(id);
    const std::vector<SpreadTicketLeg> &legs = LegsOf(id);
    // The same rows are written over in place: the refresh every few
    // seconds must not end the cell the user is typing in.
    if (list.GetItemCount() != static_cast<int>(legs.size())) {
      list.DeleteAllItems();
      for (size_t i = 0; i < legs.size(); ++i)
        list.InsertItem(static_cast<int>(i), legs[i].quantity);
    }
    for (size_t i = 0; i < legs.size(); ++i) {
      const SpreadTicketLeg &leg = legs[i];
      const int row = static_cast<int>(i);
      const std::pair<int, const std::string *> cells[] = {{kColQty, &leg.quantity},
                                                           {kColSymbol, &leg.displaySymbol},
                                                           {kColOpenClose, &leg.openClose},
                                                           {kColContraOpenClose, &leg.contraOpenClose},
                                                           {kColMid, &leg.mid},
                                                           {kColQuoteSymbol, &leg.quoteSymbol},
                                                           {kColShort, &leg.shortMark}};
      // Cells whose text already matches are not written, which keeps the periodic refresh from
      // touching rows that did not change.
      for (const auto &[column, text] : cells)
        if (list.GetItemText(row, column) != *text)
          list.SetItemText(row, column, *text);
    }
    list.RedrawRows();
  }
}

// Copies the controls into the model. Without a window it does nothing, so values set beforehand
// stand. The account proper, the underlying and the contra account proper are not read here; their
// own handlers and the loading methods keep them.
void COptionSpreadOrder::ReadBoxes() {
  if (!HasSurface())
    return;
  const plat::ControlSurface &s = Surface();
  m_model.limitPrice = s.GetText(kLimit);
  m_model.debit = s.GetCheck(kDebit) == plat::kBstChecked;
  m_model.credit = s.GetCheck(kCredit) == plat::kBstChecked;
  // The quantity boxes show thousands separators; their own reading takes
  // them.
  m_model.multiplier = m_multiplier.IsAttached() ? m_multiplier.GetValue() : 0;
  m_model.maxShow = m_maxShow.IsAttached() ? m_maxShow.GetValue() : 0;
  m_model.hedgeQuantity = m_hedge.IsAttached() ? m_hedge.GetValue() : 0;
  m_model.route = s.GetText(kRoute);
  m_model.timeInForce = s.GetText(kTif);
  m_model.allOrNone = s.GetCheck(kAllOrNone) == plat::kBstChecked;
  // A hidden cross box counts as unchecked. ApplyCrossMode and LayoutLists use the same test, so
  // all three agree on whether this is a cross.
  m_model.cross = s.IsVisible(kCross) && s.GetCheck(kCross) == plat::kBstChecked;
  m_model.facilitation = s.GetCheck(kFacilitation) == plat::kBstChecked;
  m_model.branchBox = s.GetText(kBranch);
  m_model.contraBranchBox = s.GetText(kContraBranch);
  m_model.accountBox = s.GetText(kAccount);
  m_model.contraAccountBox = s.GetText(kContraAccount);
  m_model.located = s.GetCheck(kLocated) == plat::kBstChecked;
  m_model.locateCode = s.GetText(kLocateCode);
}

// Writes back only part of what ReadBoxes reads. Route, time in force, multiplier, max show and
// the check boxes are not among it: code that changes those in the model must set the control too,
// as Clear and LoadSpread do, or the next ReadBoxes brings the old value back.
void COptionSpreadOrder::ShowBoxes() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kLimit, m_model.limitPrice);
  s.SetText(kBranch, m_model.branchBox);
  s.SetText(kContraBranch, m_model.contraBranchBox);
  s.SetText(kAccount, m_model.accountBox);
  s.SetText(kContraAccount, m_model.contraAccountBox);
  s.SetText(kMidpoint, m_model.midpointText);
  s.SetText(kMarket, m_model.m_strMarket);
  ShowHedgeQuantity();
  s.SetTitle(m_model.caption);
  ShowLegs();
}

// Empties the legs and prices and returns accounts, branches and time in force to their defaults.
// Model first, controls second, so it also serves a ticket without a window. The underlying is
// kept, since the default customer is looked up by it.
void COptionSpreadOrder::Clear() {
  m_model.buys.clear();
  m_model.sells.clear();
  m_model.limitPrice.clear();
  m_model.midpointText.clear();
  m_model.m_strMarket.clear();
  m_model.multiplier = 0;
  m_model.allOrNone = false;
  SpreadTicketStation &station = m_view.TicketStation();
  m_model.m_strAccount = station.GetDefaultCustomer(m_model.m_strUnderlying);
  m_model.accountBox = m_model.contraAccountBox = m_model.m_strAccount;
  m_model.m_strBranch = station.GetBranch();
  m_model.branchBox = m_model.contraBranchBox = m_model.m_strBranch;
  m_model.timeInForce = "DAY";
  m_model.m_bAccountChosen = m_model.m_bContraAccountChosen = false;
  m_model.m_strAccountFirm.clear();
  m_model.m_chAccountRule80a = ' ';
  m_model.m_mapCombinedOrders.clear();
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  s.SetText(kInstruction, "");
  // A zero the boxes' own format would leave blank.
  s.SetText(kShareQuantity, "0");
  s.SetText(kMultiplier, "0");
  s.SetCheck(kAllOrNone, plat::kBstUnchecked);
  s.SelectString(kTif, "DAY");
  // The emptied model must reach the boxes before OnRouteChanged, whose ReadBoxes would otherwise
  // fetch the old limit and accounts back.
  ShowBoxes();
  FillRoutes();
  OnRouteChanged();
  UpdateLocateControls();
}

// Asking for the same symbol leaves the ticket as it is, so showing it again keeps the legs. For a
// new symbol Clear runs first, while the old underlying is still set, and the default customer is
// then looked up again for the new one.
void COptionSpreadOrder::SetUnderlying(const std::string &symbol) {
  if (symbol == m_model.m_strUnderlying)
    return;
  Clear();
  m_model.m_strUnderlying = symbol;
  m_model.m_strAccount = m_view.TicketStation().GetDefaultCustomer(symbol);
  m_model.accountBox = m_model.contraAccountBox = m_model.m_strAccount;
  if (!HasSurface())
    return;
  // Set separately because ShowBoxes does not write the stock symbol box.
  Surface().SetText(kStockSymbol, symbol);
  ShowBoxes();
  UpdateLocateControls();
}

// Puts the account into both account boxes and marks both as chosen. Unlike OnAccountTyped and
// OnAccountPicked it does not pass the account on to the chain window, so an account coming from
// there is not sent back.
void COptionSpreadOrder::SetAccount(const std::string &account) {
  ReadBoxes();
  m_model.m_strAccount = account;
  m_model.accountBox = m_model.contraAccountBox = account;
  m_model.m_bAccountChosen = m_model.m_bContraAccountChosen = true;
  ShowBoxes();
}

// The ending of the destination decides what the ticket offers. "ISE" and "ISP" allow a cross and
// max show, "AUTOM" allows a cross labelled "QCC Cross", and any other allows neither.
// ApplyCrossMode then arranges the rest.
void COptionSpreadOrder::OnRouteChanged() {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // Stored first because Destination works from the model's route.
  m_model.route = TrimmedCopy(s.GetText(kRoute));
  const std::string destination = Destination();
  const bool facilitation = EndsWith(destination, "ISE") || EndsWith(destination, "ISP");
  const bool qcc = EndsWith(destination, "AUTOM");
  if (facilitation || qcc) {
    s.Show(kCross, true);
    s.SetText(kCross, qcc ? "QCC Cross" : "Cross");
  } else {
    // Unchecked as well as hidden, so that a cross from the previous route does not reappear when
    // the box is shown again.
    s.SetCheck(kCross, plat::kBstUnchecked);
    s.Show(kCross, false);
  }
  // ReadBoxes reads max show even when it is hidden, so a figure left behind would go into the
  // model for a route that does not offer it.
  if (!facilitation)
    s.SetText(kMaxShow, "0");
  for (const int id : {int(kMaxShowLabel), int(kMaxShow), int(kMaxShowSpin)})
    s.Show(id, facilitation);
  ApplyCrossMode();
}

void COptionSpreadOrder::OnCrossClicked() { ApplyCrossMode(); }

// Arranges the controls for one of three cases: no cross, a cross on an "ISE" or "ISP"
// destination, or one on "AUTOM". Each branch sets the controls that differ, since the previous
// case may have been either of the others. The model is read back at the end.
void COptionSpreadOrder::ApplyCrossMode() {
  plat::ControlSurface &s = Surface();
  const std::string destination = Destination();
  const bool cross = s.IsVisible(kCross) && s.GetCheck(kCross) == plat::kBstChecked;
  const bool facilitation = EndsWith(destination, "ISE") || EndsWith(destination, "ISP");
  const bool qcc = EndsWith(destination, "AUTOM");
  // These controls stay visible and are only greyed, whereas the contra controls below appear and
  // disappear.
  auto stockLeg = [&](bool enable) {
    for (const int id : {int(kStockGroup), int(kInstruction), int(kShareQuantity), int(kShareQuantitySpin),
                         int(kSharesLabel), int(kStockSymbol), int(kAddStock)})
      s.Enable(id, enable);
  };
  auto contra = [&](bool show) {
    for (const int id : {int(kContraAccount), int(kContraAccountLabel), int(kNote), int(kFacilitation)})
      s.Show(id, show);
  };
  if (!cross) {
    stockLeg(true);
    contra(false);
    s.Show(kContraBranch, false);
    s.Show(kContraBranchLabel, false);
    s.SetCheck(kFacilitation, plat::kBstUnchecked);
    s.SetText(kAccountLabel, "Customer");
    // The zero has to reach the box, not only the model: ReadBoxes below reads the hedge box even
    // while it is hidden and would bring the old quantity back.
    m_model.hedgeQuantity = 0;
    ShowHedgeQuantity();
    s.Show(kHedge, false);
    s.Show(kHedgeLabel, false);
    s.Show(kAllOrNone, true);
    s.Enable(kTif, true);
    s.Show(kAutoExecute, false);
    s.Show(kAutoExecutePrice, false);
  } else if (facilitation) {
    stockLeg(true);
    contra(true);
    s.SetText(kAccountLabel, "Originator");
    m_model.hedgeQuantity = 0;
    ShowHedgeQuantity();
    s.Show(kHedge, false);
    s.Show(kHedgeLabel, false);
    // Max show does not apply to a cross, so it is zeroed before it is hidden; the hidden box is
    // still read.
    s.SetText(kMaxShow, "0");
    s.Show(kMaxShow, false);
    s.Show(kMaxShowSpin, false);
    s.Show(kMaxShowLabel, false);
    const bool picksBranch = m_view.TicketStation().CanTradeAccount("");
    s.Show(kContraBranch, picksBranch);
    s.Show(kContraBranchLabel, picksBranch);
    s.Show(kAllOrNone, true);
    s.Enable(kTif, true);
    s.Show(kAutoExecute, false);
    s.Show(kAutoExecutePrice, false);
  } else if (qcc) {
    // In this mode stock is not entered as a leg: the hedge quantity and the auto-execute price
    // take its place. All or None is cleared and the time in force is fixed to DAY, so neither can
    // carry over an earlier choice.
    stockLeg(false);
    contra(false);
    s.Show(kContraBranch, false);
    s.Show(kContraBranchLabel, false);
    s.SetCheck(kFacilitation, plat::kBstUnchecked);
    s.SetText(kAccountLabel, "Customer");
    s.Show(kHedge, true);
    s.Show(kHedgeLabel, true);
    s.SetText(kMaxShow, "0");
    s.Show(kMaxShow, false);
    s.Show(kMaxShowSpin, false);
    s.Show(kMaxShowLabel, false);
    s.SetCheck(kAllOrNone, plat::kBstUnchecked);
    s.Show(kAllOrNone, false);
    s.SelectString(kTif, "DAY");
    s.Enable(kTif, false);
    s.Show(kAutoExecute, true);
    s.Show(kAutoExecutePrice, true);
  }
  // Picks up the checks and texts changed above. The hedge quantity is worked out only afterwards,
  // because this read overwrites it with what the box holds.
  ReadBoxes();
  UpdateHedgeQuantity(m_model, m_view.TicketQuotes(), destination);
  ShowHedgeQuantity();
  // Checking or clearing the cross shows or hides the contra open/close column, so the column
  // widths must be shared out again.
  if (m_initialised) {
    const plat::Size client = s.GetClientSize();
    LayoutLists(client.cx, client.cy);
  }
}

// Equal values are not written again, which leaves the box in peace while the timer refreshes and
// the trader types.
void COptionSpreadOrder::ShowHedgeQuantity() {
  if (!m_hedge.IsAttached() || m_hedge.GetValue() == m_model.hedgeQuantity)
    return;
  // A zero the box's own format would leave blank.
  if (m_model.hedgeQuantity == 0)
    Surface().SetText(kHedge, "0");
  else
    m_hedge.SetValue(m_model.hedgeQuantity);
}

// Takes the text as it stands, blanks included; OnAccountLeft trims it when the box loses the
// focus. Typing the default customer does not count as a choice, so m_bAccountChosen is set only
// for another account.
void COptionSpreadOrder::OnAccountTyped() {
  const std::string text = Surface().GetText(kAccount);
  m_model.m_strAccount = m_model.accountBox = text;
  SpreadTicketStation &station = m_view.TicketStation();
  if (text != station.GetDefaultCustomer(m_model.m_strUnderlying)) {
    station.AddCustomerToLists(text);
    m_model.m_bAccountChosen = true;
  }
  if (m_chain)
    m_chain->TakeAccount(text);
  UpdateLocateControls(text);
}

void COptionSpreadOrder::OnAccountPicked() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kAccount);
  if (picked < 0)
    return;
  // Read from the list item, because a combo box may still hold the old text in its edit field
  // while it reports a new selection. UpdateLocateControls gets the account passed in for the same
  // reason.
  const std::string account = s.GetItemText(kAccount, picked);
  m_model.m_bAccountChosen = true;
  m_model.m_strAccount = m_model.accountBox = account;
  if (m_chain)
    m_chain->TakeAccount(account);
  UpdateLocateControls(account);
}

void COptionSpreadOrder::OnAccountLeft() {
  // The box keeps what was typed; the account is without its blanks.
  m_model.accountBox = Surface().GetText(kAccount);
  m_model.m_strAccount = TrimmedCopy(m_model.accountBox);
  if (m_chain)
    m_chain->TakeAccount(m_model.m_strAccount);
}

void COptionSpreadOrder::OnContraAccountTyped() {
  const std::string text = Surface().GetText(kContraAccount);
  m_model.m_strContraAccount = m_model.contraAccountBox = text;
  if (text != m_view.TicketStation().GetDefaultCustomer(m_model.m_strUnderlying))
    m_model.m_bContraAccountChosen = true;
}

void COptionSpreadOrder::OnContraAccountPicked() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kContraAccount);
  if (picked < 0)
    return;
  m_model.contraAccountBox = s.GetItemText(kContraAccount, picked);
  m_model.m_bContraAccountChosen = true;
}

void COptionSpreadOrder::UpdateLocateControls() {
  if (HasSurface())
    UpdateLocateControls(Surface().GetText(kAccount));
}

// Shows the locate controls only if a sell leg is marked short, the account is not blank and the
// customer's facts call for a locate. In all other cases they are hidden and emptied. The shorter
// overload takes the account from its box.
void COptionSpreadOrder::UpdateLocateControls(const std::string &typed) {
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  const bool shortLeg = std::any_of(m_model.sells.begin(), m_model.sells.end(), [](const SpreadTicketLeg &leg) {
    return leg.shortMark == "T" || leg.shortMark == "X";
  });
  const std::string account = TrimmedCopy(typed);
  std::optional<SpreadCustomerFacts> facts;
  // The customer lookup may add an entry, so it is made only when a short leg and an account give
  // reason for it.
  if (shortLeg && !account.empty())
    facts = m_view.TicketChecks().FindOrAddKtwCustomer(account);
  if (facts && facts->needsLocate) {
    // The default check is applied only as the box appears. Later calls find it visible and leave
    // the trader's own setting alone.
    if (!s.IsVisible(kLocated)) {
      s.Show(kLocated, true);
      s.SetCheck(kLocated,
                 dov::GetIniInt("Input", "DefaultToLocated", 0) == 1 ? plat::kBstChecked : plat::kBstUnchecked);
    }
    s.Show(kLocateLabel, true);
    s.Show(kLocateCode, true);
    s.ResetContent(kLocateCode);
    const std::string locates = m_view.TicketSends().GetUserLocates();
    size_t start = 0;
    // Splits the codes at '|' and drops empty ones: "A1||B2" gives A1 and B2. The <= lets a text
    // that ends in a bar run one last round with an empty piece; start is then equal to the size,
    // which substr still accepts.
    while (start <= locates.size()) {
      const size_t bar = locates.find('|', start);
      const std::string code = locates.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
      if (!code.empty())
        s.AddString(kLocateCode, code);
      if (bar == std::string::npos)
        break;
      start = bar + 1;
    }
    return;
  }
  // Cleared as well as hidden, since ReadBoxes takes the located check and the code whether or not
  // they can be seen.
  s.SetCheck(kLocated, plat::kBstUnchecked);
  for (const int id : {int(kLocated), int(kLocateLabel), int(kLocateCode)})
    s.Show(id, false);
  s.ResetContent(kLocateCode);
  s.SetText(kLocateCode, "");
}

// Moves the focus to the control that the send result names. The row is not used: a problem in a
// leg leads to its list as a whole. A control missing from the table leaves the focus where it is.
void COptionSpreadOrder::FocusOf(SpreadTicketControl control, int) {
  static const std::pair<SpreadTicketControl, int> kFocus[] = {
      {SpreadTicketControl::Price, kLimit},           {SpreadTicketControl::Multiplier, kMultiplier},
      {SpreadTicketControl::Branch, kBranch},         {SpreadTicketControl::ContraBranch, kContraBranch},
      {SpreadTicketControl::Account, kAccount},       {SpreadTicketControl::ContraAccount, kContraAccount},
      {SpreadTicketControl::LocateCode, kLocateCode}, {SpreadTicketControl::HedgeQuantity, kHedge},
      {SpreadTicketControl::BuysList, kBuys},         {SpreadTicketControl::SellsList, kSells},
  };
  for (const auto &[which, id] : kFocus)
    if (which == control)
      Surface().SetFocus(id);
}

// Reads the boxes, hands the model and the view's services to the shared send function and shows
// the model as it comes back. The focus then goes to the control at fault, or to the buy list if
// the verdict is good. It needs the window, because the focus is set without a test for it.
SpreadSendResult COptionSpreadOrder::OnSend() {
  ReadBoxes();
  SpreadTicketPorts ports{.station = m_view.TicketStation(),
                          .checks = m_view.TicketChecks(),
                          .engine = m_view.TicketEngine(),
                          .quotes = m_view.TicketQuotes(),
                          .sends = m_view.TicketSends(),
                          .notices = *this,
                          .ids = m_view.TicketIds(),
                          .localCredit = m_view.TicketLocalCredit(),
                          .creditServer = m_view.TicketCreditServer(),
                          .settings = m_view.TicketSettings()};
  // Replaces the view's value with the setting that OnInitDialog read; a later change to the
  // settings file takes effect only with a new window.
  ports.settings.checkForOpenOrderOppositeSide = m_checkOpenOrderOppositeSide;
  SpreadTicketVerdict verdict;
  const SpreadSendResult result = OnBnClickedButtonSend(m_model, ports, &verdict);
  ShowBoxes();
  UpdateLocateControls();
  if (!verdict.ok)
    FocusOf(verdict.focus, verdict.row);
  else
    Surface().SetFocus(kBuys);
  return result;
}

// For loading: adds the leg if its side does not hold the symbol yet, otherwise only completes it.
// An existing leg keeps its quantity, and blank open/close texts leave its own alone. LoadSpread
// relies on this to merge the two parties of a cross into one row.
void COptionSpreadOrder::AddOrUpdateLeg(const std::string &symbol, char side, int32_t quantity,
                                        const std::string &openClose, const std::string &contraOpenClose) {
  std::vector<SpreadTicketLeg> &legs = side == '1' ? m_model.buys : m_model.sells;
  auto held = [&] {
    return std::find_if(legs.begin(), legs.end(),
                        [&](const SpreadTicketLeg &leg) { return leg.quoteSymbol == symbol; });
  };
  if (held() == legs.end())
    AddLeg(symbol, side, quantity, openClose, contraOpenClose);
  // Searched again because AddLeg may have refused the leg, and because its push_back can
  // invalidate earlier iterators.
  const auto found = held();
  if (found == legs.end())
    return;
  if (!openClose.empty())
    found->openClose = openClose;
  if (!contraOpenClose.empty())
    found->contraOpenClose = contraOpenClose;
  if (side == '5')
    found->shortMark = "T";
  else if (side == '6')
    found->shortMark = "X";
  ShowLegs();
}

// Sorted and without duplicates, as CellLookOf's binary search and Select's insertion expect. The
// list also becomes the active one, so the leg buttons act on these rows.
void COptionSpreadOrder::SelectLegRows(int listId, std::vector<int> rows) {
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  SelectedOf(listId) = std::move(rows);
  m_model.m_bBuyListActive = listId == kBuys;
}

// Gives a leg another series while its ratio, open/close and mid stay as they are. The leg is
// written only after all checks have passed, so a refusal leaves it unchanged. The return value
// tells a duplicate from other refusals, which StepAlongChain needs for its messages.
int COptionSpreadOrder::ReplaceLegSymbol(char side, int row, const std::string &display) {
  if ((side != '1' && side != '2') || display.empty())
    return kNotReplaced;
  std::vector<SpreadTicketLeg> &legs = side == '1' ? m_model.buys : m_model.sells;
  if (row < 0 || static_cast<size_t>(row) >= legs.size())
    return kNotReplaced;
  SpreadTicketLeg &leg = legs[static_cast<size_t>(row)];
  // Tested before the search for duplicates, which would otherwise find this very leg and report
  // it as one.
  if (leg.displaySymbol == display)
    return kNotReplaced;
  auto shown = [&](const std::vector<SpreadTicketLeg> &list) {
    return std::any_of(list.begin(), list.end(), [&](const SpreadTicketLeg &l) { return l.displaySymbol == display; });
  };
  if (shown(m_model.buys) || shown(m_model.sells))
    return kAlreadyALeg;
  std::string quoteSymbol = display;
  std::replace(quoteSymbol.begin(), quoteSymbol.end(), ' ', '_');
  // Finding the new series subscribes it; the old one is no longer asked for.
  if (!m_view.TicketQuotes().FindLeg(quoteSymbol))
    return kNotReplaced;
  leg.displaySymbol = display;
  leg.quoteSymbol = quoteSymbol;
  UpdateHedgeQuantity(m_model, m_view.TicketQuotes(), Destination());
  ShowHedgeQuantity();
  ShowLegs();
  return kReplaced;
}

// Moves each selected leg of the active list to the next strike or expiration. With strikes 50, 55
// and 60 and 55 already a leg, raising the 50 tries 55, is told it is a leg and goes on to 60. An
// empty answer from the chain ends that row without a message.
void COptionSpreadOrder::StepAlongChain(int direction, bool expiration) {
  if (!m_chain)
    return;
  const int listId = ActiveList();
  const char side = listId == kBuys ? '1' : '2';
  std::vector<int> rows = SelectedOf(listId);
  std::string report;
  for (const int row : rows) {
    const std::vector<SpreadTicketLeg> &legs = LegsOf(listId);
    if (row < 0 || static_cast<size_t>(row) >= legs.size())
      continue;
    // The chain may fill this in when it steps the expiration. It is reported only if the
    // replacement succeeds, gathered with those of the other rows into one message.
    std::string note;
    auto next = [&](const std::string &display) {
      return expiration ? m_chain->GetNextExpirationSymbol(display, direction, note)
                        : m_chain->GetNextStrikeSymbol(display, direction);
    };
    std::string candidate = next(legs[static_cast<size_t>(row)].displaySymbol);
    // Series that are legs already are stepped over; at most one step per
    // series the chain lists, so a chain that answers in circles ends too.
    for (int steps = 0; !candidate.empty() && steps < 10000; ++steps) {
      const int rc = ReplaceLegSymbol(side, row, candidate);
      if (rc == kReplaced) {
        if (!note.empty())
          report += (report.empty() ? "" : "\n") + note;
        break;
      }
      // The same symbol coming back means the end of the chain. The last refusal then picks the
      // message: at 55 with 60 the highest and a leg, it says there already is a leg. At 60 itself
      // the candidate equals the leg, which is refused as unchanged and reported as the highest
      // strike.
      const std::string after = next(candidate);
      if (after != candidate) {
        candidate = after;
        continue;
      }
      const bool lower = direction < 0;
      std::string text;
      std::string title = "Option Spread Error";
      if (rc == kAlreadyALeg) {
        text = expiration ? "Cannot change expiration because there already is an option leg for that series."
               : lower    ? "Cannot reduce strike because there already is an option leg for that series."
                          : "Cannot increase strike because there already is an option leg for that series.";
      } else if (expiration) {
        text = lower ? "Already at the earliest expiration for this strike."
                     : "Already at the latest expiration for this strike.";
        title = lower ? "Earliest Expiration" : "Latest Expiration";
      } else {
        text = lower ? "Already at the lowest strike for this expiration."
                     : "Already at the highest strike for this expiration.";
        title = lower ? "Lowest Strike" : "Highest Strike";
      }
      MessageBox(text, title, plat::kMbOk | plat::kMbIconInformation);
      break;
    }
  }
  if (!report.empty())
    MessageBox("Some items were changed:\n" + report, "Option changed", plat::kMbOk | plat::kMbIconInformation);
  if (HasSurface())
    Surface().SetFocus(listId);
}

void COptionSpreadOrder::OnStepStrike(int direction) { StepAlongChain(direction, false); }

void COptionSpreadOrder::OnStepExpiration(int direction) { StepAlongChain(direction, true); }

void COptionSpreadOrder::OnCallPut() {
  const int listId = ActiveList();
  const char side = listId == kBuys ? '1' : '2';
  // A copy, so the rows walked here stay fixed whatever happens to the selection while a message
  // box is open.
  const std::vector<int> rows = SelectedOf(listId);
  for (const int row : rows) {
    const std::vector<SpreadTicketLeg> &legs = LegsOf(listId);
    if (row < 0 || static_cast<size_t>(row) >= legs.size())
      continue;
    std::string display = legs[static_cast<size_t>(row)].displaySymbol;
    // A symbol with neither word comes out unchanged, and ReplaceLegSymbol refuses it as being the
    // same.
    if (display.find("CALL") != std::string::npos)
      ReplaceAll(display, "CALL", "PUT");
    else
      ReplaceAll(display, "PUT", "CALL");
    if (ReplaceLegSymbol(side, row, display) < 0)
      MessageBox("Cannot change option leg because new option leg already exists.", "Option Spread Error",
                 plat::kMbOk | plat::kMbIconError);
  }
  if (!rows.empty() && HasSurface())
    Surface().SetFocus(listId);
}

// Moves the selected legs one by one to the other list. They are added with code '1' or '2', so a
// short mark does not travel along. Rows beyond the current legs are dropped first, as a selection
// can outlive its legs.
void COptionSpreadOrder::OnMoveToOtherSide() {
  const int source = ActiveList();
  const int target = source == kBuys ? kSells : kBuys;
  const char side = source == kBuys ? '2' : '1';
  std::vector<int> &selected = SelectedOf(source);
  std::vector<SpreadTicketLeg> &legs = LegsOf(source);
  selected.erase(std::remove_if(selected.begin(), selected.end(),
                                [&](int row) { return row < 0 || static_cast<size_t>(row) >= legs.size(); }),
                 selected.end());
  if (selected.empty())
    return;
  std::vector<int> moved;
  // With rows {0, 2} selected, taking row 0 turns the 2 into a 1, where the third leg now stands.
  // Without that shift the loop would take a wrong leg or run past the end.
  while (!selected.empty()) {
    const int row = selected.front();
    selected.erase(selected.begin());
    // The rows after the taken one move up.
    for (int &later : selected)
      if (later > row)
        --later;
    // The leg is copied and removed before it is added: AddLeg would refuse it as a duplicate
    // while it is still listed, and any leg at all while there are four.
    const SpreadTicketLeg leg = legs[static_cast<size_t>(row)];
    legs.erase(legs.begin() + row);
    std::string quoteSymbol = leg.displaySymbol;
    std::replace(quoteSymbol.begin(), quoteSymbol.end(), ' ', '_');
    const dov::NumberOr<int32_t> ratio = dov::ReadQuantity32(TrimmedCopy(leg.quantity), "spread leg quantity");
    // An unreadable ratio is logged and passed on as 0, for which AddLeg uses its default.
    if (!ratio)
      BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder: %s", ratio.error().Describe().c_str());
    AddLeg(quoteSymbol, side, ratio ? *ratio : 0, leg.openClose, leg.contraOpenClose);
    moved.push_back(static_cast<int>(LegsOf(target).size()) - 1);
  }
  ShowLegs();
  // Only the last leg moved is selected in the target list, whatever the number moved.
  SelectLegRows(target, {moved.empty() ? std::vector<int>{} : std::vector<int>{moved.back()}});
  if (HasSurface())
    Surface().SetFocus(target);
}

// Turns the whole spread round. All legs are noted with their new side first, then both lists are
// emptied and the legs added again; going leg by leg would run into AddLeg's checks for duplicates
// and for the maximum of four.
void COptionSpreadOrder::OnSwapSides() {
  struct Moved {
    std::string symbol;
    char side;
    int32_t ratio;
    std::string openClose;
    std::string contraOpenClose;
  };
  std::vector<Moved> moved;
  for (const int listId : {int(kBuys), int(kSells)})
    for (const SpreadTicketLeg &leg : LegsOf(listId)) {
      std::string quoteSymbol = leg.displaySymbol;
      std::replace(quoteSymbol.begin(), quoteSymbol.end(), ' ', '_');
      const dov::NumberOr<int32_t> ratio = dov::ReadQuantity32(TrimmedCopy(leg.quantity), "spread leg quantity");
      if (!ratio)
        BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder: %s", ratio.error().Describe().c_str());
      moved.push_back(
          {quoteSymbol, listId == kBuys ? '2' : '1', ratio ? *ratio : 0, leg.openClose, leg.contraOpenClose});
    }
  m_model.buys.clear();
  m_model.sells.clear();
  m_buys.m_selected.clear();
  m_sells.m_selected.clear();
  for (const Moved &leg : moved)
    AddLeg(leg.symbol, leg.side, leg.ratio, leg.openClose, leg.contraOpenClose);
  // The old limit belonged to the opposite spread. It is cleared after the AddLeg calls, whose
  // ReadBoxes would restore it from the box, and SetDebitCredit empties the box before
  // RefreshQuotes reads it.
  m_model.limitPrice.clear();
  SetDebitCredit(false, false);
  ShowLegs();
  RefreshQuotes();
  // Comes after the refresh, because that reads the hedge quantity back from its box.
  UpdateHedgeQuantity(m_model, m_view.TicketQuotes(), Destination());
  ShowBoxes();
}

// Sets the model and, with a window, the limit text and both checks. The checks are written last:
// should the new text run OnLimitChanged, its choice of debit or credit is overridden by the one
// passed in.
void COptionSpreadOrder::SetDebitCredit(bool debit, bool credit) {
  m_model.debit = debit;
  m_model.credit = credit;
  if (!HasSurface())
    return;
  Surface().SetText(kLimit, m_model.limitPrice);
  Surface().SetCheck(kDebit, debit ? plat::kBstChecked : plat::kBstUnchecked);
  Surface().SetCheck(kCredit, credit ? plat::kBstChecked : plat::kBstUnchecked);
}

void COptionSpreadOrder::OnLimitChanged() {
  plat::ControlSurface &s = Surface();
  // Only the three fields that the price rule works on are read here; the other boxes wait for the
  // next ReadBoxes.
  m_model.limitPrice = s.GetText(kLimit);
  m_model.debit = s.GetCheck(kDebit) == plat::kBstChecked;
  m_model.credit = s.GetCheck(kCredit) == plat::kBstChecked;
  OnLimitPriceChanged(m_model);
  // The checks only: writing the text back would move the caret.
  s.SetCheck(kDebit, m_model.debit ? plat::kBstChecked : plat::kBstUnchecked);
  s.SetCheck(kCredit, m_model.credit ? plat::kBstChecked : plat::kBstUnchecked);
}

// Combines existing single orders into a spread, each with ratio 1. Fewer than two make no spread,
// and the ticket is then left as it was. The price and the debit or credit choice are left for the
// trader.
void COptionSpreadOrder::LoadOrders(const std::vector<SpreadTicketOrder> &orders) {
  if (orders.size() < 2)
    return;
  Clear();
  for (const SpreadTicketOrder &order : orders) {
    const std::string side = TrimmedCopy(order.sideText);
    // A zero character means the order has no open/close; it becomes an empty string, so AddLeg
    // takes the default.
    const std::string openClose = order.openClose ? std::string(1, order.openClose) : std::string();
    AddOrUpdateLeg(order.symbol, GetFixSideCode(side.c_str()), 1, openClose, "");
    // Records which order a leg came from, by symbol. Clear empties this map, so it has to run
    // before the loop.
    m_model.m_mapCombinedOrders[order.symbol] = order.order;
  }
  SetDebitCredit(false, false);
  RefreshQuotes();
}

// Fills the ticket from an existing spread. The model comes first, then the boxes, then the route,
// and the cross last, because each later step reads back what the earlier ones have put in place.
void COptionSpreadOrder::LoadSpread(const SpreadTicketSpread &spread) {
  Clear();
  // Leg quantities are totals, so dividing by the spread quantity gives the ratio: 20 contracts in
  // a spread of 10 make 2. A quantity of zero counts as 1 to avoid a division by zero.
  const int32_t base = spread.quantity == 0 ? 1 : spread.quantity;
  bool cross = false;
  for (const SpreadTicketSpreadLeg &leg : spread.legs) {
    std::string side = leg.sideText;
    // The side text doubles as the cross flag: "BUY CROSS" marks the spread as a cross and leaves
    // "BUY" once it is trimmed.
    if (ReplaceAll(side, "CROSS", "") > 0)
      cross = true;
    side = TrimmedCopy(side);
    // A two-character value starting with '2' marks a leg of the contra party and one starting
    // with '1' a leg of the first party. Other two-character values are skipped, and a value of
    // any other length counts as the first party.
    const std::string party = FindTokenValueString("SC", leg.customerExtra);
    const bool contra = party.size() == 2 && party[0] == '2';
    if (party.size() == 2 && party[0] != '1' && party[0] != '2')
      continue;
    const int32_t ratio = leg.quantity / base;
    const std::string openClose = leg.openClose ? std::string(1, leg.openClose) : std::string();
    const char code = GetFixSideCode(side.c_str());
    // The contra party holds the other side of the same series, so its side is turned round and
    // its open/close goes into the contra column. A first-party buy with "O" and a contra sell of
    // that symbol with "C" thus become one buy row showing O and C.
    if (contra)
      AddOrUpdateLeg(leg.symbol, code == '1' ? '2' : '1', ratio, "", openClose);
    else
      AddOrUpdateLeg(leg.symbol, code, ratio, openClose, "");
  }
  m_model.m_strBranch = m_model.branchBox = spread.branch;
  m_model.multiplier = spread.quantity;
  m_model.limitPrice = spread.priceText;
  bool debit = false;
  bool credit = false;
  // The sign of the price becomes the radio choice: "-1.25" is shown as 1.25 Debit, "0.80" as 0.80
  // Credit. Zero, blank or unreadable text leaves both unchecked.
  if (!spread.priceText.empty() && spread.priceText[0] == '-') {
    m_model.limitPrice = spread.priceText.substr(1);
    debit = true;
  } else if (!TrimmedCopy(spread.priceText).empty()) {
    const dov::NumberOr<double> price = dov::ReadPrice(TrimmedCopy(spread.priceText), "spread price");
    if (!price)
      BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder::LoadSpread: %s", price.error().Describe().c_str());
    credit = price && *price > 0;
  }
  SetDebitCredit(debit, credit);
  m_model.m_strAccount = m_model.accountBox = spread.customer;
  m_model.m_bAccountChosen = true;
  m_model.m_strUnderlying = spread.underlying;
  if (!HasSurface())
    return;
  plat::ControlSurface &s = Surface();
  // The multiplier and stock symbol are set here because ShowBoxes writes neither, and the
  // multiplier would be read back with its old value.
  s.SetText(kMultiplier, std::to_string(spread.quantity));
  s.SetText(kStockSymbol, spread.underlying);
  // The route change reads the boxes back: they show the spread's first.
  ShowBoxes();
  // The route whose destination is the spread's; none: the first offered.
  std::string route;
  for (const std::string &name : m_routes)
    if (TrimmedCopy(m_view.TicketChecks().ResolveDestination(name, spread.underlying)) == spread.destination) {
      route = name;
      break;
    }
  s.SelectString(kRoute, route);
  OnRouteChanged();
  // Only now, since OnRouteChanged decides whether the cross box is offered at all and clears it
  // if not.
  if (cross) {
    s.SetCheck(kCross, plat::kBstChecked);
    ApplyCrossMode();
    // Set after ApplyCrossMode, whose ReadBoxes takes the contra fields from boxes that do not
    // show them yet; ShowBoxes below writes them.
    m_model.m_strContraAccount = m_model.contraAccountBox = spread.contraCustomer;
    m_model.m_strContraBranch = m_model.contraBranchBox = spread.contraBranch;
    m_model.m_bContraAccountChosen = true;
    s.SetCheck(kFacilitation, spread.crossType == "2" ? plat::kBstChecked : plat::kBstUnchecked);
  }
  // The text is compared as well, because a combo box's string search can settle for an entry that
  // merely begins with the wanted text. A value the list lacks falls back to IOC. This and the All
  // or None check follow ApplyCrossMode, which can change both.
  if (spread.timeInForce.empty() || s.SelectString(kTif, spread.timeInForce) < 0 ||
      s.GetText(kTif) != spread.timeInForce)
    s.SelectString(kTif, "IOC");
  s.SetCheck(kAllOrNone, spread.allOrNone ? plat::kBstChecked : plat::kBstUnchecked);
  ShowBoxes();
  RefreshQuotes();
}

// Replaces the ticket's legs with those given. The underlying is taken from the first accepted leg
// that names one; if none does, it ends up blank.
void COptionSpreadOrder::LoadMultileg(const std::vector<SpreadTicketMultilegLeg> &legs) {
  Clear();
  std::string underlying;
  for (const SpreadTicketMultilegLeg &leg : legs) {
    // The ratio is whole; a leg whose ratio no quantity holds is refused,
    // not narrowed.
    if (!(leg.ratio >= 0 && leg.ratio < 2147483648.0)) {
      BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder::LoadMultileg: ratio %g of %s refused", leg.ratio,
                leg.symbol.c_str());
      continue;
    }
    AddOrUpdateLeg(leg.symbol, leg.side, static_cast<int32_t>(leg.ratio), "", "");
    if (underlying.empty())
      underlying = leg.underlying;
  }
  m_model.m_strUnderlying = underlying;
  if (HasSurface())
    Surface().SetText(kStockSymbol, underlying);
  RefreshQuotes();
}

// Exports buys first, then sells. A leg without a quote or with an unreadable ratio is left out
// while the rest still go. Short sells are exported with the plain sell code '2'.
void COptionSpreadOrder::OnAddToQuoteWatch() {
  SpreadQuoteWatchView *watches = m_view.TicketQuoteWatches();
  if (!watches || !HasSurface())
    return;
  std::vector<QuoteWatchExportLeg> legs;
  for (const int listId : {int(kBuys), int(kSells)})
    for (const SpreadTicketLeg &leg : LegsOf(listId)) {
      if (!m_view.TicketQuotes().FindLeg(leg.quoteSymbol))
        continue;
      const dov::NumberOr<int32_t> ratio = dov::ReadQuantity32(TrimmedCopy(leg.quantity), "spread leg quantity");
      if (!ratio) {
        BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder::OnAddToQuoteWatch: %s",
                  ratio.error().Describe().c_str());
        continue;
      }
      legs.push_back({.side = listId == kBuys ? '1' : '2', .ratio = *ratio, .quoteSymbol = leg.quoteSymbol});
    }
  ExportSpreadToQuoteWatch(*this, kQuoteWatch, legs, *watches);
}

OptionSpreadTicketKeeper::OptionSpreadTicketKeeper(plat::WindowServices &services, SpreadTicketWindowView &view,
                                                   std::function<plat::WindowId()> owner)
    : m_services(services), m_view(view), m_owner(std::move(owner)) {}

OptionSpreadTicketKeeper::~OptionSpreadTicketKeeper() = default;

// Creates the ticket on the first call and reuses it afterwards, hidden or not. An empty
// underlying shows it as it was left; a different one clears it through SetUnderlying.
bool OptionSpreadTicketKeeper::Open(const std::string &underlying) {
  if (!m_ticket) {
    // Held locally until Create succeeds, so a failure leaves m_ticket empty and the next call
    // tries again.
    auto made = std::make_unique<COptionSpreadOrder>(m_services, m_view);
    if (!made->Create(m_owner ? m_owner() : 0))
      return false;
    m_ticket = std::move(made);
  }
  if (!underlying.empty())
    m_ticket->SetUnderlying(underlying);
  m_ticket->ShowWindow(plat::kSwShowNormal);
  return true;
}

bool OptionSpreadTicketKeeper::OpenFromOrders(const std::string &underlying,
                                              const std::vector<SpreadTicketOrder> &orders) {
  // Checked before Open, so that too few orders neither create nor show a ticket nor clear the one
  // in use.
  if (orders.size() < 2)
    return false;
  if (!Open(underlying))
    return false;
  m_ticket->LoadOrders(orders);
  return true;
}

// Makes the ticket available as a window kind. A request holds either orders to combine or just an
// underlying. The handler uses the tickets view without a null test and so depends on the need
// declared for it below.
void RegisterOptionSpreadWindows(WindowKinds &kinds) {
  kinds.Add(kOptionSpreadOrderKind,
            {.open =
                 [](WindowContext &context, const std::variant<std::string, SpreadTicketLoad> &request) {
                   OptionSpreadTickets *tickets = context.Find<OptionSpreadTickets>();
                   if (const auto *load = std::get_if<SpreadTicketLoad>(&request))
                     return WindowAnswer<>{.opened = tickets->OpenFromOrders(load->underlying, load->orders)};
                   return WindowAnswer<>{.opened = tickets->Open(std::get<std::string>(request))};
                 },
             .needs = NeedsViews<OptionSpreadTickets>()});
}

} // namespace qel
