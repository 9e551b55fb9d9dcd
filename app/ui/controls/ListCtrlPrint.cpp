/*
 * Prints a PrintableListView in three steps that must run in order. OnPreparePrinting checks the
 * list and copies its widths, captions and row count; OnBeginPrinting, the first step with a
 * device to measure on, turns them into m_layout and the page count; OnPrintPage then draws one
 * page from that layout. Cell texts are not copied but fetched from the list as each page is
 * drawn, so the list must live until the job ends. The free functions do the arithmetic from their
 * arguments alone and can be used without a job.
 */
#include "app/ui/controls/ListCtrlPrint.h"

#include <fmt/printf.h>

#include <algorithm>
#include <cstdint>

#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kPrintSource = "ListCtrlPrint";
// A caption prints with at most this many characters.
constexpr size_t kMaxCaption = 127;

// Millimetres to device units at the device's resolution.
int MmToDevice(int mm, int dpi) { return static_cast<int>(static_cast<int64_t>(mm) * 100 * dpi / 2540); }

} // namespace

std::string FormatPrintPage(const std::string &format, int page, int pages) {
  try {
    // fmt throws when the format asks for more than it is given: "Page %d of %d %d" wants a third
    // number and is returned unfilled instead of ending the job.
    return fmt::sprintf(format, page, pages);
  } catch (const std::exception &) {
    return format;
  }
}

ListPrintTitle LayoutPrintTitle(const plat::TextMeasure &measure, const plat::PrintFont &font,
                                const plat::Rect &printable, const std::string &title, const std::string &page_text) {
  const int width = printable.Width();
  // Measured first without wrapping to get the natural width, capped at the printable width, then
  // wrapped for the height. The title gets what is left: with 100 units and a page text of 40, it
  // wraps within 60.
  const plat::Size page_line = measure.MeasureText(font, page_text, 0);
  const int page_width = std::min(page_line.cx, width);
  const plat::Size page_size = page_text.empty() ? plat::Size{} : measure.MeasureText(font, page_text, width);
  ListPrintTitle line;
  line.page = {printable.right - page_width, printable.top, printable.right, printable.top + page_size.cy};
  const int title_width = width - page_width;
  const plat::Size title_size =
      title.empty() || title_width <= 0 ? plat::Size{} : measure.MeasureText(font, title, title_width);
  line.title = {printable.left, printable.top, printable.left + title_width, printable.top + title_size.cy};
  line.height = std::max(page_size.cy, title_size.cy);
  return line;
}

ListPrintLayout LayoutListPrint(const plat::TextMeasure &measure, const ListPrintFonts &fonts,
                                const plat::Rect &printable, const std::vector<int> &widths, int row_count,
                                const std::string &title, const std::string &page_format, const std::string &footer) {
  ListPrintLayout layout;
  layout.row_height = measure.MeasureText(fonts.cell, "X", 0).cy + 4;

  int64_t total = 0;
  for (int w : widths)
    total += w;
  layout.edges.assign(widths.size() + 1, 0);
  int64_t running = 0;
  for (size_t j = 0; j < widths.size(); ++j) {
    running += widths[j];
    // Scales the running sum, not each width, so rounding does not add up and the last edge meets
    // the printable width: three equal columns over 100 units give 33, 66 and 100.
    layout.edges[j + 1] = total > 0 ? static_cast<int>(running * printable.Width() / total) : 0;
  }

  // The page text is not known before the page count; the widest it can be
  // is with the row count in both places.
  const int bound = std::max(row_count, 1);
  // At least one row goes on a page, so the page count cannot exceed the row count, and an empty
  // list still has one page. Hence the bound of at least 1.
  const ListPrintTitle line =
      LayoutPrintTitle(measure, fonts.header, printable, title, FormatPrintPage(page_format, bound, bound));
  layout.top = printable.top + line.height + layout.row_height;

  const int footer_height = footer.empty() ? 0 : measure.MeasureText(fonts.footer, footer, printable.Width()).cy;
  layout.footer_reserve = footer_height + 2;

  const int room = printable.bottom - layout.footer_reserve - layout.top;
  // Each row takes its height plus one unit, and one row's room is left unused. With 954 units and
  // rows of 24, 954 / 25 is 38, so 37 rows fit. Where that gives 0 or less, one row is still
  // printed, which keeps the next division valid.
  layout.rows_per_page = std::max(room / (layout.row_height + 1) - 1, 1);
  // Rounds up: 75 rows at 37 a page give (75 + 36) / 37 = 3 pages.
  const int64_t pages =
      (static_cast<int64_t>(std::max(row_count, 0)) + layout.rows_per_page - 1) / layout.rows_per_page;
  layout.page_count = static_cast<int>(std::max<int64_t>(pages, 1));
  return layout;
}

plat::Rect CListCtrlPrint::Printable(const plat::PrintDevice &dc, const plat::Rect &draw) const {
  const plat::Size dpi = dc.DotsPerInch();
  return {draw.left + MmToDevice(m_nMarginLeft, dpi.cx), draw.top + MmToDevice(m_nMarginTop, dpi.cy),
          draw.right - MmToDevice(m_nMarginRight, dpi.cx), draw.bottom - MmToDevice(m_nMarginBottom, dpi.cy)};
}

bool CListCtrlPrint::OnPreparePrinting(CPrintInfo &info) {
  info.SetMinPage(1);
  if (!m_pList)
    return false;
  const std::vector<PrintableListView::Column> columns = m_pList->PrintColumns();
  if (columns.empty())
    return false;
  m_widths.clear();
  m_captions.clear();
  int64_t total = 0;
  for (const PrintableListView::Column &column : columns) {
    // A negative width would make a column's right edge lie left of its left edge, so the whole
    // job is refused.
    if (column.width < 0) {
      BugOutLog(1, kPrintSource, __LINE__, "CListCtrlPrint::OnPreparePrinting() column \"%s\" is %d wide; not printed",
                column.caption.c_str(), column.width);
      return false;
    }
    total += column.width;
    m_widths.push_back(column.width);
    m_captions.push_back(column.caption.substr(0, kMaxCaption));
  }
  if (total == 0) {
    BugOutLog(1, kPrintSource, __LINE__, "CListCtrlPrint::OnPreparePrinting() no columns");
    return false;
  }
  m_nRowCount = std::max(m_pList->PrintRowCount(), 0);
  // Sets the margins anew for each job, whatever the members held before.
  m_nMarginLeft = m_nMarginTop = m_nMarginRight = m_nMarginBottom = 3;
  return DoPreparePrinting(info);
}

void CListCtrlPrint::OnBeginPrinting(plat::PrintDevice &dc, CPrintInfo &info) {
  m_layout = LayoutListPrint(dc, m_fonts, Printable(dc, info.m_rectDraw), m_widths, m_nRowCount, m_strTitle,
                             m_strPageFormat, m_strFooter);
  info.SetMaxPage(m_layout.page_count);
}

void CListCtrlPrint::OnPrintPage(plat::PrintDevice &dc, CPrintInfo &info) {
  const plat::Rect printable = Printable(dc, info.m_rectDraw);
  const int page = info.m_nCurPage;
  const std::string page_text = FormatPrintPage(m_strPageFormat, page, m_layout.page_count);
  const ListPrintTitle line = LayoutPrintTitle(dc, m_fonts.header, printable, m_strTitle, page_text);
  if (!page_text.empty())
    dc.DrawText(m_fonts.header, line.page, page_text, plat::PrintAlign::kRight, true);
  if (!m_strTitle.empty())
    dc.DrawText(m_fonts.header, line.title, m_strTitle, plat::PrintAlign::kLeft, true);
  // Uses this page's own title height, which can be less than the one assumed for the layout, so
  // rows may start above m_layout.top.
  int top = printable.top + line.height;

  const int h = m_layout.row_height;
  const auto cell = [&](size_t j, int row_top) {
    return plat::Rect{printable.left + m_layout.edges[j], row_top, printable.left + m_layout.edges[j + 1], row_top + h};
  };
  for (size_t j = 0; j < m_captions.size(); ++j) {
    const plat::Rect box = cell(j, top);
    if (box.Width() <= 0)
      continue; // a hidden column
    dc.DrawBox(box);
    dc.DrawLine(box.left - 1, box.top - 1, box.left - 1, box.bottom);
    dc.DrawLine(box.left - 1, box.top - 1, box.right, box.top - 1);
    dc.DrawText(m_fonts.cell, box, m_captions[j], plat::PrintAlign::kCenter, false);
  }
  top += h;

  // Pages count from 1: at 37 rows a page, page 2 starts with row 37.
  const int64_t first = static_cast<int64_t>(page - 1) * m_layout.rows_per_page;
  for (int64_t i = first; i < first + m_layout.rows_per_page; ++i) {
    if (i < m_nRowCount) {
      for (size_t j = 0; j < m_captions.size(); ++j) {
        const plat::Rect box = cell(j, top);
        if (box.Width() <= 0)
          continue;
        const std::string text = m_pList->PrintCellText(static_cast<int>(i), static_cast<int>(j));
        if (!text.empty())
          dc.DrawText(m_fonts.cell, box, text, plat::PrintAlign::kCenter, false);
      }
    }
    top += h + 1;
  }

  if (!m_strFooter.empty())
    dc.DrawText(
        m_fonts.footer,
        plat::Rect{printable.left, printable.bottom - m_layout.footer_reserve, printable.right, printable.bottom},
        m_strFooter, plat::PrintAlign::kLeft, true);
}

} // namespace qel
