#pragma once
// One row of a time-and-sales list (a trade, an exchange's quote, one side of
// the best quote, or a marker of a history cut short), the rows of one second,
// the texts of a row's columns and of its export line, and the names of the
// trade and quote condition letters.
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "libdov/pubsub/ps5/Tarv5Data.h"

namespace qel {

enum TimeAndSalesRowFlags : uint16_t {
  ROW_QUOTE = 0x0001,
  ROW_ASK = 0x0002,
  ROW_BID = 0x0004,
  ROW_CANCELLED = 0x0008,
  ROW_ELIGIBLE = 0x0010,
  ROW_LISTED = 0x0020,
  ROW_SHOWN = 0x0040,
  ROW_MARKER = 0x0080,
  ROW_OPTION = 0x0100,
  ROW_UNDERLYING = 0x0200,
};

// Windows colour values (red in the lowest byte).
inline constexpr uint32_t kTimeAndSalesGray = 0xC0C0C0;
inline constexpr uint32_t kTimeAndSalesBlue = 0xF1CAA6;
inline constexpr uint32_t kTimeAndSalesGreen = 0xC0DCC0;
inline constexpr uint32_t kTimeAndSalesRed = 0x0000FF;

// The feed's eligible bit of a trade's flags.
inline constexpr uint8_t kTradeEligibleBit = 0x10;

// hhmmss with minutes and seconds above 59 read as 59.
uint32_t ClampTimeOfDay(uint32_t hhmmss);
// A clamped time a row can hold: hours 0 to 23.
bool IsTimeOfDay(uint32_t hhmmss);
// hhmmss moved by a number of seconds; never below 0.
uint32_t AddSecondsToTimeOfDay(uint32_t hhmmss, int seconds);

struct TimeAndSalesRow {
  double priceA = 0;
  double priceB = 0;
  uint32_t sizeA = 0;
  uint32_t sizeB = 0;
  uint32_t color = kTimeAndSalesGray;
  uint16_t flags = 0;
  char condA = 0;
  char marketCenterA = 0;
  char condB = 0;
  char marketCenterB = 0;
  std::string conditionText;
  uint8_t tick = 255;
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  int16_t millisecond = 0;

  bool operator==(const TimeAndSalesRow &) const = default;

  bool Is(uint16_t flag) const { return (flags & flag) != 0; }
  // The caller has checked the time with IsTimeOfDay.
  void SetTime(uint32_t hhmmss, uint16_t ms);
  uint32_t Time() const { return hour * 10000u + minute * 100u + second; }
  struct Trade {
    uint32_t time = 0;
    uint16_t millisecond = 0;
    double price = 0;
    uint32_t size = 0;
    char marketCenter = 0;
    char saleCondition = 0;
    uint8_t tick = 255;
    bool eligible = false;
    bool listed = false;
    bool option = false;
    std::string conditions;
    bool underlying = false;
  };
  void SetTrade(const Trade &t, uint32_t backColor);
  void SetQuote(const dov::CTarv5QuoteData &q, uint32_t time, bool listed);
  // Side 'A' or 'B'.
  void SetBestQuote(const dov::CTarv5BestQuoteData &q, uint32_t time, char side, bool listed);
  // Column 0 Time, 1 Exch, 2 Price, 3 Underlying, 4 Size, 5 Cond; "" beyond.
  std::string FormatColumn(int column) const;
};

void PrintTo(const TimeAndSalesRow &row, std::ostream *os);

// The rows of one second in arrival order; the buckets own them.
struct SecondBucket {
  std::vector<std::unique_ptr<TimeAndSalesRow>> trades; // trade rows and trade markers
  std::vector<std::unique_ptr<TimeAndSalesRow>> quotes; // quote rows and quote markers

  // The exchange quote equals the last quote row of the second.
  bool IsRepeatQuote(const dov::CTarv5QuoteData &q) const;
  // Puts one side of the best quote into the last quote row when that row
  // lacks the side or already holds the same one; false when it did not.
  bool MergeBestQuote(const dov::CTarv5BestQuoteData &q, char side);
  size_t TradeRowCount() const;
};

// Trade and quote condition names; "" for a letter the table lacks.
const char *GetTradeConditionName(char letter, bool listed, bool option);
const char *GetQuoteConditionName(char letter, bool listed);

// The exchange name of an option row's letter ("N/A" for an unknown one).
const char *GetOptionExchangeName(char letter);

// The row's line of a clipboard copy or file export, ending in CR LF.
void AppendExportLine(const TimeAndSalesRow &row, std::string &out);

} // namespace qel
