#pragma once
// "Allocation Manager": every allocation the store holds, in both forms, one
// row each; "Show" opens one in the details window and "Delete" sends its
// delete (and the delete of the allocation linked to it). The store changes
// only when the router echoes a delete, so the window finds each allocation
// again by its key at every click and never keeps one.
#include <functional>
#include <string>

#include "app/foundation/windows/SizingDialog.h"
#include "app/tools/windows/AllocationWindowViews.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CAllocation;
class TypeXAllocation;

// The manager's list: the row the user picked is kept by its key, so a
// sort or a removed row never moves the selection to another allocation.
class AllocationManagerList : public CListCtrlEx {
public:
  using CListCtrlEx::CListCtrlEx;
  // -1 when no row is selected.
  int GetFirstSelected() const;
  void Select(int row);
  // The row whose column 0 is the key; -1 for none.
  int FindKey(const std::string &key) const;
  std::function<void()> onDoubleClick;

  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  std::string m_selectedKey;
};

class CAllocationManager : public CSizingDialog {
public:
  enum : int {
    kIdd = 154,
    kCount = 1752,
    kList = 1753,
    kGroup = 3669,
    kShow = 1754,
    kDelete = 1320,
  };
  static constexpr const char *kCaption = "Allocation Manager";
  static constexpr const char *kSelectToShow = "Please select an Allocation from the left";
  static constexpr const char *kSelectToDelete = "Please select an Allocation from the left before selecting 'Delete'";

  CAllocationManager(plat::WindowServices &services, AllocationManagerView &view);
  static const plat::DialogTemplate &Template();

  void RefreshList();
  void OnButtonShow();
  void OnButtonDelete();

  AllocationManagerList &List() { return m_list; }

protected:
  bool OnInitDialog() override;

private:
  void DeleteSelected(const std::string &key, const std::string &id);
  void RemoveRow(const std::string &key);
  void ShowCount();
  void ShowDetails(const CAllocation *allocation);
  void ShowDetails(const TypeXAllocation *allocation);
  int Box(const std::string &text, uint32_t kind);

  AllocationManagerView &m_view;
  AllocationManagerList m_list;
};

void RegisterAllocationManagerWindow(WindowKinds &kinds);

} // namespace qel
