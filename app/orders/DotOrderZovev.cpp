// The copy of a working order into a text-order record, which the change
// senders (the list change window, the blotter's change-price action) start
// from before they alter the fields they change.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/orders/DotOrder.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/ordertext/ZovevText.h"

namespace qel {

namespace {

// Texts shorter than the width come back whole, and starting at 0 means substr cannot throw even
// on an empty text. "ROUTING99" cut at 7 gives "ROUTING".
std::string CutZovevText(std::string_view text, size_t width) { return std::string(text.substr(0, width)); }

// Adds the bit when on and leaves the word alone otherwise, so a false answer never clears a bit.
// The caller must start from a zeroed word.
void SetZovevFlag(uint32_t &flags, uint32_t bit, bool on) {
  if (on)
    flags |= bit;
}

// The primary exchange goes with a routing or booth id, and only for the two
// exchanges whose floor brokers read it.
bool IsFloorExchange(const std::string &exchange) {
  if (exchange.empty())
    return false;
  // The cast to unsigned char matters because toupper is undefined for negative char values. Only
  // the first letter decides, so "NX" and "n" both pass.
  const char first = static_cast<char>(std::toupper(static_cast<unsigned char>(exchange[0])));
  return first == 'N' || first == 'A';
}

} // namespace

// Overwrites the whole record, so callers must make their own changes after this call, not before
// it. The record's own sequence is left at its default, since the copied one goes into the
// replaced fields.
void DotOrder::FillZovevOrder(dov::ZovevOrder &record) {
  // Much of what follows is conditional: flags are only ever added, and option fields, exchange
  // and capacity are written for some orders only. Without this reset a reused record would keep
  // those values from its last order.
  record = dov::ZovevOrder{};

  record.destination = CutZovevText(GetDeliverTo(), 7);
  const std::string &routing = GetRoutingId();
  const std::string &booth = GetTag5152();
  // One id is enough, and the other is then copied as empty. With neither, the exchange stays
  // empty too, even for an "N" order.
  if (!routing.empty() || !booth.empty()) {
    const std::string &exchange = GetSecurityExchange();
    if (IsFloorExchange(exchange))
      record.exchange = CutZovevText(exchange, 3);
    record.routing = CutZovevText(routing, 7);
    record.booth = CutZovevText(booth, 7);
  }
  record.branch = CutZovevText(GetBranch(), 7);
  record.side = CutZovevText(GetSide(), 23);
  record.symbol = CutZovevText(GetSymbol(), 19);

  const std::string priceText = GetPriceText();
  record.priceText = CutZovevText(priceText, 31);
  // The words are split from the full price text, not from the copy cut at 31, so the cut cannot
  // change the numbers read.
  const dov::ZovevWords priceWords(priceText);
  // A nonzero result means the text did not read as a price. Whatever the parse left behind is
  // then replaced by an empty price, while the text itself stays in the record.
  if (dov::ParseZovevPriceWords(record.priceType, priceWords, 0) != 0)
    record.priceType = dov::OrderPriceType{};
  record.tif = CutZovevText(GetTimeInForce(), 3);

  // A reference into the record, read again below when the option leg takes over these bits.
  uint32_t &flags = record.flags;
  SetZovevFlag(flags, dov::kOrdAon, IsAllOrNone());
  SetZovevFlag(flags, dov::kOrdNh, IsNotHeld());
  SetZovevFlag(flags, dov::kOrdDnr, IsDoNotReduce());
  SetZovevFlag(flags, dov::kOrdDni, IsDoNotIncrease());
  SetZovevFlag(flags, dov::kOrdCash, IsCashSettlement());
  SetZovevFlag(flags, dov::kOrdNd, IsNextDaySettlement());
  SetZovevFlag(flags, dov::kOrdTts, IsTryToScale());
  record.sellerDays = GetSellerDays();

  const char instrument = GetInstrumentLetter();
  const bool option = instrument == 'P' || instrument == 'C';
  if (instrument == 'S')
    record.capacity = GetCapacityLetter();
  if (option) {
    // Both marks come from the same letter, so an option gets exactly one of them. Open and close
    // can both stay off, when the letter is neither 'O' nor 'C'.
    SetZovevFlag(flags, dov::kOrdPut, instrument == 'P');
    SetZovevFlag(flags, dov::kOrdCall, instrument == 'C');
    SetZovevFlag(flags, dov::kOrdOpen, GetOpenClose() == 'O');
    SetZovevFlag(flags, dov::kOrdClose, GetOpenClose() == 'C');
    SetZovevFlag(flags, dov::kOrdFirm, IsFirm());
    SetZovevFlag(flags, dov::kOrdCust, IsCustomer());
    SetZovevFlag(flags, dov::kOrdNmem, IsNonMember());
    SetZovevFlag(flags, dov::kOrdPrin, IsPrincipal());
    SetZovevFlag(flags, dov::kOrdCvrd, IsCovered());
    SetZovevFlag(flags, dov::kOrdUncvrd, IsUncovered());
    SetZovevFlag(flags, dov::kOrdBd, IsBd());
    record.maturityDay = static_cast<int8_t>(GetExpiryDay());
    record.maturityMonth = GetExpiryMonth();
    record.maturityYear = GetExpiryYear();
    record.strike = GetStrike();
  }

  // Branch, sequence and date together name the order being changed, for example BR1, 42 and
  // 260105.
  record.replacedBranch = CutZovevText(GetBranch(), 7);
  record.replacedSequence = GetSequence();
  record.replacedDate = GetDateNumber();

  // The open part, not the ordered quantity: a change of a partly done order
  // must not ask the router for the done part again. The option leg below
  // repeats it for the same reason. An over-executed order has nothing open,
  // and a negative quantity would read as a sell-back to the router.
  const int32_t open = std::max(0, GetQuantity() - GetExecutedQuantity() - GetCancelledQuantity());

  // The leg copies from the record, not from the order, so it must come after the side, symbol,
  // price, flags and maturity are filled. For other instruments the leg keeps its reset values.
  if (option) {
    record.changedSide = record.side;
    record.changedQuantity = open;
    record.changedSymbol = record.symbol;
    record.changedPriceType = record.priceType;
    record.changedText = record.priceText;
    record.changedTif = record.tif;
    record.changedMaturityDay = record.maturityDay;
    record.changedMaturityMonth = record.maturityMonth;
    record.changedMaturityYear = record.maturityYear;
    record.changedStrike = record.strike;
    uint32_t &leg = record.changeFlags;
    // Order and leg marks are separate sets of constants, so each bit is carried over by name. An
    // order flag added above reaches the leg only if it gets its own line here.
    SetZovevFlag(leg, dov::kChgAon, (flags & dov::kOrdAon) != 0);
    SetZovevFlag(leg, dov::kChgNh, (flags & dov::kOrdNh) != 0);
    SetZovevFlag(leg, dov::kChgDnr, (flags & dov::kOrdDnr) != 0);
    SetZovevFlag(leg, dov::kChgDni, (flags & dov::kOrdDni) != 0);
    SetZovevFlag(leg, dov::kChgCash, (flags & dov::kOrdCash) != 0);
    SetZovevFlag(leg, dov::kChgNd, (flags & dov::kOrdNd) != 0);
    SetZovevFlag(leg, dov::kChgTts, (flags & dov::kOrdTts) != 0);
    SetZovevFlag(leg, dov::kChgPut, (flags & dov::kOrdPut) != 0);
    SetZovevFlag(leg, dov::kChgCall, (flags & dov::kOrdCall) != 0);
    SetZovevFlag(leg, dov::kChgOpen, (flags & dov::kOrdOpen) != 0);
    SetZovevFlag(leg, dov::kChgClose, (flags & dov::kOrdClose) != 0);
    SetZovevFlag(leg, dov::kChgFirm, (flags & dov::kOrdFirm) != 0);
    SetZovevFlag(leg, dov::kChgCust, (flags & dov::kOrdCust) != 0);
    SetZovevFlag(leg, dov::kChgNmem, (flags & dov::kOrdNmem) != 0);
    SetZovevFlag(leg, dov::kChgPrin, (flags & dov::kOrdPrin) != 0);
    SetZovevFlag(leg, dov::kChgCvrd, (flags & dov::kOrdCvrd) != 0);
    SetZovevFlag(leg, dov::kChgUncvrd, (flags & dov::kOrdUncvrd) != 0);
    SetZovevFlag(leg, dov::kChgBd, (flags & dov::kOrdBd) != 0);
  }

  const std::string &extra = GetCustomerExtra();
  if (!extra.empty())
    record.ReplaceCustomerExtra(extra);
  record.changedRouting = CutZovevText(GetTag10026(), 31);
  record.onBehalfOfCompId = CutZovevText(GetAccount(), 20);
  record.onBehalfOfSubId = CutZovevText(GetOnBehalfOfSubId(), 9);
  record.onBehalfOfLocation = CutZovevText(GetClearingCode(), 3);
  record.targetLocation = CutZovevText(GetRoute(), 15);

  // With 1000 ordered, 300 executed and 100 cancelled this is 600; 100 ordered and 120 executed
  // give -20, which is held at 0.
  record.quantity = open;
}

} // namespace qel
