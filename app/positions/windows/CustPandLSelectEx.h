#pragma once
// "Profit/Loss Customer Selection": the user picks the accounts and account
// groups a profit-and-loss view opens for. The result is one text: the
// chosen names in the order chosen, each followed by one blank, a group
// written "GROUP-" and its name. The customer P/L command opens a window for
// it; the index position summary runs it in its own mode.
#include <set>
#include <string>
#include <vector>

#include "app/positions/windows/CustomerChooserIds.h"
#include "app/ui/controls/SendOrderButton.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CCustomerPL2Vector;
class CustomerPLStation;

class CCustPandLSelectEx : public plat::CDialogModel, public CustomerChooserIds {
public:
  enum class Mode { kCustomerPL, kIndexPositionSummary };

  // windows (may be null) are the open customer P/L windows the pin makes
  // topmost; a chooser over the flexible P/L window shows no pin.
  CCustPandLSelectEx(plat::WindowServices &services, CustomerPLStation &station, CCustomerPL2Vector *windows,
                     Mode mode = Mode::kCustomerPL, bool overFlexPL = false);
  static const plat::DialogTemplate &Template();

  const std::string &GetSelection() const { return m_selection; }
  // False when the selected list holds the name already.
  bool AddSelection(const std::string &name);
  void RemoveSelection(const std::string &name);
  // Where word + " " first stands in text at its start or after a blank;
  // -1 for none.
  static int FindWord(const std::string &word, const std::string &text);

  void OnAddSelected();
  void OnRemoveSelected();
  void OnAddAll();
  void OnRemoveAll();
  void OnTabChange();
  void OnFilterChange();
  void OnAlwaysOnTop();
  const char *Section() const;
  const std::vector<std::string> &Chosen() const { return m_chosen; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  // A list's double click, told by the list itself.
  class CustPandLSelectClicks final : public plat::CControlModel {
  public:
    CustPandLSelectClicks(CCustPandLSelectEx &owner, bool add) : m_owner(owner), m_add(add) {}
    bool OnLButtonDblClk() override;

  private:
    CCustPandLSelectEx &m_owner;
    bool m_add;
  };

  int CurrentList() const { return m_tab == 1 ? kGroups : kAccounts; }
  void FillLists();
  // The highlighted texts of the list, top down; none: the box and the
  // focus to the list.
  std::vector<std::string> Highlighted(int list, const char *none);

  CustomerPLStation &m_station;
  CCustomerPL2Vector *m_windows;
  Mode m_mode;
  bool m_overFlexPL;
  std::string m_selection;
  std::set<std::string> m_accounts;
  std::vector<std::string> m_groups; // the collection's order
  std::vector<std::string> m_chosen; // in the order chosen
  int m_tab = 0;
  CPinButton m_pin;
  CustPandLSelectClicks m_accountClicks{*this, true};
  CustPandLSelectClicks m_groupClicks{*this, true};
  CustPandLSelectClicks m_selectedClicks{*this, false};
};

} // namespace qel
