#pragma once
// Stock locate requests: the trader asks the stock-loan desk, through the
// router's "SLLOCATE" destination, to find shares of a symbol for a short
// sale. The router echoes each request back and delivers the desk's answers
// as "<StockLocate" elements; the manager keeps one record per ClOrdID and
// tells its window (when one is open) of every change.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "app/orders/transmission/RouterRecords.h"
#include "platform/core/Types.h"

namespace qel {

enum StockLocateStatus : int {
  kLocateRequestSent = 0,
  kLocateQuantityReserved = 1,
  kLocateConfirmed = 2,
  kLocateRejected = 3,
  kLocateExpired = 4,
};
// "Request sent" ... "Expired"; "Unknown" for any other value.
const char *StockLocateStatusName(int status);

// A request or answer more than this many 100-ns units old, with no newer
// message, has expired (15 seconds).
inline constexpr plat::FileTime kStockLocateExpiry = 150000000;
// Inbound attribute values are at most this long; a longer one refuses the
// whole message.
inline constexpr size_t kStockLocateValueLimit = kRouterLocateValueLimit;

// One request by ClOrdID: the attributes of the latest message applied, its
// New York time stamp and the status.
struct StockLocateRequest {
  std::map<std::string, std::string, std::less<>> attributes;
  plat::FileTime time = 0;
  int status = kLocateRequestSent;
  // Empty when the message had no such attribute.
  const std::string *Find(std::string_view name) const;
};

// The open locate window, as the manager tells it of changes.
class StockLocateRows {
public:
  virtual ~StockLocateRows() = default;
  // Shows the record in its row, adding the row when the ClOrdID has none.
  virtual void ShowRequest(const std::string &clOrdId, const StockLocateRequest &request) = 0;
};

class StockLocateMgr {
public:
  // The current New York time with the program's clock correction.
  using NewYorkNow = std::function<plat::FileTime()>;
  StockLocateMgr();
  explicit StockLocateMgr(NewYorkNow now) : m_now(std::move(now)) {}

  // Applies one "<StockLocate" element stamped at New York time t. Answers
  // 1 when it changed or added a record, else 0 (the router's intake
  // ignores the value).
  int OnLocateMessage(plat::FileTime time, std::string_view text);
  // Requests waiting or reserved 15 s after their last message expire; with
  // refresh every record is shown again (the window has just opened).
  void ExpireRequests(bool refresh);
  const StockLocateRequest *FindRequest(const std::string &clOrdId) const;
  const std::map<std::string, StockLocateRequest> &Book() const { return m_book; }

  void SetWindow(StockLocateRows *window) { m_window = window; }
  StockLocateRows *GetWindow() const { return m_window; }

private:
  bool IsStale(plat::FileTime time) const;
  // Creates or updates the record; an older message than the record's
  // changes nothing but the row is still shown.
  bool Apply(const std::string &clOrdId, StockLocateRequest incoming, bool logWhenNew);
  void Show(const std::string &clOrdId, const StockLocateRequest &request);

  NewYorkNow m_now;
  std::map<std::string, StockLocateRequest> m_book;
  StockLocateRows *m_window = nullptr;
};

// "2026-01-05_09-30-00.250" from a New York time.
std::string FormatStockLocateTime(const plat::SystemTime &time);

// The day's next request id ("LAAA" upwards, section "StockLocate", the
// next id stored), passing over the ids in used and adding the one handed
// out. Empty when the day's ids are used up: the request is refused.
std::string GenerateStockLocateId(std::set<std::string> &used);

// The branch a request or acceptance names, trimmed; or why it is refused.
struct StockLocateBranchFault {
  const char *text;
  bool errorBox; // the system-modal error box; else a plain message box
};
std::optional<StockLocateBranchFault> CheckStockLocateBranch(const std::string &trimmedBranch);

} // namespace qel
