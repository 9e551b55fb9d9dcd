#pragma once
// Max Show: keeps a fixed or random part of the parent order in the market
// and reloads it, rotating its routes, while up to three discretion levels
// take quoted liquidity a few cents beyond the parent's limit.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/tools/strategy/Strategy.h"
#include "libdov/pubsub/common/Tarv3Records.h"

namespace qel {

class Strategy_MaxShow : public Strategy {
public:
  static constexpr int kDiscretionLevels = 3;

  explicit Strategy_MaxShow(StrategyTemplate &source);
  // The copy that goes to another parent order: the settings and discretion
  // levels, every time back at 0, the route rotation from its first route.
  Strategy_MaxShow(const Strategy_MaxShow &other);
  ~Strategy_MaxShow() override;

  void Start() override;
  void OnTimer() override;
  void OnSecurityPriceChange() override;
  void OnOrderDataChange(SlaveOrder &child, int32_t number) override;
  // Cancels the children here and hands a copy, not started and owned by the
  // strategy manager, to the new parent; this one is Done.
  Strategy *MoveToMasterOrder(MasterOrder &parent) override;
  std::string GetDescription() override;
  int32_t GetStrategyType() const override { return 2; }

  // The next route (the rotation moves on); empty for none. hidden is set
  // for a route written with a closing "*".
  std::string GetRoute(bool &hidden);
  bool DoSendIfNeeded();
  // The display quantity of the next child; 0 for none.
  int32_t GetQuantityToShow();
  // True when the strategy is or just became Done.
  bool IsFinished();

  void CheckDiscretion();
  // Quantity sent for one level.
  int32_t TryDiscretionLevel(int32_t minimum, double price);
  // What the book offers at the parent's price (for "DontShowAnyBid").
  int64_t GetDiscretionQuantity();
  void CancelToMakeRoom(int32_t quantity);
  bool SendDiscretionOrder(int32_t quantity, double price, const std::string &participant);
  // lo..hi inclusive from the host's 15-bit random source.
  int32_t RandomBetween(int32_t lo, int32_t hi);

  // Settings, read once at construction.
  int32_t m_FixedQuantityToShow = 0;
  int32_t m_RandomQuantityToShow_Low = 0;
  int32_t m_RandomQuantityToShow_High = 0;
  bool m_DontShowAnyBid = false;
  bool m_ReloadAfterEveryExecution = false;
  bool m_ReloadAfterSlaveIsCompleted = false;
  bool m_StartBeforeMarketOpen = false;
  int32_t m_ReloadAfterDelay_Low = 0;
  int32_t m_ReloadAfterDelay_High = 0;
  std::array<double, kDiscretionLevels> m_DiscretionCents{};
  std::array<int32_t, kDiscretionLevels> m_DiscretionMinimumQuantity{};

  // Run-time values; times are UTC file times (100 ns), 0 at construction.
  double m_LastLimitPrice = 0;
  int64_t m_LastSendTime = 0;
  int64_t m_ReloadNotBefore = 0;
  int64_t m_LastSendCheckTime = 0;
  int64_t m_NextDiscretionCheck = 0;
  int64_t m_NextMakeRoom = 0;
  std::vector<std::string> m_DestinationRotation;
  size_t m_RotationIndex = 0;

private:
  bool IsBuy() const;
  bool IsNasdaq();
  // Settings of a template or a running strategy's copy of them.
  void ReadSettings(StrategyPropertyMap &properties);
};

// The quantity rules of a displayed child: show (the display size), lot (1
// or 100), open (working in children) and available (not yet given to
// children) give the child's quantity; 0 for none. A full lot is never
// followed by an odd piece: the odd remainder goes out with a round lot.
int32_t MaxShowQuantity(int32_t show, int32_t lot, int32_t open, int32_t available);

// Book entries that take a buy at most at price (ask side) or a sell at
// least at price (bid side); the shares they show (sizes are round lots of
// 100). collected, when given, receives the entries counted.
int64_t SumBookAtPrice(const dov::MktMakerList &book, bool buy, double price,
                       std::vector<const dov::Tarv3MktMaker *> *collected);
// Orders in which discretion takes the entries: the cheapest offer first
// (then "Ari", then the participant code), the highest bid first (then
// "Bri", then the participant code).
bool CompareAskEntries(const dov::Tarv3MktMaker *left, const dov::Tarv3MktMaker *right);
bool CompareBidEntries(const dov::Tarv3MktMaker *left, const dov::Tarv3MktMaker *right);

} // namespace qel
