#include "tools/window-gallery/Gallery.h"

#include "app/blotter/windows/OrderDetailsDlg.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/windows/ExcelRange.h"
#include "app/foundation/windows/NewUserSettings.h"
#include "app/marketdata/QuoteLinksView.h"
#include "app/orders/OrderDetails.h"
#include "app/positions/CreditLinkView.h"
#include "app/trading/windows/AboutBox.h"
#include "app/trading/windows/ConfirmExitMsgBox.h"
#include "app/trading/windows/HotKeyOrder.h"
#include "app/trading/windows/MessageBox.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/QVRDialog.h"
#include "app/trading/windows/TipOfTheDay.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/trading/windows/WindowManager.h"
#include "app/ui/controls/SortOrders.h"
#include "app/ui/windows/ActivLogonDlg.h"
#include "app/ui/windows/AskLineDialog.h"
#include "app/ui/windows/Diagnostics.h"
#include "app/ui/windows/FeedbackDlg.h"
#include "app/ui/windows/OrderBar.h"
#include "app/ui/windows/QELLogon.h"
#include "app/ui/windows/ServerConnectionDetail.h"
#include "app/ui/windows/StartupDialog.h"
#include "app/ui/windows/StatusPanes.h"
#include "app/ui/windows/TabsAndQuoteLineBar.h"
#include "app/ui/windows/TaskbarNotifier.h"
#include "app/ui/windows/ToolBars.h"
#include "libdov/session/RouterLinkView.h"
#include "tools/window-gallery/AccountDetailPages.h"
#include "tools/window-gallery/ActionDialogPages.h"
#include "tools/window-gallery/AllocationDialogPages.h"
#include "tools/window-gallery/AllocationPages.h"
#include "tools/window-gallery/BasketEditorPages.h"
#include "tools/window-gallery/BasketManagerPages.h"
#include "tools/window-gallery/BasketMoneyPages.h"
#include "tools/window-gallery/BasketNetDeltasPages.h"
#include "tools/window-gallery/BasketOrderPages.h"
#include "tools/window-gallery/BasketPLPages.h"
#include "tools/window-gallery/BasketRepricePages.h"
#include "tools/window-gallery/BlotterPage.h"
#include "tools/window-gallery/BondBookingPages.h"
#include "tools/window-gallery/BookDeskDialogPages.h"
#include "tools/window-gallery/BookFxTradePages.h"
#include "tools/window-gallery/BookNotifyPages.h"
#include "tools/window-gallery/BookOrdersPages.h"
#include "tools/window-gallery/ChildOrderPages.h"
#include "tools/window-gallery/ColorDialogPages.h"
#include "tools/window-gallery/ControlKitPages.h"
#include "tools/window-gallery/ControlPages.h"
#include "tools/window-gallery/CrossChangeCustPages.h"
#include "tools/window-gallery/CrossTicketPages.h"
#include "tools/window-gallery/CustomerPLPages.h"
#include "tools/window-gallery/FlexPLPages.h"
#include "tools/window-gallery/FxTradePages.h"
#include "tools/window-gallery/ImportCrossPages.h"
#include "tools/window-gallery/ImportOrderPages.h"
#include "tools/window-gallery/IntegratedQuoteWatchPages.h"
#include "tools/window-gallery/ListEditorPages.h"
#include "tools/window-gallery/ListKitPages.h"
#include "tools/window-gallery/ListPages.h"
#include "tools/window-gallery/LiztAnalysisPages.h"
#include "tools/window-gallery/LiztManagerPages.h"
#include "tools/window-gallery/OptionAnalyticsPages.h"
#include "tools/window-gallery/OptionDialogPages.h"
#include "tools/window-gallery/OptionOrderPages.h"
#include "tools/window-gallery/OptionPointNClickPages.h"
#include "tools/window-gallery/OrderChangePages.h"
#include "tools/window-gallery/PLDialogPages.h"
#include "tools/window-gallery/PairDetailPages.h"
#include "tools/window-gallery/PairTemplatePages.h"
#include "tools/window-gallery/PairsManagerPages.h"
#include "tools/window-gallery/PriceAlertPages.h"
#include "tools/window-gallery/QelChartPages.h"
#include "tools/window-gallery/QuickBasketPages.h"
#include "tools/window-gallery/QuotePages.h"
#include "tools/window-gallery/QuoteWatchKindsPages.h"
#include "tools/window-gallery/QuoteWatchPages.h"
#include "tools/window-gallery/ReportPages.h"
#include "tools/window-gallery/RiskAnalysisPages.h"
#include "tools/window-gallery/RiskChartPages.h"
#include "tools/window-gallery/ScaleOrderPages.h"
#include "tools/window-gallery/SettingsPages.h"
#include "tools/window-gallery/StockOneClickPages.h"
#include "tools/window-gallery/StockPointNClickPages.h"
#include "tools/window-gallery/StockTicketPages.h"
#include "tools/window-gallery/StopOrderPages.h"
#include "tools/window-gallery/StrategyListPages.h"
#include "tools/window-gallery/StrategyStatusPages.h"
#include "tools/window-gallery/StreetBookingPages.h"
#include "tools/window-gallery/StreetFillPages.h"
#include "tools/window-gallery/TimeAndSalesPages.h"
#include "tools/window-gallery/TradeInForeignCurrencyPages.h"
#include "tools/window-gallery/TreePage.h"
#include "tools/window-gallery/VwapAdjustPages.h"
#include "tools/window-gallery/VwapEditorPages.h"

namespace qel::gallery {

namespace {

using namespace qel;
using dov::RouterLinkState;

// A station whose links are all up on the loopback host, as the views of
// their owners show them, with its trader logged on.
class StandInLinks : public dov::RouterLinksView, public QuoteLinksView, public CreditLinkView, public LogonIdentity {
public:
  std::string GetStationId() const override { return "DEMO01"; }
  std::string GetBranch() const override { return "NYC"; }
  std::string GetTraderName() const override { return "DEMO"; }
  std::string GetQueToView() const override { return "ALL"; }
  std::string GetSharedText() const override { return {}; }
  bool InStartupMode() const override { return false; }
  // The message the start-up box shows as being applied.
  std::optional<dov::RouterMessageTime> ReplayedMessageTime() const override {
    // Gives 09:31:05. Because a time is returned at all, the start-up box has a message to show
    // even though InStartupMode answers false.
    return dov::RouterMessageTime{.hour = 9, .minute = 31, .second = 5};
  }
  bool FirstMessageArrived() const override { return true; }
  // Sets the three flags together, so the link reads as existing, with a socket, and open. The
  // remaining fields keep the defaults of RouterLinkState, as does the whole state that BookRouter
  // returns.
  RouterLinkState OrderRouter() const override {
    RouterLinkState s;
    s.exists = s.has_socket = s.open = true;
    s.current_host = "127.0.0.1";
    s.queue = "NYC";
    return s;
  }
  RouterLinkState BookRouter() const override { return {}; }
  std::vector<std::string> RouterHosts() const override { return {"127.0.0.1", "localhost", ""}; }
  std::vector<std::string> QuoteMachines() const override { return {"127.0.0.1"}; }
  std::vector<std::string> CreditLimitMachines() const override { return {"127.0.0.1"}; }
  std::vector<std::string> GatewayMachines() const override { return {}; }
  void ChangeServers(bool) override {}
  bool AnyStockFeedShown() const override { return true; }
  bool HasEnabledStockFeed() const override { return true; }
  // The stock feed is the one quote feed that is both shown and enabled here; the option, currency
  // and index feed is neither.
  bool HasEnabledOptionFxIndexFeed() const override { return false; }
  bool AnyOptionFxIndexShown() const override { return false; }
  std::string StockQuoteMachine() const override { return "127.0.0.1"; }
  bool StockQuoteConnected() const override { return true; }
  void SwitchQuoteMachine(const std::string &) override {}
  bool HasActivGateway() const override { return false; }
  std::string ActivServer() const override { return {}; }
  bool IsActivConnected() const override { return false; }
  int ActivStatus() const override { return 0; }
  void SwitchActivServer(const std::string &) override {}
  bool HasOptionProcessor() const override { return false; }
  std::string OptionQuoteMachine() const override { return {}; }
  bool OptionConnected() const override { return false; }
  void ReconnectOption() override {}
  // Time and sales exists and names a machine but is not connected, which gives the views a link
  // that is down. Credit limits below follow the same pattern: a processor and a server name, but
  // no session and no connection.
  bool HasTimeAndSales() const override { return true; }
  std::string TimeAndSalesMachine() const override { return "127.0.0.1"; }
  bool TimeAndSalesConnected() const override { return false; }
  void RestartTimeAndSales() override {}
  bool HasCreditLimitProcessor() const override { return true; }
  bool HasCreditSession() const override { return false; }
  std::string CreditServerName() const override { return "127.0.0.1"; }
  bool CreditConnected() const override { return false; }
};

// Answers at once, so the gallery never waits on the network.
class StandInProbe : public NetworkProbe {
public:
  std::string GetIPFromName(const std::string &host) override { return host == "127.0.0.1" ? host : ""; }
  // Each attempt fails with the same text whatever the host and port. The error pointer is written
  // without a check, so the caller has to pass a real string.
  bool CanConnect(const std::string &, int, std::string *error) override {
    *error = "connect error 10061";
    return false;
  }
  // The trace succeeds for whatever host is given, with a single hop that carries the host's own
  // name, so its text does not depend on the machine the gallery runs on.
  std::string RunTraceRoute(const std::string &host) override { return " 1:  " + host + "  0.05ms reached\n"; }
};

// One object stands behind the four interfaces that Context offers. It is made on the first call
// and lives until the program ends, so a window may keep the pointers it finds in its context.
StandInLinks &Links() {
  static StandInLinks links;
  return links;
}
// The context a window gets from the frame; the gallery has no main window.
WindowContext Context(plat::WindowServices &services) {
  // Each Offer names its interface explicitly, because the object derives from several and the
  // type argument decides under which one a window finds it. A window that needs a further view
  // adds it to the returned context, as the order-details entry does with OrderMessagesView.
  return WindowContext(services)
      .Offer<dov::RouterLinksView>(&Links())
      .Offer<QuoteLinksView>(&Links())
      .Offer<CreditLinkView>(&Links())
      .Offer<LogonIdentity>(&Links());
}
// Diagnostics receives this by reference, so the probe has to outlive the window; a static object
// does.
StandInProbe &Probe() {
  static StandInProbe probe;
  return probe;
}

// A buy of 1,500 IBM at 142.55 with its new order, acknowledgement, a
// partial fill, a replace in the tag=value dialect and an allocation.
class StandInDetailsOrder : public COrderDetails, public OrderMessagesView {
public:
  StandInDetailsOrder() {
    // The letters match the second word of the texts in ReadRouterMessage, in the same order: O,
    // A, E, X, X. The loop stores the index as the message number, so entry 3 leads to text 3, the
    // replace. Adding a message means changing this array, the loop bound, the texts and their
    // range check together.
    const char types[] = {'O', 'A', 'E', 'X', 'X'};
    for (int32_t i = 0; i < 5; ++i)
      m_entries.push_back(RouterMessageRef{i, types[i], static_cast<uint8_t>(i == 2 ? 1 : 0), {0, 0}});
  }
  std::string GetRoute() override { return "NSDQ"; }
  // The date getters describe one day, 7 March 2024, in several forms that have to agree. The year
  // counts from 1900, so 2024 gives 124, and the date number is 124 * 10000 + 3 * 100 + 7 =
  // 1240307. The month counts from 1. The setters do nothing, so a window cannot move the date.
  int32_t GetDateYyyymmdd() override { return 20240307; }
  int32_t GetDateNumber() override { return 1240307; }
  int32_t GetYear() override { return 124; }
  void SetYear(int32_t) override {}
  int32_t GetFullYear() override { return 2024; }
  int32_t GetMonth() override { return 3; }
  void SetMonth(int32_t) override {}
  int32_t GetDay() override { return 7; }
  void SetDay(int32_t) override {}
  std::string GetBranch() override { return "NYC"; }
  int32_t GetSequence() override { return 1042; }
  std::string GetSide() override { return "BUY"; }
  int32_t GetQuantity() override { return 1500; }
  std::string GetSymbol() override { return "IBM"; }
  std::string GetPriceText() override { return "142.55"; }
  std::string GetTimeInForce() override { return "DAY"; }
  char GetInstrumentLetter() override { return 'S'; }
  int32_t GetAttachedEntryCount() override { return static_cast<int32_t>(m_entries.size()); }
  // The pointer leads into m_entries. It stays valid because the vector is filled in the
  // constructor and not changed again: AddAttachedEntry and PurgeAttachedEntries are empty. An
  // index outside the list gives null.
  const RouterMessageRef *GetAttachedEntry(int32_t index) override {
    return index >= 0 && index < GetAttachedEntryCount() ? &m_entries[static_cast<size_t>(index)] : nullptr;
  }
  void AddAttachedEntry(const RouterMessageRef *) override {}
  void PurgeAttachedEntries() override {}

  // The number is the one the constructor stored in the entry, and it indexes the texts directly.
  // A number outside 0 to 4 gives no text rather than an empty one.
  std::optional<std::string> ReadRouterMessage(int32_t number) override {
    // The messages tell one story whose numbers have to agree: 500 of the 1500 shares are filled,
    // which leaves 1000, and the allocation splits those 500 into 300 and 200. The replace names
    // the old order in tag 41 and moves the price in tag 44 from 142.55 to 142.60. Its literal is
    // cut after each \x01 because a hex escape takes in the hex digits that follow it; joined to
    // the next piece, \x01 and 11=... would be read as one longer escape.
    static const char *const texts[] = {
        "NSDQ O 09:31:02\nKTW NYC 1042 R 030724 0931\nBUY 1500 IBM 142.55 DAY\nDEMO1 NOEX\n",
        "NSDQ A 09:31:03\nACK NYC 1042 BUY 1500 IBM 142.55 DAY\n",
        "NSDQ E 09:35:40\nEXEC NYC 1042 BOT 500 IBM 142.55 LEAVES 1000 DAY\n",
        "NSDQ X 09:41:15\r\n35=G\x01"
        "11=a07-NYC-1043\x01"
        "41=a07-NYC-1042\x01"
        "38=1500\x01"
        "44=142.60\x01"
        "54=1\x01"
        "55=IBM\x01"
        "59=0\x01",
        "ALLOC X 16:05:00\n<Allocation AllocID=\"X17\" AllocType=\"S\" Br=\"NYC\" Symbol=\"IBM\" TotQty=\"500\"> "
        "<AllocAcct Acct=\"DEMO1\" Qty=\"300\" /> <AllocAcct Acct=\"DEMO2\" Qty=\"200\" /> "
        "<Order Name=\"a07-NYC-1042\" /></Allocation>\n",
    };
    // The 5 is the number of texts above and of entries made in the constructor.
    if (number < 0 || number >= 5)
      return std::nullopt;
    return std::string(texts[number]);
  }

private:
  std::vector<RouterMessageRef> m_entries;
};

// The order-details window gets this one object twice, as the order to show and as the reader of
// its messages, so the message numbers and the texts come from the same place.
StandInDetailsOrder &DetailsOrder() {
  static StandInDetailsOrder order;
  return order;
}
// The registry passed to FormatSummary is kept across calls, so that opening the order details
// again meets the same set of windows.
OrderDetailsWindows &DetailsWindows() {
  static OrderDetailsWindows windows;
  return windows;
}

// A station with its router connected and trading, the option feed waiting
// to retry, time and sales down and no outside gateway, as the status bar
// shows it.
StatusFacts StandInStatus() {
  // Starts from the defaults of StatusFacts and sets only what differs, so a fact not named here
  // shows as its default. Time and sales gets its has flag but no connected flag, and the option
  // feed is enabled and waiting to retry without being marked connected; those two give the bar
  // its states of trouble.
  StatusFacts facts;
  facts.router =
      RouterStatus{.has_client = true, .socket_open = true, .session_connected = true, .first_message = true};
  facts.stock_feed_enabled = facts.stock_connected = true;
  facts.has_option_processor = facts.option_feed_enabled = true;
  facts.option_retry_waiting = true;
  facts.has_time_sales = true;
  facts.has_credit = facts.credit_connected = true;
  facts.rtd_connections = 0;
  facts.branch = "NYC";
  facts.que_to_view = "ALL";
  facts.base_currency = "Base Currency: USD";
  return facts;
}

// The summaries are finished texts, not sums over rows: the bar is given 1250 blotter rows and the
// open and traded quantities independently of each other. One filter flag is on and the other off,
// so both cases appear side by side.
ViewFacts StandInViews() {
  return ViewFacts{.blotter_active = true,
                   .blotter_rows = 1250,
                   .notice_rows = 12,
                   .open_summary = "B 1,200 S 300",
                   .traded_summary = "B 15,400 S 9,800",
                   .blotter_filtered = true,
                   .notices_filtered = false};
}

// The frame has to exist before the bar, since the bar is built on the frame's surface.
// OnInitDialog is called by hand because the bar is not opened through Create as a dialog is, and
// it runs before the quote line is set. Keep then shares ownership with the window; without it the
// bar would be destroyed when this function returns. A false result makes OpenBar drop the window.
bool MakeTabsBar(BarWindow &window) {
  if (!window.Create(CTabsAndQuoteLineBar::Template(), {}))
    return false;
  auto bar = std::make_shared<CTabsAndQuoteLineBar>(window.Surface(), nullptr);
  bar->OnInitDialog();
  bar->SetQuoteLine("IBM", true);
  window.Keep(bar);
  return true;
}

// The frame is created with the pane ids from StatusPaneBarOrder, and the panes are attached to
// its surface before a message or a value is written.
bool MakeStatusBar(BarWindow &window) {
  if (!window.Create(CStatusPanes::Template(), StatusPaneBarOrder()))
    return false;
  auto panes = std::make_shared<CStatusPanes>();
  panes->Attach(&window.Surface());
  panes->SetMessage("Ready");
  // The facts are taken once, before the loop, so each pane is filled from the same snapshot. The
  // ids come from the update order, a separate function from the bar order used to create the
  // panes.
  const StatusFacts facts = StandInStatus();
  const ViewFacts views = StandInViews();
  for (int id : StatusPaneUpdateOrder())
    panes->Update(id, facts, views);
  window.Keep(panes);
  return true;
}

// A tool bar alone in its band, enabled, as the station shows it once the
// first router message has come.
bool MakeToolBar(BarWindow &window, const ToolBarSpec &spec) {
  // The frame needs a template, but a tool bar has none of its own, so a bare one is made with
  // just the id and the caption from the spec.
  plat::DialogTemplate layout;
  layout.id = spec.resource;
  layout.caption = spec.text;
  // BarWindow::Create stores the address of the template it is given. A local one would leave that
  // pointer dangling after the return, so the template moves into shared storage which the window
  // keeps for as long as it lives. From here on the code uses kept; layout has been moved from.
  auto kept = std::make_shared<plat::DialogTemplate>(std::move(layout));
  window.Keep(kept);
  if (!window.Create(*kept, {}))
    return false;
  // The bar's id is its band id, and the three calls below depend on that: SetToolBars makes the
  // bar known, ApplyBands places the band with the same id at the width the spec computes, and
  // EnableToolBar switches that id on. The order matters, as the later calls refer to a bar the
  // first one added.
  plat::FrameToolBar bar{spec.band_id, spec.text, {}};
  for (const ToolButton &button : spec.buttons)
    bar.buttons.push_back({button.command, button.label});
  window.Host().SetToolBars({bar});
  window.Host().ApplyBands({plat::FrameBand{.id = spec.band_id, .cx = spec.Width()}});
  window.Host().EnableToolBar(spec.band_id, true);
  return true;
}

// The gallery's name of each tool bar, by band id.
std::string ToolBarName(const ToolBarSpec &spec) {
  static const char *const kNames[] = {"order-entry", "order-misc", "display", "basket",
                                       "list",        "pl",         "pnc",     "quote-watch"};
  // The band id is the index into the names: 0 gives toolbar-order-entry and 7 gives
  // toolbar-quote-watch. An id past the end falls back to its number, so 8 gives toolbar-8. The
  // cast to an unsigned type sends a negative id down the same path instead of reading before the
  // array. Inserting a name shifts the ones after it and so changes the names FindEntry answers
  // to.
  const auto band = static_cast<size_t>(spec.band_id);
  return "toolbar-" + std::string(band < std::size(kNames) ? kNames[band] : std::to_string(spec.band_id));
}

std::vector<Entry> BarEntries() {
  // The fourth field makes a dialog and the fifth makes a bar; an entry fills one and leaves the
  // other empty, which decides whether Open or OpenBar accepts it. The order bar is the exception
  // in this list, since it is opened as a dialog. The blotter also gives a height of 300, which
  // OpenBar uses for its window.
  std::vector<Entry> bars = {
      {"order-bar",
       COrderBar::kIdd,
       "COrderBar",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The bar is a dialog bar: its template shown as a dialog.
         return new plat::CDialogModel(s, COrderBar::Template());
       },
       {}},
      {"tab-bar", CTabsAndQuoteLineBar::kIdd, "CTabsAndQuoteLineBar", {}, MakeTabsBar},
      {"status-bar", CStatusPanes::kIdStatusBar, "CStatusPanes", {}, MakeStatusBar},
      {"blotter", kBlotterPageId, "COrderListView", {}, MakeBlotterPane, 300},
  };
  // The lambda holds a reference to the spec and runs much later, when the bar is opened. The
  // specs therefore have to outlive the entry list, which lasts until the program ends.
  for (const ToolBarSpec &spec : ToolBarSpecs())
    bars.push_back(
        {ToolBarName(spec), spec.resource, "CToolBar", {}, [&spec](BarWindow &w) { return MakeToolBar(w, spec); }});
  return bars;
}

} // namespace

// The window model behind a BarWindow, defined here so that the class declaration needs only its
// name. It passes the close event to a callback the owner may set.
class BarWindow::Model : public plat::CWndModel {
public:
  using CWndModel::CWndModel;
  std::string Kind() const override { return "GalleryBar"; }
  std::function<void()> m_onClose;

protected:
  // With no callback set, closing does nothing at all, because the base class is not called. The
  // window then stays until its BarWindow is destroyed.
  void OnClose() override {
    if (m_onClose)
      m_onClose();
  }
};

// The model exists from construction, before there is a frame, so SetOnClose may be called either
// before or after Create.
BarWindow::BarWindow(plat::WindowServices &services) : m_model(std::make_unique<Model>(services)) {}

// Defined in this file rather than in the class, because destroying the unique_ptr needs the
// complete Model type.
BarWindow::~BarWindow() = default;

// Works once: after a success m_layout is set and a second call returns false without touching the
// frame. After a failure m_layout stays null, so another attempt is possible. The template is kept
// by address, not copied, and has to live as long as the window; MakeToolBar shows how to arrange
// that for one built on the spot.
bool BarWindow::Create(const plat::DialogTemplate &layout, const std::vector<int> &status_panes) {
  if (m_layout || !m_host.CreateFrame(*m_model, layout, status_panes))
    return false;
  m_layout = &layout;
  return true;
}

// A new callback replaces the earlier one, and an empty function removes it.
void BarWindow::SetOnClose(std::function<void()> on_close) { m_model->m_onClose = std::move(on_close); }

// A buy of IBM on a station whose stock feed is up, with two booths.
class StandInOrderView : public TransmitOrderView, public ShortLocateView {
public:
  // The symbol itself serves as the key, with nothing added for the kind of security.
  std::string SecurityKey(const NewOrderRequest &request) const override { return request.GetSymbol(); }
  // Both arguments are ignored, so whatever the order names is found and reported as a stock with
  // the same quote text. The last price in that text, 142.55, lies between the two sides and
  // equals the price in GalleryRequest.
  std::optional<ConfirmSecurity> FindSecurity(const std::string &, const std::string &) override {
    return ConfirmSecurity{.stock = true, .quoteText = "142.55  142.54-142.56"};
  }
  bool HasEnabledStockFeed() const override { return true; }
  bool OptionQuotesShown() const override { return false; }
  std::string RouteLongName(const std::string &) const override { return {}; }
  bool ConfirmOrderWithMsgBox() const override { return false; }
  // Two rows, so that the routing dialogs have a choice to offer.
  std::vector<BoothRoutingEntry> BoothRoutingTable() const override {
    return {{"FLOOR1", "F1", "N"}, {"FLOOR2", "F2", "A"}};
  }
  bool CanTradeAnyAccount() const override { return true; }
  std::string GetBranch() const override { return "NYC"; }
};

// Shared by the transmit, routing-code and short-locate dialogs. It has no state of its own, so
// one window cannot affect another through it.
StandInOrderView &OrderView() {
  static StandInOrderView view;
  return view;
}

// Returns a fresh request by value on each call, so whatever a window does to its copy does not
// show up the next time it is opened. Side, quantity, symbol and price are those of
// StandInDetailsOrder.
NewOrderRequest GalleryRequest() {
  NewOrderRequest request;
  request.SetSideText("BUY");
  request.SetQuantity(1500);
  request.SetSymbol("IBM");
  request.SetPriceText("142.55");
  request.SetRoute("NSDQ");
  request.SetCustomer("DEMO1");
  return request;
}

// A station with two hot keys programmed: a stock buy at the bid and an
// option sell at the market.
class GalleryHotKeyHost : public HotKeyOrderHost {
public:
  // Programs one key of each kind. The requests are built as locals and copied into the map, which
  // owns its copies through unique_ptr. Neither request has a symbol, since a hot key describes
  // how to trade rather than what.
  GalleryHotKeyHost() {
    NewOrderRequest buy;
    buy.SetSideText("BUY");
    buy.SetQuantity(500);
    buy.SetCustomer("DEMO1");
    buy.SetRoute("NSDQ");
    buy.SetTimeInForce("DAY");
    // The price is stored as a rule, not as a number: a base letter with an offset, here base B
    // and 2 cents, with percent and stop at zero. The option key below has no such rule and sets
    // the market flag instead.
    SetHotKeyPriceFields(buy, {.base = 'B', .cents = 2, .percent = 0, .stop = 0});
    // Indexing the map creates the key the first time and finds the same element on the next line,
    // where the security type is set: 1 for the stock key and 2 for the option key.
    m_keys["ALTB"].request = std::make_unique<NewOrderRequest>(buy);
    m_keys["ALTB"].securityType = 1;
    NewOrderRequest sell;
    sell.SetSideText("SL");
    sell.SetQuantity(10);
    sell.SetCustomer("DEMO1");
    sell.SetRoute("CBOE");
    sell.SetOpenClose('C');
    sell.SetFlag(kReqMarket, 1);
    m_keys["F5"].request = std::make_unique<NewOrderRequest>(sell);
    m_keys["F5"].securityType = 2;
  }
  // Hands out the map itself, not a copy. As the host is static, a change a window makes to a key
  // remains for the next window opened in the same run.
  HotKeyMap &HotKeys() override { return m_keys; }
  std::vector<std::string> CustomerChoices() override { return {"DEMO1", "DEMO2"}; }
  std::vector<std::string> StockRouteNames() override { return {"DEFAULT", "NSDQ", "NYSE", "ARCA"}; }
  std::vector<std::string> OptionRouteNames() override { return {"DEFAULT", "CBOE"}; }
  std::string DefaultCustomer() override { return "DEMO1"; }
  // DEFAULT is turned into NSDQ and other routes pass through unchanged. The route is the sole
  // input, so DEFAULT chosen for an option resolves to NSDQ as well.
  std::string ResolveDestination(const std::string &route) override { return route == "DEFAULT" ? "NSDQ" : route; }
  Customer FindOrAddKtwCustomer(const std::string &) override { return {'A', ""}; }
  std::string GetBranch() override { return "NYC"; }
  std::string LogonBranch() override { return "NYC"; }
  std::string TraderId() override { return "DEMO"; }
  // The gallery opens no window with a row of hot-key buttons.
  void ReloadHotKeyButtons() override {}
  std::vector<StrategyTemplateInfo> StrategyTemplates() override { return {{"SLICER", "MaxShow", "NYC_DEMO"}}; }
  bool HideAwayBranchStrategies() override { return false; }

private:
  HotKeyMap m_keys;
};

// The first call runs the constructor and so programs the two keys; later calls return the same
// host with its keys as they then stand.
GalleryHotKeyHost &HotKeyHost() {
  static GalleryHotKeyHost host;
  return host;
}

// Only constructs and fills the dialog; its window is created later, in Open, so the texts and
// choices are in place by then. The caller takes over the raw pointer.
QVRDialog *MakeQvrDialog(plat::WindowServices &s) {
  auto *dialog = new QVRDialog(s);
  dialog->m_strTitle = "QVR Additional Information";
  dialog->m_strTimeLabel = "Info Time";
  dialog->m_strSourceLabel = "Info Source";
  dialog->m_strCheckText = "Discretionary";
  dialog->m_Choices = {"Chat", "Email", "Phone"};
  return dialog;
}

// Builds two static lists on the first call: the dialogs of this file, then the full list that is
// returned. Page functions called during that build must not call Entries or FindEntry, because
// entering a static's initialisation again from within itself is undefined behaviour. The lists do
// not change afterwards, so pointers to entries stay valid.
const std::vector<Entry> &Entries() {
  static const std::vector<Entry> entries = {
      {"logon", CQELLogon::kIdd, "CQELLogon",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CQELLogon(s, nullptr); }},
      {"message-box", CMessageBox::kIdd, "CMessageBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The empty third argument leaves that text out. SetDontShowAgain is given two strings
         // that name the setting, and they have to be spelled exactly as the settings spell them.
         auto *box = new CMessageBox(s, "Order rejected by the router: price is outside the band.", "", "Rejected");
         box->SetDontShowAgain("FlexPL", "ConfimBranchStartPos");
         return box;
       }},
      {"price-filter", CPriceFilter::kIdd, "CPriceFilter",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CPriceFilter(s, nullptr); }},
      {"new-user-settings", CNewUserSettings::kIdd, "CNewUserSettings",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CNewUserSettings(s); }},
      {"excel-range", CExcelRange::kIdd, "CExcelRange",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         auto *dialog = new CExcelRange(s);
         // The range fields are filled before Open creates the window, so the dialog starts with
         // A2 to M35 rather than blank cells.
         dialog->m_strFirstCell = "A2";
         dialog->m_strSecondCell = "M35";
         return dialog;
       }},
      {"upgrade-required", CQelUpgradeRequired::kIdd, "CQelUpgradeRequired",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CQelUpgradeRequired(s, "10.7.3.0"); }},
      {"server-connection-detail", CServerConnectionDetail::kIdd, "CServerConnectionDetail",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CServerConnectionDetail(Context(s)); }},
      {"diagnostics", CDiagnostics::kIdd, "CDiagnostics",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return CDiagnostics::GetInstance(Context(s), Probe()); }},
      {"order-details", COrderDetailsDlg::kIdd, "COrderDetailsDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The common context has no reader of router messages, so one is added for this window
         // only. Without it the dialog would have the order's entries but no source for their
         // texts.
         WindowContext context = Context(s);
         context.Offer<OrderMessagesView>(&DetailsOrder());
         // The factory here is a static function that returns a window already made, which is the
         // case Open recognises by its surface.
         return COrderDetailsDlg::FormatSummary(&DetailsOrder(), context, DetailsWindows());
       }},
      {"activ-logon", CActivLogonDlg::kIdd, "CActivLogonDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CActivLogonDlg(s); }},
      {"feedback", CFeedbackDlg::kIdd, "CFeedbackDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The texts are named fields, so each can be changed without counting positions. The
         // address is on the loopback host, so the button leads nowhere outside this machine.
         return new CFeedbackDlg(s, FeedbackText{.title = "Feedback",
                                                 .message = "Tell the desk how the new order bar works for you.",
                                                 .url = "http://127.0.0.1/survey",
                                                 .toolTip = "Opens the survey",
                                                 .buttonText = "Take the survey"});
       }},
      {"option-symbol-entry", COptionSymbolEntry::kIdd, "COptionSymbolEntry",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new COptionSymbolEntry(s, nullptr, true); }},
      {"window-manager", CWindowManagerDialog::kIdd, "CWindowManagerDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CWindowManagerDialog(s, 0); }},
      {"about", CAboutDlg::kIdd, "CAboutDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CAboutDlg(s); }},
      {"tip-of-the-day", CQelTipOfTheDay::kIdd, "CQelTipOfTheDay",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CQelTipOfTheDay(s, "QEL Tip of the Day"); }},
      {"taskbar-notifier", CTaskbarNotifier::kIdd, "CTaskbarNotifier",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Made as the main frame makes it, with an execution shown.
         auto *notifier = new CTaskbarNotifier(s);
         // Set before Create, as Open does for the dialogs it creates itself. Open finds this
         // window already made and skips that step, so it has to be done here.
         notifier->SetAutoDelete(true);
         if (!notifier->Create(0))
           return nullptr;
         // Fonts, picture, text area and colours are set before Show, which is given the text to
         // display.
         notifier->SetFonts();
         notifier->SetSkin(CTaskbarNotifier::kSkinPicture, {176, 98});
         // The rectangle lies inside the 176 by 98 picture: read as left, top, right and bottom,
         // it leaves 10 at the left, right and bottom and 20 at the top.
         notifier->SetTextRect({10, 20, 166, 88});
         notifier->SetTextColor(0xFF0000, 0xFF0000);
         notifier->Show("NYC 1042\r\nBUY 300 IBM @ 25.4900");
         return notifier;
       }},
      {"transmit-order", CTransmitOrder::kIdd, "CTransmitOrder",
       [](plat::WindowServices &s)
           -> plat::CDialogModel * { return new CTransmitOrder(s, OrderView(), GalleryRequest()); }},
      {"hot-key-order", CHotKeyOrder::kIdd, "CHotKeyOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CHotKeyOrder(s, HotKeyHost()); }},
      {"hot-key-warning", CHotKeyOrderMessageBox::kIdd, "CHotKeyOrderMessageBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CHotKeyOrderMessageBox(s); }},
      {"primary-exchange", CPrimaryExchangeDlg::kIdd, "CPrimaryExchangeDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The symbol is a plain member rather than a constructor argument, so it has to be set
         // before the dialog is returned and its window created.
         auto *dialog = new CPrimaryExchangeDlg(s);
         dialog->m_symbol = "IBM";
         return dialog;
       }},
      {"routing-code", CRoutingCode::kIdd, "CRoutingCode",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CRoutingCode(s, OrderView()); }},
      {"booth-message", CBoothMessage::kIdd, "CBoothMessage",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CBoothMessage(s); }},
      {"limit-entry", CLimitEntry::kIdd, "CLimitEntry",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CLimitEntry(s, "Ask for IBM"); }},
      {"peg-discretion", CPegDiscretion::kIdd, "CPegDiscretion",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CPegDiscretion(s); }},
      {"user-input", CUserInputDlg::kIdd, "CUserInputDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel
                                       * {
                                         // Opens in whole-number mode with 500 as the starting
                                         // text. The step of 100 set afterwards goes with that, so
                                         // one step leads from 500 to 600 or 400.
                                         auto *dialog = new CUserInputDlg(
                                             s, "Partial Quantity", "Enter Partial Quantity, Hit ESC to cancel update.",
                                             "500", false, CUserInputDlg::kWholeNumber, false, false, 2);
                                         dialog->m_nStep = 100;
                                         return dialog;
                                       }},
      {"user-input-dropdown", CUserInputDropdownDlg::kIdd, "CUserInputDropdownDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The last argument is the initial choice and repeats the first of the two machines in
         // the list, so the box opens on an item it contains.
         return new CUserInputDropdownDlg(s, "Order Router",
                                          "Choose the order router machine:", {"127.0.0.1", "localhost"}, "127.0.0.1");
       }},
      {"selector", CSelectorDialog::kIdd, "CSelectorDialog",
       [](plat::WindowServices &s)
           -> plat::CDialogModel
               * {
                 // The two lists have no name in common, so no column appears on both sides of the
                 // selector.
                 return new CSelectorDialog(s, {"Account", "Price", "Route", "Side"}, {"Tree", "Symbol", "Quantity"});
               }},
      {"short-locate-code", CShortLocateCode::kIdd, "CShortLocateCode",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CShortLocateCode(s, OrderView()); }},
      {"missing-prices", CMissingRTPricesAlert::kIdd, "CMissingRTPricesAlert",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CMissingRTPricesAlert(s, "There are no real time prices for 3 symbols of the basket.", "", "", "",
                                          "");
       }},
      {"otcbb-restricted", COtcbbRestrictedDlg::kIdd, "COtcbbRestrictedDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The status code is given twice, as the number and to look up its text, and both have to
         // change together or the dialog would show one status with another's wording.
         return new COtcbbRestrictedDlg(s, DisclosureFacts{30, COtcbbRestrictedDlg::StatusText(30)});
       }},
      {"qvr", QVRDialog::kIdd, "QVRDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return MakeQvrDialog(s); }},
      {"startup", CStartupDialog::kIdd, "CStartupDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CStartupDialog(Context(s)); }},
      {"ask-line", CAskLineDialog::kIdd, "CAskLineDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel
                                       * {
                                         // The last argument, ACCT1, is the text the line starts
                                         // with.
                                         return new CAskLineDialog(s, "Change Account",
                                                                   "Account for the spread orders:", "ACCT1");
                                       }},
      {"stock-alert", CStockAlertMessageBox::kIdd, "CStockAlertMessageBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CStockAlertMessageBox(s); }},
      {"tree-list", CTreeCtrlExPage::kIdd, "CTreeCtrlEx",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new CTreeCtrlExPage(s); }},
      {"confirm-exit", CConfirmExitMsgBox::kIdd, "CConfirmExitMsgBox",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CConfirmExitMsgBox(s, "There are 3 open orders. Exit anyway?");
       }},
      {"list-ctrl-ex", ListCtrlExPage::kIdd, "CListCtrlEx",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new ListCtrlExPage(s); }},
      {"sort-orders", CSortOrders::kIdd, "CSortOrders",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return MakeSortOrdersPage(s); }},
      {"embed-ctrls-list", EmbedCtrlsListPage::kIdd, "CEmbedCtrlsListCtrl",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new EmbedCtrlsListPage(s, true); }},
  };
  // A lambda run once builds the full list, so the many appends happen during initialisation and
  // the result can still be const.
  static const std::vector<Entry> all = [] {
    // A copy, because the source is const and its entries cannot be moved out. The pages appended
    // below come from temporary vectors instead, which live until their loop ends, so each entry
    // can be moved rather than copied.
    std::vector<Entry> list = entries;
    for (Entry &page : ControlPageEntries())
      list.push_back(std::move(page));
    for (Entry &page : QuotePageEntries())
      list.push_back(std::move(page));
    // The bars join the same list as the dialogs. Most carry no dialog factory, so a caller that
    // walks the list has to try OpenBar for the entries that Open turns down.
    for (Entry &bar : BarEntries())
      list.push_back(std::move(bar));
    for (Entry &page : ControlKitEntries())
      list.push_back(std::move(page));
    for (Entry &page : ActionDialogEntries())
      list.push_back(std::move(page));
    for (Entry &page : OrderChangeEntries())
      list.push_back(std::move(page));
    for (Entry &page : ReportEntries())
      list.push_back(std::move(page));
    for (Entry &page : StopOrderEntries())
      list.push_back(std::move(page));
    for (Entry &page : CrossTicketEntries())
      list.push_back(std::move(page));
    for (Entry &page : BondBookingEntries())
      list.push_back(std::move(page));
    for (Entry &page : StreetFillPageEntries())
      list.push_back(std::move(page));
    for (Entry &page : StreetBookingEntries())
      list.push_back(std::move(page));
    for (Entry &page : OptionOrderEntries())
      list.push_back(std::move(page));
    for (Entry &page : VwapEditorEntries())
      list.push_back(std::move(page));
    for (Entry &page : VwapAdjustEntries())
      list.push_back(std::move(page));
    for (Entry &page : StrategyListEntries())
      list.push_back(std::move(page));
    for (Entry &page : StrategyStatusEntries())
      list.push_back(std::move(page));
    for (Entry &page : CrossChangeCustEntries())
      list.push_back(std::move(page));
    for (Entry &page : BookDeskDialogEntries())
      list.push_back(std::move(page));
    for (Entry &page : ImportCrossEntries())
      list.push_back(std::move(page));
    for (Entry &page : ImportOrderEntries())
      list.push_back(std::move(page));
    for (Entry &page : ScaleOrderEntries())
      list.push_back(std::move(page));
    for (Entry &page : BookFxTradeEntries())
      list.push_back(std::move(page));
    // Appending a module takes two parts, its header above and a loop such as this one. The
    // position decides only the order of the list, and which entry FindEntry finds if two share a
    // name.
    for (Entry &page : FxTradeEntries())
      list.push_back(std::move(page));
    for (Entry &page : TradeInForeignCurrencyEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketEditorEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketMoneyEntries())
      list.push_back(std::move(page));
    for (Entry &page : BookOrdersEntries())
      list.push_back(std::move(page));
    for (Entry &page : BookNotifyEntries())
      list.push_back(std::move(page));
    for (Entry &page : QuickBasketEntries())
      list.push_back(std::move(page));
    for (Entry &page : PLDialogEntries())
      list.push_back(std::move(page));
    for (Entry &page : OptionDialogEntries())
      list.push_back(std::move(page));
    for (Entry &page : StockTicketEntries())
      list.push_back(std::move(page));
    for (Entry &page : ChildOrderEntries())
      list.push_back(std::move(page));
    for (Entry &page : RiskChartEntries())
      list.push_back(std::move(page));
    for (Entry &page : ColorDialogEntries())
      list.push_back(std::move(page));
    for (Entry &page : SettingsPageEntries())
      list.push_back(std::move(page));
    for (Entry &page : AccountDetailEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketRepriceEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketPLEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketManagerEntries())
      list.push_back(std::move(page));
    for (Entry &page : CustomerPLEntries())
      list.push_back(std::move(page));
    for (Entry &page : FlexPLEntries())
      list.push_back(std::move(page));
    for (Entry &page : QuoteWatchEntries())
      list.push_back(std::move(page));
    for (Entry &page : StockPointNClickEntries())
      list.push_back(std::move(page));
    for (Entry &page : OptionPointNClickEntries())
      list.push_back(std::move(page));
    for (Entry &page : QuoteWatchKindsEntries())
      list.push_back(std::move(page));
    for (Entry &page : QelChartEntries())
      list.push_back(std::move(page));
    for (Entry &page : IntegratedQuoteWatchEntries())
      list.push_back(std::move(page));
    for (Entry &page : TimeAndSalesEntries())
      list.push_back(std::move(page));
    for (Entry &page : PriceAlertEntries())
      list.push_back(std::move(page));
    for (Entry &page : OptionAnalyticsEntries())
      list.push_back(std::move(page));
    for (Entry &page : RiskAnalysisEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketOrderEntries())
      list.push_back(std::move(page));
    for (Entry &page : BasketNetDeltasEntries())
      list.push_back(std::move(page));
    for (Entry &page : PairTemplateEntries())
      list.push_back(std::move(page));
    for (Entry &page : PairDetailEntries())
      list.push_back(std::move(page));
    for (Entry &page : AllocationDialogEntries())
      list.push_back(std::move(page));
    for (Entry &page : LiztManagerEntries())
      list.push_back(std::move(page));
    for (Entry &page : AllocationEntries())
      list.push_back(std::move(page));
    for (Entry &page : ListEditorEntries())
      list.push_back(std::move(page));
    for (Entry &page : LiztAnalysisEntries())
      list.push_back(std::move(page));
    for (Entry &page : PairsManagerEntries())
      list.push_back(std::move(page));
    for (Entry &page : StockOneClickEntries())
      list.push_back(std::move(page));
    // The list is complete at this point; nothing adds to it later.
    return list;
  }();
  return all;
}

// Compares names exactly, including case, and returns the first match, so a later entry with the
// same name could not be reached. An unknown name gives null. The pointer leads into the static
// list and needs no release.
const Entry *FindEntry(const std::string &name) {
  for (const Entry &entry : Entries())
    if (entry.name == name)
      return &entry;
  return nullptr;
}

// Returns null if the entry has no dialog factory, if the factory makes nothing, or if the window
// cannot be created. The result is a plain pointer to a window that manages its own lifetime, so
// the caller must not delete it. For bars use OpenBar, which hands over ownership instead.
plat::CDialogModel *Open(const Entry &entry, plat::WindowServices &services) {
  if (!entry.make)
    return nullptr;
  // The factory may return a bare model or one whose window already exists, such as the taskbar
  // notifier. The surface test below tells the two apart and keeps Create from running twice on
  // the same dialog.
  plat::CDialogModel *dialog = entry.make(services);
  if (!dialog)
    return nullptr;
  if (!dialog->HasSurface()) { // the diagnostics and order details make their own window
    // Set before Create, so that the window already owns its model once it exists; nobody else
    // here keeps the pointer to free it.
    dialog->SetAutoDelete(true);
    if (!dialog->Create(0))
      return nullptr;
  }
  // Reached on both paths, so a window that came ready-made is shown in the same way as one
  // created here.
  dialog->ShowWindow(plat::kSwShowNormal);
  return dialog;
}

// The caller owns the returned window and has to hold on to it: destroying it also releases the
// bar and the template given to Keep. Null means that the entry has no bar factory or that the
// factory failed.
std::unique_ptr<BarWindow> OpenBar(const Entry &entry, plat::WindowServices &services) {
  if (!entry.make_bar)
    return nullptr;
  // The frame is not created here but inside the factory, since each kind of bar brings its own
  // template and panes. If the factory fails, the unique_ptr destroys the half-built window on
  // return.
  auto window = std::make_unique<BarWindow>(services);
  if (!entry.make_bar(*window))
    return nullptr;
  // Wide enough for the longest tool bar, low enough that the bar is the
  // picture.
  window->Surface().MoveWindow(plat::Rect{0, 0, 1400, entry.bar_height});
  // Shown last, after the bar is filled and the window has its final size, 1400 wide and as high
  // as the entry asks, so it first appears complete.
  window->Surface().ShowWindow(plat::kSwShowNormal);
  return window;
}

} // namespace qel::gallery
