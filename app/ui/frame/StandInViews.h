#pragma once
// A stand-in for the messages pane until it lands: the notices. It answers
// what the frame, its panes and its tabs ask.
#include <string>
#include <vector>

#include "platform/ui/controls/ListSource.h"

namespace qel {

class DotNoticeCollection;

class StandInNoticesView : public plat::ListSource {
public:
  explicit StandInNoticesView(DotNoticeCollection *notices) : m_notices(notices) {}

  // A line the document filed.
  void AddLine(const std::string &text);
  // Adds the collection's notices not shown yet.
  void AddAllNotices();
  // Adds one notice of the collection by its index.
  void AddNotice(int index);
  void RedrawAll() { NotifyRowsChanged(0, RowCount() - 1); }
  // The document's notices the view shows (null: lines only).
  DotNoticeCollection *Collection() const { return m_notices; }
  bool HasFilters() const { return false; }
  void SetBackground(plat::ColorRef color) { m_back = color; }
  plat::ColorRef Background() const { return m_back; }

  int RowCount() const override { return static_cast<int>(m_rows.size()); }
  const std::vector<plat::ListColumn> &Columns() const override;
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;

private:
  struct Row {
    std::string time, branch, symbol, text;
  };
  DotNoticeCollection *m_notices;
  std::vector<Row> m_rows;
  std::vector<int> m_shown; // collection indexes already added
  plat::ColorRef m_back = plat::kDefaultColor;
};

} // namespace qel
