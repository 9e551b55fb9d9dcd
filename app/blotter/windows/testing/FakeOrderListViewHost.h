/*
 * Answers the view from public fields that a test fills beforehand, and stores what the view
 * passes in for the test to check afterwards. Tabs, reporter posts and dropped quote subscriptions
 * pile up over the object's life, while the copied orders and the picker's columns hold only the
 * latest call. Orders are bare pointers that the fake neither owns nor follows.
 */
#pragma once
// Tests: the blotter view's station as a record of what the view asked and
// told, with quotes, orders and picker answers the test sets.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/blotter/windows/OrderListView.h"

namespace qel {

class FakeOrderListViewHost : public OrderListViewHost {
public:
  bool HasDocument() override { return true; }
  bool IsStartUpMode() override { return startUp; }
  bool DisableViewHeaderLClick() override { return false; }
  std::optional<BlotterQuote> QuoteByIndex(int32_t index) override {
    // Looks up with find so that asking for an unknown index does not add an empty quote to the
    // test's map.
    const auto found = quotes.find(index);
    if (found == quotes.end())
      return std::nullopt;
    return found->second;
  }
  void UnadviseQuotes(int32_t securityIndex, plat::WindowId, int64_t rowKey) override {
    unadvised.emplace_back(securityIndex, rowKey);
  }
  // Only the symbol "XYZ" has a quote text; for other symbols the answer is empty.
  std::string QuoteTextOf(const std::string &symbol) override { return symbol == "XYZ" ? quoteText : std::string(); }
  std::optional<double> StrategyValueOf(DotOrder &) override { return strategyValue; }
  void SetCopiedOrders(const std::vector<DotOrder *> &list) override { copied = list; }
  bool PostToReporter(DotOrder *order, const std::string &account) override {
    reporterPosts.emplace_back(order, account);
    return true;
  }
  DotOrder *FindOrderByKey(const std::string &key) override {
    const auto found = orders.find(key);
    return found == orders.end() ? nullptr : found->second;
  }
  std::vector<DotOrder *> AllOrders() override {
    // The orders come out sorted by key, not in the order the test added them.
    std::vector<DotOrder *> all;
    for (auto &entry : orders)
      all.push_back(entry.second);
    return all;
  }
  bool RunColumnPicker(const std::vector<std::string> &available, const std::vector<std::string> &chosen,
                       std::string &selectionText, std::string &availableText) override {
    // What was offered is recorded before the answer is checked, so a test can inspect it for a
    // cancelled picker too. On false both output texts stay untouched.
    pickerAvailable = available;
    pickerChosen = chosen;
    if (!pickerAnswer)
      return false;
    selectionText = pickerSelection;
    availableText = pickerRest;
    return true;
  }
  bool RunSortDialog(ColumnLayout &, const plat::ListHeader &) override { return false; }
  void SelectTab(int tab) override { tabs.push_back(tab); }

  std::vector<int> tabs;
  bool startUp = false;
  std::map<int32_t, BlotterQuote> quotes;
  std::vector<std::pair<int32_t, int64_t>> unadvised;
  std::string quoteText = "10.25  10.2-10.3";
  std::optional<double> strategyValue;
  std::vector<DotOrder *> copied;
  std::vector<std::pair<DotOrder *, std::string>> reporterPosts;
  std::map<std::string, DotOrder *> orders;
  std::vector<std::string> pickerAvailable;
  std::vector<std::string> pickerChosen;
  bool pickerAnswer = false;
  std::string pickerSelection;
  std::string pickerRest;
};

} // namespace qel
