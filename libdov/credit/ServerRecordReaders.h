#pragma once
// What the credit rules read of the credit-limit server's account and
// position records, by meaning rather than by the record's value codes. Each
// reader takes the one value's own lock (or reads its atomic) and copies it,
// so it may be called while the engine's locks are held and never blocks the
// worker for longer than one copy. Two values read one after the other may
// come from different updates.
#include <cstdint>
#include <string>
#include <utility>

#include "libdov/pubsub/ps6/Tarv6Account.h"
#include "libdov/pubsub/ps6/Tarv6Position.h"

namespace dov::tarv6read {

// Account. Money in whole dollars unless double; a limit below 0 is not set.
double GetMarginRequirementInclOpen(const CTarv6Account &a);
double GetMarginRequirementExclOpen(const CTarv6Account &a);
double GetTodayProfitLoss(const CTarv6Account &a);
// Added to every margin limit.
double GetEquityAdjustment(const CTarv6Account &a);
int64_t GetMarginLimitInclOpen(const CTarv6Account &a);
int64_t GetMarginLimitExclOpen(const CTarv6Account &a);
// 80 % of the margin limits, as the record derives them.
int64_t GetWarningBaseInclOpen(const CTarv6Account &a);
int64_t GetWarningBaseExclOpen(const CTarv6Account &a);
int64_t GetSymbolLimitInclOpen(const CTarv6Account &a);
int64_t GetSymbolLimitExclOpen(const CTarv6Account &a);
int64_t GetDailyLossLimit(const CTarv6Account &a);
int64_t GetIntervalMoneyLimit(const CTarv6Account &a);
int64_t GetIntervalCountLimit(const CTarv6Account &a);
int64_t GetMaxOrderQuantity(const CTarv6Account &a);
int64_t GetMaxOrderMoney(const CTarv6Account &a);
int64_t GetMaxMarketOrderMoney(const CTarv6Account &a);
int64_t GetMaxLayeringImbalance(const CTarv6Account &a);
int64_t GetMaxLayeringImbalancePerExchange(const CTarv6Account &a);
int64_t GetMaxOrdersPerSidePerSymbol(const CTarv6Account &a);
int64_t GetMaxOrdersPerSidePerSymbolPerExchange(const CTarv6Account &a);
int64_t GetOtcMaxMoney(const CTarv6Account &a);
int64_t GetPreMarketMaxMoney(const CTarv6Account &a);
int64_t GetEquityPart(const CTarv6Account &a);
int64_t GetEquityPart2(const CTarv6Account &a);
int64_t GetAlternativeEquity(const CTarv6Account &a);
double GetConcentrationBase(const CTarv6Account &a);
// Value limit i (0-3): current value and limit; -1 outside 0-3.
int64_t GetValueLimitCurrent(const CTarv6Account &a, int i);
int64_t GetValueLimit(const CTarv6Account &a, int i);
std::string GetGroupName(const CTarv6Account &a);
std::string GetConcentrationText(const CTarv6Account &a);
// The same text searched in place, under its lock (see CTarv6Account::ReadText).
template <typename F> void ReadConcentrationText(const CTarv6Account &a, F &&read) {
  a.ReadConcentrationText(std::forward<F>(read));
}
uint32_t GetFlags(const CTarv6Account &a);
// Changes with every update of the record; 0 until the first.
uint32_t GetUpdateStamp(const CTarv6Account &a);
// Whether the server has sent anything for the record yet.
bool HasServerData(const CTarv6Account &a);
// The scenario value of bucket k, 0 when missing; its change from bucket 0.
double GetScenarioValue(const CTarv6Account &a, int k);
double GetScenarioChange(const CTarv6Account &a, int k);
// Stress ignores the positions' cost-only attribute.
bool HasFlag0x2000(const CTarv6Account &a);

// Position.
int64_t GetStartPosition(const CTarv6PositionData &p);
int64_t GetTodayChange(const CTarv6PositionData &p);
int64_t GetCurrentPosition(const CTarv6PositionData &p);
int64_t GetOpenBuyQuantity(const CTarv6PositionData &p);
int64_t GetOpenSellQuantity(const CTarv6PositionData &p);
int64_t GetSecondOpenSellFigure(const CTarv6PositionData &p);
double GetMarginRequirementInclOpen(const CTarv6PositionData &p);
double GetMarginRequirementExclOpen(const CTarv6PositionData &p);
double GetMoneyFigure(const CTarv6PositionData &p);
double GetOtcMoney1(const CTarv6PositionData &p);
double GetOtcMoney2(const CTarv6PositionData &p);
double GetOtcMoneyTotal(const CTarv6PositionData &p);
double GetPreMarketBuyMoney(const CTarv6PositionData &p);
double GetPreMarketSellMoney(const CTarv6PositionData &p);
double GetMultiplier(const CTarv6PositionData &p);
double GetDeliverableRatio(const CTarv6PositionData &p);
double GetLastPrice(const CTarv6PositionData &p);
double GetUnderlyingPrice(const CTarv6PositionData &p);
double GetPriceBandUnit(const CTarv6PositionData &p);
// 1 OTCBB, 2 inverse fund, 4 no tick check and value-limit class 1, 8
// value-limit class 2.
uint32_t GetFlagByte(const CTarv6PositionData &p);
int64_t GetMaxSellQuantity(const CTarv6PositionData &p);
int64_t GetSpecificSymbolLimitThousands(const CTarv6PositionData &p);
int64_t GetOpenBuyOrderCount(const CTarv6PositionData &p);
int64_t GetOpenSellOrderCount(const CTarv6PositionData &p);
bool IsStock(const CTarv6PositionData &p);

// The remembered open-order prices, ten-thousandths, 0 when none.
enum class PriceSet { Regular = 0, Opening = 1, Closing = 2, Primary = 3 };
int64_t GetLowestAsk(const CTarv6PositionData &p, PriceSet set);
int64_t GetHighestBid(const CTarv6PositionData &p, PriceSet set);

} // namespace dov::tarv6read
