/*
 * Paints a list of drawing items with QPainter on a child widget laid over a control. For finds or
 * makes that widget, SetList swaps the whole list and repaints everything, and UpdateItems applies
 * changed items and repaints just the rectangles they dirtied. Painting runs from paintEvent
 * through PaintDrawItem, which places and clips one item, to PaintPicture and the small painters
 * behind it. These take the painter and list as arguments, so they also work on a plain image. An
 * event filter on the control keeps the sizes in step and answers tooltips from the same list.
 */
#include "platform/qt/DrawListWidget.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygon>
#include <QToolTip>

#include "platform/qt/ButtonPictures.h"
#include "platform/qt/FontTable.h"
#include "platform/ui/controls/Pictures.h"

namespace plat {

namespace {

constexpr char kName[] = "qel-draw-list";

// Red is the lowest byte, then green, then blue: 0x0000FF gives QColor(255, 0, 0).
QColor DrawColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Passes a size instead of corners because QRect's right() and bottom() are inclusive: {50, 0,
// 100, 20} becomes 50 pixels wide with right() at 99.
QRect DrawRect(const Rect &r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

// Centre wins when it is set together with right or bottom; with no flag set the text is left, top
// and on a single line.
int QtAlign(uint32_t align) {
  int flags = align & kDtCenter ? Qt::AlignHCenter : align & kDtRight ? Qt::AlignRight : Qt::AlignLeft;
  flags |= align & kDtVCenter ? Qt::AlignVCenter : align & kDtBottom ? Qt::AlignBottom : Qt::AlignTop;
  flags |= align & kDtWordBreak ? Qt::TextWordWrap : Qt::TextSingleLine;
  return flags;
}

// An index other than 1 to 3 returns before the shared drawing at the end, so it paints nothing.
void PaintTick(QPainter &p, int index, int x, int y) {
  QPolygon arrow;
  switch (index) {
  case 1: // down, red
    arrow << QPoint(x + 3, y + 5) << QPoint(x + 13, y + 5) << QPoint(x + 8, y + 12);
    p.setBrush(QColor(255, 0, 0));
    break;
  case 2: // up, blue
    arrow << QPoint(x + 3, y + 11) << QPoint(x + 13, y + 11) << QPoint(x + 8, y + 4);
    p.setBrush(QColor(0, 0, 255));
    break;
  case 3: // left, black
    arrow << QPoint(x + 11, y + 3) << QPoint(x + 11, y + 13) << QPoint(x + 4, y + 8);
    p.setBrush(QColor(0, 0, 0));
    break;
  default: // blank
    return;
  }
  p.setPen(Qt::NoPen);
  p.drawPolygon(arrow);
}

// Three bands, across or down, of the flag's main colours; a cross or a disc
// where it is what tells the flag apart.
void PaintFlag(QPainter &p, int index, int x, int y) {
  struct Flag {
    QColor a, b, c;
    bool vertical;
    int mark; // 0 none, 1 Nordic cross, 2 disc, 3 plain cross
    QColor mark_color;
  };
  const QColor red(200, 16, 46), white(255, 255, 255), blue(0, 40, 104), green(0, 122, 61), yellow(255, 205, 0),
      black(0, 0, 0), gold(255, 204, 0);
  // The row is the image index in the strip: 4 is EUR, 7 is JPY. Inserting or moving a row shifts
  // the flags after it, and the array size and the range check below must change along with the
  // rows.
  const Flag flags[17] = {
      {blue, blue, blue, false, 3, white},   // AUD
      {red, white, red, true, 0, red},       // CAD
      {red, red, red, false, 3, white},      // CHF
      {red, red, red, false, 1, white},      // DKK
      {blue, blue, blue, false, 2, gold},    // EUR
      {blue, blue, blue, false, 3, red},     // GBP
      {red, red, red, false, 2, white},      // HKD
      {white, white, white, false, 2, red},  // JPY
      {green, white, red, true, 0, red},     // MXN
      {red, red, red, false, 1, blue},       // NOK
      {blue, blue, blue, false, 2, red},     // NZD
      {white, white, red, false, 0, red},    // PLN
      {blue, blue, blue, false, 1, yellow},  // SEK
      {red, white, white, false, 2, white},  // SGD
      {red, red, red, false, 2, white},      // TRY
      {red, white, blue, false, 0, red},     // USD
      {green, yellow, black, false, 0, red}, // ZAR
  };
  if (index < 0 || index >= 17)
    return;
  const Flag &f = flags[index];
  const QColor bands[3] = {f.a, f.b, f.c};
  // Horizontal bands start at rows 0, 4 and 8, and the last is one row taller, so 4 + 4 + 5 fills
  // the 13 rows.
  for (int i = 0; i < 3; ++i) {
    if (f.vertical)
      p.fillRect(x + i * 20 / 3, y, 20 / 3 + (i == 2 ? 2 : 0), 13, bands[i]);
    else
      p.fillRect(x, y + i * 13 / 3, 20, 13 / 3 + (i == 2 ? 1 : 0), bands[i]);
  }
  switch (f.mark) {
  case 1:
    p.fillRect(x + 6, y, 3, 13, f.mark_color);
    p.fillRect(x, y + 5, 20, 3, f.mark_color);
    break;
  case 2:
    p.setPen(Qt::NoPen);
    p.setBrush(f.mark_color);
    p.drawEllipse(QPoint(x + 10, y + 6), 3, 3);
    break;
  case 3:
    p.fillRect(x + 8, y + 2, 4, 9, f.mark_color);
    p.fillRect(x + 5, y + 5, 10, 3, f.mark_color);
    break;
  default:
    break;
  }
  // The outline goes on last, over the ends of the crosses. A one-pixel pen covers one column and
  // row more than the size given, so 19 by 12 frames the full 20 by 13 image.
  p.setPen(QColor(64, 64, 64));
  p.setBrush(Qt::NoBrush);
  p.drawRect(x, y, 19, 12);
}

// Smoothing is on for the slanted and curved outlines here and is switched off again at the end.
// Within a case later shapes cover earlier ones, so the order of calls is part of the picture.
void PaintTier(QPainter &p, int index, int x, int y) {
  p.setRenderHint(QPainter::Antialiasing);
  switch (index) {
  case 1: { // red shield with a white mark
    QPainterPath shield;
    shield.moveTo(x + 4, y + 3);
    shield.lineTo(x + 28, y + 3);
    shield.lineTo(x + 28, y + 15);
    shield.quadTo(x + 28, y + 25, x + 16, y + 30);
    shield.quadTo(x + 4, y + 25, x + 4, y + 15);
    shield.closeSubpath();
    p.fillPath(shield, QColor(200, 0, 0));
    p.fillRect(x + 14, y + 8, 4, 14, Qt::white);
    break;
  }
  case 2: { // red stop sign
    QPolygon octagon;
    octagon << QPoint(x + 10, y + 2) << QPoint(x + 22, y + 2) << QPoint(x + 30, y + 10) << QPoint(x + 30, y + 22)
            << QPoint(x + 22, y + 30) << QPoint(x + 10, y + 30) << QPoint(x + 2, y + 22) << QPoint(x + 2, y + 10);
    p.setPen(Qt::white);
    p.setBrush(QColor(200, 0, 0));
    p.drawPolygon(octagon);
    p.fillRect(x + 8, y + 14, 16, 4, Qt::white);
    break;
  }
  case 3: { // grey warning triangle with an exclamation mark
    QPolygon triangle;
    triangle << QPoint(x + 16, y + 2) << QPoint(x + 31, y + 29) << QPoint(x + 1, y + 29);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(160, 160, 160));
    p.drawPolygon(triangle);
    p.fillRect(x + 15, y + 10, 3, 11, Qt::black);
    p.fillRect(x + 15, y + 23, 3, 3, Qt::black);
    break;
  }
  case 4: { // black skull and crossbones
    p.setPen(QPen(Qt::black, 3));
    p.drawLine(x + 4, y + 20, x + 28, y + 30);
    p.drawLine(x + 4, y + 30, x + 28, y + 20);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(x + 8, y + 2, 16, 16);
    // Squares off the round head into a jaw; the white eyes must follow the black shapes or they
    // would be covered.
    p.fillRect(x + 11, y + 14, 10, 6, Qt::black);
    p.setBrush(Qt::white);
    p.drawEllipse(x + 11, y + 7, 4, 4);
    p.drawEllipse(x + 17, y + 7, 4, 4);
    break;
  }
  default: // blank
    break;
  }
  p.setRenderHint(QPainter::Antialiasing, false);
}

void PaintKeypadBack(QPainter &p, int x, int y) {
  QPolygon arrow;
  arrow << QPoint(x + 2, y + 8) << QPoint(x + 8, y + 3) << QPoint(x + 8, y + 6) << QPoint(x + 14, y + 6)
        << QPoint(x + 14, y + 10) << QPoint(x + 8, y + 10) << QPoint(x + 8, y + 13);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::black);
  p.drawPolygon(arrow);
}

void PaintEdge(QPainter &p, const QRect &r, DrawEdge edge) {
  if (edge == DrawEdge::kNone)
    return;
  const QColor light(255, 255, 255), dark(105, 105, 105), frame(0, 0, 0);
  if (edge == DrawEdge::kFrame) {
    p.setPen(frame);
    p.setBrush(Qt::NoBrush);
    // drawRect outlines one pixel past the width and height, so the rectangle shrinks by one to
    // keep the frame inside the item.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    return;
  }
  // Whatever is not none, frame or raised takes the sunken look, which is the raised one with its
  // two colours swapped.
  const QColor &top_left = edge == DrawEdge::kRaised ? light : dark;
  const QColor &bottom_right = edge == DrawEdge::kRaised ? dark : light;
  p.setPen(top_left);
  p.drawLine(r.topLeft(), r.topRight());
  p.drawLine(r.topLeft(), r.bottomLeft());
  // Drawn second, so the bottom-left and top-right corner pixels end up in this colour.
  p.setPen(bottom_right);
  p.drawLine(r.bottomLeft(), r.bottomRight());
  p.drawLine(r.topRight(), r.bottomRight());
}

} // namespace

// The save and restore pair keeps the pen, brush and render hints set by the picture painters from
// leaking into the text and edge drawn after it.
void PaintPicture(QPainter &painter, const DrawPicture &picture, int x, int y) {
  painter.save();
  switch (picture.resource) {
  case kPicTickStrip:
    PaintTick(painter, picture.index, x, y);
    break;
  case kPicFlagStrip:
    PaintFlag(painter, picture.index, x, y);
    break;
  case kPicTierStrip:
    PaintTier(painter, picture.index, x, y);
    break;
  case kPicKeypadBack:
    PaintKeypadBack(painter, x, y);
    break;
  default:
    PaintButtonPicture(painter, picture.resource, x, y);
    break;
  }
  painter.restore();
}

// The control must not be null: its rectangle is read here, and as Qt parent it owns and deletes
// the painter.
DrawListWidget::DrawListWidget(QWidget *control) : QWidget(control) {
  setObjectName(QString::fromLatin1(kName));
  // Help events skip this widget as well and reach the control, which is why tooltips are answered
  // in the event filter.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  // Qt no longer clears the background first, so paintEvent has to fill the whole exposed area
  // itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setGeometry(control->rect());
  control->installEventFilter(this);
  // A child created after its parent became visible stays hidden until it is shown.
  show();
}

DrawListWidget *DrawListWidget::For(QWidget *control, bool make) {
  if (!control)
    return nullptr;
  // The class has no Q_OBJECT, so Qt's type check sees it as a plain QWidget and the object name
  // is what singles it out. Looking at direct children alone keeps the painter of a nested control
  // from being found.
  if (auto *found = control->findChild<DrawListWidget *>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly))
    return found;
  return make ? new DrawListWidget(control) : nullptr;
}

void DrawListWidget::SetList(const DrawList &list) {
  m_list = list;
  update();
}

void DrawListWidget::UpdateItems(const std::vector<DrawItem> &changed) {
  std::vector<Rect> dirty;
  m_list.Apply(changed, &dirty);
  // update() just queues the area; Qt merges several of them into one later paint event, and an
  // empty dirty list causes no repaint.
  for (const Rect &r : dirty)
    update(DrawRect(r));
}

bool DrawListWidget::eventFilter(QObject *watched, QEvent *event) {
  if (watched != parent())
    return QWidget::eventFilter(watched, event);
  if (event->type() == QEvent::Resize) {
    // The painter's geometry is in the control's coordinates, so it takes the control's rect(),
    // which starts at (0, 0), and not its geometry().
    setGeometry(parentWidget()->rect());
  } else if (event->type() == QEvent::ToolTip) {
    auto *help = static_cast<QHelpEvent *>(event);
    // The event position is relative to the control, and the painter starts at the control's
    // corner, so it can be looked up in the list unchanged.
    if (const DrawTip *tip = m_list.TipAt(help->pos().x(), help->pos().y())) {
      const QRect area(tip->rect.left, tip->rect.top, tip->rect.Width(), tip->rect.Height());
      QToolTip::showText(help->globalPos(), QString::fromStdString(tip->text), parentWidget(), area);
    } else {
      QToolTip::hideText();
      // An ignored help event is offered by Qt to the control's parent, which may have a tip of
      // its own.
      event->ignore();
    }
    // Consumed with or without a tip, so the control's own tooltip handling does not run.
    return true;
  }
  return QWidget::eventFilter(watched, event);
}

// Resolves an item's place and colours and draws it by shape. The painter's state is saved first
// and restored at the end, so clip, pen and font do not carry over to the next item.
void PaintDrawItem(QPainter &p, const DrawList &list, const DrawItem &item, const QFont &base) {
  const Rect area = list.PaintArea(item);
  const QRect clip(area.left, area.top, area.Width(), area.Height());
  if (clip.isEmpty())
    return;
  p.save();
  p.setClipRect(clip);
  const Rect placed = list.ControlRect(item);
  switch (item.shape) {
  case DrawShape::kLine:
  case DrawShape::kPolyline: {
    QPen pen(DrawColor(item.pen == kDefaultColor ? kColorWindowText : item.pen));
    // Qt gives width 0 a special hairline meaning, so zero and negative widths become 1.
    pen.setWidth(item.pen_width > 1 ? item.pen_width : 1);
    // Windows' pens: flat ends, dots one pixel on and one off.
    pen.setCapStyle(Qt::FlatCap);
    if (item.pen_style != DrawPenStyle::kSolid)
      pen.setDashPattern({1.0, item.pen_style == DrawPenStyle::kDot ? 2.0 : 1.0});
    p.setPen(pen);
    if (item.shape == DrawShape::kPolyline) {
      // ControlRect yields a rectangle only, so the points of a plot curve are moved to the plot
      // origin here: with origin (10, 50), point (60, -45) lands at (70, 5).
      const int dx = item.plot ? list.plot_origin.x : 0;
      const int dy = item.plot ? list.plot_origin.y : 0;
      QPolygon line;
      line.reserve(static_cast<int>(item.points.size()));
      for (const DrawPoint &point : item.points)
        line << QPoint(point.x + dx, point.y + dy);
      p.drawPolyline(line);
    } else if (placed.left == placed.right && placed.top == placed.bottom) {
      // A flat-ended line without length would cover no pixels, so equal ends are painted as a
      // point.
      p.drawPoint(placed.left, placed.top);
    } else {
      p.drawLine(placed.left, placed.top, placed.right, placed.bottom);
    }
    break;
  }
  case DrawShape::kHatch: {
    // The rectangle's edges may come in swapped order, which would give a negative size;
    // normalizing makes it fillable.
    const QRect r = DrawRect(placed).normalized();
    p.fillRect(r, QBrush(DrawColor(item.fill == kDefaultColor ? kColorWindowText : item.fill), Qt::DiagCrossPattern));
    break;
  }
  case DrawShape::kBox: {
    // Layers go from back to front: fill, picture, text, edge. With the default fill colour
    // nothing is filled and what lies below stays visible.
    const QRect r = DrawRect(placed);
    if (item.fill != kDefaultColor)
      p.fillRect(r, DrawColor(item.fill));
    if (item.picture.resource != 0)
      PaintPicture(p, item.picture, r.left(), r.top());
    if (!item.text.empty()) {
      // TableFont always sets weight and slant from the spec, so an empty spec has to bypass it or
      // a bold base font would lose its bold.
      const QFont f = item.font.face.empty() && item.font.height == 0 && !item.font.bold && !item.font.italic
                          ? base
                          : TableFont(item.font, base);
      p.setFont(f);
      p.setPen(DrawColor(item.text_color == kDefaultColor ? kColorWindowText : item.text_color));
      QString text = QString::fromStdString(item.text);
      // Measured with the same font that draws the text, otherwise the shortened text might not
      // fit the width.
      if (item.align & kDtEndEllipsis)
        text = QFontMetrics(f).elidedText(text, Qt::ElideRight, r.width());
      p.drawText(r, QtAlign(item.align), text);
    }
    PaintEdge(p, r, item.edge);
    break;
  }
  }
  p.restore();
}

void DrawListWidget::paintEvent(QPaintEvent *event) {
  // Adds up the region and count until ResetPainted, so several paint events count together.
  m_painted += event->region();
  ++m_paints;
  QPainter p(this);
  const QRect area = event->rect();
  p.fillRect(area, DrawColor(m_list.back_color == kDefaultColor ? kColorBtnFace : m_list.back_color));
  const QFont base = font();
  // List order is paint order: a later item covers an earlier one. The test uses the bounding box
  // of the exposed region, so with 0-50 and 100-150 dirty an item at 50-100 is drawn too, but Qt
  // clips it away.
  for (const DrawItem &item : m_list.items) {
    const Rect painted = m_list.PaintArea(item);
    if (!DrawRect(painted).intersects(area))
      continue;
    PaintDrawItem(p, m_list, item, base);
  }
}

} // namespace plat
