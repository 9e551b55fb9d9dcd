/*
 * Keeps a growing list of text rows that a list control reads through Columns, CellText and
 * CellLookOf. Rows come either from a plain line of text or from a notice in the collection, and
 * each row added ends with NotifyReset. Rows hold copied strings, so painting doesn't go back to
 * the collection.
 */
#include "app/ui/frame/StandInViews.h"

#include <algorithm>

#include "app/orders/DotNoticeCollection.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "libdov/text/NumberText.h"

namespace qel {

void StandInNoticesView::AddLine(const std::string &text) {
  m_rows.push_back(Row{{}, {}, {}, text});
  NotifyReset();
}

void StandInNoticesView::AddNotice(int index) {
  if (!m_notices || std::find(m_shown.begin(), m_shown.end(), index) != m_shown.end())
    return;
  DotNotice *notice = m_notices->GetNoticeAt(index);
  // A missing notice returns before its index is recorded, so a later call can still add it.
  if (!notice)
    return;
  m_shown.push_back(index);
  char time[16];
  // The time is a packed number: 93005 splits into 9, 30 and 5 and prints as 09:30:05.
  std::snprintf(time, sizeof time, "%02d:%02d:%02d", notice->time / 10000 % 100, notice->time / 100 % 100,
                notice->time % 100);
  m_rows.push_back(Row{time, notice->branch, notice->symbol, notice->noticeText});
  NotifyReset();
}

void StandInNoticesView::AddAllNotices() {
  int count = m_notices ? m_notices->GetNoticeCount() : 0;
  for (int i = 0; i < count; ++i)
    AddNotice(i);
}

const std::vector<plat::ListColumn> &StandInNoticesView::Columns() const {
  static const std::vector<plat::ListColumn> columns = {{"Time", 70}, {"Branch", 60}, {"Symbol", 80}, {"Notice", 600}};
  return columns;
}

std::string StandInNoticesView::CellText(int row, int column) const {
  if (row < 0 || row >= RowCount())
    return {};
  const Row &r = m_rows[static_cast<size_t>(row)];
  switch (column) {
  case 0:
    return r.time;
  case 1:
    return r.branch;
  case 2:
    return r.symbol;
  case 3:
    return r.text;
  default:
    return {};
  }
}

plat::CellLook StandInNoticesView::CellLookOf(int, int) const {
  plat::CellLook look;
  look.back = m_back;
  return look;
}

} // namespace qel
