/*
 * Offers a list of crosses and an account box, and hands back one cross with the account typed for
 * it. OnInitDialog fills the list and m_listed side by side; OnOK uses the picked row as an index
 * into m_listed. The result members are set after both the pick and the account pass their checks.
 */
#include "app/tools/windows/CrossChangeCust.h"

#include <fmt/printf.h>

#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr uint32_t kCrossDlgErrorBox = plat::kMbOk | plat::kMbIconError;
constexpr size_t kMaxListingText = 127;

} // namespace

const plat::DialogTemplate &CCrossChangeCust::Template() {
  static const plat::DialogTemplate tmpl =
      ChangeCustomerChooserTemplate(kIdd, "Change Customer for Cross", "Cross Name", kCrossList, kCustomer, 0);
  return tmpl;
}

std::string CCrossChangeCust::ListingText(const CrossListing &cross) {
  // The widths are minimums and cut nothing: a four-letter group such as "CAAA" passes whole
  // through %2s. The resize below is what bounds the length.
  std::string text = fmt::sprintf("%-4s %4s %2s", cross.branch, cross.station, cross.group);
  if (text.size() > kMaxListingText)
    text.resize(kMaxListingText);
  return text;
}

CCrossChangeCust::CCrossChangeCust(plat::WindowServices &services, CrossChooserView &crosses,
                                   CustomerDialogView &customers)
    : CDialogModel(services, Template()), m_crosses(crosses), m_customers(customers) {}

// The text pointer is kept, not copied, so pickOneText must outlive the dialog.
CCrossChangeCust::CCrossChangeCust(plat::WindowServices &services, CrossChooserView &crosses,
                                   CustomerDialogView &customers, const ChooserForm &form)
    : CDialogModel(services, form.tmpl), m_crosses(crosses), m_customers(customers), m_listId(form.list),
      m_pickOneText(form.pickOneText) {}

bool CCrossChangeCust::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  const std::string selected = m_crosses.SelectedCrossKey();
  std::optional<bool> allAccounts; // asked once, and only when a cross needs it
  int chosen = -1;
  m_listed.clear();
  s.ResetContent(m_listId);
  for (CrossListing &cross : m_crosses.ListCrosses()) {
    if (!m_crosses.IsMyBranch(cross.branch)) {
      if (!allAccounts)
        allAccounts = m_crosses.CanTradeAccount("");
      if (!*allAccounts)
        continue;
    }
    // The size before the push is the row this cross is about to get. Rows skipped above are not
    // counted, so the index matches the list and not the view's order.
    if (!selected.empty() && cross.key == selected)
      chosen = static_cast<int>(m_listed.size());
    // The text must be made before the move below empties the cross.
    s.AddString(m_listId, ListingText(cross));
    m_listed.push_back(std::move(cross));
  }
  FillChangeCustomerBox(s, kCustomer, m_customers);
  return ChooseChangeCustomerListing(s, m_listId, kCustomer, chosen);
}

void CCrossChangeCust::OnOK() {
  plat::ControlSurface &s = Surface();
  const int picked = s.GetCurSel(m_listId);
  // No selection and an empty list both end here, since the row is then negative.
  if (picked < 0 || static_cast<size_t>(picked) >= m_listed.size()) {
    MessageBox(m_pickOneText, "QEL", kCrossDlgErrorBox);
    s.SetFocus(m_listId);
    return;
  }
  // Taken as typed, blanks and all: the checks refuse them.
  const std::string customer = s.GetText(kCustomer);
  if (const std::optional<std::string> refusal = CheckChangeCustomerAccount(m_customers, customer, false)) {
    MessageBox(*refusal, "QEL", kCrossDlgErrorBox | plat::kMbSystemModal);
    s.SetFocus(kCustomer);
    return;
  }
  m_pCross = m_listed[static_cast<size_t>(picked)];
  m_strCustomer = customer;
  EndDialog(plat::kIdOk);
}

} // namespace qel
