#pragma once
// One cross: the buy and sell leg orders of one group id, with the figures
// the blotter shows for it as one row. The legs are not owned; the cross
// lives in its collection until the document goes.
#include <cstdint>
#include <string>
#include <vector>

#include "app/orders/OrderDetails.h"
#include "app/orders/OrderFills.h"

namespace qel {

class CrossCollection;
class DotOrder;

inline constexpr const char *kCrossKindName = "CROSS";
// Cancels of one cross closer together than this (100-ns units) are dropped.
inline constexpr int64_t kCrossCancelInterval = 20'000'000;

class CrossDuo final : public COrderDetails {
public:
  CrossDuo(CrossCollection *owner, std::string key);
  ~CrossDuo() override;
  CrossDuo(const CrossDuo &) = delete;
  CrossDuo &operator=(const CrossDuo &) = delete;

  // The key; rebuilt from station and group (and kept) when empty.
  std::string GetKey();
  // Appends the order as a leg when its side text holds "CROSS" and it is
  // not a leg yet; the cross time comes from the first order.
  void AddLeg(DotOrder &order);
  void RecomputeTotals();
  // side: the order's side text; "CROSS" from the blotter; empty for an
  // account change of the whole cross.
  void UpdateCustomerText(const std::string &account, const std::string &side);
  // The cross quantity scaled by the least filled (done) or least open leg.
  int32_t GetCrossQuanDone();
  int32_t GetCrossQuanOpen();
  // Sends the cancel element and cancels the open legs (confirm: ask first).
  void CancelCross(bool confirm);
  void CancelLegs();

  // --- fields
  const std::vector<DotOrder *> &GetLegs() const { return m_legs; }
  const std::string &GetStation() const { return m_station; }
  const std::string &GetGroup() const { return m_group; }
  const std::string &GetCustomerText() const { return m_customerText; }
  const std::string &GetDestination() const { return m_destination; }
  int64_t GetCrossTime() const { return m_crossTime; }
  int32_t GetExecutedTotal() const { return m_executedTotal; }
  int64_t GetLastCancelTime() const { return m_lastCancelTime; }
  void SetBranch(const std::string &branch) { m_branch = branch; }
  void SetStation(const std::string &station) { m_station = station; }
  void SetGroup(const std::string &group) { m_group = group; }
  void SetDestination(const std::string &destination) { m_destination = destination; }
  void SetTimeInForceText(const std::string &tif) { m_timeInForce = tif; }
  void SetSymbolText(const std::string &symbol) { m_symbol = symbol; }
  void SetPriceTextValue(const std::string &price) { m_priceText = price; }
  void SetQuantityValue(int32_t quantity) { m_quantity = quantity; }
  void SetCustomerText(const std::string &text) { m_customerText = text; }

  // --- COrderDetails
  std::string GetRoute() override { return m_destination; }
  int32_t GetDateYyyymmdd() override;
  int32_t GetDateNumber() override;
  int32_t GetYear() override { return m_year; }
  void SetYear(int32_t year) override { m_year = year; }
  int32_t GetFullYear() override;
  int32_t GetMonth() override { return m_month; }
  void SetMonth(int32_t month) override { m_month = month; }
  int32_t GetDay() override { return m_day; }
  void SetDay(int32_t day) override { m_day = day; }
  std::string GetBranch() override { return m_branch; }
  int32_t GetSequence() override { return 0; }
  std::string GetSide() override { return kCrossKindName; }
  int32_t GetQuantity() override { return m_quantity; }
  std::string GetSymbol() override { return m_symbol; }
  std::string GetPriceText() override { return m_priceText; }
  std::string GetTimeInForce() override { return m_timeInForce; }
  char GetInstrumentLetter() override { return 'X'; }
  int32_t GetAttachedEntryCount() override;
  const RouterMessageRef *GetAttachedEntry(int32_t index) override;
  void AddAttachedEntry(const RouterMessageRef *entry) override;
  // Keeps the kinds 'A', 'E', 'K', 'R' and 'X' in their order.
  void PurgeAttachedEntries() override;

private:
  CrossCollection *m_owner;
  std::vector<DotOrder *> m_legs;
  int64_t m_lastCancelTime = 0;
  std::string m_key;
  std::string m_branch;
  std::string m_station;
  std::string m_group;
  std::string m_customerText;
  std::string m_priceText;
  std::string m_destination;
  std::string m_timeInForce;
  std::string m_symbol;
  int64_t m_crossTime = 0;
  int32_t m_quantity = 0;
  int32_t m_executedTotal = 0;
  int32_t m_year = 0;
  int32_t m_month = 0;
  int32_t m_day = 0;
  RouterMessageRefList m_attached;
};

} // namespace qel
