#pragma once
// What the trailing stop and the stop order share: the order request they
// send, the security they watch, the feed test before a price counts, the
// send itself, the echo attributes common to both, and their base, which
// watches the security and sends the order once.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/ConditionalEcho.h"
#include "app/orders/conditional/ConditionalOrder.h"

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

// A stop watches the price changes of one security and, when its own test
// says the time has come, sends its order once: done when the send path took
// it, failed otherwise (a send that throws counts as failed and is never
// tried again).
class COStopBase : public ConditionalOrder {
public:
  ~COStopBase() override;
  bool ProcessEvent(const ConditionalOrderEvent &event) override;
  int GetState(std::string *text) const override;
  bool CancelOrder(bool confirm) override;
  void StartWatching() override;

  bool IsWatchedEvent(const ConditionalOrderEvent &event) const;
  virtual bool IsTimeToAct(const ConditionalOrderEvent &event) = 0;
  void DoAction();

  Security *GetSecurity() const { return m_security; }
  const NewOrderRequest &GetRequest() const { return m_request; }
  const std::string &GetRouteName() const { return m_routeName; }

protected:
  // given: the caller's request (the base's record); request: the order the
  // stop sends; name: the kind's name in the trace and the cancel question's
  // words ("stop", "trailing stop").
  COStopBase(ConditionalOrderManager &manager, ConditionalOrderTrading &trading, const NewOrderRequest &given,
             NewOrderRequest request, std::string route, const char *name, const char *cancelWords);

  ConditionalOrderTrading &m_trading;
  Security *m_security = nullptr; // not owned; none when it cannot be made
  NewOrderRequest m_request;
  std::string m_routeName;
  int m_state = kCoActive;
  std::string m_stateText;
  bool m_watching = false;

private:
  const char *m_name;
  const char *m_cancelWords;
};

} // namespace qel
