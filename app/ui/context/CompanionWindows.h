#pragma once
// The windows a stock point-and-click window opens as its companions (the
// time-and-sales window, the option point-and-click window, the chart), as
// the document's link maps reach them. The maps hold window ids, never the
// windows: a companion that has gone is simply not found. The window side
// answers these (offered through the window port).
#include <cstdint>
#include <string>
#include <vector>

namespace qel {

using CompanionWindowId = uint64_t;

class TimeAndSalesCompanions {
public:
  virtual ~TimeAndSalesCompanions() = default;
  // The window keys ("Window%ld") of the open windows.
  virtual std::vector<std::string> OpenKeys() const = 0;
  // A new window under the key, opened and shown; 0 when it could not be made.
  virtual CompanionWindowId OpenWindow(const std::string &key) = 0;
  virtual void ShowSymbol(CompanionWindowId window, const std::string &symbol) = 0;
  // Shows the symbol as the companion of the linked id.
  virtual void ShowSymbolEx(CompanionWindowId window, const std::string &linkedId, const std::string &symbol) = 0;
  virtual void ClearLink(CompanionWindowId window) = 0;
  // False while the window refuses to follow (its list dropped down, its
  // own switch) or when it is gone.
  virtual bool FollowSymbol(CompanionWindowId window, const std::string &symbol) = 0;
  // The same for the open window of the link id; false when none has it.
  virtual bool FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) = 0;
};

class OptionPointNClickCompanions {
public:
  virtual ~OptionPointNClickCompanions() = default;
  // False when the window is gone or refuses the underlying.
  virtual bool SetUnderlying(CompanionWindowId window, const std::string &symbol) = 0;
  // The window forgets its linked id (its list rebuilt, its settings saved).
  virtual void ClearLinkedId(CompanionWindowId window) = 0;
};

// What an extended stock order ticket is prefilled with.
struct ExtendedTicketFill {
  std::string symbol{};
  std::string account{};
  std::string thirdText{};
  // The parent-order manager's key of the parent whose children the ticket
  // sends; empty: none. Read again at every use: a parent that is gone
  // takes no child.
  std::string parentKey{};
  bool operator==(const ExtendedTicketFill &) const = default;
};

// The extended stock order tickets the stock point-and-click windows open.
class ExtendedTicketCompanions {
public:
  virtual ~ExtendedTicketCompanions() = default;
  // A new ticket, owned by the stock window of the linked id when one is
  // open, shown and told its linked id; 0 when it could not be made.
  virtual CompanionWindowId CreateTicket(const std::string &linkedId) = 0;
  // False when the ticket is gone or refuses the fill.
  virtual bool Prefill(CompanionWindowId ticket, const ExtendedTicketFill &fill) = 0;
  // Closes the ticket when it still exists.
  virtual void DestroyTicket(CompanionWindowId ticket) = 0;
  // The first stock window of the linked id has no ticket any more: its
  // mark is cleared and its quote line rebuilt.
  virtual void TicketReleased(const std::string &linkedId) = 0;
};

// The document's link map of the extended tickets, as a linked ticket that
// goes tells it.
class LinkedTicketRelease {
public:
  virtual ~LinkedTicketRelease() = default;
  // The ticket closes itself (destroy false) or goes with its stock window
  // (destroy true).
  virtual void ReleaseLinkedTicket(const std::string &linkedId, bool destroy) = 0;
};

// The in-process charts.
class ChartCompanions {
public:
  virtual ~ChartCompanions() = default;
  virtual void AddChart(const std::string &linkedId, const std::string &symbol) = 0;
  // Every chart of the linked id switches to the symbol.
  virtual void SetLinkedSymbol(const std::string &linkedId, const std::string &symbol) = 0;
};

} // namespace qel
