/*
 * Replaces the services behind floating orders with tables and lists held in memory. Lookups
 * answer from what the test filled in, and outgoing orders, cancels, messages and boxes are
 * appended to vectors for the test to check. The host at the end hands out these services and a
 * recording repricer, so one object covers both the conditional and the floating side.
 */
#pragma once
// Tests: the document as floating orders see it. Securities, currency rules
// and orders come from tables the test fills; what is sent, cancelled and
// shown is recorded.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/DotOrder.h"
#include "app/orders/OrderRepricer.h"
#include "app/orders/conditional/FloatingOrderPorts.h"
#include "app/orders/conditional/testing/FakeConditionalOrderHost.h"

namespace qel {

class FakeFloatingOrderServices : public FloatingOrderServices {
public:
  std::optional<FloatingSecurity> FindOrAddSecurity(const std::string &symbol) override {
    // A set, so repeated lookups of a symbol show once; symbols that are not found are noted too.
    looked.insert(symbol);
    const auto found = securities.find(symbol);
    if (found == securities.end())
      return std::nullopt;
    // The caller gets a copy; changing the table afterwards does not reach it.
    return found->second;
  }
  double RoundToSecurityTick(const std::string &symbol, double price, char side) override {
    (void)price;
    (void)side;
    // The answer depends on the symbol alone. A symbol without an entry gives 0, so a test that
    // needs a rounded price must fill the table first.
    const auto found = tickRounding.find(symbol);
    return found == tickRounding.end() ? 0 : found->second;
  }
  bool IsCurrencyQuotedBeforeUsd(const std::string &currency) override { return quotedBeforeUsd.count(currency) != 0; }
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override {
    // One rate serves every pair of different currencies in both directions: with 1.25 set, EUR to
    // USD and USD to EUR both give 1.25. The same currency, or an empty target, gives 1.
    return from == to || to.empty() ? 1 : dollarRate;
  }
  DotOrder *FindOrder(const std::string &name) override {
    const auto found = orders.find(name);
    return found == orders.end() ? nullptr : found->second;
  }
  bool SendNewOrder(NewOrderRequest &request) override {
    // Copied before the result is returned, so refused orders are recorded as well.
    sentOrders.push_back(request);
    return sendResult;
  }
  bool CancelOrder(DotOrder &order) override {
    // Keeps the key, not the order, and leaves the order itself unchanged.
    cancelled.push_back(order.GetOrderKey());
    return true;
  }
  int SendMessageToRouter(const CurrencyOrderMessage &message) override {
    currencyOrders.push_back(message);
    return routerResult;
  }
  void PostFailureBox(const std::string &text) override { boxes.push_back(text); }
  std::string GetDateCode() override { return "C1G"; }

  std::map<std::string, FloatingSecurity> securities;
  std::map<std::string, double> tickRounding;
  std::set<std::string> quotedBeforeUsd{"EUR", "GBP", "AUD", "NZD", "GBX"};
  double dollarRate = 1;
  std::map<std::string, DotOrder *> orders;
  bool sendResult = true;
  int routerResult = 1;
  std::set<std::string> looked;
  std::vector<NewOrderRequest> sentOrders;
  std::vector<std::string> cancelled;
  std::vector<CurrencyOrderMessage> currencyOrders;
  std::vector<std::string> boxes;
};

class RecordingRepricer : public OrderRepricer {
public:
  bool ChangeOrderPrice(DotOrder &order, const std::string &priceText) override {
    // One text per change, the order key and the price parted by a blank, recorded even when the
    // result is set to false.
    changes.push_back(order.GetOrderKey() + " " + priceText);
    return result;
  }
  bool result = true;
  std::vector<std::string> changes;
};

// The conditional-order host with the floating orders' services.
class FakeFloatingOrderHost : public FakeConditionalOrderHost {
public:
  // With the switch off the caller gets null, which lets a test cover a host without these
  // services.
  FloatingOrderServices *GetFloatingOrderServices() override { return withServices ? &services : nullptr; }
  OrderRepricer *GetOrderRepricer() override { return &repricer; }

  FakeFloatingOrderServices services;
  RecordingRepricer repricer;
  bool withServices = true;
};

} // namespace qel
