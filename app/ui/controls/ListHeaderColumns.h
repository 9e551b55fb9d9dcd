#pragma once
// What the list controls built on a plat::ListHeader show and print of its
// columns.
#include <vector>

#include "app/ui/controls/ListCtrlPrint.h"
#include "platform/ui/controls/ListHeader.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

class CCustomDrawHeaderCtrl;

// The host's columns from a list header: its captions, widths, alignments
// and filters, with the custom header's caption looks (null: plain).
void FillListColumns(const plat::ListHeader &header, const CCustomDrawHeaderCtrl *customHeader,
                     std::vector<plat::ListColumn> &columns);
// The columns to print in the header's display order; a position the order
// names no column for stays empty, so the cells keep their places.
std::vector<PrintableListView::Column> PrintColumnsInOrder(const std::vector<plat::ListColumn> &columns,
                                                           const std::vector<int> &order);
// Takes the display order the list reports into the header; an order that
// does not fit its columns is refused with a log line naming who.
void TakeHeaderOrder(plat::ListHeader &header, const std::vector<int> &order, const char *who);
// Takes a column width the list reports; an unknown column or a negative
// width changes nothing.
void TakeHeaderWidth(plat::ListHeader &header, int column, int width);

} // namespace qel
