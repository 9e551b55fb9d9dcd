/*
 * Builds the market order a stop will send, waits for price changes of its security and sends that
 * order at most once. StartWatching registers the stop with the manager, which delivers events to
 * ProcessEvent; when the derived class's IsTimeToAct agrees, DoAction sends through
 * SendStopRequest and records the outcome in m_state. KindSendGuard lets one send per kind run at
 * a time, a rule shared through the manager. The m_watching flag pairs each registration with one
 * removal, either after the send or in the destructor.
 */
#include "app/orders/conditional/StopOrderSupport.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <exception>
#include <string_view>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrderEvent.h"
#include "app/orders/conditional/ConditionalOrderManager.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

// The request keeps deliver-to and capacity without setters: written
// through its stored image like the send path's own helpers do.
void PutRequestBytes(NewOrderRequest &request, size_t offset, size_t width, std::string_view value) {
  // Only this field changes: the whole request is copied out, patched and loaded back. Clearing
  // the full width removes the tail of a longer old value, and copying at most width - 1 bytes
  // keeps a closing zero, so width must be at least 1. The text member is saved and restored
  // around FromImage so that the reload cannot lose it.
  NewOrderRequest::Image image = request.ToImage();
  std::memset(image.data() + offset, 0, width);
  std::memcpy(image.data() + offset, value.data(), std::min(value.size(), width - 1));
  const std::string textMember = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(textMember);
}

void PutCapacity(NewOrderRequest &request, char capacity) {
  NewOrderRequest::Image image = request.ToImage();
  image[offsetof(NewOrderRequestFields, capacity)] = static_cast<uint8_t>(capacity);
  const std::string textMember = request.GetTextMember();
  request.FromImage(image.data(), image.size());
  request.SetTextMember(textMember);
}

} // namespace

// Starts from a cleared request and copies chosen fields only, so the caller's own price and route
// do not carry over. Route, deliver-to and capacity are filled in later by SendStopRequest.
NewOrderRequest BuildStopRequest(const StopRequestSource &source) {
  const NewOrderRequest &given = source.given;
  NewOrderRequest request;
  request.Clear();
  request.SetSymbol(given.GetSymbol());
  // At most one of the two survives: the later copy clears the other.
  if (given.HasFlag(kReqCall))
    request.SetCall(1);
  if (given.HasFlag(kReqPut))
    request.SetPut(1);
  request.SetMaturity(given.GetMaturityDay(), given.GetMaturityMonth(), given.GetMaturityYear());
  request.SetStrike(given.GetStrike());
  request.SetOpenClose(given.GetOpenClose());
  request.SetSideText(given.GetSideText());
  request.SetQuantity(given.GetQuantity());
  request.SetPriceText("MKT");
  request.SetCustomer(given.GetCustomer());
  request.SetBranch(given.GetBranch());
  request.SetTimeInForce(given.GetTimeInForce());
  request.SetTrader(source.trader);
  request.SetStation(source.station);
  if (request.GetMaturityDay() > 0)
    request.SetOtherItems("OD-" + std::to_string(request.GetMaturityDay()));
  return request;
}

// A security that is neither stock nor option has no feed here, so its prices do not count.
bool IsStopFeedUp(const Security &security, const ConditionalOrderTrading &trading) {
  if (security.IsStock())
    return trading.IsStockFeedConnected();
  if (security.IsOption())
    return trading.IsOptionFeedConnected();
  return false;
}

// Changes the request in place, so route, deliver-to and capacity stay in it after the call, even
// when the send is refused.
bool SendStopRequest(NewOrderRequest &request, const std::string &routeName, ConditionalOrderTrading &trading) {
  const bool option = request.HasFlag(kReqCall) || request.HasFlag(kReqPut);
  // A route the tables do not know goes as it was named, as the send path
  // does with any route it cannot resolve.
  std::string destination = trading.ResolveDestination(routeName, request.GetSymbol(), option);
  if (destination.empty())
    destination = routeName;
  // The route is cut to 11 characters, and the send below reads it back from the request, so both
  // carry the same text.
  request.SetRoute(destination.substr(0, 11));
  const std::string account = request.GetCustomer();
  PutRequestBytes(request, offsetof(NewOrderRequestFields, deliverTo), sizeof(NewOrderRequestFields::deliverTo),
                  trading.GetDeliverTo(account).substr(0, 3));
  PutCapacity(request, trading.GetCapacity(account, request.GetSideText()));
  return trading.SendNewOrder(request, request.GetRoute());
}

EchoAttributes StopEchoAttributes(const NewOrderRequest &request, const std::string &routeName,
                                  const std::string &groupId) {
  const NewOrderRequestFields &f = request.Fields();
  // The field may fill its whole width with no closing zero, so the length is bounded by the
  // width.
  const auto text = [](const char *field, size_t width) { return std::string(field, strnlen(field, width)); };
  // "Route" is the name the stop was given, not the resolved destination. "OpenClose" is the
  // character's code as a number, taken as unsigned so that it cannot come out negative.
  return {
      {"Acct", request.GetCustomer()},
      {"Br", request.GetBranch()},
      {"Grp", groupId},
      {"OpenClose", std::to_string(static_cast<int>(static_cast<unsigned char>(request.GetOpenClose())))},
      {"Quant", std::to_string(request.GetQuantity())},
      {"Route", routeName},
      {"Sd", request.GetSideText()},
      {"Sta", request.GetStation()},
      {"Sym", request.GetSecurityKey(nullptr)},
      {"TIF", request.GetTimeInForce()},
      {"Tr", text(f.trader, sizeof f.trader)},
  };
}

KindSendGuard::KindSendGuard(ConditionalOrderManager &manager, int kind)
    : m_manager(manager), m_kind(kind), m_entered(manager.BeginKindSend(kind)) {}

// A guard that was refused must not end the send another guard has under way.
KindSendGuard::~KindSendGuard() {
  if (m_entered)
    m_manager.EndKindSend(m_kind);
}

// Only the first letter counts, so an empty side is not a buy.
bool IsBuyStop(const NewOrderRequest &request) { return request.GetSideText().starts_with('B'); }

// The name and cancelWords pointers are kept without copying the text, so they must outlive the
// stop; string literals do.
COStopBase::COStopBase(ConditionalOrderManager &manager, ConditionalOrderTrading &trading, const NewOrderRequest &given,
                       NewOrderRequest request, std::string route, const char *name, const char *cancelWords)
    : ConditionalOrder(manager, &given), m_trading(trading), m_request(std::move(request)),
      m_routeName(std::move(route)), m_name(name), m_cancelWords(cancelWords) {
  BugOutLog(4, m_name, __LINE__, "%s::%s() called for %p", m_name, m_name, static_cast<void *>(this));
  // The order the stop sends names the stop in its group item, the same id
  // its echo's "Grp" carries, so the router's records tie the two together.
  m_request.SetPingID(GetId());
  m_security = m_trading.FindOrAddSecurity(m_request.GetSecurityKey(nullptr));
}

COStopBase::~COStopBase() {
  BugOutLog(4, m_name, __LINE__, "%s::~%s() called for %p", m_name, m_name, static_cast<void *>(this));
  // Without this the manager would go on holding a stop that no longer exists. The manager must
  // therefore outlive a watching stop.
  if (m_watching) {
    const COEPriceChange watch(m_security);
    Manager().Unregister(this, &watch);
  }
}

void COStopBase::StartWatching() {
  // Safe to call repeatedly: a second call would otherwise register twice, while only one removal
  // follows. With no security the stop never watches.
  if (!m_security || m_watching)
    return;
  const COEPriceChange watch(m_security);
  Manager().Register(this, &watch);
  m_watching = true;
}

bool COStopBase::ProcessEvent(const ConditionalOrderEvent &event) {
  // The order of the tests matters: IsTimeToAct only sees price changes of this stop's own
  // security.
  if (IsWatchedEvent(event) && IsTimeToAct(event))
    DoAction();
  return true;
}

bool COStopBase::IsWatchedEvent(const ConditionalOrderEvent &event) const {
  if (event.GetType() != kCoePriceChange)
    return false;
  const auto *change = dynamic_cast<const COEPriceChange *>(&event);
  // Securities are compared by pointer, so both sides must refer to the same Security object.
  return change && m_security && change->GetSecurity() == m_security;
}

void COStopBase::DoAction() {
  BugOutLog(4, m_name, __LINE__, "%s::DoAction() called for %p", m_name, static_cast<void *>(this));
  // A send under way (a box it shows runs the loop) keeps every other stop
  // of the kind from sending; they stay active and fire on a later price.
  bool sent = false;
  {
    const KindSendGuard guard(Manager(), GetKind());
    // Leaves the state active and the watch in place, so a later price can try again. It also
    // stops this stop from sending twice if a price reaches it during its own send.
    if (!guard.Entered())
      return;
    // Whatever went wrong inside the send, the stop never fires a second
    // order: it counts as not sent.
    try {
      sent = SendStopRequest(m_request, m_routeName, m_trading);
    } catch (const std::exception &error) {
      BugOutLog(1, m_name, __LINE__, "%s::DoAction() %p send failed: %s", m_name, static_cast<void *>(this),
                error.what());
    }
  }
  if (sent) {
    m_state = kCoDone;
  } else {
    m_state = kCoFailed;
    m_stateText = "Failed to send order";
  }
  // The watch ends after success and failure alike, which is what makes the send a single attempt.
  // An equal event built from the same security names the registration, and clearing the flag
  // keeps the destructor from removing it again.
  if (m_watching) {
    const COEPriceChange watch(m_security);
    Manager().Unregister(this, &watch);
    m_watching = false;
  }
}

int COStopBase::GetState(std::string *text) const {
  // The text is optional; it is empty unless the send failed.
  if (text)
    *text = m_stateText;
  return m_state;
}

bool COStopBase::CancelOrder(bool confirm) {
  BugOutLog(4, m_name, __LINE__, "%s::CancelOrder() called for %p", m_name, static_cast<void *>(this));
  // A stop that is done, failed or already cancelled is refused before the user is asked anything.
  // With confirm false the question is skipped.
  if (m_state != kCoActive)
    return false;
  if (confirm && !m_trading.AskYesNo(std::string("Are you sure you want to cancel this ") + m_cancelWords + "?"))
    return false;
  m_state = kCoCancelled;
  return true;
}

} // namespace qel
