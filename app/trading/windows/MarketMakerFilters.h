#pragma once
// "Hide" and "Show": the two small dialogs that edit a stock point-and-click
// window's market-maker filters. The hide list drops the rows whose first
// four letters it holds; the show list, while it holds anything, keeps only
// those. The lists belong to the window and are not saved.
#include <set>
#include <string>
#include <vector>

#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CHideMMID : public plat::CDialogModel {
public:
  enum : int { kIdd = 216, kShowIdd = 426, kEdit = 1371, kList = 1313, kAdd = 1314, kDelete = 1315, kDeleteAll = 1321 };
  static constexpr const char *kDuplicate = "The MMID '%s' already exists in the list.";

  // The window's list the dialog edits; it changes only on OK.
  CHideMMID(plat::WindowServices &services, std::set<std::string> &list);
  static const plat::DialogTemplate &Template();

  // The entries as the list box shows them.
  const std::vector<std::string> &Entries() const { return m_entries; }
  void OnAdd();
  void OnDelete();
  void OnDeleteAll();

protected:
  CHideMMID(plat::WindowServices &services, const plat::DialogTemplate &tmpl, std::set<std::string> &list);
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void Refill();

  std::set<std::string> &m_list;
  // In the list box's order: letter case ignored.
  std::vector<std::string> m_entries;
};

// The same over the show list.
class CShowMMID final : public CHideMMID {
public:
  CShowMMID(plat::WindowServices &services, std::set<std::string> &list);
  static const plat::DialogTemplate &Template();
};

} // namespace qel
