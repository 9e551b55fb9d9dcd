#pragma once
// Tests: the strategy windows and screens, recording each window asked for
// and answering from fields the test sets.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/tools/strategy/StrategyHost.h"

namespace qel {

class RecordingStrategyWindows : public StrategyWindowOpener {
public:
  void ShowCommentary(int32_t strategyId, const std::string &title) override { shown.emplace_back(strategyId, title); }
  void RefreshCommentary(int32_t strategyId) override { refreshed.push_back(strategyId); }
  void OnStrategyGone(int32_t strategyId) override { gone.push_back(strategyId); }
  void ShowVwapStatus(int32_t strategyId) override { statusShown.push_back(strategyId); }

  std::vector<std::pair<int32_t, std::string>> shown;
  std::vector<int32_t> refreshed;
  std::vector<int32_t> gone;
  std::vector<int32_t> statusShown;

  // -- records and adjustments
  void DoAdjustStrategy2(const std::vector<int32_t> &strategyIds) override {
    adjustWindows.push_back(strategyIds);
    if (!adjustWindowFailure.empty())
      throw std::runtime_error(adjustWindowFailure);
  }
  std::vector<std::vector<int32_t>> adjustWindows;
  // Set: opening an adjust window fails with this text.
  std::string adjustWindowFailure;

  bool OpenVwapAdjust(int32_t strategyId) override {
    openedAdjust.push_back(strategyId);
    return adjustWindowOpens;
  }
  std::vector<int32_t> openedAdjust;
  bool adjustWindowOpens = true;
  struct Message {
    int32_t strategyId = 0;
    std::string text;
    std::string caption;
    bool operator==(const Message &) const = default;
  };
  bool ShowStrategyMessage(int32_t strategyId, const std::string &text, const std::string &caption) override {
    messages.push_back({strategyId, text, caption});
    return showsMessages;
  }
  std::vector<Message> messages;
  // Whether the alert box is shown (else the caller shows its own box).
  bool showsMessages = true;
};

class FakeStrategyScreens : public virtual StrategyScreens {
public:
  void OnTemplateSetChanged() override { ++templateSetChanges; }
  StrategyWindowOpener &GetWindows() override { return windows; }
  std::optional<StrategyScreenRect> GetFirstViewRect() override { return firstView; }

  std::optional<StrategyScreenRect> firstView = StrategyScreenRect{0, 0, 1000, 800};
  RecordingStrategyWindows windows;
  int templateSetChanges = 0;
};

} // namespace qel
