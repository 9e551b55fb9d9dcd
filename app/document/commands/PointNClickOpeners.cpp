/*
 * Decides which point-and-click window serves a request, and hands that window one filled-in show
 * structure. The usual path tries the designated window, then a visible window on the same symbol,
 * then a new window if the limit and a free key allow it. Stock and option windows follow this
 * path separately, each through its own view found behind the station's window port. Without that
 * view most requests fall back to opening the window kind by symbol alone. A window id of 0 means
 * none throughout, and the stages return as soon as one window has been shown.
 */
#include "app/document/commands/PointNClickOpeners.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/document/commands/LinkedCompanions.h"
#include "app/document/commands/QuoteWatchColorCommands.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/orders/DotOrder.h"
#include "app/trading/pnc/StockPncWindowSet.h"
#include "app/ui/context/PointNClickWindows.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kPointNClickOpenersSource = "BarDoc.cpp";

// Any value but 0 lets a request with a master order use the designated window. Requests without a
// master order do not depend on it.
constexpr NumberSettingRow kPointNClickOpenersReuseRow =
    NumberRow("PointNClick", "ReuseForMaster", "1", INT32_MIN, INT32_MAX, WriteBack::kValue);
constexpr NumberSettingRow kPointNClickOpenersPositionRow = FlagRow("PointNClick", "ShowPositionPanel", "0");
constexpr NumberSettingRow kPointNClickOpenersEmbedRow =
    NumberRow("PointNClick", "EmbedNewOrder", "1", INT32_MIN, INT32_MAX);
constexpr NumberSettingRow kPointNClickOpenersOptionReuseRow =
    NumberRow("OptionPointNClick", "Reuse", "1", INT32_MIN, INT32_MAX);

// The option series, or the legs of a multileg symbol; the account goes with
// either, never alone.
void PointNClickOpenersOptionSymbol(OptionPointNClickShow &show, const std::string &symbol,
                                    const std::string &account) {
  // With an empty or unrecognised symbol the function returns before the last line, so the account
  // in the show structure stays as the caller left it.
  if (symbol.empty())
    return;
  if (IsOptionSymbol(symbol.c_str()))
    show.optionSymbol = symbol;
  else if (symbol.starts_with("^M"))
    show.multileg = symbol;
  else
    return;
  show.account = account;
}

void PointNClickOpenersSubscribe(OptionPointNClickShow &show, const std::string &underlying) {
  BugOutLog(3, kPointNClickOpenersSource, __LINE__, "COptionPointNClick::Subscribe(%s) called", underlying.c_str());
  show.subscribe = underlying;
}

// Tells whether a new window may copy this rectangle. {30, 40, 300, 400} passes; {-5, 40, 300,
// 400} fails on its negative left edge, and {5, 5, 5, 400} fails because right equals left.
bool PointNClickOpenersUsable(const plat::Rect &rect) {
  return rect.left >= 0 && rect.top >= 0 && rect.right > rect.left && rect.bottom >= rect.top;
}

} // namespace

// The fallback passes on the symbol only. A master order, account, window key or chart wish in the
// request has no effect on that path.
bool OpenStockPointNClickThrough(PointNClickOpening *opening, DocumentWindows &windows,
                                 const StockPointNClickRequest &request) {
  return opening ? opening->OpenStockPointNClick(request) : windows.Open(kStockPointNClickKind, request.symbol).opened;
}

// The three needs are the roles that Connect looks up, and the offer is the interface it provides.
// A change to one of the two methods has to be matched in the other.
ModuleDeclaration PointNClickOpeners::Declare() const {
  return {.needs = Interfaces<StationRole, DocumentCommandState, LinkedCompanions>(),
          .optional = {},
          .offers = Interfaces<PointNClickOpening>()};
}

void PointNClickOpeners::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_state = context.Find<DocumentCommandState>();
  m_companions = context.Find<LinkedCompanions>();
  // The menu sends an empty request. Without a symbol both reuse stages of OpenStockPointNClick
  // are skipped, so the command makes a new window even when a designated one is open.
  context.AddCommand(
      kCmdStockPointNClick, [this] { OpenStockPointNClick({}); }, [this] { return CanOpenStockPointNClick(); });
  context.Provide<PointNClickOpening>(*this);
}

DocumentWindows *PointNClickOpeners::Windows() const { return m_station ? m_station->Ports().windows : nullptr; }

StockPointNClickWindows *PointNClickOpeners::OpenWindows() const {
  return FindWindowView<StockPointNClickWindows>(Windows());
}

// The command needs one of two ways to open a window: the view of open windows, or the kind
// registered with the port. These are the two ways OpenStockPointNClick can take.
bool PointNClickOpeners::CanOpenStockPointNClick() const {
  if (m_state && m_state->EnableState().optionsOnly)
    return false;
  DocumentWindows *windows = Windows();
  return windows && (OpenWindows() != nullptr || windows->HasKind(kStockKind));
}

void PointNClickOpeners::Box(const std::string &text) {
  if (UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr)
    notifier->MessageBox(text, kProgramTitle, plat::kMbOk);
}

// The count is cast to int so that the comparison is signed. With a limit of -1 and no window
// open, 0 < -1 is false and nothing opens; an unsigned comparison would turn -1 into a huge limit.
bool PointNClickOpeners::WithinLimit(StockPointNClickWindows &windows) {
  if (static_cast<int>(windows.OpenWindows().size()) < GetMaxStockPointNClickWindows())
    return true;
  Box(kMaximumText);
  return false;
}

// The limit is tested before a key is asked for, so the box appears only for a full set of
// windows. A missing free key or a failed open gives the same 0 without a box.
PointNClickWindowId PointNClickOpeners::OpenNewStockWindow(StockPointNClickWindows &windows, DotOrder *master,
                                                           std::string key) {
  if (!WithinLimit(windows))
    return 0;
  if (key.empty())
    key = windows.GetFreeWindowKey();
  return key.empty() ? 0 : windows.OpenWindow(key, master);
}

bool PointNClickOpeners::WithinOptionLimit(OptionPointNClickWindows &windows) {
  if (static_cast<int>(windows.OpenWindows().size()) < windows.MaxWindows())
    return true;
  if (UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr)
    notifier->MessageBox(kOptionMaximumText, kProgramTitle, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
  return false;
}

bool PointNClickOpeners::OpenByKind(const std::string &symbol) {
  DocumentWindows *windows = Windows();
  if (windows && windows->Open(kStockPointNClickKind, symbol).opened)
    return true;
  BugOutLog(2, kPointNClickOpenersSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
            symbol.c_str());
  return false;
}

bool PointNClickOpeners::OpenStockPointNClick(const StockPointNClickRequest &request) {
  const int reuseForMaster = ReadSetting(kPointNClickOpenersReuseRow);
  StockPointNClickWindows *windows = OpenWindows();
  if (!windows)
    return OpenByKind(request.symbol);
  const bool master = request.master != nullptr;
  using Link = StockPointNClickShow::Link;
  // This is the form for a window that is already open: raise it and set or clear its master link.
  // The position panel is left unset, so a reused window is told nothing about it. The new-window
  // path at the end changes several of these fields.
  StockPointNClickShow show{.bringToTop = true,
                            .link = master ? Link::kSet : Link::kClear,
                            .master = request.master,
                            .subscribe = {},
                            .sendToNews = true,
                            .openChart = request.openChart,
                            .account = request.account};

  // The window the user chose for reuse serves every request with a symbol,
  // those with a master order only while "ReuseForMaster" allows it.
  if ((!master || reuseForMaster != 0) && !request.symbol.empty()) {
    // The designated window is used whether or not it is visible, and before the window limit is
    // looked at, since nothing new is made.
    if (const PointNClickWindowId designated = windows->Designated()) {
      // For a request for IBM, a designated window on MSFT gets "IBM" to subscribe. One already on
      // IBM gets an empty string, unless a master order comes along, which subscribes again.
      if (windows->SymbolOf(designated) != request.symbol || master)
        show.subscribe = request.symbol;
      windows->Show(designated, show);
      return true;
    }
  }
  // A visible window already on the symbol, for a plain request.
  if (!request.symbol.empty() && !master && request.windowKey.empty()) {
    // The first match in the view's order wins. A request that names a window key never gets here,
    // even if the key is then not used.
    for (const PointNClickWindowId window : windows->OpenWindows()) {
      if (windows->SymbolOf(window) == request.symbol && windows->IsVisible(window)) {
        windows->Show(window, show);
        return true;
      }
    }
  }
  // A news link names the window it opens.
  const std::string key = IsNewsEdgeProvider() ? request.windowKey : std::string();
  // The key is empty unless the news provider check passed, and an empty key makes
  // OpenNewStockWindow take the first free one. The master order goes in here, at creation.
  const PointNClickWindowId window = OpenNewStockWindow(*windows, request.master, key);
  if (window == 0)
    return false;
  // The new window received its master when it was made, so the link is now kept rather than set
  // or cleared. News is sent only with a symbol, as the menu's empty window has none.
  show.bringToTop = false;
  show.link = Link::kKeep;
  show.subscribe = request.symbol;
  show.sendToNews = !request.symbol.empty();
  show.showPosition = ReadSetting(kPointNClickOpenersPositionRow) != 0;
  windows->Show(window, show);
  return true;
}

void PointNClickOpeners::OpenStockPointNClickWithOrder(DotOrder *order, bool prefill) {
  // Only the value 1 counts as on; 2 is refused like 0. The test stands before the null check, so
  // the user is told about the setting even when no order came.
  if (ReadSetting(kPointNClickOpenersEmbedRow) != 1) {
    Box("You must enable embedded orders to use this feature");
    return;
  }
  if (!order)
    return;
  StockPointNClickWindows *windows = OpenWindows();
  if (!windows) {
    BugOutLog(2, kPointNClickOpenersSource, __LINE__,
              "CBarDoc::OpenStockPointNClickWithOrder(%s) no point-and-click window in this station",
              order->GetOrderKey().c_str());
    return;
  }
  // An embedded order is given a new window each time. Neither the designated window nor one on
  // the order's symbol is considered, and there is no master link.
  const PointNClickWindowId window = OpenNewStockWindow(*windows, nullptr, {});
  if (window == 0)
    return;
  const bool showPosition = ReadSetting(kPointNClickOpenersPositionRow) != 0;
  windows->Show(window, {.bringToTop = false,
                         .link = StockPointNClickShow::Link::kKeep,
                         .master = nullptr,
                         .subscribe = order->GetSymbol(),
                         .sendToNews = false,
                         .openChart = false,
                         .account = {},
                         .order = order,
                         .embedOrder = true,
                         .prefill = prefill,
                         .showPosition = showPosition});
}

bool PointNClickOpeners::OpenOptionPointNClick(const OptionPointNClickRequest &request) {
  auto *windows = FindWindowView<OptionPointNClickWindows>(Windows());
  if (!windows) {
    // The view can be absent because there is no port at all or because the port does not offer
    // it. The port is therefore fetched again and tested for null before the kind is opened.
    DocumentWindows *port = Windows();
    if (port && port->Open(kOptionPointNClickKind, request.underlying).opened)
      return true;
    BugOutLog(2, kPointNClickOpenersSource, __LINE__, "CBarDoc::OpenOptionPointNClick('%s', '%s') no window opened",
              request.underlying.c_str(), request.optionSymbol.c_str());
    return false;
  }
  // A forced request leaves "Reuse" on.
  const bool reuse = ReadSetting(kPointNClickOpenersOptionReuseRow) != 0 || request.forceReuse;
  // The setting is written on every request that gets this far, and is reduced to 0 or 1. A stored
  // 0 with a forced request becomes 1, and so applies to later requests too.
  WriteSetting(kPointNClickOpenersOptionReuseRow, reuse ? 1 : 0);
  const bool master = request.master != nullptr;
  using Link = StockPointNClickShow::Link;
  const Link link = master ? Link::kSet : Link::kClear;

  // Reuse restricts only requests with a master order. A plain request goes to the designated
  // window even when the setting is 0.
  if (!master || reuse) {
    const PointNClickWindowId designated = windows->Designated();
    if (!request.underlying.empty() && designated != 0) {
      // Here the account travels by itself. In the search below it goes through
      // PointNClickOpenersOptionSymbol, which passes it on only together with a series or a
      // multileg symbol.
      OptionPointNClickShow show{.link = link, .master = request.master, .account = request.account};
      if (windows->UnderlyingOf(designated) != request.underlying || master)
        PointNClickOpenersSubscribe(show, request.underlying);
      windows->Show(designated, show);
      return true;
    }
  }
  if (!request.underlying.empty() && request.linkedId.empty()) {
    for (const PointNClickWindowId window : windows->OpenWindows()) {
      if (!windows->IsVisible(window) || windows->IsCompact(window))
        continue;
      // A forced request accepts the first visible full window on any underlying. That is why it
      // subscribes afterwards, while an unforced one has found a window already on the right
      // underlying.
      if (windows->UnderlyingOf(window) != request.underlying && !request.forceReuse)
        continue;
      OptionPointNClickShow show{.link = link, .master = request.master};
      if (request.forceReuse)
        PointNClickOpenersSubscribe(show, request.underlying);
      PointNClickOpenersOptionSymbol(show, request.optionSymbol, request.account);
      windows->Show(window, show);
      return true;
    }
  }
  if (!WithinOptionLimit(*windows))
    return false;
  // The list is taken before the new window is made, so its last entry is the newest of the
  // existing windows and not the one about to open.
  const std::vector<PointNClickWindowId> open = windows->OpenWindows();
  const std::string key = windows->GetFreeWindowKey();
  if (key.empty())
    return false;
  // On the newest visible window's rectangle, when it is on the screen.
  std::optional<plat::Rect> place;
  if (!open.empty() && windows->IsVisible(open.back())) {
    const plat::Rect rect = windows->PlacementOf(open.back());
    if (PointNClickOpenersUsable(rect))
      place = rect;
  }
  const PointNClickWindowId window = windows->OpenWindow(key, place);
  if (window == 0)
    return false;
  OptionPointNClickShow show{.bringToTop = false, .link = link, .master = request.master};
  if (!request.underlying.empty())
    PointNClickOpenersSubscribe(show, request.underlying);
  PointNClickOpenersOptionSymbol(show, request.optionSymbol, request.account);
  if (!request.linkedId.empty()) {
    // The companions learn of the link before the window is shown with it. The id is put in the
    // show structure even when there are no companions to tell.
    if (m_companions)
      m_companions->LinkOptionPointNClick(request.linkedId, window);
    show.linkedId = request.linkedId;
  }
  // This sets the account for a new window without regard to the call above, which skips it when
  // the request has no usable option symbol.
  show.account = request.account;
  windows->Show(window, show);
  return true;
}

void PointNClickOpeners::OpenPointNClickForSymbol(DotOrder *order, const std::string &route, bool work) {
  if (!order)
    return;
  const char instrument = order->GetInstrumentLetter();
  // A stock leg of a spread (its group id a spread's, "B...") goes to the
  // option window, whose spread ticket takes the whole spread.
  const std::string &group = order->GetExtraItemG();
  // A stock order whose group is "BAAC" counts as a spread leg and falls through to the option
  // branch; with an empty group it opens a stock window. The empty test has to come first, as the
  // letter is read from position 0.
  const bool spreadLeg = !group.empty() && group[0] == 'B';
  if (instrument == 'S' && !spreadLeg) {
    OpenStockForOrder(*order);
  } else if (instrument == 'S' || instrument == 'C' || instrument == 'P') {
    OpenOptionForOrder(*order, order->GetSymbol(), route, work);
  } else {
    BugOutLog(2, kPointNClickOpenersSource, __LINE__,
              "CBarDoc::OpenPointNClickForSymbol(%s) no point-and-click window for instrument '%c'",
              order->GetOrderKey().c_str(), instrument);
  }
}

// The designated window, else a visible one on the order's symbol, else a
// new one within the limit; each is prefilled from the order and its master
// link dropped.
void PointNClickOpeners::OpenStockForOrder(DotOrder &order) {
  const std::string symbol = order.GetSymbol();
  StockPointNClickWindows *windows = OpenWindows();
  if (!windows) {
    OpenByKind(symbol);
    return;
  }
  using Link = StockPointNClickShow::Link;
  // The order and the prefill flag set here stay in the structure for all three outcomes. The code
  // for a new window changes only how it is raised, linked and subscribed.
  StockPointNClickShow show{.bringToTop = true, .link = Link::kClear, .order = &order, .prefill = true};
  if (!symbol.empty()) {
    // No setting is consulted here, unlike in OpenStockPointNClick, because an order opened this
    // way never sets a master link.
    if (const PointNClickWindowId designated = windows->Designated()) {
      if (windows->SymbolOf(designated) != symbol)
        show.subscribe = symbol;
      windows->Show(designated, show);
      return;
    }
  }
  for (const PointNClickWindowId window : windows->OpenWindows()) {
    if (!symbol.empty() && windows->SymbolOf(window) == symbol && windows->IsVisible(window)) {
      windows->Show(window, show);
      return;
    }
  }
  const PointNClickWindowId window = OpenNewStockWindow(*windows, nullptr, {});
  if (window == 0)
    return;
  show.bringToTop = false;
  show.link = Link::kKeep;
  show.subscribe = symbol;
  show.showPosition = ReadSetting(kPointNClickOpenersPositionRow) != 0;
  windows->Show(window, show);
}

// The designated window, else a visible full window on the order's
// underlying, else a new one at its default place within the limit; each is
// given the order.
void PointNClickOpeners::OpenOptionForOrder(DotOrder &order, const std::string &underlying, const std::string &route,
                                            bool work) {
  auto *windows = FindWindowView<OptionPointNClickWindows>(Windows());
  if (!windows) {
    DocumentWindows *port = Windows();
    // Only the underlying reaches a window opened by kind; the order, route and work flag are not
    // passed on. The log line is written only when that open fails too.
    if (!port || !port->Open(kOptionPointNClickKind, underlying).opened)
      BugOutLog(2, kPointNClickOpenersSource, __LINE__, "CBarDoc::OpenPointNClickForSymbol(%s) no window opened",
                order.GetOrderKey().c_str());
    return;
  }
  OptionPointNClickShow show{.link = StockPointNClickShow::Link::kClear, .order = &order, .route = route, .work = work};
  if (const PointNClickWindowId designated = windows->Designated()) {
    if (windows->UnderlyingOf(designated) != underlying)
      PointNClickOpenersSubscribe(show, underlying);
    windows->Show(designated, show);
    return;
  }
  if (!underlying.empty()) {
    for (const PointNClickWindowId window : windows->OpenWindows()) {
      if (windows->IsVisible(window) && !windows->IsCompact(window) && windows->UnderlyingOf(window) == underlying) {
        windows->Show(window, show);
        return;
      }
    }
  }
  if (!WithinOptionLimit(*windows))
    return;
  const std::string key = windows->GetFreeWindowKey();
  if (key.empty())
    return;
  // No place is given, so the placement copied from the newest window in OpenOptionPointNClick
  // does not apply to orders.
  const PointNClickWindowId window = windows->OpenWindow(key, std::nullopt);
  if (window == 0)
    return;
  show.bringToTop = false;
  show.link = StockPointNClickShow::Link::kKeep;
  if (!underlying.empty())
    PointNClickOpenersSubscribe(show, underlying);
  windows->Show(window, show);
}

// False means only that there is no view of option windows. A full set of windows, a missing key
// and a failed open all return true, so a caller cannot read true as proof that the legs were
// shown.
bool PointNClickOpeners::OpenOptionPointNClickForSpread(const std::vector<DotOrder *> &orders) {
  // A stock order's symbol is the stock, an option order's its underlying.
  DotOrder *first = nullptr;
  for (DotOrder *order : orders)
    if (order && !first)
      first = order;
  if (!first)
    return true;
  auto *windows = FindWindowView<OptionPointNClickWindows>(Windows());
  if (!windows)
    return false;
  const std::string symbol = first->GetSymbol();
  OptionPointNClickShow show{.link = StockPointNClickShow::Link::kKeep};
  // The whole list is handed over as it came, including any null entries. Only the symbol is taken
  // from the first order that is not null.
  show.spreadLegs = orders;
  bool taken = false;
  // Unlike the other openers this loop does not stop at the first match: each visible full window
  // on the symbol gets the legs. The designated window has no precedence.
  for (const PointNClickWindowId window : windows->OpenWindows()) {
    if (!windows->IsVisible(window) || windows->IsCompact(window) || windows->UnderlyingOf(window) != symbol)
      continue;
    windows->Show(window, show);
    taken = true;
  }
  if (taken)
    return true;
  if (!WithinOptionLimit(*windows))
    return true;
  const std::string key = windows->GetFreeWindowKey();
  if (key.empty())
    return true;
  const PointNClickWindowId window = windows->OpenWindow(key, std::nullopt);
  if (window == 0)
    return true;
  show.bringToTop = false;
  PointNClickOpenersSubscribe(show, symbol);
  windows->Show(window, show);
  return true;
}

} // namespace qel
