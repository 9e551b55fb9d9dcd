#pragma once
// What the blotter shows of any kind of order: router orders, conditional
// orders, crosses and spreads each give these facts their own way.
#include <cstdint>
#include <string>

#include "app/orders/OrderFills.h"

namespace qel {

// Wide by design: the facts every kind of order gives the blotter, each one named field of the order.
class COrderDetails {
public:
  virtual ~COrderDetails() = default;

  virtual std::string GetRoute() = 0;
  // yyyymmdd; a stored year below 50 counts as 20yy, 50 to 99 as 19yy.
  virtual int32_t GetDateYyyymmdd() = 0;
  // Year × 10000 + month × 100 + day with the year as stored.
  virtual int32_t GetDateNumber() = 0;
  virtual int32_t GetYear() = 0;
  virtual void SetYear(int32_t year) = 0;
  // The year plus 2000 when stored below 2000.
  virtual int32_t GetFullYear() = 0;
  virtual int32_t GetMonth() = 0;
  virtual void SetMonth(int32_t month) = 0;
  virtual int32_t GetDay() = 0;
  virtual void SetDay(int32_t day) = 0;
  virtual std::string GetBranch() = 0;
  virtual int32_t GetSequence() = 0;
  virtual std::string GetSide() = 0;
  virtual int32_t GetQuantity() = 0;
  virtual std::string GetSymbol() = 0;
  virtual std::string GetPriceText() = 0;
  virtual std::string GetTimeInForce() = 0;
  // 'S' stock, 'C' call, 'P' put, '$' currency pair, 'B' bond.
  virtual char GetInstrumentLetter() = 0;

  // The router messages about the order, by their place in the day's store.
  virtual int32_t GetAttachedEntryCount() = 0;
  // Null outside 0 to count - 1.
  virtual const RouterMessageRef *GetAttachedEntry(int32_t index) = 0;
  // Ignores null.
  virtual void AddAttachedEntry(const RouterMessageRef *entry) = 0;
  // Keeps only the kinds an order's history shows after the day; an order
  // without fills then loses its empty fills list.
  virtual void PurgeAttachedEntries() = 0;
};

} // namespace qel
