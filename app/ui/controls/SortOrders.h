#pragma once
// The "Sort" dialog of the list views: up to three sort columns, each
// ascending or descending, edited in the view's column layout.
#include "platform/ui/kernel/WndModel.h"

namespace plat {
class ListHeader;
}

namespace qel {

class ColumnLayout;

class CSortOrders : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 192,
    kPrimary = 1825,
    kSecondary = 1827,
    kTertiary = 1828,
    kPrimaryAscending = 1829,
    kSecondaryAscending = 1830,
    kTertiaryAscending = 1831,
    kPrimaryDescending = 1832,
    kSecondaryDescending = 1833,
    kTertiaryDescending = 1834,
  };
  // `view_header` is the owning list view's header (none when the parent is
  // no list view: the lists then stay empty).
  CSortOrders(plat::WindowServices &services, ColumnLayout *layout, const plat::ListHeader *view_header);
  static const plat::DialogTemplate &Template();

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void SetDirection(int key, bool ascending);

  ColumnLayout *m_pLayout;
  bool m_ascending[3] = {true, true, true};
  const plat::ListHeader *m_pView;
};

} // namespace qel
