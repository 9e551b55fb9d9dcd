#pragma once
// The trade filter of a time-and-sales window: price, size and condition
// clauses that drop trades before they become rows, and the suffix it adds
// to the window's title. Never stored in the settings.
#include <cstdint>
#include <string>

#include "libdov/pubsub/ps5/Tarv5Data.h"

namespace qel {

struct TradeFilter {
  bool priceOn = false;
  bool sizeOn = false;
  bool conditionOn = false;
  double price1 = 0;
  double price2 = 0;
  uint32_t size1 = 0;
  uint32_t size2 = 0;
  char priceOp1 = 0;  // 'G' at least, 'L' at most, 0 none
  char priceJoin = 0; // 'A' and, 'O' or, 0 no second bound
  char priceOp2 = 0;
  char sizeOp1 = 0;
  char sizeJoin = 0;
  char sizeOp2 = 0;
  char conditionMode = 0; // 'I' keep trades with a listed letter, 'E' drop them
  std::string conditionText;

  bool operator==(const TradeFilter &) const = default;
};

// True: the trade is dropped.
bool IsTradeFilteredOut(const TradeFilter &filter, const dov::CTarv5Trade &trade);

// "<symbol> - Time And Sales", with " - Linked ID " and the link id from its
// seventh character on when linked, then the filter's price and size clauses.
std::string TimeAndSalesTitle(const std::string &symbol, const std::string &linkId, const TradeFilter &filter);

} // namespace qel
