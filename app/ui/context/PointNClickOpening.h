#pragma once
// The point-and-click windows' openers as the areas that open a window on a
// symbol or an order reach them (the blotter's rows, the list and P/L
// windows): the document's openers answer it (PointNClickOpeners) and decide
// which window serves a request.
#include <string>
#include <vector>

namespace qel {

class DotOrder;

struct StockPointNClickRequest {
  std::string symbol{};
  bool openChart = false;
  DotOrder *master = nullptr;
  std::string account{};
  // A news link's own key (used only with the "NewsEdge" provider).
  std::string windowKey{};
};

struct OptionPointNClickRequest {
  std::string underlying{};
  std::string optionSymbol{};
  // The stock window's linked id this window becomes the companion of.
  std::string linkedId{};
  DotOrder *master = nullptr;
  // Reuse the designated or first open window whatever its underlying.
  bool forceReuse = false;
  std::string account{};
};

class PointNClickOpening {
public:
  virtual ~PointNClickOpening() = default;
  // True when a window shows the request.
  virtual bool OpenStockPointNClick(const StockPointNClickRequest &request) = 0;
  // Always a new window, with the order embedded in its ticket.
  virtual void OpenStockPointNClickWithOrder(DotOrder *order, bool prefill) = 0;
  // True when a window shows the request.
  virtual bool OpenOptionPointNClick(const OptionPointNClickRequest &request) = 0;
  // The window that suits an order: a stock window prefilled from a stock
  // order, an option window on its underlying with the order loaded (route:
  // the ticket's route text, empty for the order's own; work: a worked
  // order; a stock leg of a spread goes to an option window on its stock).
  // Any other instrument opens nothing.
  virtual void OpenPointNClickForSymbol(DotOrder *order, const std::string &route, bool work) = 0;
  // Working orders combined into a spread: every visible full option window
  // on their underlying takes them into its spread ticket, else a new window
  // on it within the limit. Nothing for no orders; false when the station
  // has no option chain windows to take them.
  virtual bool OpenOptionPointNClickForSpread(const std::vector<DotOrder *> &orders) = 0;
};

} // namespace qel
