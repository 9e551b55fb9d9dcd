/*
 * Reads, checks and writes basket template files, and keeps the loaded templates in a store. A
 * file is split into lines; a line holding a known key sets a field, another is tried as a
 * quantity and a symbol, and zero figures then get defaults by weighting. BasketTemplateStore
 * files templates by name in capitals, with a second index by underlying that does not own them.
 * LoadAll has to come before Refresh, because it sets the folder that Refresh scans and ReadFile
 * puts before each name. Failures come back as return values or null pointers, with the reason
 * logged.
 */
#include "app/tools/baskets/BasketTemplate.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>

#include <fmt/printf.h>

#include "app/marketdata/securities/AtomicFile.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/BasketServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/core/UserFile.h"

namespace qel {

namespace {

constexpr const char *kBasketTemplateSource = "BasketTemplate.cpp";
// Only this many characters of an item line are looked at; what follows is ignored, not refused.
constexpr size_t kItemLineLength = 64;
// The symbol text must be shorter than this, counted before its blanks are trimmed.
constexpr size_t kItemSymbolLimit = 32;
// Two days in file time units: 172,800 seconds is 2 times 86,400. Refresh subscribes the symbols
// of files younger than this.
constexpr plat::FileTime kRecentFileAge = 172'800 * plat::kFileTimePerSecond;
// The largest index basket a desk trades is a few thousand names; a line is
// at most kBasketTemplateLineLength characters.
constexpr plat::UserFileBounds kBasketTemplateFile{.kind = "basket template", .maxBytes = 4 << 20, .maxItems = 20'000};

// Works from a fixed set of blanks, so the locale has no say. Text of blanks alone gives an empty
// string.
std::string Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; };
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && blank(text[begin]))
    ++begin;
  while (end > begin && blank(text[end - 1]))
    --end;
  return std::string(text.substr(begin, end - begin));
}

// The cast to unsigned char is needed because toupper is undefined for a negative char, which a
// byte above 127 can be.
std::string Upper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::string NameOfPath(const std::string &path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder with '/' between its parts and at its end.
std::string NormalisedFolder(std::string folder) {
  std::replace(folder.begin(), folder.end(), '\\', '/');
  // An empty folder stays empty, so paths remain relative; adding '/' would turn it into the root.
  if (!folder.empty() && folder.back() != '/')
    folder += '/';
  return folder;
}

// One line of a file: its text without the line end, whether it had one,
// and whether it was longer than a line may be.
struct FileLine {
  std::string text;
  bool ended = false;
  bool tooLong = false;
};

// "a\r\nb" gives "a" with ended set and "b" without. A line feed at the very end adds no empty
// line after it, and empty input gives no lines.
std::vector<FileLine> SplitLines(const std::string &bytes) {
  std::vector<FileLine> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    const size_t feed = bytes.find('\n', start);
    const size_t end = feed == std::string::npos ? bytes.size() : feed;
    FileLine line;
    line.text = bytes.substr(start, end - start);
    line.ended = feed != std::string::npos;
    if (!line.text.empty() && line.text.back() == '\r')
      line.text.pop_back();
    // Measured after the line end has been dropped, so '\r' and '\n' do not count towards the
    // limit.
    line.tooLong = line.text.size() > kBasketTemplateLineLength;
    lines.push_back(std::move(line));
    // On a last line without a feed this passes the size by one, which ends the loop.
    start = end + 1;
  }
  return lines;
}

} // namespace

// Looks at the last dot, and the part before it may hold no other: "TECH.BSK" and "tech.bsk" pass,
// while ".BSK", "A.B.BSK" and "../X.BSK" do not. As separators are refused too, an accepted name
// cannot lead out of its folder.
bool IsBasketTemplateName(std::string_view fileName) {
  const size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || Upper(fileName.substr(dot)) != ".BSK")
    return false;
  return std::all_of(fileName.begin(), fileName.begin() + static_cast<std::ptrdiff_t>(dot),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// These words are both what FormatBody writes and what Load matches letter for letter, so changing
// one makes older files read as having no weighting.
const char *BasketWeightingWord(int32_t weighting) {
  switch (weighting) {
  case kCapWeighted:
    return "CapWeighted";
  case kPriceWeighted:
    return "PriceWeighted";
  case kEqualDollarWeighted:
    return "EqualDollarWeighted";
  default:
    return "";
  }
}

// Gives 0 when the time cannot be read. Otherwise the time since 1970 is counted in units of 100
// nanoseconds and moved to the file time epoch: one second past 1970 is 10,000,000 plus
// kUnixEpochFileTime.
plat::FileTime BasketFileTime(const std::string &path) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(path, error);
  if (error)
    return 0;
  const auto utc = std::chrono::file_clock::to_sys(written);
  const auto units =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(utc.time_since_epoch());
  return units.count() + plat::kUnixEpochFileTime;
}

// ---- BasketTemplateItem

BasketTemplateItem &BasketTemplateItem::operator=(std::string_view line) {
  // "100;IBM;" splits at the first ';' into "100" and "IBM;", and the second cut below leaves
  // "IBM". A tab, space or comma ends the quantity just as well, so saved files, copied text and
  // hand-written lines share this path.
  const std::string_view text = line.substr(0, kItemLineLength);
  const size_t quantityEnd = text.find_first_of("\t ;,");
  const std::string_view quantityText = text.substr(0, quantityEnd);
  const dov::NumberOr<double> number = ReadBasketNumber(quantityText, "template line quantity");
  // An unreadable number and a written 0 both become 0 here and end in the failure branch. A
  // caller that has to tell them apart must read the quantity itself, as Load does.
  const double read = number ? *number : 0;
  if (read != 0 && quantityEnd != std::string_view::npos) {
    std::string_view rest = text.substr(quantityEnd + 1);
    rest = rest.substr(0, rest.find_first_of(",;\n\r"));
    if (!rest.empty() && rest.size() < kItemSymbolLimit) {
      std::string token(rest);
      while (!token.empty() &&
             (token.back() == ' ' || token.back() == '\t' || token.back() == '\n' || token.back() == '\r'))
        token.pop_back();
      // Skips blanks and control characters in front, which are the bytes below '!'. If nothing
      // else is left, the symbol ends up empty beside a good quantity, so callers have to test
      // both.
      size_t begin = 0;
      while (begin < token.size() && static_cast<unsigned char>(token[begin]) < '!')
        ++begin;
      quantity = read;
      symbol = token.substr(begin);
      return *this;
    }
  }
  // A failed parse does not throw: it leaves quantity 0 and a symbol that starts with "!Err=" and
  // shows up to 57 characters of the line. The copy is needed because a string_view need not end
  // in a null character, which %s relies on.
  const std::string shown(line);
  BugOutLog(1, kBasketTemplateSource, __LINE__, "BasketTemplateItem::operator=('%s') parse failed", shown.c_str());
  quantity = 0;
  symbol = "!Err=" + shown.substr(0, 57);
  return *this;
}

// ---- BasketTemplate

void BasketTemplate::Clear() {
  // The name and path are left alone, so a template whose load failed still tells which file it
  // came from.
  m_weighting = kWeightingNone;
  m_divisor = m_delta = m_baseShares = 0;
  m_description.clear();
  m_customer.clear();
  m_currency.clear();
  m_underlying.clear();
  m_fileTime = 0;
  m_fillAdjustments.clear();
  m_items.clear();
}

// Returns 0 on success, the system error number when the file cannot be read, or
// kBasketTemplateInvalid for a bad name, too many lines or a bad number. After a failure only the
// name and path are set. A line that is merely not understood is logged and skipped, and the load
// goes on.
int BasketTemplate::Load(const std::string &path, BasketServices &services) {
  Clear();
  m_name = NameOfPath(path);
  m_path = path;
  if (!IsBasketTemplateName(m_name)) {
    BugOutLog(1, kBasketTemplateSource, __LINE__,
              "BasketTemplate::Load('%s') refused: a template name holds only letters, digits, '_' and '-'",
              path.c_str());
    return kBasketTemplateInvalid;
  }
  const plat::UserFileText file = plat::ReadUserFile(path, kBasketTemplateFile);
  // The bound counts lines of the file, headers and blank lines included, and not just the items.
  const bool overBound = file && plat::LineCount(*file.text) > kBasketTemplateFile.maxItems;
  if (!file || overBound) {
    // A system failure reads as the system says; a file that is no regular
    // file or is past the bounds says which.
    const bool refused = overBound || file.error == EINVAL || file.error == EISDIR || file.error == EFBIG;
    const std::string text = (overBound ? plat::ItemBoundRefusal(path, kBasketTemplateFile)
                              : refused ? file.refusal
                                        : path + ": " + std::strerror(file.error)) +
                             "\n";
    BugOutLog(1, kBasketTemplateSource, __LINE__, "Basket::Error(%s) called", text.c_str());
    services.ShowFileError(text);
    Clear();
    return overBound ? kBasketTemplateInvalid : file.error;
  }
  const std::string *const bytes = &*file.text;
  m_fileTime = BasketFileTime(path);

  const std::string defaultCurrency = services.GetDocSharedText();
  // Drops what the earlier lines have set, so a bad number never leaves a half-read template.
  // Unlike a file that cannot be read, this is logged without an error box.
  const auto refuse = [&](size_t lineNumber, const std::string &why) {
    BugOutLog(1, kBasketTemplateSource, __LINE__, "BasketTemplate::Load('%s') line %d: %s: template not loaded",
              path.c_str(), static_cast<int>(lineNumber), why.c_str());
    Clear();
    return kBasketTemplateInvalid;
  };
  const std::vector<FileLine> lines = SplitLines(*bytes);
  for (size_t i = 0; i < lines.size(); ++i) {
    const FileLine &fileLine = lines[i];
    const std::string &line = fileLine.text;
    const size_t number = i + 1;
    if (fileLine.tooLong) {
      BugOutLog(1, kBasketTemplateSource, __LINE__, "BSK Parse Failed: <%s> line %d of '%s' is over %d characters",
                line.substr(0, 40).c_str(), static_cast<int>(number), path.c_str(),
                static_cast<int>(kBasketTemplateLineLength));
      continue;
    }
    // The position in this array is the case number in the switch below, so the two must change
    // together. Keys are matched with their exact letters and at any place in the line, and the
    // first in array order wins: "Description=Uses DELTA" is a description.
    static constexpr const char *kKeys[] = {"Description", "CUSTOMER",   "CURRENCY",   "UNDERLYING",    "DIVISOR",
                                            "DELTA",       "BASESHARES", "BASKETTYPE", "FillAdjustment"};
    int key = -1;
    size_t keyAt = std::string::npos;
    for (int k = 0; k < static_cast<int>(std::size(kKeys)); ++k) {
      keyAt = line.find(kKeys[k]);
      if (keyAt != std::string::npos) {
        key = k;
        break;
      }
    }
    if (key < 0) {
      const auto skip = [&] {
        BugOutLog(1, kBasketTemplateSource, __LINE__, "BSK Parse Failed: <%s> (line %d of '%s')", line.c_str(),
                  static_cast<int>(number), path.c_str());
      };
      // The shortest item, such as "1 A", has three characters. The line feed counts as one here,
      // so "AB" is dropped by this test at the end of a file but goes on to the parser when a line
      // end follows.
      if (line.size() + (fileLine.ended ? 1 : 0) < 3) {
        skip();
        continue;
      }
      // Symbols are stored in capitals, so "10 aapl" becomes AAPL.
      const std::string upper = Upper(line);
      // A line without a number in front is not an item and is skipped; a
      // number that is bad (past its range, two points, trailing letters)
      // would change a quantity, so the file is refused.
      const std::string_view quantityToken = std::string_view(upper).substr(0, kItemLineLength);
      // The quantity is read here as well as in the assignment below, because the assignment turns
      // any fault into 0 and would hide which one it was. Both use the same length limit and
      // separators, so they see the same token.
      const dov::NumberOr<double> quantity =
          ReadBasketNumber(quantityToken.substr(0, quantityToken.find_first_of("\t ;,")), "template line quantity");
      if (!quantity && quantity.error().fault != dov::NumberFault::kNotANumber &&
          quantity.error().fault != dov::NumberFault::kEmpty)
        return refuse(number, quantity.error().Describe());
      BasketTemplateItem item;
      item = upper;
      // "0 IBM" reads as a valid number, so it is not refused above, but it yields quantity 0 and
      // is skipped here.
      if (item.quantity != 0 && !item.symbol.empty())
        m_items.push_back(std::move(item));
      else
        skip();
      continue;
    }
    // The value begins after the first '=' that follows the key, so "Description=A=B" keeps "A=B".
    // A key without '=' changes nothing.
    const size_t equals = line.find('=', keyAt);
    if (equals == std::string::npos)
      continue;
    const std::string value = line.substr(equals + 1);
    // The field keeps its former value when the text is no number. The result says only yes or no,
    // so the cases below read the value once more to get the error text.
    const auto decimal = [&](double &into, const char *field) {
      const dov::NumberOr<double> read = ReadBasketNumber(value, field);
      if (!read)
        return false;
      into = *read;
      return true;
    };
    switch (key) {
    case 0:
      m_description = Trimmed(value);
      break;
    case 1:
      m_customer = Trimmed(value);
      break;
    case 2:
      m_currency = Trimmed(value);
      break;
    case 3:
      m_underlying = Trimmed(value);
      break;
    case 4:
      if (!decimal(m_divisor, "DIVISOR"))
        return refuse(number, ReadBasketNumber(value, "DIVISOR").error().Describe());
      break;
    case 5:
      if (!decimal(m_delta, "DELTA"))
        return refuse(number, ReadBasketNumber(value, "DELTA").error().Describe());
      break;
    case 6:
      if (!decimal(m_baseShares, "BASESHARES"))
        return refuse(number, ReadBasketNumber(value, "BASESHARES").error().Describe());
      break;
    case 7: {
      const std::string word = Trimmed(value);
      // Resetting first lets a later BASKETTYPE line replace an earlier one even when its own
      // value is unknown. The type may be given as a number from 0 to 2 or as one of the words;
      // anything else is logged and does not stop the load.
      m_weighting = kWeightingNone;
      if (!word.empty() && std::isdigit(static_cast<unsigned char>(word[0]))) {
        const dov::NumberOr<int32_t> type = dov::ReadInt32(word, "BASKETTYPE", dov::ReadMode::kPrefix);
        if (type && *type >= 0 && *type <= 2)
          m_weighting = *type;
      }
      for (int32_t w = kCapWeighted; w <= kEqualDollarWeighted; ++w)
        if (word == BasketWeightingWord(w))
          m_weighting = w;
      if (m_weighting == kWeightingNone)
        BugOutLog(1, kBasketTemplateSource, __LINE__, "BasketTemplate::Load('%s') invalid Basket Type --> '%s'",
                  path.c_str(), line.c_str());
      break;
    }
    default: {
      // The default currency goes in for adjustments that name none. An invalid one is left out
      // and the rest of the file is still read.
      const FillAdjustment adjustment = FillAdjustment::Parse(value, defaultCurrency);
      if (adjustment.IsValid())
        m_fillAdjustments.push_back(adjustment);
      else
        BugOutLog(1, kBasketTemplateSource, __LINE__,
                  "BasketTemplate::Load: Invalid adjustment: Amount=%f, Operation=%c", adjustment.amount,
                  adjustment.operation);
      break;
    }
    }
  }
  // The name still has the file's own letters at this point, since ReadFile raises it only after
  // Load: "plain.bsk" without a description gets "plain".
  if (m_description.empty())
    m_description = m_name.substr(0, m_name.find('.'));
  // A zero, whether missing or written, becomes 1 where the weighting uses the figure: the divisor
  // for price and equal dollar, the delta for cap and equal dollar, the base shares for price.
  // Without a weighting the zeros stay. This must follow the line loop, because BASKETTYPE may
  // come after the figures.
  if (m_divisor == 0 && (m_weighting == kPriceWeighted || m_weighting == kEqualDollarWeighted))
    m_divisor = 1;
  if (m_delta == 0 && (m_weighting == kCapWeighted || m_weighting == kEqualDollarWeighted))
    m_delta = 1;
  if (m_baseShares == 0 && m_weighting == kPriceWeighted)
    m_baseShares = 1;
  return 0;
}

// Shared by Save and FormatText, which differ only in item layout and line end. The item format
// must take a number and then a string, in that order. Empty texts and zero figures are left out,
// and Load gives them their defaults again.
std::string BasketTemplate::FormatBody(const char *itemFormat, const char *lineEnd) const {
  std::string out;
  const auto line = [&](const std::string &text) {
    out += text;
    out += lineEnd;
  };
  if (!m_description.empty())
    line("Description=" + m_description);
  // Outside this range the word is empty, and the line would be logged as an invalid type on the
  // next load.
  if (m_weighting >= kCapWeighted && m_weighting <= kEqualDollarWeighted)
    line(std::string("BASKETTYPE=") + BasketWeightingWord(m_weighting));
  // Eight significant digits are kept, so 123.456789 is written as 123.45679.
  if (m_divisor != 0)
    line(fmt::sprintf("DIVISOR=%.8g", m_divisor));
  if (m_delta != 0)
    line(fmt::sprintf("DELTA=%.8g", m_delta));
  if (m_baseShares != 0)
    line(fmt::sprintf("BASESHARES=%.8g", m_baseShares));
  if (!m_customer.empty())
    line("CUSTOMER=" + m_customer);
  if (!m_currency.empty())
    line("CURRENCY=" + m_currency);
  if (!m_underlying.empty())
    line("UNDERLYING=" + m_underlying);
  for (const FillAdjustment &adjustment : m_fillAdjustments)
    line("FillAdjustment=" + adjustment.Format());
  for (const BasketTemplateItem &item : m_items)
    line(fmt::sprintf(itemFormat, item.quantity, item.symbol));
  return out;
}

// Applies the same name rule as Load, so a file that could not be loaded again is never written.
// Returns 0, or -1 for a refused name as well as for a failed write; the log tells them apart.
int BasketTemplate::Save(const std::string &path) const {
  const std::string name = NameOfPath(path);
  if (!IsBasketTemplateName(name)) {
    BugOutLog(1, kBasketTemplateSource, __LINE__,
              "BasketTemplate::Save('%s') refused: a template name holds only letters, digits, '_' and '-'",
              path.c_str());
    return -1;
  }
  if (!WriteFileAtomically(path, FormatBody("%.8g;%s;", "\r\n"))) {
    BugOutLog(1, kBasketTemplateSource, __LINE__, "BasketTemplate::Save('%s') %s", path.c_str(), std::strerror(errno));
    return -1;
  }
  return 0;
}

// A tab between quantity and symbol instead of ';', and plain line feeds.
std::string BasketTemplate::FormatText() const { return FormatBody("%.8g\t%s", "\n"); }

void BasketTemplate::Subscribe(Securities &securities) const {
  for (const BasketTemplateItem &item : m_items)
    securities.FindOrAdd(item.symbol, m_name.c_str(), kKindStock, false);
}

// Compares exact letters and gives the first match, or null. The pointer leads into m_items, so
// adding or removing items can leave it dangling.
const BasketTemplateItem *BasketTemplate::FindItem(std::string_view symbol) const {
  const auto found = std::find_if(m_items.begin(), m_items.end(),
                                  [symbol](const BasketTemplateItem &item) { return item.symbol == symbol; });
  return found == m_items.end() ? nullptr : &*found;
}

// Appends without looking for the same symbol, so duplicates are possible, and keeps the letters
// as given. The reference holds only until m_items next changes.
BasketTemplateItem &BasketTemplate::AddItem(std::string_view symbol, double quantity) {
  m_items.push_back(BasketTemplateItem{.quantity = quantity, .symbol = std::string(symbol)});
  return m_items.back();
}

// ---- BasketTemplateStore

std::shared_ptr<BasketTemplate> BasketTemplateStore::ReadFile(const std::string &fileName, plat::FileTime fileTime) {
  auto read = std::make_shared<BasketTemplate>();
  if (read->Load(m_folder + fileName, m_services) != 0)
    return nullptr;
  // The caller took this time before the read, while Load took its own after it. If the file is
  // rewritten in between, the earlier time no longer matches the disk, and the next Refresh reads
  // the file again.
  read->m_fileTime = fileTime;
  // Capitals make the store's key the same however the file name is written; m_path keeps the real
  // spelling.
  read->m_name = Upper(fileName);
  return read;
}

// Remembers the folder for later refreshes and returns how many files loaded. A file that fails is
// passed over and the rest are still read.
int BasketTemplateStore::LoadAll(const std::string &folder) {
  m_folder = NormalisedFolder(folder);
  int count = 0;
  for (const plat::FindData &file : plat::FindFiles(m_folder + "*.BSK")) {
    if (file.is_directory)
      continue;
    if (auto read = ReadFile(file.name, BasketFileTime(m_folder + file.name))) {
      Add(std::move(read));
      ++count;
    }
  }
  return count;
}

// Reads new and changed files again and returns how many it took in. It walks the files found on
// disk, so a template whose file has gone stays in the store until Remove is called.
int BasketTemplateStore::Refresh(Securities &securities) {
  const plat::FileTime start = plat::GetSystemTimeAsFileTime();
  std::vector<std::shared_ptr<BasketTemplate>> counted;
  for (const plat::FindData &file : plat::FindFiles(m_folder + "*.BSK")) {
    if (file.is_directory)
      continue;
    const std::string name = Upper(file.name);
    const plat::FileTime written = BasketFileTime(m_folder + file.name);
    const std::shared_ptr<BasketTemplate> stored = Find(name);
    // Any difference in time counts as a change, so restoring an older copy of a file is picked up
    // too.
    if (stored && stored->m_fileTime == written)
      continue;
    // A file that no longer reads leaves the stored template as it was.
    std::shared_ptr<BasketTemplate> read = ReadFile(file.name, written);
    if (!read)
      continue;
    if (stored)
      Replace(read);
    else
      Add(read);
    counted.push_back(std::move(read));
  }
  // Runs after the whole folder has been read. The age is that of the file and not of its arrival:
  // a file written three days ago but copied in now with its old time is stored, yet its symbols
  // are not subscribed.
  for (const auto &basketTemplate : counted)
    if (start - basketTemplate->m_fileTime < kRecentFileAge)
      basketTemplate->Subscribe(securities);
  return static_cast<int>(counted.size());
}

// The match is exact, and templates read from disk are filed in capitals, so "tech.bsk" finds
// nothing.
std::shared_ptr<BasketTemplate> BasketTemplateStore::Find(const std::string &name) const {
  const auto found = m_templates.find(name);
  return found == m_templates.end() ? nullptr : found->second;
}

// The index holds weak pointers, so an entry whose template has been freed gives null, the same as
// a missing one.
std::shared_ptr<BasketTemplate> BasketTemplateStore::FindByUnderlying(const std::string &underlying) const {
  const auto found = m_byUnderlying.find(underlying);
  return found == m_byUnderlying.end() ? nullptr : found->second.lock();
}

// Returns the template the store holds under that name afterwards: the one passed in, or the one
// already there, which is kept. Callers should go on with the result and not with their argument.
std::shared_ptr<BasketTemplate> BasketTemplateStore::Add(std::shared_ptr<BasketTemplate> basketTemplate) {
  if (!basketTemplate)
    return nullptr;
  if (auto stored = Find(basketTemplate->m_name))
    return stored;
  m_templates[basketTemplate->m_name] = basketTemplate;
  AddUnderlying(basketTemplate);
  return basketTemplate;
}

void BasketTemplateStore::Replace(std::shared_ptr<BasketTemplate> basketTemplate) {
  if (!basketTemplate)
    return;
  // The old template has to go first, since Add keeps an existing name and would drop the new one.
  Remove(basketTemplate->m_name);
  Add(std::move(basketTemplate));
}

void BasketTemplateStore::Remove(const std::string &name) {
  const auto found = m_templates.find(name);
  if (found == m_templates.end())
    return;
  // Taken as a copy, so the text does not hang on the map entry that is erased at the end.
  const std::string underlying = found->second->m_underlying;
  // Only the entry that files this template; another template may hold the
  // underlying.
  if (!underlying.empty()) {
    const auto filed = m_byUnderlying.find(underlying);
    if (filed != m_byUnderlying.end() && filed->second.lock() == found->second)
      RemoveUnderlying(underlying);
  }
  m_templates.erase(found);
}

void BasketTemplateStore::AddUnderlying(const std::shared_ptr<BasketTemplate> &basketTemplate) {
  if (!basketTemplate || basketTemplate->m_underlying.empty())
    return;
  // The first live template keeps an underlying: if two name QQQ, the later one is stored but not
  // filed here. A slot that is new or whose template has been freed is taken over.
  auto &slot = m_byUnderlying[basketTemplate->m_underlying];
  if (!slot.lock())
    slot = basketTemplate;
}

void BasketTemplateStore::RemoveUnderlying(const std::string &underlying) { m_byUnderlying.erase(underlying); }

} // namespace qel
