#pragma once
// Tests and benchmarks: a running legged pair, filed in a collection, that
// buys the first symbol against a sale of the second and is in the money at
// the quotes it sets (first ask minus second bid is -4.95, required at least
// -5). The driving leg sends 500 shares at its bid plus nothing; the hedge
// leg follows at 100 percent at its ask. Totals 1,000 each.
#include <memory>
#include <stdexcept>
#include <string>

#include "app/foundation/GroupKey.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/testing/FakePairServices.h"

namespace qel {

struct WavePairSymbols {
  std::string first = "IBM";
  std::string second = "MSFT";
  std::string branch = "B12";
  std::string station = "STA1";
  std::string id = "AAAB";
};

inline void SetWavePairQuotes(FakePairSecurity &first, FakePairSecurity &second) {
  first.bid = 25;
  first.ask = 25.05;
  first.last = 25.02;
  first.mid = 25.025;
  first.bidSize = first.askSize = 5;
  second.bid = 30;
  second.ask = 30.05;
  second.last = 30.02;
  second.mid = 30.025;
  second.bidSize = second.askSize = 5;
}

inline Arb &FileWavePair(ArbCollection &collection, FakePairHost &host, const WavePairSymbols &symbols = {}) {
  FakePairSecurity &first = host.AddSecurity(symbols.first);
  FakePairSecurity &second = host.AddSecurity(symbols.second);
  SetWavePairQuotes(first, second);
  auto made = std::make_unique<Arb>(&collection);
  Arb &pair = *made;
  pair.m_branch = symbols.branch;
  pair.m_stationID = symbols.station;
  pair.m_arbID = symbols.id;
  pair.m_key = FormatGroupKey(symbols.branch, symbols.station, symbols.id);
  pair.m_description = "BUY " + symbols.first + " vs SL " + symbols.second + " at -5";
  pair.m_item1.SetSymbol(symbols.first);
  pair.m_item1.m_security = &first;
  pair.m_item1.m_side = '1';
  pair.m_item1.m_quantityType = 3;
  pair.m_item1.m_quantityAmount = 500;
  pair.m_item1.m_priceType = 4;
  pair.m_item2.SetSymbol(symbols.second);
  pair.m_item2.m_security = &second;
  pair.m_item2.m_side = '2';
  pair.m_item2.m_quantityType = 4;
  pair.m_item2.m_quantityAmount = 100;
  pair.m_item2.m_priceType = 5;
  pair.m_minusDividedBy = 1;
  pair.m_comparison = 4;
  pair.m_requiredSpread = -5;
  pair.m_bidAskLastSymbol1 = 2;
  pair.m_bidAskLastSymbol2 = 1;
  pair.m_sellFirstBuyFirstOrTogether = 2;
  pair.m_customer1 = "ACC1";
  pair.m_customer2 = "ACC2";
  pair.m_firm1 = pair.m_firm2 = "DOV";
  pair.m_accountIdCode1 = pair.m_accountIdCode2 = 'A';
  pair.m_route1 = "R1";
  pair.m_route2 = "R2";
  pair.m_totalSharesSymbol1 = 1000;
  pair.m_totalSharesSymbol2 = 1000;
  pair.m_idle = 0;
  pair.m_started = 1;
  pair.m_active = 1;
  pair.m_noQuote = 0;
  pair.m_inTheMoney = 1;
  pair.m_status = kArbBeingMonitored;
  Arb *filed = collection.Add(made);
  if (filed != &pair)
    throw std::logic_error("a pair is filed under the wave pair's key already");
  return pair;
}

} // namespace qel
