/*
 * Loads the option settings of a COptionPositions store from four text files and writes two of
 * them, rates with dividends and volatilities, back. ReadText fetches a whole file,
 * CheckpointLines cuts it into lines, and the helpers split a line into its group and items, whose
 * values go into the store's rows and records. A malformed piece is skipped, mostly with a log
 * line, and the rest of the file still counts. The readers and the Format functions share one text
 * layout, so a change to one needs the same change in the other. LoadCheckpoints builds the paths
 * that SaveCheckpoints later requires.
 */
#include "app/positions/options/OptionCheckpoints.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include <fmt/printf.h>

#include "app/marketdata/securities/AtomicFile.h"
#include "app/positions/options/OptionAnalyticsHost.h"
#include "app/positions/options/OptionPositions.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/OleDate.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr const char *kCheckpointSource = "OptionPositions";
// Both written and recognised through this constant; with another spelling, the flag in files
// already saved would be passed over without a log line.
constexpr const char *kUseDefaultRates = "USE_DEFAULT_INTEREST_RATES";
// Indexed by month - 1. The names go into the month prefix that is searched for in row keys, so
// they must be spelled as the keys spell them.
constexpr const char *kCheckpointMonths[12] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                               "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
// The files were always read in lines of at most this many characters.
constexpr size_t kMaxCheckpointLine = 4095;
// A group of the volatility file goes on a new line every so many rows.
constexpr size_t kRowsPerVolatilityLine = 20;

// A fixed set instead of isspace, whose answer depends on the locale and which is undefined for
// negative char values.
bool IsTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The file's lines with their trailing blanks stripped, so that LF, CR LF
// and CR CR LF endings read alike; empty lines stay (the rates file counts
// them). A line too long for the old reader is refused whole rather than
// read in pieces that would each pass for a line.
std::vector<std::string_view> CheckpointLines(std::string_view text, const char *file) {
  // The views point into `text`, so the caller's string must stay alive and unchanged while the
  // lines are in use.
  std::vector<std::string_view> lines;
  size_t start = 0;
  // A closing line break adds no empty line at the end: "a\n" gives one line.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && IsTrailingBlank(line.back()))
      line.remove_suffix(1);
    // Measured after the stripping, so trailing blanks do not count towards the limit.
    if (line.size() > kMaxCheckpointLine) {
      BugOutLog(2, kCheckpointSource, __LINE__,
                "COptionPositions::LoadCheckpoints() %s: a line of %zu characters skipped", file, line.size());
      // Emptied but still added, which keeps the line count right: an overlong first line of the
      // rates file must not let a stock line move up into its place.
      line = {};
    }
    lines.push_back(line);
  }
  return lines;
}

// Pieces between the separators; empty pieces are dropped, as the old
// tokenizer dropped them.
std::vector<std::string_view> Tokens(std::string_view text, char separator) {
  // "A||B|" gives "A" and "B"; an empty text gives no tokens.
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string_view::npos)
      end = text.size();
    if (end > start)
      tokens.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tokens;
}

// A token "left right" split at its first space; false when the space is
// missing, first, or last.
bool SplitAtSpace(std::string_view token, std::string_view &left, std::string_view &right) {
  // Only the first space splits; further spaces stay in `right` and are left to the number reader.
  const size_t space = token.find(' ');
  if (space == std::string_view::npos || space == 0 || space + 1 >= token.size())
    return false;
  left = token.substr(0, space);
  right = token.substr(space + 1);
  return true;
}

void LogRefused(const char *what, std::string_view text, const dov::NumberError &error) {
  // A view has no terminating zero, so the precision is what bounds the read; it takes an int,
  // hence the cast. At most 80 characters of the text are logged.
  BugOutLog(2, kCheckpointSource, __LINE__, "COptionPositions::LoadCheckpoints() %s '%.*s' skipped: %s", what,
            static_cast<int>(std::min<size_t>(text.size(), 80)), text.data(), error.Describe().c_str());
}

void LogSkipped(const char *what, std::string_view text) {
  BugOutLog(2, kCheckpointSource, __LINE__, "COptionPositions::LoadCheckpoints() %s '%.*s' skipped", what,
            static_cast<int>(std::min<size_t>(text.size(), 80)), text.data());
}

// A group line: customer key, "|", underlying, "|"; the rest is returned.
COptionPositionEntries *GroupOf(COptionPositions &store, std::string_view line, std::string_view &rest) {
  // "ACC1|XYZ|K 25" gives customer "ACC1", underlying "XYZ" and the rest "K 25". An empty customer
  // or underlying, or a missing second bar, gives null. As `rest` may already be set when a lookup
  // then fails, it means something only with a non-null result.
  const size_t first = line.find('|');
  const size_t second = first == std::string_view::npos ? std::string_view::npos : line.find('|', first + 1);
  if (first == 0 || second == std::string_view::npos || second == first + 1)
    return nullptr;
  rest = line.substr(second + 1);
  CCustOptionPositions *customer = store.CustOptionPositions(std::string(line.substr(0, first)));
  return customer ? customer->OptionPositionEntries(std::string(line.substr(first + 1, second - first - 1))) : nullptr;
}

// The items of a group line: separated by "|", the last one with or
// without its closing "|".
std::vector<std::string_view> Items(std::string_view rest) { return Tokens(rest, '|'); }

// The whole file; false when it cannot be opened or read (a folder, a FIFO
// or a file past the bound of a checkpoint among them).
bool ReadText(const std::string &path, std::string &text) {
  // One line per option position or series of the day: far below this.
  static constexpr plat::UserFileBounds kCheckpointFile{
      .kind = "option checkpoint", .maxBytes = 64 << 20, .maxItems = 1'000'000};
  // The size bound of 64 MiB is handed to the reader; the bound on lines is checked here once the
  // text is in memory.
  plat::UserFileText file = plat::ReadUserFile(path, kCheckpointFile);
  const bool overBound = file && plat::LineCount(*file.text) > kCheckpointFile.maxItems;
  if (!file || overBound) {
    // A file that does not exist is passed over without a log line, since a store may have no
    // checkpoint yet. Other failures are logged. In both cases `text` keeps its former content, so
    // callers may use it only after true.
    if (overBound || file.error != ENOENT)
      BugOutLog(1, kCheckpointSource, __LINE__, "COptionPositions::LoadCheckpoints() %s",
                overBound ? plat::ItemBoundRefusal(path, kCheckpointFile).c_str() : file.refusal.c_str());
    return false;
  }
  text = std::move(*file.text);
  return true;
}

// A failed write is logged and not reported to the caller, so SaveCheckpoints still goes on to the
// next file and to its clean-up.
void WriteCheckpoint(const std::string &path, const std::string &text) {
  // The old file stays whole until the new one is.
  if (!WriteFileAtomically(path, text))
    BugOutLog(1, kCheckpointSource, __LINE__,
              "COptionPositions::SaveCheckpoints() Cannot write '%s'; kept the old file", path.c_str());
}

// Expired series are dropped from the volatility file as it is read.
bool IsExpiredRow(COptionPositions &store, const std::string &rowKey, const CheckpointDay &today) {
  // Once the third Friday is past, a series of the current month is judged by its exact expiry
  // from the host. On 20 January 2024 the prefix is "JAN24_", and an expiry of 20240119 splits
  // into day 19, month 1 and year 2024; 19 < 20, so the row is dropped. Comparing days is enough
  // because the month is already the same. Without a usable date the month rule below decides, and
  // it keeps the current month.
  if (today.pastThirdFriday && rowKey.find(today.monthPrefix) != std::string::npos) {
    const int32_t expiry = store.Host().GetOptionExpirationDate(rowKey);
    const int day = expiry % 100;
    const int month = (expiry / 100) % 100;
    const int year = expiry / 10000;
    if (expiry > 0 && day != 0 && month != 0 && year != 0)
      return day < today.day;
  }
  // The month rule needs exactly five characters between the first two underscores, such as
  // "DEC23". A key of another shape counts as not expired, so its volatility is kept.
  const size_t a = rowKey.find('_');
  const size_t b = a == std::string::npos ? std::string::npos : rowKey.find('_', a + 1);
  if (b == std::string::npos || b - a - 1 != 5)
    return false;
  const std::string_view date = std::string_view(rowKey).substr(a + 1, 5);
  // The two digits after the month name. A year that cannot be read, or 00, leaves the row in
  // place.
  const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(date.substr(3), "expiry year", 0, 99);
  if (!year || *year == 0)
    return false;
  const auto month = store.Months().find(std::string(date.substr(0, 3)));
  if (month == store.Months().end())
    return false;
  const int fullYear = *year + 2000;
  // Strictly earlier months only: in January 2024 "DEC23" is expired and "JAN24" is not.
  return fullYear < today.year || (fullYear == today.year && month->second < today.month);
}

} // namespace

// ---- dates ----

bool IsPastThirdFriday(int year, int month, int day) {
  // Starts from the first of the month, so `day` itself is not checked here; MakeCheckpointDay
  // refuses an impossible date before it calls this.
  double first = 0;
  if (!dov::OleDateFromCalendar(year, month, 1, first))
    return false;
  // OLE day 0 (30 December 1899) was a Saturday; Friday is 6 days on.
  const int64_t firstDay = static_cast<int64_t>(std::floor(first));
  // The second remainder keeps the result within 0 to 6 for day numbers below zero, that is, dates
  // before the OLE epoch.
  int weekday = static_cast<int>(((firstDay % 7) + 7) % 7); // 0 Saturday .. 6 Friday
  int fridays = 0;
  // Walks the month up to `day`, counting Fridays. January 2024 begins on a Monday, so its Fridays
  // are the 5th, 12th and 19th: the 19th itself still answers false, the 20th and later days true.
  for (int d = 1; d <= day; ++d, weekday = (weekday + 1) % 7) {
    if (weekday == 6)
      ++fridays;
    else if (fridays >= 3)
      return true;
  }
  return false;
}

// The calendar check comes first because month - 1 indexes the month names below. On failure `out`
// is left untouched.
bool MakeCheckpointDay(int year, int month, int day, CheckpointDay &out) {
  double date = 0;
  if (!dov::OleDateFromCalendar(year, month, day, date))
    return false;
  out.year = year;
  out.month = month;
  out.day = day;
  out.pastThirdFriday = IsPastThirdFriday(year, month, day);
  // The year is cut to two digits with a leading zero, so January 2005 gives "JAN05_". The
  // underscore ties the match to the end of a key's date part.
  out.monthPrefix = fmt::sprintf("%s%02u_", kCheckpointMonths[month - 1], static_cast<unsigned>(year % 100));
  return true;
}

// Month, day and full year, as FormatRatesAndDividendsText writes them. A two-digit year is
// refused: "1/15/24" fails the range that starts at 1601.
bool ReadSlashDate(std::string_view text, double &oleDate) {
  const size_t first = text.find('/');
  const size_t second = first == std::string_view::npos ? std::string_view::npos : text.find('/', first + 1);
  if (second == std::string_view::npos)
    return false;
  const dov::NumberOr<int32_t> month = dov::ReadInt32InRange(text.substr(0, first), "month", 1, 12);
  const dov::NumberOr<int32_t> day = dov::ReadInt32InRange(text.substr(first + 1, second - first - 1), "day", 1, 31);
  const dov::NumberOr<int32_t> year = dov::ReadInt32InRange(text.substr(second + 1), "year", 1601, 9999);
  return month && day && year && dov::OleDateFromCalendar(*year, *month, *day, oleDate);
}

// ---- readers ----

void ReadRatesAndDividendsText(COptionPositions &store, std::string_view text, double today) {
  // The first line holds the rate curve as "days rate" points, such as "30 5.25|90 5.4", with an
  // optional flag; further lines hold a stock and its dividends, such as "XYZ|3/15/2024 0.5".
  const std::vector<std::string_view> lines = CheckpointLines(text, COptionPositions::kRatesFile);
  // Goes by index because position gives a line its meaning: with no rates saved the first line is
  // empty, and the next one must still be read as a stock.
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string_view line = lines[n];
    if (line.empty())
      continue;
    const std::vector<std::string_view> tokens = Tokens(line, '|');
    if (n == 0) {
      for (std::string_view token : tokens) {
        std::string_view daysText, rateText;
        // A token without a space can only be the default-rates flag; other such tokens are
        // ignored.
        if (token.find(' ') == std::string_view::npos) {
          if (token == kUseDefaultRates)
            store.SetUseDefaultInterestRates(true);
          continue;
        }
        if (!SplitAtSpace(token, daysText, rateText))
          continue;
        const dov::NumberOr<uint32_t> days = dov::ReadUInt32(daysText, "rate days");
        const dov::NumberOr<double> rate = dov::ReadPrice(rateText, "interest rate");
        if (!days || !rate) {
          LogRefused("rate point", token, days ? rate.error() : days.error());
          continue;
        }
        // A rate of zero or below is a rate (a market at or under zero).
        if (*days > 0) {
          // A point for zero days is ignored. An accepted point turns the default rates off, so
          // the order of the tokens decides: the flag holds only when no valid point follows it.
          store.SetInterestRatePoint(*days, *rate);
          store.SetUseDefaultInterestRates(false);
        }
      }
      continue;
    }
    if (tokens.empty())
      continue;
    C_Dividends *record = store.Get_StockDividends(std::string(tokens[0]));
    if (!record)
      continue;
    // Advances only for accepted dividends, so past or refused ones leave no gap between the
    // slots.
    int slot = 0;
    for (size_t t = 1; t < tokens.size(); ++t) {
      std::string_view dateText, amountText;
      if (!SplitAtSpace(tokens[t], dateText, amountText))
        continue;
      const dov::NumberOr<double> amount = dov::ReadPrice(amountText, "dividend amount");
      if (!amount) {
        LogRefused("dividend", tokens[t], amount.error());
        continue;
      }
      if (*amount <= 0)
        continue;
      double date = 0;
      if (!ReadSlashDate(dateText, date)) {
        LogSkipped("dividend date", tokens[t]);
        continue;
      }
      // A dividend dated today is still kept. The slot check stops the filling at the end of the
      // record; dividends beyond it are dropped without a log line.
      if (date < today || slot >= C_Dividends::kSlots)
        continue;
      record->SetDividend(slot++, date, *amount);
    }
  }
}

void ReadVolatilityText(COptionPositions &store, std::string_view text, const CheckpointDay &today) {
  for (std::string_view line : CheckpointLines(text, COptionPositions::kVolatilityFile)) {
    if (line.empty())
      continue;
    std::string_view rest;
    // Each line names its own group, so a group may go on over several lines and a bad line costs
    // only its own items.
    COptionPositionEntries *entries = GroupOf(store, line, rest);
    if (!entries) {
      LogSkipped("volatility line", line);
      continue;
    }
    for (std::string_view item : Items(rest)) {
      std::string_view keyText, volatilityText;
      if (!SplitAtSpace(item, keyText, volatilityText))
        continue;
      const dov::NumberOr<double> volatility = dov::ReadPrice(volatilityText, "volatility");
      if (!volatility) {
        LogRefused("volatility", item, volatility.error());
        continue;
      }
      const std::string key(keyText);
      // Tested before the row is looked up, so neither an expired series nor a volatility of zero
      // or below reaches PositionEntry.
      if (*volatility <= 0 || IsExpiredRow(store, key, today))
        continue;
      if (CPositionEntry *row = entries->PositionEntry(key))
        row->SetOwnVolatility(*volatility);
    }
  }
}

void ReadBidAskSizeText(COptionPositions &store, std::string_view text) {
  for (std::string_view line : CheckpointLines(text, COptionPositions::kBidAskSizeFile)) {
    if (line.empty())
      continue;
    std::string_view rest;
    COptionPositionEntries *entries = GroupOf(store, line, rest);
    if (!entries) {
      LogSkipped("bid/ask line", line);
      continue;
    }
    for (std::string_view item : Items(rest)) {
      // Fields go one space apart; an item cut short sets what it has.
      std::vector<std::string_view> fields;
      size_t start = 0;
      // At most eleven fields: the row key, four volatilities, four sizes and two settings;
      // anything after them is ignored. Unlike Tokens this keeps an empty field between two
      // spaces, as dropping it would shift the later values into the wrong places.
      while (fields.size() < 11) {
        const size_t space = item.find(' ', start);
        fields.push_back(item.substr(start, space == std::string_view::npos ? std::string_view::npos : space - start));
        if (space == std::string_view::npos || space + 1 >= item.size())
          break;
        start = space + 1;
      }
      CPositionEntry *row = entries->PositionEntry(std::string(fields[0]));
      if (!row)
        continue;
      for (size_t f = 1; f < fields.size(); ++f) {
        const std::string_view field = fields[f];
        if (f <= 4) {
          const size_t v = f - 1;
          // A field starting with "D" marks the volatility as default and leaves the stored number
          // alone; a readable number clears the mark again.
          if (!field.empty() && field[0] == 'D') {
            row->m_bidAskDefault[v] = true;
            continue;
          }
          const dov::NumberOr<double> value = dov::ReadPrice(field, "bid/ask volatility");
          if (!value) {
            LogRefused("bid/ask volatility", field, value.error());
            continue;
          }
          row->m_bidAskVolatility[v] = *value;
          row->m_bidAskDefault[v] = false;
          continue;
        }
        const dov::NumberOr<int32_t> number = dov::ReadInt32(field, f <= 8 ? "bid/ask size" : "bid/ask setting");
        // A refused number costs only its own field; the item's other fields are still applied.
        if (!number) {
          LogRefused(f <= 8 ? "bid/ask size" : "bid/ask setting", field, number.error());
          continue;
        }
        if (f <= 8) {
          // Fields 5 to 8 become sizes 0 to 3, and both arrays are set so that they agree after
          // loading. Fields 9 and 10 become settings 0 and 1.
          row->m_sizes[f - 5] = *number;
          row->m_sizesCopy[f - 5] = *number;
        } else {
          row->m_settings[f - 9] = *number;
        }
      }
    }
  }
}

void ReadQuoteFormulaText(COptionPositions &store, std::string_view text) {
  // Carries the group from its header line to the formula lines that follow, so here the order of
  // the lines matters, unlike in the volatility file.
  COptionPositionEntries *group = nullptr;
  for (std::string_view line : CheckpointLines(text, COptionPositions::kFormulaFile)) {
    if (line.empty())
      continue;
    // A header starts with a bar, as in "|ACC1|XYZ|"; with that bar removed it has the shape
    // GroupOf expects.
    if (line[0] == '|') {
      std::string_view rest;
      if (COptionPositionEntries *found = GroupOf(store, line.substr(1), rest))
        group = found;
      continue;
    }
    if (!group)
      continue;
    // A formula line is key, slot, formula and size, each closed by a bar: "K|2|A+B|10|" sets
    // formula 2 of row K to "A+B" and its size to 10. A missing bar passes npos down the chain, so
    // testing p4 covers them all.
    const size_t p1 = line.find('|');
    const size_t p2 = p1 == std::string_view::npos ? p1 : line.find('|', p1 + 1);
    const size_t p3 = p2 == std::string_view::npos ? p2 : line.find('|', p2 + 1);
    const size_t p4 = p3 == std::string_view::npos ? p3 : line.find('|', p3 + 1);
    if (p4 == std::string_view::npos || p1 == 0 || p2 == p1 + 1 || p3 == p2 + 1) {
      LogSkipped("formula line", line);
      continue;
    }
    // The slot indexes the formulas and the sizes, hence the range of 0 to 3. Both numbers are
    // checked before the row is touched, so it gets formula and size together or neither.
    const dov::NumberOr<int32_t> slot = dov::ReadInt32InRange(line.substr(p1 + 1, p2 - p1 - 1), "formula slot", 0, 3);
    const dov::NumberOr<int32_t> size = dov::ReadInt32(line.substr(p3 + 1, p4 - p3 - 1), "formula size");
    if (!slot || !size) {
      LogRefused("formula line", line, slot ? size.error() : slot.error());
      continue;
    }
    CPositionEntry *row = group->PositionEntry(std::string(line.substr(0, p1)));
    if (!row)
      continue;
    row->m_formulas[*slot] = std::string(line.substr(p2 + 1, p3 - p2 - 1));
    // LoadCheckpoints reads this file after the bid/ask file, so for a slot with a formula the
    // size given here wins.
    row->m_sizes[*slot] = *size;
    row->m_sizesCopy[*slot] = *size;
  }
}

// ---- writers ----

std::string FormatRatesAndDividendsText(const COptionPositions &store) {
  std::string text;
  bool first = true;
  for (const auto &[days, rate] : store.InterestRateCurve()) {
    if (!first)
      text += "|";
    first = false;
    // %lf writes six decimals: 5.25 goes out as 5.250000.
    text += fmt::sprintf("%lu %lf", static_cast<unsigned long>(days), rate);
  }
  // The flag must come after the points, because reading a point turns the default rates off. The
  // leading bar does no harm when there are no points, as the reader drops empty pieces.
  if (store.UsesDefaultInterestRates())
    text += std::string("|") + kUseDefaultRates;
  // Written even when there are no rates; otherwise the first stock would be read as the rate
  // curve.
  text += "\r\n";
  for (const auto &[stock, record] : store.Dividends()) {
    if (stock.empty() || !record || store.HasFeedDividends(stock))
      continue;
    text += stock;
    for (const C_Dividends::Slot &slot : record->m_slots) {
      plat::SystemTime date;
      // Unused slots and dates that cannot be converted are left out, so after the next load the
      // dividends stand packed from slot 0.
      if (slot.date > 0 && slot.amount > 0 && dov::CalendarFromOleDate(slot.date, date))
        text += fmt::sprintf("|%u/%u/%u %lf", static_cast<unsigned>(date.wMonth), static_cast<unsigned>(date.wDay),
                             static_cast<unsigned>(date.wYear), slot.amount);
    }
    text += "\r\n";
  }
  return text;
}

std::string FormatVolatilityText(const COptionPositions &store) {
  std::string text;
  for (const auto &[key, customer] : store.Customers()) {
    if (key.empty() || !customer)
      continue;
    for (const auto &[underlying, entries] : customer->m_underlyings) {
      if (underlying.empty() || !entries)
        continue;
      size_t written = 0;
      for (const auto &[rowKey, row] : entries->m_rowsByKey) {
        // Rows on the default volatility are not written; only a volatility of the row's own is
        // worth restoring.
        if (rowKey.empty() || !row || row->m_defaultVolatility)
          continue;
        ++written;
        // The first row opens the group's line, and the 20th, 40th and so on start a new one: rows
        // 1 to 19 share the first line, 20 to 39 the second. A new line repeats customer and
        // underlying because the reader takes each line by itself, and short lines stay clear of
        // kMaxCheckpointLine, past which a whole line is lost.
        if (written == 1)
          text += fmt::sprintf("%s|%s|%s %lf", key, underlying, rowKey, row->m_volatility);
        else if (written % kRowsPerVolatilityLine == 0)
          text += fmt::sprintf("\r\n%s|%s|%s %lf", key, underlying, rowKey, row->m_volatility);
        else
          text += fmt::sprintf("|%s %lf", rowKey, row->m_volatility);
      }
      // A group with nothing to save leaves no line at all.
      if (written > 0)
        text += "\r\n";
    }
  }
  return text;
}

// ---- the store's load and save ----

void COptionPositions::BuildCheckpointPaths() {
  // An empty folder gets no slash, so the paths stay relative instead of pointing at the root
  // directory.
  std::string folder = m_folder;
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  m_ratesPath = folder + kRatesFile;
  m_volatilityPath = folder + kVolatilityFile;
  m_bidAskSizePath = folder + kBidAskSizeFile;
  m_formulaPath = folder + kFormulaFile;
}

void COptionPositions::LoadCheckpoints() {
  const double today = dov::GetNewYorkOleDay();
  BuildCheckpointPaths();
  // One buffer serves the four files in turn. Each reader has finished with its views into it
  // before the next ReadText replaces the text.
  std::string text;
  if (ReadText(m_ratesPath, text))
    ReadRatesAndDividendsText(*this, text, today);

  plat::SystemTime now;
  CheckpointDay day;
  // The expiry test needs today's date in New York; when it cannot be told, the volatility file is
  // not applied at all.
  if (ReadText(m_volatilityPath, text) && dov::CalendarFromOleDate(dov::GetNewYorkOleDate(), now) &&
      MakeCheckpointDay(now.wYear, now.wMonth, now.wDay, day))
    ReadVolatilityText(*this, text, day);
  // Runs whether or not the files could be read; SaveCheckpoints ends the subscription.
  SubscribeRateSymbols();
  if (ReadText(m_bidAskSizePath, text))
    ReadBidAskSizeText(*this, text);
  if (ReadText(m_formulaPath, text))
    ReadQuoteFormulaText(*this, text);
}

void COptionPositions::SaveCheckpoints() {
  // Only a run that read the files writes them back: a run that never used
  // the analytics leaves them as the last one wrote them.
  if (m_loaded && !m_ratesPath.empty()) {
    WriteCheckpoint(m_ratesPath, FormatRatesAndDividendsText(*this));
    WriteCheckpoint(m_volatilityPath, FormatVolatilityText(*this));
  }
  // Comes after the writing, since the rates file is formatted from this store. The clearing and
  // the unsubscribing also happen when nothing was written.
  m_dividends.clear();
  m_curve.clear();
  UnsubscribeRateSymbols();
}

} // namespace qel
