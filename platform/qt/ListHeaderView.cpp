/*
 * Gives a table view a header driven by a ListSource, with wrapped captions, a sort mark, an
 * optional row of filter edits and a menu. ApplyFromSource carries the source's look, widths and
 * order into the header; clicks, drags, scrolls and typed filters go back to it through Report.
 * m_applying tells the two directions apart, so changes the source asked for are not reported as
 * the user's. Widths are converted between the source's units and pixels on each crossing.
 * AttachListHeader installs the header and ties it to the model's signals.
 */
#include "platform/qt/ListHeaderView.h"

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QTimer>

#include <algorithm>

#include "platform/qt/CaptionFit.h"
#include "platform/qt/QtSurface.h"

namespace plat {

namespace {
constexpr int kCaptionMargin = 3; // pixels below the caption lines
}

ListHeaderView::ListHeaderView(QTableView *view) : QHeaderView(Qt::Horizontal, view), m_view(view) {
  setSectionsClickable(true);
  setHighlightSections(false);
  setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setMinimumSectionSize(0);
  QObject::connect(this, &QHeaderView::sectionClicked, this,
                   [this](int logical) { Report({.kind = ListEvent::kHeaderClick, .column = logical}); });
  QObject::connect(this, &QHeaderView::sectionMoved, this, [this](int, int, int) {
    // Comes before the m_applying check because the edits must follow a move whoever caused it.
    PlaceFilterEdits();
    if (m_applying)
      return;
    ListEvent event{.kind = ListEvent::kOrderChanged};
    // The event lists logical columns from left to right as now shown.
    for (int v = 0; v < count(); ++v)
      event.order.push_back(logicalIndex(v));
    Report(event);
    Changed();
  });
  QObject::connect(this, &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
    PlaceFilterEdits();
    if (m_applying)
      return;
    // Remembered so that ApplyFromSource does not widen a column the user made narrower than its
    // title.
    m_userSized.insert(logical);
    Report({.kind = ListEvent::kWidthChanged, .column = logical, .value = SourceWidth(size)});
    Changed();
  });
  QObject::connect(this, &QHeaderView::geometriesChanged, this, [this] { PlaceFilterEdits(); });
  QObject::connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { PlaceFilterEdits(); });
  // The rows' owner hears of a scroll before the rows move.
  QObject::connect(view->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int) {
    // A wheel turn has already been reported as kMouseWheel; without this check the same movement
    // would be reported twice.
    if (!m_wheeling)
      Report({.kind = ListEvent::kVScroll});
  });
  // Wheel events arrive at the view's viewport, while font changes arrive at the view itself,
  // hence two filters.
  view->viewport()->installEventFilter(this);
  // The captions are in the list's font (a header has a font of its own
  // otherwise, which the list's does not reach).
  view->installEventFilter(this);
  setFont(view->font());
}

// The filter edits and timers are Qt children of the header and are deleted with it.
ListHeaderView::~ListHeaderView() = default;

void ListHeaderView::Report(const ListEvent &event) {
  if (m_source)
    m_source->OnListEvent(event);
}

// A drag changes size many times; while the button is down the end is only noted, and
// mouseReleaseEvent reports it once. Changes without a press are reported at once.
void ListHeaderView::Changed() {
  if (m_pressed) {
    m_trackPending = true;
    return;
  }
  Report({.kind = ListEvent::kTrackEnd});
}

void ListHeaderView::mousePressEvent(QMouseEvent *event) {
  m_pressed = true;
  QHeaderView::mousePressEvent(event);
}

void ListHeaderView::mouseReleaseEvent(QMouseEvent *event) {
  // The base class drops a dragged section during this call, so m_pressed must still be set; the
  // move is then reported first and the end of tracking after it.
  QHeaderView::mouseReleaseEvent(event);
  m_pressed = false;
  if (m_trackPending) {
    m_trackPending = false;
    Report({.kind = ListEvent::kTrackEnd});
  }
}

bool ListHeaderView::eventFilter(QObject *watched, QEvent *event) {
  if (event->type() == QEvent::FontChange && watched == m_view)
    setFont(m_view->font());
  if (event->type() == QEvent::Wheel && watched == m_view->viewport()) {
    Report({.kind = ListEvent::kMouseWheel});
    // The wheel moves the scroll bar within this turn of the loop; that is
    // the wheel's scroll, not a second one.
    if (!m_wheeling) {
      // The zero timer clears the mark on the next turn of the event loop; further wheel events
      // before that share the one timer.
      m_wheeling = true;
      QTimer::singleShot(0, this, [this] { m_wheeling = false; });
    }
  }
  return QHeaderView::eventFilter(watched, event);
}

// Scales by the header font's base unit over the default one, rounding to the nearest pixel. If
// those were 8 and 6, width 50 gives (800 + 6) / 12 = 67. Zero and negative widths pass through,
// since they mean a hidden column, and a visible one never shrinks below 1.
int ListHeaderView::ShownWidth(int width) const {
  if (width <= 0 || m_look.view_pixels)
    return width;
  const int units = MeasureBaseUnits(font()).x;
  return std::max(1, (2 * width * units + kDefaultBaseUnits.x) / (2 * kDefaultBaseUnits.x));
}

// The way back, with the same rounding: under units 8 and 6, 67 pixels give (804 + 8) / 16 = 50
// again.
int ListHeaderView::SourceWidth(int shown) const {
  if (shown <= 0 || m_look.view_pixels)
    return shown;
  const int units = MeasureBaseUnits(font()).x;
  return std::max(1, (2 * shown * kDefaultBaseUnits.x + units) / (2 * units));
}

void ListHeaderView::changeEvent(QEvent *event) {
  QHeaderView::changeEvent(event);
  // Shown widths and title room depend on the font, so both are worked out anew.
  if (event->type() == QEvent::FontChange)
    ApplyFromSource();
}

void ListHeaderView::SetSource(ListSource *source) {
  m_source = source;
  // Sizes, edits and timers belong to the old source. Deleting a running timer also drops its
  // unreported filter text, which would otherwise go to the new source.
  m_userSized.clear();
  for (auto &[column, edit] : m_edits)
    delete edit;
  m_edits.clear();
  for (auto &[column, timer] : m_timers)
    delete timer;
  m_timers.clear();
  ApplyFromSource();
}

void ListHeaderView::ApplyFromSource() {
  if (!m_source) {
    // Cleared on this way out too; left set, it would mute the move and resize handlers.
    m_applying = false;
    return;
  }
  // Set before the first change below, as each resize or move signals at once. The look is read
  // next because the width conversions depend on its view_pixels.
  m_applying = true;
  m_look = m_source->HeaderLook();
  // The sort mark first: a title's room counts it.
  setSortIndicatorShown(m_look.sort_column >= 0);
  if (m_look.sort_column >= 0)
    setSortIndicator(m_look.sort_column, m_look.sort_ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
  const auto &columns = m_source->Columns();
  // The model and the source may disagree on the number of columns, so only those both have are
  // touched.
  const int n = std::min(count(), static_cast<int>(columns.size()));
  for (int i = 0; i < n; ++i) {
    const int width = columns[static_cast<size_t>(i)].width;
    if (width <= 0) {
      if (!isSectionHidden(i))
        hideSection(i);
    } else {
      if (isSectionHidden(i))
        showSection(i);
      // A size the user dragged stays to the pixel while it still reads as
      // the source's width; a width the source gives never cuts the title
      // under this font (a title or font that came later included).
      const int need = HeaderSectionNeed(*this, i);
      // With units 8 and 6, 66 and 67 pixels both read as width 50, so a column dragged to 66 is
      // not snapped to 67. The second half widens a column that is too narrow for its title,
      // unless the user sized it.
      if (SourceWidth(sectionSize(i)) != width || (sectionSize(i) < need && !m_userSized.count(i)))
        resizeSection(i, std::max(ShownWidth(width), need));
    }
  }
  // An order of another length is ignored. Filling positions from the left leaves those already
  // placed alone: from 0, 1, 2 the order 2, 0, 1 needs one move, column 2 to the front.
  if (static_cast<int>(m_look.order.size()) == count()) {
    for (int v = 0; v < count(); ++v) {
      const int logical = m_look.order[static_cast<size_t>(v)];
      if (logical >= 0 && logical < count() && visualIndex(logical) != v)
        moveSection(visualIndex(logical), v);
    }
  }
  if (m_view)
    m_view->setShowGrid(!m_look.hide_grid);
  setSectionsMovable(m_look.movable);
  SyncFilterEdits();
  m_applying = false;
  // The filter edits exist by now, so the size hint asked for next includes their row.
  updateGeometry();
  if (m_view)
    m_view->updateGeometry();
  viewport()->update();
}

bool ListHeaderView::OwnHeight() const { return m_look.lines > 1 || m_look.filter_bar; }

// Without extra lines or a filter bar the caption takes the whole header; otherwise the filter row
// starts where this height ends.
int ListHeaderView::CaptionHeight() const {
  if (!OwnHeight())
    return height();
  return std::max(m_look.lines, 1) * fontMetrics().height() + kCaptionMargin + 4;
}

QSize ListHeaderView::sizeHint() const {
  QSize size = QHeaderView::sizeHint();
  if (!OwnHeight())
    return size;
  int own = CaptionHeight();
  // One edit's height stands for the row, as the edits are the same kind of widget.
  if (m_look.filter_bar && !m_edits.empty())
    own += m_edits.begin()->second->sizeHint().height();
  size.setHeight(own);
  return size;
}

void ListHeaderView::SyncFilterEdits() {
  if (!m_look.filter_bar || !m_source) {
    // Hidden, not deleted, so they are there again when the bar returns.
    for (auto &[column, edit] : m_edits)
      edit->hide();
    return;
  }
  const auto &columns = m_source->Columns();
  for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
    // A reference into the map: a column seen for the first time gets a null entry, which is
    // filled in just below.
    QLineEdit *&edit = m_edits[i];
    if (!edit) {
      edit = new QLineEdit(this);
      edit->setFrame(true);
      auto *timer = new QTimer(this);
      timer->setSingleShot(true);
      m_timers[i] = timer;
      // Each keystroke restarts the timer, so a report goes out once typing pauses. textEdited
      // fires for the user's typing but not for setText, so text written from the source is not
      // sent back to it.
      QObject::connect(edit, &QLineEdit::textEdited, timer,
                       [this, timer] { timer->start(std::max(m_look.filter_timeout_ms, 0)); });
      QObject::connect(timer, &QTimer::timeout, this, [this, i, edit] {
        Report({.kind = ListEvent::kFilterChanged, .column = i, .text = edit->text().toStdString()});
      });
    }
    // What the user is typing stays until it is reported.
    const QString text = QString::fromStdString(columns[static_cast<size_t>(i)].filter);
    // A running timer means unreported typing, which must not be overwritten by the source's older
    // text.
    if (!m_timers[i]->isActive() && edit->text() != text) {
      edit->setText(text);
      edit->setCursorPosition(0); // the start of a long filter shows
    }
    edit->show();
  }
  // Also hides again the edits just shown for hidden columns.
  PlaceFilterEdits();
}

// Positions include the scroll offset, so this has to run after each scroll, move, resize or
// geometry change.
void ListHeaderView::PlaceFilterEdits() {
  if (!m_look.filter_bar)
    return;
  const int top = CaptionHeight();
  for (auto &[column, edit] : m_edits) {
    if (column >= count() || isSectionHidden(column)) {
      edit->hide();
      continue;
    }
    edit->setGeometry(sectionViewportPosition(column), top, sectionSize(column), height() - top);
    edit->show();
  }
}

// Gives nullptr for a column without an edit; the edit returned may be hidden.
QLineEdit *ListHeaderView::FilterEdit(int column) const {
  const auto it = m_edits.find(column);
  return it == m_edits.end() ? nullptr : it->second;
}

// Replaces the base painting so that titles can wrap and the filter row stays uncovered. The style
// draws just the section's background and frame; arrow and title are drawn here on top.
void ListHeaderView::paintSection(QPainter *painter, const QRect &rect, int logical) const {
  if (!rect.isValid())
    return;
  const QRect caption(rect.left(), rect.top(), rect.width(), std::min(rect.height(), CaptionHeight()));
  QStyleOptionHeader opt;
  initStyleOption(&opt);
  opt.rect = caption;
  opt.section = logical;
  opt.text.clear();
  if (isSortIndicatorShown() && sortIndicatorSection() == logical)
    opt.sortIndicator =
        sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortUp : QStyleOptionHeader::SortDown;
  painter->save();
  style()->drawControl(QStyle::CE_HeaderSection, &opt, painter, this);
  const QVariant back = model() ? model()->headerData(logical, Qt::Horizontal, Qt::BackgroundRole) : QVariant();
  // Inset by one pixel so that the style's border stays visible around the colour.
  if (back.canConvert<QColor>() && back.value<QColor>().isValid())
    painter->fillRect(caption.adjusted(1, 1, -1, -1), back.value<QColor>());
  QRect text_rect = caption.adjusted(4, 1, -4, -1);
  if (opt.sortIndicator != QStyleOptionHeader::None) {
    QStyleOptionHeader arrow = opt;
    const int side = std::min(caption.height() - 4, 10);
    // For a caption 20 high with its right edge at 99, the arrow is 10 wide and starts at 85, and
    // the text then ends at 83.
    arrow.rect = QRect(caption.right() - side - 4, caption.center().y() - side / 2, side, side);
    style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, painter, this);
    text_rect.setRight(arrow.rect.left() - 2);
  }
  const QVariant font = model() ? model()->headerData(logical, Qt::Horizontal, Qt::FontRole) : QVariant();
  // The source's font marks (bold) over the header's own font and size.
  if (font.canConvert<QFont>())
    painter->setFont(font.value<QFont>().resolve(this->font()));
  const QVariant fore = model() ? model()->headerData(logical, Qt::Horizontal, Qt::ForegroundRole) : QVariant();
  painter->setPen(fore.canConvert<QColor>() && fore.value<QColor>().isValid() ? fore.value<QColor>()
                                                                              : palette().color(QPalette::ButtonText));
  const QVariant align = model() ? model()->headerData(logical, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant();
  // Only the horizontal part of the model's alignment is used; the title is always centred
  // vertically.
  const int h = align.isValid() ? align.toInt() & Qt::AlignHorizontal_Mask : Qt::AlignLeft;
  const QString title = model() ? model()->headerData(logical, Qt::Horizontal, Qt::DisplayRole).toString() : QString();
  painter->drawText(text_rect, h | Qt::AlignVCenter | Qt::TextWordWrap, title);
  painter->restore();
}

void ListHeaderView::contextMenuEvent(QContextMenuEvent *event) {
  const int column = logicalIndexAt(event->pos());
  if (column < 0 || !m_source)
    return;
  const std::vector<ListMenuItem> items = m_source->HeaderMenu();
  if (items.empty())
    return;
  QMenu menu(this);
  for (const ListMenuItem &item : items) {
    // Id 0 marks a separator, so a real command needs another id.
    if (item.id == 0) {
      menu.addSeparator();
      continue;
    }
    QAction *action = menu.addAction(QString::fromStdString(item.label));
    action->setData(item.id);
  }
  // exec runs its own event loop and gives null when the menu is dismissed. The source may be
  // detached meanwhile, which Report checks for again.
  if (QAction *chosen = menu.exec(event->globalPos()))
    Report({.kind = ListEvent::kMenuCommand, .column = column, .value = chosen->data().toInt()});
}

// A null source detaches a header installed earlier and installs none. With a source, the view
// must already have its model, because the connections below are made to that model.
void AttachListHeader(QTableView &view, ListSource *source) {
  auto *header = dynamic_cast<ListHeaderView *>(view.horizontalHeader());
  if (!header) {
    if (!source)
      return;
    header = new ListHeaderView(&view);
    // Installed before SetSource, since the header gets the view's model here and needs its
    // sections to apply widths.
    view.setHorizontalHeader(header);
  }
  header->SetSource(source);
  if (!source)
    return;
  // A reset may rebuild the sections; they take the source's widths again.
  QObject::connect(view.model(), &QAbstractItemModel::modelAboutToBeReset, header, [header] { header->HoldReports(); });
  QObject::connect(view.model(), &QAbstractItemModel::modelReset, header, [header] { header->ApplyFromSource(); });
  // A new title or font can change the room a section needs, so the widths are checked again.
  QObject::connect(view.model(), &QAbstractItemModel::headerDataChanged, header,
                   [header] { header->ApplyFromSource(); });
}

} // namespace plat
