/*
 * Tests list printing at two levels. PageMaths and PageTextFormats call the free functions
 * directly, with PlainMeasure supplying the fake printer's text sizes. The job tests run a whole
 * CListCtrlPrint through a recording printer and then read the dialogs, documents and drawn items
 * it kept. Most use FakeList, whose cell texts name their row and column; the last one prints a
 * real CListCtrlEx, to check that hidden columns, header order and sorting reach the paper.
 */
#include "app/ui/controls/ListCtrlPrint.h"

#include "app/ui/controls/ListCtrlEx.h"

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

using plat::PrintedItem;
using plat::RecordingPrinter;

// A list of rows "r<i>c<j>".
class FakeList : public PrintableListView {
public:
  FakeList(std::vector<int> widths, int rows) : m_widths(std::move(widths)), m_rows(rows) {}
  std::vector<Column> PrintColumns() const override {
    std::vector<Column> columns;
    for (size_t j = 0; j < m_widths.size(); ++j)
      columns.push_back({"Col" + std::to_string(j), m_widths[j], plat::ColumnAlign::kLeft});
    return columns;
  }
  int PrintRowCount() const override { return m_rows; }
  // Gives a text for any row, even one past the end, so a job that asked for too many rows would
  // show them on the page and spoil the counts.
  std::string PrintCellText(int row, int column) const override {
    return "r" + std::to_string(row) + "c" + std::to_string(column);
  }

private:
  std::vector<int> m_widths;
  int m_rows;
};

// The fake printer's metrics: a character is `points` wide, a line twice that.
class PlainMeasure : public plat::TextMeasure {
public:
  // Borrows the recording device's own measuring, so the sizes here agree with those in the job
  // tests. The device wants a document list to write to, hence the mutable member in a const
  // method.
  plat::Size MeasureText(const plat::PrintFont &font, const std::string &text, int wrap_width) const override {
    plat::RecordingPrintDevice device({}, m_docs);
    return device.MeasureText(font, text, wrap_width);
  }

private:
  mutable std::vector<plat::PrintedDocument> m_docs;
};

// Picks out cell texts by their leading small "r", which the captions, title, page text and footer
// used here do not have. It returns one entry per cell in drawing order, not one per row.
std::vector<std::string> RowTexts(const std::vector<PrintedItem> &page) {
  std::vector<std::string> texts;
  for (const PrintedItem &item : page)
    if (item.kind == PrintedItem::Kind::kText && item.text.rfind("r", 0) == 0)
      texts.push_back(item.text);
  return texts;
}

TEST(ListCtrlPrintTest, PageMaths) {
  // Cell font 10: "X" is 20 high, so rows are 24 high and take 25 each.
  struct Case {
    const char *name;
    std::vector<int> widths;
    int rows;
    const char *title;
    const char *footer;
    plat::Rect printable;
    std::vector<int> edges;
    int top;
    int rows_per_page;
    int pages;
  };
  // Without title or footer, the page text takes 20 and the captions 24, so rows start at 44. A
  // height of 1000 then leaves 1000 - 2 - 44 = 954 units, and 954 / 25 - 1 gives the 37 rows seen
  // in several cases.
  const Case cases[] = {
      // Title line 20 + header row 24; (1000 - 2 - 144) / 25 - 1 = 33 rows.
      {"proportions", {100, 50, 50}, 10, "T", "", {0, 100, 1000, 1000}, {0, 500, 750, 1000}, 144, 33, 1},
      {"truncated edges", {1, 1, 1}, 0, "", "", {0, 0, 100, 1000}, {0, 33, 66, 100}, 44, 37, 1},
      {"empty list one page", {10}, 0, "", "", {0, 0, 100, 1000}, {0, 100}, 44, 37, 1},
      {"exactly two pages", {10}, 74, "", "", {0, 0, 100, 1000}, {0, 100}, 44, 37, 2},
      {"one over", {10}, 75, "", "", {0, 0, 100, 1000}, {0, 100}, 44, 37, 3},
      // A footer of 20 reserves 22: (1000 - 22 - 44) / 25 - 1 = 36.
      {"footer", {10}, 72, "", "F", {0, 0, 100, 1000}, {0, 100}, 44, 36, 2},
      // Room for none still prints one row a page.
      {"tiny page", {10}, 3, "", "", {0, 0, 100, 60}, {0, 100}, 44, 1, 3},
      // A title wider than the room left of the page text ("P1/1", 40) wraps:
      // 15 characters in 60 units are 3 lines (60 high).
      {"wrapped title", {10}, 1, "AAAAAAAAAAAAAAA", "", {0, 0, 100, 1000}, {0, 100}, 84, 35, 1},
      // Zero-width columns keep no room.
      {"hidden column", {0, 60, 20}, 1, "", "", {0, 0, 400, 1000}, {0, 0, 300, 400}, 44, 37, 1},
  };
  const PlainMeasure measure;
  for (const Case &c : cases) {
    const ListPrintLayout layout =
        LayoutListPrint(measure, ListPrintFonts{}, c.printable, c.widths, c.rows, c.title, "P%d/%d", c.footer);
    EXPECT_EQ(layout.edges, c.edges) << c.name;
    // The same in each case, because only the cell font decides it; title, footer and widths have
    // no part in it.
    EXPECT_EQ(layout.row_height, 24) << c.name;
    EXPECT_EQ(layout.top, c.top) << c.name;
    EXPECT_EQ(layout.rows_per_page, c.rows_per_page) << c.name;
    EXPECT_EQ(layout.page_count, c.pages) << c.name;
  }
}

TEST(ListCtrlPrintTest, PageTextFormats) {
  EXPECT_EQ(FormatPrintPage("Page %d of %d", 2, 7), "Page 2 of 7");
  EXPECT_EQ(FormatPrintPage("", 2, 7), "");
  EXPECT_EQ(FormatPrintPage("Page %d of %d %d", 2, 7), "Page %d of %d %d") << "too many numbers asked";
}

class ListCtrlPrintJobTest : public ::testing::Test {
protected:
  ListCtrlPrintJobTest() {
    // Less the margins, the page is 1940 wide and 2940 high, which the expected edges and page
    // counts below depend on.
    printer().device.page = {0, 0, 2000, 3000};
    printer().device.dpi = {254, 254}; // 3 mm margins are 30 units
  }
  RecordingPrinter &printer() { return m_services.printer; }
  void Print(const PrintableListView *list) {
    CListCtrlPrint job(m_services.services, 5);
    job.m_pList = list;
    job.m_strTitle = "Customer P/L";
    job.m_strFooter = "Printed by DEMO";
    job.m_strPageFormat = "Page %d of %d";
    job.m_strJobName = "P/L";
    job.Print();
    // The job is local, so its layout is copied out for the test. If the job was turned down
    // before OnBeginPrinting, this is a default layout with a page count of 1.
    m_layout = job.Layout();
  }
  plat::FakeWindowServices m_services;
  ListPrintLayout m_layout;
};

TEST_F(ListCtrlPrintJobTest, PrintsEveryPageWithTitleCaptionsRowsAndFooter) {
  const FakeList list({100, 50, 50}, 250);
  Print(&list);
  ASSERT_EQ(printer().dialogs_shown.size(), 1u);
  EXPECT_EQ(printer().dialogs_shown[0].min_page, 1);
  ASSERT_EQ(printer().documents.size(), 1u);
  const plat::PrintedDocument &doc = printer().documents[0];
  EXPECT_EQ(doc.name, "P/L");
  EXPECT_TRUE(doc.ended);
  EXPECT_FALSE(doc.aborted);
  ASSERT_EQ(static_cast<int>(doc.pages.size()), m_layout.page_count);
  // Guards the loop below, which proves little about page breaks on a single page. Here rows start
  // at 74 and the footer reserves 22, so (2970 - 22 - 74) / 25 - 1 = 113 fit and 250 rows take
  // three pages.
  ASSERT_GT(m_layout.page_count, 1);
  // Edges in the printable width 2000 - 60: a half, a quarter, a quarter.
  EXPECT_EQ(m_layout.edges, (std::vector<int>{0, 970, 1455, 1940}));

  int printed = 0;
  for (size_t p = 0; p < doc.pages.size(); ++p) {
    const auto &page = doc.pages[p];
    const std::string page_text = "Page " + std::to_string(p + 1) + " of " + std::to_string(doc.pages.size());
    // The items stand in drawing order: page text, title, captions, cells and last the footer.
    // Changing that order in OnPrintPage breaks these indexes.
    EXPECT_EQ(page[0].text, page_text);
    EXPECT_EQ(page[0].align, plat::PrintAlign::kRight);
    EXPECT_EQ(page[0].font.face, "Fixedsys");
    EXPECT_EQ(page[1].text, "Customer P/L");
    EXPECT_EQ(page.back().text, "Printed by DEMO");
    EXPECT_EQ(page.back().font.face, "Times New Roman");
    const std::vector<std::string> rows = RowTexts(page);
    ASSERT_FALSE(rows.empty());
    // Each page must go on with the row after the last one printed, so a row skipped or repeated
    // at a page break fails here.
    EXPECT_EQ(rows.front(), "r" + std::to_string(printed) + "c0") << "page " << p + 1;
    // Three columns make three texts a row.
    printed += static_cast<int>(rows.size()) / 3;
  }
  EXPECT_EQ(printed, 250) << "every row once, none blank";
}

TEST_F(ListCtrlPrintJobTest, EmptyListPrintsOnePageOfCaptions) {
  const FakeList list({40, 40}, 0);
  Print(&list);
  ASSERT_EQ(printer().documents.size(), 1u);
  ASSERT_EQ(printer().documents[0].pages.size(), 1u);
  const auto &page = printer().documents[0].pages[0];
  int boxes = 0;
  for (const PrintedItem &item : page)
    boxes += item.kind == PrintedItem::Kind::kBox;
  // One box for each caption, and none for rows: cells are drawn as text only.
  EXPECT_EQ(boxes, 2);
  EXPECT_TRUE(RowTexts(page).empty());
  EXPECT_EQ(page[0].text, "Page 1 of 1");
}

TEST_F(ListCtrlPrintJobTest, RangePastThePageCountStopsAtTheLastPage) {
  const FakeList list({40}, 300);
  printer().choose_from = 2;
  printer().choose_to = 999;
  Print(&list);
  ASSERT_EQ(printer().documents.size(), 1u);
  // The 300 rows need three pages, so asking for 2 to 999 prints pages 2 and 3. The page text
  // still shows the page's place in the whole list, not in the chosen range.
  EXPECT_EQ(static_cast<int>(printer().documents[0].pages.size()), m_layout.page_count - 1);
  EXPECT_EQ(printer().documents[0].pages[0][0].text, "Page 2 of " + std::to_string(m_layout.page_count));
}

TEST_F(ListCtrlPrintJobTest, NothingToPrintShowsNoDialog) {
  dov::ScopedTraceLines trace;
  const FakeList no_columns({}, 5);
  const FakeList zero_wide({0, 0}, 5);
  Print(nullptr);
  Print(&no_columns);
  // Checked before the zero-wide list is printed, because a null list and one without columns are
  // turned down silently; only columns that total 0 wide are logged.
  EXPECT_FALSE(trace.Has("no columns"));
  Print(&zero_wide);
  EXPECT_TRUE(trace.Has("no columns"));
  EXPECT_TRUE(printer().dialogs_shown.empty());
  EXPECT_TRUE(printer().documents.empty());
  EXPECT_TRUE(m_services.prompt.shown().empty());
}

TEST_F(ListCtrlPrintJobTest, FailuresAndCancels) {
  // fail_start_page and fail_end_page name the page that fails, 0 for none. A page that started
  // but did not end is still recorded, so failures on page 2 leave one page in the first case and
  // two in the second. A message is due only where no document started and the user did not
  // cancel.
  struct Case {
    const char *name;
    RecordingPrinter::Answer answer;
    bool to_file;
    const char *path;
    bool fail_start_doc;
    int fail_start_page;
    int fail_end_page;
    int stop_after;
    bool message; // "Could not start print job."
    size_t docs;  // documents started
    size_t pages; // pages of the first
    bool aborted;
  };
  const Case cases[] = {
      {"dialog cancelled", RecordingPrinter::Answer::kCancel, false, "", false, 0, 0, 0, false, 0, 0, false},
      {"no printer", RecordingPrinter::Answer::kNoPrinter, false, "", false, 0, 0, 0, true, 0, 0, false},
      {"file dialog cancelled", RecordingPrinter::Answer::kPrint, true, "", false, 0, 0, 0, false, 0, 0, false},
      {"document does not start", RecordingPrinter::Answer::kPrint, false, "", true, 0, 0, 0, true, 0, 0, false},
      {"second page does not start", RecordingPrinter::Answer::kPrint, false, "", false, 2, 0, 0, false, 1, 1, true},
      {"second page does not end", RecordingPrinter::Answer::kPrint, false, "", false, 0, 2, 0, false, 1, 2, true},
      {"program quits", RecordingPrinter::Answer::kPrint, false, "", false, 0, 0, 1, false, 1, 1, true},
  };
  for (const Case &c : cases) {
    // Fresh services for each case, so that no failure setting, prompt or document carries over
    // from the one before.
    plat::FakeWindowServices services;
    RecordingPrinter &p = services.printer;
    p.dialog_answer = c.answer;
    p.choose_to_file = c.to_file;
    p.output_path = c.path;
    p.device.fail_start_doc = c.fail_start_doc;
    p.device.fail_start_page = c.fail_start_page;
    p.device.fail_end_page = c.fail_end_page;
    p.device.stop_after_page = c.stop_after;
    const FakeList list({40}, 300);
    CListCtrlPrint job(services.services, 5);
    job.m_pList = &list;
    job.m_strPageFormat = "Page %d of %d";
    job.Print();
    EXPECT_EQ(services.prompt.shown().size(), c.message ? 1u : 0u) << c.name;
    if (c.message) {
      EXPECT_EQ(services.prompt.last().text, "Could not start print job.") << c.name;
      EXPECT_EQ(services.prompt.last().caption, "QEL") << c.name;
      EXPECT_EQ(services.prompt.last().owner, 5u) << c.name;
    }
    // Stops the test on a wrong count, since the checks below index the first document.
    ASSERT_EQ(p.documents.size(), c.docs) << c.name;
    if (c.docs) {
      EXPECT_EQ(p.documents[0].pages.size(), c.pages) << c.name;
      EXPECT_EQ(p.documents[0].aborted, c.aborted) << c.name;
      EXPECT_EQ(p.documents[0].ended, !c.aborted) << c.name;
    }
  }
}

TEST_F(ListCtrlPrintJobTest, PrintToFileAsksForAPdfFile) {
  const FakeList list({40}, 3);
  printer().choose_to_file = true;
  printer().output_path = "/tmp/report.pdf";
  Print(&list);
  // The second dialog comes only because the user chose printing to a file; its answer must end up
  // as the document's output file.
  ASSERT_EQ(printer().file_dialogs_shown.size(), 1u);
  const plat::OutputFileRequest &request = printer().file_dialogs_shown[0];
  EXPECT_EQ(request.title, "Print to File");
  EXPECT_EQ(request.default_name, "Output.pdf");
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].first, "PDF Files (*.pdf)");
  EXPECT_EQ(request.filters[1].first, "All Files (*.*)");
  ASSERT_EQ(printer().documents.size(), 1u);
  EXPECT_EQ(printer().documents[0].output_file, "/tmp/report.pdf");
}

TEST_F(ListCtrlPrintJobTest, AListControlPrintsItsShownColumnsAndSortedRows) {
  CListCtrlEx list(m_services.services);
  list.InsertColumn(0, "Sym", plat::kHdfLeft, 100);
  list.InsertColumn(1, "Side", plat::kHdfLeft, 0); // hidden
  list.InsertColumn(2, "Qty", plat::kHdfRight, 50);
  const char *const rows[][3] = {{"IBM", "B", "300"}, {"AAPL", "S", "25"}, {"MSFT", "B", "1,000"}};
  for (int i = 0; i < 3; ++i) {
    list.InsertItem(i, rows[i][0]);
    list.SetItemText(i, 1, rows[i][1]);
    list.SetItemText(i, 2, rows[i][2]);
  }
  // Shows Qty first, then Sym, then Side. PrintColumns and PrintCellText count columns in this
  // shown order, not in the order of insertion.
  ASSERT_TRUE(list.GetHeaderCtrl().SetOrderArray({2, 0, 1}));
  ASSERT_TRUE(list.SetColumnTypes({0, 0, 2}));
  list.m_bSortable = true;
  // Type 2 sorts Qty as integers, giving 25, 300 and 1,000; compared as text, "1,000" would come
  // first.
  list.OnHeaderClick(2);

  const std::vector<PrintableListView::Column> columns = list.PrintColumns();
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_EQ(columns[0].caption, "Qty");
  EXPECT_EQ(columns[0].align, plat::ColumnAlign::kRight);
  EXPECT_EQ(columns[2].caption, "Side");
  EXPECT_EQ(columns[2].width, 0);

  Print(&list);
  ASSERT_EQ(printer().documents.size(), 1u);
  ASSERT_EQ(printer().documents[0].pages.size(), 1u);
  std::vector<std::string> texts;
  for (const PrintedItem &item : printer().documents[0].pages[0])
    if (item.kind == PrintedItem::Kind::kText)
      texts.push_back(item.text);
  // Side is in neither the captions nor the rows: its width of 0 gives an empty box, which the job
  // skips. Qty stands before Sym in each row, as in the header.
  EXPECT_EQ(texts, (std::vector<std::string>{"Page 1 of 1", "Customer P/L", "Qty", "Sym", "25", "AAPL", "300", "IBM",
                                             "1,000", "MSFT", "Printed by DEMO"}));
  EXPECT_EQ(list.PrintCellText(0, 9), "") << "a column past the end";
  EXPECT_EQ(list.PrintCellText(7, 0), "") << "a row past the end";
}

} // namespace
} // namespace qel
