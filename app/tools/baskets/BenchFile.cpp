/*
 * Turns a basket into the text of a bench file and back, and decides from a file's age whether it
 * is loaded, left or deleted. Writing first settles the basket's key, name, weighting, side and
 * figures, then formats the text and puts it on disk in one atomic step. Loading bounds the file's
 * size, then applies the text line by line: known header words go to the basket's setters, and
 * other lines are parsed as item rows. Writer and reader must agree on the header words, the field
 * order of a row and the line length limit, so a change to one needs the same change in the other.
 * The age decision works without a basket, from a date picked out of the text alone. No state is
 * kept here between calls; results go into the basket or the return value.
 */
#include "app/tools/baskets/BenchFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <sstream>
#include <vector>

#include <fmt/printf.h>

#include "app/marketdata/securities/AtomicFile.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr const char *kBenchFileSource = "BenchFile.cpp";
// A bench file holds a header and one line per basket item (see the basket
// template's bound).
constexpr plat::UserFileBounds kBenchFileBounds{.kind = "bench file", .maxBytes = 4 << 20, .maxItems = 20'100};
// File times count 100-nanosecond ticks, so a day is 24 * 3600 * 10,000,000 = 864,000,000,000 of
// them.
constexpr plat::FileTime kBenchDay = 864'000'000'000LL;
// Days past the load window during which an old file is left in place, neither loaded nor deleted.
constexpr plat::FileTime kBenchGrace = 3 * kBenchDay;
constexpr const char *kBenchCopyright = "QEL trading station bench file. All rights reserved.";
// The reader skips this line by its "Symbol;" start, so that start must stay as it is. The names
// follow the order in which the rows are written and parsed.
constexpr const char *kBenchColumns =
    "Symbol; targetQuantity; QuanSent; QuanCanceled; benchmarkPrice; QuanExecuted; MoneyExecuted;";

// A text shorter than the prefix is no match. The casts to unsigned char matter because toupper is
// undefined for negative char values, which bytes above 127 can be.
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(text[i])) != std::toupper(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// A header value on one line: a line end inside a name or description would
// start a line of its own when the file is read back.
std::string OneLine(std::string_view value) {
  std::string out(value);
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return out;
}

// An empty result means the code has no side word, and the caller then writes no "Side=" line at
// all. 'H' and 'X' share one word, so the file does not tell them apart when it is read back.
std::string BenchSideLine(char code) {
  switch (code) {
  case 'S':
    return "Side=SL";
  case 'H':
  case 'X':
    return "Side=SSHRT";
  case '+':
    return "Side=SL PLUS";
  case 'B':
    return "Side=BUY";
  case '-':
    return "Side=BUY MINUS";
  default:
    return {};
  }
}

// The weighting of a "BasketType=" value: a number, or one of the three
// words compared over the word's length without case; else none.
int32_t BenchWeighting(std::string_view value) {
  static constexpr std::string_view kWords[] = {"CapWeighted", "PriceWeighted", "EqualDollarWeighted"};
  // The index of the word is the weighting itself, so the order of the list is part of the file
  // format: "PriceWeighted" gives 1. Text after the word is ignored.
  for (int32_t i = 0; i < 3; ++i)
    if (StartsWithIgnoringCase(value, kWords[i]))
      return i;
  // A value that is neither a word nor a number in range becomes no weighting, without counting as
  // an error of the file.
  const dov::NumberOr<int32_t> number = dov::ReadInt32InRange(value, "BasketType", kWeightingNone, 2);
  return number ? *number : kWeightingNone;
}

// A yyyymmdd date as the file time of its UTC midnight; nullopt when it is
// no calendar date.
std::optional<plat::FileTime> DateMidnight(int32_t date) {
  // 20240315 splits into year 2024, month 3 and day 15. Zero, which the date reader gives for a
  // missing or unreadable date, ends here as no date.
  if (date <= 0)
    return std::nullopt;
  plat::SystemTime when;
  when.wYear = static_cast<uint16_t>(date / 10000);
  when.wMonth = static_cast<uint16_t>(date / 100 % 100);
  when.wDay = static_cast<uint16_t>(date % 100);
  // 1601 is the first year a file time can hold. The day test is only a coarse one; a date such as
  // 31 February passes it and is left to the conversion below to reject.
  if (when.wYear < 1601 || when.wMonth < 1 || when.wMonth > 12 || when.wDay < 1 || when.wDay > 31)
    return std::nullopt;
  plat::FileTime out = 0;
  if (!plat::SystemTimeToFileTime(when, out))
    return std::nullopt;
  return out;
}

} // namespace

// The key becomes the file name, so a slash, a dot or a blank in it is refused and the path built
// from it stays one name inside the bench folder. An empty key is refused too.
bool IsBenchKey(std::string_view key) {
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  });
}

std::string FormatBenchFileName(const std::string &branch, int32_t date, const std::string &station,
                                const std::string &basketId) {
  return Basket::FormatBasketKey(branch, date, station, basketId) + ".Bch";
}

std::string BenchFolderFromSetting(std::string value) {
  std::replace(value.begin(), value.end(), '\\', '/');
  if (value.find('*', 1) != std::string::npos) {
    const size_t slash = value.rfind('/');
    value = slash == std::string::npos ? std::string() : value.substr(0, slash);
  }
  if (!value.empty() && value.back() != '/')
    value += '/';
  return value;
}

// Gives text such as "Friday, March 15, 2024 09:05:07". It is for people only, as the reader skips
// the "Saved=" line. A weekday or month outside its table prints as nothing instead of indexing
// past the array.
std::string FormatBenchSavedTime(const plat::SystemTime &local) {
  static constexpr const char *kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static constexpr const char *kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                            "July",    "August",   "September", "October", "November", "December"};
  const char *day = local.wDayOfWeek < 7 ? kDays[local.wDayOfWeek] : "";
  const char *month = local.wMonth >= 1 && local.wMonth <= 12 ? kMonths[local.wMonth - 1] : "";
  return fmt::sprintf("%s, %s %02d, %d %02d:%02d:%02d", day, month, local.wDay, local.wYear, local.wHour, local.wMinute,
                      local.wSecond);
}

// Only formats: the basket is const here, so its side and figures must be brought up to date
// before the call, as WriteBenchFile does.
std::string FormatBenchFile(const Basket &basket, const plat::SystemTime &savedLocal) {
  std::string out;
  const auto line = [&out](const std::string &text) {
    out += text;
    out += "\r\n";
  };
  const std::string fileName =
      FormatBenchFileName(basket.GetBranch(), basket.GetBasketDate(), basket.GetStationId(), basket.GetBasketId());
  line("BasketName=" + OneLine((basket.GetName().empty() ? fileName : basket.GetName())));
  line("Description=" + OneLine(basket.GetDescription()));
  line("Branch=" + OneLine(basket.GetBranch()));
  line("StationID=" + OneLine(basket.GetStationId()));
  line("BasketID=" + OneLine(basket.GetBasketId()));
  line(fmt::sprintf("BasketDate=%ld", static_cast<long>(basket.GetBasketDate())));
  // Weighting and side are written only when they have a word; with the line absent, the reader
  // leaves the basket's own value alone.
  const std::string weighting = BasketWeightingWord(basket.GetWeighting());
  if (!weighting.empty())
    line("BasketType=" + weighting);
  const std::string side = BenchSideLine(basket.GetSideCode());
  if (!side.empty())
    line(side);
  line("Customer=" + OneLine(basket.GetCustomer()));
  // Nine significant digits are kept, so 123456.78912 is written as 123456.789.
  line(fmt::sprintf("Divisor=%.9g", basket.GetDivisor()));
  line(fmt::sprintf("Delta=%.9g", basket.GetDelta()));
  line(fmt::sprintf("BaseShares=%.9g", basket.GetBaseShares()));
  line(fmt::sprintf("Shares=%.9g", basket.GetShares()));
  line(fmt::sprintf("IndexArb=%d", basket.IsIndexArb() ? 1 : 0));
  line(fmt::sprintf("IOriginatedThisBasket=%d", basket.IsOriginatedHere() ? 1 : 0));
  line("Underlying=" + OneLine(basket.GetUnderlying()));
  if (basket.GetTemplate())
    line("Template=" + OneLine(basket.GetTemplate()->m_name));
  line("");
  line(std::string("Copyright=") + kBenchCopyright);
  line("Saved=" + FormatBenchSavedTime(savedLocal));
  line("");
  for (const FillAdjustment &adjustment : basket.GetFillAdjustments())
    line("FillAdjustment=" + adjustment.Format());
  line("");
  line(kBenchColumns);
  // Each row holds seven fields, each closed by ';', in the order ParseBenchRow takes them. These
  // rows have no key word, which is how the reader tells them from the header.
  for (const auto &[symbol, item] : basket.Items()) {
    std::string row = fmt::sprintf("%s;%.9g;%d;%d;%.9g;%d;%.9g;", symbol, item->GetTargetQuantity(),
                                   item->GetSentQuantity(), item->GetCancelledQuantity(), item->GetBenchmarkPrice(),
                                   item->GetExecutedQuantity(), item->GetExecutedMoney());
    // The reader refuses a longer line, so such a row could not come back. It is left out and
    // logged, and the rest of the basket is still written.
    if (row.size() > kBenchLineLength) {
      BugOutLog(1, kBenchFileSource, __LINE__, "Bench file '%s': row of '%s' too long, left out", fileName.c_str(),
                symbol.c_str());
      continue;
    }
    line(row);
  }
  return out;
}

// Returns 0 when the file is written, kBenchKeyRefused when the key cannot be a file name, and
// otherwise an errno value. The path, name, weighting, side and figures are set on the basket
// before the write, so they stay changed even when the write fails.
int WriteBenchFile(Basket &basket, const std::string &folder, BasketServices &services) {
  if (basket.GetKey().empty())
    basket.SetKey(Basket::FormatBasketKey(basket.GetBranch(), basket.GetBasketDate(), basket.GetStationId(),
                                          basket.GetBasketId()));
  const std::string &key = basket.GetKey();
  if (!IsBenchKey(key)) {
    BugOutLog(1, kBenchFileSource, __LINE__,
              "Basket::SaveBenchFile('%s') no bench file: a key holds only letters, digits, '_' and '-'", key.c_str());
    return kBenchKeyRefused;
  }
  const std::string path = BenchFolderFromSetting(folder) + key + ".Bch";
  basket.SetBenchFilePath(path);
  if (basket.GetName().empty())
    basket.SetBasketName(key + ".Bch");
  // A weighting outside the known range is reset before formatting, which looks up its word.
  if (basket.GetWeighting() < kCapWeighted || basket.GetWeighting() > kEqualDollarWeighted)
    basket.SetWeighting(kWeightingNone);
  // Side and figures must be renewed before the text is formatted below, or the file would hold
  // stale ones.
  basket.UpdateSide();
  basket.Recalculate();

  plat::SystemTime local;
  plat::GetLocalTime(local);
  // Cleared so that an error number left by an earlier call is not reported as the cause. If the
  // write fails without setting one, EIO stands in, so a failure can never return 0.
  errno = 0;
  if (!WriteFileAtomically(path, FormatBenchFile(basket, local))) {
    const int error = errno != 0 ? errno : EIO;
    const std::string text = path + ": " + std::strerror(error) + "\n";
    BugOutLog(1, kBenchFileSource, __LINE__, "Basket::Error(%s) called", text.c_str());
    services.ShowFileError(text);
    return error;
  }
  basket.SetSaveTime(plat::GetSystemTimeAsFileTime());
  // The count is read last, so it covers changes counted by the setters above as well. After a
  // failed write this is not reached, and the basket's record of what was written stays as it was.
  basket.SetWrittenChangeCount(basket.GetChangeCount());
  return 0;
}

namespace {

// A basket id as the station makes them: two letters.
bool IsBasketIdText(std::string_view text) {
  return text.size() == 2 &&
         std::all_of(text.begin(), text.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

// A quantity of a bench file: a number that is not negative.
dov::NumberOr<double> ReadBasketQuantity(std::string_view text, std::string_view field) {
  // Adds only the sign rule to the general number reader. The text quoted in the error is cut to
  // 40 characters so that a damaged line cannot flood the log.
  const dov::NumberOr<double> read = ReadBasketNumber(text, field);
  if (read && *read < 0)
    return dov::NumberError{std::string(field), std::string(text.substr(0, 40)), dov::NumberFault::kNegative};
  return read;
}

} // namespace

// All or nothing: one bad field refuses the row. "ABC;100;60;0;152.5;60;9150;" gives symbol ABC,
// target 100, sent 60, cancelled 0, benchmark 152.5, executed 60 and money 9150. With a refusal
// string the reason goes there and the caller reports it; with null it is logged here.
std::optional<BenchRow> ParseBenchRow(std::string_view row, std::string *refusal) {
  // The whole row is read: a long symbol with wide numbers still fits a line
  // and must come back as it was written.
  const std::string_view cut = row;
  std::vector<std::string_view> tokens;
  size_t start = 0;
  while (start < cut.size() && tokens.size() < 7) {
    const size_t end = cut.find_first_of(";\r\n", start);
    const size_t stop = end == std::string_view::npos ? cut.size() : end;
    // An empty field is skipped, not kept as a blank, so the values after it move up one place.
    // Text after the seventh field is ignored.
    if (stop > start)
      tokens.push_back(cut.substr(start, stop - start));
    start = stop + 1;
  }
  // Pads a short row so that the indexing below stays in range; a missing field reaches its reader
  // as empty text.
  tokens.resize(7);
  BenchRow read;
  // A longer symbol is cut to the length limit, not refused.
  read.symbol = std::string(tokens[0].substr(0, kBasketSymbolLength));
  const auto count = [](std::string_view text, const char *field) {
    // Read as 64 bits but bounded to 0 through INT32_MAX, so a negative or too large count is
    // refused instead of wrapping.
    return dov::ReadInt64InRange(text, field, 0, INT32_MAX);
  };
  const dov::NumberOr<double> target = ReadBasketNumber(tokens[1], "bench target quantity");
  const dov::NumberOr<int64_t> sent = count(tokens[2], "bench sent quantity");
  const dov::NumberOr<int64_t> cancelled = count(tokens[3], "bench cancelled quantity");
  const dov::NumberOr<double> benchmark = ReadBasketNumber(tokens[4], "bench benchmark price");
  const dov::NumberOr<int64_t> executed = count(tokens[5], "bench executed quantity");
  const dov::NumberOr<double> money = ReadBasketNumber(tokens[6], "bench executed money");
  // The row starts with its symbol, which holds no blank, control character
  // or '=', so a row written back can never read as a header line.
  const bool symbolOk = !read.symbol.empty() && row.substr(0, read.symbol.size()) == read.symbol &&
                        std::none_of(read.symbol.begin(), read.symbol.end(), [](char c) {
                          return c == '=' || static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
                        });
  // The symbol test also catches a row such as ";ABC;100": the first token is ABC, but the row
  // does not start with it. The reasons below are tried in field order, so the first bad field is
  // the one named.
  if (!symbolOk || !target || !sent || !cancelled || !benchmark || !executed || !money) {
    const std::string why = !symbolOk    ? std::string("no symbol")
                            : !target    ? target.error().Describe()
                            : !sent      ? sent.error().Describe()
                            : !cancelled ? cancelled.error().Describe()
                            : !benchmark ? benchmark.error().Describe()
                            : !executed  ? executed.error().Describe()
                                         : money.error().Describe();
    if (refusal)
      *refusal = "BasketItem::Load('" + std::string(cut.substr(0, kBenchLineLength)) + "') Parse Failed, " + why;
    else
      BugOutLog(1, kBenchFileSource, __LINE__, "BasketItem::Load('%s') Parse Failed, %s", std::string(cut).c_str(),
                why.c_str());
    return std::nullopt;
  }
  read.target = *target;
  read.sent = *sent;
  read.cancelled = *cancelled;
  read.benchmark = *benchmark;
  read.executed = *executed;
  read.money = *money;
  return read;
}

// Returns the number of refused lines. A refusal does not stop the reading or undo earlier lines,
// so the basket keeps whatever was accepted. When a header word is repeated, the later line
// generally replaces the earlier value.
int ReadBenchText(Basket &basket, std::string_view text, const BasketTemplateStore *templates, BasketServices &services,
                  const std::string &fileName) {
  // A damaged file could hold a refusal on every line: the first is logged
  // with the count, not each.
  int errors = 0;
  std::string firstRefusal;
  const auto refuse = [&](const std::string &why) {
    if (errors++ == 0)
      firstRefusal = why;
  };
  const std::string defaultCurrency = services.GetDocSharedText();
  // On a refused value the target is left untouched. The callers below fill it with the basket's
  // present value first and set it back afterwards, so a bad "Divisor=" line keeps the divisor the
  // basket had.
  const auto number = [&](std::string_view value, const char *field, double &into, bool quantity) {
    const dov::NumberOr<double> read = quantity ? ReadBasketQuantity(value, field) : ReadBasketNumber(value, field);
    if (!read) {
      refuse(read.error().Describe());
      return;
    }
    into = *read;
  };
  // Any number other than zero counts as true, and an unreadable one keeps the present value.
  const auto flag = [&](std::string_view value, const char *field, bool &into) {
    const dov::NumberOr<int32_t> read = dov::ReadInt32(value, field);
    if (!read) {
      refuse(read.error().Describe());
      return;
    }
    into = *read != 0;
  };

  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    // The carriage return goes before the length test, because the writer measures a row without
    // its line end; a row of exactly the limit must still be read.
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.size() > kBenchLineLength) {
      refuse(fmt::sprintf("a line of %d characters is not read", static_cast<int>(line.size())));
      continue;
    }
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
      line.remove_suffix(1);
    // Drops the blank separator lines, which would otherwise be parsed as rows and counted as
    // errors.
    if (line.size() < 3)
      continue;

    std::string_view v;
    // Tests the line for a key word and, on a match, leaves the rest of the line in v. Each branch
    // below relies on v having been set by its own test.
    const auto value = [&line, &v](std::string_view key) {
      if (!StartsWithIgnoringCase(line, key))
        return false;
      v = line.substr(key.size());
      return true;
    };
    if (value("BasketName=")) {
      basket.SetBasketName(std::string(v));
    } else if (value("Description=")) {
      basket.SetDescription(std::string(v));
    } else if (value("Branch=")) {
      basket.SetBranch(std::string(v));
    } else if (value("BasketDate=")) {
      const dov::NumberOr<int32_t> date = dov::ReadInt32InRange(v, "BasketDate", 0, 99991231);
      if (date)
        basket.SetBasketDate(*date);
      else
        refuse(date.error().Describe());
    } else if (value("Customer=")) {
      basket.SetCustomer(std::string(v));
    } else if (value("Underlying=")) {
      basket.SetUnderlying(std::string(v));
    } else if (value("Trader=")) {
      // "Trader=" sets the same field as "StationID=", though only the latter is written. If a
      // file holds both, the later line wins.
      basket.SetStationId(std::string(v));
    } else if (value("StationID=")) {
      basket.SetStationId(std::string(v));
    } else if (value("BasketID=")) {
      if (IsBasketIdText(v))
        basket.SetBasketId(std::string(v));
      else
        refuse("BasketID '" + std::string(v.substr(0, 16)) + "' is not two letters");
    } else if (value("BasketType=")) {
      basket.SetWeighting(BenchWeighting(v));
    } else if (value("Side=")) {
      basket.SetSideCode(ParseBasketSideWord(v));
    } else if (value("Divisor=")) {
      double read = basket.GetDivisor();
      number(v, "Divisor", read, false);
      basket.SetDivisor(read);
    } else if (value("Delta=")) {
      double read = basket.GetDelta();
      number(v, "Delta", read, false);
      basket.SetDelta(read);
    } else if (value("BaseShares=")) {
      double read = basket.GetBaseShares();
      number(v, "BaseShares", read, false);
      basket.SetBaseShares(read);
    } else if (value("Shares=")) {
      double read = basket.GetShares();
      number(v, "Shares", read, true);
      basket.SetShares(read);
    } else if (value("IndexArb=")) {
      bool read = basket.IsIndexArb();
      flag(v, "IndexArb", read);
      basket.SetIndexArb(read);
    } else if (value("IOriginatedThisBasket=")) {
      bool read = basket.IsOriginatedHere();
      flag(v, "IOriginatedThisBasket", read);
      basket.SetOriginatedHere(read);
    } else if (value("Copyright=") || value("Saved=") || value("Symbol;")) {
      continue;
    } else if (value("Template=")) {
      // A template the basket already has is kept, and without a template store the line has no
      // effect.
      if (!basket.GetTemplate() && templates)
        basket.SetTemplate(templates->Find(std::string(v)));
    } else if (value("FillAdjustment=")) {
      // The line end was stripped above and is put back for the parser. The document's shared text
      // is passed as the default currency.
      basket.AddFillAdjustment(FillAdjustment::Parse(std::string(v) + "\n", defaultCurrency));
    } else {
      // Everything without a known key word is tried as an item row. An unknown header line such
      // as "Foo=1" is refused there, since a symbol may not hold '=', and so counts as an error.
      std::string why;
      if (const std::optional<BenchRow> row = ParseBenchRow(line, &why)) {
        // If no item comes back, the row's figures are dropped without being counted as an error.
        if (BasketItem *item = basket.AddItem(row->symbol, row->target))
          item->SetFileFigures(row->target, row->sent, row->cancelled, row->benchmark, row->executed, row->money);
      } else {
        refuse(why);
      }
    }
  }
  if (errors > 0)
    BugOutLog(1, kBenchFileSource, __LINE__, "Basket::Load('%s') had %d Errors; the first: %s", fileName.c_str(),
              errors, firstRefusal.c_str());
  return errors;
}

// Returns 0 once the text has been read, even if some of its lines were refused; those are only
// logged. Other results are errno values. The path is set on the basket before the read, so it
// stays set on failure.
int LoadBenchFile(Basket &basket, const std::string &folder, const std::string &fileName,
                  const BasketTemplateStore *templates, BasketServices &services) {
  const std::string path = BenchFolderFromSetting(folder) + fileName;
  basket.SetBenchFilePath(path);
  const plat::UserFileText file = plat::ReadUserFile(path, kBenchFileBounds);
  if (!file) {
    // A file that does not exist is reported through the return value alone, without a log line.
    if (file.error != ENOENT)
      BugOutLog(1, kBenchFileSource, __LINE__, "Basket::Load('%s', '%s') Error: %d = %s", folder.c_str(),
                fileName.c_str(), file.error, file.refusal.c_str());
    return file.error;
  }
  // Counted before any line is applied, so a file with too many lines leaves the basket's contents
  // untouched.
  if (plat::LineCount(*file.text) > kBenchFileBounds.maxItems) {
    BugOutLog(1, kBenchFileSource, __LINE__, "Basket::Load('%s', '%s') Error: %s", folder.c_str(), fileName.c_str(),
              plat::ItemBoundRefusal(path, kBenchFileBounds).c_str());
    return EFBIG;
  }
  ReadBenchText(basket, *file.text, templates, services, path);
  return 0;
}

// Finds the date without building a basket. The first "BasketDate=" line decides, even when its
// value is unreadable; both that and a missing line give 0, which DecideBenchFile treats as
// undated.
int32_t ReadBenchBasketDate(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t feed = text.find('\n', start);
    const size_t end = feed == std::string_view::npos ? text.size() : feed;
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.size() > kBenchLineLength || !StartsWithIgnoringCase(line, "BasketDate="))
      continue;
    // 11 is the length of "BasketDate=".
    const dov::NumberOr<int32_t> date =
        dov::ReadInt32InRange(line.substr(11), "BasketDate", 0, 99991231, dov::ReadMode::kWhole);
    return date ? *date : 0;
  }
  return 0;
}

// With days = 5 on the 20th, a file written since midnight of the 15th is loaded and one from the
// 14th is left. One from the 11th is 9 days old, past 5 + 3, and is deleted only if its basket
// date is that old as well.
BenchFileFate DecideBenchFile(plat::FileTime written, int32_t basketDate, plat::FileTime now, int32_t days) {
  // Rounds down to UTC midnight, so the answer does not depend on the hour of the call. A file
  // written later today has a negative age and is loaded even with days = 0.
  const plat::FileTime dayStart = now - now % kBenchDay;
  // A window past any file's age (over a century) keeps every file and
  // stays clear of overflow.
  if (days > 36'500)
    return BenchFileFate::kLoad;
  // A negative number of days means nothing is loaded; the window is then 0, and the grace days
  // alone protect a file.
  const plat::FileTime window = days < 0 ? 0 : static_cast<plat::FileTime>(days) * kBenchDay;
  const plat::FileTime age = dayStart - written;
  if (days >= 0 && age <= window)
    return BenchFileFate::kLoad;
  if (age <= window + kBenchGrace)
    return BenchFileFate::kLeave;
  // Deleting needs a second witness besides the file's write time: the basket date inside it. A
  // file without a readable date is left, however old it is.
  const std::optional<plat::FileTime> dated = DateMidnight(basketDate);
  if (!dated || dayStart - *dated <= window + kBenchGrace)
    return BenchFileFate::kLeave;
  return BenchFileFate::kDelete;
}

} // namespace qel
