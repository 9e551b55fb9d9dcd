/*
 * Offers the order lists the trader may see and the customers, then takes one of each.
 * OnInitDialog keeps m_listed in step with the rows of the list box, and OnChangeAccount uses the
 * selected row as an index into it. The results are set only after both choices have passed, just
 * before the dialog ends with OK.
 */
#include "app/trading/windows/LiztChangeCust.h"

#include <fmt/printf.h>

#include "platform/ui/kernel/Prompt.h"

namespace qel {

const plat::DialogTemplate &CLiztChangeCust::Template() {
  static const plat::DialogTemplate tmpl =
      ChangeCustomerChooserTemplate(kIdd, kTitle, "List Name", kListList, kCustomer, plat::kCsUpper);
  return tmpl;
}

std::string CLiztChangeCust::ListingText(const LiztListing &list) {
  // The widths pad but do not cut, so a branch longer than four characters pushes the other
  // columns right.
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
    // A skipped list adds neither a row nor an entry, which keeps the two aligned.
    if (!everyList && !m_lists.IsMyBranch(list.branch))
      continue;
    // The size before the push is the row this list will get: if the first of three is skipped and
    // the third is current, chosen is 1.
    if (m_current && m_current->SameList(list))
      chosen = static_cast<int>(m_listed.size());
    s.AddString(kListList, ListingText(list));
    m_listed.push_back(std::move(list));
  }
  FillChangeCustomerBox(s, kCustomer, m_customers);
  return ChooseChangeCustomerListing(s, kListList, kCustomer, chosen);
}

void CLiztChangeCust::OnChangeAccount() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(kListList);
  // A negative index means no row is selected. A refusal here or below leaves the dialog open and
  // the results untouched.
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
