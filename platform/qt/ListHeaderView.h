#pragma once
// The header of every report list: captions that wrap over several lines,
// drawn bold or in the source's colours (a filtered column bold blue on
// yellow), the sort arrow, a filter edit under each caption, and the
// header's context menu. What the user does to it goes to the ListSource:
// clicks, drags and sizes at once (a drag or a size ends when the mouse is
// let go), filter texts after the typing pause.
#include <QHeaderView>
#include <map>
#include <set>

#include "platform/ui/controls/ListSource.h"

class QLineEdit;
class QTableView;
class QTimer;

namespace plat {

class ListHeaderView : public QHeaderView {
public:
  explicit ListHeaderView(QTableView *view);
  ~ListHeaderView() override;

  // The source whose header this is (not owned); null detaches.
  void SetSource(ListSource *source);
  // Takes the arrangement, widths, sort arrow, lines and filter texts from
  // the source without reporting them back.
  void ApplyFromSource();
  // The model is about to be reset: the sections it rebuilds are not the
  // user's doing, and ApplyFromSource ends the pause.
  void HoldReports() { m_applying = true; }
  // The filter edit of a column; null without a filter bar.
  QLineEdit *FilterEdit(int column) const;
  // The caption lines' height (the whole header without a filter bar or
  // several lines).
  int CaptionHeight() const;

  QSize sizeHint() const override;

  // A source's column width is in pixels at the dialog font the windows are
  // laid out in (base units 6 x 13); the header shows it scaled to its own
  // font, so captions and cells keep their room under a larger font.
  int ShownWidth(int width) const;
  int SourceWidth(int shown) const;

protected:
  void paintSection(QPainter *painter, const QRect &rect, int logical) const override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;
  // A new font sizes the columns again.
  void changeEvent(QEvent *event) override;

private:
  bool OwnHeight() const;
  void Report(const ListEvent &event);
  void Changed(); // a drag or a size: ends now, or when the mouse is let go
  void PlaceFilterEdits();
  void SyncFilterEdits();

  QTableView *m_view;
  ListSource *m_source = nullptr;
  ListHeaderLook m_look;
  bool m_applying = false;
  bool m_pressed = false;
  bool m_trackPending = false;
  bool m_wheeling = false;
  // Sections the user (or the list itself) sized: their width stands.
  std::set<int> m_userSized;
  std::map<int, QLineEdit *> m_edits;
  std::map<int, QTimer *> m_timers;
};

// Makes the list's view show its header through a ListHeaderView and report
// the list's scrolling; detaches when source is null.
void AttachListHeader(QTableView &view, ListSource *source);

} // namespace plat
