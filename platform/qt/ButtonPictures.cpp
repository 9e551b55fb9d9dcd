/*
 * Draws each small button picture with QPainter calls, chosen by resource number, so no image
 * files are loaded. Coordinates are offsets from the top-left corner (x, y) of a 16 x 16 cell. The
 * painter's state is saved before the choice and restored on both ways out, so a case may change
 * pen, brush and render hints freely.
 */
#include "platform/qt/ButtonPictures.h"

#include <QPainter>
#include <QPolygon>

#include "platform/ui/controls/ButtonPictures.h"

namespace plat {

namespace {

// A side's arrow: up for buying, down for selling, both for the others.
void PaintSide(QPainter &p, int x, int y, const QColor &color, int direction, bool focus) {
  p.setPen(Qt::NoPen);
  p.setBrush(color);
  QPolygon arrow;
  if (direction >= 0)
    arrow << QPoint(x + 8, y + 2) << QPoint(x + 14, y + 8) << QPoint(x + 2, y + 8);
  if (direction <= 0)
    arrow << QPoint(x + 2, y + 9) << QPoint(x + 14, y + 9) << QPoint(x + 8, y + 15);
  p.drawPolygon(arrow);
  if (focus) {
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    p.setBrush(Qt::NoBrush);
    // A one-pixel outline of a 15 x 15 rectangle covers 16 x 16 pixels, the edge of the whole
    // cell.
    p.drawRect(x, y, 15, 15);
  }
}

} // namespace

bool PaintButtonPicture(QPainter &p, int resource, int x, int y) {
  const QColor buy(0, 150, 0), sell(200, 0, 0), other(0, 90, 200);
  p.save();
  switch (resource) {
  case kPicSendBuy:
  case kPicSendBuyFocus:
    PaintSide(p, x, y, buy, 1, resource == kPicSendBuyFocus);
    break;
  case kPicSendSell:
  case kPicSendSellFocus:
    PaintSide(p, x, y, sell, -1, resource == kPicSendSellFocus);
    break;
  case kPicSendOther:
  case kPicSendOtherFocus:
    PaintSide(p, x, y, other, 0, resource == kPicSendOtherFocus);
    break;
  case kPicSendNone: // the button face in the system's greys
    p.fillRect(x + 2, y + 6, 12, 4, QColor(160, 160, 160));
    break;
  case kPicScaleOn:
  case kPicScaleOff: { // a balance, tipped while off
    // The tilt lowers the left end of the beam and raises the right: off runs from y + 8 to y + 2,
    // on stays level at y + 5.
    const int tilt = resource == kPicScaleOn ? 0 : 3;
    p.setPen(QPen(resource == kPicScaleOn ? QColor(0, 0, 128) : QColor(96, 96, 96), 2));
    p.drawLine(x + 8, y + 3, x + 8, y + 14);
    p.drawLine(x + 2, y + 5 + tilt, x + 14, y + 5 - tilt);
    p.drawLine(x + 4, y + 14, x + 12, y + 14);
    break;
  }
  case kPicPinOn:
  case kPicPinOff: { // a pin, pushed in or lying
    // Smooths the round head; the restore at the end switches it off again for later drawing.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(64, 64, 64), 2));
    if (resource == kPicPinOn) {
      p.drawLine(x + 8, y + 8, x + 8, y + 15);
      p.setBrush(QColor(200, 0, 0));
      p.drawEllipse(x + 4, y + 1, 8, 8);
    } else {
      p.drawLine(x + 8, y + 8, x + 15, y + 8);
      p.setBrush(QColor(200, 0, 0));
      p.drawEllipse(x + 1, y + 4, 8, 8);
    }
    break;
  }
  case kPicPositionOn:
  case kPicPositionOff: // a bar chart, bright while on
    // Top and height change together so that the bars share a base at y + 15: tops at 12, 8 and 4,
    // heights 3, 7 and 11.
    for (int i = 0; i < 3; ++i)
      p.fillRect(x + 2 + 5 * i, y + 12 - 4 * i, 3, 3 + 4 * i,
                 resource == kPicPositionOn ? QColor(0, 120, 0) : QColor(150, 150, 150));
    break;
  case kPicDropArrowInactive: // greyed as the platform greys: an etched shadow
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The white copy lies one pixel right and down and must come first, so that the grey arrow
    // covers all but its edge.
    p.drawPolygon(QPolygon({QPoint(x + 5, y + 7), QPoint(x + 13, y + 7), QPoint(x + 9, y + 11)}));
    p.setBrush(QColor(160, 160, 160));
    p.drawPolygon(QPolygon({QPoint(x + 4, y + 6), QPoint(x + 12, y + 6), QPoint(x + 8, y + 10)}));
    break;
  case kPicDropArrow:
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon({QPoint(x + 4, y + 6), QPoint(x + 12, y + 6), QPoint(x + 8, y + 10)}));
    break;
  default:
    // This early return needs its own restore to balance the save above.
    p.restore();
    return false;
  }
  p.restore();
  return true;
}

} // namespace plat
