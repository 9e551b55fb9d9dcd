// The list kit on the Qt host: cells edited in place through the list
// model's delegate, and a list printed to a PDF file. (The QApplication
// comes from the gallery tests' environment.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>

#include <fstream>
#include <iterator>
#include <regex>

#include "app/ui/controls/ListCtrlPrint.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/TempDir.h"
#include "tools/window-gallery/ListKitPages.h"

namespace qel::gallery {
namespace {

void Key(QWidget *w, int key, const QString &text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(w, &release);
}

class ControlKitListsQt : public ::testing::Test {
protected:
  ControlKitListsQt() { plat::SetLoop(&loop); }
  ~ControlKitListsQt() override { plat::SetLoop(nullptr); }

  testkit::StationEnv env;
  plat::QtLoop loop;
  plat::QtWindowHost host{&loop};
};

TEST_F(ControlKitListsQt, InPlaceEditEndsWithEnterKeepingTheValueAndEscPuttingTheTextBack) {
  auto *page = new EmbedCtrlsListPage(host.services(), false);
  page->SetAutoDelete(true);
  ASSERT_TRUE(page->Create(0));
  page->ShowWindow(plat::kSwShowNormal);
  auto *surface = dynamic_cast<plat::QtSurface *>(&page->Surface());
  ASSERT_NE(surface, nullptr);
  auto *view = qobject_cast<QTableView *>(surface->Widget(EmbedCtrlsListPage::kList));
  ASSERT_NE(view, nullptr);
  const QModelIndex price = view->model()->index(1, EmbedCtrlsListPage::kPriceColumn);
  EXPECT_FALSE(view->model()->flags(view->model()->index(1, EmbedCtrlsListPage::kRouteColumn)) & Qt::ItemIsEditable)
      << "read-only column";

  const auto open = [&]() -> QLineEdit * {
    view->setCurrentIndex(price);
    view->edit(price);
    QApplication::processEvents();
    return qobject_cast<QLineEdit *>(view->indexWidget(price));
  };

  QLineEdit *edit = open();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "25.05");
  EXPECT_TRUE(edit->hasSelectedText());
  Key(edit, Qt::Key_2, "2");
  Key(edit, Qt::Key_6, "6");
  Key(edit, Qt::Key_X, "x"); // not a valid character: refused
  EXPECT_EQ(edit->text(), "26");
  Key(edit, Qt::Key_Return, "\r");
  QApplication::processEvents();
  EXPECT_EQ(page->List().GetItemText(1, EmbedCtrlsListPage::kPriceColumn), "26");
  EXPECT_FALSE(page->List().Edit().IsOpen());

  edit = open();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "26");
  Key(edit, Qt::Key_9, "9");
  Key(edit, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(page->List().GetItemText(1, EmbedCtrlsListPage::kPriceColumn), "26");
  EXPECT_EQ(view->model()->data(price).toString(), "26");
  EXPECT_EQ(page->Ends(), (std::vector<std::string>{"1,1=26", "1,1=26"}))
      << "Esc still tells the owner, with the starting text";
  page->DestroyWindow();
  QApplication::processEvents();
}

class PrintableRows : public PrintableListView {
public:
  explicit PrintableRows(int rows) : m_rows(rows) {}
  std::vector<Column> PrintColumns() const override {
    return {{"Symbol", 100, plat::ColumnAlign::kLeft}, {"Qty", 50, plat::ColumnAlign::kRight}};
  }
  int PrintRowCount() const override { return m_rows; }
  std::string PrintCellText(int row, int column) const override {
    return column == 0 ? "SYM" + std::to_string(row) : std::to_string(100 * (row + 1));
  }

private:
  int m_rows;
};

// The page form with the user's choices scripted: print to a file.
class FilePrinter : public plat::QtPagePrinter {
public:
  explicit FilePrinter(std::string path)
      : QtPagePrinter({[](QPrinter &, plat::PrintRange &range, plat::WindowId) {
                         range.print_to_file = true;
                         return true;
                       },
                       [path](const plat::OutputFileRequest &, plat::WindowId, std::string &out) {
                         out = path;
                         return true;
                       }}) {}
  bool Print(const plat::PrintJob &, plat::WindowId) override { return false; }
};

int PdfPages(const std::string &file) {
  std::ifstream in(file, std::ios::binary);
  const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::regex page(R"(/Type\s*/Page(?![a-zA-Z]))");
  return static_cast<int>(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page), std::sregex_iterator()));
}

TEST_F(ControlKitListsQt, AListOfThreePagesPrintsToAPdfFileWithThreePages) {
  testkit::TempDir dir;
  FilePrinter printer(dir.File("list.pdf"));
  plat::WindowServices services;
  services.SetPrint(&printer);

  // One page's worth first, to learn how many rows a page holds.
  const PrintableRows one(1);
  CListCtrlPrint probe(services);
  probe.m_pList = &one;
  probe.m_strPageFormat = "Page %d of %d";
  probe.Print();
  const int per_page = probe.Layout().rows_per_page;
  ASSERT_GT(per_page, 1);
  EXPECT_EQ(PdfPages(dir.File("list.pdf")), 1);

  const PrintableRows rows(2 * per_page + 1);
  CListCtrlPrint job(services);
  job.m_pList = &rows;
  job.m_strTitle = "Positions";
  job.m_strFooter = "End of report";
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
  EXPECT_EQ(job.Layout().page_count, 3);
  EXPECT_EQ(PdfPages(dir.File("list.pdf")), 3);
}

} // namespace
} // namespace qel::gallery
