/*
 * Imports pair templates from a workbook or comma-separated file and exports selected ones to a
 * text file. Import turns the chosen cell range into comma-separated lines, has each validated
 * against the template collection, then reports failures and successes. Export expands a name
 * pattern with the current time, opens the file inside the working folder and writes all lines at
 * once. The view supplies the collections, the questions to the user and the stored pattern;
 * outcomes are shown in message boxes and logged.
 */
#include "app/tools/windows/ArbImportExport.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fmt/printf.h>

#include "app/foundation/MessageBoxes.h"
#include "app/foundation/workbook/WorkbookReader.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbImportExport.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/UserFile.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kArbPortSource = "ArbOrder2";
// The summary lists this many refused rows, then "...".
constexpr size_t kArbImportListedErrors = 19;
// Longest expanded file name in characters; the buffer has one more for the terminating zero.
constexpr size_t kArbExportNameMax = 127;

bool ArbPortBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Blanks go from both ends only, so " ab c " becomes "AB C". The cast to unsigned char is needed
// because toupper is undefined for negative values, which a plain char above 127 may have.
std::string ArbPortTrimUpper(const std::string &text) {
  size_t first = 0;
  size_t last = text.size();
  while (first < last && ArbPortBlank(text[first]))
    ++first;
  while (last > first && ArbPortBlank(text[last - 1]))
    --last;
  std::string out = text.substr(first, last - first);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

// The first lines of the details, then "..." when there were more.
std::string ArbPortListedDetails(const std::string &details) {
  // Walks past 19 CR LF ends. With 20 lines the result is the first 19 and "..."; with exactly 19
  // the end meets the size and the text is returned whole.
  size_t end = 0;
  for (size_t line = 0; line < kArbImportListedErrors; ++line) {
    const size_t next = details.find("\r\n", end);
    if (next == std::string::npos)
      return details;
    end = next + 2;
  }
  return end < details.size() ? details.substr(0, end) + "..." : details;
}

// Text mode: every line end goes out as CR LF.
std::string ArbPortTextMode(const std::string &text) {
  // Expects bare line feeds: "a\nb" becomes "a\r\nb", while a CR already there would be doubled.
  // The small reserve surplus makes room for the added characters.
  std::string out;
  out.reserve(text.size() + text.size() / 32);
  for (char c : text) {
    if (c == '\n')
      out += '\r';
    out += c;
  }
  return out;
}

} // namespace

// Gives one line for each row, empty rows included. Each written cell ends with a comma, the last
// one too: the cells " ibm ", 100 and an empty one give "IBM,100,,".
std::vector<std::string> BuildArbImportLines(const WorkbookSheet &cells) {
  std::vector<std::string> lines;
  for (int32_t row = 0; row < cells.RowCount(); ++row) {
    std::string line;
    for (const WorkbookCell &cell : cells.Row(row)) {
      switch (cell.kind) {
      case CellKind::kEmpty:
        line += ",";
        break;
      case CellKind::kInt:
        line += std::to_string(cell.whole) + ",";
        break;
      case CellKind::kFloat:
        line += dov::FormatPriceText(cell.number) + ",";
        break;
      case CellKind::kText:
        line += ArbPortTrimUpper(cell.text) + ",";
        break;
      default:
        // Dates, yes/no values and errors add nothing, not even the comma.
        break;
      }
    }
    lines.push_back(ArbPortTrimUpper(line));
  }
  return lines;
}

// Expands strftime conversions in the pattern: "arbs_%Y%m%d.csv" on 5 March 2024 gives
// "arbs_20240305.csv". Returns nothing for a result over 127 characters or an empty one.
std::optional<std::string> ExpandArbExportName(const std::string &pattern, const plat::SystemTime &t) {
  std::tm when{};
  // The tm record counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
  when.tm_year = t.wYear - 1900;
  when.tm_mon = t.wMonth - 1;
  when.tm_mday = t.wDay;
  when.tm_hour = t.wHour;
  when.tm_min = t.wMinute;
  when.tm_sec = t.wSecond;
  // A negative value lets mktime work out whether daylight saving time applies.
  when.tm_isdst = -1;
  std::mktime(&when); // fills the days of the week and of the year
  char name[kArbExportNameMax + 1] = {};
  // The pattern comes from the settings: strftime's conversions only read
  // the time record, so any text is safe to expand.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const size_t length = std::strftime(name, sizeof name, pattern.c_str(), &when);
#pragma GCC diagnostic pop
  // strftime gives 0 both for a name that does not fit and for an empty one.
  if (length == 0)
    return std::nullopt;
  return std::string(name, length);
}

ArbImportExport::ArbImportExport(plat::WindowServices &services, PairImportExportView &view, plat::WindowId owner)
    : m_services(services), m_view(view), m_owner(owner) {}

void ArbImportExport::Tell(const std::string &text, uint32_t kind) {
  m_services.prompt().MessageBox(m_owner, text, kProgramTitle, kind);
}

void ArbImportExport::ReportImport(const std::string &text) {
  BugOutLog(2, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonImport() %s", text.c_str());
  Tell(text, plat::kMbOk);
}

// Each question or check can end the command before a line is validated. After that, a bad line
// does not stop the others: it is counted and its reason collected, and the summary comes at the
// end.
void ArbImportExport::OnBnClickedButtonImport() {
  ArbTemplateCollection *templates = m_view.Templates();
  if (!templates) {
    BugOutLog(1, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonImport() no pair templates yet");
    return;
  }
  const std::optional<std::string> path = m_view.AskOpenFile(kArbImportFilter);
  if (!path)
    return;
  // Workbooks and comma-separated files: the station reads them itself.
  const WorkbookFormat format = WorkbookReader::FormatOfPath(*path);
  // The format is judged from the path, before the file is opened, so other kinds get their own
  // message instead of a read error.
  if (format != WorkbookFormat::kXlsx && format != WorkbookFormat::kXls && format != WorkbookFormat::kCsv) {
    ReportImport(kArbImportNotExcel);
    return;
  }
  const WorkbookReader reader;
  WorkbookSheet sheet;
  std::string error;
  if (!reader.ReadFile(*path, sheet, error)) {
    BugOutLog(1, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonImport('%s') %s", path->c_str(),
              error.c_str());
    ReportImport(kArbImportUnreadable);
    return;
  }
  std::string firstCell;
  std::string lastCell;
  // A cancelled range question ends the import without a message, as a cancelled file question
  // does.
  if (!m_view.AskExcelRange(m_owner, firstCell, lastCell))
    return;
  firstCell = ArbPortTrimUpper(firstCell);
  lastCell = ArbPortTrimUpper(lastCell);
  // Comparing after the clean-up makes "a1 " and "A1" equal. Equal corners are refused, so a range
  // of a single cell cannot be imported.
  if (firstCell.empty() || lastCell.empty() || firstCell == lastCell) {
    ReportImport(kArbImportBadRange);
    return;
  }
  BugOutLog(2, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonImport() Import Range:  %s %s",
            firstCell.c_str(), lastCell.c_str());
  const std::optional<CellRange> range = ParseCellRange(firstCell, lastCell);
  if (!range) {
    ReportImport(kArbImportBadRange);
    return;
  }
  // Cropping comes before the lines are built, so rows and columns outside the range are neither
  // validated nor counted.
  sheet.Crop(*range);

  long counted = 0;
  long failed = 0;
  std::string details;
  std::string imported;
  std::vector<const ArbTemplate *> made;
  for (const std::string &line : BuildArbImportLines(sheet)) {
    // Tested before each line. The break leaves only the loop, so the lines already handled still
    // reach the summary.
    if (templates->Templates().size() > kArbImportTemplateLimit) {
      ReportImport(kArbImportTooMany);
      break;
    }
    // A skipped line counts neither as imported nor as failed. A null template without the skip
    // mark is a failure.
    bool skip = false;
    const ArbTemplate *arbTemplate = ValidateImportLine(*templates, line, details, skip);
    if (skip)
      continue;
    ++counted;
    if (!arbTemplate) {
      ++failed;
      continue;
    }
    imported +=
        arbTemplate->m_description + "(" + arbTemplate->m_item1.m_symbol + "," + arbTemplate->m_item2.m_symbol + "); ";
    made.push_back(arbTemplate);
  }
  // The box gets the shortened details and the log the full ones. With 5 lines counted and 2
  // failed it speaks of 2 of 5, and the closing message below gives 3 as imported.
  if (failed > 0) {
    const std::string text = fmt::sprintf("Errors occured on import of %ld of %ld Arb Templates.\r\n\r\nDetails:\r\n%s",
                                          failed, counted, ArbPortListedDetails(details));
    BugOutLog(2, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonImport() %s, Imported %s",
              fmt::sprintf("Errors occured on import of %ld of %ld Arb Templates.\r\n\r\nDetails:\r\n%s", failed,
                           counted, details)
                  .c_str(),
              imported.c_str());
    Tell(text, plat::kMbOk);
  }
  // Without a pair collection the check is passed over. The first template found with a linked
  // pair ends the command, so the closing count is not shown.
  if (ArbCollection *pairs = m_view.Pairs()) {
    for (const ArbTemplate *arbTemplate : made) {
      std::string ids;
      if (pairs->CountForTemplate(arbTemplate, ids) > 0) {
        ReportImport(fmt::sprintf("Found an Active Arb that is already linked with Arb Template %s.  Import failed.",
                                  arbTemplate->m_description));
        return;
      }
    }
  }
  const std::string text = fmt::sprintf("Imported %ld Arb Templates.", counted - failed);
  BugOutLog(2, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonImport() %s, %s", text.c_str(),
            imported.c_str());
  Tell(text, plat::kMbOk);
}

// A pair made from the template takes precedence: its share total is exported, and the template's
// own serves when no pair is found.
int32_t ArbImportExport::TotalSharesOf(const ArbTemplate &arbTemplate) {
  ArbCollection *pairs = m_view.Pairs();
  const Arb *pair = pairs ? pairs->FindForTemplate(&arbTemplate, std::nullopt) : nullptr;
  return pair ? pair->m_totalSharesSymbol1 : arbTemplate.m_totalSharesSymbol1;
}

void ArbImportExport::OnBnClickedButtonExport(const std::vector<const ArbTemplate *> &selected) {
  if (selected.empty()) {
    Tell(kArbExportNoSelection, plat::kMbOk);
    return;
  }
  // The pattern keeps its letters as typed: only the blanks around go.
  std::string pattern = m_view.ReadExportPattern();
  // A pattern of blanks alone is handled too: the first erase gets npos and clears the text, and
  // in the second npos + 1 wraps to 0, which is valid on an empty string.
  pattern.erase(0, pattern.find_first_not_of(" \t\r\n"));
  pattern.erase(pattern.find_last_not_of(" \t\r\n") + 1);
  if (pattern.empty())
    pattern = kArbExportDefaultPattern;
  // Stored before the file is opened, so the pattern is kept even if the export then fails. An
  // empty one is stored as the default.
  m_view.WriteExportPattern(pattern);
  plat::SystemTime now;
  plat::GetLocalTime(now);
  const std::optional<std::string> name = ExpandArbExportName(pattern, now);
  // Shows a system error as "name: reason" and logs it with the failed step. Callers must return
  // afterwards themselves.
  const auto refuse = [&](const std::string &file, const char *what, int error) {
    const std::string text = fmt::sprintf("%s: %s\n", file, std::strerror(error));
    BugOutLog(1, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonExport(%s) %s", text.c_str(), what);
    Tell(text, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  };
  // There is no expanded name to show, so the message carries the pattern. The too-long error also
  // stands for a pattern that expands to nothing.
  if (!name) {
    refuse(pattern, "File Open Error", ENAMETOOLONG);
    return;
  }
  // The name is the trader's: it stays inside the working folder, where the
  // exports go, and neither passes through nor names a link (which could
  // point anywhere the station may write).
  std::string refusal;
  const std::optional<std::string> path = plat::ResolveInFolder(plat::GetCurrentDirectory(), *name, refusal);
  plat::UserFileStream stream(nullptr, &std::fclose);
  int openError = 0;
  if (path)
    stream = plat::OpenUserFileStream(*path, plat::UserFileMode::kReplace, refusal, /*noFollow=*/true, &openError);
  // The system's own failures read as the system says (a missing folder).
  if (!stream && path && openError != EINVAL && openError != EISDIR && openError != ELOOP && openError != ENXIO) {
    refuse(*name, "File Open Error", openError);
    return;
  }
  if (!stream) {
    BugOutLog(1, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonExport() File Open Error: %s",
              refusal.c_str());
    Tell(refusal + "\n", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // Ownership leaves the stream because the result of fclose is needed: buffered data may fail
  // only then, and a deleter would drop that result. No return may be added before the fclose
  // below.
  std::FILE *file = stream.release();
  std::string text = FormatArbExportHeader();
  int count = 0;
  for (const ArbTemplate *arbTemplate : selected) {
    if (!arbTemplate)
      continue;
    text += FormatArbExportLine(*arbTemplate, TotalSharesOf(*arbTemplate));
    ++count;
  }
  const std::string bytes = ArbPortTextMode(text);
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Saved at once, since fclose may change errno before the message is made.
  const int writeError = errno;
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    // Half an export is no export: the file goes, and the user is told.
    const int error = !written ? writeError : errno;
    std::error_code ignored;
    std::filesystem::remove(*path, ignored);
    // EIO stands in when the library left no error code, so the message does not report success as
    // the reason.
    refuse(*name, "File Write Error", error != 0 ? error : EIO);
    return;
  }
  // The full path serves only the messages; if it cannot be formed, the resolved path is shown and
  // the export still counts as done.
  std::error_code failed;
  const std::filesystem::path full = std::filesystem::absolute(*path, failed);
  const std::string shown = failed ? *path : full.string();
  Tell(fmt::sprintf("Export has been saved to '%s'", shown),
       plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal);
  BugOutLog(2, kArbPortSource, __LINE__, "CArbitrageManager::OnBnClickedButtonExport() Exported %d arbs to %s", count,
            shown.c_str());
}

} // namespace qel
