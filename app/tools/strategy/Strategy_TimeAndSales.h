#pragma once
// The strategies' store of market history per symbol: past days' minute
// volumes, today's trades and quotes by second and a time window's sales by
// price, fed by the time-and-sales processor. One client serves every
// strategy; the strategy manager makes it on first use.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "libdov/pubsub/ps5/Ps5Types.h"

namespace qel {

class CTimeAndSalesProcessor;
class StrategyHost;

class Strategy_TimeAndSales : public dov::CTimeAndSalesClient {
public:
  // processor: not owned; host: answers whether a symbol is exchange listed.
  Strategy_TimeAndSales(CTimeAndSalesProcessor *processor, StrategyHost &host);
  ~Strategy_TimeAndSales() override;
};

} // namespace qel
