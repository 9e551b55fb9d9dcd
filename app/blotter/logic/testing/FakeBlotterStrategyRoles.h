#pragma once
// Tests: the strategies of parent orders, their child markets and adjusts as
// a station without the strategy engine answers them (no parent found,
// nothing made or opened); a test derives and answers what it drives.
#include <optional>
#include <string>
#include <vector>

#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/blotter/logic/testing/FakeBlotterRecord.h"

namespace qel {

class FakeBlotterStrategies : public virtual BlotterFakeRecord, public virtual BlotterStrategies {
public:
  std::optional<ParentStrategyFacts> ParentStrategyOf(DotOrder &) override { return std::nullopt; }
  bool IsDriverOrder(const std::string &) override { return false; }
  std::string StrategyTemplateName(StrategyTemplate &) override { return {}; }
  int32_t StrategyTemplateKind(StrategyTemplate &) override { return -1; }
  bool AttachStrategy(DotOrder &, StrategyTemplate &, const StrategyAttach &) override { return false; }
  void ChangeStrategyState(DotOrder &, int32_t) override {}
  void CancelAllChildren(DotOrder &) override {}
  void HaltStrategy(DotOrder &) override {}
  void ShowStrategyCommentary(DotOrder &) override {}
};

class FakeBlotterChildMarkets : public virtual BlotterFakeRecord, public virtual BlotterChildMarkets {
public:
  bool IsExchangeListedSymbol(const std::string &) override { return false; }
  bool IsNasdaqSymbol(const std::string &) override { return false; }
  StrategyQueues OutQueuesOf(StrategyQueueClass) override { return {}; }
  bool IsStockQuoteConnected() override { return false; }
};

class FakeBlotterStrategyAdjusts : public virtual BlotterFakeRecord, public virtual BlotterStrategyAdjusts {
public:
  int32_t AdjustLimit() override { return 20; }
  bool CanAdjustTogether(DotOrder &, DotOrder &) override { return false; }
  bool LeadsAdjustGroup(DotOrder &) override { return false; }
  bool OpenAdjustWindow(const std::vector<DotOrder *> &) override { return false; }
};

} // namespace qel
