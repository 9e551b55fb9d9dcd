// The manager's Add operations of the trailing stop and the stop order.
#include <memory>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/COStopOrder.h"
#include "app/orders/conditional/COTrailingStop.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kConditionalOrderStopsSource = "ConditionalOrderManager";

// A stop whose security cannot be made would never fire: refused rather
// than kept as a live order the exit check warns about for ever.
template <typename Stop> std::string KeepStop(ConditionalOrderManager &manager, std::unique_ptr<Stop> stop) {
  if (!stop->GetKey().empty() && !stop->GetSecurity()) {
    BugOutLog(1, kConditionalOrderStopsSource, __LINE__,
              "ConditionalOrderManager: no security for '%s'; conditional order %s not made", stop->GetSymbol().c_str(),
              stop->GetKey().c_str());
    return {};
  }
  return manager.AddConditionalOrder(std::move(stop), true);
}

} // namespace

std::string ConditionalOrderManager::AddTrailingStop(const NewOrderRequest &request, std::string route, int type,
                                                     double trigger) {
  BugOutLog(4, kConditionalOrderStopsSource, __LINE__, "ConditionalOrderManager::AddTrailingStop() called");
  ConditionalOrderTrading *trading = m_host.GetTrading();
  if (!IsGateOpen() || !trading)
    return {};
  return KeepStop(*this, std::make_unique<COTrailingStop>(*this, *trading, request, std::move(route), type, trigger));
}

std::string ConditionalOrderManager::AddStopOrder(const NewOrderRequest &request, std::string route, double stopPrice) {
  BugOutLog(4, kConditionalOrderStopsSource, __LINE__, "ConditionalOrderManager::AddStopOrder() called");
  ConditionalOrderTrading *trading = m_host.GetTrading();
  if (!IsGateOpen() || !trading)
    return {};
  return KeepStop(*this, std::make_unique<COStopOrder>(*this, *trading, request, std::move(route), stopPrice));
}

} // namespace qel
