#pragma once
// What the strategy template windows (the template list, the apply dialog
// and the editors) read of the station, answered by the frame from the
// document: the template manager, who is trading, the routes a template may
// name and the editors, which the list opens by their kinds.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {

class StrategyTemplate;
class StrategyTemplateManager;

class StrategyPropertyMap;

// What a template editor opens on: the template's name (empty: a new
// template), for the max show editor the pasted copy the list holds (a save
// hands it to the template manager, the pointer is then empty; a cancel
// leaves it with the list), for the VWAP editor the properties a new
// template starts from.
struct StrategyEditorRequest {
  std::string name{};
  std::unique_ptr<StrategyTemplate> *pasted = nullptr;
  const StrategyPropertyMap *copy = nullptr;
  const std::string *Text() const { return &name; }
};
// The editors' kinds; an editor answers the saved template's name (the
// VWAP editor) with its dialog's code.
using StrategyEditorKind = WindowKind<StrategyEditorRequest, std::string>;
inline constexpr StrategyEditorKind kMaxShowTemplateEditorKind{"MaxShowTemplateEditor"};
inline constexpr StrategyEditorKind kVwapTemplateEditorKind{"VwapTemplateEditor"};

class StrategyTemplateDesk {
public:
  virtual ~StrategyTemplateDesk() = default;
  // Null while the document has none.
  virtual StrategyTemplateManager *TemplateManager() = 0;
  virtual std::string BranchCode() = 0;
  virtual std::string TraderId() = 0;
  // May the trader trade accounts beyond the own ones (all accounts, or a
  // permitted account)?
  virtual bool CanTradeAnyAccount() = 0;
  virtual bool IsMyBranch(const std::string &branch) = 0;
  // Runs a template editor modally.
  virtual WindowAnswer<std::string> OpenEditor(const StrategyEditorKind &kind,
                                               const StrategyEditorRequest &request) = 0;
};

// A route as the editors' route chooser reads it.
struct StrategyRouteFacts {
  std::string destination;
  bool exchange = false; // an exchange route: "No Route Away" applies
};

// The stock routes a template may name.
class StrategyRouteChoices {
public:
  virtual ~StrategyRouteChoices() = default;
  // The names of the stock route table, in its order.
  virtual std::vector<std::string> StockRouteNames() = 0;
  // The route's destination; child: as a strategy's child order resolves it.
  virtual StrategyRouteFacts ResolveRoute(const std::string &route, bool child) = 0;
  virtual bool RouteAwayByDefault() = 0;
};

} // namespace qel
