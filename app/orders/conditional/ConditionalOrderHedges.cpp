// The manager's Add operation of the delta-neutral hedge.
#include <memory>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/CODeltaNeutral.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "libdov/log/BugOut.h"

namespace qel {

std::string ConditionalOrderManager::AddDeltaNeutral(const NewOrderRequest &request, std::string route,
                                                     std::string optionSymbol, std::string *tag) {
  BugOutLog(4, "ConditionalOrderManager", __LINE__, "ConditionalOrderManager::AddDeltaNeutral() called");
  if (tag)
    tag->clear();
  ConditionalOrderTrading *trading = m_host.GetTrading();
  if (!IsGateOpen() || !trading)
    return {};
  std::string made;
  auto hedge =
      std::make_unique<CODeltaNeutral>(*this, *trading, request, std::move(route), std::move(optionSymbol), &made);
  std::string key = AddConditionalOrder(std::move(hedge), true);
  // The option order must not carry the tag of a hedge nobody keeps.
  if (tag && !key.empty())
    *tag = made;
  return key;
}

} // namespace qel
