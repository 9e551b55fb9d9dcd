#pragma once
// What the order rows ask outside the registry: the quotes of their
// security, the parent orders of the day and the document's pending parent
// changes. The document implements it; tests use testing/FakeOrderRowHost.h.
#include <cstdint>
#include <string>

namespace qel {

class DotOrder;
class MasterOrder;

class OrderRowHost {
public:
  virtual ~OrderRowHost() = default;
  // Registers the row (by its key, never its address) as a listener of the
  // security of the order's quote symbol, found or added under the listener
  // name; and takes it off again. Nothing when the security is not found.
  virtual void AdviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) = 0;
  virtual void UnadviseQuotes(DotOrder &order, const char *listenerName, uint64_t rowKey) = 0;
  // The parent order of a parent-order row made by name alone; null when the
  // day has none.
  virtual MasterOrder *FindMasterOrder(const std::string &name, const std::string &symbol,
                                       const std::string &sideText) = 0;
  // The document holds an automatic change or cancel request for the parent.
  virtual bool HasPendingMasterChange(const MasterOrder &parent) = 0;
  // The quote symbol of the lead leg of the pair the order is a leg of;
  // empty when it is no pair leg.
  virtual std::string GetLeadLegSymbol(DotOrder &order) = 0;
};

} // namespace qel
