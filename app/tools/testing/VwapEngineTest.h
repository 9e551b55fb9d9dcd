#pragma once
// Tests of the VWAP engine pass, whole or a step at a time: the engine with
// the two figures it weighs pinned (what is left to send, what should be out
// by now), the stock it quotes, and a running buy of the 5,000-share parent
// at 10.00 with the commentary window open, so that passing status lines
// show; sends are refused by the parent's manager.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/tools/testing/VwapStrategyTest.h"

namespace qel::testing_strategy {

class PinnedVwap : public Strategy_VWAP {
public:
  using Strategy_VWAP::EngineConversionDelay;
  using Strategy_VWAP::Strategy_VWAP;

  int32_t remaining = 5000;
  int32_t target = 0;

protected:
  int32_t EngineRemainingQuantity() override { return remaining; }
  int32_t EngineTargetQuantity(int32_t) override { return target; }
};

class QuotedSecurity : public FakeSecurity {
public:
  using FakeSecurity::FakeSecurity;
  double GetPreviousClose() const override { return previousClose; }
  double previousClose = 0;
};

class VwapEngineFixture : public VwapStrategyTest {
protected:
  VwapEngineFixture() {
    m_security.bid = 9.99;
    m_security.ask = 10.01;
    m_security.last = 10.00;
    m_host.securities["IBM"] = &m_security;
  }

  PinnedVwap &MakePinned(std::map<std::string, std::string> settings) {
    settings.emplace("OrderSize", "100");
    settings.emplace("Price_Mkt_Based_or_Pegged", "0");
    PinnedVwap &strategy = Make<PinnedVwap>(settings);
    strategy.m_State = Strategy::kRunning;
    strategy.m_CommentaryWindowOpen = true;
    strategy.m_run.m_Side = 'B';
    strategy.m_run.m_LimitPrice = 10.00;
    strategy.m_run.m_MasterTotalQuantity = 5000;
    strategy.m_run.m_StrategySyncPointTime_secPastMidnight = 36000;
    strategy.m_run.m_StartOfThisRun_secondsPastMidnight = 36000;
    strategy.m_run.m_SharesToGoAfterSyncPoint = 5000;
    m_sender.refuse = true;
    return strategy;
  }

  static bool CommentaryHas(const Strategy &strategy, const std::string &text) {
    const std::vector<std::string> &lines = strategy.GetCommentary();
    return std::any_of(lines.begin(), lines.end(),
                       [&text](const std::string &line) { return line.find(text) != std::string::npos; });
  }
  static bool StatusHas(const Strategy &strategy, const std::string &text) {
    return strategy.GetCommentaryStatus().find(text) != std::string::npos;
  }
  // A kept line or the passing status line.
  static bool Told(const Strategy &strategy, const std::string &text) {
    return CommentaryHas(strategy, text) || StatusHas(strategy, text);
  }
  // Files an acknowledged child of this many shares, some executed.
  void WorkingChild(const Strategy &strategy, int32_t quantity, int32_t executed = 0) {
    m_parent.AddSlave(std::make_unique<SlaveOrder>(quantity, &m_parent, strategy.m_SerialNumber));
    Ack(m_parent.GetSlaves().size(), executed);
  }

  QuotedSecurity m_security{"IBM"};
};

} // namespace qel::testing_strategy
