#pragma once
// The rows of a cross import: one stock cross per row of a workbook or per
// line of pasted text, read into a CrossImportRow, normalised and checked
// before anything is sent. Each kind of row error is told once per import,
// however many rows it refuses; the count says how many rows were refused.
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct WorkbookCell;

// The columns of the sheet and of the list, A to Q; the last four only for
// the QVR branch.
enum CrossImportColumn : int {
  kCrossColInstr,
  kCrossColQty,
  kCrossColSymbol,
  kCrossColPrice,
  kCrossColBuyCust,
  kCrossColSellCust,
  kCrossColRoute,
  kCrossColType,
  kCrossColBuyBranch,
  kCrossColSellBranch,
  kCrossColSettlement,
  kCrossColOurCap,
  kCrossColContraCap,
  kCrossColInfoSourceBuy,
  kCrossColInfoTimeBuy,
  kCrossColInfoSourceSell,
  kCrossColInfoTimeSell,
};
constexpr int kCrossImportColumns = 13;
constexpr int kCrossImportQvrColumns = 17;

struct CrossImportColumnInfo {
  const char *title = "";
  int width = 0;
};
// The titles and list widths of the columns, in column order.
const std::vector<CrossImportColumnInfo> &CrossImportColumnTable();
inline int CrossImportColumnCount(bool qvr) { return qvr ? kCrossImportQvrColumns : kCrossImportColumns; }

// A clipboard line longer than this is refused whole rather than cut, so a
// row never loses its end unseen.
constexpr size_t kCrossImportLineLimit = 255;

struct CrossImportRow {
  int32_t quantity = 0;
  std::string instruction{};
  std::string buySide{};
  std::string sellSide{};
  std::string symbol{};
  std::string buyCustomer{};
  std::string sellCustomer{};
  std::string price{};
  // As read; after the checks the resolved router destination.
  std::string route{};
  std::string buyBranch{};
  std::string sellBranch{};
  std::string type{};
  std::string settlement{};
  int32_t typeNumber = 0;
  std::string ourCapacity{};
  std::string contraCapacity{};
  std::string infoSourceBuy{};
  std::string infoTimeBuy{};
  std::string infoSourceSell{};
  std::string infoTimeSell{};

  // Trims every text; upper-cases all but the type and the two QVR sources.
  void Normalize();
  // The text of a list column.
  std::string ColumnText(int column) const;
  bool operator==(const CrossImportRow &) const = default;
};

// One row as read from a sheet or a line, before the checks.
struct CrossImportRawRow {
  CrossImportRow row{};
  // A cell or field could not be read (an error cell, an unreadable
  // quantity or price, a missing required field).
  bool error = false;
  // The row's cells as text, trimmed; an empty one is a blank row.
  std::string rawText{};
};

// The cells of one sheet row, left to right from the range's first column.
CrossImportRawRow ReadCrossSheetRow(const std::vector<WorkbookCell> &cells, bool qvr);
// One pasted line (without its line feed), at most kCrossImportLineLimit
// characters.
CrossImportRawRow ReadCrossClipboardLine(std::string_view line, bool qvr);

// The lines of pasted text: split at line feeds, trailing tabs, blanks and
// carriage returns removed. A line still longer than the limit is marked.
struct CrossClipboardLine {
  std::string text{};
  bool tooLong = false;
  bool operator==(const CrossClipboardLine &) const = default;
};
std::vector<CrossClipboardLine> SplitCrossClipboardText(std::string_view text);

// Pasted text as UTF-8: valid UTF-8 stays as it is, anything else is read
// as Latin-1.
std::string CrossClipboardTextToUtf8(std::string_view text);

// The import's row errors: how many rows were refused and one message per
// kind (a kind keyed by a value, such as a stopped account, once per value).
class CrossImportErrors {
public:
  void AddRow() { ++m_count; }
  // Adds the message unless its key was added before.
  void Add(const std::string &key, const std::string &message);
  long Count() const { return m_count; }
  const std::string &Text() const { return m_text; }

private:
  long m_count = 0;
  std::string m_text;
  std::set<std::string> m_keys;
};

// What the checks read of the station.
class CrossImportFacts {
public:
  virtual ~CrossImportFacts() = default;
  virtual std::string DefaultCustomer() = 0;
  virtual std::string GetBranch() = 0;
  virtual bool IsAccountStopped(const std::string &account) = 0;
  // The customer's record (made when missing), as its account; none when
  // the station keeps no record for it.
  virtual std::optional<std::string> FindOrAddCustomerAccount(const std::string &account) = 0;
  // The router destination of a route for the symbol; empty when none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol) = 0;
  // Makes the symbol's security known (its quotes are read at the send).
  virtual void FindOrAddSecurity(const std::string &symbol) = 0;
};

// Normalises and checks a row; an accepted row is appended to accepted,
// a refused one counted. error: the reader's own flag for the row.
void ValidateCrossImportRow(CrossImportRow row, bool error, bool qvr, CrossImportFacts &facts,
                            CrossImportErrors &errors, std::vector<CrossImportRow> &accepted);

// The box that reports refused rows; empty when none was refused.
std::string CrossImportResultText(const CrossImportErrors &errors);

// The cross type code the legs carry: empty unless the destination ends
// with "CBSX", "MRDX", "TAL" or "MLMEX" and the number is 1 to 7.
std::string GetCrossTypeCode(std::string_view destination, int32_t typeNumber);
// A time given as a fraction of a day as "HH:MM:SS".
std::string ExcelDayFractionToTime(double value);
// Whether the text is an HH:MM:SS time of the day; adds its message when not.
bool ValidateQvrTime(const std::string &time, CrossImportErrors &errors);
bool CompareQvrBranch(std::string_view branch);
// Whether the destination ends with one of the eight cross route codes (in
// any case).
bool IsCrossRouteDestination(std::string_view destination);

} // namespace qel
