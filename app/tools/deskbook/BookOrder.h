#pragma once
// The desk book's own record of one book order: what the book keeps beside
// the order's ordinary fields (which stay on the DotOrder of the desk-book
// collection), its executions and its links to other book orders.
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

class DotOrder;

// 0 not set, 1 agency, 2 principal, 3 riskless principal (the order's
// capacity kind, kept on its DotOrder).
inline constexpr int32_t kBookAgency = 1;
inline constexpr int32_t kBookPrincipal = 2;
inline constexpr int32_t kBookRiskless = 3;
// "Agency", "Principal", "Riskless" or "Unknown".
const char *BookCapacityText(int32_t kind);

struct BookExecution {
  int32_t quantity = 0;
  double price = 0;
  // Tag 17 of the report or admin; empty when it carried none.
  std::string executionId = {};
  // An admin record (cancel, bust, correction, replace confirmation), not a
  // fill.
  bool notFill = false;
  bool busted = false;
};

class BookOrder {
public:
  explicit BookOrder(DotOrder &order);
  BookOrder(const BookOrder &) = delete;
  BookOrder &operator=(const BookOrder &) = delete;

  DotOrder &Order() const { return m_order; }
  // The name the book finds it by: its order key, or for an order of an
  // earlier day the key its messages carry, with today's date code.
  const std::string &Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }

  // --- Executions, in arrival order.
  void AddExecution(BookExecution execution) { m_executions.push_back(std::move(execution)); }
  int32_t ExecutionCount() const { return static_cast<int32_t>(m_executions.size()); }
  // Null outside 0 to count - 1.
  BookExecution *Execution(int32_t index);
  // The last record with that id (a correction repeats the id of what it
  // corrects); null for an empty id or none.
  BookExecution *FindExecution(const std::string &executionId);

  // --- Quantities over the cancel/replace chain: the own figure plus what
  // the orders it replaced executed.
  int32_t TotalQuantity() const;
  int32_t TotalExecutedQuantity() const;

  // --- Children (desk orders working this customer order), without
  // duplicates, in the order they were linked.
  const std::vector<BookOrder *> &Children() const { return m_children; }
  // Makes this order the child's parent; false when it already was.
  bool AddChild(BookOrder &child);

  bool accepted = false;
  bool rejected = false;
  // File times (100 ns units): the message that created the order, and the
  // New or Pending Replace report that acknowledged it (0 until then).
  int64_t arrivalTime = 0;
  int64_t acknowledgeTime = 0;
  // The order key of its pending cancel or change request.
  std::string pendingRequestKey = {};
  // Tag 5358 of the book's reports: the desk user who answered.
  std::string claimedBy = {};
  // Tag 7502; negative when not set.
  double risklessPrice = -1;

  // --- Links, null for none.
  BookOrder *replacedOrder = nullptr;      // set by a Pending Replace or Replaced report
  BookOrder *replacement = nullptr;        // the same link seen from the replaced order
  BookOrder *originalOfChange = nullptr;   // of a pending change request
  BookOrder *pendingReplacement = nullptr; // of the order a change request names
  BookOrder *parent = nullptr;             // the customer order a desk order works
  BookOrder *customerOrder = nullptr;      // of a desk principal or riskless order
  BookOrder *principalOrder = nullptr;     // the desk's order of a customer order

private:
  DotOrder &m_order;
  std::string m_name;
  std::vector<BookExecution> m_executions;
  std::vector<BookOrder *> m_children;
};

} // namespace qel
