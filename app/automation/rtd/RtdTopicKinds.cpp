/*
 * Builds the table through which the root creates topics and calls into their kinds without
 * knowing the concrete classes.
 */
#include "app/automation/rtd/RtdTopicKinds.h"

#include "app/automation/rtd/RtdAcctTopic.h"
#include "app/automation/rtd/RtdOrderTopics.h"
#include "app/automation/rtd/RtdSymbolTopic.h"

namespace qel::rtd {

RtdTopicKinds StationTopicKinds() {
  RtdTopicKinds kinds;
  kinds.account = TopicFactory<RTD_AcctTopic>();
  kinds.symbol = TopicFactory<RTD_SymbolTopic>();
  kinds.order = TopicFactory<RTD_OrderTopic>();
  kinds.arb = TopicFactory<RTD_ArbTopic>();
  // The callbacks receive the base type, so each casts first; a topic of a different kind gives
  // null and the call does nothing.
  kinds.bindAccountOrders = [](RTD_Topic &topic) {
    if (auto *account = dynamic_cast<RTD_AcctTopic *>(&topic))
      account->BindOrders();
  };
  kinds.setOrder = [](RTD_Topic &topic, DotOrder &order) {
    if (auto *orderTopic = dynamic_cast<RTD_OrderTopic *>(&topic))
      orderTopic->SetOrder(&order);
  };
  kinds.setArb = [](RTD_Topic &topic, Arb &pair) {
    if (auto *arbTopic = dynamic_cast<RTD_ArbTopic *>(&topic))
      arbTopic->SetArb(&pair);
  };
  return kinds;
}

} // namespace qel::rtd
