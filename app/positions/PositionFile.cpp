#include "app/positions/PositionFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fmt/printf.h>
#include <map>

#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/StartingPositions.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/core/Clock.h"
#include "platform/core/UserFile.h"

namespace qel {
namespace {

const char *const kPositionFileSource = "app\\document\\BarDocPositionFile";
constexpr size_t kPositionAccountWidth = 31;
constexpr size_t kPositionSymbolWidth = 63;
// The account, the symbol, the quantity and at most 1000 characters after it.
constexpr size_t kLongestPositionLine = kPositionAccountWidth + kPositionSymbolWidth + 2 + 1000 + 12;

// Trailing blanks, line ends and tabs go, then every leading character below
// '!' (blanks and control characters).
std::string CleanPositionField(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r'))
    text.remove_suffix(1);
  while (!text.empty() && static_cast<unsigned char>(text.front()) < '!')
    text.remove_prefix(1);
  return std::string(text);
}

bool IsPositionMarker(const std::string &symbol) {
  const std::string head = symbol.substr(0, 64);
  return head == "*RESET*" || head == "*RESETCOMMOD*";
}

bool PositionFault(PositionFileFault &fault, size_t lineNumber, std::string reason) {
  fault.lineNumber = lineNumber;
  fault.reason = std::move(reason);
  return false;
}

bool ReadPositionLines(std::string_view text, const std::function<bool(const std::string &)> &isMine,
                       std::vector<PositionFileLine> &lines, PositionFileFault &fault) {
  // The line end after the last line (and blank space after it) ends no line.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  size_t lineNumber = 0;
  while (!text.empty()) {
    ++lineNumber;
    fault = PositionFileFault{};
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    if (line.size() > kLongestPositionLine)
      return PositionFault(fault, lineNumber, "the line is too long");
    const size_t comma1 = line.find(',');
    if (comma1 == std::string_view::npos)
      return PositionFault(fault, lineNumber, "no comma after the account");
    if (comma1 > kPositionAccountWidth)
      return PositionFault(fault, lineNumber, "the account is longer than 31 characters");
    fault.account = CleanPositionField(line.substr(0, comma1));
    const size_t comma2 = line.find(',', comma1 + 1);
    if (comma2 == std::string_view::npos)
      return PositionFault(fault, lineNumber, "no comma after the symbol");
    if (comma2 - comma1 - 1 > kPositionSymbolWidth)
      return PositionFault(fault, lineNumber, "the symbol is longer than 63 characters");
    fault.symbol = CleanPositionField(line.substr(comma1 + 1, comma2 - comma1 - 1));
    // The quantity is the number the third field starts with; the rest of
    // the line is not read.
    const dov::NumberOr<int32_t> quantity =
        dov::ReadInt32(line.substr(comma2 + 1), "position quantity", dov::ReadMode::kPrefix);
    if (!quantity)
      return PositionFault(fault, lineNumber, quantity.error().Describe());
    fault.quantity = *quantity;
    PositionFileLine entry{fault.account, fault.symbol, *quantity, lineNumber};
    if (!entry.account.empty() && IsPositionMarker(entry.symbol) && entry.quantity == 0)
      continue;
    if (!isMine || !isMine(entry.account))
      continue;
    if (entry.account.empty() || entry.symbol.empty())
      return PositionFault(fault, lineNumber, "the account or the symbol is empty");
    lines.push_back(std::move(entry));
  }
  return true;
}

} // namespace

bool ReadPositionsFile(std::string_view text, const std::function<bool(const std::string &)> &isMine,
                       std::vector<PositionFileLine> &lines, PositionFileFault &fault) {
  lines.clear();
  fault = PositionFileFault{};
  if (ReadPositionLines(text, isMine, lines, fault)) {
    fault = PositionFileFault{};
    return true;
  }
  lines.clear();
  return false;
}

std::string FormatPositionsFile(CustomerPositionCollection &positions,
                                const std::function<bool(const std::string &)> &isMine) {
  std::string out;
  for (const auto &[account, position] : positions.Individuals()) {
    if (account.empty() || !isMine || !isMine(account))
      continue;
    for (const auto &[symbol, item] : position->Items()) {
      // Start of day, today's executions and the manual adjustments; each
      // total is brought up to date first when stale.
      const int64_t net = item->GetQuantity(1, 3, 1);
      if (net != 0)
        out += account + "," + item->GetSymbol() + "," + std::to_string(net) + "\r\n";
    }
  }
  return out;
}

std::string ExpandPositionsFileName(const std::string &patternIn, int year, int month, int day, int hour, int minute,
                                    int second) {
  std::string pattern = patternIn;
  while (!pattern.empty() && std::isspace(static_cast<unsigned char>(pattern.back())))
    pattern.pop_back();
  if (pattern.empty())
    pattern = PositionFile::kDefaultPattern;
  std::tm when{};
  when.tm_year = year - 1900;
  when.tm_mon = month - 1;
  when.tm_mday = day;
  when.tm_hour = hour;
  when.tm_min = minute;
  when.tm_sec = second;
  when.tm_isdst = -1;
  std::mktime(&when); // fills the day of the week and of the year
  char buffer[1024];
  // The pattern comes from the settings: strftime's conversions only read
  // the time record, so any text is safe to expand.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const size_t length = std::strftime(buffer, sizeof buffer, pattern.c_str(), &when);
#pragma GCC diagnostic pop
  return std::string(buffer, length);
}

namespace {

// A positions file is one line per account and symbol of the desk's start of
// day: thousands of lines, never millions.
constexpr plat::UserFileBounds kPositionsFile{.kind = "positions file", .maxBytes = 64 << 20, .maxItems = 1'000'000};

// The system's text of the failure; empty when the whole text was written.
// A name may come from a script: only a regular file (or a new one) is
// written, and a FIFO is refused rather than waited on.
std::string WriteRegularFile(const std::string &path, const std::string &text) {
  int error = 0;
  std::string refusal;
  plat::FileHandle file = plat::OpenUserFile(path, plat::UserFileMode::kReplace, error, refusal);
  if (!file.Valid())
    return std::strerror(error);
  const int fd = file.Release();
  for (size_t done = 0; error == 0 && done < text.size();) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n > 0)
      done += static_cast<size_t>(n);
    else if (n < 0 && errno != EINTR)
      error = errno;
  }
  if (close(fd) != 0 && error == 0)
    error = errno;
  return error == 0 ? std::string() : std::string(std::strerror(error));
}

// The whole file, or nullopt with errno set.
std::optional<std::string> ReadRegularFile(const std::string &path) {
  plat::UserFileText file = plat::ReadUserFile(path, kPositionsFile);
  if (file && plat::LineCount(*file.text) > kPositionsFile.maxItems) {
    file.text.reset();
    file.error = EFBIG;
    file.refusal = plat::ItemBoundRefusal(path, kPositionsFile);
  }
  if (file.error == EFBIG)
    BugOutLog(1, kPositionFileSource, __LINE__, "CBarDoc::LoadPositionsFromFile() %s", file.refusal.c_str());
  if (!file) {
    errno = file.error;
    return std::nullopt;
  }
  return std::move(file.text);
}

} // namespace

int PositionFile::SavePositions(const std::string &name, std::string &error) {
  error.clear();
  // The pattern is read (and written back) on every save; a given name
  // takes its place.
  const std::string pattern = m_services.outputPattern ? m_services.outputPattern() : std::string(kDefaultPattern);
  std::string path = name;
  if (name.empty()) {
    plat::SystemTime now;
    plat::GetLocalTime(now);
    path = ExpandPositionsFileName(pattern, now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond);
  }
  const std::string text = FormatPositionsFile(m_sources.positions(), m_services.isMine);
  error = path.empty() ? std::string("The file name is empty.") : WriteRegularFile(path, text);
  if (!error.empty()) {
    BugOutLog(1, kPositionFileSource, __LINE__, "CBarDoc::SavePositions() '%s' not written: %s", path.c_str(),
              error.c_str());
    if (name.empty())
      Box(fmt::sprintf("Positions could not be saved to '%s': %s", path, error), "Save Positions", true);
    return -1;
  }
  std::string shown = path;
  if (name.find('\\') == std::string::npos && name.find('/') == std::string::npos) {
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (!ec)
      shown = full.string();
  }
  BugOutLog(2, kPositionFileSource, __LINE__, "CBarDoc::SavePositions() positions saved to '%s'", shown.c_str());
  if (name.empty())
    Box(fmt::sprintf("Positions saved to '%s'.", shown), "Save Positions", false);
  return 0;
}

int PositionFile::LoadPositionsFromFile() {
  if (m_services.loadAllowed && !m_services.loadAllowed()) {
    if (m_services.reportTarv6Down)
      m_services.reportTarv6Down("Tarv6 connection is down.  Load positions not allowed.");
    return -1;
  }
  const std::optional<std::string> path = m_services.chooseFile ? m_services.chooseFile() : std::nullopt;
  if (!path) {
    m_sources.starting().ResumePending();
    return 0;
  }
  return LoadPositions(*path);
}

int PositionFile::LoadPositions(const std::string &path) {
  const std::optional<std::string> whole = ReadRegularFile(path);
  if (!whole) {
    BugOutLog(1, kPositionFileSource, __LINE__, "CBarDoc::LoadPositionsFromFile() '%s' does not open: %s", path.c_str(),
              std::strerror(errno));
    return -1;
  }
  std::vector<PositionFileLine> lines;
  PositionFileFault fault;
  if (!ReadPositionsFile(*whole, m_services.isMine, lines, fault)) {
    BugOutLog(1, kPositionFileSource, __LINE__,
              "CBarDoc::LoadPositionsFromFile - Invalid entry (%s,%s,%i). Not processing further entries.",
              fault.account.c_str(), fault.symbol.c_str(), fault.quantity);
    BugOutLog(1, kPositionFileSource, __LINE__, "CBarDoc::LoadPositionsFromFile() line %zu of '%s': %s",
              fault.lineNumber, path.c_str(), fault.reason.c_str());
    Box(fmt::sprintf("Line %d of '%s' is not a valid position (%s).  No positions were loaded.",
                     static_cast<int>(fault.lineNumber), path, fault.reason),
        "Load Positions", true);
    return -1;
  }

  CustomerPositionCollection &positions = m_sources.positions();
  StartingPositions &starting = m_sources.starting();
  AccountSymbolIndex &index = m_sources.index();
  Securities *securities = m_sources.securities ? m_sources.securities() : nullptr;
  starting.ClearPending();
  // Whether an account's lines count is decided at its first line: its
  // start positions are replaced only when they came from a file before or
  // there are none.
  std::map<std::string, bool> counts;
  std::vector<std::string> counted;
  for (const PositionFileLine &line : lines) {
    auto it = counts.find(line.account);
    if (it == counts.end()) {
      CustomerIndividual *known = positions.FindCustomer(line.account.c_str());
      const bool replace = !known || known->MayReplaceStartPositions();
      it = counts.emplace(line.account, replace).first;
      if (replace) {
        positions.AddStartPosition(line.account.c_str(), "*RESET*", 0, 0, "", -1);
        index.AddAccountSymbol(line.account, "");
        counted.push_back(line.account);
      }
    }
    if (!it->second)
      continue;
    Security *security = securities ? securities->FindOrAdd(line.symbol, "QEL", 0, false) : nullptr;
    positions.GetOrAddIndividual(line.account)->SetStartPositionsFromFile(true);
    const double price = security ? security->GetLast() : 0;
    if (security && price != 0 && (security->IsStock() || security->IsOption())) {
      // An option's cost is the premium of its 100 shares a contract.
      const double multiplier = security->IsOption() ? 100 : 1;
      positions.AddStartPosition(line.account.c_str(), line.symbol.c_str(), line.quantity,
                                 price * -static_cast<double>(line.quantity) * multiplier, security->GetCurrency(), -1);
      index.AddAccountSymbol(line.account, line.symbol);
    } else {
      starting.AddPendingPosition(line.account, line.symbol, line.quantity);
    }
  }
  if (m_services.refreshProfitLoss)
    for (const std::string &account : counted)
      m_services.refreshProfitLoss(account);
  BugOutLog(2, kPositionFileSource, __LINE__, "CBarDoc::LoadPositionsFromFile() %d lines of '%s' read",
            static_cast<int>(lines.size()), path.c_str());
  return 0;
}

} // namespace qel
