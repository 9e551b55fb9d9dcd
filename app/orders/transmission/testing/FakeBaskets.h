/*
 * In-memory baskets, a basket book and basket dialogs let basket code run with no windows or files
 * behind it. A test adds lines through Add, presets the answers, passes the objects by their base
 * classes and then reads the same fields back. Setters write the field their getter reads, so one
 * call's effect is visible to the next. Nothing is derived: totals and flags change only when told
 * to, and actions such as release or save merely leave a trace.
 */
#pragma once
// Tests: a basket of plain lines, the document's basket book and the basket
// windows' dialogs, each answering from public fields and recording what it
// was asked.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/transmission/BasketModel.h"

namespace qel {

class FakeBasketItem : public BasketItemSendView {
public:
  FakeBasketItem(std::string symbolText, double targetQuantity)
      : symbol(std::move(symbolText)), target(targetQuantity) {}
  std::string GetSymbol() const override { return symbol; }
  double GetTargetQuantity() const override { return target; }
  int64_t GetSentQuantity() const override { return sent; }
  // Adds to the running total with no clamp to the target: 300 then 200 leaves 500 even for a
  // target of 400.
  void AddSentQuantity(int64_t quantity) override { sent += quantity; }
  int64_t GetCancelledQuantity() const override { return cancelled; }
  double GetBenchmarkPrice() const override { return benchmark; }
  void SetBenchmarkPrice(double price) override { benchmark = price; }
  double GetWorkingPrice() const override { return working; }
  void SetWorkingPrice(double price) override { working = price; }

  std::string symbol;
  double target = 0;
  int64_t sent = 0;
  int64_t cancelled = 0;
  double benchmark = 0;
  double working = 0;
};

class FakeBasketOfLines : public BasketSendView {
public:
  // The reference stays valid while more lines are added, since the vector holds pointers and the
  // items themselves never move.
  FakeBasketItem &Add(const std::string &symbol, double target) {
    lines.push_back(std::make_unique<FakeBasketItem>(symbol, target));
    return *lines.back();
  }
  std::string GetName() const override { return name; }
  std::string GetBasketId() const override { return basketId; }
  std::string GetBranch() const override { return branch; }
  std::string GetStationId() const override { return station; }
  std::string GetCustomer() const override { return customer; }
  bool IsBackedOut() const override { return backedOut; }
  size_t GetItemCount() const override { return lines.size(); }
  // An index at or past the end gives null. The basket keeps ownership of the item it hands out.
  BasketItemSendView *GetItem(size_t index) override { return index < lines.size() ? lines[index].get() : nullptr; }
  double GetCumulativePercentSent() const override { return percentSent; }
  void SetCumulativePercentSent(double percent) override { percentSent = percent; }
  void SetLastPercentSent(double percent) override { lastPercentSent = percent; }
  void ClearNotYetSent() override { notYetSent = false; }
  // Only counts. percentSent keeps the value last set, so a test must set the percentage it wants
  // seen after a recalculation.
  void Recalculate() override { ++recalculated; }
  // Destroys nothing, so the test can still inspect the basket after the code under test has let
  // go of it.
  void Release() override { ++released; }
  int SaveBenchFile() override {
    ++benchSaved;
    return 0;
  }

  std::string name = "TECH";
  std::string basketId = "AB";
  std::string branch = "ABC";
  std::string station = "STA1";
  std::string customer = "ACC1";
  bool backedOut = false;
  std::vector<std::unique_ptr<FakeBasketItem>> lines;
  double percentSent = 0;
  double lastPercentSent = 0;
  // Starts true so that a call to ClearNotYetSent shows as a change.
  bool notYetSent = true;
  int recalculated = 0;
  int released = 0;
  int benchSaved = 0;
};

class FakeBasketBook : public BasketBook {
public:
  void ClearCurrent() override { ++cleared; }
  // Succeeds for every name, known or not; the name is kept for the test to compare.
  bool SelectTemplate(const std::string &name) override {
    selected.push_back(name);
    return true;
  }
  void SendBasketTypeXMessage(BasketSendView &basket) override { definitions.push_back(basket.GetName()); }

  int cleared = 0;
  std::vector<std::string> selected;
  std::vector<std::string> definitions;
};

class ScriptedBasketDialogs : public BasketDialogs {
public:
  bool RaiseBasketOrdersWindow() override { return windowVisible; }
  BasketOrderTicket RunBasketOrder() override { return ticket; }
  BasketRepriceChoice RunChangeBasket() override { return change; }
  BasketRepriceChoice RunBackOutOfBasket() override { return backout; }
  BackoutInstructionResult RunBasketBackoutInstruction(bool allowed, bool ticked) override {
    instructions.push_back({allowed, ticked});
    return instruction;
  }
  // The result is 1 on each run, so only the price text can be scripted. With missingAnswer empty
  // a field filled with "10.50" comes back as "10.50"; with missingAnswer "11" it comes back as
  // "11". An emptied field therefore can't be played.
  MissingPriceResult RunMissingPrice(const std::string &text, const std::string &priceText) override {
    missingTexts.push_back(text);
    missingFields.push_back(priceText);
    MissingPriceResult answer;
    answer.result = 1;
    answer.priceText = missingAnswer.empty() ? priceText : missingAnswer;
    return answer;
  }

  struct Instruction {
    bool allowed;
    bool ticked;
  };
  bool windowVisible = false;
  BasketOrderTicket ticket;
  BasketRepriceChoice change;
  BasketRepriceChoice backout;
  BackoutInstructionResult instruction;
  std::vector<Instruction> instructions;
  std::string missingAnswer; // empty: the field as it was filled
  std::vector<std::string> missingTexts;
  std::vector<std::string> missingFields;
};

} // namespace qel
