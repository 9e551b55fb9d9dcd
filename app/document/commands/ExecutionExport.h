#pragma once
// The day's executions as a comma-separated file for the back office: the
// executed orders the blotter's current tab shows, one line each in the
// columns the user chose, or, for the "ORV" label, one summed line per group
// of like executions in the fixed layout its clearing firm merges into its
// trade entry. Lines end in CR LF on every platform. A value that holds a
// comma, a double quote or a line end is written in double quotes with its
// quotes doubled; every other value is written as it stands, so a file
// without such values is the same byte for byte as before.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/blotter/BlotterPorts.h"
#include "platform/core/Types.h"

namespace qel {

class DotOrder;
class DotOrderCollection;

inline constexpr const char *kDefaultExecutionFilePattern = "qelexec_%Y%m%d.csv";
// The columns when the user chose none.
inline constexpr const char *kDefaultExecutionColumns =
    "OrderName|OrderID|Dest|Branch|Seq|Time|Instr|Quan|Symbol|Price|TIF|Acct|Trader|LvsQuan|ExQuan|ExPrice|CxlQuan|"
    "StopPrice|Firm|ID|MMID|PutCall|OpenClose|ExpMonth|StrikePrice|ExecutingBroker|Commission|AwayFlag|BoothID|"
    "SubAccount|StationID|ClOrdID|CustExtra";
// The header of the summed layout.
inline constexpr const char *kSummedExecutionHeader =
    "OrderID,ExDate,Instr,Symbol,Acct,ExQuan,ExPrice,PutCall,OpenClose,ExpMonth,StrikePrice,ExecutingBroker,"
    "Commission,AwayFlag,Branch,Firm\r\n";

// Appends one value, in double quotes (each '"' doubled) when it holds ',',
// '"', CR or LF.
void AppendCsvValue(std::string &out, std::string_view value);

// The column choice as it is stored back: every blank removed, white space
// trimmed, one trailing bar dropped.
std::string CleanExecutionColumns(std::string_view text);

// The file name of a pattern (strftime rules) at a local time; empty when
// the name would be longer than 127 characters.
std::string ExpandExecutionFileName(std::string_view pattern, const plat::SystemTime &when);

// One cell of the standard layout; empty for a name it does not know (names
// compare exactly).
std::string FormatExecutionColumn(DotOrder &order, std::string_view column);

// The standard layout's text: the header of the cleaned column choice, then
// one line per order. An empty name in the choice keeps its empty header
// cell and gets an empty cell in every line, so the lines stay under their
// headers.
std::string FormatStandardExecutions(std::string_view cleanedColumns, const std::vector<DotOrder *> &orders);

// The summed layout's text: the header, then one line per group of like
// executions, in the byte order of the groups' texts; the date is the
// export's ("%m/%d/%y").
std::string FormatSummedExecutions(const std::vector<DotOrder *> &orders, const plat::SystemTime &today);

// The "Save Executions..." command over the document's order collection.
class ExecutionExport {
public:
  // What the export asks of the rest of the station.
  struct Services {
    // The settings file's text of a key, or the fallback when it is absent.
    std::function<std::string(const char *section, const char *key, const std::string &fallback)> readSetting = {};
    std::function<void(const char *section, const char *key, const std::string &text)> writeSetting = {};
    // A system-modal box with the program's title.
    std::function<void(const std::string &text, uint32_t kind)> box = {};
    // The wait cursor while the command works (the event loop ends it).
    std::function<void()> beginWait = {};
  };

  ExecutionExport(DotOrderCollection &orders, Services services) : m_orders(orders), m_services(std::move(services)) {}

  // Writes the file of the executed orders the blotter shows and tells the
  // user where it went. Without a blotter it does nothing. A file that does
  // not open, a write or a close that fails: a box with the system's reason,
  // no success box, the partial file removed and "RecentlySavedFile" left as
  // it was. True when the file was written.
  bool SaveExecutions(BlotterTabView *blotter);

  // The orders the export takes, in the collection's order: on the current
  // tab, no parent order, at least one share executed.
  std::vector<DotOrder *> ChooseOrders(BlotterTabView &blotter);

private:
  std::string Read(const char *section, const char *key, const std::string &fallback) const;
  void Write(const char *section, const char *key, const std::string &text) const;
  void Box(const std::string &text, uint32_t kind) const;
  void Fail(const std::string &name, int error) const;

  DotOrderCollection &m_orders;
  Services m_services;
};

} // namespace qel
