#pragma once
// "Change Customer for Cross" (463): the user picks one cross of the day and
// the account it is to move to. The dialog only takes the values; the
// document's account change sends the cross's change and each leg's.
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/tools/crosses/CrossView.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the dialog reads of the crosses: the day's crosses in key order, the
// cross the blotter chose, and whose the crosses are.
class CrossChooserView {
public:
  virtual ~CrossChooserView() = default;
  virtual std::vector<CrossListing> ListCrosses() = 0;
  // The key of the document's selected cross; empty for none.
  virtual std::string SelectedCrossKey() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  // With an empty account: whether the trader may trade every account.
  virtual bool CanTradeAccount(const std::string &account) = 0;
};

class CCrossChangeCust : public plat::CDialogModel {
public:
  enum : int { kIdd = 463, kCrossList = 3936, kCustomer = 1249 };
  static constexpr const char *kPickOneText = "Please Select a Cross.";

  CCrossChangeCust(plat::WindowServices &services, CrossChooserView &crosses, CustomerDialogView &customers);
  static const plat::DialogTemplate &Template();
  // Branch, station and group as "%-4s %4s %2s", at most 127 characters.
  static std::string ListingText(const CrossListing &cross);

  // The customer text as typed, after OK.
  const std::string &GetCustomer() const { return m_strCustomer; }

  // Results after OK.
  std::optional<CrossListing> m_pCross;
  std::string m_strCustomer;

protected:
  // The same chooser over another kind of group: its own template, chooser
  // control and the text that asks for a pick.
  struct ChooserForm {
    const plat::DialogTemplate &tmpl;
    int list;
    const char *pickOneText;
  };
  CCrossChangeCust(plat::WindowServices &services, CrossChooserView &crosses, CustomerDialogView &customers,
                   const ChooserForm &form);
  bool OnInitDialog() override;
  void OnOK() override;

private:
  CrossChooserView &m_crosses;
  CustomerDialogView &m_customers;
  std::vector<CrossListing> m_listed;
  int m_listId = kCrossList;
  const char *m_pickOneText = kPickOneText;
};

} // namespace qel
