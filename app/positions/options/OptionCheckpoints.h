#pragma once
// The option analytics' checkpoint files as texts: the four readers that
// LoadCheckpoints runs over the files' contents and the two writers whose
// texts SaveCheckpoints puts in place. The readers take any text: a line,
// item or number they cannot use is skipped with a trace line, and what was
// read before it stays.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Types.h"

namespace qel {

class COptionPositions;

// What the volatility reader needs of today: New York's date, whether the
// month's third Friday is past and the prefix of this month's series.
struct CheckpointDay {
  int year = 0;
  int month = 0; // 1..12
  int day = 0;
  bool pastThirdFriday = false;
  std::string monthPrefix; // "JAN24_"
};
// False for a date outside the calendar.
bool MakeCheckpointDay(int year, int month, int day, CheckpointDay &out);
// From the Saturday after the month's third Friday on.
bool IsPastThirdFriday(int year, int month, int day);

// "month/day/year" as an OLE date; false (nothing written) for anything else.
bool ReadSlashDate(std::string_view text, double &oleDate);

// Readers. `today` is New York's day at midnight as an OLE date.
void ReadRatesAndDividendsText(COptionPositions &store, std::string_view text, double today);
void ReadVolatilityText(COptionPositions &store, std::string_view text, const CheckpointDay &today);
void ReadBidAskSizeText(COptionPositions &store, std::string_view text);
void ReadQuoteFormulaText(COptionPositions &store, std::string_view text);

// Writers: lines end in CR LF.
std::string FormatRatesAndDividendsText(const COptionPositions &store);
std::string FormatVolatilityText(const COptionPositions &store);

} // namespace qel
