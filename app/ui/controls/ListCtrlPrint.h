#pragma once
// A report list on paper: each page has the title and the page text at the
// top, a row of boxed column captions, as many rows as fit and the footer at
// the bottom; the columns keep the proportions of their widths on screen,
// stretched to the printable width.
#include <string>
#include <vector>

#include "app/ui/controls/PrinterJob.h"
#include "platform/ui/controls/ListSource.h"

namespace qel {

// What a list or tree control gives to be printed: its columns in the order
// shown (a hidden one is 0 wide) and the rows it shows, in order (a tree's
// expanded items at their places, none of the collapsed ones).
class PrintableListView {
public:
  struct Column {
    std::string caption;
    int width = 0; // pixels on screen
    plat::ColumnAlign align = plat::ColumnAlign::kLeft;
  };
  virtual ~PrintableListView() = default;
  virtual std::vector<Column> PrintColumns() const = 0;
  virtual int PrintRowCount() const = 0;
  // Rows can go while a job prints (the loop runs between pages): a row or
  // column past the end gives an empty text.
  virtual std::string PrintCellText(int row, int column) const = 0;
};

// The figures of a printout, from the printable area and the texts.
struct ListPrintLayout {
  std::vector<int> edges; // column count + 1, from the printable left
  int row_height = 0;
  int top = 0; // the first row's top, below the title and captions
  int footer_reserve = 0;
  int rows_per_page = 1;
  int page_count = 1;
  bool operator==(const ListPrintLayout &) const = default;
};

struct ListPrintFonts {
  plat::PrintFont cell{"Arial", 10};
  plat::PrintFont header{"Fixedsys", 10};
  plat::PrintFont footer{"Times New Roman", 10};
};

// The title line: the page text right-aligned at the top right, the title
// from the left edge to the page text, both wrapped.
struct ListPrintTitle {
  plat::Rect title;
  plat::Rect page;
  int height = 0;
};
ListPrintTitle LayoutPrintTitle(const plat::TextMeasure &measure, const plat::PrintFont &font,
                                const plat::Rect &printable, const std::string &title, const std::string &page_text);

// The page text: the format filled with the page and the page count; a
// format that does not take two numbers prints as it stands.
std::string FormatPrintPage(const std::string &format, int page, int pages);

// Edges scaled to the printable width, rows per page, page count. widths
// must total more than 0.
ListPrintLayout LayoutListPrint(const plat::TextMeasure &measure, const ListPrintFonts &fonts,
                                const plat::Rect &printable, const std::vector<int> &widths, int row_count,
                                const std::string &title, const std::string &page_format, const std::string &footer);

class CListCtrlPrint : public CPrinterJob {
public:
  using CPrinterJob::CPrinterJob;

  int m_nMarginLeft = 3; // millimetres
  int m_nMarginTop = 3;
  int m_nMarginRight = 3;
  int m_nMarginBottom = 3;
  // The list (or tree) to print; not owned.
  const PrintableListView *m_pList = nullptr;
  std::string m_strTitle;
  std::string m_strFooter;
  std::string m_strPageFormat; // e.g. "Page %d of %d"
  ListPrintFonts m_fonts;

  const ListPrintLayout &Layout() const { return m_layout; }

protected:
  bool OnPreparePrinting(CPrintInfo &info) override;
  void OnBeginPrinting(plat::PrintDevice &dc, CPrintInfo &info) override;
  void OnPrintPage(plat::PrintDevice &dc, CPrintInfo &info) override;

private:
  plat::Rect Printable(const plat::PrintDevice &dc, const plat::Rect &draw) const;

  std::vector<int> m_widths;
  std::vector<std::string> m_captions;
  int m_nRowCount = 0;
  ListPrintLayout m_layout;
};

} // namespace qel
