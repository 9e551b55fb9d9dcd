#pragma once
// The pairs manager's Import and Export buttons: pair templates read in bulk
// from a worksheet (.xlsx, .xls or .csv, through the station's workbook
// reader and the range question), one template per row that passes every
// check, and the selected templates written to a tab-separated file the
// spreadsheets open. Every message is a box over the manager's window.
// User-interface thread only.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class ArbCollection;
class ArbTemplate;
class ArbTemplateCollection;
class WorkbookSheet;

inline constexpr const char *kArbImportFilter =
    "Excel Files (*.xls*)|*.xls*|Tab delimited Files (*.txt)|*.txt|Comma delimited (*.csv)|*.csv|All Files "
    "(*.*)|*.*||";
inline constexpr const char *kArbImportNotExcel = "Please Import Pairs through Excel File format.";
inline constexpr const char *kArbImportUnreadable = "Cannot initiate communication with Excel.  Import failed.";
inline constexpr const char *kArbImportBadRange = "The specified range is empty or invalid";
inline constexpr const char *kArbImportTooMany = "Maximum number of Pairs Trading windows are currently displayed.";
inline constexpr const char *kArbExportNoSelection = "Please select a Pairs Template before selecting 'Export'";
inline constexpr const char *kArbExportDefaultPattern = "qel_arb_export_%Y%m%d.xls";

// The station as the import and export read it, answered by the pairs' side
// of the program.
class PairImportExportView {
public:
  virtual ~PairImportExportView() = default;
  // Null before the day's templates and pairs are made and after they go.
  virtual ArbTemplateCollection *Templates() = 0;
  virtual ArbCollection *Pairs() = 0;
  // The file to import; nullopt when the user cancels.
  virtual std::optional<std::string> AskOpenFile(const std::string &filter) = 0;
  // The first and last cell of the rows, asked over the owner; false when
  // the user cancels.
  virtual bool AskExcelRange(plat::WindowId owner, std::string &firstCell, std::string &lastCell) = 0;
  // The export file's name pattern ("ExportFile" of "ArbOrder"), and the
  // pattern as the export used it, written back.
  virtual std::string ReadExportPattern() = 0;
  virtual void WriteExportPattern(const std::string &pattern) = 0;
};

// The line of each row of the range: each cell's text followed by a comma
// (empty cells too; dates, yes/no values and errors add nothing), the whole
// trimmed and upper-cased.
std::vector<std::string> BuildArbImportLines(const WorkbookSheet &cells);
// The pattern expanded as a C time format with the local date and time;
// nullopt when the name would pass 127 characters.
std::optional<std::string> ExpandArbExportName(const std::string &pattern, const plat::SystemTime &localTime);

class ArbImportExport {
public:
  // owner: the manager's window, over which every box shows.
  ArbImportExport(plat::WindowServices &services, PairImportExportView &view, plat::WindowId owner);

  // Import: file, range, one template per good row, the summary.
  void OnBnClickedButtonImport();
  // Export of the templates selected in the manager's list, in list order.
  void OnBnClickedButtonExport(const std::vector<const ArbTemplate *> &selected);

private:
  void Tell(const std::string &text, uint32_t kind);
  // Logged at level 2 and shown with an OK button.
  void ReportImport(const std::string &text);
  int32_t TotalSharesOf(const ArbTemplate &arbTemplate);

  plat::WindowServices &m_services;
  PairImportExportView &m_view;
  plat::WindowId m_owner;
};

} // namespace qel
