#include "app/trading/windows/ChangeCustomerDialogs.h"

#include <cctype>

#include "app/foundation/RouterSafeText.h"
#include "app/trading/windows/DialogHelpers.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

constexpr uint32_t kCustDlgEdit = plat::kCsBorder | plat::kCsAutoScroll;
constexpr uint32_t kCustDlgErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr const char *kCustDlgMissing = kCustomerMissingText;
constexpr const char *kCustDlgConfirmNetPrice = "Confirm the net price as specified";

bool CustDlgChecked(const plat::ControlSurface &s, int id) { return s.GetCheck(id) == plat::kBstChecked; }

void CustDlgFillAccounts(plat::ControlSurface &s, int id, const std::vector<std::string> &accounts) {
  for (const std::string &account : accounts)
    s.AddString(id, account);
}

// The account check with its boxes: step 1 in a plain box (or the error box
// when missingIsError), the others in the system-modal error box; the
// account box takes the focus after the text checks.
bool CustDlgAccountPasses(plat::CWndModel &dialog, CustomerDialogView &view, const std::string &account,
                          bool allowNoChange, bool missingIsError, int accountBox) {
  const std::optional<std::string> refusal = CheckChangeCustomerAccount(view, account, allowNoChange);
  if (!refusal)
    return true;
  const bool missing = *refusal == kCustDlgMissing;
  dialog.MessageBox(*refusal, "QEL", missing && !missingIsError ? plat::kMbOk : kCustDlgErrorBox);
  if (!refusal->starts_with("CBarDoc::"))
    dialog.Surface().SetFocus(accountBox);
  return false;
}

} // namespace

bool IsCommissionText(const std::string &text) {
  size_t i = text.starts_with('-') ? 1 : 0;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

// ---- CChangeCustOnOrder

const plat::DialogTemplate &CChangeCustOnOrder::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Customer";
    t.cx = 300;
    t.cy = 236;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Order", 8, 6, 60, 8),
        Ctl(kOrderText, ControlKind::kStatic, "", 8, 16, 80, 10),
        Ctl(-1, ControlKind::kStatic, "Current Account", 96, 6, 80, 8),
        Ctl(kCurrentAccount, ControlKind::kStatic, "", 96, 16, 80, 10),
        Ctl(-1, ControlKind::kStatic, "New Account", 184, 6, 80, 8),
        Ctl(kNewAccount, ControlKind::kCombo, "", 184, 16, 108, 90,
            kCustDlgEdit | plat::kCsUpper | plat::kCsSorted | plat::kCsVScroll),
        Ctl(-1, ControlKind::kGroup, "Commission", 8, 32, 176, 64),
        Ctl(kBasisTable, ControlKind::kRadio, "As profiled in database", 14, 42, 120, 10, plat::kCsGroup),
        Ctl(kBasisPerShare, ControlKind::kRadio, "Cents/Share (.02 for 2 cents)", 14, 54, 120, 10),
        Ctl(kBasisTotal, ControlKind::kRadio, "Total ", 14, 66, 40, 10),
        Ctl(kPassthru, ControlKind::kCheck, "Continue to add passthru (if profiled)", 24, 80, 150, 10, plat::kCsGroup),
        Ctl(-1, ControlKind::kStatic, "Commission", 192, 36, 50, 8),
        Ctl(kCommission, ControlKind::kEdit, "", 192, 46, 60, 12, kCustDlgEdit | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "Rep", 192, 62, 50, 8),
        Ctl(kRep, ControlKind::kEdit, "", 192, 72, 60, 12, kCustDlgEdit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Confirm net price:  ", 8, 104, 70, 8),
        Ctl(kNetPriceList, ControlKind::kDropList, "", 80, 102, 150, 90, plat::kCsVScroll),
        Ctl(kNetPrice, ControlKind::kEdit, "", 236, 102, 56, 12, kCustDlgEdit | plat::kCsRight),
        Ctl(kExtraLabel, ControlKind::kStatic, "ExCustomer Info", 8, 122, 70, 8),
        Ctl(kExtraCustomer, ControlKind::kEdit, "", 80, 120, 150, 12, kCustDlgEdit | plat::kCsUpper),
        Ctl(kOpenCloseFrame, ControlKind::kGroup, "", 8, 138, 80, 26),
        Ctl(kOpen, ControlKind::kRadio, "Open", 14, 148, 30, 10, plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 50, 148, 30, 10),
        Ctl(kOptionNote, ControlKind::kStatic, "Option allocation note", 94, 140, 198, 24),
        Ctl(kCommissionNote, ControlKind::kStatic, "Commission Note", 8, 170, 284, 34),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 90, 214, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 160, 214, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CChangeCustOnOrder::CChangeCustOnOrder(plat::WindowServices &services, CustomerDialogView &view)
    : CDialogModel(services, Template()), m_view(view), m_netPrice(services) {
  for (int id : {kBasisTable, kBasisPerShare, kBasisTotal})
    OnCommand(id, [this] { ApplyBasis(true); });
  for (int id : {kOpen, kClose})
    OnCommand(id, [this] { ApplyOpenClose(); });
  OnCommand(
      kNetPriceList, [this] { ApplyNetPrice(); }, plat::kCbnSelChange);
  OnCommand(
      kNetPrice, [this] { RecomputeCommission(); }, plat::kEnKillFocus);
}

bool CChangeCustOnOrder::OnInitDialog() {
  m_netPrice.Attach(*this, kNetPrice);
  m_netPrice.m_nDecimals = 6;
  m_netPrice.m_bAllowNegative = 0;
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetText(kOrderText, m_strOrderText);
  s.SetText(kCurrentAccount, m_strCurrentAccount);
  s.ResetContent(kNewAccount);
  CustDlgFillAccounts(s, kNewAccount, m_view.CustomerAccounts());
  s.SetText(kNewAccount, m_strCurrentAccount);
  s.SetText(kRep, m_view.TraderId());
  s.SetCheck(kBasisTable, plat::kBstChecked);
  s.SetCheck(kBasisPerShare, plat::kBstUnchecked);
  s.SetCheck(kBasisTotal, plat::kBstUnchecked);
  ApplyBasis(false);
  const bool mayChange = m_view.MayChangeCommission();
  s.ResetContent(kNetPriceList);
  for (const NetPriceChoice &choice : NetPriceChoices())
    s.AddString(kNetPriceList, choice.text);
  s.SetCurSel(kNetPriceList, 0);
  ApplyNetPrice();
  if (!mayChange) {
    for (int id : {kBasisTable, kBasisPerShare, kBasisTotal, kPassthru, kNetPriceList, kNetPrice, kCommissionNote})
      s.Enable(id, false);
    m_netPrice.SetValue(0);
  }
  const bool showExtra = m_view.ShowExtraCustomerField();
  if (showExtra)
    s.SetText(kExtraLabel, m_view.ExtraCustomerLabel());
  s.Show(kExtraLabel, showExtra);
  s.Show(kExtraCustomer, showExtra);
  s.SetText(kCommission, "");
  for (int id : {kOpenCloseFrame, kOpen, kClose, kOptionNote})
    s.Show(id, false);
  if (m_pOrder && (m_pOrder->instrument == 'C' || m_pOrder->instrument == 'P')) {
    for (int id : {kOpenCloseFrame, kOpen, kClose})
      s.Show(id, true);
    s.SetCheck(kOpen, m_pOrder->openClose == 'O' ? plat::kBstChecked : plat::kBstUnchecked);
    s.SetCheck(kClose, m_pOrder->openClose == 'C' ? plat::kBstChecked : plat::kBstUnchecked);
    if (!m_pOrder->destination.ends_with("ISP")) {
      s.SetText(kOptionNote, kOptionNoteText);
      s.Show(kOptionNote, true);
    }
  }
  if (m_pOrder && (m_pOrder->leaves > 0 || m_pOrder->executed == 0))
    s.Enable(kNetPrice, false);
  const plat::FontSpec small{.face = "Small Fonts", .height = plat::PointFontPixels(70)};
  s.SetFont(kOptionNote, small);
  s.SetFont(kCommissionNote, small);
  s.SetText(kCommissionNote, kCommissionNoteText);
  return true;
}

void CChangeCustOnOrder::ApplyBasis(bool clicked) {
  plat::ControlSurface &s = Surface();
  const bool table = CustDlgChecked(s, kBasisTable);
  const bool total = CustDlgChecked(s, kBasisTotal);
  m_strBasis = table ? "TABLE" : CustDlgChecked(s, kBasisPerShare) ? "PERSHARE" : total ? "TOTAL" : "";
  s.Enable(kPassthru, total);
  if (!total)
    s.SetCheck(kPassthru, plat::kBstUnchecked);
  if (clicked && table)
    s.SetText(kCommission, "");
}

void CChangeCustOnOrder::ApplyOpenClose() {
  plat::ControlSurface &s = Surface();
  m_chOpenClose = CustDlgChecked(s, kClose) ? 'C' : CustDlgChecked(s, kOpen) ? 'O' : 0;
}

void CChangeCustOnOrder::ApplyNetPrice() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kNetPriceList);
  const std::string text = picked < 0 ? std::string() : s.GetItemText(kNetPriceList, picked);
  m_bConfirmNetPrice = text.find(kCustDlgConfirmNetPrice) != std::string::npos;
  s.Enable(kNetPrice, m_bConfirmNetPrice);
  if (m_bConfirmNetPrice) {
    s.SetFocus(kNetPrice);
    s.SetSel(kNetPrice, 0, -1);
    RecomputeCommission();
  } else {
    m_netPrice.SetValue(0);
  }
}

void CChangeCustOnOrder::RecomputeCommission() {
  plat::ControlSurface &s = Surface();
  if (!m_pOrder || !s.IsEnabled(kNetPrice))
    return;
  const double net = m_netPrice.GetValue();
  if (net == 0)
    return;
  const double difference = m_pOrder->buy ? net - m_pOrder->averagePrice : m_pOrder->averagePrice - net;
  s.SetText(kCommission, dov::FormatPriceTrimmed6(static_cast<double>(m_pOrder->executed) * difference));
}

void CChangeCustOnOrder::RefuseCommission(const char *text, bool empty) {
  MessageBox(text, "QEL", kCustDlgErrorBox);
  if (empty)
    Surface().SetText(kCommission, "");
  Surface().SetFocus(kCommission);
}

void CChangeCustOnOrder::OnOK() {
  plat::ControlSurface &s = Surface();
  const std::string account = TrimDialogText(s.GetText(kNewAccount));
  if (!CustDlgAccountPasses(*this, m_view, account, false, false, kNewAccount))
    return;
  const std::string commission = TrimDialogText(s.GetText(kCommission).substr(0, 30));
  if (CustDlgChecked(s, kBasisTotal) && commission.empty())
    return RefuseCommission("The Commission field must be populated for 'Total' basis commissions", false);
  if (CustDlgChecked(s, kBasisPerShare) && commission.empty())
    return RefuseCommission("The Commission field must be populated for 'Cents/Share' basis commissions", false);
  if (CustDlgChecked(s, kBasisTable) && !commission.empty())
    return RefuseCommission("The Commission field cannot be populated for 'Table' basis commissions", false);
  if (!commission.empty() && !IsCommissionText(commission))
    return RefuseCommission("The Commission field can only contain numbers.", true);
  // The extra-customer text goes into the change message as one value.
  std::string extra = s.GetText(kExtraCustomer);
  if (!IsRouterSafeText(extra)) {
    MessageBox(kInvalidExtraCustomer, "QEL", kCustDlgErrorBox);
    s.SetFocus(kExtraCustomer);
    return;
  }
  const auto append = [&extra](const std::string &item) { extra += (extra.empty() ? "_" : ";") + item; };
  if (m_bConfirmNetPrice)
    append("NET");
  if (s.IsEnabled(kNetPrice))
    append("NP-" + dov::FormatPriceText(m_netPrice.GetValue()));
  if (CustDlgChecked(s, kPassthru))
    append("TP-Y");
  const int picked = s.GetCurSel(kNetPriceList);
  if (picked >= 0) {
    const std::string text = s.GetItemText(kNetPriceList, picked);
    std::string code = "Prof";
    for (size_t i = 1; i < NetPriceChoices().size(); ++i)
      if (text == NetPriceChoices()[i].text)
        code = NetPriceChoices()[i].code;
    append("NC-" + code);
  }
  // The commission handed on is the one checked above: the change record
  // is cut at blanks.
  const std::string handedOn = commission.empty() ? "0.0000" : commission;
  s.SetText(kCommission, handedOn);
  m_strNewAccount = account;
  m_strExtraCustomer = extra;
  m_strCommission = handedOn;
  m_strRep = s.GetText(kRep);
  EndDialog(plat::kIdOk);
}

// ---- CChangeCustomerMulti

const plat::DialogTemplate &CChangeCustomerMulti::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Customer for Multiple Orders";
    t.cx = 220;
    t.cy = 150;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "New Account", 8, 8, 60, 8),
        Ctl(kNewAccount, ControlKind::kCombo, "", 72, 6, 100, 90, kCustDlgEdit | plat::kCsUpper | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Commission", 8, 26, 60, 8),
        Ctl(kCommission, ControlKind::kEdit, "", 72, 24, 60, 12, kCustDlgEdit | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "Rep", 8, 42, 60, 8),
        Ctl(kRep, ControlKind::kEdit, "", 72, 40, 60, 12, kCustDlgEdit | plat::kCsUpper),
        Ctl(kBasisTotal, ControlKind::kRadio, "Total ", 140, 24, 70, 10, plat::kCsGroup),
        Ctl(kBasisPerShare, ControlKind::kRadio, "Cents/Share", 140, 36, 70, 10),
        Ctl(kBasisTable, ControlKind::kRadio, "Table", 140, 48, 70, 10),
        Ctl(kOpenCloseFrame, ControlKind::kGroup, "", 8, 60, 80, 26, plat::kCsGroup),
        Ctl(kOpen, ControlKind::kRadio, "Open", 14, 70, 30, 10, plat::kCsGroup),
        Ctl(kClose, ControlKind::kRadio, "Close", 50, 70, 30, 10),
        Ctl(kNote, ControlKind::kStatic, "Commission note", 8, 92, 204, 30, plat::kCsGroup),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 50, 128, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 120, 128, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CChangeCustomerMulti::CChangeCustomerMulti(plat::WindowServices &services, CustomerDialogView &view)
    : CDialogModel(services, Template()), m_view(view) {
  for (int id : {kBasisTable, kBasisPerShare, kBasisTotal})
    OnCommand(id, [this] { ApplyBasis(); });
  for (int id : {kOpen, kClose})
    OnCommand(id, [this] { ApplyOpenClose(); });
}

bool CChangeCustomerMulti::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.ResetContent(kNewAccount);
  s.AddString(kNewAccount, "<NO CHANGE>");
  CustDlgFillAccounts(s, kNewAccount, m_view.CustomerAccounts());
  s.SetCurSel(kNewAccount, 0);
  s.SetText(kRep, m_view.TraderId());
  s.SetText(kCommission, "0.0000");
  s.SetCheck(kBasisTable, plat::kBstChecked);
  s.SetCheck(kBasisTotal, plat::kBstUnchecked);
  s.SetCheck(kBasisPerShare, plat::kBstUnchecked);
  ApplyBasis();
  if (!m_view.MayChangeCommission())
    for (int id : {kBasisTable, kBasisPerShare, kBasisTotal})
      s.Enable(id, false);
  for (int id : {kOpenCloseFrame, kOpen, kClose})
    s.Show(id, m_bShowOpenClose);
  if (m_bShowOpenClose)
    s.SetText(kNote, kOpenCloseNote);
  return true;
}

void CChangeCustomerMulti::ApplyBasis() {
  plat::ControlSurface &s = Surface();
  m_strBasis = CustDlgChecked(s, kBasisTable)      ? "TABLE"
               : CustDlgChecked(s, kBasisPerShare) ? "PERSHARE"
               : CustDlgChecked(s, kBasisTotal)    ? "TOTAL"
                                                   : "";
}

void CChangeCustomerMulti::ApplyOpenClose() {
  plat::ControlSurface &s = Surface();
  m_chOpenClose = CustDlgChecked(s, kClose) ? 'C' : CustDlgChecked(s, kOpen) ? 'O' : 0;
}

void CChangeCustomerMulti::OnOK() {
  plat::ControlSurface &s = Surface();
  const std::string account = TrimDialogText(s.GetText(kNewAccount));
  if (!CustDlgAccountPasses(*this, m_view, account, true, false, kNewAccount))
    return;
  m_strNewAccount = account;
  m_strRep = TrimDialogText(s.GetText(kRep));
  m_strCommission = TrimDialogText(s.GetText(kCommission));
  EndDialog(plat::kIdOk);
}

// ---- CBasketChangeCust

const plat::DialogTemplate &CBasketChangeCust::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Change Customer for Basket";
    t.cx = 170;
    t.cy = 96;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Basket Name", 6, 4, 158, 32),
        Ctl(kBasketList, ControlKind::kDropList, "", 14, 16, 142, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "New Customer :", 8, 46, 56, 8),
        Ctl(kNewCustomer, ControlKind::kCombo, "", 66, 44, 96, 80, kCustDlgEdit | plat::kCsUpper | plat::kCsVScroll),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 26, 72, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 94, 72, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

CBasketChangeCust::CBasketChangeCust(plat::WindowServices &services, BasketChooserView &baskets,
                                     CustomerDialogView &view)
    : CDialogModel(services, Template()), m_baskets(baskets), m_view(view) {}

CBasketChangeCust::~CBasketChangeCust() { ReleaseBaskets(); }

bool CBasketChangeCust::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  ListBasketsInBox(s, kBasketList, m_baskets, false, m_listed);
  s.ResetContent(kNewCustomer);
  CustDlgFillAccounts(s, kNewCustomer, m_view.CustomerAccounts());
  s.SetText(kNewCustomer, m_view.DefaultCustomer());
  // The focus set here stays: a basket chosen, the account is next.
  if (s.GetCurSel(kBasketList) < 0)
    return true;
  s.SetFocus(kNewCustomer);
  return false;
}

void CBasketChangeCust::ReleaseBaskets() { ReleaseListedBaskets(m_baskets, m_listed); }

void CBasketChangeCust::OnOK() {
  const std::optional<size_t> picked = PickedBasket(*this, kBasketList, m_listed);
  if (!picked)
    return;
  // The basket's account is taken as typed, blanks and all.
  const std::string account = Surface().GetText(kNewCustomer);
  if (!CustDlgAccountPasses(*this, m_view, account, false, true, kNewCustomer))
    return;
  m_strNewAccount = account;
  m_pBasket = m_listed[*picked];
  ReleaseBaskets();
  EndDialog(plat::kIdOk);
}

void CBasketChangeCust::OnCancel() {
  ReleaseBaskets();
  CDialogModel::OnCancel();
}

} // namespace qel
