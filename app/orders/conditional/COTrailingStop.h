#pragma once
// The client-held trailing stop: watches the last trade of one security,
// keeps the best price seen since it was made (the benchmark: highest for a
// sell stop, lowest for a buy stop) and, once the price has come back by the
// trail amount (money, or a percentage of the benchmark), sends a market
// order once. Prices count only while the security's feed is connected.
#include <string>

#include "app/foundation/NewOrderRequest.h"
#include "app/orders/conditional/StopOrderSupport.h"

namespace qel {

class ConditionalOrderTrading;
class Security;

enum TrailingStopType : int {
  kTrailNone = 0, // never fires
  kTrailFixed = 1,
  kTrailPercent = 2,
};

class COTrailingStop final : public COStopBase {
public:
  // Made by ConditionalOrderManager::AddTrailingStop; the caller keeps its
  // request. The security is found (and subscribed) here; none when it cannot
  // be made, and the manager then keeps nothing.
  COTrailingStop(ConditionalOrderManager &manager, ConditionalOrderTrading &trading, const NewOrderRequest &request,
                 std::string route, int type, double trailAmount);

  int GetKind() const override { return kCoTrailingStop; }
  EchoAttributes GetEchoAttributes() override;
  std::string GetEchoWriterName() const override { return "COTrailingStop::COTrailingStop"; }
  bool IsTimeToAct(const ConditionalOrderEvent &event) override;
  bool SetTrailAmount(double value) {
    m_trailAmount = value;
    return true;
  }
  // The price the stop would fire at now (the blotter row); moves the
  // benchmark by the trigger test's rule, but only while the feed is up.
  double GetTriggerPrice();

  double GetBenchmark() const { return m_benchmark; }
  double GetTrailAmount() const { return m_trailAmount; }
  int GetType() const { return m_type; }

private:
  void UpdateBenchmark(double price);
  bool IsBuy() const;
  double Threshold() const;

  double m_benchmark = 0;
  double m_trailAmount = 0;
  int m_type = kTrailNone;
};

} // namespace qel
