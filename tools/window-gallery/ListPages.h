#pragma once
// Gallery pages of the report list kit: a list with its stand-in rows sorted
// with the arrow, a filtered and a bold column, a two-line header, check
// boxes and a separator row; and the sort dialog over such a list.
#include <memory>

#include "app/ui/controls/CustomDrawHeaderCtrl.h"
#include "app/ui/controls/ListCtrlEx.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel::gallery {

class ListCtrlExPage : public plat::CDialogModel {
public:
  enum : int { kIdd = 9141, kList = 1001 };
  // The layout is read from and written to section `section`.
  ListCtrlExPage(plat::WindowServices &services, std::string section = "GalleryListCtrlEx");
  static const plat::DialogTemplate &Template();
  CListCtrlEx &List() { return m_list; }

protected:
  bool OnInitDialog() override;

private:
  std::string m_section;
  CListCtrlEx m_list;
  CCustomDrawHeaderCtrl m_header;
};

// The "Sort" dialog over a list of stand-in blotter columns sorted by Qty,
// descending, then by Symbol.
plat::CDialogModel *MakeSortOrdersPage(plat::WindowServices &services);

} // namespace qel::gallery
