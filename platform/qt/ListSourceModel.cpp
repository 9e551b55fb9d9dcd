#include "platform/qt/ListSourceModel.h"

#include <QColor>
#include <QComboBox>
#include <QFont>
#include <QPixmap>
#include <QTableView>

#include "platform/qt/QtSurface.h"
#include "platform/qt/TreeListView.h"

namespace plat {

namespace {

QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Each row's cells that changed are redrawn; a cell's look is asked when drawn.
constexpr int kIndentRole = Qt::UserRole + 1;

} // namespace

ListSourceModel::ListSourceModel(ListSource &source, QObject *parent)
    : QAbstractTableModel(parent), m_source(source), m_columns(source.ColumnCount()) {
  m_source.AddViewer(this);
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
    const auto &columns = m_source.Columns();
    const ColumnAlign align = column < static_cast<int>(columns.size()) ? columns[column].align : ColumnAlign::kLeft;
    const Qt::Alignment h = align == ColumnAlign::kCenter  ? Qt::AlignHCenter
                            : align == ColumnAlign::kRight ? Qt::AlignRight
                                                           : Qt::AlignLeft;
    return QVariant::fromValue(h | Qt::AlignVCenter);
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
  if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
    return {};
  const auto &columns = m_source.Columns();
  return section < static_cast<int>(columns.size()) ? QString::fromStdString(columns[section].title) : QString();
}

Qt::ItemFlags ListSourceModel::flags(const QModelIndex &index) const {
  Qt::ItemFlags f = QAbstractTableModel::flags(index);
  const auto &columns = m_source.Columns();
  if (index.isValid() && index.column() < static_cast<int>(columns.size()) && columns[index.column()].drop_down)
    f |= Qt::ItemIsEditable;
  return f;
}

void ListSourceModel::OnListReset() {
  beginResetModel();
  m_columns = m_source.ColumnCount();
  endResetModel();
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
  if (source->IsTree())
    InstallTreeGestures(view);
}

} // namespace plat
