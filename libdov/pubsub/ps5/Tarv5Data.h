#pragma once
// The time-and-sales state of one symbol as generation 5 carries it: the last
// trade (with its summary and, for a cancel or correction, the trade it
// refers to), the two sides of the best quote and one two-sided quote per
// exchange. A topic decodes every live item into its one record; historical
// replies are decoded item by item into a scratch record of the same kind.
// Decode never reads past the message and never throws: a short item returns
// false with the fields of its kind cleared.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <string_view>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov {

// Data types of topic data items; from 128 up the items of historical replies.
enum : uint8_t {
  kTarv5Trade = 1,
  kTarv5Quote = 2,
  kTarv5TradeSummary = 3,
  kTarv5BestQuoteA = 4,
  kTarv5BestQuoteB = 5,
  kTarv5BestQuoteBoth = 6,
  kTarv5Summary = 7,
  kTarv5Cancel = 8,
  kTarv5Correction = 9,
  kTarv5HistoricalTrades = 128,
  kTarv5HistoricalQuotes = 129,
  kTarv5Intervals1 = 130,
  kTarv5Intervals2 = 131,
  kTarv5Intervals3 = 132,
  kTarv5RequestComplete = 136,
  kTarv5RequestComplete2 = 137,
};

// The trade part of a record: what the trade callbacks receive.
struct CTarv5Trade {
  double Price = 0;
  uint32_t Volume = 0;
  uint32_t Time = 0;
  uint16_t ExtraCode = 0;
  char MarketCenter = 0;
  char SaleCondition = 0;
  std::string ExtraText;
  uint8_t TradeFlags = 0;
  double SummaryPrice1 = 0;
  double SummaryPrice2 = 0;
  double SummaryPrice3 = 0;
  double SummaryPrice4 = 0;
  double LastPrice = 0;
  double OrigPrice = 0;
  uint32_t TotalVolume = 0;
  uint32_t OrigVolume = 0;
  uint32_t OrigTime = 0;
  uint16_t OrigExtraCode = 0;
  char OrigMarketCenter = 0;
  char OrigSaleCondition = 0;
  std::string OrigExtraText;
  bool operator==(const CTarv5Trade &) const = default;
};

// One exchange's two-sided quote; the two prices and sizes stay in the
// order the server sends them.
struct CTarv5QuoteData {
  char Condition = 0;
  char MarketCenter = 0;
  double Price1 = 0;
  double Price2 = 0;
  uint32_t Size1 = 0;
  uint32_t Size2 = 0;
  uint32_t Time = 0;
  uint16_t ExtraCode = 0;
  bool operator==(const CTarv5QuoteData &) const = default;
};

// One side of the best quote.
struct CTarv5BestQuoteData {
  char MarketCenter = 0;
  char Condition = 0;
  double Price = 0;
  uint32_t Size = 0;
  uint32_t Time = 0;
  uint16_t ExtraCode = 0;
  bool operator==(const CTarv5BestQuoteData &) const = default;
};

// One interval of a historical interval reply.
struct CTarv5IntervalData {
  uint16_t Key = 0;
  double IntervalPrice1 = 0;
  double IntervalPrice2 = 0;
  double IntervalPrice3 = 0;
  double IntervalPrice4 = 0;
  uint64_t IntervalCount1 = 0;
  uint64_t IntervalCount2 = 0;
  double IntervalExtra = 0;
  bool operator==(const CTarv5IntervalData &) const = default;
  // The fields as every reader takes a bar: price 1 the open, price 2 the
  // close, price 3 the high, price 4 the low, the first count the volume,
  // the extra number the traded value, the key the bar's minute after
  // midnight.
  double Open() const { return IntervalPrice1; }
  double Close() const { return IntervalPrice2; }
  double High() const { return IntervalPrice3; }
  double Low() const { return IntervalPrice4; }
  uint64_t Volume() const { return IntervalCount1; }
  double TradedValue() const { return IntervalExtra; }
  uint16_t Minute() const { return Key; }
  // The 2-byte key, then a counted string holding the four prices, the two
  // counts and, optionally, the extra number.
  bool Decode(BinaryMessageReader &reader);
  // The inverse, for servers and tests.
  void Encode(std::string &out) const;
};

class CTarv5Data : public CTarv5Trade {
public:
  explicit CTarv5Data(std::string_view symbol = {});

  std::string Symbol;
  CTarv5BestQuoteData BestQuoteA;
  CTarv5BestQuoteData BestQuoteB;
  std::map<uint8_t, CTarv5QuoteData> Quotes;
  uint8_t TradeIndicator = 255;
  uint8_t LastType = 0;
  uint8_t LastQuoteKey = 0;
  bool IsOption = false;

  const CTarv5Trade &Trade() const { return *this; }
  // Zeroes every value (the quote keys stay), TradeIndicator 255, LastType
  // and LastQuoteKey 0; the symbol and the texts are kept.
  void Reset();
  // Reads the fields of the data type from the reader, positioned after the
  // item's header (symbol, type and market center byte). An item with a
  // price outside 0 to kMaxQuotePrice is refused (logged) and changes nothing.
  bool Decode(uint8_t data_type, uint8_t market_center, BinaryMessageReader &reader);
  // Appends the symbol, LastType and the fields of LastType in the layout
  // Decode reads (the header is written even when it then fails).
  bool Encode(std::string &out) const;

private:
  bool DecodeItem(uint8_t data_type, uint8_t market_center, BinaryMessageReader &reader);
};

// An option symbol carries "_CALL_" or "_PUT_".
bool IsTarv5OptionSymbol(std::string_view symbol);

void PrintTo(const CTarv5Trade &t, std::ostream *os);
void PrintTo(const CTarv5QuoteData &q, std::ostream *os);
void PrintTo(const CTarv5BestQuoteData &q, std::ostream *os);
void PrintTo(const CTarv5IntervalData &q, std::ostream *os);

} // namespace dov
