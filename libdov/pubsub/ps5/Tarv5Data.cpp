/*
 * Turns the fields of time-and-sales items into a symbol's record and back into bytes. Decode
 * takes a snapshot, lets DecodeItem overwrite the record, and puts the snapshot back if PricesFit
 * rejects a price. DecodeItem notes the kind in LastType, and for quotes the center in
 * LastQuoteKey; Encode relies on both to write out the last item in the order in which it is read.
 * Historical intervals have their own Decode and Encode, which wrap their fields in a counted
 * inner string.
 */
#include "libdov/pubsub/ps5/Tarv5Data.h"

#include <optional>
#include <ostream>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace dov {

namespace {

// On a short message the target keeps its old value.
bool ReadChar(BinaryMessageReader &r, char &out) {
  uint8_t b = 0;
  if (!r.ReadByte(b))
    return false;
  out = static_cast<char>(b);
  return true;
}

bool ReadText(BinaryMessageReader &r, std::string &out) { return r.ReadString(out); }

// The optional short number of a record: 0 when it is not there.
void ReadOptionalShort(BinaryMessageReader &r, uint16_t &out) {
  if (!r.ReadShortNumber(out))
    out = 0;
}

// Only the fields of the single trade are cleared; the summary prices, TotalVolume, LastPrice and
// the Orig fields stay.
void ClearTradeCore(CTarv5Trade &t) {
  t.Price = 0;
  t.Volume = 0;
  t.Time = 0;
  t.ExtraCode = 0;
  t.MarketCenter = 0;
  t.SaleCondition = 0;
  t.TradeFlags = 0;
}

// MarketCenter and ExtraCode are left to the caller, because they lie elsewhere in the item. A
// failure can leave the side half filled, so callers blank it.
bool ReadBestSide(BinaryMessageReader &r, CTarv5BestQuoteData &q) {
  return ReadChar(r, q.Condition) && r.ReadNumber(q.Price) && r.ReadUnsigned(q.Size) && r.ReadUnsigned(q.Time);
}

bool ReadSummary(BinaryMessageReader &r, CTarv5Trade &t) {
  return r.ReadNumber(t.SummaryPrice1) && r.ReadNumber(t.SummaryPrice2) && r.ReadNumber(t.SummaryPrice3) &&
         r.ReadNumber(t.SummaryPrice4) && r.ReadUnsigned(t.TotalVolume) && r.ReadNumber(t.LastPrice);
}

constexpr const char *kTarv5DataSource = "Tarv5Data.cpp";

// The prices of the kind just read, each a price a trade or a quote can be.
bool PricesFit(const CTarv5Data &d, uint8_t data_type, uint8_t market_center) {
  // Each refused price is logged with the symbol and the field. The && chains below stop at the
  // first one, so one item logs at most one price.
  const auto fits = [&d](double value, const char *field) {
    const auto price = CheckQuotePrice(value, field);
    if (!price)
      BugOutLog(1, kTarv5DataSource, __LINE__, "CTarv5Data::Decode[%s] %s", d.Symbol.c_str(),
                price.error().Describe().c_str());
    return price.ok();
  };
  switch (data_type) {
  case kTarv5Quote: {
    // The entry exists by now, because DecodeItem created or updated it for this center.
    const CTarv5QuoteData &q = d.Quotes.at(market_center);
    return fits(q.Price1, "Price1") && fits(q.Price2, "Price2");
  }
  case kTarv5BestQuoteA:
    return fits(d.BestQuoteA.Price, "BestQuoteA.Price");
  case kTarv5BestQuoteB:
    return fits(d.BestQuoteB.Price, "BestQuoteB.Price");
  case kTarv5BestQuoteBoth:
    return fits(d.BestQuoteA.Price, "BestQuoteA.Price") && fits(d.BestQuoteB.Price, "BestQuoteB.Price");
  default:
    // The trade kinds share one set of fields, so the whole set is checked, including values left
    // by earlier items.
    return fits(d.Price, "Price") && fits(d.SummaryPrice1, "SummaryPrice1") && fits(d.SummaryPrice2, "SummaryPrice2") &&
           fits(d.SummaryPrice3, "SummaryPrice3") && fits(d.SummaryPrice4, "SummaryPrice4") &&
           fits(d.LastPrice, "LastPrice") && fits(d.OrigPrice, "OrigPrice");
  }
}

void AppendChar(std::string &out, char c) { AppendByte(out, static_cast<uint8_t>(c)); }

void AppendSummary(std::string &out, const CTarv5Trade &t) {
  AppendNumberValue(out, t.SummaryPrice1);
  AppendNumberValue(out, t.SummaryPrice2);
  AppendNumberValue(out, t.SummaryPrice3);
  AppendNumberValue(out, t.SummaryPrice4);
  AppendUnsignedValue(out, t.TotalVolume);
  AppendNumberValue(out, t.LastPrice);
}

void AppendBestSide(std::string &out, const CTarv5BestQuoteData &q) {
  AppendChar(out, q.MarketCenter);
  AppendChar(out, q.Condition);
  AppendNumberValue(out, q.Price);
  AppendUnsignedValue(out, q.Size);
  AppendUnsignedValue(out, q.Time);
}

} // namespace

// The test is case-sensitive and finds the marker anywhere in the name. The resulting flag lets a
// topic relay items without a market center match.
bool IsTarv5OptionSymbol(std::string_view symbol) {
  return symbol.find("_CALL_") != std::string_view::npos || symbol.find("_PUT_") != std::string_view::npos;
}

CTarv5Data::CTarv5Data(std::string_view symbol) : Symbol(symbol), IsOption(IsTarv5OptionSymbol(symbol)) { Reset(); }

void CTarv5Data::Reset() {
  ClearTradeCore(*this);
  SummaryPrice1 = SummaryPrice2 = SummaryPrice3 = SummaryPrice4 = 0;
  LastPrice = OrigPrice = 0;
  TotalVolume = OrigVolume = OrigTime = 0;
  OrigExtraCode = 0;
  OrigMarketCenter = OrigSaleCondition = 0;
  BestQuoteA = CTarv5BestQuoteData{};
  BestQuoteB = CTarv5BestQuoteData{};
  // The quotes are blanked but their entries stay, so the map still has a key for each center
  // seen.
  for (auto &[key, quote] : Quotes)
    quote = CTarv5QuoteData{};
  // 255 remains until a trade brings an indicator of its own.
  TradeIndicator = 255;
  LastType = 0;
  LastQuoteKey = 0;
}

bool CTarv5Data::Decode(uint8_t data_type, uint8_t market_center, BinaryMessageReader &r) {
  // An item whose prices no trade or quote can have is refused whole: the
  // record stays as it was, as if the item had not come.
  const CTarv5Trade trade = Trade();
  const CTarv5BestQuoteData bestA = BestQuoteA, bestB = BestQuoteB;
  // Whether the center already had a quote is remembered too: an empty optional makes the rollback
  // erase the entry instead of leaving a blank one.
  const auto quote = Quotes.find(market_center);
  const std::optional<CTarv5QuoteData> quoteBefore =
      quote == Quotes.end() ? std::nullopt : std::optional<CTarv5QuoteData>(quote->second);
  const uint8_t indicator = TradeIndicator, lastType = LastType, lastKey = LastQuoteKey;
  // An item that is too short or of unknown kind returns here without the rollback; DecodeItem has
  // then done its own clearing. The reader is not rewound in either case.
  if (!DecodeItem(data_type, market_center, r))
    return false;
  if (PricesFit(*this, data_type, market_center))
    return true;
  // Assigning through the base type restores the whole trade part at once; the members outside it
  // are put back one by one.
  static_cast<CTarv5Trade &>(*this) = trade;
  BestQuoteA = bestA;
  BestQuoteB = bestB;
  if (quoteBefore)
    Quotes[market_center] = *quoteBefore;
  else
    Quotes.erase(market_center);
  TradeIndicator = indicator;
  LastType = lastType;
  LastQuoteKey = lastKey;
  return false;
}

bool CTarv5Data::DecodeItem(uint8_t data_type, uint8_t market_center, BinaryMessageReader &r) {
  // Texts are cleared for every item, so one sent with an earlier trade is not taken for part of
  // this one.
  ExtraText.clear();
  OrigExtraText.clear();
  switch (data_type) {
  case kTarv5Trade:
  case kTarv5TradeSummary: {
    MarketCenter = static_cast<char>(market_center);
    // The && chain reads in wire order and stops at the first field that is missing.
    bool ok = r.ReadNumber(Price) && r.ReadUnsigned(Volume) && r.ReadUnsigned(Time) && ReadChar(r, SaleCondition) &&
              r.ReadByte(TradeFlags);
    if (ok && data_type == kTarv5TradeSummary)
      ok = ReadSummary(r, *this);
    if (!ok) {
      ClearTradeCore(*this);
      return false;
    }
    // The tail is optional: the indicator, then the extra code and, only
    // with it, the extra text.
    uint8_t indicator = 0;
    // Without an indicator the earlier one stays, whereas a missing extra code is set to 0 below.
    if (r.ReadByte(indicator))
      TradeIndicator = indicator;
    if (r.ReadShortNumber(ExtraCode))
      ReadText(r, ExtraText);
    else
      ExtraCode = 0;
    break;
  }
  case kTarv5Quote: {
    // Center 0 is refused before the map is touched, since a LastQuoteKey of 0 means that there is
    // no last quote.
    if (market_center == 0)
      return false;
    CTarv5QuoteData &q = Quotes[market_center];
    if (!(ReadChar(r, q.Condition) && r.ReadNumber(q.Price1) && r.ReadNumber(q.Price2) && r.ReadUnsigned(q.Size1) &&
          r.ReadUnsigned(q.Size2) && r.ReadUnsigned(q.Time))) {
      // A short quote blanks the center's entry, so old and new fields are never mixed.
      q = CTarv5QuoteData{};
      return false;
    }
    ReadOptionalShort(r, q.ExtraCode);
    q.MarketCenter = static_cast<char>(market_center);
    LastQuoteKey = market_center;
    break;
  }
  case kTarv5BestQuoteA:
  case kTarv5BestQuoteB: {
    CTarv5BestQuoteData &q = data_type == kTarv5BestQuoteA ? BestQuoteA : BestQuoteB;
    if (!ReadBestSide(r, q)) {
      q = CTarv5BestQuoteData{};
      return false;
    }
    ReadOptionalShort(r, q.ExtraCode);
    q.MarketCenter = static_cast<char>(market_center);
    break;
  }
  case kTarv5BestQuoteBoth: {
    // Side A's center comes from the item header, while side B's stands between the two sides.
    // Both extra codes follow after side B.
    if (!(ReadBestSide(r, BestQuoteA) && ReadChar(r, BestQuoteB.MarketCenter) && ReadBestSide(r, BestQuoteB))) {
      BestQuoteA = CTarv5BestQuoteData{};
      BestQuoteB = CTarv5BestQuoteData{};
      return false;
    }
    ReadOptionalShort(r, BestQuoteA.ExtraCode);
    ReadOptionalShort(r, BestQuoteB.ExtraCode);
    BestQuoteA.MarketCenter = static_cast<char>(market_center);
    break;
  }
  case kTarv5Summary: {
    // A summary is no trade of its own, so Volume and MarketCenter stay 0; Price is then taken
    // from LastPrice.
    ClearTradeCore(*this);
    if (!(r.ReadUnsigned(Time) && ReadSummary(r, *this)))
      return false;
    ReadOptionalShort(r, ExtraCode);
    Price = LastPrice;
    break;
  }
  case kTarv5Cancel:
  case kTarv5Correction: {
    // A cancel leaves Price and Volume at the 0 set here; only a correction brings replacement
    // values.
    ClearTradeCore(*this);
    bool ok = r.ReadUnsigned(Time) && ReadSummary(r, *this) && r.ReadInt32(OrigTime) && r.ReadNumber(OrigPrice) &&
              r.ReadUnsigned(OrigVolume);
    if (ok && data_type == kTarv5Correction)
      ok = r.ReadNumber(Price) && r.ReadUnsigned(Volume);
    if (!ok)
      return false;
    // From here on a short item is still accepted. SaleCondition and TradeFlags then keep the 0
    // from ClearTradeCore.
    ReadChar(r, OrigMarketCenter);
    ReadChar(r, OrigSaleCondition);
    ReadChar(r, SaleCondition);
    r.ReadByte(TradeFlags);
    ReadOptionalShort(r, ExtraCode);
    ReadOptionalShort(r, OrigExtraCode);
    ReadText(r, OrigExtraText);
    break;
  }
  default:
    return false;
  }
  // Set only once an item has been read, so a failed one does not change which kind Encode writes.
  LastType = data_type;
  return true;
}

// Writes name, kind, center and fields, without the message type byte that Replay puts in front.
// The name and kind are appended before the kind is checked, so after false the contents of out
// must be discarded.
bool CTarv5Data::Encode(std::string &out) const {
  AppendLengthPrefixed(out, Symbol);
  AppendByte(out, LastType);
  switch (LastType) {
  case kTarv5Trade:
  case kTarv5TradeSummary:
    AppendChar(out, MarketCenter);
    AppendNumberValue(out, Price);
    AppendUnsignedValue(out, Volume);
    AppendUnsignedValue(out, Time);
    AppendChar(out, SaleCondition);
    AppendByte(out, TradeFlags);
    if (LastType == kTarv5TradeSummary)
      AppendSummary(out, *this);
    // The tail that is optional on reading is always written in full, with 255 as the indicator if
    // none ever came.
    AppendByte(out, TradeIndicator);
    AppendShortNumber(out, ExtraCode);
    AppendLengthPrefixed(out, ExtraText);
    return true;
  case kTarv5Quote: {
    const auto it = Quotes.find(LastQuoteKey);
    // Without a last center, or with its entry gone, there is no quote to write.
    if (LastQuoteKey == 0 || it == Quotes.end())
      return false;
    const CTarv5QuoteData &q = it->second;
    AppendByte(out, LastQuoteKey);
    AppendChar(out, q.Condition);
    AppendNumberValue(out, q.Price1);
    AppendNumberValue(out, q.Price2);
    AppendUnsignedValue(out, q.Size1);
    AppendUnsignedValue(out, q.Size2);
    AppendUnsignedValue(out, q.Time);
    AppendShortNumber(out, q.ExtraCode);
    return true;
  }
  case kTarv5BestQuoteA:
  case kTarv5BestQuoteB: {
    const CTarv5BestQuoteData &q = LastType == kTarv5BestQuoteA ? BestQuoteA : BestQuoteB;
    AppendBestSide(out, q);
    AppendShortNumber(out, q.ExtraCode);
    return true;
  }
  case kTarv5BestQuoteBoth:
    AppendBestSide(out, BestQuoteA);
    AppendBestSide(out, BestQuoteB);
    // Both codes come after both sides, matching the order in DecodeItem.
    AppendShortNumber(out, BestQuoteA.ExtraCode);
    AppendShortNumber(out, BestQuoteB.ExtraCode);
    return true;
  case kTarv5Summary:
    // The center byte is 0 because a summary has no market center; the reader still expects the
    // byte.
    AppendByte(out, 0);
    AppendUnsignedValue(out, Time);
    AppendSummary(out, *this);
    AppendShortNumber(out, ExtraCode);
    return true;
  case kTarv5Cancel:
  case kTarv5Correction:
    AppendChar(out, MarketCenter);
    AppendUnsignedValue(out, Time);
    AppendSummary(out, *this);
    AppendInt32(out, OrigTime);
    AppendNumberValue(out, OrigPrice);
    AppendUnsignedValue(out, OrigVolume);
    if (LastType == kTarv5Correction) {
      AppendNumberValue(out, Price);
      AppendUnsignedValue(out, Volume);
    }
    AppendChar(out, OrigMarketCenter);
    AppendChar(out, OrigSaleCondition);
    AppendChar(out, SaleCondition);
    AppendByte(out, TradeFlags);
    AppendShortNumber(out, ExtraCode);
    AppendShortNumber(out, OrigExtraCode);
    AppendLengthPrefixed(out, OrigExtraText);
    return true;
  default:
    return false;
  }
}

bool CTarv5IntervalData::Decode(BinaryMessageReader &r) {
  // Checking for two bytes up front is why the results of the two reads can be ignored.
  if (r.Remaining() < 2)
    return false;
  uint8_t lo = 0, hi = 0;
  r.ReadByte(lo);
  r.ReadByte(hi);
  // Low byte first: 0x34 then 0x12 gives 0x1234.
  Key = static_cast<uint16_t>(lo | (hi << 8));
  std::string inner;
  if (!r.ReadString(inner))
    return false;
  // The fields are read only inside the counted string, so unknown fields at its end are skipped
  // and the outer reader already stands behind it.
  BinaryMessageReader in(inner);
  int64_t c1 = 0, c2 = 0;
  if (!(in.ReadNumber(IntervalPrice1) && in.ReadNumber(IntervalPrice2) && in.ReadNumber(IntervalPrice3) &&
        in.ReadNumber(IntervalPrice4) && in.ReadInteger(c1) && in.ReadInteger(c2)))
    return false;
  // The counts travel as signed numbers; a negative one would wrap, -1 becoming the largest 64-bit
  // value.
  IntervalCount1 = static_cast<uint64_t>(c1);
  IntervalCount2 = static_cast<uint64_t>(c2);
  double extra = 0;
  // The last field is optional, and IntervalExtra keeps its previous value when it is absent.
  if (in.ReadNumber(extra))
    IntervalExtra = extra;
  return true;
}

void CTarv5IntervalData::Encode(std::string &out) const {
  AppendByte(out, static_cast<uint8_t>(Key & 0xFF));
  AppendByte(out, static_cast<uint8_t>(Key >> 8));
  // The fields are built apart because their length has to be written before them.
  std::string inner;
  AppendNumberValue(inner, IntervalPrice1);
  AppendNumberValue(inner, IntervalPrice2);
  AppendNumberValue(inner, IntervalPrice3);
  AppendNumberValue(inner, IntervalPrice4);
  AppendInt64Value(inner, static_cast<int64_t>(IntervalCount1));
  AppendInt64Value(inner, static_cast<int64_t>(IntervalCount2));
  AppendNumberValue(inner, IntervalExtra);
  AppendLengthPrefixed(out, inner);
}

// This signature is the hook GoogleTest uses to print a value in a failed assertion. The int casts
// show character fields as numbers, so a zero byte stays visible.
void PrintTo(const CTarv5Trade &t, std::ostream *os) {
  *os << "{Price=" << t.Price << " Volume=" << t.Volume << " Time=" << t.Time << " Mc=" << int(t.MarketCenter)
      << " Cond=" << int(t.SaleCondition) << " Flags=" << int(t.TradeFlags) << " Extra=" << t.ExtraCode << "/'"
      << t.ExtraText << "' Total=" << t.TotalVolume << " Last=" << t.LastPrice << " Orig=" << t.OrigPrice << "/"
      << t.OrigVolume << "/" << t.OrigTime << "}";
}

void PrintTo(const CTarv5QuoteData &q, std::ostream *os) {
  *os << "{Mc=" << int(q.MarketCenter) << " Cond=" << int(q.Condition) << " " << q.Price1 << "x" << q.Size1 << " "
      << q.Price2 << "x" << q.Size2 << " Time=" << q.Time << " Extra=" << q.ExtraCode << "}";
}

void PrintTo(const CTarv5BestQuoteData &q, std::ostream *os) {
  *os << "{Mc=" << int(q.MarketCenter) << " Cond=" << int(q.Condition) << " " << q.Price << "x" << q.Size
      << " Time=" << q.Time << " Extra=" << q.ExtraCode << "}";
}

void PrintTo(const CTarv5IntervalData &q, std::ostream *os) {
  *os << "{Key=" << q.Key << " " << q.IntervalPrice1 << "/" << q.IntervalPrice2 << "/" << q.IntervalPrice3 << "/"
      << q.IntervalPrice4 << " n=" << q.IntervalCount1 << "/" << q.IntervalCount2 << " x=" << q.IntervalExtra << "}";
}

} // namespace dov
