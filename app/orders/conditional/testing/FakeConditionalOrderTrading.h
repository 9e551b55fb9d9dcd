#pragma once
// Tests: the send side of the stops. It records every order sent (a copy of
// the request and the destination), answers the feeds, routes, customers
// and the trader's question from fields the test sets, and serves securities
// from a table the test fills.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"

namespace qel {

// A security whose last trade the test sets; a stock unless told otherwise.
class PricedTestSecurity : public Security {
public:
  explicit PricedTestSecurity(const std::string &symbol, bool option = false)
      : Security(symbol.c_str()), m_option(option) {}
  bool IsStock() const override { return !m_option; }
  bool IsOption() const override { return m_option; }
  int GetType() const override { return m_option ? 2 : 1; }
  double GetBid() const override { return bid; }
  double GetAsk() const override { return ask; }
  double GetMultiplier() const override { return multiplier; }
  double GetLastTrade() const override { return lastTrade; }
  double GetLast() const override { return lastTrade; }
  double GetMid() const override { return 0; }
  std::string FormatQuoteDetail() const override { return {}; }

  double lastTrade = 0;
  double bid = 0;
  double ask = 0;
  double multiplier = 1;

private:
  bool m_option;
};

class FakeConditionalOrderTrading : public ConditionalOrderTrading {
public:
  struct SentOrder {
    NewOrderRequest request;
    std::string destination;
  };

  std::string GetTraderId() const override { return trader; }
  Security *FindOrAddSecurity(const std::string &key) override {
    asked.push_back(key);
    const auto found = securities.find(key);
    return found == securities.end() ? nullptr : found->second;
  }
  bool IsStockFeedConnected() const override { return stockFeedUp; }
  bool IsOptionFeedConnected() const override { return optionFeedUp; }
  std::string ResolveDestination(const std::string &route, const std::string &symbol, bool option) override {
    resolved.push_back(route + "|" + symbol + (option ? "|option" : "|stock"));
    return destination;
  }
  std::string GetDeliverTo(const std::string &) override { return deliverTo; }
  char GetCapacity(const std::string &, const std::string &) override { return capacity; }
  bool SendNewOrder(NewOrderRequest &request, const std::string &destinationSent) override {
    sent.push_back({request, destinationSent});
    if (onSend)
      onSend();
    return sendSucceeds;
  }
  bool AskYesNo(const std::string &question) override {
    questions.push_back(question);
    return answerYes;
  }
  OptionGreeksCalculator *GetGreeksCalculator() override { return greeks; }
  void PostMessageBox(const std::string &text) override { boxes.push_back(text); }

  std::string trader = "TRD";
  bool stockFeedUp = true;
  bool optionFeedUp = true;
  std::string destination = "NYSEDEST";
  std::string deliverTo = "DLV";
  char capacity = 'A';
  bool sendSucceeds = true;
  bool answerYes = true;
  std::function<void()> onSend;
  std::map<std::string, Security *> securities; // by key
  std::vector<std::string> asked;
  std::vector<std::string> resolved;
  std::vector<SentOrder> sent;
  std::vector<std::string> questions;
  OptionGreeksCalculator *greeks = nullptr;
  std::vector<std::string> boxes; // posted to run after the delivery
};

// The option model: a delta per option the test sets; a failure while failing.
class FakeGreeksCalculator : public OptionGreeksCalculator {
public:
  int CalculateGreeks(Security &option, double underlyingPrice, OptionGreeks &out) override {
    prices.push_back(underlyingPrice);
    if (failing)
      return 1;
    out.delta = delta[&option];
    return 0;
  }
  std::map<Security *, double> delta;
  std::vector<double> prices;
  bool failing = false;
};

} // namespace qel
