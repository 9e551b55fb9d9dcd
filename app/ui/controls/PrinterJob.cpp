/*
 * Runs a print job in one pass: Print lets OnPreparePrinting choose the pages and the printer, may
 * ask for an output file, opens the document, prints page by page and then ends or aborts it. One
 * CPrintInfo travels through all the steps and owns the printer device. Once OnBeginPrinting has
 * been called, each return path of Print also calls OnEndPrinting, so a derived job can pair setup
 * and release in those two.
 */
#include "app/ui/controls/PrinterJob.h"

#include <algorithm>

#include "app/foundation/MessageBoxes.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {
constexpr const char *kJobSource = "PrinterJob";
} // namespace

plat::OutputFileRequest PrintToFileRequest() {
  return {"Print to File", "Output.pdf", "pdf", {{"PDF Files (*.pdf)", "*.pdf"}, {"All Files (*.*)", "*.*"}}};
}

CPrinterJob::CPrinterJob(plat::WindowServices &services, plat::WindowId owner) : m_services(services), m_owner(owner) {}

CPrinterJob::~CPrinterJob() = default;

void CPrinterJob::ReportCannotStart() {
  m_services.prompt().MessageBox(m_owner, kCouldNotStartPrintJob, kProgramTitle, plat::kMbOk);
}

bool CPrinterJob::DoPreparePrinting(CPrintInfo &info) {
  // Keeps the range from being upside down before the dialog sees it: minimum 3 with maximum 1
  // becomes 3 to 3.
  info.m_range.max_page = std::max(info.m_range.max_page, info.m_range.min_page);
  info.m_range.from_page = info.m_range.min_page;
  info.m_range.to_page = info.m_range.max_page;
  bool cancelled = false;
  info.m_pDevice = m_services.print().ChoosePrinter(info.m_range, m_owner, cancelled);
  if (info.m_pDevice)
    return true;
  // A cancel is the user's own choice and stays silent; only a missing printer is logged and
  // shown.
  if (!cancelled) {
    BugOutLog(1, kJobSource, __LINE__, "CPrinterJob::DoPreparePrinting() no printer");
    ReportCannotStart();
  }
  return false;
}

void CPrinterJob::Print() {
  CPrintInfo info;
  if (!OnPreparePrinting(info) || !info.m_pDevice)
    return;
  plat::PrintDevice &dc = *info.m_pDevice;
  // Leaving here needs no cleanup, as neither OnBeginPrinting nor StartDoc has run yet.
  if (info.m_range.print_to_file &&
      !m_services.print().ChooseOutputFile(PrintToFileRequest(), m_owner, info.m_strOutputFile))
    return;
  info.m_rectDraw = dc.PageRect();
  OnBeginPrinting(dc, info);
  if (!dc.StartDoc(m_strJobName, info.m_strOutputFile)) {
    BugOutLog(1, kJobSource, __LINE__, "CPrinterJob::Print() %s: the document did not start", m_strJobName.c_str());
    OnEndPrinting(&dc, info);
    ReportCannotStart();
    return;
  }
  // The dialog's pages are forced into the job's range: with pages 1 to 5, a request for 0 to 9
  // prints 1 to 5.
  const auto within = [&info](int page) {
    return std::min(std::max(page, info.m_range.min_page), info.m_range.max_page);
  };
  const int first = within(info.m_range.from_page);
  const int last = within(info.m_range.to_page);
  // A range given backwards prints backwards: 5 to 2 gives 5, 4, 3, 2.
  const int step = last >= first ? 1 : -1;
  // Set wherever the loop has already closed or aborted the document, so that EndDoc is not called
  // a second time below.
  bool ended = false;
  for (int page = first;; page += step) {
    info.m_nCurPage = page;
    // A job that never learnt its page count prints its first page only.
    if (info.m_range.max_page == 0xFFFF && page != first) {
      dc.EndDoc();
      ended = true;
      break;
    }
    info.m_rectDraw = dc.PageRect();
    if (!dc.StartPage()) {
      BugOutLog(1, kJobSource, __LINE__, "CPrinterJob::Print() page %d did not start", page);
      dc.AbortDoc();
      ended = true;
      break;
    }
    OnPrintPage(dc, info);
    if (!dc.EndPage() || !dc.KeepPrinting()) {
      BugOutLog(1, kJobSource, __LINE__, "CPrinterJob::Print() stopped after page %d", page);
      dc.AbortDoc();
      ended = true;
      break;
    }
    if (page == last)
      break;
  }
  if (!ended)
    dc.EndDoc();
  OnEndPrinting(&dc, info);
}

} // namespace qel
