#pragma once
// Admin events (cancels, cancel confirmations, too-late-to-cancel, busts and
// corrections) and rejects of the order dialect.
#include <memory>
#include <string>
#include <string_view>

#include "libdov/dialect/DovFix.h"
#include "libdov/dialect/Tags.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/dialect/ZovevOrder.h"

namespace dov {

// Bits of tag 10043 in an admin (the admin record's flag bit in brackets):
// 0x1 (18), 0x2 (17), 0x8 "FILLS" (6), 0x400 "UR OUT" cancelled (5),
// 0x800 (11), 0x1000 "TLTC" cancel reject (12), 0x2000 "BUSTED" (14),
// 0x4000 (15).
class CAdminFIX : public CDovFixExt {
public:
  int Parse(std::string_view text, bool raw) override;
  int ParseFrom(const CDovFix &parsed) override;
  // ParseFrom for an admin read into its record once and then dropped: the
  // price type, kind and status are taken as ParseFrom takes them, but the
  // price (Price, or LastPx of a bust or correction) and StopPx stay the
  // texts that came. SaveToAdmin fills the same record either way (it takes
  // the price type, and of those texts only whether they read); the
  // message's own texts of the two tags are not ParseFrom's.
  int ParseForRecord(const CDovFix &parsed);
  int Format(std::string &out, bool raw) override;

  int LoadFromAdmin(const ZovevAdmin &record);
  int SaveToAdmin(ZovevAdmin &record);

  // x with six decimals into LastPx 31 for a bust or correction, else Price
  // 44; the limit price becomes x.
  void SetPrice(double x);
  double SyncPrice();
  double SyncStopPrice();

  // The admin as an admin text.
  std::string ToAdminText();
  std::string ToAdminText(const OrderTextOptions &options);

private:
  int PriceTag() const { return IsBust() ? tag::kLastPx : tag::kPrice; }
  // What Parse does after reading the text; with pricesWrittenBack false,
  // the prices read go into the price type alone.
  void NormaliseParsed(bool pricesWrittenBack = true);

  // The record's "ON" price, carried from load to save; never a tag.
  OrderPriceType m_onPriceType;
};

class CRejectFIX : public CDovFixExt {
public:
  CRejectFIX();

  // The rejected order is parsed (prices normalised); the reject's own Text
  // is the order's.
  int Parse(std::string_view text, bool raw) override;
  int ParseFrom(const CDovFix &parsed) override;
  // The rejected order with the reject's MsgType, OrdStatus, ExecType,
  // CxlRejResponseTo and Text; empty when the order cannot be written.
  int Format(std::string &out, bool raw) override;

  std::string GetBranch() const;
  std::string GetOrigBranch() const;
  long GetOrderQty() const;

  CZovevFIX &Order() { return *m_order; }
  std::string ToOrderText();
  std::string ToOrderText(const OrderTextOptions &options);

private:
  // The reject's own Text of the parsed order's.
  void TakeOrderText();

  std::unique_ptr<CZovevFIX> m_order;
};

} // namespace dov
