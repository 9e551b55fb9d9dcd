/*
 * Lets a test play the router: it changes the public fields between steps, and the pair's leg sees
 * the new figures at its next read. Apart from the leaves quantity, which is calculated, the
 * getters return their fields unchanged, so nothing keeps the figures consistent with each other.
 */
#pragma once
// Tests: a router order with public figures, as a pair's leg follows it.
#include <string>

#include "app/tools/pairs/PairServices.h"

namespace qel {

// A router order with public figures.
class FakePairOrder : public PairOrderView {
public:
  std::string GetSecurityKey() const override { return securityKey; }
  std::string GetSideText() const override { return side; }
  int32_t GetQuantity() const override { return quantity; }
  int32_t GetFilledQuantity() const override { return filled; }
  int32_t GetCancelledQuantity() const override { return cancelledQuantity; }
  // An order for 1000 with 300 filled and 200 cancelled leaves 500. The pending quantity is not
  // subtracted, and the result goes negative if a test sets fills and cancels above the quantity.
  int32_t GetLeavesQuantity() const override { return quantity - filled - cancelledQuantity; }
  int32_t GetPendingQuantity() const override { return pending; }
  double GetAveragePrice() const override { return averagePrice; }
  double GetValueMultiplier() const override { return valueMultiplier; }
  std::string GetPriceText() const override { return priceText; }
  bool IsPairFxHedge() const override { return fxHedge; }
  bool IsRealignment() const override { return realignment; }
  bool IsCurrency() const override { return currency; }
  bool IsAcknowledged() const override { return acknowledged; }
  bool IsRejected() const override { return rejected; }
  bool IsCancelRequested() const override { return cancelRequested; }
  bool IsPriceChangeStarted() const override { return priceChangeStarted; }
  bool HasWorkingLinkedOrder() const override { return workingLinkedOrder; }
  plat::FileTime GetTimeStamp() const override { return timeStamp; }
  std::string GetBranch() const override { return branch; }
  std::string GetStationID() const override { return stationId; }
  std::string GetGroupID() const override { return groupId; }
  std::string GetRoute() const override { return route; }
  std::string GetAccount() const override { return account; }
  int32_t GetYear() const override { return year; }
  int32_t GetMonth() const override { return month; }
  int32_t GetDay() const override { return day; }
  int32_t GetOrderTime() const override { return orderTime; }
  // The one call that writes to the order; the key has no getter here, so a test reads arbKey
  // directly.
  void SetArbKey(const std::string &key) override { arbKey = key; }

  std::string securityKey;
  std::string side = "BUY";
  int32_t quantity = 0;
  int32_t filled = 0;
  int32_t cancelledQuantity = 0;
  int32_t pending = 0;
  double averagePrice = 0;
  double valueMultiplier = 1;
  std::string priceText;
  bool fxHedge = false;
  bool realignment = false;
  bool currency = false;
  // A new order counts as acknowledged, so a test of the time before the acknowledgement must
  // clear this. Setting rejected does not clear it, nor does it change the leaves quantity.
  bool acknowledged = true;
  bool rejected = false;
  bool cancelRequested = false;
  bool priceChangeStarted = false;
  bool workingLinkedOrder = false;
  plat::FileTime timeStamp = 0;
  std::string branch = "B12";
  std::string stationId = "STA1";
  std::string groupId;
  std::string route;
  std::string account;
  int32_t year = 24;
  int32_t month = 1;
  int32_t day = 2;
  int32_t orderTime = 93000;
  std::string arbKey;
};

} // namespace qel
