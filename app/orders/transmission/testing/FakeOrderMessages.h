/*
 * Order message handling is fed scripted dialog results, and its effects on customers, baskets,
 * crosses and spreads are captured in plain fields. The group fakes give fixed branch, station and
 * id texts, which a test's messages must match for a group to be recognised by them. Orders and
 * legs are raw pointers, so the test keeps them alive.
 */
#pragma once
// Tests: the dialogs, groups and blotter that the order messages reach, each
// scripted or recording through public fields.
#include <cstdint>
#include <string>
#include <vector>

#include "app/orders/DotOrder.h"
#include "app/orders/transmission/OrderMessages.h"

namespace qel {

class ScriptedMessageDialogs : public OrderMessageDialogs {
public:
  // The input is copied at each run, so shown tells both how often the dialog was opened and what
  // it was filled with.
  BustDialogResult RunBustOrderOnTheStreet(const BustDialogInput &input) override {
    shown.push_back(input);
    return bust;
  }
  SpreadChangeResult RunSpreadChangeCust() override { return spread; }
  CrossChangeResult RunCrossChangeCust() override { return cross; }
  BasketChangeResult RunBasketChangeCust() override { return basket; }

  std::vector<BustDialogInput> shown;
  BustDialogResult bust;
  SpreadChangeResult spread;
  CrossChangeResult cross;
  BasketChangeResult basket;
};

class RecordingCustomerChanges : public CustomerChangeSender {
public:
  void SendCustomerChange(DotOrder &order, const std::string &customer, const std::string &basis,
                          const std::string &rep, const std::string &commission, const std::string &extraCustomer,
                          const std::string &openClose) override {
    // Joins seven values with six bars. Empty ones keep their place: symbol "XYZ" and customer
    // "ACC1" with the rest empty give "XYZ|ACC1|||||".
    sent.push_back(order.GetSymbol() + "|" + customer + "|" + basis + "|" + rep + "|" + commission + "|" +
                   extraCustomer + "|" + openClose);
  }
  std::vector<std::string> sent;
};

class FakeBasket : public AccountChangeBasket {
public:
  std::string GetBranch() const override { return "ABC"; }
  std::string GetStation() const override { return "STA1"; }
  std::string GetBasketId() const override { return "AC"; }
  int32_t GetDateNumber() const override { return 20260312; }
  // Only the last account is kept. Saving and change signals are counted separately, so a test can
  // see that each happened but not in which order.
  void SetCustomer(const std::string &account) override { customer = account; }
  void SaveBenchFile() override { ++saves; }
  void OnChange() override { ++changes; }
  std::string customer;
  int saves = 0;
  int changes = 0;
};

class FakeCross : public AccountChangeCross {
public:
  std::string GetBranch() const override { return "ABC"; }
  std::string GetStation() const override { return "STA1"; }
  std::string GetGroupId() const override { return "CAAAB"; }
  int32_t GetDateNumber() const override { return date; }
  std::vector<DotOrder *> GetOrders() override { return orders; }
  // Keeps the customer and drops the second text. The orders are not touched.
  void UpdateCustomerText(const std::string &customer, const std::string &) override { customerText = customer; }
  int32_t date = 20260312;
  std::vector<DotOrder *> orders;
  std::string customerText;
};

class FakeSpread : public AccountChangeSpread {
public:
  std::string GetBranch() const override { return "ABC"; }
  std::string GetStation() const override { return "STA1"; }
  std::string GetGroupId() const override { return "BAAAC"; }
  int32_t GetDateNumber() const override { return date; }
  std::vector<DotOrder *> GetLegs() override { return legs; }
  // Starts at 0, unlike the number in FakeCross, so a test that compares it with an order's must
  // set it first.
  int32_t date = 0;
  std::vector<DotOrder *> legs;
};

} // namespace qel
