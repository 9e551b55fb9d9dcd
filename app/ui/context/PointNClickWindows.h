#pragma once
// The open stock point-and-click windows as the document's openers reach
// them: which window the user designated for reuse (its "Reuse" box), which
// are open with which symbol, a free window key, a new window, and what the
// chosen window is then told. The window side answers it (offered through
// the window port); the openers decide which window serves a request.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/kernel/Geometry.h"

namespace qel {

class DotOrder;

// What the chosen window does, in this order: come to the top; link to the
// master order or clear its link; take the symbol (symbol box, subscribe,
// refresh from the master order when linked); the news window; the chart
// command; the account; the prefill or embedded order; the position panel.
struct StockPointNClickShow {
  bool bringToTop = true;
  // The master link: kept, set to `master`, or cleared.
  enum class Link : uint8_t { kKeep, kSet, kClear };
  Link link = Link::kKeep;
  DotOrder *master = nullptr;
  // Empty: the window keeps its symbol.
  std::string subscribe{};
  bool sendToNews = false;
  bool openChart = false;
  std::string account{};
  // The order the window is prefilled from, or embedded in its ticket.
  DotOrder *order = nullptr;
  bool embedOrder = false;
  bool prefill = false;
  // A new window shows or hides its position panel.
  std::optional<bool> showPosition{};
  bool operator==(const StockPointNClickShow &) const = default;
};

using PointNClickWindowId = uint64_t;

class StockPointNClickWindows {
public:
  virtual ~StockPointNClickWindows() = default;
  // The designated window; 0 when none (a window that is gone is forgotten).
  virtual PointNClickWindowId Designated() = 0;
  // The open windows in the order they were opened.
  virtual std::vector<PointNClickWindowId> OpenWindows() const = 0;
  virtual std::string SymbolOf(PointNClickWindowId window) const = 0;
  virtual bool IsVisible(PointNClickWindowId window) const = 0;
  // The first "Window%ld" no open window uses; empty when none is free.
  virtual std::string GetFreeWindowKey() = 0;
  // A new window under the key, linked to the master order when one is
  // given, opened and shown; 0 when it could not be made.
  virtual PointNClickWindowId OpenWindow(const std::string &key, DotOrder *master) = 0;
  virtual void Show(PointNClickWindowId window, const StockPointNClickShow &show) = 0;
  // The open window under the key (a linked window's id); 0 when none.
  virtual PointNClickWindowId FindByKey(const std::string &key) const = 0;
  // The window's ticket takes a quote's side and price (a quote watch's
  // double click); nothing for a window that has gone.
  virtual void FillTicketFromQuote(PointNClickWindowId window, char side, double price) = 0;
};

// What the chosen option window does, in this order: come to the top;
// subscribe the underlying; the master link; the option series or the legs of a
// multileg symbol; the linked id (a new window); the account; the order.
struct OptionPointNClickShow {
  bool bringToTop = true;
  StockPointNClickShow::Link link = StockPointNClickShow::Link::kKeep;
  DotOrder *master = nullptr;
  // Empty: the window keeps its underlying.
  std::string subscribe{};
  std::string optionSymbol{};
  // A multileg symbol ("^M...") whose legs go to the spread ticket.
  std::string multileg{};
  // Working orders combined into a spread, for the spread ticket.
  std::vector<DotOrder *> spreadLegs{};
  std::string linkedId{};
  std::string account{};
  // An order loaded into the ticket (its series, side and account), with the
  // route text it names (empty: the order's own) and the work flag.
  DotOrder *order = nullptr;
  std::string route{};
  bool work = false;
  bool operator==(const OptionPointNClickShow &) const = default;
};

class OptionPointNClickWindows {
public:
  virtual ~OptionPointNClickWindows() = default;
  // The designated window; 0 when none (a window that is gone is forgotten).
  virtual PointNClickWindowId Designated() = 0;
  // The open windows in the order they were opened (the newest last).
  virtual std::vector<PointNClickWindowId> OpenWindows() const = 0;
  virtual std::string UnderlyingOf(PointNClickWindowId window) const = 0;
  virtual bool IsVisible(PointNClickWindowId window) const = 0;
  // The chain list hidden through its check box.
  virtual bool IsCompact(PointNClickWindowId window) const = 0;
  // The number of option window slots.
  virtual int MaxWindows() const = 0;
  virtual std::string GetFreeWindowKey() = 0;
  // The window's rectangle; a compact window answers the full height it had.
  virtual plat::Rect PlacementOf(PointNClickWindowId window) const = 0;
  // A new window under the key, on the rectangle or at its default place;
  // 0 when it could not be made.
  virtual PointNClickWindowId OpenWindow(const std::string &key, const std::optional<plat::Rect> &place) = 0;
  virtual void Show(PointNClickWindowId window, const OptionPointNClickShow &show) = 0;
};

} // namespace qel
