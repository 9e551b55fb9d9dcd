#pragma once
// The topic kinds that hang under the root (accounts, symbols, orders,
// pairs) and the root's calls into them. The kinds fill this in
// (StationTopicKinds); a kind left empty is not served: its first word finds
// no topic and the connection is refused.
#include <functional>

#include "app/automation/rtd/RtdTopic.h"

namespace qel {
class Arb;
class DotOrder;
} // namespace qel

namespace qel::rtd {

struct RtdTopicKinds {
  RTD_TopicCollection::Factory account; // "m_Accounts"
  RTD_TopicCollection::Factory symbol;  // "m_Symbols"
  RTD_TopicCollection::Factory order;   // "m_Orders"
  RTD_TopicCollection::Factory arb;     // "m_Arbs"
  // Fills the account topic's free order slots with its orders.
  std::function<void(RTD_Topic &account)> bindAccountOrders;
  // Binds an order, or a pair, to a free slot of the root's collections.
  std::function<void(RTD_Topic &orderTopic, DotOrder &order)> setOrder;
  std::function<void(RTD_Topic &arbTopic, Arb &pair)> setArb;
};

// The station's kinds; what is not built yet stays empty.
RtdTopicKinds StationTopicKinds();

} // namespace qel::rtd
