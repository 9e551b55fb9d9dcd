#pragma once
// Tests: the document as the blotter's order actions see it. It records
// what is sent, cancelled and asked, and answers from fields the test sets.
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"

namespace qel {

class FakeBlotterLogicHost : public BlotterLogicHost {
public:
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
  bool SendNewOrder(NewOrderRequest &request, const std::string &route) override {
    sent.push_back(request.GetPriceText() + " " + route);
    return sendResult;
  }
  bool CancelOrder(DotOrder &order) override {
    cancelled.push_back(order.GetOrderKey());
    return true;
  }
  void AddToSymbolHistory(const std::string &symbol) override { history.push_back(symbol); }
  bool IsChildOrder(DotOrder &) override { return child; }
  std::string GetParentName(DotOrder &) override { return parentName; }
  bool IsOutsideParentPrice(DotOrder &, const std::string &) override { return outsideParent; }
  bool IsParentOrderFromOms(DotOrder &) override { return parentFromOms; }
  bool ChangeChildPrice(DotOrder &, const std::string &priceText) override {
    childPrices.push_back(priceText);
    return true;
  }
  bool IsStingy(DotOrder &) override { return stingy; }
  void StoreStingyResend(DotOrder &order, const NewOrderRequest &request) override {
    NewOrderRequest copy = request;
    stingyResends.push_back(order.GetOrderKey() + " " + copy.GetPriceText());
  }
  bool AskYesNo(const std::string &text, const std::string &) override {
    questions.push_back(text);
    return answerYes;
  }
  void ShowMessage(const std::string &text) override { messages.push_back(text); }
  bool ConfirmsOrderTransmit() override { return confirmTransmit; }

  bool canBuild = true;
  bool sendResult = true;
  bool child = false;
  std::string parentName = "P1";
  bool outsideParent = false;
  bool parentFromOms = false;
  bool stingy = false;
  bool answerYes = true;
  bool confirmTransmit = false;
  std::vector<std::string> sent;
  std::vector<std::string> cancelled;
  std::vector<std::string> history;
  std::vector<std::string> childPrices;
  std::vector<std::string> stingyResends;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
};

} // namespace qel
