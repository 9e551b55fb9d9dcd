/*
 * Draws a print job's pages with a QPainter on a QPrinter and asks the user for the printer and
 * the output file. QtPagePrinter runs the print dialog and hands the chosen printer to a
 * QtPrintDevice, which can measure text before the job starts. StartDoc then opens the painter,
 * and the drawing calls do nothing while it is inactive. Pages are opened by StartPage, and EndDoc
 * or AbortDoc closes the painter again. Measuring and drawing build their fonts the same way and
 * use the printer's units, so measured text fits when drawn.
 */
#include "platform/qt/QtPrinter.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPrintDialog>

#include "platform/qt/FontTable.h"

namespace plat {

QtPrintDevice::QtPrintDevice(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer)) {}

QtPrintDevice::~QtPrintDevice() {
  // A job left open is closed here, while the printer it paints on still exists.
  if (m_painter.isActive())
    m_painter.end();
}

QFont QtPrintDevice::Font(const PrintFont &font) const {
  // The 0 size in the spec is a placeholder; the point size is set next, at least 1, because Qt
  // refuses sizes of zero or less.
  QFont qfont = TableFont(FontSpec{font.face, 0, false, false}, QFont());
  qfont.setPointSize(std::max(font.points, 1));
  return qfont;
}

Size QtPrintDevice::MeasureText(const PrintFont &font, const std::string &text, int wrap_width) const {
  // Metrics made for the printer count in its dots, not the screen's, and so agree with PageRect.
  const QFontMetrics metrics(Font(font), m_printer.get());
  const QString qtext = QString::fromStdString(text);
  if (wrap_width <= 0)
    return {metrics.horizontalAdvance(qtext), metrics.height()};
  // The rectangle is 1 << 20 dots high, so only its width limits the wrapping and the full height
  // comes back.
  const QRect bounds = metrics.boundingRect(QRect(0, 0, wrap_width, 1 << 20), Qt::TextWordWrap, qtext);
  return {bounds.width(), bounds.height()};
}

Rect QtPrintDevice::PageRect() const {
  // The painter's origin is the corner of the printable area, so the page is given from 0, 0 and
  // the margins are already left out.
  const QRect paint = m_printer->pageLayout().paintRectPixels(m_printer->resolution());
  return {0, 0, paint.width(), paint.height()};
}

Size QtPrintDevice::DotsPerInch() const { return {m_printer->logicalDpiX(), m_printer->logicalDpiY()}; }

bool QtPrintDevice::StartDoc(const std::string &document_name, const std::string &output_file) {
  if (m_painter.isActive())
    return false;
  // Name, format and file are set before the painter begins, since a QPrinter does not take such
  // changes once it is printing.
  m_printer->setDocName(QString::fromStdString(document_name));
  if (!output_file.empty()) {
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(QString::fromStdString(output_file));
  }
  m_pages = 0;
  if (!m_painter.begin(m_printer.get()))
    return false;
  m_painter.setBackgroundMode(Qt::TransparentMode);
  return true;
}

bool QtPrintDevice::StartPage() {
  // The count starts at 0 in StartDoc, so the first call opens nothing and later ones call
  // newPage; three pages make two newPage calls.
  if (!m_painter.isActive())
    return false;
  // The painter's begin opened the first page.
  return m_pages++ == 0 || m_printer->newPage();
}

void QtPrintDevice::DrawText(const PrintFont &font, const Rect &rect, const std::string &text, PrintAlign align,
                             bool wrap) {
  if (!m_painter.isActive())
    return;
  m_painter.setFont(Font(font));
  int flags = align == PrintAlign::kCenter  ? Qt::AlignHCenter
              : align == PrintAlign::kRight ? Qt::AlignRight
                                            : Qt::AlignLeft;
  // Wrapped text runs down from the top of the rectangle; a single line is centred in its height.
  flags |= wrap ? Qt::AlignTop | Qt::TextWordWrap : Qt::AlignVCenter | Qt::TextSingleLine;
  m_painter.drawText(QRect(rect.left, rect.top, rect.Width(), rect.Height()), flags, QString::fromStdString(text));
}

void QtPrintDevice::DrawBox(const Rect &rect) {
  if (m_painter.isActive())
    m_painter.drawRect(QRect(rect.left, rect.top, rect.Width(), rect.Height()));
}

void QtPrintDevice::DrawLine(int x1, int y1, int x2, int y2) {
  if (m_painter.isActive())
    m_painter.drawLine(x1, y1, x2, y2);
}

// Nothing is ejected here: the next StartPage starts the new sheet, so no blank page follows the
// last one.
bool QtPrintDevice::EndPage() { return m_painter.isActive(); }

bool QtPrintDevice::EndDoc() { return m_painter.isActive() && m_painter.end(); }

void QtPrintDevice::AbortDoc() {
  // The abort precedes the painter's end, because ending an unaborted painter would complete the
  // job.
  m_printer->abort();
  if (m_painter.isActive())
    m_painter.end();
}

bool QtPrintDevice::KeepPrinting() {
  // Paints and timers go on; the user's input waits, as it would at a
  // disabled main window, so nothing the job reads closes under it.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  // False tells the caller to give up because the application is shutting down.
  return !QCoreApplication::closingDown();
}

QtPrintChoices QtPrintDialogs() {
  QtPrintChoices choices;
  choices.print_dialog = [](QPrinter &printer, PrintRange &range, WindowId) {
    QPrintDialog dialog(&printer);
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(range.min_page, range.max_page);
    dialog.setFromTo(range.from_page, range.to_page);
    if (dialog.exec() != QDialog::Accepted)
      return false;
    // With any other choice the range keeps the pages it came in with.
    if (dialog.printRange() == QAbstractPrintDialog::PageRange) {
      range.from_page = dialog.fromPage();
      range.to_page = dialog.toPage();
    }
    // The dialog leaves a file name in the printer when the user picks a file, and that name is
    // the sign of print to file.
    range.print_to_file = !printer.outputFileName().isEmpty();
    return true;
  };
  choices.save_dialog = [](const OutputFileRequest &request, WindowId, std::string &path) {
    QStringList filters;
    for (const auto &[description, pattern] : request.filters)
      filters << QString::fromStdString(description);
    const QString chosen =
        QFileDialog::getSaveFileName(nullptr, QString::fromStdString(request.title),
                                     QString::fromStdString(request.default_name), filters.join(QStringLiteral(";;")));
    if (chosen.isEmpty())
      return false;
    path = chosen.toStdString();
    return true;
  };
  return choices;
}

// A null result has two meanings: with cancelled set the user backed out or no dialog is provided;
// with it clear the chosen printer is not valid.
std::unique_ptr<PrintDevice> QtPagePrinter::ChoosePrinter(PrintRange &range, WindowId owner, bool &cancelled) {
  cancelled = false;
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  if (!m_choices.print_dialog || !m_choices.print_dialog(*printer, range, owner)) {
    cancelled = true;
    return nullptr;
  }
  // The job measures before it knows the file: a file is PDF from here on,
  // so the pages are measured in the units they are written in.
  if (range.print_to_file)
    printer->setOutputFormat(QPrinter::PdfFormat);
  if (!printer->isValid())
    return nullptr;
  return std::make_unique<QtPrintDevice>(std::move(printer));
}

// A missing save dialog counts as a cancel, and the path is then left as it was.
bool QtPagePrinter::ChooseOutputFile(const OutputFileRequest &request, WindowId owner, std::string &path) {
  return m_choices.save_dialog && m_choices.save_dialog(request, owner, path);
}

} // namespace plat
