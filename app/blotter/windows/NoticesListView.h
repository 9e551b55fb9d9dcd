#pragma once
// The messages pane: the notices of the trading day (rejects, busts, late
// reports, corrected prices, possible duplicates, station and system
// messages), one row per notice, newest first unless the user sorts. Each
// column filters through the header's filter bar ("^" parts exclude, "*" and
// "?" are wildcards, anything else matches a cell of the same length), up to
// three columns sort it, rows copy to the clipboard and a double click shows
// the whole message. The notice collection owns the notices; the pane only
// points at them.
#include <deque>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "app/blotter/windows/ListViewEx.h"
#include "app/ui/controls/CustomDrawHeaderCtrl.h"
#include "platform/ui/kernel/ControlSurface.h"

namespace qel {

class DotNotice;

// What the pane asks of the main window it sits in.
class NoticesPaneHost {
public:
  virtual ~NoticesPaneHost() = default;
  // Repaints happen only while the pane is the main window's active view.
  virtual bool IsNoticesPaneActive() const = 0;
  // Cells show their texts only while the order-router indicator shows the
  // connected-and-receiving state (or when there is no main window).
  virtual bool ShowNoticeTexts() const = 0;
  // Ctrl+PageUp/PageDown: the blotter's tab (1 to 4) through the tab bar.
  virtual void SelectTab(int /*tab*/) {}
};

// The front line of the "Orders Shown" copy while the pane is active.
inline constexpr const char *kNoticesCopyHeader = "Reason\tBranch\tSeq\tTime\tSymbol\tAcct\tCount\n\n";

class CNoticesListView : public CListViewEx {
public:
  enum : int { kColumnCount = 9, kMaxFilterText = 127 };
  // Text colours by notice kind; other kinds are black.
  static plat::ColorRef KindColor(int kind);
  static constexpr plat::ColorRef kDefaultBackground = 0xE0E0E0;

  // host: not owned; null behaves as a pane with no main window (always
  // active, texts shown).
  CNoticesListView(plat::WindowServices &services, NoticesPaneHost *host);
  ~CNoticesListView() override;

  void SetHost(NoticesPaneHost *host) { m_host = host; }
  // The first update: layout "MessagesListView", fonts, header, colours.
  void OnInitialUpdate();

  void AddNotice(DotNotice *notice);
  // A line the station files itself (a system notice the pane keeps).
  DotNotice *AddNotice(const std::string &text);
  void RedrawRow(int row, bool onlyThisRow);
  void RedrawAll() { RedrawRow(0, false); }
  void SetListFont(const plat::FontSpec &font);
  bool HasFilters() const;
  bool PassesFilters(const DotNotice &notice) const;
  std::string CopySelectedText() const;
  std::string CopyShownText() const;
  // The shown text as the "Orders Shown" copy puts it on the clipboard.
  std::string CopyShownTextWithHeader() const { return kNoticesCopyHeader + CopyShownText(); }
  // The sort-order dialog's result: the layout's three keys are set; sorts
  // and saves the layout from the header.
  void OnSortOrders();
  // Every column's filter cleared (the header reports the change).
  void ClearAllFilters();
  void SortShownNotices();
  void SetBackground(plat::ColorRef color);
  plat::ColorRef Background() const { return m_background; }

  // The details box of a row; nothing outside the shown rows.
  void OnRowDoubleClick(int row, int column, bool onExpander) override;
  void OnRowPress(int row, bool left, unsigned keys) override;
  void OnRowKey(int virtualKey, unsigned keys) override;
  void SelectRow(int row, bool add);
  void DeselectAll();
  bool HasSelection() const { return !m_selected.empty(); }

  const std::vector<DotNotice *> &AllNotices() const { return m_allNotices; }
  const std::deque<DotNotice *> &ShownNotices() const { return m_shownNotices; }
  const DotNotice *ShownAt(int row) const;
  const plat::FontSpec &NormalFont() const { return m_normalFont; }
  const plat::FontSpec &BoldFont() const { return m_boldFont; }

  // ---- ListSource.
  int RowCount() const override { return static_cast<int>(m_shownNotices.size()); }
  std::string CellText(int row, int column) const override;
  plat::CellLook CellLookOf(int row, int column) const override;
  // The rows' background below the last row too.
  plat::ColorRef BackColor() const override { return m_background; }

  // Cell text of a notice by column number; empty for an unknown column.
  static std::string NoticeCellText(const DotNotice &notice, int column);
  // The copy line: text, branch, sequence, time, symbol, account, count,
  // each followed by a tab.
  static std::string NoticeLine(const DotNotice &notice);
  // Byte-wise for texts, numeric for the numbers; < 0, 0, > 0.
  static int CompareNotices(const DotNotice &a, const DotNotice &b, int column);

  void OnHeaderItemClick(int column, int button = 0) override;
  void OnHeaderFilterChanged(int column, const std::string &text) override;

private:
  bool ShownLess(const DotNotice *a, const DotNotice *b) const;
  bool HasSortKey() const;
  void Refilter();

  NoticesPaneHost *m_host;
  std::vector<DotNotice *> m_allNotices;
  std::unordered_set<const DotNotice *> m_allSet;
  // Double-ended: without a sort key each new notice goes on top.
  std::deque<DotNotice *> m_shownNotices;
  std::unordered_set<const DotNotice *> m_shownSet;
  std::unordered_set<const DotNotice *> m_selected;
  std::vector<std::unique_ptr<DotNotice>> m_ownLines;
  CCustomDrawHeaderCtrl m_headerCtrl;
  plat::FontSpec m_normalFont;
  plat::FontSpec m_boldFont;
  plat::ColorRef m_background = kDefaultBackground;
  int m_anchor = -1;
  bool m_initialised = false;
};

} // namespace qel
