/*
 * Stands in for the order-change role: methods return flags a test sets beforehand and append
 * short texts to vectors it reads afterwards. The yes/no answer, the dialog prices and the calls
 * log come from the shared BlotterFakeRecord, the rest from this class.
 */
#pragma once
// Tests: the change-price path's order changes, answering from fields the
// test sets and recording what is sent, cancelled and re-priced.
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"

namespace qel {

class FakeBlotterOrderChanges : public virtual BlotterFakeRecord, public virtual BlotterOrderChanges {
public:
  // The side and route are fixed, so a request says BUY and NYSE whatever the order holds; only
  // symbol, quantity and price follow the input. With canBuild false the request is left
  // untouched.
  bool BuildChangeRequest(DotOrder &order, const std::string &priceText, NewOrderRequest &request) override {
    if (!canBuild)
      return false;
    request.SetSymbol(order.GetSymbol());
    request.SetSideText("BUY");
    request.SetQuantity(order.GetQuantity());
    request.SetRoute("NYSE");
    request.SetPriceText(priceText.c_str());
    return true;
  }
  // Records the attempt before answering, so a send refused through sendResult still appears in
  // sent.
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    sent.push_back(request.GetPriceText() + " " + route);
    return sendResult;
  }
  // Unlike a send, a refused cancel leaves no trace: cancelled holds only the keys of orders whose
  // cancel succeeded.
  bool CancelOrder(DotOrder &order) override {
    if (cancelResult)
      cancelled.push_back(order.GetOrderKey());
    return cancelResult;
  }
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  bool ChangeChildPrice(DotOrder &, const std::string &priceText) override {
    childPrices.push_back(priceText);
    return true;
  }
  bool IsStingy(DotOrder &) override { return stingy; }
  // The price text is read from a local copy, since the request comes in const.
  void StoreStingyResend(DotOrder &order, const NewOrderRequest &request) override {
    NewOrderRequest copy = request;
    stingyResends.push_back(order.GetOrderKey() + " " + copy.GetPriceText());
  }
  bool ConfirmsOrderTransmit() override { return confirmTransmit; }
  bool IsExecutionOnlyBranch(const std::string &branch) override { return branch == executionOnlyBranch; }
  // Logged in calls, not in questions, so a test can check where the confirmation fell among other
  // calls.
  bool ConfirmTransmit(const NewOrderRequest &) override {
    calls.push_back("transmit?");
    return answerYes;
  }
  std::string TraderId() override { return "TR1"; }
  // Takes the front entry of dialogPrices and removes it; once the list is empty the answer is
  // nullopt.
  std::optional<std::string> AskOrderPrice(DotOrder &, const std::string &) override { return NextPrice(); }
  bool SendOrderMessage(const TextOrderSend &message) override {
    textSends.push_back(message);
    return true;
  }
  std::optional<TextChangeFields> TextChangeFieldsOf(DotOrder &) override { return textFields; }

  bool canBuild = true;
  bool sendResult = true;
  bool cancelResult = true;
  bool stingy = false;
  bool confirmTransmit = false;
  std::string executionOnlyBranch = "EXO";
  // Holds default fields from the start; a test resets it to nullopt to have an order without text
  // change fields.
  std::optional<TextChangeFields> textFields = TextChangeFields{};
  std::vector<TextOrderSend> textSends;
  std::vector<std::string> sent;
  std::vector<std::string> cancelled;
  std::vector<std::string> history;
  std::vector<std::string> childPrices;
  std::vector<std::string> stingyResends;
};

} // namespace qel
