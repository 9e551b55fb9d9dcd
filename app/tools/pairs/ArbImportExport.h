#pragma once
// The pair line: the 50 columns in which pair templates leave the station as
// a tab-separated export file that spreadsheets open, and come back from a
// worksheet, one row per template. Both directions share the column order
// and the letter codes; the import checks every field of a row before it
// makes a template of it, and stores only rows that pass whole.
// User-interface thread only.
#include <array>
#include <cstdint>
#include <string>

namespace qel {

class ArbTemplate;
class ArbTemplateCollection;

inline constexpr int kArbLineColumnCount = 50;
// The column names, in their order; the export's header line.
extern const std::array<const char *, kArbLineColumnCount> kArbLineColumns;

// An import line is cut to this many characters, each of its fields to
// kArbImportFieldMax.
inline constexpr size_t kArbImportLineMax = 511;
inline constexpr size_t kArbImportFieldMax = 63;
// "More than 2999 templates": the import stops before the next line.
inline constexpr size_t kArbImportTemplateLimit = 2999;

// The export's header line: the names joined by tabs, then "\n".
std::string FormatArbExportHeader();
// One template as an export line: every value, the last included, followed
// by a tab, then "\n". Column 29 shows totalSharesSymbol1 (the caller gives
// the total of the template's own pair when it has one).
std::string FormatArbExportLine(const ArbTemplate &arbTemplate, int32_t totalSharesSymbol1);

// Checks one import line (the cells of a row joined by commas) and makes a
// template of it: stored under the next free settings key, added to the
// register and returned. A line that fails any check returns null and
// appends "<Description> - <messages>\r\n" to errorDetails; nothing is
// stored. A header line or a line that is no pair line (no comma, an empty
// first field) sets skip and returns null with nothing appended.
ArbTemplate *ValidateImportLine(ArbTemplateCollection &templates, const std::string &line, std::string &errorDetails,
                                bool &skip);

} // namespace qel
