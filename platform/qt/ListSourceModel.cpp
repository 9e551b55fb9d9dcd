#include "platform/qt/ListSourceModel.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPalette>
#include <QPixmap>
#include <QStyle>
#include <QTableView>
#include <QValidator>

#include <cstdlib>
#include <utility>

#include "platform/qt/ListHeaderView.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/TreeListView.h"
#include "platform/ui/controls/InPlaceEdit.h"
#include "platform/ui/controls/TreeSelection.h"

namespace plat {

namespace {

QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Each row's cells that changed are redrawn; a cell's look is asked when drawn.
constexpr int kIndentRole = Qt::UserRole + 1;

// What a line edit over a cell keeps besides its text.
constexpr const char *kValidChars = "qelValidChars";
constexpr const char *kCancelled = "qelCancelled";
constexpr const char *kCellEdit = "qelCellEdit";

bool IsCellEdit(const QObject *object) { return object && object->property(kCellEdit).toBool(); }

// Every way text goes into a filtered cell edit (the context menu's paste,
// the mouse's, a drop) takes only the valid characters: a change that brings
// in others is refused whole. The text the edit started with may hold
// others; it stays editable. The edit's text has changed already when it asks,
// so the validator keeps the last text it let through.
class ValidCharsValidator : public QValidator {
public:
  ValidCharsValidator(QObject *parent, std::string valid) : QValidator(parent), m_valid(std::move(valid)) {}
  void Start(const QString &text) { m_last = text; }
  State validate(QString &input, int &) const override {
    std::map<char16_t, int> left = Foreign(m_last);
    for (const auto &[c, count] : Foreign(input))
      if ((left[c] -= count) < 0) {
        QApplication::beep();
        return Invalid;
      }
    m_last = input;
    return Acceptable;
  }

private:
  std::map<char16_t, int> Foreign(const QString &text) const {
    std::map<char16_t, int> foreign;
    for (const QChar c : text)
      if (!IsInPlaceCharValid(m_valid, c.unicode()))
        ++foreign[c.unicode()];
    return foreign;
  }
  std::string m_valid;
  mutable QString m_last;
};

} // namespace

ListSourceModel::ListSourceModel(ListSource &source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(source.ColumnCount()) {
  TakeHeader();
  m_source.AddViewer(this);
}

void ListSourceModel::TakeHeader() {
  m_align.clear();
  for (const ListColumn &column : m_source.Columns())
    m_align.push_back(column.align);
  m_checkBoxes = m_source.HeaderLook().check_boxes;
}

ListSourceModel::~ListSourceModel() { m_source.RemoveViewer(this); }

int ListSourceModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_source.RowCount(); }

int ListSourceModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_columns; }

QVariant ListSourceModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid())
    return {};
  const int row = index.row();
  const int column = index.column();
  switch (role) {
  case Qt::DisplayRole:
  case Qt::EditRole:
    return QString::fromStdString(m_source.CellText(row, column));
  case Qt::TextAlignmentRole: {
    const ColumnAlign align = column < static_cast<int>(m_align.size()) ? m_align[column] : ColumnAlign::kLeft;
    const Qt::Alignment h = align == ColumnAlign::kCenter  ? Qt::AlignHCenter
                            : align == ColumnAlign::kRight ? Qt::AlignRight
                                                           : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
  }
  case Qt::CheckStateRole: {
    if (!m_checkBoxes || column != 0)
      return {};
    const int state = m_source.RowStateImage(row);
    if (state == kStateNone)
      return {};
    return state == kStateChecked ? Qt::Checked : Qt::Unchecked;
  }
  case Qt::ToolTipRole: {
    const std::string tip = m_source.RowToolTip(row);
    return tip.empty() ? QVariant() : QVariant(QString::fromStdString(tip));
  }
  default:
    break;
  }
  const CellLook look = m_source.CellLookOf(row, column);
  switch (role) {
  case Qt::ForegroundRole:
    return look.text == kDefaultColor ? QVariant() : QVariant(ToQColor(look.text));
  case Qt::BackgroundRole:
    return look.back == kDefaultColor ? QVariant() : QVariant(ToQColor(look.back));
  case Qt::FontRole: {
    if (!look.bold && !look.strike && !look.italic && !look.underline)
      return {};
    // Only what the look sets is resolved: the view's font gives the rest,
    // so a bold grid font stays bold under an underlined cell.
    QFont font;
    if (look.bold)
      font.setBold(true);
    if (look.strike)
      font.setStrikeOut(true);
    if (look.italic)
      font.setItalic(true);
    if (look.underline)
      font.setUnderline(true);
    return font;
  }
  case Qt::DecorationRole:
    if (look.image < 0)
      return {};
    return StripImage(m_source.ImageStrip(), look.image, m_source.ImageSize());
  case kIndentRole:
    return look.indent * m_source.ImageSize();
  default:
    return {};
  }
}

QVariant ListSourceModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return {};
  const auto &columns = m_source.Columns();
  if (section < 0 || section >= static_cast<int>(columns.size()))
    return role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
  const ListColumn &column = columns[section];
  switch (role) {
  case Qt::DisplayRole:
    return QString::fromStdString(column.title);
  case Qt::TextAlignmentRole: {
    const Qt::Alignment h = column.align == ColumnAlign::kCenter  ? Qt::AlignHCenter
                            : column.align == ColumnAlign::kRight ? Qt::AlignRight
                                                                  : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
  }
  case Qt::FontRole: {
    if (!column.caption_bold)
      return {};
    QFont font;
    font.setBold(true);
    return font;
  }
  case Qt::ForegroundRole:
    return column.caption_text == kDefaultColor ? QVariant() : QVariant(ToQColor(column.caption_text));
  case Qt::BackgroundRole:
    return column.caption_back == kDefaultColor ? QVariant() : QVariant(ToQColor(column.caption_back));
  default:
    return {};
  }
}

bool ListSourceModel::setData(const QModelIndex &index, const QVariant &, int role) {
  if (!index.isValid() || role != Qt::CheckStateRole || !m_checkBoxes || index.column() != 0)
    return false;
  m_source.OnListEvent({.kind = ListEvent::kStateClick, .row = index.row()});
  return true;
}

Qt::ItemFlags ListSourceModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  if (index.isValid() && m_source.CellEditorOf(index.row(), index.column()).kind != ListSource::CellEditor::Kind::kNone)
    f |= Qt::ItemIsEditable;
  if (index.isValid() && index.column() == 0 && m_checkBoxes)
    f |= Qt::ItemIsUserCheckable;
  return f;
}

void ListSourceModel::OnListReset() {
  beginResetModel();
  m_columns = m_source.ColumnCount();
  TakeHeader();
  endResetModel();
}

void ListSourceModel::OnHeaderChanged() {
  if (m_source.ColumnCount() != m_columns) {
    OnListReset();
    return;
  }
  TakeHeader();
  if (m_columns > 0)
    Q_EMIT headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
  OnRowsChanged(0, m_source.RowCount() - 1);
}

void ListSourceModel::OnRowsChanged(int first, int last) {
  const int rows = m_source.RowCount();
  if (rows == 0 || m_columns == 0)
    return;
  first = std::max(first, 0);
  last = std::min(last, rows - 1);
  if (first > last)
    return;
  Q_EMIT dataChanged(index(first, 0), index(last, m_columns - 1));
}

// ---- The delegate.

void ListSourceDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const int indent = index.data(kIndentRole).toInt();
  if (indent > 0)
    option->rect.adjust(indent, 0, 0, 0);
  const auto *model = dynamic_cast<const ListSourceModel *>(index.model());
  if (model && model->source().DrawsOwnSelection())
    option->state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
}

QWidget *ListSourceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &index) const {
  const auto *model = dynamic_cast<const ListSourceModel *>(index.model());
  if (!model)
    return nullptr;
  const ListSource::CellEditor cell = model->source().CellEditorOf(index.row(), index.column());
  if (cell.kind == ListSource::CellEditor::Kind::kNone)
    return nullptr;
  if (cell.kind == ListSource::CellEditor::Kind::kEdit) {
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    edit->setProperty(kCellEdit, true);
    edit->setProperty(kValidChars, QString::fromStdString(cell.valid_chars));
    if (cell.limit > 0)
      edit->setMaxLength(cell.limit);
    const QString text = QString::fromStdString(model->source().OnCellEditBegin(index.row(), index.column()));
    if (!cell.valid_chars.empty()) {
      auto *validator = new ValidCharsValidator(edit, cell.valid_chars);
      validator->Start(text);
      edit->setValidator(validator);
    }
    edit->setText(text);
    edit->selectAll();
    return edit;
  }
  auto *combo = new QComboBox(parent);
  for (const std::string &item : model->source().DropDownItems(index.row(), index.column()))
    combo->addItem(QString::fromStdString(item));
  return combo;
}

void ListSourceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  auto *combo = dynamic_cast<QComboBox *>(editor);
  if (!combo)
    return; // a cell edit has its starting text from the source
  // The first entry the cell's text begins; none when no entry does.
  const QString text = index.data(Qt::EditRole).toString();
  int at = -1;
  for (int i = 0; i < combo->count() && !text.isEmpty() && at < 0; ++i)
    if (combo->itemText(i).startsWith(text))
      at = i;
  combo->setCurrentIndex(at);
}

void ListSourceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
  auto *list = dynamic_cast<ListSourceModel *>(model);
  if (!list)
    return;
  if (auto *edit = dynamic_cast<QLineEdit *>(editor); edit && IsCellEdit(edit)) {
    list->source().OnCellEditEnd(index.row(), index.column(), edit->text().toStdString(),
                                 edit->property(kCancelled).toBool());
    return;
  }
  auto *combo = dynamic_cast<QComboBox *>(editor);
  // A drop-down closed with nothing picked leaves the cell as it was.
  if (!combo || combo->currentIndex() < 0)
    return;
  list->source().OnDropDownEnd(index.row(), index.column(), combo->currentText().toStdString());
}

bool ListSourceDelegate::eventFilter(QObject *object, QEvent *event) {
  if (event->type() != QEvent::KeyPress)
    return QStyledItemDelegate::eventFilter(object, event);
  const auto *key = static_cast<QKeyEvent *>(event);
  auto *editor = qobject_cast<QWidget *>(object);
  // Enter ends the edit here: left to the editor it would reach the dialog
  // and press its default button.
  if (editor && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
    Q_EMIT commitData(editor);
    Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
  }
  auto *edit = qobject_cast<QLineEdit *>(object);
  if (!IsCellEdit(edit))
    return QStyledItemDelegate::eventFilter(object, event);
  if (key->key() == Qt::Key_Escape) {
    // Esc ends the edit too, with the starting text.
    edit->setProperty(kCancelled, true);
    Q_EMIT commitData(edit);
    Q_EMIT closeEditor(edit, QAbstractItemDelegate::NoHint);
    return true;
  }
  const std::string valid = edit->property(kValidChars).toString().toStdString();
  if (valid.empty())
    return QStyledItemDelegate::eventFilter(object, event);
  if (key->matches(QKeySequence::Paste)) {
    const std::string pasted = QApplication::clipboard()->text().toStdString();
    if (IsInPlacePasteValid(valid, pasted))
      return QStyledItemDelegate::eventFilter(object, event);
    QApplication::beep();
    return true;
  }
  const QString text = key->text();
  switch (key->key()) {
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
  case Qt::Key_Delete:
    return QStyledItemDelegate::eventFilter(object, event);
  default:
    break;
  }
  if (text.isEmpty() || IsInPlaceCharValid(valid, text.at(0).unicode()))
    return QStyledItemDelegate::eventFilter(object, event);
  QApplication::beep();
  return true;
}

namespace {

constexpr const char *kBackColor = "qelListBack";

// The list's background behind and below its rows, as the source gives it.
// A sheet of the view's own: a skin's sheet would override a palette. Set
// only when it changes: a new sheet polishes the view again.
void ApplyListBack(QTableView &view, const ListSource &source) {
  const ColorRef color = source.BackColor();
  const QVariant before = view.property(kBackColor);
  if (before.isValid() && before.toUInt() == color)
    return;
  view.setProperty(kBackColor, QVariant::fromValue(static_cast<uint>(color)));
  view.setStyleSheet(color == kDefaultColor
                         ? QString()
                         : QStringLiteral("QTableView { background-color: %1; }").arg(ToQColor(color).name()));
}

// A plain list that draws its own selection keeps the view's selection (the
// cell editors open on a click of a selected row) but shows none of it: the
// row panel the view paints under a selected row takes no colour.
void ApplyOwnSelection(QTableView &view, const ListSource &source) {
  const bool own = source.DrawsOwnSelection();
  const QPalette standard = QApplication::palette(&view);
  QPalette palette = view.palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    palette.setBrush(group, QPalette::Highlight,
                     own ? QBrush(Qt::transparent) : standard.brush(group, QPalette::Highlight));
    palette.setBrush(group, QPalette::HighlightedText,
                     standard.brush(group, own ? QPalette::Text : QPalette::HighlightedText));
  }
  view.setPalette(palette);
}

// A plain list's row gestures past the press: how the press ended, as a
// release on the row or a drag past the drag distance, with the press point
// of a drag and the release point of a click (viewport pixels). The view's
// own selection still takes the events. Lives with the attached model.
class PlainRowReleases final : public QObject {
public:
  PlainRowReleases(QTableView &view, ListSource &source, QObject *owner)
      : QObject(owner), m_view(view), m_source(source) {}

  bool eventFilter(QObject *, QEvent *event) override {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto *mouse = static_cast<QMouseEvent *>(event);
      m_row = -1;
      if (mouse->button() != Qt::LeftButton && mouse->button() != Qt::RightButton)
        break;
      const QPoint pos = mouse->position().toPoint();
      m_row = m_view.rowAt(pos.y());
      m_left = mouse->button() == Qt::LeftButton;
      m_keys = KeysOf(mouse->modifiers());
      m_pressPoint = pos;
      break;
    }
    case QEvent::MouseMove: {
      if (m_row < 0)
        break;
      const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
      const int drag = QApplication::startDragDistance();
      if (std::abs(pos.x() - m_pressPoint.x()) > drag || std::abs(pos.y() - m_pressPoint.y()) > drag) {
        const int row = std::exchange(m_row, -1);
        m_dragging = true;
        m_source.OnRowRelease(row, m_left, m_keys, true, m_pressPoint.x(), m_pressPoint.y());
      }
      break;
    }
    case QEvent::MouseButtonRelease: {
      const QPoint pos = static_cast<QMouseEvent *>(event)->position().toPoint();
      if (std::exchange(m_dragging, false)) {
        const bool inside = m_view.viewport()->rect().contains(pos);
        m_source.OnRowDrop(inside ? m_view.rowAt(pos.y()) : -1, inside);
        break;
      }
      if (m_row < 0)
        break;
      const int row = std::exchange(m_row, -1);
      m_source.OnRowRelease(row, m_left, m_keys, false, pos.x(), pos.y());
      break;
    }
    default:
      break;
    }
    return false;
  }

private:
  static unsigned KeysOf(Qt::KeyboardModifiers modifiers) {
    unsigned keys = 0;
    if (modifiers & Qt::ShiftModifier)
      keys |= kMkShift;
    if (modifiers & Qt::ControlModifier)
      keys |= kMkControl;
    return keys;
  }

  QTableView &m_view;
  ListSource &m_source;
  int m_row = -1;
  bool m_dragging = false;
  bool m_left = true;
  unsigned m_keys = 0;
  QPoint m_pressPoint;
};

} // namespace

void AttachListSource(QTableView &view, int id, ListSource *source, ListSourceModels &models) {
  AttachListHeader(view, nullptr);
  view.setModel(nullptr);
  models.erase(id);
  if (!source)
    return;
  auto model = std::make_unique<ListSourceModel>(*source);
  view.setModel(model.get());
  ListSourceModel *attached = model.get();
  models[id] = std::move(model);
  AttachListHeader(view, source);
  ApplyListBack(view, *source);
  QObject::connect(attached, &QAbstractItemModel::modelReset, &view, [&view, source] { ApplyListBack(view, *source); });
  if (source->IsTree()) {
    InstallTreeGestures(view);
    return;
  }
  // A plain list keeps the view's own selection; its source hears the
  // gestures that make it (a press with its keys), how each press ended
  // (the row menus and click notices) and double clicks.
  ApplyOwnSelection(view, *source);
  view.viewport()->installEventFilter(new PlainRowReleases(view, *source, attached));
  QObject::connect(&view, &QAbstractItemView::pressed, attached, [source](const QModelIndex &index) {
    const Qt::KeyboardModifiers modifiers = QApplication::keyboardModifiers();
    unsigned keys = 0;
    if (modifiers & Qt::ShiftModifier)
      keys |= kMkShift;
    if (modifiers & Qt::ControlModifier)
      keys |= kMkControl;
    source->OnCellPress(index.row(), index.column(), !(QApplication::mouseButtons() & Qt::RightButton), keys);
  });
  QObject::connect(&view, &QAbstractItemView::doubleClicked, attached, [source](const QModelIndex &index) {
    source->OnRowDoubleClick(index.row(), index.column(), false);
  });
}

} // namespace plat
