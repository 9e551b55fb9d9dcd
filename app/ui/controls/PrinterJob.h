#pragma once
// A print job that lays out its own pages: the print dialog, the print-to-
// file prompt, the document and page calls, and the abort check between
// pages, with four page operations for a derived job to fill. It runs to
// the end inside Print, on the user-interface thread.
#include <memory>
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace qel {

// The print information of one job: the dialog's pages, the page being
// printed, the printer and the page's drawing rectangle.
struct CPrintInfo {
  plat::PrintRange m_range;
  int m_nCurPage = 0;
  std::unique_ptr<plat::PrintDevice> m_pDevice;
  plat::Rect m_rectDraw;
  std::string m_strOutputFile;

  void SetMinPage(int page) { m_range.min_page = page; }
  void SetMaxPage(int page) { m_range.max_page = page; }
  int GetMinPage() const { return m_range.min_page; }
  int GetMaxPage() const { return m_range.max_page; }
};

// The one error text of a job that cannot start.
inline constexpr const char *kCouldNotStartPrintJob = "Could not start print job.";
// The dialog of print to file: the printer writes PDF.
plat::OutputFileRequest PrintToFileRequest();

class CPrinterJob {
public:
  // The owner is the window the dialogs and the error box belong to.
  explicit CPrinterJob(plat::WindowServices &services, plat::WindowId owner = 0);
  virtual ~CPrinterJob();
  CPrinterJob(const CPrinterJob &) = delete;
  CPrinterJob &operator=(const CPrinterJob &) = delete;

  // Runs the whole job.
  virtual void Print();

  // The name the spooler shows.
  std::string m_strJobName = "Name";

protected:
  virtual void OnPrintPage(plat::PrintDevice & /*dc*/, CPrintInfo & /*info*/) {}
  virtual void OnEndPrinting(plat::PrintDevice * /*dc*/, CPrintInfo & /*info*/) {}
  virtual void OnBeginPrinting(plat::PrintDevice & /*dc*/, CPrintInfo & /*info*/) {}
  // False stops the job before anything is printed.
  virtual bool OnPreparePrinting(CPrintInfo &info) { return DoPreparePrinting(info); }
  // Shows the print dialog over the pages; false when the user cancelled or
  // no printer could be had (which says so).
  bool DoPreparePrinting(CPrintInfo &info);

  plat::WindowServices &Services() const { return m_services; }

private:
  void ReportCannotStart();
  plat::WindowServices &m_services;
  plat::WindowId m_owner;
};

} // namespace qel
