#include "platform/qt/TreeListView.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QRubberBand>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <cstdlib>

#include "platform/qt/ListSourceModel.h"
#include "platform/ui/controls/TextFit.h"
#include "platform/ui/controls/TreeSelection.h"

// X11 headers, which the host reads the keyboard state through, define
// KeyPress; the unity build may put them before this file.
#ifdef KeyPress
#undef KeyPress
#endif

namespace plat {

namespace {

unsigned KeysOf(Qt::KeyboardModifiers modifiers) {
  unsigned keys = 0;
  if (modifiers & Qt::ShiftModifier)
    keys |= kMkShift;
  if (modifiers & Qt::ControlModifier)
    keys |= kMkControl;
  return keys;
}

ListSource *TreeSourceOf(const QAbstractItemModel *model) {
  const auto *list = dynamic_cast<const ListSourceModel *>(model);
  return list && list->source().IsTree() ? &list->source() : nullptr;
}

class TreeRowDelegate : public ListSourceDelegate {
public:
  using ListSourceDelegate::ListSourceDelegate;

  void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
    const ListSource *source = TreeSourceOf(index.model());
    // The indent takes the row's background too.
    const QVariant back = index.data(Qt::BackgroundRole);
    if (source && index.column() == 0 && back.canConvert<QColor>())
      painter->fillRect(option.rect, back.value<QColor>());
    ListSourceDelegate::paint(painter, option, index);
    if (!source || index.column() != 0)
      return;
    const TreeRowState row = source->TreeRowOf(index.row());
    if (!row.expander)
      return;
    // The expand button: a small box with a plus or a minus.
    const int size = 9;
    const QRect box(option.rect.left() + row.level * kTreeIndent + (kTreeIndent - size) / 2,
                    option.rect.center().y() - size / 2, size - 1, size - 1);
    painter->save();
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawRect(box);
    painter->setPen(option.palette.color(QPalette::Text));
    const int y = box.center().y() + 1;
    painter->drawLine(box.left() + 2, y, box.right() - 2, y);
    if (!row.expanded)
      painter->drawLine(box.center().x() + 1, box.top() + 2, box.center().x() + 1, box.bottom() - 2);
    painter->restore();
  }

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
    ListSourceDelegate::initStyleOption(option, index);
    const ListSource *source = TreeSourceOf(index.model());
    if (!source)
      return;
    if (index.column() == 0)
      option->rect.adjust((source->TreeRowOf(index.row()).level + 1) * kTreeIndent, 0, 0, 0);
    // The tree's own cut: "..." after at least one dropped character.
    const QFontMetrics metrics(option->font);
    option->text = QString::fromStdString(
        FitCellText(option->text.toStdString(), option->rect.width(),
                    [&](const std::string &text) { return metrics.horizontalAdvance(QString::fromStdString(text)); }));
    option->textElideMode = Qt::ElideNone;
    // The source's rules show the caret and the selection, not the view.
    option->state &= ~QStyle::State_HasFocus;
  }
};

// Turns presses, moves, releases and Esc on the view into the source's
// gesture steps.
class TreeGestures : public QObject {
public:
  explicit TreeGestures(QTableView &view) : QObject(&view), m_view(view) {
    // While the rectangle is dragged with the pointer outside the list, the
    // list scrolls a line every 75 ms.
    m_scrollTimer.setInterval(75);
    QObject::connect(&m_scrollTimer, &QTimer::timeout, this, [this] {
      ListSource *source = TreeSourceOf(m_view.model());
      if (source && m_band && m_bandDrawn && !m_view.viewport()->rect().contains(m_lastPos))
        BandMoveTo(*source, m_lastPos);
    });
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    // The view is asked nothing for other events: they also come while it
    // is being destroyed.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
      break;
    default:
      return false;
    }
    ListSource *source = TreeSourceOf(m_view.model());
    if (!source || watched != m_view.viewport())
      return watched == &m_view && source && event->type() == QEvent::KeyPress ? OnKey(*source, event) : false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
      return OnPress(*source, static_cast<QMouseEvent *>(event));
    case QEvent::MouseMove:
      return OnMove(*source, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonRelease:
      return OnRelease(*source, static_cast<QMouseEvent *>(event));
    case QEvent::MouseButtonDblClick:
      return OnDoubleClick(*source, static_cast<QMouseEvent *>(event));
    default:
      return false;
    }
  }

private:
  bool OnExpander(const ListSource &source, const QModelIndex &index, const QPoint &pos) const {
    if (index.column() != 0)
      return false;
    const TreeRowState row = source.TreeRowOf(index.row());
    const int left = m_view.visualRect(index).left() + row.level * kTreeIndent;
    return row.expander && pos.x() >= left && pos.x() < left + kTreeIndent;
  }

  bool OnPress(ListSource &source, QMouseEvent *event) {
    const bool left = event->button() == Qt::LeftButton;
    if (!left && event->button() != Qt::RightButton)
      return false;
    const QPoint pos = event->position().toPoint();
    QModelIndex index = m_view.indexAt(pos);
    // Right of the last column is still on the row, as the tree's hit test
    // has it; only the space under the last row is empty.
    if (!index.isValid() && m_view.rowAt(pos.y()) >= 0)
      index = m_view.model()->index(m_view.rowAt(pos.y()), m_view.model()->columnCount() - 1);
    m_view.setFocus();
    if (index.isValid()) {
      if (OnExpander(source, index, pos)) {
        source.OnExpanderClicked(index.row());
        return true;
      }
      m_pressRow = index.row();
      m_pressLeft = left;
      m_pressKeys = KeysOf(event->modifiers());
      m_pressPoint = pos;
      source.OnRowPress(m_pressRow, left, m_pressKeys);
      return true;
    }
    m_band = true;
    m_bandDrawn = false;
    m_pressLeft = left;
    m_pressPoint = pos;
    m_pressScroll = ScrollOffset();
    source.OnBandStart(left, KeysOf(event->modifiers()));
    return true;
  }

  bool OnMove(ListSource &source, QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const int drag = QApplication::startDragDistance();
    const bool far = std::abs(pos.x() - m_pressPoint.x()) > drag || std::abs(pos.y() - m_pressPoint.y()) > drag;
    if (m_pressRow >= 0) {
      if (far) {
        const int row = m_pressRow;
        m_pressRow = -1;
        source.OnRowRelease(row, m_pressLeft, m_pressKeys, true, m_pressPoint.x(), m_pressPoint.y());
      }
      return true;
    }
    if (!m_band)
      return false;
    if (!m_bandDrawn) {
      if (!far)
        return true;
      m_bandDrawn = true;
      source.OnBandFirstMove();
      if (!m_rubber)
        m_rubber = new QRubberBand(QRubberBand::Rectangle, m_view.viewport()); // the viewport's
      m_rubber->show();
      m_scrollTimer.start();
    }
    BandMoveTo(source, pos);
    return true;
  }

  void BandMoveTo(ListSource &source, QPoint pos) {
    m_lastPos = pos;
    const QRect inside = m_view.viewport()->rect();
    QScrollBar *vertical = m_view.verticalScrollBar();
    QScrollBar *horizontal = m_view.horizontalScrollBar();
    if (pos.y() < inside.top())
      vertical->setValue(vertical->value() - 1);
    else if (pos.y() > inside.bottom())
      vertical->setValue(vertical->value() + 1);
    if (pos.x() < inside.left())
      horizontal->setValue(horizontal->value() - horizontal->singleStep());
    else if (pos.x() > inside.right())
      horizontal->setValue(horizontal->value() + horizontal->singleStep());
    // The press point moves with the contents when the view scrolled.
    const QPoint start = m_pressPoint - (ScrollOffset() - m_pressScroll);
    const QRect band = QRect(start, pos).normalized();
    m_rubber->setGeometry(band);
    int first = -1;
    int last = -2;
    RowsMet(band, first, last);
    source.OnBandRows(first, last);
  }

  bool OnRelease(ListSource &source, QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    if (m_pressRow >= 0) {
      const int row = m_pressRow;
      m_pressRow = -1;
      source.OnRowRelease(row, m_pressLeft, m_pressKeys, false, pos.x(), pos.y());
      return true;
    }
    if (!m_band)
      return false;
    EndBand();
    source.OnBandEnd(m_bandDrawn);
    return true;
  }

  bool OnDoubleClick(ListSource &source, QMouseEvent *event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = m_view.indexAt(pos);
    if (!index.isValid())
      return false;
    source.OnRowDoubleClick(index.row(), index.column(), OnExpander(source, index, pos));
    return true;
  }

  bool OnKey(ListSource &source, QEvent *event) {
    const auto *key = static_cast<QKeyEvent *>(event);
    if (m_band && key->key() == Qt::Key_Escape) {
      EndBand();
      source.OnBandCancel();
      return true;
    }
    if (key->key() != Qt::Key_Up && key->key() != Qt::Key_Down)
      return false;
    source.OnRowKey(key->key() == Qt::Key_Up ? kVkUp : kVkDown, KeysOf(key->modifiers()));
    return true;
  }

  void EndBand() {
    m_band = false;
    m_scrollTimer.stop();
    if (m_rubber)
      m_rubber->hide();
  }

  QPoint ScrollOffset() const {
    // Vertical scrolling is by rows: a row's height in pixels each.
    const int row_height = m_view.verticalHeader()->defaultSectionSize();
    return {m_view.horizontalScrollBar()->value(), m_view.verticalScrollBar()->value() * row_height};
  }

  // The rows whose whole width the rectangle meets.
  void RowsMet(const QRect &band, int &first, int &last) const {
    const int rows = m_view.model()->rowCount();
    if (rows == 0)
      return;
    const int bottom_of_rows = m_view.rowViewportPosition(rows - 1) + m_view.rowHeight(rows - 1);
    if (band.top() >= bottom_of_rows || band.bottom() < m_view.rowViewportPosition(0))
      return;
    first = m_view.rowAt(std::max(band.top(), 0));
    if (first < 0)
      first = 0;
    last = m_view.rowAt(band.bottom());
    if (last < 0)
      last = rows - 1;
  }

  QTableView &m_view;
  int m_pressRow = -1;
  bool m_pressLeft = true;
  unsigned m_pressKeys = 0;
  QPoint m_pressPoint;
  QPoint m_pressScroll;
  bool m_band = false;
  bool m_bandDrawn = false;
  QPointer<QRubberBand> m_rubber;
  QTimer m_scrollTimer;
  QPoint m_lastPos;
};

} // namespace

void InstallTreeGestures(QTableView &view) {
  // Found by name: the class has no meta-object of its own to cast by.
  static const QString kName = QStringLiteral("qelTreeGestures");
  if (view.findChild<QObject *>(kName, Qt::FindDirectChildrenOnly))
    return;
  auto *gestures = new TreeGestures(view); // owned by the view
  gestures->setObjectName(kName);
  view.viewport()->installEventFilter(gestures);
  view.installEventFilter(gestures);
  view.setItemDelegate(new TreeRowDelegate(&view));
  view.setSelectionMode(QAbstractItemView::NoSelection);
  view.setTextElideMode(Qt::ElideNone);
  view.setWordWrap(false);
  // The rectangle's press point follows the contents a row at a time.
  view.setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Sideways the tree scrolls by pixels, as its header and cells move.
  view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

} // namespace plat
