#pragma once
// The streaming quotes desk: the trader's place for one basket template whose
// underlying (an index fund or index) the trader makes a market in. It shows
// the basket's fair value beside the underlying's own quote, the positions,
// the profit and loss of trading the basket against the underlying and the
// basket's lines with how far the account's holdings deviate from them; and it
// runs the underlying's streaming quote: two client-held floating orders whose
// prices follow the basket's fair value.
//
// This is the desk below its window. It keeps what the window shows as a
// small table of controls by their resource ids (text, enabled, checked, list
// entries and selection) that the window only mirrors, takes the user's acts
// as calls with plain values, and reaches the station, the message boxes and
// the conditional-order manager through the ports below, which tests script.
// The basket order box of the same window is a class of its own; the desk
// keeps the basket lines' deviations for it.
//
// The desk owns its registration of the shared quote in the register from
// opening to closing. User-interface thread only.
#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/tools/baskets/StreamingQuoteManager.h"
#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class BasketIndexValues;
struct BasketPosition;
class BasketTemplate;
class NewOrderRequest;
struct NeutralizeLine;
class Security;
class StreamingQuote;
class StreamingQuoteCollection;
class StreamingQuoteTemplate;
class StreamingQuoteTemplateCollection;
class StreamingQuotesDeskList;

// Control ids of the desk (the dialog's resource ids), kept so the window's
// layout table and the desk name the same controls.
namespace sqdesk {
inline constexpr int32_t kQuotesStatus = 2844;
inline constexpr int32_t kTradingStatus = 2460;
// Basket facts.
inline constexpr int32_t kName = 1758;
inline constexpr int32_t kDescription = 1132;
inline constexpr int32_t kDivisor = 1412;
inline constexpr int32_t kNumShares = 2789;
inline constexpr int32_t kDeltas = 1528;
inline constexpr int32_t kNumIssues = 2788;
inline constexpr int32_t kType = 1398;
// The fixed quote, disabled for the window's life.
inline constexpr int32_t kUseFixedQuote = 2843;
inline constexpr int32_t kAlwaysOnBid = 2110;
inline constexpr int32_t kAlwaysOnOffer = 2446;
inline constexpr int32_t kFixedBid = 2824;
inline constexpr int32_t kFixedOffer = 2814;
inline constexpr int32_t kFixedBidSize = 2868;
inline constexpr int32_t kFixedOfferSize = 2869;
inline constexpr int32_t kFixedS = 2870;
inline constexpr int32_t kFixedR = 2854;
// The floating quote.
inline constexpr int32_t kTemplate = 2834;
inline constexpr int32_t kNeverImprove = 2811;
inline constexpr int32_t kNeverImproveCents = 2812;
inline constexpr int32_t kSuspendIfCrossed = 2306;
// The quote's account and route.
inline constexpr int32_t kAccount = 1249;
inline constexpr int32_t kRoute = 1737;
inline constexpr int32_t kShort = 3242;
// Buttons.
inline constexpr int32_t kAccept = 2093;
inline constexpr int32_t kDiscard = 2094;
inline constexpr int32_t kSuspendAll = 2092;
inline constexpr int32_t kCancelAll = 2848;
inline constexpr int32_t kTemplates = 2836;
inline constexpr int32_t kSettings = 2847;
inline constexpr int32_t kLaunchPnc = 2115;
inline constexpr int32_t kCancelAllSymbols = 2401;
inline constexpr int32_t kCloseAndStop = 2823;
// Lists.
inline constexpr int32_t kQuoteBook = 1760;
inline constexpr int32_t kBasketList = 1552;
inline constexpr int32_t kCurrencyLine = 2614;
// Position.
inline constexpr int32_t kUnderlyingDeltas = 2815;
inline constexpr int32_t kBasketDeltas = 2816;
inline constexpr int32_t kNetDeltas = 2213;
inline constexpr int32_t kMaxPosition = 2837;
// P&L: rows Underlying, Basket and Diff of Last, Bid and Ask.
inline constexpr int32_t kUnderlyingLast = 2772;
inline constexpr int32_t kUnderlyingBid = 2780;
inline constexpr int32_t kUnderlyingAsk = 2783;
inline constexpr int32_t kBasketLast = 2778;
inline constexpr int32_t kBasketBid = 2781;
inline constexpr int32_t kBasketAsk = 2784;
inline constexpr int32_t kDiffLast = 2779;
inline constexpr int32_t kDiffBid = 2782;
inline constexpr int32_t kDiffAsk = 2785;
inline constexpr int32_t kBuyBasketSellUnderlying = 2786; // "Buy Basket Offer/Sell Underlying Bid"
inline constexpr int32_t kSellBasketBuyUnderlying = 2822; // "Sell Basket Bid/Buy Underlying Offer"
inline constexpr int32_t kShowAdjusted = 2624;
inline constexpr int32_t kIndicesFromFile = 2949;

// The inputs of one level: "Bid FV less", "Offer FV plus", the two sizes,
// and its S and R buttons.
struct LevelIds {
  int32_t bidAmount = 0;
  int32_t offerAmount = 0;
  int32_t bidSize = 0;
  int32_t offerSize = 0;
  int32_t s = 0;
  int32_t r = 0;
};
// Basic (level 1), Level 2, Level 3, Level 4.
inline constexpr std::array<LevelIds, 4> kLevels{{
    {2790, 2791, 2792, 2793, 2810, 2849},
    {2806, 2802, 2798, 2794, 2095, 2850},
    {2807, 2803, 2799, 2795, 2096, 2851},
    {2808, 2804, 2800, 2796, 2097, 2852},
}};
} // namespace sqdesk

// The desk's refresh timer on its window.
inline constexpr uintptr_t kStreamingQuotesDeskTimer = 558;
inline constexpr uint32_t kStreamingQuotesDeskTimerPeriodMs = 250;
// The largest size a level may quote, in shares.
inline constexpr int32_t kStreamingQuoteMaximumSize = 75000;
// The route whose market-maker entry only one desk of an underlying takes.
inline constexpr const char *kMarketMakerRoute = "ARCAQTS";

// One entry of an account's position in a symbol, as the desk counts it into
// a basket line's net position. An entry that stands for a linked order is
// given with that order's branch, account and basket reference.
struct DeskPositionEntry {
  std::string branch{};
  std::string account{};
  bool buy = false;
  int32_t quantity = 0;
  // The underlying of the basket the order belongs to; empty for none.
  std::string basketReference{};
};

// What the desk asks of the station, as roles: a part of the desk or a test
// takes only the role it uses; the document answers them all as one
// StreamingQuotesDeskHost.

// The station and the choices the desk's lists offer.
class StreamingQuotesDeskFacts {
public:
  virtual ~StreamingQuotesDeskFacts() = default;
  // The route table's names in its order (empty names included).
  virtual std::vector<std::string> GetRouteNames() = 0;
  // The trader's customer list.
  virtual std::vector<std::string> GetCustomerChoices() = 0;
  // The accounts whose type is "MA".
  virtual std::vector<std::string> GetMasterAccounts() = 0;
  // "DefaultCustomer".
  virtual std::string GetDefaultCustomer() = 0;
  // The symbol's entry of "DefaultCustomerOverrides", else the default.
  virtual std::string GetDefaultCustomerForSymbol(const std::string &symbol) = 0;
  virtual std::string GetStationID() = 0;
  // The logon branch, setting "Branch".
  virtual std::string GetBranch() = 0;
  virtual std::string GetTraderID() = 0;
  // The currency totals are shown in; empty stands for "USD".
  virtual std::string GetBaseCurrency() = 0;
};

// The router, the rates and the positions the desk's figures come from.
class StreamingQuotesDeskMarket {
public:
  virtual ~StreamingQuotesDeskMarket() = default;
  // The order-router session is connected.
  virtual bool IsRouterConnected() = 0;
  // The router destination of a route name for the symbol; empty when none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol) = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double GetCurrencyConversionRate(const std::string &from, const std::string &to) = 0;
  // The entries of the account's position in the symbol, in order; empty
  // when the account or the symbol has none.
  virtual std::vector<DeskPositionEntry> GetPositionEntries(const std::string &account, const std::string &symbol) = 0;
};

// The settings file, for the desk's own keys.
class StreamingQuotesDeskSettings {
public:
  virtual ~StreamingQuotesDeskSettings() = default;
  virtual int32_t GetIniInt(const std::string &section, const std::string &key, int32_t defaultValue) = 0;
  virtual void WriteIniInt(const std::string &section, const std::string &key, int32_t value) = 0;
};

// The desk's window among the station's windows.
class StreamingQuotesDeskWindows {
public:
  virtual ~StreamingQuotesDeskWindows() = default;
  // The window as a listener of the security's changes (0x802A).
  virtual void Advise(plat::WindowId window, Security &security) = 0;
  virtual void Unadvise(plat::WindowId window, Security &security) = 0;
  // A stock point-and-click window for the symbol, opened or reused.
  virtual void OpenStockPointNClick(const std::string &symbol) = 0;
  // The template manager: a visible one raised, else a new one over the
  // desktop with the desk's window as its parent.
  virtual void OpenTemplateManager(plat::WindowId parent) = 0;
};

// The roles are virtual bases, so a test's host can be put together from
// fakes of single roles.
class StreamingQuotesDeskHost : public virtual StreamingQuotesDeskFacts,
                                public virtual StreamingQuotesDeskMarket,
                                public virtual StreamingQuotesDeskSettings,
                                public virtual StreamingQuotesDeskWindows {};

// The host's four roles as the desk keeps them, each asked apart.
struct StreamingQuotesDeskRoles {
  StreamingQuotesDeskFacts &facts;
  StreamingQuotesDeskMarket &market;
  StreamingQuotesDeskSettings &settings;
  StreamingQuotesDeskWindows &windows;
  static StreamingQuotesDeskRoles Of(StreamingQuotesDeskHost &host) { return {host, host, host, host}; }
};

// The desk's message boxes; tests script the answers.
class StreamingQuotesDeskPrompts {
public:
  virtual ~StreamingQuotesDeskPrompts() = default;
  // The window's message box with an OK button.
  virtual void ShowMessage(const std::string &text) = 0;
  // A system-modal error box.
  virtual void ShowErrorBox(const std::string &text) = 0;
  // The program's own message dialog over the desktop (logged by it).
  virtual void ErrBox(const std::string &text, const std::string &title) = 0;
  // A question with Yes and No; true for Yes.
  virtual bool AskYesNo(const std::string &text, const std::string &title) = 0;
};

// The price and size a floating order works at.
struct StreamingFloatingOrderFigures {
  double price = 0;
  int32_t size = 0;
  bool operator==(const StreamingFloatingOrderFigures &) const = default;
};

// The client-held floating orders of the quote, as the conditional-order
// manager keeps them (the manager is made on first use).
class StreamingFloatingOrders {
public:
  virtual ~StreamingFloatingOrders() = default;
  // Registers a floating order of the request priced from the basket: a buy
  // at its bid value less the offset, a sell at its ask value plus it. The
  // order's key; empty when none was made.
  virtual std::string AddFloatingOrder(const NewOrderRequest &request, BasketIndexValues &basket, double offset) = 0;
  // Nothing for a key no order holds.
  virtual void CancelOrder(const std::string &key) = 0;
  // The figures of the floating order of the key; none when the key holds no
  // order or one of another kind.
  virtual std::optional<StreamingFloatingOrderFigures> FindOrder(const std::string &key) = 0;
};

// What the window shows of one control.
struct DeskControl {
  std::string text{};
  bool enabled = true;
  bool checked = false;
  // A list or combo's entries and its selected index (-1 for none).
  std::vector<std::string> entries{};
  int32_t selection = -1;
};

// One line of the basket as the desk shows it.
struct StreamingBasketLine {
  std::string symbol{};
  Security *security = nullptr; // not owned
  double templateQuantity = 0;
  // The index position's shares of the symbol.
  double basketPosition = 0;
  // The account's signed shares of the symbol tied to this basket.
  int32_t netPosition = 0;
  // Net position less basket position, in shares and in money.
  double deviation = 0;
  double deviationMoney = 0;
};

// The route text split: "ARCAQTS (MM)" quotes both sides on "ARCAQTS";
// "ARCA (BUY)" the bid only, "ARCA (SELL)" the offer only.
struct StreamingRouteText {
  std::string sides{};
  std::string routeName{};
  bool operator==(const StreamingRouteText &) const = default;
};
void PrintTo(const StreamingRouteText &route, std::ostream *os);
// With `trim`, blanks at both ends of the text are dropped first.
StreamingRouteText ParseStreamingRouteText(std::string_view text, bool trim);

// A refused input: the message, the box it is shown in and the control that
// takes the focus (0 for none).
struct StreamingQuotesDeskFault {
  enum class Box { kMessage, kErrorBox };
  std::string message{};
  int32_t focus = 0;
  Box box = Box::kMessage;
  bool operator==(const StreamingQuotesDeskFault &) const = default;
};
void PrintTo(const StreamingQuotesDeskFault &fault, std::ostream *os);

// One row of the quote book: label, bid, bid size, ask, ask size.
using StreamingQuoteBookRow = std::array<std::string, 5>;

class StreamingQuotesDesk {
public:
  // What the desk works with; every part outlives the desk.
  struct Services {
    StreamingQuotesDeskRoles host;
    StreamingQuotesDeskPrompts &prompts;
    StreamingFloatingOrders &floatingOrders;
    StreamingQuoteCollection &quotes;
    const StreamingQuoteTemplateCollection &quoteTemplates;
    StreamingQuotesDeskList &desks;
  };

  // Every text empty and no quote; `totalsCurrency` may be empty (the base
  // currency is taken at opening). Without a basket template the desk shows
  // nothing and its quote buttons do nothing.
  StreamingQuotesDesk(const Services &services, std::shared_ptr<const BasketTemplate> basketTemplate,
                      std::string totalsCurrency);
  // Closes the desk when it is still open.
  ~StreamingQuotesDesk();
  StreamingQuotesDesk(const StreamingQuotesDesk &) = delete;
  StreamingQuotesDesk &operator=(const StreamingQuotesDesk &) = delete;

  // ---- life ----
  // Fills the controls, registers the quote and the window as listener of
  // the basket's securities; `window` is the desk's window.
  void OnInitDialog(plat::WindowId window);
  // The window's close box: asks first; true when the desk closed.
  bool OnCancel();
  // "Close Window && Stop Streaming Quotes": closes without asking.
  void OnCloseAndStop();
  // Cancels both floating orders, stops listening and gives the quote back
  // to the register. Every refresh does nothing afterwards.
  void Close();

  // ---- refresh ----
  void OnTimer(uintptr_t timerId);
  // 0x802A: at most one recompute per 3 seconds; the timer catches up.
  void OnSecurityChanged();
  void CalculateFairValue();
  void UpdateQuoteBook();
  // Also called for every desk when the user changes the base currency.
  void SetTotalsCurrency(const std::string &currency, bool refresh);
  void FillTemplateList();

  // ---- the basket list (virtual: rows are the display order) ----
  size_t GetBasketRowCount() const { return m_displayOrder.size(); }
  // Null past the end.
  const StreamingBasketLine *GetBasketRow(size_t row) const;
  std::string GetBasketCellText(size_t row, int32_t column) const;
  // 0x8033: a stable sort by the column.
  void SortBasketList(int32_t column, bool ascending);
  // Shows the line at its place in the sort order when it is not shown yet.
  void InsertBasketItem(StreamingBasketLine &line);
  // The deviations the basket order box neutralizes: every row in display
  // order, or the given rows (rows past the end are skipped).
  std::vector<NeutralizeLine> GetNeutralizeLines() const;
  std::vector<NeutralizeLine> GetNeutralizeLines(const std::vector<size_t> &rows) const;

  // ---- handlers ----
  void OnRouteSelChange(int32_t index);
  void OnAccountSelChange(int32_t index);
  // "Max Pos" lost the focus.
  void OnMaxPositionKillFocus();
  void OnShowAdjusted(bool checked);
  void OnLaunchPnc();
  void OnTemplates();

  // ---- activation ----
  void ArrangeQuoteInputs();
  void ClearQuoteInputs();
  void OnTemplateSelChange(int32_t index);
  // A text the user typed; a level, fixed or never-improve edit also runs
  // its change handler.
  void OnEditChange(int32_t id, std::string text);
  // The first fault of the inputs, or none.
  std::optional<StreamingQuotesDeskFault> CheckQuoteInputs() const;
  // Shows the first fault (and asks for its focus); true when none.
  bool ValidateQuoteInputs();
  // True when every basket line has a usable quote; else lists the lines.
  bool CheckBasketQuotes();
  // True when the quote went active.
  bool OnAccept();
  void OnDiscard();
  // "Cancel All", or "Reinstate" by the button's text.
  void OnCancelAll();
  // An S button of a level or of the fixed row.
  void OnSButton(int32_t id);
  void UpdateStreamingQuoteStatusAndButtonStates();

  // ---- what the window mirrors ----
  // A control by id; an id the desk does not keep gives an empty control.
  const DeskControl &Control(int32_t id) const;
  // A text the user typed without a change handler (an account typed into
  // its combo, "Max Pos").
  void SetControlText(int32_t id, std::string text);
  // The control that takes the focus after the last box shown (0: none).
  int32_t GetFocusRequest() const { return m_focusRequest; }
  const std::string &GetCaption() const { return m_caption; }
  const std::vector<StreamingQuoteBookRow> &GetQuoteBook() const { return m_quoteBook; }
  uint32_t GetQuoteBookColour() const { return m_quoteBookColour; }

  // ---- members ----
  plat::WindowId GetWindow() const { return m_window; }
  const std::shared_ptr<const BasketTemplate> &GetBasketTemplate() const { return m_basketTemplate; }
  // The template's underlying; empty without a template.
  const std::string &GetUnderlying() const { return m_strUnderlying; }
  StreamingQuote *GetQuote() const { return m_pQuote; }
  const std::string &GetRouteText() const { return m_strRouteText; }
  const std::string &GetQuoteSides() const { return m_strQuoteSides; }
  const std::string &GetBidOrderKey() const { return m_strBidOrderKey; }
  const std::string &GetOfferOrderKey() const { return m_strOfferOrderKey; }
  const std::string &GetTotalsCurrency() const { return m_strTotalsCurrency; }
  bool IsShowAdjusted() const { return m_bShowAdjusted; }
  int32_t GetDecimalPlaces() const { return m_nDecimalPlaces; }
  bool IsClosing() const { return m_bClosing; }
  plat::FileTime GetLastRecompute() const { return m_ftLastRecompute; }
  const std::string &GetDefaultCustomer() const { return m_strDefaultCustomer; }
  const std::map<std::string, StreamingBasketLine> &BasketLines() const { return m_basketLines; }
  const std::vector<StreamingBasketLine *> &DisplayOrder() const { return m_displayOrder; }
  // The template selected in the template combo; null for none.
  const StreamingQuoteTemplate *GetSelectedQuoteTemplate() const;

private:
  struct QuoteInputs;

  DeskControl &Ctl(int32_t id);
  void SetText(int32_t id, std::string text);
  void Enable(int32_t id, bool enabled);
  void SelectEntry(int32_t id, int32_t index);
  void Show(const StreamingQuotesDeskFault &fault);
  void ShowMessage(int32_t focus, const std::string &text);

  void FillRouteCombo();
  void SelectOpeningRoute();
  void FillAccountCombo();
  void OpenQuote();
  void RefreshBasketLine(StreamingBasketLine &line, const std::string &account, const BasketPosition *index);
  void ShowFairValueFigures(Security &underlying);
  void OnZeroBasketQuotes();
  void RunCalculateFairValue();

  std::optional<StreamingQuotesDeskFault> ReadQuoteInputs(QuoteInputs &inputs) const;
  void CancelFloatingOrders();
  bool MakeFloatingOrders(const QuoteInputs &inputs);
  void SetCancelAllState();

  StreamingQuotesDeskRoles m_host;
  StreamingQuotesDeskPrompts &m_prompts;
  StreamingFloatingOrders &m_floatingOrders;
  StreamingQuoteCollection &m_quotes;
  const StreamingQuoteTemplateCollection &m_quoteTemplates;
  StreamingQuotesDeskList &m_desks;

  std::shared_ptr<const BasketTemplate> m_basketTemplate;
  std::string m_strUnderlying;
  StreamingQuote *m_pQuote = nullptr; // the register's, one user of it
  plat::WindowId m_window = 0;
  std::string m_strRouteText;
  std::string m_strQuoteSides;
  std::string m_strBidOrderKey;
  std::string m_strOfferOrderKey;
  std::string m_strTotalsCurrency;
  bool m_bShowAdjusted = false;
  int32_t m_nDecimalPlaces = 2;
  bool m_bClosing = false;
  plat::FileTime m_ftLastRecompute = 0;
  std::string m_strDefaultCustomer;
  std::map<std::string, StreamingBasketLine> m_basketLines;
  std::vector<StreamingBasketLine *> m_displayOrder;
  int32_t m_sortColumn = 0;
  bool m_sortAscending = true;

  std::map<int32_t, DeskControl> m_controls;
  // What Control gives for an id the desk does not keep, and what a write to
  // such an id lands in (never the same, so the first stays empty).
  DeskControl m_noControl;
  DeskControl m_strayControl;
  // The keys of the template combo's entries, in its order.
  std::vector<std::string> m_templateKeys;
  std::string m_caption;
  std::vector<StreamingQuoteBookRow> m_quoteBook;
  uint32_t m_quoteBookColour = 0xC0C0C0;
  int32_t m_focusRequest = 0;
  // An Accept is under way (its boxes run the loop): a second one waits for
  // nothing and is refused.
  bool m_bAccepting = false;
  // The basket of an active quote lost a quote: its orders were cancelled
  // and the box shown once, until the quotes are whole again.
  bool m_bZeroQuoteEpisode = false;
};

// The document's list of open desks (not owning), in opening order; the
// template manager reaches them as its window list.
class StreamingQuotesDeskList final : public StreamingQuoteWindowList {
public:
  // Nothing for a null desk.
  void Add(StreamingQuotesDesk *desk);
  // The first entry of the desk; later ones move up.
  void Remove(StreamingQuotesDesk *desk);
  // The first desk whose template's underlying and route text equal the
  // given ones exactly; null for none.
  StreamingQuotesDesk *Find(const std::string &underlying, const std::string &routeText) const;
  // Another desk of the underlying quotes on the route name.
  bool IsRouteNameQuoted(const std::string &underlying, const std::string &routeName,
                         const StreamingQuotesDesk *except) const;
  // Every desk refills its template combo.
  void RefreshTemplateLists() override;
  // The desks whose template combo has the template selected (0 for none).
  int32_t CountTemplateUse(const StreamingQuoteTemplate *quoteTemplate) const override;
  // Every desk, with a refresh, after the base currency changed.
  void SetTotalsCurrency(const std::string &currency);
  const std::vector<StreamingQuotesDesk *> &Desks() const { return m_desks; }

  // One guard for all desks against an account change re-entering.
  bool IsAccountChanging() const { return m_accountChanging; }
  void SetAccountChanging(bool on) { m_accountChanging = on; }
  // The first book that shows a fresh active quote is traced once.
  bool TakeFirstActiveBookTrace() { return !std::exchange(m_activeBookTraced, true); }

private:
  std::vector<StreamingQuotesDesk *> m_desks;
  bool m_accountChanging = false;
  bool m_activeBookTraced = false;
};

} // namespace qel
