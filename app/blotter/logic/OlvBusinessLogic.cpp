/*
 * Carries a price change for one order from a price text to one of three ends: the parent
 * re-prices a child, a stingy order is cancelled now and re-sent later, or a replace goes out on
 * the request's route. ChangeOrderPrice builds the request and passes it to SendChangePrice, which
 * picks the end. BuildChangePriceRequest and the two confirm methods serve a caller that builds
 * and asks about its requests before sending. Facts come from m_facts, answers from m_trader, and
 * building and sending go through m_changes.
 */
#include "app/blotter/logic/OlvBusinessLogic.h"

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kOlvBusinessLogicSource = "olvBusinessLogic";
// Compared with >, so 15 characters pass and 16 are refused.
constexpr size_t kRelatedOrderItemMax = 15;

} // namespace

bool olvBusinessLogic::ChangeOrderPrice(DotOrder &order, const std::string &priceText) {
  NewOrderRequest request;
  if (!m_changes.BuildChangeRequest(order, priceText, request)) {
    BugOutLog(1, kOlvBusinessLogicSource, __LINE__,
              "olvBusinessLogic::ChangeOrderPrice() no change request for %s; not sent", order.GetOrderKey().c_str());
    return false;
  }
  return SendChangePrice(request, order);
}

bool olvBusinessLogic::SendChangePrice(NewOrderRequest &request, DotOrder &order) {
  const bool child = m_facts.IsChildOrder(order);
  const bool stingy = m_changes.IsStingy(order);
  // Read back from the request, so the checks, the child's change and the log use the request's
  // text, not what the caller typed.
  const std::string priceText = request.GetPriceText();
  if (child) {
    const std::string parent = m_facts.GetParentName(order);
    // Stops before any question, because the question below names the parent.
    if (parent.empty()) {
      BugOutLog(1, kOlvBusinessLogicSource, __LINE__,
                "CChangePriceEx::OnOK: Encountered slave order but could not get either slave or master (%s)",
                order.GetOrderKey().c_str());
      return false;
    }
    // The trader is asked only when the price is outside; answering no ends the change with
    // nothing sent.
    if (m_facts.IsOutsideParentPrice(order, priceText) &&
        !m_trader.AskYesNo(
            "Your price is outside the Master Order (" + parent + ") price, are you sure you want to continue?", ""))
      return false;
    // A stingy child still passes the parent price check above before its cancel.
    if (!stingy)
      return m_changes.ChangeChildPrice(order, priceText);
    return SendStingyChange(request, order);
  }
  if (stingy)
    return SendStingyChange(request, order);

  // Comes before the OMS check, so the symbol is noted even when that check refuses the price.
  m_changes.AddToSymbolHistory(request.GetSymbol());
  if (m_facts.IsParentOrderFromOms(order) && m_facts.IsOutsideParentPrice(order, priceText)) {
    m_trader.ShowMessage("Your price is outside the Master Order (" + order.GetOrderKey() +
                         ") price, please change the price from your OMS.");
    return false;
  }
  BugOutLog(2, kOlvBusinessLogicSource, __LINE__,
            "olvBusinessLogic::SendChangePrice() sending change price: %s %ld %s @ %s", request.GetSideText().c_str(),
            static_cast<long>(request.GetQuantity()), request.GetSecurityKey(nullptr).c_str(), priceText.c_str());
  return m_changes.SendNewOrder(request, request.GetRoute());
}

bool olvBusinessLogic::BuildChangePriceRequest(DotOrder &order, const std::string &priceText,
                                               const std::string &related, NewOrderRequest &request) {
  // The request's related-order item holds 15 characters: a longer one is
  // refused rather than sent cut.
  if (related.size() > kRelatedOrderItemMax) {
    BugOutLog(1, kOlvBusinessLogicSource, __LINE__,
              "CChangePriceEx::OnOK: related order of %zu characters refused for %s", related.size(),
              order.GetOrderKey().c_str());
    return false;
  }
  // Built in a local and copied out last, so a false return leaves the caller's request untouched.
  NewOrderRequest change;
  if (!m_changes.BuildChangeRequest(order, priceText, change))
    return false;
  if (change.GetRoute().empty())
    change.SetRoute("?");
  // An empty related order skips the item and leaves it as built.
  if (!related.empty() && !change.SetRItem(related))
    return false;
  request = change;
  return true;
}

bool olvBusinessLogic::ConfirmsChangePrice() { return m_changes.ConfirmsOrderTransmit(); }

bool olvBusinessLogic::ConfirmChangePrice(const NewOrderRequest &request) { return m_changes.ConfirmTransmit(request); }

// The order is cancelled now; the document sends the rest at the new price
// when the cancel is confirmed.
bool olvBusinessLogic::SendStingyChange(NewOrderRequest &request, DotOrder &order) {
  // With the setting off no question is asked and the cancel goes at once.
  if (m_changes.ConfirmsOrderTransmit() &&
      !m_trader.AskYesNo("Change Order Price when UR OUT is received on order " + order.GetBranch() + "-" +
                             std::to_string(order.GetSequence()) + "?",
                         "Change Order Details"))
    return false;
  // The re-send entry exists only once its cancel went out: a cancel that
  // did not go leaves nothing a later "UR OUT" could send.
  if (!m_changes.CancelOrder(order)) {
    BugOutLog(1, kOlvBusinessLogicSource, __LINE__,
              "olvBusinessLogic::SendChangePrice() cancel of stingy order %s not sent; no re-send kept",
              order.GetOrderKey().c_str());
    return false;
  }
  m_changes.StoreStingyResend(order, request);
  return true;
}

} // namespace qel
