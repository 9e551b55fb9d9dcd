// Strategies and child orders of the selected parent orders: applying a
// strategy template (for part of the parent or driven by another order),
// running or pausing it, cancelling its open children, sending children by
// hand, adjusting running strategies and reading their commentary.
#include <cstdint>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/OlvBusinessLogic.h"
#include "app/blotter/olvItem.h"
#include "app/blotter/olvItemManager.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kStrategySource = "olvBusinessLogic";
// These numbers are exchanged with the strategy side through ChangeStrategyState and the state in
// ParentStrategyFacts. Running, paused and done are requested here; never started is only compared
// against.
constexpr int32_t kStateNeverStarted = 0;
constexpr int32_t kStateRunning = 2;
constexpr int32_t kStatePaused = 3;
constexpr int32_t kStateDone = 4;
constexpr int32_t kKindVwap = 1;
// ChildQueueMissing compares exactly six characters with this, so a prefix of another length needs
// that number changed too.
constexpr const char *kMasterQueuePrefix = "MASTER";

// The manager may have no view, and a row with a negative display line has nothing on screen to
// redraw; both cases are skipped quietly.
void RedrawRow(olvItem &row) {
  if (BlotterView *view = row.GetManager().GetView(); view && row.GetDisplayLine() >= 0)
    view->RedrawRow(row.GetDisplayLine());
}

// A class is blocked only when both halves hold: no child queue, and a fallback name beginning
// with MASTER. An empty child queue with fallback "MASTERQ" is blocked, while "MASTE" or an empty
// fallback is not.
bool ChildQueueMissing(const StrategyQueues &queues) {
  return queues.child.empty() && queues.fallback.compare(0, 6, kMasterQueuePrefix) == 0;
}

} // namespace

// The methods below that take rows get their orders through this gate. It returns null for a null
// row, a row of another kind, a row without an order and an order without strategy facts, and
// callers then skip the row. On null, *facts is left untouched. What it fills in is a copy taken
// at the call, so it does not follow later state changes.
DotOrder *olvBusinessLogic::ParentOrderOf(olvItem *row, ParentStrategyFacts *facts) {
  if (!row || row->GetKind() != kOlvMasterOrder)
    return nullptr;
  DotOrder *order = row->GetOrder();
  if (!order)
    return nullptr;
  std::optional<ParentStrategyFacts> found = m_strategies.ParentStrategyOf(*order);
  if (!found)
    return nullptr;
  if (facts)
    *facts = *found;
  return order;
}

// Two passes: the first only reads and can refuse everything, the second treats each row by
// itself, so a refused row does not stop the next. A percent above zero replaces the quantity;
// with neither above zero no partial quantity is set. The driver may be null.
void olvBusinessLogic::ApplyStrategyToOrders(const olvRowList &rows, StrategyTemplate &strategyTemplate, bool run,
                                             const std::string *driver, int32_t partialQuantity,
                                             int32_t partialPercent) {
  // A class of order whose children would go to the parent-order queue
  // stops the whole action before any row changes.
  bool listed = false, otc = false, option = false;
  for (olvItem *row : rows) {
    DotOrder *order = ParentOrderOf(row);
    if (!order)
      continue;
    // An option counts for the option queue alone, so its symbol is not looked up. A stock that is
    // neither listed nor Nasdaq sets no flag and is never held back by a queue.
    if (order->IsOption()) {
      option = true;
      continue;
    }
    const std::string symbol = order->GetSymbol();
    if (m_markets.IsExchangeListedSymbol(symbol))
      listed = true;
    else if (m_markets.IsNasdaqSymbol(symbol))
      otc = true;
  }
  if ((listed && ChildQueueMissing(m_markets.OutQueuesOf(StrategyQueueClass::kListed))) ||
      (otc && ChildQueueMissing(m_markets.OutQueuesOf(StrategyQueueClass::kOtc))) ||
      (option && ChildQueueMissing(m_markets.OutQueuesOf(StrategyQueueClass::kOption)))) {
    m_trader.ShowError("Slave orders cannot be sent to the Master queue.  Strategy not applied.");
    return;
  }

  const std::string templateName = m_strategies.StrategyTemplateName(strategyTemplate);
  for (olvItem *row : rows) {
    ParentStrategyFacts parent;
    DotOrder *order = ParentOrderOf(row, &parent);
    if (!order)
      continue;
    // Worked out in 64 bits: a typed percent above 100 must not wrap.
    int64_t partial = partialQuantity;
    // The division truncates: 33 percent of 1000 open gives 330, and 50 percent of 1 gives 0,
    // which then counts as no partial at all.
    if (partialPercent > 0)
      partial = static_cast<int64_t>(parent.openQuantity) * partialPercent / 100;
    // Equality passes: 500 of 500 is accepted, 600 of 500 is refused.
    if (partial > 0 && parent.openQuantity < partial) {
      m_trader.ShowError("Partial Quantity exceeds quantity remaining on Master.  Strategy not applied.");
      continue;
    }
    BugOutLog(2, kStrategySource, __LINE__,
              "olvBusinessLogic::ApplyStrategyToOrders() Applying Strategy '%s' to Master '%s'", templateName.c_str(),
              parent.name.c_str());
    const int32_t kind = m_strategies.StrategyTemplateKind(strategyTemplate);
    if (kind < 0) {
      BugOutLog(1, kStrategySource, __LINE__,
                "olvBusinessLogic::ApplyStrategyToOrders() template '%s' made no strategy for '%s'",
                templateName.c_str(), parent.name.c_str());
      continue;
    }
    StrategyAttach attach;
    // A driver matters only for this kind; other kinds are attached undriven and without a
    // message. The two checks keep an order from driving itself and keep a driver order from being
    // driven by another.
    if (driver && kind == kKindVwap) {
      if (*driver == parent.name) {
        m_trader.ShowError("Cannot apply a strategy that is driven by itself.  Strategy not applied.");
        continue;
      }
      if (m_strategies.IsDriverOrder(parent.name)) {
        m_trader.ShowError("Cannot apply a driver order to another driver order.  Strategy not applied.");
        continue;
      }
      attach.driven = true;
      attach.driver = *driver;
    }
    if (partial > 0) {
      // partial <= openQuantity here, so it fits.
      attach.partialQuantity = static_cast<int32_t>(partial);
      BugOutLog(2, kStrategySource, __LINE__,
                "olvBusinessLogic::ApplyStrategyToOrders() Applying Strategy '%s' to Master '%s' for Partial "
                "Quantity '%ld'",
                templateName.c_str(), parent.name.c_str(), static_cast<long>(partial));
    }
    if (!m_strategies.AttachStrategy(*order, strategyTemplate, attach)) {
      BugOutLog(1, kStrategySource, __LINE__,
                "olvBusinessLogic::ApplyStrategyToOrders() strategy '%s' not attached to '%s'", templateName.c_str(),
                parent.name.c_str());
      continue;
    }
    // This must follow the attach: SetStrategyRunState fetches the facts again and so sees the new
    // strategy, whereas the copy in parent dates from before it.
    SetStrategyRunState(order, run);
    RedrawRow(*row);
  }
}

// The state changes only for a parent with exactly one strategy. A request to run while the quote
// server is down falls through to the pause branch, so a started strategy ends up paused and the
// user is told why.
void olvBusinessLogic::SetStrategyRunState(DotOrder *parent, bool run) {
  if (!parent)
    return;
  std::optional<ParentStrategyFacts> facts = m_strategies.ParentStrategyOf(*parent);
  if (!facts)
    return;
  if (run && m_markets.IsStockQuoteConnected()) {
    if (facts->strategies == 1)
      m_strategies.ChangeStrategyState(*parent, kStateRunning);
    return;
  }
  // A strategy that was never started keeps that state instead of turning into a paused one.
  if (facts->strategies == 1 && facts->state != kStateNeverStarted)
    m_strategies.ChangeStrategyState(*parent, kStatePaused);
  if (run)
    m_trader.ShowMessage("Unable to start strategy.  The connection to the stock quote server is down.");
}

void olvBusinessLogic::SetStateOfCurrentStrategy(const olvRowList &rows, bool run) {
  BugOutLog(2, kStrategySource, __LINE__, "olvBusinessLogic::SetStateOfCurrentStrategy(%s) State: %s",
            FormatSelectionNames(rows).c_str(), run ? "Run" : "Pause");
  for (olvItem *row : rows) {
    ParentStrategyFacts facts;
    DotOrder *order = ParentOrderOf(row, &facts);
    // Without the count check, a parent with no strategy would still bring up the connection
    // message, since SetStrategyRunState shows it whatever the count.
    if (!order || facts.strategies == 0)
      continue;
    SetStrategyRunState(order, run);
    RedrawRow(*row);
  }
}

// Children are cancelled however many strategies the parent has, but only a single strategy can be
// marked done.
void olvBusinessLogic::CancelOpenSlaveOrders(olvItem *row, bool markDone) {
  ParentStrategyFacts facts;
  DotOrder *order = ParentOrderOf(row, &facts);
  if (!order)
    return;
  m_strategies.CancelAllChildren(*order);
  if (markDone && facts.strategies == 1)
    m_strategies.ChangeStrategyState(*order, kStateDone);
  RedrawRow(*row);
}

void olvBusinessLogic::SendManualSlaveOnOrders(const olvRowList &rows, bool onTheStreet, int32_t value) {
  BugOutLog(3, kStrategySource, __LINE__,
            "olvBusinessLogic::SendManualSlaveOnOrders().  Processing request to send %ld orders.",
            static_cast<long>(rows.size()));
  // An empty selection also takes this branch. The value is passed on only here; the single-order
  // window does not receive it.
  if (rows.size() != 1) {
    m_optionalWindows.OpenMultiChildOrder(rows, onTheStreet, value);
    return;
  }
  if (DotOrder *order = ParentOrderOf(rows.front()))
    m_optionalWindows.OpenSingleChildOrder(*order, onTheStreet);
}

// With SHIFT each strategy gets its own window, whatever its kind. Otherwise compatible orders are
// gathered into groups first, and windows open only once the whole selection has been sorted.
void olvBusinessLogic::AdjustStrategyOnOrders(const olvRowList &rows, bool shiftDown) {
  if (shiftDown) {
    for (olvItem *row : rows) {
      ParentStrategyFacts facts;
      DotOrder *order = ParentOrderOf(row, &facts);
      if (!order || facts.strategies == 0)
        continue;
      m_optionalWindows.OpenOwnAdjustWindow(*order);
      RedrawRow(*row);
    }
    return;
  }
  const int32_t limit = m_adjusts.AdjustLimit();
  std::vector<std::vector<DotOrder *>> groups;
  olvRowList redraw;
  for (olvItem *row : rows) {
    ParentStrategyFacts facts;
    DotOrder *order = ParentOrderOf(row, &facts);
    if (!order || facts.strategies == 0)
      continue;
    // An existing window is raised during the scan, so this happens even if the limit below
    // refuses the rest. Such a row joins no group and does not count towards the limit.
    if (facts.hasAdjustWindow) {
      m_optionalWindows.BringAdjustWindowToTop(*order);
      continue;
    }
    if (facts.kind != kKindVwap)
      continue; // only the SHIFT form opens the other kinds' windows
    const bool leads = m_adjusts.LeadsAdjustGroup(*order);
    bool joined = false;
    for (std::vector<DotOrder *> &group : groups) {
      if (group.empty()) {
        BugOutLog(1, kStrategySource, __LINE__,
                  "olvBusinessLogic::AdjustStrategyOnOrders - Found empty vector! This should not happen");
        continue;
      }
      if (!m_adjusts.CanAdjustTogether(*group.front(), *order))
        continue;
      // The front order is the one later candidates are compared with, so a leader put there also
      // becomes the group's reference.
      if (leads)
        group.insert(group.begin(), order);
      else
        group.push_back(order);
      joined = true;
    }
    if (!joined)
      groups.push_back({order});
    redraw.push_back(row);
  }
  // The limit counts groups, not orders, and is checked before any new window opens, so a refusal
  // opens none. A negative limit works as zero.
  if (groups.size() > static_cast<size_t>(limit < 0 ? 0 : limit)) {
    m_trader.ShowError("You cannot adjust more than " + std::to_string(limit) + " different strategies at once");
    return;
  }
  for (const std::vector<DotOrder *> &group : groups) {
    // When a group's window fails to open, every strategy in that group is halted; the remaining
    // groups are still tried.
    if (m_adjusts.OpenAdjustWindow(group))
      continue;
    for (DotOrder *order : group)
      m_strategies.HaltStrategy(*order);
  }
  for (olvItem *row : redraw)
    RedrawRow(*row);
}

void olvBusinessLogic::ShowStrategyCommentary(const olvRowList &rows) {
  for (olvItem *row : rows) {
    ParentStrategyFacts facts;
    DotOrder *order = ParentOrderOf(row, &facts);
    if (order && facts.strategies > 0 && facts.commentaryLines > 0)
      m_strategies.ShowStrategyCommentary(*order);
  }
}

} // namespace qel
