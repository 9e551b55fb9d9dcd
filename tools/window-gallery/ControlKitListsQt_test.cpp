// The list kit on the Qt host: cells edited in place through the list
// model's delegate, and a list printed to a PDF file. (The QApplication
// comes from the gallery tests' environment.)
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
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

// Sends the press and the release directly to the widget, so both have been handled when this
// returns and the events can live on the stack. The widget must survive the press, since the
// release goes to the same pointer even when the key ended the edit.
void Key(QWidget *w, int key, const QString &text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w, &press);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  QApplication::sendEvent(w, &release);
}

class ControlKitListsQt : public ::testing::Test {
protected:
  // The loop is registered for the whole test and taken out in the destructor, whose body runs
  // before the members are destroyed, so no pointer to a dead loop stays behind.
  ControlKitListsQt() { plat::SetLoop(&loop); }
  ~ControlKitListsQt() override { plat::SetLoop(nullptr); }

  // Opens the page and an edit field on row 1's price.
  QLineEdit *OpenPriceEdit() {
    // A null result means that some step failed, be it creating the page, finding the Qt table or
    // opening the editor; the tests therefore assert on it before typing.
    m_page = new EmbedCtrlsListPage(host.services(), false);
    m_page->SetAutoDelete(true);
    if (!m_page->Create(0))
      return nullptr;
    m_page->ShowWindow(plat::kSwShowNormal);
    auto *surface = dynamic_cast<plat::QtSurface *>(&m_page->Surface());
    m_view = surface ? qobject_cast<QTableView *>(surface->Widget(EmbedCtrlsListPage::kList)) : nullptr;
    if (!m_view)
      return nullptr;
    const QModelIndex price = m_view->model()->index(1, EmbedCtrlsListPage::kPriceColumn);
    m_view->setCurrentIndex(price);
    m_view->edit(price);
    // Lets Qt finish what opening the editor has queued before the cell is asked for its widget.
    QApplication::processEvents();
    return qobject_cast<QLineEdit *>(m_view->indexWidget(price));
  }
  // The page deletes itself on closing, so m_page and m_view must not be used afterwards.
  void ClosePage() {
    if (m_page)
      m_page->DestroyWindow();
    QApplication::processEvents();
  }

  testkit::StationEnv env;
  plat::QtLoop loop;
  plat::QtWindowHost host{&loop};
  EmbedCtrlsListPage *m_page = nullptr;
  QTableView *m_view = nullptr;
};

TEST_F(ControlKitListsQt, FilteredCellEditTakesAPasteWholeOrRefusesItWhole) {
  QLineEdit *edit = OpenPriceEdit();
  ASSERT_NE(edit, nullptr);
  // Clears the opening price, so that anything left of a refused paste would show up.
  edit->setText("");
  QApplication::clipboard()->setText("7x");
  // 22 is the control character that Ctrl+V carries, V being the 22nd letter. "7x" must leave the
  // field empty, not reduced to "7".
  Key(edit, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "");
  edit->paste(); // as the context menu pastes
  EXPECT_EQ(edit->text(), "");
  // A valid text by the same key shows that the earlier refusals were due to the content and not
  // to pasting as such.
  QApplication::clipboard()->setText("7.5");
  Key(edit, Qt::Key_V, QString(QChar(22)), Qt::ControlModifier);
  EXPECT_EQ(edit->text(), "7.5");
  ClosePage();
}

TEST_F(ControlKitListsQt, InPlaceEditEndsWithEnterKeepingTheValueAndEscPuttingTheTextBack) {
  QLineEdit *edit = OpenPriceEdit();
  ASSERT_NE(edit, nullptr);
  const QModelIndex price = m_view->model()->index(1, EmbedCtrlsListPage::kPriceColumn);
  EXPECT_FALSE(m_view->model()->flags(m_view->model()->index(1, EmbedCtrlsListPage::kRouteColumn)) & Qt::ItemIsEditable)
      << "read-only column";
  EXPECT_EQ(edit->text(), "25.05");
  EXPECT_TRUE(edit->hasSelectedText());
  // The old text is selected, so the first digit replaces "25.05" and the second one makes "26".
  Key(edit, Qt::Key_2, "2");
  Key(edit, Qt::Key_6, "6");
  Key(edit, Qt::Key_X, "x"); // not a valid character: refused
  EXPECT_EQ(edit->text(), "26");
  Key(edit, Qt::Key_Return, "\r"); // ends the edit, and never reaches the dialog's OK
  QApplication::processEvents();
  EXPECT_EQ(m_page->List().GetItemText(1, EmbedCtrlsListPage::kPriceColumn), "26");
  EXPECT_FALSE(m_page->List().Edit().IsOpen());

  m_view->edit(price);
  QApplication::processEvents();
  // The editor has to be fetched again, because the first one ended with Enter and its pointer is
  // no longer to be used.
  edit = qobject_cast<QLineEdit *>(m_view->indexWidget(price));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->text(), "26");
  Key(edit, Qt::Key_9, "9");
  Key(edit, Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_EQ(m_page->List().GetItemText(1, EmbedCtrlsListPage::kPriceColumn), "26");
  EXPECT_EQ(m_view->model()->data(price).toString(), "26");
  // One entry for each edit. The first is 26 because it was typed, the second because Esc dropped
  // the 9 and went back to the text the edit began with.
  EXPECT_EQ(m_page->Ends(), (std::vector<std::string>{"1,1=26", "1,1=26"}))
      << "Esc still tells the owner, with the starting text";
  ClosePage();
}

class PrintableRows : public PrintableListView {
public:
  explicit PrintableRows(int rows) : m_rows(rows) {}
  std::vector<Column> PrintColumns() const override {
    return {{"Symbol", 100, plat::ColumnAlign::kLeft}, {"Qty", 50, plat::ColumnAlign::kRight}};
  }
  // The cells are computed from the row number, so any length can be printed: row 0 is SYM0 with
  // 100, row 4 is SYM4 with 500.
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
  // The first callback stands for the print form, choosing a file and accepting; the second
  // answers the question for the file name. The path is captured by copy, as the parameter is gone
  // by the time printing asks for it.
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

// Counts page objects in the raw bytes. The lookahead rejects a following letter, so the page
// tree's /Type /Pages is left out: three pages and one tree node give 3. A file that cannot be
// opened gives 0. It works as long as the page dictionaries are written uncompressed.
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
  // With 0 rows a page, the count below would come to a single row and prove nothing about page
  // breaks.
  ASSERT_GT(per_page, 1);
  EXPECT_EQ(PdfPages(dir.File("list.pdf")), 1);

  // The smallest count that needs a third page: at 40 rows a page, 81 rows split into 40, 40 and
  // 1. The rows must outlive Print, since the job holds just a pointer.
  const PrintableRows rows(2 * per_page + 1);
  CListCtrlPrint job(services);
  job.m_pList = &rows;
  job.m_strTitle = "Positions";
  job.m_strFooter = "End of report";
  job.m_strPageFormat = "Page %d of %d";
  job.Print();
  EXPECT_EQ(job.Layout().page_count, 3);
  // Both jobs write to the same path, so 3 also shows that the second replaced the first one's
  // page instead of adding to it.
  EXPECT_EQ(PdfPages(dir.File("list.pdf")), 3);
}

} // namespace
} // namespace qel::gallery
