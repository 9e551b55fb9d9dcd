#pragma once
// The page form of printing on Qt: the print dialog over a QPrinter, the
// save dialog of print to file (PDF), and a device that measures and draws
// in the printer's own units. The host's print service builds on it; a test
// hands in its own choices instead of the dialogs.
#include <QPainter>
#include <QPrinter>

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/kernel/WindowServices.h"

namespace plat {

class QtPrintDevice : public PrintDevice {
public:
  explicit QtPrintDevice(std::unique_ptr<QPrinter> printer);
  ~QtPrintDevice() override;

  Size MeasureText(const PrintFont &font, const std::string &text, int wrap_width) const override;
  Rect PageRect() const override;
  Size DotsPerInch() const override;
  bool StartDoc(const std::string &document_name, const std::string &output_file) override;
  bool StartPage() override;
  void DrawText(const PrintFont &font, const Rect &rect, const std::string &text, PrintAlign align, bool wrap) override;
  void DrawBox(const Rect &rect) override;
  void DrawLine(int x1, int y1, int x2, int y2) override;
  bool EndPage() override;
  bool EndDoc() override;
  void AbortDoc() override;
  bool KeepPrinting() override;

  QPrinter &printer() { return *m_printer; }

private:
  QFont Font(const PrintFont &font) const;
  std::unique_ptr<QPrinter> m_printer;
  QPainter m_painter;
  int m_pages = 0;
};

// How the user chooses: the print dialog fills the range (and may tick
// print to file) and answers false on cancel; the save dialog gives a path
// and answers false on cancel.
struct QtPrintChoices {
  std::function<bool(QPrinter &, PrintRange &, WindowId)> print_dialog;
  std::function<bool(const OutputFileRequest &, WindowId, std::string &)> save_dialog;
};
// Qt's own dialogs.
QtPrintChoices QtPrintDialogs();

// The page form; Print of plain lines is left to the host.
class QtPagePrinter : public PrintService {
public:
  explicit QtPagePrinter(QtPrintChoices choices = QtPrintDialogs()) : m_choices(std::move(choices)) {}
  std::unique_ptr<PrintDevice> ChoosePrinter(PrintRange &range, WindowId owner, bool &cancelled) override;
  bool ChooseOutputFile(const OutputFileRequest &request, WindowId owner, std::string &path) override;

private:
  QtPrintChoices m_choices;
};

} // namespace plat
