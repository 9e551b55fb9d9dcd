#pragma once
// The chooser of the accounts and account groups of a risk analysis
// (template 324, modal): the trader's accounts and the groups holding one of
// them move between the available lists (a tab shows one) and the selected
// list. "QEL Risk Analysis..." takes every name chosen; "Tarv6 Risk
// Analysis..." (the credit-server form) takes one, and its OK refuses more.
// Nothing is saved.
#include <set>
#include <string>
#include <vector>

#include "app/positions/windows/CustomerChooserIds.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class RiskAnalysisView;

class CRACustSelect : public plat::CDialogModel, public CustomerChooserIds {
public:
  static constexpr const char *kGroupPrefix = "GROUP-";

  // tarv6: the credit-server form, whose title it chooses and whose OK takes
  // one name only.
  CRACustSelect(plat::WindowServices &services, RiskAnalysisView &view, bool tarv6);

  // The names chosen, each followed by one blank (trimmed after OK).
  std::string GetSelection() const { return m_selection; }
  bool AddToSelection(const std::string &name);
  void RemoveFromSelection(const std::string &name);

  void OnAdd();
  void OnRemove();
  void OnAddAll();
  void OnRemoveAll();
  void OnSelChangeTab();
  void OnFilterChange();

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  bool PreTranslateMessage(const plat::KeyMessage &message) override;

private:
  // A double click on a list, told by the list itself.
  class RACustSelectClicks final : public plat::CControlModel {
  public:
    RACustSelectClicks(CRACustSelect &owner, bool add) : m_owner(owner), m_add(add) {}
    bool OnLButtonDblClk() override {
      m_add ? m_owner.OnAdd() : m_owner.OnRemove();
      return true;
    }

  private:
    CRACustSelect &m_owner;
    bool m_add;
  };

  int ShownList() const { return m_tab == 1 ? kGroups : kAccounts; }
  void ShowLists();
  // The chosen texts of a list from the last chosen to the first; none: the
  // box and the focus to the list.
  std::vector<std::string> ChosenFromLast(int list, const char *none);

  RiskAnalysisView &m_view;
  bool m_tarv6;
  std::string m_selection;
  int m_tab = 0;
  std::set<std::string> m_accounts;
  std::set<std::string> m_groups;
  std::vector<std::string> m_selected;
  RACustSelectClicks m_accountClicks{*this, true};
  RACustSelectClicks m_groupClicks{*this, true};
  RACustSelectClicks m_selectedClicks{*this, false};
};

} // namespace qel
