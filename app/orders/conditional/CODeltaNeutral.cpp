/*
 * Hedges the fills of one option order with market orders in the underlying stock. The constructor
 * builds a stock order template and a tag; StartWatching registers for executions under that tag,
 * and the destructor withdraws the registration. ProcessEvent accumulates the filled contracts,
 * works out the share difference at the current delta and sends it. Filled contracts and hedged
 * shares carry over between executions, so a step that could not be priced is made up by a later
 * one. Once the state leaves active, further executions are ignored.
 */
#include "app/orders/conditional/CODeltaNeutral.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "app/orders/conditional/StopOrderSupport.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCODeltaNeutralSource = "CODeltaNeutral";

// Copies just the fields a hedge needs from the given order and prices it at market. Quantity is
// left out because it is set anew for each hedge.
NewOrderRequest BuildHedgeRequest(const NewOrderRequest &given, const std::string &trader, const std::string &station) {
  NewOrderRequest hedge;
  hedge.Clear();
  hedge.SetSymbol(given.GetSymbol());
  hedge.SetCustomer(given.GetCustomer());
  hedge.SetBranch(given.GetBranch());
  hedge.SetTimeInForce(given.GetTimeInForce());
  hedge.SetSideText(given.GetSideText());
  hedge.SetPriceText("MKT");
  hedge.SetTrader(trader);
  hedge.SetStation(station);
  return hedge;
}

} // namespace

CODeltaNeutral::CODeltaNeutral(ConditionalOrderManager &manager, ConditionalOrderTrading &trading,
                               const NewOrderRequest &request, std::string route, std::string optionSymbol,
                               std::string *tag)
    : ConditionalOrder(manager, &request), m_trading(trading),
      m_hedge(BuildHedgeRequest(request, trading.GetTraderId(), manager.GetHost().GetStationId())),
      m_routeName(std::move(route)), m_optionSymbol(std::move(optionSymbol)) {
  // Every stock order of the hedge names it in its group item, as its echo's "Grp" does.
  m_hedge.SetPingID(GetId());
  const NewOrderRequestFields &f = m_hedge.Fields();
  // The tag must be complete before StartWatching, since it is the registration key. The trader is
  // read with a bounded length because its fixed array need not end in a null character.
  m_tag = m_hedge.GetBranch() + "-" + std::string(f.trader, strnlen(f.trader, sizeof f.trader)) + "-" +
          m_hedge.GetStation() + "-" + GetId();
  if (tag)
    *tag = m_tag;
}

CODeltaNeutral::~CODeltaNeutral() {
  if (m_watching) {
    // Unregistering needs an event with the same key as at registration, so m_tag must not change
    // in between.
    const COEExecution watch(m_tag);
    Manager().Unregister(this, &watch);
  }
}

void CODeltaNeutral::StartWatching() {
  // A second call does nothing, which keeps one registration to match the single withdrawal in the
  // destructor.
  if (m_watching)
    return;
  const COEExecution watch(m_tag);
  Manager().Register(this, &watch);
  m_watching = true;
}

EchoAttributes CODeltaNeutral::GetEchoAttributes() {
  const NewOrderRequestFields &f = m_hedge.Fields();
  return {
      {"Acct", m_hedge.GetCustomer()},
      {"Br", m_hedge.GetBranch()},
      {"CO", m_tag},
      {"Grp", GetId()},
      {"OptSym", m_optionSymbol},
      {"Quant", std::to_string(m_hedge.GetQuantity())},
      {"Route", m_routeName},
      {"Sta", m_hedge.GetStation()},
      {"Sym", m_hedge.GetSecurityKey(nullptr)},
      {"TIF", m_hedge.GetTimeInForce()},
      {"Tr", std::string(f.trader, strnlen(f.trader, sizeof f.trader))},
      {"Ty", "DeltaNeutral"},
  };
}

// Hedges the total filled so far, not just this execution. Example: a bought order of 10
// contracts, multiplier 100. A fill of 4 at delta 0.5 needs -(100*4*0.5 + 0) = -200, so 200 shares
// are sold and m_hedgedShares becomes -200. The remaining 6 at delta 0.6 need -(100*10*0.6 - 200)
// = -400, so 400 more are sold.
bool CODeltaNeutral::ProcessEvent(const ConditionalOrderEvent &event) {
  if (event.GetType() != kCoeExecution || m_state != kCoActive)
    return true;
  const auto *execution = dynamic_cast<const COEExecution *>(&event);
  DotOrder *order = execution ? execution->GetData().order : nullptr;
  // An option order names its root as its symbol; its option key is the
  // symbol the securities and the hedge know it by.
  const std::string orderSymbol = order ? order->GetQuoteSymbol() : std::string();
  if (!execution || execution->GetKey() != m_tag || !order || orderSymbol != m_optionSymbol) {
    BugOutLog(1, kCODeltaNeutralSource, __LINE__,
              "CODeltaNeutral::ProcessEvent: order '%s' was expecting symbol '%s/%s' on execution, but got '%s/%s'",
              GetKey().c_str(), m_optionSymbol.c_str(), m_tag.c_str(), orderSymbol.c_str(),
              execution ? execution->GetKey().c_str() : "");
    return true;
  }
  const double executed = execution->GetData().quantity;
  // Added before the lookups and the greeks, which may end the call early; the contracts then
  // still count at the next execution.
  m_optionFilled += static_cast<int>(executed);

  Security *underlying = m_trading.FindOrAddSecurity(m_hedge.GetSymbol());
  Security *option = m_trading.FindOrAddSecurity(m_optionSymbol);
  OptionGreeksCalculator *calculator = m_trading.GetGreeksCalculator();
  if (!underlying || !option || !calculator)
    return true;
  OptionGreeks greeks;
  // No greeks: the next execution tries again with everything filled by then.
  if (calculator->CalculateGreeks(*option, (underlying->GetBid() + underlying->GetAsk()) / 2, greeks) != 0)
    return true;
  double delta = greeks.delta;
  // A sold option has the opposite exposure: at delta 0.5 a sale of 4 contracts of 100 needs +200
  // shares, a buy.
  if (order->GetSide().starts_with('S'))
    delta = -delta;
  const double contractSize = option->GetMultiplier();
  const double need = std::trunc(-(contractSize * m_optionFilled * delta + m_hedgedShares));
  // Sized for the whole order rather than the filled part; it is kept for display and does not
  // affect what is sent.
  m_targetHedge = static_cast<int>(std::trunc(-(contractSize * order->GetQuantity() * delta)));
  // The skipped share is not lost: m_hedgedShares stays as it was, so the next need includes it.
  if (std::fabs(need) <= 1)
    return true; // never an order of a single share
  const bool sale = need < 0;
  std::string side = "BUY";
  if (sale)
    side = m_hedge.GetSideText() == "SSHRT" ? "SSHRT" : "SL";
  const int quantity = static_cast<int>(std::fabs(need));
  m_hedge.SetSideText(side);
  // Leaves still include this execution. With 10 ordered, 6 executed earlier and 4 now, leaves are
  // 4 and equal the executed quantity, which marks the last fill.
  m_hedge.SetQuantity(quantity);
  // Executions reach the hedge before the document applies them.
  const int32_t leaves = order->GetQuantity() - order->GetExecutedQuantity() - order->GetCancelledQuantity();
  if (SendStopRequest(m_hedge, m_routeName, m_trading)) {
    // Signed running position, negative when short, and moved only after a successful send so that
    // it reflects orders that left.
    m_hedgedShares += sale ? -quantity : quantity;
    m_hedgedSharesShown = m_hedgedShares;
    if (static_cast<double>(leaves) == executed) {
      m_state = kCoDone;
      m_stateText = "Done";
    }
    return true;
  }
  // Leaving the active state stops the hedging: the check at the top of this method drops later
  // executions.
  m_state = kCoFailed;
  m_stateText = "Failed to send order";
  BugOutLog(1, kCODeltaNeutralSource, __LINE__, "CODeltaNeutral::ProcessEvent: %s hedge %s %d %s not sent",
            GetKey().c_str(), side.c_str(), quantity, m_hedge.GetSymbol().c_str());
  m_trading.PostMessageBox("Delta neutral hedge failed to send order: " + side + " " + std::to_string(quantity) + " " +
                           m_hedge.GetSymbol());
  return true;
}

int CODeltaNeutral::GetState(std::string *text) const {
  if (text)
    *text = m_stateText;
  return m_state;
}

bool CODeltaNeutral::CancelOrder(bool confirm) {
  // Tested before the question, so a finished hedge never prompts the user.
  if (m_state != kCoActive)
    return false;
  if (confirm && !m_trading.AskYesNo("Are you sure you want to cancel this delta neutral hedge?"))
    return false;
  // Changes the state only; stock orders already sent are not touched.
  m_state = kCoCancelled;
  return true;
}

} // namespace qel
