#pragma once
// The records of the option spread import: one spread per workbook row with
// up to four legs, how a leg's symbol text is taken apart, the checks that
// decide whether a spread may be sent, and the reading of one workbook row.
//
// Workbook rows are outside input: numbers go through the range-checked
// readers, a cell too long for its field or one the reader could not read is
// a row error, and nothing of a refused row is kept.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

struct WorkbookCell;

// What the spread checks ask of the station. The import runs without a
// document in some paths (none: the document's checks are skipped or fail as
// they would without one).
class SpreadImportView {
public:
  virtual ~SpreadImportView() = default;
  // "SingleOrderLimit" of section "Input".
  virtual int64_t GetSingleOrderLimit() const = 0;
  // The router announced an out-queue for the route class "SPREAD".
  virtual bool HasSpreadOutQueue() const = 0;
  // Empty when the route resolves to nothing (option flag set).
  virtual std::string ResolveDestination(const std::string &route, const std::string &underlying) = 0;
  // The document's default customer of the symbol (option flag set).
  virtual std::string GetDefaultCustomer(const std::string &symbol) = 0;
};

// An option key's underlying through the securities (empty without one).
class SpreadUnderlyingLookup {
public:
  virtual ~SpreadUnderlyingLookup() = default;
  virtual std::string GetUnderlyingSymbol(const std::string &optionKey) = 0;
};

struct SpreadLegData {
  std::string key{};        // trimmed, upper case: "IBM_CALL_19JAN18_150_OPEN" or "IBM"
  std::string symbol{};     // the root of an option leg, the whole key of a stock leg
  std::string expiration{}; // "19JAN18"
  std::string strike{};
  std::string side{}; // "BUY", "SL", "SSHRT", "SSHRT EXEMPT" or empty
  int putCall = 2;    // 0 call, 1 put, 2 not given
  int openClose = 2;  // 0 open, 1 close, 2 not given
  int32_t quantity = 0;

  void Parse(const std::string &text);
  // 0 when usable, else a reason: 1 quantity, 2 side, 3 expiration, 4
  // strike, 5 put/call, 6 open/close, 7 symbol.
  int Check() const;
  bool IsStockLeg() const { return key.find('_') == std::string::npos; }
  // The key without its open/close word (an option leg); the key itself for
  // a stock leg.
  std::string GetOptionKey() const;
  std::string GetUnderlyingSymbol(SpreadUnderlyingLookup *lookup) const;
  std::string Describe() const;
  bool operator==(const SpreadLegData &) const = default;
};

struct SpreadData {
  int32_t multiplier = 0;
  std::string price{};
  std::string customer{};
  std::string route{};
  std::string branch{};
  std::string timeInForce{};
  bool allOrNone = false;
  std::string customerExtra{};
  std::vector<SpreadLegData> legs{};

  void Normalize();
  std::string GetUnderlyingSymbol(SpreadUnderlyingLookup *lookup) const;
  // 0 when the spread may be sent, else an error code (GetErrorText). May
  // fill an empty route and an empty customer with the station's defaults.
  int IsValid(bool overrideLimit, SpreadImportView *view, SpreadUnderlyingLookup *lookup);
  static std::string GetErrorText(int code);
  std::string Describe() const;
  bool operator==(const SpreadData &) const = default;
};

// A spread's price as the trader or a workbook gives it: a number (a "-" in
// front for a debit) or an order-type word such as "MKT". A word the price
// normaliser would read as 0 is refused.
bool IsSpreadPriceText(const std::string &price);

// "B", "S", "T", "X" as side words; anything else is no side.
std::string MapImportInstruction(const std::string &text);

// One workbook row read into a spread.
struct SpreadRowRead {
  SpreadData spread{};
  std::string rowText{}; // the cells' texts, trimmed; empty: a blank row to skip
  std::string error{};   // empty for a good row
  bool shortStockLeg = false;
  bool defaultCustomer = false; // no customer given: the default applies
};

// row and firstColumn are the workbook's own 1-based numbers, for the texts.
SpreadRowRead ReadSpreadRow(const std::vector<WorkbookCell> &cells, int32_t row, int32_t firstColumn);

} // namespace qel
