#include "platform/qt/ListSourceModel.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QTableView>

#include "platform/qt/ListHeaderView.h"
#include "platform/qt/QtSurface.h"

namespace plat {

namespace {

QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Each row's cells that changed are redrawn; a cell's look is asked when drawn.
constexpr int kIndentRole = Qt::UserRole + 1;

} // namespace

ListSourceModel::ListSourceModel(ListSource &source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(source.ColumnCount()) {
  TakeHeader();
  m_source.AddViewer(this);
}

void ListSourceModel::TakeHeader() {
  m_align.clear();
  m_dropDown.clear();
  for (const ListColumn &column : m_source.Columns()) {
    m_align.push_back(column.align);
    m_dropDown.push_back(column.drop_down);
  }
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
    if (!look.bold && !look.strike)
      return {};
    QFont font;
    font.setBold(look.bold);
    font.setStrikeOut(look.strike);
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
  if (index.isValid() && index.column() < static_cast<int>(m_dropDown.size()) && m_dropDown[index.column()])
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
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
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
  emit dataChanged(index(first, 0), index(last, m_columns - 1));
}

// ---- The delegate.

void ListSourceDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const {
  QStyledItemDelegate::initStyleOption(option, index);
  const int indent = index.data(kIndentRole).toInt();
  if (indent > 0)
    option->rect.adjust(indent, 0, 0, 0);
}

QWidget *ListSourceDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                          const QModelIndex &index) const {
  const auto *model = dynamic_cast<const ListSourceModel *>(index.model());
  if (!model)
    return nullptr;
  auto *combo = new QComboBox(parent);
  for (const std::string &item : model->source().DropDownItems(index.row(), index.column()))
    combo->addItem(QString::fromStdString(item));
  return combo;
}

void ListSourceDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  auto *combo = dynamic_cast<QComboBox *>(editor);
  if (!combo)
    return;
  const int at = combo->findText(index.data(Qt::EditRole).toString());
  if (at >= 0)
    combo->setCurrentIndex(at);
}

void ListSourceDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
  auto *combo = dynamic_cast<QComboBox *>(editor);
  auto *list = dynamic_cast<ListSourceModel *>(model);
  if (!combo || !list)
    return;
  list->source().OnDropDownEnd(index.row(), index.column(), combo->currentText().toStdString());
}

void AttachListSource(QTableView &view, int id, ListSource *source, ListSourceModels &models) {
  AttachListHeader(view, nullptr);
  view.setModel(nullptr);
  models.erase(id);
  if (!source)
    return;
  auto model = std::make_unique<ListSourceModel>(*source);
  view.setModel(model.get());
  const auto &columns = source->Columns();
  for (size_t i = 0; i < columns.size(); ++i)
    view.setColumnWidth(static_cast<int>(i), columns[i].width);
  models[id] = std::move(model);
  AttachListHeader(view, source);
}

} // namespace plat
