/*
 * Fills the part that every conditional order shares: an id and a listener number from the
 * manager, a few fields copied from the request, and the list of router messages. The constructor
 * already calls into the manager and its host, so both must be usable by then.
 */
#include "app/orders/conditional/ConditionalOrder.h"

#include <cstring>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kConditionalOrderSource = "ConditionalOrder";

// A field filled to its last byte has no terminator; strnlen stops at the array's end.
template <size_t N> std::string FieldText(const char (&field)[N]) { return std::string(field, strnlen(field, N)); }

} // namespace

ConditionalOrder::ConditionalOrder(ConditionalOrderManager &manager, const NewOrderRequest *request)
    : m_manager(manager) {
  BugOutLog(4, kConditionalOrderSource, __LINE__, "ConditionalOrder::ConditionalOrder() called");
  m_id = manager.GetNewKey();
  // Station S1 and id GAAA give "S1-GAAA", the form ReadEchoMessage rebuilds from an echo to find
  // the order.
  if (!m_id.empty())
    m_key = manager.GetHost().GetStationId() + "-" + m_id;
  m_listenerParameter = manager.NewListenerParameter();
  if (!request)
    return;
  // GetPriceText composes the text from the request's price fields; it is
  // not const, and the caller keeps its request untouched.
  NewOrderRequest copy = *request;
  m_route = copy.GetRoute();
  m_branch = FieldText(copy.Fields().branch);
  m_symbol = copy.GetSymbol();
  m_quantity = copy.GetQuantity();
  m_priceText = copy.GetPriceText();
  m_timeInForce = copy.GetTimeInForce();
}

ConditionalOrder::~ConditionalOrder() {
  BugOutLog(4, kConditionalOrderSource, __LINE__, "ConditionalOrder::~ConditionalOrder() called");
}

int32_t ConditionalOrder::GetAttachedEntryCount() { return static_cast<int32_t>(m_messages.size()); }

const RouterMessageRef *ConditionalOrder::GetAttachedEntry(int32_t index) {
  // The sign is tested before the cast, which would turn -1 into a huge index.
  if (index < 0 || static_cast<size_t>(index) >= m_messages.size())
    return nullptr;
  return &m_messages[static_cast<size_t>(index)];
}

void ConditionalOrder::AddAttachedEntry(const RouterMessageRef *entry) {
  if (entry)
    m_messages.push_back(*entry);
}

void ConditionalOrder::PurgeAttachedEntries() { PruneRouterMessageRefs(m_messages); }

// Only the first letter counts, so "SL" and "SSHRT" are both sells.
bool IsBuySide(const char *side) { return side && side[0] == 'B'; }
bool IsSellSide(const char *side) { return side && side[0] == 'S'; }

} // namespace qel
