// The list file: one ".LST" text file per list, its header, and one row per
// item with the item's targets and its sent, cancelled and executed figures.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include <fmt/printf.h>

#include "app/foundation/GroupKey.h"
#include "app/marketdata/securities/AtomicFile.h"
#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/Lizt.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr const char *kLiztFileSource = "lizt.cpp";
constexpr const char *kLiztCopyright = "QEL trading station list file. All rights reserved.";
// The column order is the contract of a row: LiztItem::Load takes fields by position, 0 for Symbol
// up to 14 for targetOnClose, and LiztItem::FormatRow prints them in the same order. The names are
// never looked up, so moving a column means changing this text, the reader and the writer
// together. The text must go on starting with "Symbol;", since that is how the readers know the
// line is not an item.
constexpr const char *kLiztColumns = "Symbol; side; targetQuantity; targetPrice; todayQuanSent; QuanCan; benchPrice; "
                                     "todayQuanExec; todayValueExec; ClOrdId; RelatedOrder; priorQuanExec; "
                                     "priorValExec; Strategy; targetOnClose";
// What one read of the file takes at most; a longer line comes in pieces.
constexpr size_t kLiztLineRead = 255;
// The three widths cut a longer text to its first characters when a row is read; the row itself is
// not refused for it.
constexpr size_t kLiztSymbolWidth = 63;
constexpr size_t kLiztIdWidth = 15;
constexpr size_t kLiztStrategyWidth = 63;
// A copy row must stay below this length with its line end counted, so 62 characters is the
// longest that passes.
constexpr size_t kLiztCopyRowLimit = 63;
// Far above the largest list a desk sends; a bigger file is damage, and
// reading it would hold up the start of the station.
// A list of a desk is a few thousand items, each a line or two.
constexpr plat::UserFileBounds kLiztFile{.kind = "list file", .maxBytes = 4 << 20, .maxItems = 50'000};

// A header text or a row text kept to one line of the file.
std::string OneFileLine(std::string_view text) { return std::string(text.substr(0, text.find_first_of("\r\n"))); }

// The length test comes first because std::equal reads as many characters of the line as the key
// has. The casts to unsigned char are needed since toupper is undefined for negative values, which
// bytes above 127 can be.
bool StartsWithNoCase(std::string_view line, std::string_view key) {
  return line.size() >= key.size() && std::equal(key.begin(), key.end(), line.begin(), [](char a, char b) {
           return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
         });
}

// Strips spaces and tabs at both ends; a text of blanks alone gives an empty string, which the
// readers below take as a field left out.
std::string TrimBlanks(std::string_view text) {
  size_t from = 0;
  size_t to = text.size();
  while (from < to && (text[from] == ' ' || text[from] == '\t'))
    ++from;
  while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
    --to;
  return std::string(text.substr(from, to - from));
}

// A decimal field of a row: empty reads 0; a number as "%.9g" writes it (an
// exponent included); anything else is refused.
dov::NumberOr<double> ReadRowNumber(std::string_view field, std::string_view name) {
  // The error carries the column name handed in, so a refused row can say which of its fields was
  // wrong.
  const std::string text = TrimBlanks(field);
  if (text.empty())
    return {0.0, 0};
  // "%.9g" writes large and small numbers with an exponent; the price
  // reader takes the part before it.
  const size_t mark = text.find_first_of("eE");
  // A mark at position 0 has no mantissa before it, so such a text goes straight to the plain
  // price reader below.
  if (mark != std::string::npos && mark > 0) {
    std::string_view exponentText = std::string_view(text).substr(mark + 1);
    // "1e+10" leaves "+10" here; the plus is dropped and the integer reader gets "10", so the
    // result is 1 * 10^10.
    if (!exponentText.empty() && exponentText[0] == '+')
      exponentText.remove_prefix(1);
    const dov::NumberOr<double> mantissa = dov::ReadPrice(std::string_view(text).substr(0, mark), name);
    // An "e" inside ordinary words is no exponent. "100 shares" has its mark at the e of "shares",
    // the text after it is "s", so the block is left and the prefix read at the end gives 100.
    if (mantissa && !exponentText.empty() &&
        (std::isdigit(static_cast<unsigned char>(exponentText[0])) || exponentText[0] == '-')) {
      // The range is a little wider than the exponents a double can hold, and it refuses "1e999"
      // before pow is called.
      const dov::NumberOr<int32_t> exponent =
          dov::ReadInt32InRange(exponentText, name, -330, 330, dov::ReadMode::kPrefix);
      if (!exponent)
        return exponent.error();
      const double value = *mantissa * std::pow(10.0, *exponent);
      // An exponent inside the range can still overflow: 1e330 becomes infinity, and is refused
      // here so that no item ever holds it.
      if (!std::isfinite(value))
        return dov::NumberError{std::string(name), text.substr(0, 40), dov::NumberFault::kNotFinite};
      return {value, text.size()};
    }
  }
  return dov::ReadPrice(text, name, dov::ReadMode::kPrefix);
}

// A count of a row (shares sent, cancelled, executed): empty reads 0; below
// 0 is refused.
dov::NumberOr<int32_t> ReadRowCount(std::string_view field, std::string_view name) {
  // Trimmed first, so a field of blanks counts as empty. A figure past 32 bits, such as
  // 99999999999, is refused and not wrapped or clamped.
  const std::string text = TrimBlanks(field);
  if (text.empty())
    return {0, 0};
  return dov::ReadInt32InRange(text, name, 0, INT32_MAX, dov::ReadMode::kPrefix);
}

// Gives one field more than there are semicolons: "A;B;" yields "A", "B" and an empty one, and an
// empty line yields a single empty field, so fields[0] can be read without a check. The fields are
// views into the line, which has to outlive them.
std::vector<std::string_view> SplitRow(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t from = 0;
  while (true) {
    const size_t end = line.find(';', from);
    fields.push_back(line.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from));
    if (end == std::string_view::npos)
      return fields;
    from = end + 1;
  }
}

// The lines of the file as the reader takes them: pieces of at most 255
// characters (a line end counted), trailing blanks, line ends and tabs (not a
// leading tab) removed.
std::vector<std::string> ReadLiztLines(std::istream &in) {
  std::vector<std::string> lines;
  std::string physical;
  while (std::getline(in, physical)) {
    // The carriage return goes before the line is cut into pieces, so files with either line end
    // are cut at the same places.
    if (!physical.empty() && physical.back() == '\r')
      physical.pop_back();
    // The line end is put back because it counts towards the 255. A line of 254 characters fills
    // one piece exactly; one of 255 leaves a second piece holding just the line end, which is
    // trimmed to nothing and later skipped as too short.
    physical += '\n';
    for (size_t at = 0; at < physical.size(); at += kLiztLineRead) {
      std::string piece = physical.substr(at, kLiztLineRead);
      // A zero byte ends its own piece, not the whole line: the next piece of the same line is
      // still read. When there is none, find gives npos and the minimum keeps the full length.
      piece.resize(std::min(piece.find('\0'), piece.size()));
      while (!piece.empty()) {
        const char c = piece.back();
        // The size test is what keeps a leading tab: once the tab is the last character left, it
        // stays.
        if (c == ' ' || c == '\n' || c == '\r' || (c == '\t' && piece.size() > 1))
          piece.pop_back();
        else
          break;
      }
      lines.push_back(std::move(piece));
    }
  }
  return lines;
}

// Takes the date apart by division: 20260105 / 10000 is 2026, 20260105 / 100 % 100 is 1 and
// 20260105 % 100 is 5. The comparison is with local time, so the day changes at local midnight.
bool IsTodayLocal(int32_t yyyymmdd) {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  return yyyymmdd / 10000 == local.wYear && yyyymmdd / 100 % 100 == local.wMonth && yyyymmdd % 100 == local.wDay;
}

} // namespace

// ---- one row

int LiztItem::Load(const std::string &input, std::string *refusal) {
  // A zero byte ends the row as it ends every text of the file.
  const std::string line = input.substr(0, std::min(input.find('\0'), kLiztLineRead));
  // An empty row is a success that changes nothing, so a return of 0 alone does not prove that the
  // item was filled.
  if (line.empty())
    return 0;
  const std::vector<std::string_view> fields = SplitRow(line);
  const std::string symbol(fields[0].substr(0, kLiztSymbolWidth));
  // A caller that collects the refusals has the symbol's said there too.
  if (!symbol.empty() && !SetListSymbol(m_forms, symbol) && !refusal)
    SetSymbol(symbol);
  // Fields past the end of a short row read as empty, and so as 0 or as no text. That is why "IBM;
  // B;100" is a complete row.
  auto field = [&fields](size_t index) { return index < fields.size() ? fields[index] : std::string_view(); };
  // The side is looked for in the first three characters of its field, enough for the padded " B"
  // that FormatRow writes.
  const std::string sideField = TrimBlanks(field(1).substr(0, 3));

  // The numbers are read into locals first, and the members are assigned after the last check, so
  // a refused row never leaves half of its figures on the item.
  const dov::NumberOr<double> targetQuantity = ReadRowNumber(field(2), "targetQuantity");
  const dov::NumberOr<double> targetPrice = ReadRowNumber(field(3), "targetPrice");
  const dov::NumberOr<int32_t> sent = ReadRowCount(field(4), "todayQuanSent");
  const dov::NumberOr<int32_t> cancelled = ReadRowCount(field(5), "QuanCan");
  const dov::NumberOr<double> bench = ReadRowNumber(field(6), "benchPrice");
  const dov::NumberOr<int32_t> executed = ReadRowCount(field(7), "todayQuanExec");
  const dov::NumberOr<double> value = ReadRowNumber(field(8), "todayValueExec");
  const dov::NumberOr<int32_t> priorExecuted = ReadRowCount(field(11), "priorQuanExec");
  const dov::NumberOr<double> priorValue = ReadRowNumber(field(12), "priorValExec");
  // The errors stand in column order and the first one found is reported, so a row with several
  // bad numbers gives one message.
  for (const dov::NumberError *error :
       {targetQuantity ? nullptr : &targetQuantity.error(), targetPrice ? nullptr : &targetPrice.error(),
        sent ? nullptr : &sent.error(), cancelled ? nullptr : &cancelled.error(), bench ? nullptr : &bench.error(),
        executed ? nullptr : &executed.error(), value ? nullptr : &value.error(),
        priorExecuted ? nullptr : &priorExecuted.error(), priorValue ? nullptr : &priorValue.error()}) {
    if (error) {
      // A caller that passes a refusal text gets the message and nothing is logged here, which
      // lets Lizt::Load sum up many refusals in one log line.
      if (refusal)
        *refusal = "LiztItem::Load('" + line + "') Parse Failed, " + error->Describe();
      else
        BugOutLog(1, kLiztFileSource, __LINE__, "LiztItem::Load('%s') Parse Failed, %s", line.c_str(),
                  error->Describe().c_str());
      return 1;
    }
  }
  // An option text that cannot be read gives the item no key to be filed
  // under: the row is refused like one without a symbol.
  if (symbol.empty() || GetSecuritySymbol().empty() || sideField.empty() || !(*targetQuantity > 0)) {
    const std::string why = fmt::sprintf("LiztItem::Load('%s') Parse Failed, [%s];[%s];[%f];[%f];[%ld];[%ld];[%f];",
                                         line, symbol, sideField, *targetQuantity, *targetPrice,
                                         static_cast<long>(*sent), static_cast<long>(*cancelled), *bench);
    if (refusal)
      *refusal = why;
    else
      BugOutLog(1, kLiztFileSource, __LINE__, "%s", why.c_str());
    return 1;
  }
  // The first character alone decides and the field is not trimmed: "1extra" is true, " 1" is
  // false.
  m_targetOnClose = !field(14).empty() && field(14)[0] == '1';
  m_targetQuantity = *targetQuantity;
  m_targetPrice = *targetPrice;
  m_benchPrice = *bench;
  m_side = sideField[0];
  m_todayValueExec = *value;
  m_todayQuanSent = *sent;
  // The row has no column for the ordered quantity, so it starts out equal to the quantity sent.
  m_orderedQuan = *sent;
  m_QuanCan = *cancelled;
  m_todayQuanExec = *executed;
  m_ClOrdId = std::string(field(9).substr(0, kLiztIdWidth));
  m_RelatedOrder = std::string(field(10).substr(0, kLiztIdWidth));
  m_priorValExec = *priorValue;
  m_priorQuanExec = *priorExecuted;
  m_Strategy = std::string(field(13).substr(0, kLiztStrategyWidth));
  return 0;
}

// Returns 0 with the row filled, or the length the row would have had with the row left empty. A
// caller must test the result before it uses the text.
int LiztItem::FormatRow(std::string &row) const {
  // A side the list files have no letter for is written blank: a zero byte
  // would end the row for every reader.
  const char side = m_side == 0 ? ' ' : m_side;
  // "%2c" pads the side to two places, giving "IBM; B;1000". "%.9g" keeps nine significant digits,
  // so 123.456789 comes back unchanged, and it turns to an exponent for values such as 1e+10,
  // which ReadRowNumber has to understand.
  const std::string text =
      fmt::sprintf("%s;%2c;%.9g;%.9g;%d;%d;%.9g;%d;%.9g;%s;%s;%d;%.9g;%s;%d\n", OneFileLine(m_forms.symbol), side,
                   m_targetQuantity, m_targetPrice, m_todayQuanSent, m_QuanCan, m_benchPrice, m_todayQuanExec,
                   m_todayValueExec, OneFileLine(m_ClOrdId), OneFileLine(m_RelatedOrder), m_priorQuanExec,
                   m_priorValExec, OneFileLine(m_Strategy), m_targetOnClose ? 1 : 0);
  row.clear();
  if (text.size() >= kLiztRowBufferSize)
    return static_cast<int>(text.size());
  row = text;
  return 0;
}

// Shares the return rule of FormatRow, but writes a short row of six fields with the security
// symbol and a price meant for reading: -1 becomes "MKT", and an on-close target adds " CLO".
int LiztItem::FormatCopyRow(std::string &row) const {
  std::string price = dov::FormatPriceText(m_targetPrice);
  // The test is on the formatted text, so it depends on FormatPriceText writing -1 without
  // decimals.
  if (price == "-1")
    price = "MKT";
  if (m_targetOnClose)
    price += " CLO";
  const char side = m_side == 0 ? ' ' : m_side;
  const std::string text = fmt::sprintf("%s;%2c;%.9g;%s;%s;%s;\n", m_forms.securitySymbol, side, m_targetQuantity,
                                        price, m_ClOrdId, m_Strategy);
  row.clear();
  if (text.size() >= kLiztCopyRowLimit)
    return static_cast<int>(text.size());
  row = text;
  return 0;
}

// ---- the whole file

std::string Lizt::FormatCopyText() const {
  std::string text;
  // Rows over the copy limit are skipped without a log line, so the text can hold fewer rows than
  // the list has items.
  for (const auto &[key, item] : m_items) {
    std::string row;
    if (item->FormatCopyRow(row) == 0)
      text += row;
  }
  return text;
}

// Returns 0 once the file is written and -1 when nothing was saved. The folder given wins over the
// station's setting; with neither, LiztFolderOf falls back to the working folder.
int Lizt::Save(const std::string &folderText) {
  // The id comes first because the default file name is built from it; MakeLiztID is tried just
  // when the list has none.
  if (m_ListID.empty() && MakeLiztID().empty()) {
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Save('%s') no list id: not saved", m_ListName.c_str());
    return -1;
  }
  std::string setting = folderText;
  if (setting.empty() && m_station)
    setting = m_station->ReadSetting("Basket", "FilesDirectory", "");
  const std::string folder = LiztFolderOf(setting);
  // A name made here stays on the list even if the save fails later. Should GetListID give
  // nothing, the name becomes the bare ".LST", which the check below refuses.
  if (m_ListName.empty())
    m_ListName = GetListID() + ".LST";
  // The name is a file of the list folder, never a way out of it.
  if (m_ListName.find_first_of("/\\") != std::string::npos || m_ListName == "." || m_ListName == ".." ||
      m_ListName == ".LST") {
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Save('%s') the list name is no file name: not saved",
              m_ListName.c_str());
    return -1;
  }
  const std::string path = folder + m_ListName;

  // Both run before any row is formatted, so the file shows the items as these calls leave them.
  RefreshItems();
  RecalculateTotals();
  plat::SystemTime local;
  plat::GetLocalTime(local);
  std::string out;
  // The file is put together in memory and handed over in one piece at the end, so a failure on
  // the way here writes nothing.
  const auto line = [&out](const std::string &text) {
    out += text;
    out += "\r\n";
  };
  line("ListName=" + OneFileLine(m_ListName));
  line("Description=" + OneFileLine(m_Description));
  line("Customer=" + OneFileLine(m_Customer));
  line("Branch=" + OneFileLine(m_Branch));
  line("StationID=" + OneFileLine(m_StationID));
  line("ListID=" + OneFileLine(m_ListID));
  line(fmt::sprintf("ListDate=%ld", static_cast<long>(m_ListDate)));
  line(fmt::sprintf("IndexArb=%d", m_IndexArb ? 1 : 0));
  line(fmt::sprintf("IOriginatedThisList=%d", m_IOriginatedThisList ? 1 : 0));
  line("");
  line(std::string("Copyright=") + kLiztCopyright);
  line(fmt::sprintf("Saved=%02d/%02d/%02d %02d:%02d:%02d", local.wMonth, local.wDay, local.wYear % 100, local.wHour,
                    local.wMinute, local.wSecond));
  line("");
  line("");
  line(kLiztColumns);
  for (const auto &[key, item] : m_items) {
    std::string row;
    // A row that is too long costs the file that one item; the save goes on and can still return
    // 0, so the log is where the loss shows.
    if (item->FormatRow(row) != 0) {
      BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Save('%s') the row of '%s' is too long: left out of the file",
                path.c_str(), item->GetSymbol().c_str());
      continue;
    }
    // FormatRow ends its row with a line feed, and the helper adds its own line end; without this
    // step the row would carry both.
    row.pop_back();
    line(row);
  }
  // Cleared so that an error left by some earlier call is not blamed on this write. If the write
  // fails and sets no errno, EIO stands in for it.
  errno = 0;
  if (!WriteFileAtomically(path, out)) {
    const int error = errno ? errno : EIO;
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Save('%s') %s", path.c_str(),
              (path + ": " + std::strerror(error)).c_str());
    return -1;
  }
  // Path and save time change after a successful write alone, so they keep describing the last
  // file that really exists.
  m_path = path;
  m_lastSaved = plat::GetSystemTimeAsFileTime();
  return 0;
}

// Returns 0 when loaded, 2 when there is no file, -1 for a list of another day or one missing
// required data, and otherwise an error number such as EFBIG. By the time -1 is returned the list
// has already taken values from the file.
int Lizt::Load(const std::string &path) {
  // Read before anything of the list is reset, so a list already held keeps
  // what it has.
  const plat::UserFileText file = plat::ReadUserFile(path, kLiztFile);
  if (!file) {
    // A missing file is an ordinary answer for the caller and is not logged; other read errors
    // are.
    if (file.error == ENOENT)
      return 2;
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Load('%s') Error: %d = %s", path.c_str(), file.error,
              file.refusal.c_str());
    return file.error;
  }
  // The byte bound does not cover this: lines of under about 80 characters can pass 50,000 and
  // still fit in 4 MiB.
  if (plat::LineCount(*file.text) > kLiztFile.maxItems) {
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Load('%s') %s: not read", path.c_str(),
              plat::ItemBoundRefusal(path, kLiztFile).c_str());
    return EFBIG;
  }
  m_path = path;
  const size_t slash = path.find_last_of("/\\");
  // The name comes from the path. The file's own "ListName=" line is just checked for being there,
  // so a renamed file loads under its new name.
  m_ListName = slash == std::string::npos ? path : path.substr(slash + 1);
  // Items, description, customer, branch, ids and date are not reset: a header line absent from
  // the file leaves the earlier value, and rows are merged into the items already held.
  m_IndexArb = false;
  m_IOriginatedThisList = false;
  m_sideConflict = false;
  m_fileTime = 0;
  m_totals = ListTotals{};

  std::istringstream in(*file.text);
  std::string nameLine;
  // A damaged file could hold a refusal on every line: the first is logged
  // with the count, not each.
  int errors = 0;
  std::string firstRefusal;
  const auto refuse = [&](const std::string &why) {
    if (errors++ == 0)
      firstRefusal = why;
  };
  for (const std::string &line : ReadLiztLines(in)) {
    // Skips blank lines and the scraps left by cutting long ones, so neither counts as a refused
    // row.
    if (line.size() <= 2)
      continue;
    auto value = [&line](std::string_view key) { return line.substr(key.size()); };
    // Any number but 0 sets the flag. An unreadable one is counted as a refusal and leaves the
    // flag false, as it was reset above.
    auto flag = [&](std::string_view key, bool &target) {
      const dov::NumberOr<int32_t> number = dov::ReadInt32(TrimBlanks(value(key)), key, dov::ReadMode::kPrefix);
      if (number)
        target = *number != 0;
      else
        refuse(number.error().Describe());
    };
    if (StartsWithNoCase(line, "ListName=")) {
      nameLine = value("ListName=");
    } else if (StartsWithNoCase(line, "Description=")) {
      m_Description = value("Description=");
    } else if (StartsWithNoCase(line, "Branch=")) {
      m_Branch = value("Branch=");
    } else if (StartsWithNoCase(line, "ListDate=")) {
      const dov::NumberOr<int32_t> date =
          dov::ReadInt32InRange(TrimBlanks(value("ListDate=")), "ListDate", 0, 99991231, dov::ReadMode::kPrefix);
      // A refused date keeps the date the list had; on a list whose date is 0 the day check below
      // is then passed over.
      if (date)
        m_ListDate = *date;
      else
        refuse(date.error().Describe());
    } else if (StartsWithNoCase(line, "Customer=")) {
      m_Customer = value("Customer=");
    } else if (StartsWithNoCase(line, "StationID=")) {
      m_StationID = value("StationID=");
    } else if (StartsWithNoCase(line, "ListID=")) {
      m_ListID = value("ListID=");
    } else if (StartsWithNoCase(line, "IndexArb=")) {
      flag("IndexArb=", m_IndexArb);
    } else if (StartsWithNoCase(line, "IOriginatedThisList=")) {
      flag("IOriginatedThisList=", m_IOriginatedThisList);
    } else if (StartsWithNoCase(line, "Copyright=") || StartsWithNoCase(line, "Symbol;")) {
      continue;
    } else if (StartsWithNoCase(line, "Saved=")) {
      m_Saved = value("Saved=");
    } else {
      // Whatever matches no header key is tried as an item row. It is read into an item of its
      // own, so a refused row cannot disturb one already held.
      LiztItem fresh;
      std::string why;
      if (fresh.Load(line, &why) != 0) {
        refuse(why);
        continue;
      }
      // Items are filed under the security symbol, not the text of the row, so two spellings that
      // lead to one security meet in one item.
      auto held = m_items.find(fresh.GetSecuritySymbol());
      if (held == m_items.end()) {
        m_items.emplace(fresh.GetSecuritySymbol(), std::make_unique<LiztItem>(fresh));
        continue;
      }
      // A row for an item already held replaces side, targets and order ids. The sent, cancelled
      // and executed figures, the bench price and the strategy stay, so reading the file again
      // does not overwrite them.
      LiztItem &item = *held->second;
      item.m_side = fresh.m_side;
      item.m_targetQuantity = fresh.m_targetQuantity;
      item.m_targetPrice = fresh.m_targetPrice;
      item.m_targetOnClose = fresh.m_targetOnClose;
      item.m_ClOrdId = fresh.m_ClOrdId;
      item.m_RelatedOrder = fresh.m_RelatedOrder;
    }
  }
  // "MINE.LST" gives "MINE"; a name without a dot is taken whole.
  if (m_Description.empty())
    m_Description = m_ListName.substr(0, m_ListName.find('.'));
  // A date of 0 means no date and passes. A list of another day is turned down without a log line,
  // and before the check for missing data.
  if (m_ListDate != 0 && !IsTodayLocal(m_ListDate))
    return -1;
  if (m_Branch.empty() || m_StationID.empty() || m_ListID.empty() || nameLine.empty()) {
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Load('%s','%s') failed.  Missing required data.%s", path.c_str(),
              m_ListName.c_str(), errors > 0 ? fmt::sprintf("  %d lines refused.", errors).c_str() : "");
    return -1;
  }
  // Refused lines do not fail the load: the good rows are kept and 0 is returned.
  if (errors > 0)
    BugOutLog(1, kLiztFileSource, __LINE__, "Lizt::Load('%s','%s') had %d Errors; the first: %s", path.c_str(),
              m_ListName.c_str(), errors, firstRefusal.c_str());
  return 0;
}

// ---- names

bool IsLiztHeaderLine(const std::string &line) {
  // The length test agrees with Lizt::Load, which skips lines of two characters or fewer.
  if (line.size() < 3 || line[0] == '#')
    return true;
  static constexpr const char *kKeys[] = {
      "ListName=", "Description=",         "Customer=",  "Branch=", "StationID=", "ListID=",
      "IndexArb=", "IOriginatedThisList=", "Copyright=", "Saved=",  "Symbol;"};
  return std::any_of(std::begin(kKeys), std::end(kKeys),
                     [&line](const char *key) { return StartsWithNoCase(line, key); });
}

std::string MakeLiztFileName(const std::string &branch, const std::string &station, const std::string &id) {
  const std::string key = FormatGroupKey(branch, station, id);
  // An empty key gives an empty name and not a bare ".Lst", so a caller can test for it.
  return key.empty() ? std::string() : key + ".Lst";
}

std::string LiztFolderOf(const std::string &setting) {
  std::string folder = setting;
  // Comes before the search for the last slash, so a setting written with backslashes is split
  // correctly.
  std::replace(folder.begin(), folder.end(), '\\', '/');
  // A setting may hold a file pattern; its last part is then cut off. "C:\Lists\*.LST" becomes
  // "C:/Lists", and "*.LST", with no slash at all, becomes empty and so the working folder.
  if (folder.find('*') != std::string::npos) {
    const size_t slash = folder.rfind('/');
    folder = slash == std::string::npos ? std::string() : folder.substr(0, slash);
  }
  // No folder is the station's data folder, the working folder that holds
  // its settings, never the root.
  if (folder.empty())
    folder = plat::GetCurrentDirectory();
  // The result ends in a slash, which lets Save append the file name directly. The empty test
  // guards back(), which is undefined on an empty string.
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

std::string LiztSettingsDate() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  // Month, day and two-digit year: 5 January 2026 gives "01/05/26".
  return fmt::sprintf("%02d/%02d/%02d", local.wMonth, local.wDay, local.wYear % 100);
}

} // namespace qel
