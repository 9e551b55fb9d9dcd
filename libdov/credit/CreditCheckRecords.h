#pragma once
// The records that carry orders into the credit checks and results out of
// them, and the tests on result codes (1 passed; -1 and -2 warnings; -3 and
// below refusals).
#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dov {

class CreditCheckOrder {
public:
  CreditCheckOrder(const std::string &side, int32_t quantity, const std::string &symbol, double price,
                   const std::string &customer, const char *extra = nullptr);

  std::string GetSide() const { return m_side; }
  std::string GetCustomer() const { return m_customer; }
  std::string GetSymbol() const { return m_symbol; }
  std::string GetExtra() const { return m_extra; }

  bool operator==(const CreditCheckOrder &) const = default;

  int32_t m_quantity = 0;
  double m_price = 0; // one unit in US dollars; 0 when unknown

private:
  std::string m_side;
  std::string m_customer;
  std::string m_symbol;
  std::string m_extra; // the order's destination
};

void PrintTo(const CreditCheckOrder &order, std::ostream *os);

// The orders of one batch, kept by symbol and by customer; orders with equal
// keys stay in the order added.
class CreditCheckBatch {
public:
  using OrderMap = std::multimap<std::string, CreditCheckOrder>;

  void AddOrder(const std::string &side, int32_t quantity, const std::string &symbol, double price,
                const std::string &customer, const char *extra = nullptr);

  // What a group check reads of each order beyond the check itself: its
  // account, route and price text, in the order added.
  struct GroupLine {
    std::string customer;
    std::string route;
    std::string priceText;
    bool operator==(const GroupLine &) const = default;
  };
  // An order of a group sent together (script orders, an allocation import):
  // added like AddOrder, with its route and price text kept as a group line.
  void AddGroupOrder(const std::string &side, int32_t quantity, const std::string &symbol, double price,
                     const std::string &customer, const std::string &route, const std::string &priceText);
  const std::vector<GroupLine> &GroupLines() const { return m_groupLines; }
  // The group replaces orders already out.
  void SetReplacing(bool on) { m_replacing = on; }
  bool IsReplacing() const { return m_replacing; }

  const OrderMap &BySymbol() const { return m_bySymbol; }
  const OrderMap &ByCustomer() const { return m_byCustomer; }
  size_t size() const { return m_bySymbol.size(); }
  bool empty() const { return m_bySymbol.empty(); }

private:
  OrderMap m_bySymbol;
  OrderMap m_byCustomer;
  std::vector<GroupLine> m_groupLines;
  bool m_replacing = false;
};

struct CreditCheckResult {
  int64_t value = 0; // the quantity, money, count or price that broke a limit
  int64_t limit = 0;
  std::string symbol;
  std::string account;
  std::string reason;
  std::string detail;

  // Starts a rule's result: value and limit 0, the two texts stored; reason
  // and detail stay.
  void Start(const std::string &accountText, const std::string &symbolText);

  bool operator==(const CreditCheckResult &) const = default;
};

void PrintTo(const CreditCheckResult &result, std::ostream *os);

// True for every code but 1 (passed), -1 and -2 (warnings).
bool IsCreditCheckFailure(int code);
// True for every code but 1.
bool IsCreditCheckNotPassed(int code);
// The codes whose reason carries the limit.
bool CreditCheckCodeHasLimit(int code);

} // namespace dov
