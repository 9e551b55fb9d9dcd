#include "app/trading/windows/LiztChangeCust.h"

#include <fmt/printf.h>

#include "platform/ui/kernel/Prompt.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

const plat::DialogTemplate &CLiztChangeCust::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 186;
    t.cy = 88;
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "List Name", 6, 4, 174, 32),
        Ctl(kListList, ControlKind::kDropList, "", 14, 16, 158, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "New Customer :", 8, 46, 56, 8),
        Ctl(kCustomer, ControlKind::kCombo, "", 66, 44, 96, 80,
            plat::kCsBorder | plat::kCsAutoScroll | plat::kCsSorted | plat::kCsVScroll | plat::kCsUpper),
        Ctl(plat::kIdOk, ControlKind::kButton, "&OK", 32, 66, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 104, 66, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

std::string CLiztChangeCust::ListingText(const LiztListing &list) {
  return fmt::sprintf("%-4s %4s %2s   %d", list.branch, list.station, list.listId, list.listDate);
}

CLiztChangeCust::CLiztChangeCust(plat::WindowServices &services, LiztChooserView &lists, CustomerDialogView &customers,
                                 std::optional<LiztListing> current)
    : CDialogModel(services, Template()), m_lists(lists), m_customers(customers), m_current(std::move(current)) {}

bool CLiztChangeCust::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const bool everyList = m_lists.CanTradeAccount("");
  int chosen = -1;
  m_listed.clear();
  s.ResetContent(kListList);
  for (LiztListing &list : m_lists.ListLizts()) {
    if (!everyList && !m_lists.IsMyBranch(list.branch))
      continue;
    if (m_current && m_current->SameList(list))
      chosen = static_cast<int>(m_listed.size());
    s.AddString(kListList, ListingText(list));
    m_listed.push_back(std::move(list));
  }
  s.ResetContent(kCustomer);
  for (const std::string &account : m_customers.CustomerAccounts())
    s.AddString(kCustomer, account);
  s.SetText(kCustomer, m_customers.DefaultCustomer());
  if (chosen < 0)
    return true;
  s.SetCurSel(kListList, chosen);
  s.SetFocus(kCustomer);
  return false;
}

void CLiztChangeCust::OnChangeAccount() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kListList);
  if (picked < 0 || static_cast<size_t>(picked) >= m_listed.size()) {
    MessageBox(kPickListText, "QEL", plat::kMbOk | plat::kMbIconError);
    s.SetFocus(kListList);
    return;
  }
  // Taken as typed, blanks and all: the account rules refuse them.
  const std::string customer = s.GetText(kCustomer);
  if (const std::optional<std::string> refusal = CheckChangeCustomerAccount(m_customers, customer, false)) {
    MessageBox(*refusal, "QEL", plat::kMbOk | plat::kMbIconError);
    s.SetFocus(kCustomer);
    return;
  }
  m_pLizt = m_listed[static_cast<size_t>(picked)];
  m_strCustomer = customer;
  EndDialog(plat::kIdOk);
}

} // namespace qel
