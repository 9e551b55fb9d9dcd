#pragma once
// "Basket Template Selection": the trader picks one or more index or ETF
// basket templates (those with an underlying symbol) out of the station's
// templates. Two sorted lists, Available and Selected, and the four move
// buttons; OK hands back the chosen templates still in the store. The
// index position window runs it for its reconstitution candidates.
// Modal, on the caller's stack. User-interface thread only.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ui/controls/SendOrderButton.h"
#include "platform/ui/kernel/ControlModel.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class BasketTemplate;
class BasketTemplateStore;

class CBasketTemplateSelect : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 407,
    kPin = 1768,
    kSelected = 3457,
    kAvailable = 3463,
    kAddAll = 3458,
    kAdd = 3459,
    kRemove = 3460,
    kRemoveAll = 3461,
  };
  static constexpr const char *kTitle = "Basket Template Selection";
  static constexpr const char *kChooseAvailable = "Please Make a Selection from the List";
  static constexpr const char *kChooseSelected = "Please Select a Template from the List";

  // Lists the templates of `store` that have an underlying symbol; a null
  // store lists none. The caller reads the files again before it runs the
  // dialog; the store must outlive the run.
  CBasketTemplateSelect(plat::WindowServices &services, const BasketTemplateStore *store);
  static const plat::DialogTemplate &Template();

  // The single moves. A name already selected does not move (false); a name
  // not selected is not moved back.
  bool MoveToSelected(const std::string &name);
  void MoveToAvailable(const std::string &name);

  void OnAdd();
  void OnRemove();
  void OnAddAll();
  void OnRemoveAll();

  // After OK: the chosen templates the store still holds, in name order,
  // each once; empty when none was chosen. Cancel leaves it empty.
  std::vector<std::shared_ptr<const BasketTemplate>> m_result;

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  // A list's double click, told by the list itself.
  class DoubleClickedList final : public plat::CControlModel {
  public:
    DoubleClickedList(CBasketTemplateSelect &owner, int list) : m_owner(owner), m_list(list) {}
    bool OnLButtonDblClk() override;

  private:
    CBasketTemplateSelect &m_owner;
    int m_list;
  };

  // The texts of the list's chosen lines, from the last to the first; empty
  // after the error box when none is chosen.
  std::vector<std::string> ChosenLast(int list, const char *none);
  void ShowLists();

  const BasketTemplateStore *m_store;
  CPinButton m_pin;
  DoubleClickedList m_availableClicks{*this, kAvailable};
  DoubleClickedList m_selectedClicks{*this, kSelected};
  std::string m_title;
  std::set<std::string> m_available;
  std::set<std::string> m_selected;
};

} // namespace qel
