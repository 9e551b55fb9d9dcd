#pragma once
// The stock point-and-click window openers: which open window serves a
// request (the designated one, one showing the symbol) or whether a new one
// is made within the configured maximum, and what the chosen window is
// handed (symbol, master order, account, chart, an order to prefill or
// embed). The open windows are the window side's (StockPointNClickWindows,
// offered through the window port); without them a request opens the kind
// "PointNClick" by its symbol.
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/PointNClickWindows.h"
#include "app/ui/context/ToolWindowKinds.h"

namespace qel {

class DocumentCommandState;
class DocumentWindows;
class DotOrder;
class LinkedCompanions;
class OptionPointNClickWindows;
class StationFactsRole;
class StockPointNClickWindows;

// Through the document's openers when it has them, else the kind by the
// request's symbol; true when a window shows it.
bool OpenStockPointNClickThrough(PointNClickOpening *opening, DocumentWindows &windows,
                                 const StockPointNClickRequest &request);

class PointNClickOpeners final : public DocumentModule, public PointNClickOpening {
public:
  static constexpr const char *kStockKind = kStockPointNClickKind.text;
  static constexpr const char *kMaximumText = "Maximum number of Point-n-Clicks are currently displayed.";
  static constexpr const char *kOptionKind = kOptionPointNClickKind.text;
  static constexpr const char *kOptionMaximumText = "Maximum number of Option Point-n-Clicks are currently displayed.";

  const char *Name() const override { return "Point-and-click openers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  bool OpenStockPointNClick(const StockPointNClickRequest &request) override;
  void OpenStockPointNClickWithOrder(DotOrder *order, bool prefill) override;
  bool OpenOptionPointNClick(const OptionPointNClickRequest &request) override;
  void OpenPointNClickForSymbol(DotOrder *order, const std::string &route, bool work) override;
  bool OpenOptionPointNClickForSpread(const std::vector<DotOrder *> &orders) override;
  // The menu's "Stoc&k Point-n-Click..." (20153): a new, empty window.
  bool CanOpenStockPointNClick() const;

private:
  DocumentWindows *Windows() const;
  StockPointNClickWindows *OpenWindows() const;
  // False (after the box) when the maximum number of windows is open.
  bool WithinLimit(StockPointNClickWindows &windows);
  // A new window under `key`, or the first free key when it is empty,
  // within the window limit; 0 when none could be made.
  PointNClickWindowId OpenNewStockWindow(StockPointNClickWindows &windows, DotOrder *master, std::string key);
  void Box(const std::string &text);
  bool OpenByKind(const std::string &symbol);
  void OpenStockForOrder(DotOrder &order);
  // underlying: the order's own symbol (an option order's, or a spread's
  // stock leg).
  void OpenOptionForOrder(DotOrder &order, const std::string &underlying, const std::string &route, bool work);
  // False (after the box) when the maximum number of option windows is open.
  bool WithinOptionLimit(OptionPointNClickWindows &windows);

  StationFactsRole *m_station = nullptr;
  DocumentCommandState *m_state = nullptr;
  LinkedCompanions *m_companions = nullptr;
};

} // namespace qel
