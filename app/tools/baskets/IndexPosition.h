#pragma once
// The figures of the index position and P&L summary, headless: a customer
// list (accounts and "GROUP-" names) read into the accounts it stands for;
// per underlying index or ETF symbol, the customers' own shares of it, the
// delta-weighted executed part of their baskets on it and the P/L of both;
// the customers' stock positions, with an ETF holding (a symbol that is the
// underlying of a basket template) broken down into the template's
// component stocks on request. The window recalculates these every few
// seconds from what GatherIndexPositionInput reads of the station.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class BasketCollection;
class BasketTemplate;
class CustomerPositionCollection;

// A group's member accounts; none when there is no such group.
using CustomerGroupMembers = std::function<std::optional<std::vector<std::string>>(const std::string &group)>;

struct CustomerListParse {
  // The list as the window keeps it: accounts separated by single blanks,
  // each group replaced by its members, trimmed.
  std::string text{};
  // The accounts the list stands for, in byte order.
  std::set<std::string> customers{};
  bool operator==(const CustomerListParse &) const = default;
};

void PrintTo(const CustomerListParse &parse, std::ostream *os);

// Reads a customer list: tokens separated by single blanks (two blanks in a
// row end the list), each cut to 31 characters. A "GROUP-" token (letter case
// counts) leaves the text and brings in its group's members that the text
// does not name yet; an unknown group brings nothing.
CustomerListParse ParseCustomerList(std::string_view text, const CustomerGroupMembers &members);

// One symbol an account holds.
struct IndexPositionHolding {
  std::string symbol{};
  double shares = 0;     // start of day plus today's net
  double profitLoss = 0; // over both periods, net, without open orders
  bool hasSecurity = true;
  bool operator==(const IndexPositionHolding &) const = default;
};

// One basket of a customer of the list.
struct IndexPositionBasket {
  std::string customer{};
  std::string underlying{};
  char side = 0;
  double shares = 0;
  double delta = 0;
  double percentDone = 0; // executed money over total money, in percent
  double profitLoss = 0;  // the lines' executed P&L
  bool operator==(const IndexPositionBasket &) const = default;
};

// What a recalculation reads: the list's customers, the holdings of those
// that are the trader's own and have positions, and the day's baskets (the
// recalculation counts those of the list's customers).
struct IndexPositionInput {
  std::set<std::string> customers{};
  std::map<std::string, std::vector<IndexPositionHolding>> holdings{}; // by account
  std::vector<IndexPositionBasket> baskets{};
};

struct IndexSummaryRow {
  std::string key{};
  std::string underlying{};
  double equity = 0;
  double basket = 0;
  double totalDelta = 0;
  double profitLoss = 0;
  bool operator==(const IndexSummaryRow &) const = default;
};

void PrintTo(const IndexSummaryRow &row, std::ostream *os);

struct IndexPositionFigures {
  // Symbol to shares, in byte order of the symbol.
  std::map<std::string, double> positions{};
  // The customers' shares of each ETF symbol.
  std::map<std::string, double> etfs{};
  // The component stocks of the ETF holdings, when they are decomposed.
  std::map<std::string, double> components{};
  std::map<std::string, IndexSummaryRow> summary{};
};

// The template of an underlying symbol; null when none has it.
using IndexTemplateLookup = std::function<std::shared_ptr<const BasketTemplate>(const std::string &underlying)>;

// What one ETF share stands for in units of its template's lines: DELTA for
// cap weighted and equal dollar weighted templates, BASESHARES for price
// weighted ones; 1 for any other type, for 0 and for a value that is no
// finite number.
double IndexDecompositionUnit(const BasketTemplate &basketTemplate);

IndexPositionFigures CalculateIndexPosition(const IndexPositionInput &input, bool decompose,
                                            const IndexTemplateLookup &templates);

// The holdings and baskets of the accounts that the trader owns
// (`isMyCustomer`) and that have positions; each position item is brought up
// to date as it is read, and each basket's figures are recalculated.
// `baskets` may be null (no baskets yet).
IndexPositionInput GatherIndexPositionInput(CustomerPositionCollection &positions,
                                            const std::set<std::string> &customers,
                                            const std::function<bool(const std::string &)> &isMyCustomer,
                                            BasketCollection *baskets);

} // namespace qel
