#pragma once
// The one widget that paints a painted control's draw list. It lies over the
// control it paints for, fills it and lets mouse presses through, so the
// control keeps its place, state and clicks; the control's font is the
// items' default font.
#include <QFont>
#include <QRegion>
#include <QWidget>

#include <vector>

#include "platform/ui/controls/DrawList.h"

class QPainter;

namespace plat {

class DrawListWidget : public QWidget {
public:
  explicit DrawListWidget(QWidget *control);

  // The painter of the control; made on first use when `make`.
  static DrawListWidget *For(QWidget *control, bool make);

  void SetList(const DrawList &list);
  void UpdateItems(const std::vector<DrawItem> &changed);
  const DrawList &list() const { return m_list; }

  // What was painted since the last reset (tests check that an update
  // repaints only its items).
  const QRegion &painted() const { return m_painted; }
  int paints() const { return m_paints; }
  void ResetPainted() {
    m_painted = QRegion();
    m_paints = 0;
  }

protected:
  void paintEvent(QPaintEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  DrawList m_list;
  QRegion m_painted;
  int m_paints = 0;
};

// Paints one image of a picture strip with its top-left corner at (x, y);
// a picture the program does not draw paints nothing.
void PaintPicture(QPainter &painter, const DrawPicture &picture, int x, int y);

// Paints one item of the list (boxes, lines, hatches; plot items at the
// list's plot origin), clipped to its paint area; `base` is the font of
// texts without their own.
void PaintDrawItem(QPainter &painter, const DrawList &list, const DrawItem &item, const QFont &base);

} // namespace plat
