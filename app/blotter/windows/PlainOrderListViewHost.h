#pragma once
// The station side of a blotter view shown on its own, without a frame or a
// document behind it: no quotes, no strategy values, no reporter, no order
// lookups, no dialogs and no tab bar. Every question is answered "no" or "none".
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/windows/OrderListView.h"

namespace qel {

class PlainOrderListViewHost : public OrderListViewHost {
public:
  bool HasDocument() override { return true; }
  bool IsStartUpMode() override { return false; }
  bool DisableViewHeaderLClick() override { return false; }
  std::optional<BlotterQuote> QuoteByIndex(int32_t) override { return std::nullopt; }
  void UnadviseQuotes(int32_t, plat::WindowId, int64_t) override {}
  std::string QuoteTextOf(const std::string &) override { return {}; }
  std::optional<double> StrategyValueOf(DotOrder &) override { return std::nullopt; }
  void SetCopiedOrders(const std::vector<DotOrder *> &) override {}
  bool PostToReporter(DotOrder *, const std::string &) override { return false; }
  DotOrder *FindOrderByKey(const std::string &) override { return nullptr; }
  std::vector<DotOrder *> AllOrders() override { return {}; }
  bool RunColumnPicker(const std::vector<std::string> &, const std::vector<std::string> &, std::string &,
                       std::string &) override {
    return false;
  }
  bool RunSortDialog(ColumnLayout &, const plat::ListHeader &) override { return false; }
  // No frame: there is no tab bar to select on.
  void SelectTab(int) override {}
};

} // namespace qel
