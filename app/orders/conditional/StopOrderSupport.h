#pragma once
// What the trailing stop and the stop order share: the order request they
// send, the security they watch, the feed test before a price counts, the
// send itself and the echo attributes common to both.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/ConditionalEcho.h"

namespace qel {

class ConditionalOrderManager;
class ConditionalOrderTrading;
class Security;

struct StopRequestSource {
  const NewOrderRequest &given; // the caller's request; copied, never changed
  std::string trader;
  std::string station;
};

// The order a stop sends: the caller's series, side, quantity, account,
// branch and time in force with the document's trader and station, as a
// plain market order. An option's expiry day rides as "OD-%i".
NewOrderRequest BuildStopRequest(const StopRequestSource &source);

// A price counts only while the security's own feed is connected.
bool IsStopFeedUp(const Security &security, const ConditionalOrderTrading &trading);

// Resolves the route name into the destination, fills the deliver-to and
// capacity for the account and sends; true when the send path took it.
bool SendStopRequest(NewOrderRequest &request, const std::string &routeName, ConditionalOrderTrading &trading);

// The echo attributes both stops write from their request: "Acct", "Br",
// "Grp", "OpenClose", "Quant", "Route", "Sd", "Sta", "Sym", "TIF", "Tr".
EchoAttributes StopEchoAttributes(const NewOrderRequest &request, const std::string &routeName,
                                  const std::string &groupId);

// One send of a kind at a time (ConditionalOrderManager::BeginKindSend),
// ended however the send ends: a send that throws must not keep every
// later stop of its kind from sending.
class KindSendGuard {
public:
  KindSendGuard(ConditionalOrderManager &manager, int kind);
  ~KindSendGuard();
  KindSendGuard(const KindSendGuard &) = delete;
  KindSendGuard &operator=(const KindSendGuard &) = delete;
  // False while another send of the kind is under way.
  bool Entered() const { return m_entered; }

private:
  ConditionalOrderManager &m_manager;
  int m_kind;
  bool m_entered;
};

// A buy stop protects a short position.
bool IsBuyStop(const NewOrderRequest &request);

} // namespace qel
