#pragma once
// The lists of the option chain, option position, point-and-click and pop-up
// order windows, which must never show their background between a refresh's
// erase and its paint. The host paints every list through a back buffer and
// never erases ahead of the paint, so they are the station's list as it is;
// the names stay so that those windows read as they always did.
#include "app/ui/controls/ListCtrlEx.h"

namespace qel {

class CFlickerFreeListCtrlEx : public CListCtrlEx {
public:
  using CListCtrlEx::CListCtrlEx;
};

class CFlickerFreeListCtrl : public CListCtrlEx {
public:
  using CListCtrlEx::CListCtrlEx;
};

// A list whose rows take their colours from their item data
// (m_nColorMode: -1 none, 0 background, 1 text).
class CMMListCtrl : public CListCtrlEx {
public:
  using CListCtrlEx::CListCtrlEx;
  // No separator rows here: in mode 1 every item data is a text colour.
  plat::CellLook CellLookOf(int row, int column) const override {
    if (m_nColorMode != 1)
      return CListCtrlEx::CellLookOf(row, column);
    plat::CellLook look;
    look.text = GetItemData(row);
    return look;
  }
};

} // namespace qel
