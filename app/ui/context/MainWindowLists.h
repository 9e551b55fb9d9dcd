#pragma once
// The main window's lists as the document's commands and the appliers'
// reports reach them: the messages pane, the execution reporter's list and
// the reports filed into it. The blotter's window area offers them; each is
// found null while its window is not there.
#include <cstdint>
#include <string>
#include <string_view>

namespace dov {
struct ZovevReport;
} // namespace dov

namespace qel {

class DotOrder;

// The main window's message list (CNoticesListView) as the document's
// commands reach it.
class NoticesListPort {
public:
  virtual ~NoticesListPort() = default;
  virtual bool IsActiveView() const = 0;
  virtual bool HasSelection() const = 0;
  virtual int GetRowCount() const = 0;
  // The selected notices' lines, each ended by "\r\n".
  virtual std::string CopySelectedText() = 0;
  // The shown notices' lines, each ended by "\n".
  virtual std::string CopyShownText() = 0;
  virtual void OnSortOrders() = 0;
  // The header clears the filters of every column; the list refreshes.
  virtual void ClearFilters() = 0;
};

// The main window's execution reporter (CReporterListView).
class ReporterListPort {
public:
  virtual ~ReporterListPort() = default;
  // Whether the report window is open: the window port hands out the list
  // only while it is.
  virtual bool HasList() const = 0;
  virtual int GetRowCount() const = 0;
  virtual void CopyToClipboard() = 0;
  virtual void PrintReports() = 0;
};

// The execution reporter as the appliers' reports reach it: the report,
// its order, the caller's number and the report's dialect text.
class ExecutionReportsPort {
public:
  virtual ~ExecutionReportsPort() = default;
  virtual void AddReport(const dov::ZovevReport &report, DotOrder *order, int32_t number, std::string_view text) = 0;
};

// The report window's rebuild after a filter mark of an order, a permission
// of an account (empty: none) or, with neither, the blotter's whole filter
// changed; posted, so it runs after the current message.
class ReporterFilterPost {
public:
  virtual ~ReporterFilterPost() = default;
  virtual void PostFilterOrPermissionChange(DotOrder *order, const std::string &account) = 0;
};

} // namespace qel
