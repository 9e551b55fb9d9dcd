#pragma once
// The station as the change dialogs of one working order read it: the
// order's facts, the route lists, the destinations, the security's quote
// and the parent order's price test of a child.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/orders/windows/ChangeDialogs.h"
#include "app/orders/windows/ChangePriceEx.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class BlotterLogicSource;
class DestinationTable;
class DotOrder;
class DotOrderCollection;
class QuoteSources;
struct DocumentSettings;

// The facts the change dialogs show of the order; a parent order's
// figures are the parent's own.
ChangeOrderFacts ReadChangeOrderFacts(DotOrder &order);

// The order's new related order and customer extra as the change-price
// dialog handed them back; nothing when it changed neither.
void ApplyRelatedOrderChange(DotOrder &order, const CChangePrice &dialog);

class StationOrderChangeView : public OrderChangeView {
public:
  StationOrderChangeView(const DestinationTable &destinations, QuoteSources &quotes, DotOrder &order)
      : m_destinations(destinations), m_quotes(quotes), m_order(order) {}
  std::vector<std::pair<std::string, std::string>> RouteList(bool option) override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool child) override;
  std::optional<ChangeQuote> QuoteOf(const ChangeOrderFacts &order) override;
  ParentPriceCheck CheckParentPrice(const ChangeOrderFacts &order, const std::string &priceText,
                                    const std::string &discretion) override;

private:
  const DestinationTable &m_destinations;
  QuoteSources &m_quotes;
  DotOrder &m_order;
};

// The document and the blotter as the multi-order change-price window
// reads them; the window's changes go through the blotter's change-price
// action.
class ChangePriceExStation : public ChangePriceExView {
public:
  // logic: the blotter's logic (null: the window changes nothing).
  ChangePriceExStation(DotOrderCollection &orders, QuoteSources &quotes, const DocumentSettings &settings,
                       OrderEntryDialogs &dialogs, BlotterLogicSource *logic)
      : m_orders(orders), m_quotes(quotes), m_settings(settings), m_dialogs(dialogs), m_logic(logic) {}
  // The windows still open close first: they read this view.
  ~ChangePriceExStation() override;
  ChangePriceExStation(const ChangePriceExStation &) = delete;
  ChangePriceExStation &operator=(const ChangePriceExStation &) = delete;
  // Opens the window over the orders, in their order.
  void Open(plat::WindowServices &services, const std::vector<DotOrder *> &orders, plat::WindowId parent);

  bool UseUpDownWording() override;
  bool ConfirmOrderTransmit() override;
  std::optional<ChangeOrderFacts> FindOrder(const std::string &name) override;
  std::optional<ChangePriceQuote> QuoteOf(const ChangeOrderFacts &order) override;
  std::optional<double> RoundToTick(const ChangeOrderFacts &order, double price, char side) override;
  OrderEntryDialogs *Dialogs() override { return &m_dialogs; }
  bool HasBlotter() override;
  std::optional<NewOrderRequest> BuildChange(const std::string &name, const std::string &priceText,
                                             const std::string &related) override;
  bool ConfirmChange(const NewOrderRequest &request) override;
  bool SendChange(NewOrderRequest &request, const std::string &name) override;
  void WindowOpened(plat::CWndModel &window) override { m_open.push_back(&window); }
  void WindowClosed(plat::CWndModel &window) override { std::erase(m_open, &window); }

private:
  class Security *SecurityOf(const std::string &name);

  DotOrderCollection &m_orders;
  QuoteSources &m_quotes;
  const DocumentSettings &m_settings;
  OrderEntryDialogs &m_dialogs;
  BlotterLogicSource *m_logic;
  std::vector<plat::CWndModel *> m_open;
};

} // namespace qel
