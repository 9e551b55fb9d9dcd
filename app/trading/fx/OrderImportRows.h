#pragma once
// Rows of orders imported from a workbook or from clipboard text: reading
// the cells into rows, checking and completing every row, and the pieces of
// sending them (the credit decision over the whole import and the import's
// marker in each order's customer extra).
//
// Reading never stops on a bad row: bad rows are counted and their texts
// collected for one report at the end.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qel {

class BatchCreditChecker;
class SpreadLocalCredit;
class UserNotices;
struct WorkbookCell;

// "B", "C", "BUY": "BUY"; "S", "SL": "SL"; "T", "SS", "H", "X", "SSHRT":
// "SSHRT"; "P": "SL PLUS"; "M": "BUY MINUS"; anything else empty.
std::string ImportInstructionToSide(const std::string &instruction);

struct ImportOrderRow {
  int32_t quantity = 0;
  double quantityValue = 0;
  std::string symbol{};        // as read
  std::string lookupSymbol{};  // finds the security (currency rows: the pair)
  std::string orderSymbol{};   // sent (options: the root)
  std::string displaySymbol{}; // listed
  std::string checkSymbol{};   // given to the credit check
  std::string instruction{};
  std::string priceText{};
  std::string customer{};
  std::string route{};
  std::string customerExtra{};
  std::string tif{};
  std::string branch{};
  char type = 'S'; // 'S' stock, 'C' call, 'P' put
  int expirationDay = 0;
  int expirationMonth = 0;
  int expirationYear = 0;
  double strike = 0;
  char openClose = 0; // 'O', 'C' or 0
  int32_t settlement = -1;
  std::string infoSource{};
  std::string infoTime{};
  bool bad = false;   // marked while reading
  std::string text{}; // the cells joined by blanks, for the error report

  bool IsStockRow() const;
  bool IsOptionRow() const { return type == 'C' || type == 'P'; }
};

// The limits of one reading.
inline constexpr int32_t kImportMaxRows = 65536;
inline constexpr int32_t kImportMaxColumns = 12;
inline constexpr size_t kImportMaxLine = 255;

// The rows of a reading, good or bad, and the lines it refused as a whole.
struct ImportReading {
  std::vector<ImportOrderRow> rows{};
  std::vector<std::string> refusedLines{};
};

// Clipboard text: one row a line, fields split at ';', tab and carriage
// return. A line past 255 characters is one bad row; a blank line is skipped.
// qvr: the branch reads the information source and time.
ImportReading ReadImportClipboard(const std::string &text, bool qvr);

// One workbook cell into the row by its column (0-based), by the cell's kind.
void ApplyImportCell(ImportOrderRow &row, int32_t column, const WorkbookCell &cell, bool qvr);

// A customer's record as the check reads it.
struct ImportCustomer {
  std::string account{};
  bool selfLocate = false;
};

// What the row check asks of the station.
class ImportRowPorts {
public:
  virtual ~ImportRowPorts() = default;
  virtual std::string DefaultCustomer() = 0;
  virtual std::string DefaultOptionCustomer() = 0;
  // None when the customer has no record.
  virtual std::optional<ImportCustomer> FindCustomer(const std::string &customer) = 0;
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) = 0;
  virtual bool IsUsdQuoted(const std::string &currency) = 0;
  virtual bool MayTradeOptions() = 0;
  // 'O', 'C' or another character.
  virtual char GetOpenCloseIndicator(const std::string &customer, const std::string &instruction, int32_t quantity,
                                     const std::string &symbol) = 0;
};

// What the check of all rows found beyond the rows themselves.
struct ImportCheckFlags {
  bool missingCustomer = false;  // a row lacked its customer
  bool masterRoute = false;      // a row goes to a MASTER route
  bool shortSelfLocated = false; // a good stock short sale of a self-locating customer
};

// Checks and completes the row; false when it is bad. qvr: the branch's
// information source and time are required of stock rows.
bool CheckImportRow(ImportOrderRow &row, ImportRowPorts &ports, bool qvr, ImportCheckFlags &flags);

// The good rows and the report of the bad ones after a reading.
struct ImportChecked {
  std::vector<ImportOrderRow> good{};
  int32_t errors = 0;
  std::string errorText{}; // each bad row's text and a line feed
  ImportCheckFlags flags{};
};
ImportChecked CheckImportReading(ImportReading reading, ImportRowPorts &ports, bool qvr);
// The boxes after a reading: "Errors occurred on '%ld' items.\n\n%s" and the
// missing-default-customer text; empty when nothing is to be said.
std::vector<std::string> ImportReadingReport(const ImportChecked &checked);
// The list's first column: the side word, " TO COVER" for exactly "C".
std::string ImportListSide(const ImportOrderRow &row);

// The customer extra an imported order carries: with the driver letter on a
// MASTER route, then the import's letter M in its "Z-" item, trimmed.
std::string ImportCustomerExtraWithMarker(const std::string &extra, bool driverOnMaster);

// What the credit decision asks of the station.
class OrderImportPrices {
public:
  virtual ~OrderImportPrices() = default;
  // The row's security's price in dollars; 0 without one.
  virtual double DollarPrice(const ImportOrderRow &row) = 0;
  virtual std::string ResolveRowDestination(const ImportOrderRow &row) = 0;
};

struct OrderImportCreditPorts {
  BatchCreditChecker *server = nullptr; // null: no credit-limit processor
  SpreadLocalCredit &local;
  UserNotices &notices;
  OrderImportPrices &prices;
};

struct OrderImportCreditDecision {
  bool send = false;
  std::vector<std::string> failed{};   // customers over their limit
  std::vector<std::string> heldBack{}; // customers without a quote for an order
  std::string summary{};               // the box's text when nothing is sent
};

// The import's one credit decision: every customer checked against the
// whole batch; one failure keeps every row home.
OrderImportCreditDecision DecideImportCredit(const std::vector<ImportOrderRow> &rows, const std::string &branch,
                                             const std::string &station, const OrderImportCreditPorts &ports);

} // namespace qel
