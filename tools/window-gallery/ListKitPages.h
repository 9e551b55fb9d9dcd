#pragma once
// Gallery pages of the list kit: a stand-in window around one list control,
// filled with stand-in rows.
#include <string>
#include <vector>

#include "app/ui/controls/EmbedCtrlsListCtrl.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel::gallery {

// Routes with a price edited in place (digits and a point) and an exchange
// picked from a drop-down; the route is read-only.
class EmbedCtrlsListPage : public plat::CDialogModel {
public:
  enum : int { kIdd = 9143, kList = 1401 };
  enum : int { kRouteColumn = 0, kPriceColumn = 1, kExchangeColumn = 2, kNoteColumn = 3 };
  // open_editors: the page shows an edit and a drop-down open, as a user
  // in the middle of changing two cells would see them.
  EmbedCtrlsListPage(plat::WindowServices &services, bool open_editors);
  static const plat::DialogTemplate &Template();

  CEmbedCtrlsListCtrl &List() { return m_list; }
  // What the owner was told at each end of an edit: "item,column=text".
  const std::vector<std::string> &Ends() const { return m_ends; }

protected:
  bool OnInitDialog() override;

private:
  CEmbedCtrlsListCtrl m_list;
  bool m_openEditors;
  std::vector<std::string> m_ends;
};

} // namespace qel::gallery
