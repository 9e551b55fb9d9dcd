#pragma once
// Every report list of the station in a Qt view: one table model over a
// ListSource and one delegate that draws its images, indents and struck-out
// cells and edits drop-down columns with a combo box of the source's entries.
#include <QAbstractTableModel>
#include <QStyledItemDelegate>
#include <map>
#include <memory>

class QTableView;

#include "platform/ui/controls/ListSource.h"

namespace plat {

class ListSourceModel : public QAbstractTableModel, public ListSourceViewer {
public:
  explicit ListSourceModel(ListSource &source, QObject *parent = nullptr);
  ~ListSourceModel() override;

  ListSource &source() const { return m_source; }

  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // A click on a row's check box goes to the source.
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;

  // ListSourceViewer
  void OnListReset() override;
  void OnRowsChanged(int first, int last) override;
  // The rows stay where they are (no reset: the selection and the scroll
  // position are kept); the header takes the source's look again.
  void OnHeaderChanged() override;

private:
  void TakeHeader();

  ListSource &m_source;
  int m_columns = 0;
  // Asked once per reset, not once per cell.
  std::vector<ColumnAlign> m_align;
  std::vector<bool> m_dropDown;
  bool m_checkBoxes = false;
};

// Shows source in view (nothing when source is null), sizing the columns as
// the source gives them. The model is kept in models under id, replacing the
// one the view showed before.
using ListSourceModels = std::map<int, std::unique_ptr<ListSourceModel>>;
void AttachListSource(QTableView &view, int id, ListSource *source, ListSourceModels &models);

class ListSourceDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
  void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

} // namespace plat
