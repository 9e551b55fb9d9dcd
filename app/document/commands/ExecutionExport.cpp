/*
 * Writes the executed orders of a blotter's current tab to a CSV file. SaveExecutions expands the
 * file name from a time pattern, chooses the orders, builds the whole text in memory and only then
 * opens, writes and closes the file. The text has one of two layouts: one line per order with the
 * columns named in a setting, or one line per group of like orders with summed totals. Settings
 * and message boxes go through functions that may be absent. A failure after the blotter check is
 * logged and shown, and the result is false.
 */
#include "app/document/commands/ExecutionExport.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fmt/printf.h>
#include <map>

#include "app/foundation/MessageBoxes.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/core/Clock.h"
#include "platform/core/UserFile.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

const char *const kExportSource = "app\\document\\commands\\ExecutionExport";
// The expansion buffer has one character more, for the ending NUL. A longer name makes the
// expansion come back empty, which SaveExecutions reports as a name that is too long.
constexpr size_t kLongestExportFileName = 127;
// Prices are written as the price text of at most this many characters.
constexpr size_t kExportPriceWidth = 14;
constexpr uint32_t kExportErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr uint32_t kExportInformationBox = plat::kMbOk | plat::kMbIconInformation | plat::kMbSystemModal;
constexpr const char *kExportLineEnd = "\r\n";

// The price text is cut at the width, not rounded to it.
std::string ExportPrice(double value) {
  std::string text = dov::FormatPriceText(value);
  if (text.size() > kExportPriceWidth)
    text.resize(kExportPriceWidth);
  return text;
}

// "%c" of a letter the record may not have: no letter writes nothing (never
// a NUL byte into the file).
std::string ExportLetter(char letter) { return letter ? std::string(1, letter) : std::string(); }

// Months count from 1: 3 gives "MAR", and 0 or 13 give an empty text instead of reading outside
// the table.
std::string ExportMonthLetters(int month) {
  static constexpr const char *kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  return month >= 1 && month <= 12 ? kMonths[month - 1] : "";
}

// Compares without regard to letter case. The casts matter because toupper is undefined for
// negative values other than EOF, which a plain char may hold.
bool SameExportText(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

// 'S' marks a stock. The option columns then write nothing, or "0" for the strike.
bool IsStockOrder(DotOrder &order) { return order.GetInstrumentLetter() == 'S'; }
// Orders booked by hand away from the station go to the "MAN" destination.
bool IsManualDestination(DotOrder &order) { return SameExportText(order.GetRoute(), "MAN"); }

std::string ExportTimeCell(DotOrder &order) {
  // A good-till order may be of an earlier day: its date says more than its
  // time.
  if (order.GetTimeInForce().find("GT") != std::string::npos)
    return fmt::sprintf("%ld/%ld/%ld", static_cast<long>(order.GetMonth()), static_cast<long>(order.GetDay()),
                        static_cast<long>(order.GetYear()));
  return order.GetTimeText();
}

// The executed value is the total over all shares, so 1050 for 100 shares gives a price of 10.5.
// Nothing executed gives "0" and avoids the division by zero.
std::string ExportAveragePrice(DotOrder &order) {
  const int32_t executed = order.GetExecutedQuantity();
  return executed ? ExportPrice(order.GetExecutedValue() / executed) : std::string("0");
}

using ExportCellOf = std::string (*)(DotOrder &);
// Ties a column name, as the setting spells it, to the function that writes its cell. The cell
// functions capture nothing, so a plain function pointer is enough; a new column needs just a row
// in the table.
struct ExportColumnRow {
  std::string_view name;
  ExportCellOf cell;
};

// clang-format off
const ExportColumnRow kExportColumns[] = {
    {"OrderName", [](DotOrder &o) { return o.GetOrderKey(); }},
    {"OrderID", [](DotOrder &o) { return std::to_string(o.GetNumericId()); }},
    {"Dest", [](DotOrder &o) { return o.GetRoute(); }},
    {"Branch", [](DotOrder &o) { return o.GetBranch(); }},
    {"Seq", [](DotOrder &o) { return std::to_string(o.GetSequence()); }},
    {"Time", ExportTimeCell},
    {"Instr", [](DotOrder &o) { return o.GetSideTextWithCover(); }},
    {"Quan", [](DotOrder &o) { return std::to_string(o.GetQuantity()); }},
    {"Symbol", [](DotOrder &o) { return o.GetSymbol(); }},
    {"Price", [](DotOrder &o) { return o.GetPriceText(); }},
    {"TIF", [](DotOrder &o) { return o.GetTimeInForce(); }},
    {"Acct", [](DotOrder &o) { return o.GetAccount(); }},
    {"Trader", [](DotOrder &o) { return o.GetOnBehalfOfSubId(); }},
    {"LvsQuan", [](DotOrder &o) { return std::to_string(o.GetLeavesQuantity()); }},
    {"ExQuan", [](DotOrder &o) { return std::to_string(o.GetExecutedQuantity()); }},
    {"ExPrice", ExportAveragePrice},
    {"CxlQuan", [](DotOrder &o) { return std::to_string(o.GetCancelledQuantity()); }},
    {"StopPrice", [](DotOrder &o) { return o.GetReferencePrice() == 0 ? std::string("0") : ExportPrice(o.GetReferencePrice()); }},
    {"Firm", [](DotOrder &o) { return o.GetDeliverTo(); }},
    {"ID", [](DotOrder &o) { return o.GetListID(); }},
    {"MMID", [](DotOrder &o) { return o.GetShortCode(); }},
    {"PutCall", [](DotOrder &o) { return IsStockOrder(o) ? std::string() : ExportLetter(o.GetInstrumentLetter()); }},
    {"OpenClose", [](DotOrder &o) { return IsStockOrder(o) ? std::string() : ExportLetter(o.GetOpenClose()); }},
    {"ExpMonth", [](DotOrder &o) { return IsStockOrder(o) ? std::string() : ExportMonthLetters(o.GetExpiryMonth()); }},
    {"StrikePrice", [](DotOrder &o) { return IsStockOrder(o) ? std::string("0") : ExportPrice(o.GetStrike()); }},
    {"ExecutingBroker", [](DotOrder &o) { return IsManualDestination(o) ? o.GetShortCode() : std::string("DOV"); }},
    {"Commission", [](DotOrder &o) { return IsManualDestination(o) ? ExportPrice(o.GetCommission()) : std::string("0"); }},
    {"AwayFlag", [](DotOrder &o) { return std::string(IsManualDestination(o) ? "1" : "0"); }},
    {"BoothID", [](DotOrder &o) { return o.GetTag5152(); }},
    {"SubAccount", [](DotOrder &o) { return o.GetExtraItemT(); }},
    {"StationID", [](DotOrder &o) { return o.GetEffectiveStationID(); }},
    {"ClOrdID", [](DotOrder &o) { return o.GetClOrdId(); }},
    {"ExpYear", [](DotOrder &o) { return IsStockOrder(o) ? std::string() : std::to_string(o.GetExpiryYear()); }},
    {"CustExtra", [](DotOrder &o) { return o.GetCustomerExtra(); }},
};
// clang-format on

ExportCellOf FindExportColumn(std::string_view name) {
  // Names must match exactly, letter case included. An unknown name gives null, which the callers
  // turn into an empty cell.
  for (const ExportColumnRow &row : kExportColumns) {
    if (row.name == name)
      return row.cell;
  }
  return nullptr;
}

// The names are views into the given text, which must outlive them. Empty names are kept: "A||B"
// gives three, and an empty text gives one empty name.
std::vector<std::string_view> SplitExportColumns(std::string_view text) {
  std::vector<std::string_view> names;
  size_t start = 0;
  while (true) {
    const size_t bar = text.find('|', start);
    names.push_back(text.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos)
      return names;
    start = bar + 1;
  }
}

// One line of the summed layout, for the orders of one group text.
struct ExecutionSummaryRow {
  int32_t orderNumber = 0; // of the group's first order
  std::string date;
  std::string instruction;
  std::string symbol;
  std::string broker;
  std::string account;
  std::string branch;
  std::string firm;
  char instrument = 0;
  bool away = false;
  int32_t expiryMonth = 0;
  char openClose = 0;
  double strike = 0;
  // A group may gather more shares than one order holds.
  int64_t quantity = 0;
  // The sum of the orders' executed values, not a price; it is divided by the quantity when the
  // line is written.
  double value = 0;
  double commission = 0;
};

void AppendSummedExecutionLine(std::string &out, const ExecutionSummaryRow &row) {
  // Every field is followed by a comma, the last one too, so a line ends with a comma before its
  // line end.
  auto field = [&out](std::string_view value) {
    AppendCsvValue(out, value);
    out += ',';
  };
  field(std::to_string(row.orderNumber));
  field(row.date);
  field(row.instruction);
  field(row.symbol);
  field(row.account);
  field(std::to_string(row.quantity));
  // The average is weighted by shares: 100 at 10 and 300 at 12 sum to 4600 over 400 shares, which
  // is 11.5.
  field(row.quantity ? ExportPrice(row.value / static_cast<double>(row.quantity)) : std::string("0"));
  if (row.instrument == 'S') {
    // Fills the same four columns as the option branch: put or call, open or close and month stay
    // empty, and the strike is 0. Both branches must write four fields or the later columns would
    // shift.
    out += ",,,0,";
  } else {
    field(ExportLetter(row.instrument));
    field(ExportLetter(row.openClose));
    field(ExportMonthLetters(row.expiryMonth));
    field(ExportPrice(row.strike));
  }
  field(row.broker);
  // A zero commission is left empty here, while the Commission column of the other layout writes a
  // "0" for orders that are not manual.
  field(row.commission != 0 ? ExportPrice(row.commission) : std::string());
  field(row.away ? "1" : "0");
  field(row.branch);
  field(row.firm);
  out += kExportLineEnd;
}

} // namespace

// Quotes a value only when it holds a comma, a quote or a line break, any of which would split the
// field or the line. Quotes inside are doubled, so A"B is written as "A""B".
void AppendCsvValue(std::string &out, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    out += value;
    return;
  }
  out += '"';
  for (const char c : value) {
    if (c == '"')
      out += '"';
    out += c;
  }
  out += '"';
}

// Brings the column setting into the form that is split and saved back. Blanks go everywhere, even
// inside names, then other white space at both ends, then one closing bar: " OrderID | Dest |"
// becomes "OrderID|Dest".
std::string CleanExecutionColumns(std::string_view text) {
  std::string cleaned;
  for (const char c : text) {
    if (c != ' ')
      cleaned += c;
  }
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!cleaned.empty() && space(cleaned.back()))
    cleaned.pop_back();
  size_t first = 0;
  while (first < cleaned.size() && space(cleaned[first]))
    ++first;
  cleaned.erase(0, first);
  // Must follow the trimming, since a line break after the bar would hide it. A bar left at the
  // end would split into one more, nameless column.
  if (!cleaned.empty() && cleaned.back() == '|')
    cleaned.pop_back();
  return cleaned;
}

std::string ExpandExecutionFileName(std::string_view pattern, const plat::SystemTime &when) {
  std::tm local{};
  // The time record counts years from 1900 and months from 0, so March 2024 is stored as 124 and
  // 2.
  local.tm_year = when.wYear - 1900;
  local.tm_mon = when.wMonth - 1;
  local.tm_mday = when.wDay;
  local.tm_hour = when.wHour;
  local.tm_min = when.wMinute;
  local.tm_sec = when.wSecond;
  // A negative value lets mktime find out whether daylight saving time applies.
  local.tm_isdst = -1;
  std::mktime(&local); // fills the days of the week and of the year
  char buffer[kLongestExportFileName + 1];
  const std::string format(pattern);
  // The pattern comes from the settings: strftime's conversions only read
  // the time record, so any text is safe to expand.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
  const size_t length = std::strftime(buffer, sizeof buffer, format.c_str(), &local);
#pragma GCC diagnostic pop
  // The length is 0 when the expanded name does not fit, and the buffer's content is then
  // unspecified, so the text is taken by length and not up to a NUL.
  return std::string(buffer, length);
}

std::string FormatExecutionColumn(DotOrder &order, std::string_view column) {
  const ExportCellOf cell = FindExportColumn(column);
  return cell ? cell(order) : std::string();
}

// One header line, then one line per order in the order given. The header repeats the names as
// they stand, so an unknown column keeps its heading and an empty cell in every line, and the
// columns stay aligned.
std::string FormatStandardExecutions(std::string_view cleanedColumns, const std::vector<DotOrder *> &orders) {
  const std::vector<std::string_view> names = SplitExportColumns(cleanedColumns);
  std::string out;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i)
      out += ',';
    AppendCsvValue(out, names[i]);
  }
  out += kExportLineEnd;
  std::vector<ExportCellOf> cells;
  // The columns are looked up once here, not again for every order.
  cells.reserve(names.size());
  for (std::string_view name : names)
    cells.push_back(FindExportColumn(name));
  for (DotOrder *order : orders) {
    for (size_t i = 0; i < cells.size(); ++i) {
      if (i)
        out += ',';
      // An unknown column writes no value; its comma is already out.
      if (cells[i])
        AppendCsvValue(out, cells[i](*order));
    }
    out += kExportLineEnd;
  }
  return out;
}

std::string FormatSummedExecutions(const std::vector<DotOrder *> &orders, const plat::SystemTime &today) {
  const std::string date = fmt::sprintf("%02d/%02d/%02d", today.wMonth, today.wDay, today.wYear % 100);
  // Keyed by the group text, so the lines come out sorted by that text, account first, and not in
  // the order of the orders.
  std::map<std::string, ExecutionSummaryRow> rows;
  for (DotOrder *order : orders) {
    const double commission = order->GetCommission();
    const bool manual = IsManualDestination(*order);
    const std::string &firm = order->GetDeliverTo();
    // The house's own firms book their manual executions as their own.
    const bool away = manual && firm != "DIZU" && firm != "DOV";
    const std::string broker = manual ? order->GetShortCode() : std::string("RUZA");
    const char instrument = order->GetInstrumentLetter();
    // Two orders share a line only if this whole text agrees: account, side, security, broker,
    // branch and firm, with open or close for puts and calls. Whether a commission was charged,
    // and the away mark, also split groups.
    std::string group = order->GetAccount() + "_" + order->GetSideTextWithCover() + "_" +
                        order->GetOrderData()->GetSecurityText(false) + "_";
    if (instrument == 'P' || instrument == 'C')
      group += ExportLetter(order->GetOpenClose()) + "_";
    group += broker + "_" + order->GetBranch() + "_" + firm;
    if (commission != 0)
      group += "COMM_";
    if (away)
      group += "AWAY_";
    // Adds an empty row for a new group or finds the one already there; made tells which. The
    // group text is moved into the map and must not be used afterwards.
    auto [at, made] = rows.try_emplace(std::move(group));
    ExecutionSummaryRow &row = at->second;
    // The first order of a group supplies the describing fields, among them the order number;
    // later orders add to the totals alone.
    if (made) {
      row.orderNumber = order->GetNumericId();
      row.date = date;
      row.instruction = order->GetSideTextWithCover();
      row.symbol = order->GetSymbol();
      row.broker = broker;
      row.account = order->GetAccount();
      row.branch = order->GetBranch();
      row.firm = firm;
      row.instrument = instrument;
      row.away = away;
      // For a stock the option fields keep their zero defaults, and the line writer does not read
      // them.
      if (instrument != 'S') {
        row.expiryMonth = order->GetExpiryMonth();
        row.openClose = order->GetOpenClose();
        row.strike = order->GetStrike();
      }
    }
    // Runs for the first order too. A second fill of 300 after one of 100 makes the quantity 400.
    row.quantity += order->GetExecutedQuantity();
    row.value += order->GetExecutedValue();
    row.commission += commission;
  }
  std::string out = kSummedExecutionHeader;
  for (const auto &[group, row] : rows)
    AppendSummedExecutionLine(out, row);
  return out;
}

std::vector<DotOrder *> ExecutionExport::ChooseOrders(BlotterTabView &blotter) {
  std::vector<DotOrder *> chosen;
  // The collection's sequence is kept, which decides the line order of the standard layout and
  // which order is the first of a summed group.
  const int32_t count = m_orders.GetOrderCount();
  for (int32_t i = 0; i < count; ++i) {
    DotOrder *order = m_orders.GetOrderAt(i);
    // A parent order's executions are its children's: it is never written
    // itself, whatever the blotter shows.
    if (order && blotter.IsOrderOnCurrentTab(order) && !order->HasMasterOrder() && order->GetExecutedQuantity() >= 1)
      chosen.push_back(order);
  }
  return chosen;
}

// True only once the file is written and closed without error. A null blotter returns false before
// anything is read, shown or saved.
bool ExecutionExport::SaveExecutions(BlotterTabView *blotter) {
  if (!blotter)
    return false;
  if (m_services.beginWait)
    m_services.beginWait();
  // Taken once, so the file name and the date in the summed lines come from the same moment.
  plat::SystemTime now;
  plat::GetLocalTime(now);
  const std::string label = Read("Rir", "PrivateLabel", "");
  std::string pattern = Read("Rir", "ExecutionOutputFile", kDefaultExecutionFilePattern);
  // Only the end is trimmed. A pattern of nothing but white space becomes empty and is replaced by
  // the default below.
  while (!pattern.empty() && std::isspace(static_cast<unsigned char>(pattern.back())))
    pattern.pop_back();
  if (pattern.empty())
    pattern = kDefaultExecutionFilePattern;
  // Saved before the name is tried, so the setting holds the pattern in use even if the export
  // then fails.
  Write("Rir", "ExecutionOutputFile", pattern);
  const std::string name = ExpandExecutionFileName(pattern, now);
  if (name.empty()) {
    Fail(pattern, ENAMETOOLONG);
    return false;
  }
  // The text is made before the file is opened, so the file is never left
  // open while the orders are read.
  const bool summed = label == "ORV";
  const std::vector<DotOrder *> orders = ChooseOrders(*blotter);
  std::string columns;
  std::string text;
  if (summed) {
    text = FormatSummedExecutions(orders, now);
  } else {
    // The cleaned list goes into the header and, once the file has opened, back into the setting.
    // The summed layout neither reads nor changes it.
    columns = CleanExecutionColumns(Read("COrderListView", "SaveExecSelectedCols", kDefaultExecutionColumns));
    text = FormatStandardExecutions(columns, orders);
  }
  // Binary: the line ends are the text's own CR LF.
  std::string refusal;
  int openError = 0;
  // release() takes the stream out of its owner, so from here on this function must close it
  // itself. It does so by hand because the result of the close is needed.
  std::FILE *file = plat::OpenUserFileStream(name, plat::UserFileMode::kReplace, refusal, false, &openError).release();
  if (!file) {
    BugOutLog(1, "ExecutionExport", __LINE__, "ExecutionExport() %s", refusal.c_str());
    Fail(name, openError);
    return false;
  }
  // With an error code the call reports a failure instead of throwing; the message then shows the
  // name as it was expanded.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(name, ec);
  const std::string shown = ec ? name : full.string();
  if (!summed)
    Write("COrderListView", "SaveExecSelectedCols", columns);
  // errno is cleared first because a short write need not set it; an old value would give a false
  // reason. If it stays 0, EIO is reported.
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  int error = written ? 0 : (errno ? errno : EIO);
  errno = 0;
  // The close also flushes buffered text, so a full disk may show up only here. It is the first
  // operand so that the file is closed even after a failed write, whose error is then kept.
  if (std::fclose(file) != 0 && error == 0)
    error = errno ? errno : EIO;
  if (error != 0) {
    // Half a day's executions would book as the whole day: the partial file
    // goes (a device or pipe the pattern names stays).
    std::error_code kind;
    if (std::filesystem::is_regular_file(name, kind))
      std::remove(name.c_str());
    Fail(name, error);
    return false;
  }
  BugOutLog(2, kExportSource, __LINE__, "CBarDoc::SaveExecutions() %zu orders saved to '%s'", orders.size(),
            shown.c_str());
  if (summed)
    Box("Trades are now ready to be merged into ClearDeck - Trade Entry.", kExportInformationBox);
  else
    Box(fmt::sprintf("Executions have been saved to '%s'", shown), kExportInformationBox);
  // Reached after a successful export alone, so a failed one leaves the last good path in the
  // setting.
  Write("Rir", "RecentlySavedFile", shown);
  return true;
}

// Without a reader the fallback is returned, so an export can run without settings; likewise Write
// and Box do nothing when their function is absent.
std::string ExecutionExport::Read(const char *section, const char *key, const std::string &fallback) const {
  return m_services.readSetting ? m_services.readSetting(section, key, fallback) : fallback;
}

void ExecutionExport::Write(const char *section, const char *key, const std::string &text) const {
  if (m_services.writeSetting)
    m_services.writeSetting(section, key, text);
}

void ExecutionExport::Box(const std::string &text, uint32_t kind) const {
  if (m_services.box)
    m_services.box(text, kind);
}

void ExecutionExport::Fail(const std::string &name, int error) const {
  // Copied at once, as a later strerror call may overwrite the text it returned.
  const std::string reason = std::strerror(error);
  BugOutLog(1, kExportSource, __LINE__, "CBarDoc::Error(%s) called", reason.c_str());
  Box(name + ": " + reason, kExportErrorBox);
}

} // namespace qel
