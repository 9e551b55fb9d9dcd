#pragma once
// "Change Customer for List": the trader picks one order list and the
// account it moves to. The dialog only chooses and checks; the document's
// command tells the router of the list and of each of its orders.
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/windows/CustomerAccountCheck.h"
#include "app/trading/windows/CancelDialogs.h"

namespace qel {

class CLiztChangeCust : public plat::CDialogModel {
public:
  enum : int { kIdd = 186, kListList = 1286, kCustomer = 1249 };
  static constexpr const char *kTitle = "Change Customer for List";
  static constexpr const char *kPickListText = "Please Select a List.";

  // current: the document's current list (none: nothing chosen).
  CLiztChangeCust(plat::WindowServices &services, LiztChooserView &lists, CustomerDialogView &customers,
                  std::optional<LiztListing> current);
  static const plat::DialogTemplate &Template();
  // Branch, station, list id and list date as "%-4s %4s %2s   %d".
  static std::string ListingText(const LiztListing &list);

  // Results after OK: the chosen list and the account as typed.
  std::optional<LiztListing> m_pLizt;
  std::string m_strCustomer;
  const std::vector<LiztListing> &Listed() const { return m_listed; }

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnChangeAccount(); }

private:
  void OnChangeAccount();

  LiztChooserView &m_lists;
  CustomerDialogView &m_customers;
  std::optional<LiztListing> m_current;
  std::vector<LiztListing> m_listed;
};

} // namespace qel
