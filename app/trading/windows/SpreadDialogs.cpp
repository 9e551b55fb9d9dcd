/*
 * Runs two modal choosers over the day's spreads and leaves the user's choice in public members
 * for the caller to read after OK. On opening, a dialog takes one filtered snapshot from its view
 * into m_listed and fills the drop list in the same order, so the selected index is also the index
 * into m_listed. The change-customer dialog also shows the picked spread's legs in an editable
 * list, whose cells are the working copy until OK reads them back. OK stores the results and calls
 * EndDialog once its checks pass; a refusal returns early and leaves the dialog open.
 */
#include "app/trading/windows/SpreadDialogs.h"

#include <fmt/printf.h>

#include "libdov/settings/IniSettings.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/controls/InPlaceEdit.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr const char *kSpreadDlgPickOne = "Please Select a Spread.";
constexpr uint32_t kSpreadDlgErrorBox = plat::kMbOk | plat::kMbIconError;

// Fills the drop list with the listings' texts and preselects the
// document's current spread when it is among them.
template <class TextOf>
void SpreadDlgFillList(plat::ControlSurface &s, int id, const std::vector<SpreadListing> &listed, TextOf textOf) {
  // Row i must stand for listed[i], because SpreadDlgPicked turns the row number straight back
  // into an index. If several listings are marked current, the last one wins: marks at 1 and 2
  // leave row 2 selected.
  s.ResetContent(id);
  for (size_t i = 0; i < listed.size(); ++i) {
    s.AddString(id, textOf(listed[i]));
    if (listed[i].current)
      s.SetCurSel(id, static_cast<int>(i));
  }
}

// The picked listing; none picked: the box, the focus on the list.
std::optional<size_t> SpreadDlgPicked(plat::CWndModel &dialog, int id, const std::vector<SpreadListing> &listed) {
  const int picked = dialog.Surface().GetCurSel(id);
  // A negative index means no selection. The upper bound keeps the index inside the vector and
  // also covers an empty list.
  if (picked < 0 || static_cast<size_t>(picked) >= listed.size()) {
    dialog.MessageBox(kSpreadDlgPickOne, "QEL", kSpreadDlgErrorBox);
    dialog.Surface().SetFocus(id);
    return std::nullopt;
  }
  return static_cast<size_t>(picked);
}

// An option leg with a letter other than 'O' or 'C' gets an empty cell; a leg that is not an
// option gets N/A whatever its letter.
std::string SpreadDlgOpenCloseText(const SpreadLegListing &leg) {
  if (!leg.option)
    return CSpreadChangeCust::kNotApplicable;
  if (leg.openClose == 'O')
    return "Open";
  if (leg.openClose == 'C')
    return "Close";
  return {};
}

} // namespace

// Keeps the view's order and moves the kept spreads out of the temporary vector that ListSpreads
// returned. The branch test comes first, so a spread of a foreign branch is dropped by a "no" to
// the account question whatever its leaves.
std::vector<SpreadListing> ChooseListedSpreads(SpreadChooserView &view, bool openOnly) {
  std::vector<SpreadListing> listed;
  std::optional<bool> allAccounts; // asked once, and only when a spread needs it
  for (SpreadListing &spread : view.ListSpreads()) {
    if (!view.IsMyBranch(spread.branch)) {
      if (!allAccounts)
        allAccounts = view.CanTradeAccount("");
      if (!*allAccounts)
        continue;
    }
    if (openOnly && spread.leaves <= 0)
      continue;
    listed.push_back(std::move(spread));
  }
  return listed;
}

// ---- CCancelSpreadOrder

const plat::DialogTemplate &CCancelSpreadOrder::Template() {
  // Built on the first call and kept from then on, so the returned reference stays valid after the
  // base constructor has used it.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Cancel A Spread";
    t.cx = 170;
    t.cy = 70;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Spread Name", 6, 4, 158, 32),
        Ctl(kSpreadList, ControlKind::kDropList, "", 14, 16, 142, 80, plat::kCsVScroll),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 26, 48, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 94, 48, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

std::string CCancelSpreadOrder::ListingText(const SpreadListing &spread) {
  return spread.key + "_" + spread.station + "_" + spread.groupId;
}

// The view is held by reference and must outlive the dialog, which reads it when it opens.
CCancelSpreadOrder::CCancelSpreadOrder(plat::WindowServices &services, SpreadChooserView &view)
    : CDialogModel(services, Template()), m_view(view) {}

bool CCancelSpreadOrder::OnInitDialog() {
  CDialogModel::OnInitDialog();
  // A spread whose legs are all done has nothing left to cancel.
  m_listed = ChooseListedSpreads(m_view, true);
  SpreadDlgFillList(Surface(), kSpreadList, m_listed, &CCancelSpreadOrder::ListingText);
  return true;
}

void CCancelSpreadOrder::OnOK() {
  const std::optional<size_t> picked = SpreadDlgPicked(*this, kSpreadList, m_listed);
  if (!picked)
    return;
  // Copied before EndDialog, so the result is in place when DoModal returns; after Cancel it stays
  // empty.
  m_pSpread = m_listed[*picked];
  EndDialog(plat::kIdOk);
}

// ---- CSpreadChangeCust

const plat::DialogTemplate &CSpreadChangeCust::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Customer for Spread";
    t.cx = 214;
    t.cy = 186;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Spread Name", 6, 4, 202, 32),
        Ctl(kSpreadList, ControlKind::kDropList, "", 14, 16, 186, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "New Customer :", 8, 46, 56, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 66, 44, 96, 80,
            plat::kCsBorder | plat::kCsAutoScroll | plat::kCsUpper | plat::kCsVScroll),
        Ctl(kLegList, ControlKind::kListView, "", 8, 62, 198, 70),
        Ctl(kNote, ControlKind::kStatic, kNoteText, 8, 136, 198, 20),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 46, 164, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 118, 164, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

std::string CSpreadChangeCust::ListingText(const SpreadListing &spread) {
  // The widths are minimums and cut nothing: BR1, ST1 and BAAA give "BR1   ST1 BAAA", with the
  // branch padded on the right, the station on the left and the group id running past its two
  // columns.
  return fmt::sprintf("%-4s %4s %2s", spread.branch, spread.station, spread.groupId);
}

// The word has to stand between blanks or between underscores: "IBM_PUT_19JAN18_140" matches, a
// plain "IBM" does not. Edits rely on this test because a row holds the symbol's text, not the
// listing's option flag, which decides the cell's first text.
bool CSpreadChangeCust::IsOptionSymbol(const std::string &symbol) {
  for (const char *word : {" PUT ", "_PUT_", " CALL ", "_CALL_"})
    if (symbol.find(word) != std::string::npos)
      return true;
  return false;
}

CSpreadChangeCust::CSpreadChangeCust(plat::WindowServices &services, SpreadChooserView &spreads,
                                     CustomerDialogView &customers)
    : CDialogModel(services, Template()), m_spreads(spreads), m_customers(customers), m_legs(*this, kLegList) {
  m_legs.InsertColumn(kLegColumn, "Leg", plat::kHdfLeft, 125);
  m_legs.InsertColumn(kOpenCloseColumn, "Open/Close", plat::kHdfCenter, 65);
  m_legs.SetReadOnlyColumn(kLegColumn);
  m_legs.SetComboColumn(kOpenCloseColumn);
  OnCommand(
      kSpreadList, [this] { OnSelchangeSpread(); }, plat::kCbnSelChange);
  // The list passes a pointer to a string vector to be filled with the drop-down's choices; for
  // another column the vector is left as it came.
  OnMessage(plat::kMsgFillInPlaceList, [](plat::WParam column, plat::LParam choices) {
    if (static_cast<int>(column) == kOpenCloseColumn)
      *reinterpret_cast<std::vector<std::string> *>(choices) = {"Open", "Close"};
    return plat::LResult{0};
  });
  OnMessage(plat::kMsgInPlaceEditEnd, [this](plat::WParam, plat::LParam info) {
    const auto &end = *reinterpret_cast<const plat::LvDispInfo *>(info);
    if (end.column == kOpenCloseColumn)
      OnEndInPlaceEdit(end.item, end.text);
    return plat::LResult{0};
  });
}

bool CSpreadChangeCust::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  m_listed = ChooseListedSpreads(m_spreads, false);
  SpreadDlgFillList(s, kSpreadList, m_listed, &CSpreadChangeCust::ListingText);
  // Filled before OnSelchangeSpread runs below, so the picked spread's customer is the last text
  // put in the box.
  FillChangeCustomerBox(s, kCustomer, m_customers);
  const plat::FontSpec small{.face = "Small Fonts", .height = plat::PointFontPixels(70)};
  s.SetFont(kLegList, small);
  s.SetFont(kNote, small);
  // Full-row selection is the list's own; the grid lines follow the
  // blotter's setting.
  m_legs.EnableFullRowSelect(0);
  m_bGridlines = dov::GetIniInt("OrderListView", "ShowGridlines", 1) != 0;
  s.AttachList(kLegList, &m_legs);
  // Called directly to show the customer and legs of the preselected spread; with no preselection
  // it leaves the leg list empty.
  OnSelchangeSpread();
  return true;
}

// The rows are rebuilt from the listing on each selection, so open/close edits made for the spread
// shown before are dropped. Without a valid pick the customer text stays as it was.
void CSpreadChangeCust::OnSelchangeSpread() {
  m_legs.DeleteAllItems();
  const int picked = Surface().GetCurSel(kSpreadList);
  if (picked < 0 || static_cast<size_t>(picked) >= m_listed.size())
    return;
  const SpreadListing &spread = m_listed[static_cast<size_t>(picked)];
  Surface().SetText(kCustomer, spread.customer);
  for (const SpreadLegListing &leg : spread.legs) {
    const int row = m_legs.InsertItem(m_legs.GetItemCount(), leg.symbol);
    m_legs.SetItemText(row, kOpenCloseColumn, SpreadDlgOpenCloseText(leg));
  }
}

// Without Shift an option row needs nothing here, since the list has already taken the edited
// text. The N/A step runs last and puts back a stock cell that the edit itself overwrote.
void CSpreadChangeCust::OnEndInPlaceEdit(int item, const std::string &text) {
  if (Services().keyboard().IsDown(plat::kVkShift)) {
    // Shift sets every option leg at once.
    for (int row = 0; row < m_legs.GetItemCount(); ++row)
      if (IsOptionSymbol(m_legs.GetItemText(row, kLegColumn)))
        m_legs.SetItemText(row, kOpenCloseColumn, text);
  }
  // A stock leg has no open/close to change, also when Shift was held on it.
  if (item >= 0 && item < m_legs.GetItemCount() && !IsOptionSymbol(m_legs.GetItemText(item, kLegColumn)))
    m_legs.SetItemText(item, kOpenCloseColumn, kNotApplicable);
}

void CSpreadChangeCust::Refuse(const std::string &text, int focus) {
  // The focus is set after the box closes, so the user lands on the control to correct.
  MessageBox(text, "QEL", kSpreadDlgErrorBox);
  Surface().SetFocus(focus);
}

void CSpreadChangeCust::OnOK() {
  const std::optional<size_t> picked = SpreadDlgPicked(*this, kSpreadList, m_listed);
  if (!picked)
    return;
  // The account is taken as typed, blanks and all: the checks refuse them.
  const std::string customer = Surface().GetText(kCustomer);
  if (const std::optional<std::string> refusal = CheckChangeCustomerAccount(m_customers, customer, false)) {
    // A refusal with this prefix concerns the trader's permission rather than the typed text, so
    // the focus stays where it is.
    if (refusal->starts_with("CBarDoc::"))
      MessageBox(*refusal, "QEL", kSpreadDlgErrorBox);
    else
      Refuse(*refusal, kCustomer);
    return;
  }
  m_pSpread = m_listed[*picked];
  m_strCustomer = customer;
  m_mapOpenClose.clear();
  // Read from the cells and not from the listing, so in-place edits reach the caller, as do N/A
  // and empty texts.
  for (int row = 0; row < m_legs.GetItemCount(); ++row)
    m_mapOpenClose[m_legs.GetItemText(row, kLegColumn)] = m_legs.GetItemText(row, kOpenCloseColumn);
  EndDialog(plat::kIdOk);
}

} // namespace qel
