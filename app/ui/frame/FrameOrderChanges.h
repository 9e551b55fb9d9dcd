#pragma once
// The document as the change dialogs of one working order read it: the
// order's facts, the route lists, the destinations, the security's quote
// and the parent order's price test of a child.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/windows/ChangeDialogs.h"

namespace qel {

class CBarDoc;
class DestinationTable;
class DotOrder;
class QuoteSources;

// The facts the change dialogs show of the order; a parent order's
// figures are the parent's own.
ChangeOrderFacts ReadChangeOrderFacts(DotOrder &order);

// The order's new related order and customer extra as the change-price
// dialog handed them back; nothing when it changed neither.
void ApplyRelatedOrderChange(DotOrder &order, const CChangePrice &dialog);

class DocOrderChangeView : public OrderChangeView {
public:
  DocOrderChangeView(CBarDoc &doc, const DestinationTable &destinations, QuoteSources &quotes, DotOrder &order)
      : m_doc(doc), m_destinations(destinations), m_quotes(quotes), m_order(order) {}
  std::vector<std::pair<std::string, std::string>> RouteList(bool option) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool child) override;
  std::optional<ChangeQuote> QuoteOf(const ChangeOrderFacts &order) override;
  ParentPriceCheck CheckParentPrice(const ChangeOrderFacts &order, const std::string &priceText,
                                    const std::string &discretion) override;

private:
  CBarDoc &m_doc;
  const DestinationTable &m_destinations;
  QuoteSources &m_quotes;
  DotOrder &m_order;
};

} // namespace qel
