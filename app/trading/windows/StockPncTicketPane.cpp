/*
 * Runs a stock order ticket: it builds the controls, keeps them in step with side, route, account
 * and placement, and turns their state into an order on Send or Enter. Control notices reach
 * handlers that end in SetSide, RefreshRouteControls or UpdateLocateControls, which recompute what
 * is shown and may then be overruled by HideForPopUp. The station class answers the send path's
 * questions by forwarding them to the view and its order-entry roles. Form and Options read many
 * boxes by check mark without asking whether they are visible, so the route rules uncheck what
 * they take away. The lists must be filled by OnInitDialog before the other handlers can work.
 */
#include "app/trading/windows/StockPncTicketPane.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/MinimumQuantityRoutes.h"
#include "app/trading/QuickPegEntries.h"
#include "app/trading/pnc/StockPncCrossPlan.h"
#include "app/trading/windows/OrderInstructionDialogs.h"
#include "app/trading/windows/TicketKeys.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {

constexpr const char *kStockPncTicketSource = "StockPncTicketPane";
constexpr const char *kStockPncTicketCaption = "Stock PNC";
// OnInitDialog tests this and the next setting with "> 0", so 1 checks the default box while 0 or
// a negative number leaves it clear.
constexpr NumberSettingRow kStockPncTicketSellsToShortRow =
    NumberRow("PointNClick", "DefaultSellsToShort", "0", INT32_MIN, INT32_MAX);
constexpr NumberSettingRow kStockPncTicketBuysToCoverRow =
    NumberRow("PointNClick", "DefaultBuysToCover", "0", INT32_MIN, INT32_MAX);
// ApplyAccountControls tests this with "> 0" too, and needs the embedded placement as well before
// it shows the field.
constexpr NumberSettingRow kStockPncTicketShowExtraRow =
    NumberRow("Input", "ShowExtraCustomerField", "1", INT32_MIN, INT32_MAX);
// This text replaces the template's "Descr" label each time ApplyAccountControls runs.
constexpr TextSettingRow kStockPncTicketExtraCaptionRow = TextRow("Input", "5LetterExtraCustDescription", "Extra");

// Compares the last characters, case included, and answers false when the text is shorter than the
// tail. With "ABC-TAL" and "TAL" the comparison starts at 7 - 3 = 4 and matches; "abc-tal" does
// not, which is why several callers convert to capitals first.
bool StockPncTicketEndsWith(const std::string &text, const char *tail) {
  const std::string end(tail);
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string StockPncTicketUpper(std::string text) {
  // The cast to unsigned char comes first because std::toupper is undefined for negative values
  // other than EOF, which a plain char above 127 can be.
  for (char &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The embedded ticket's labels and boxes drawn on the ticket's own colour;
// every other control keeps the platform's.
constexpr int kStockPncTicketOnTicketColour[] = {
    StockPncTicketPane::kTicketStatic,
    StockPncTicketPane::kOrBetter,
    StockPncTicketPane::kExtraLabel,
    StockPncTicketPane::kMaxLabel,
    StockPncTicketPane::kMinLabel,
    StockPncTicketPane::kBuy,
    StockPncTicketPane::kSell,
    StockPncTicketPane::kCross,
    StockPncTicketPane::kShort,
    StockPncTicketPane::kCrossShort,
    StockPncTicketPane::kCover,
    StockPncTicketPane::kExempt,
    StockPncTicketPane::kPegDiscretion,
    StockPncTicketPane::kRoute,
    StockPncTicketPane::kBooth,
    StockPncTicketPane::kNoRouteAway,
    StockPncTicketPane::kNasdaqImbalanceOnly,
    StockPncTicketPane::kNyseImbalanceOnly,
    StockPncTicketPane::kSystemHours,
    StockPncTicketPane::kPrincipalTrade,
    StockPncTicketPane::kNasdaqRoute,
    StockPncTicketPane::kNasdaqCross,
    StockPncTicketPane::kNasdaqRouteLabel,
    StockPncTicketPane::kNasdaqCrossLabel,
    StockPncTicketPane::kAnonymous,
    StockPncTicketPane::kLocated,
    StockPncTicketPane::kAlgorithmLabel,
    StockPncTicketPane::kStartTime,
    StockPncTicketPane::kEndTime,
    StockPncTicketPane::kNextDay,
    StockPncTicketPane::kMinVolumeLabel,
    StockPncTicketPane::kMaxVolumeLabel,
    StockPncTicketPane::kAggressivenessLabel,
    StockPncTicketPane::kTriggerLabel,
    StockPncTicketPane::kRegNmsExempt,
    StockPncTicketPane::kLocateLabel,
    StockPncTicketPane::kPostOnly,
    StockPncTicketPane::kMpl,
    kCrossTypeNbbo,
    kCrossTypeMidpoint,
    kCrossTypeQualifiedContingent,
    kCrossTypeSweep,
    StockPncTicketPane::kDriver,
    StockPncTicketPane::kHidden,
    StockPncTicketPane::kCrossBuyLabel,
    StockPncTicketPane::kCrossSellLabel,
    kCrossTypeBidPeg,
    kCrossTypeOfferPeg,
    kCrossTypeCash,
    kCrossTypeNextDay,
    kCrossTypeTwoDay,
};

// The embedded ticket's controls. All of them are hidden while the pop-up
// ticket takes the orders; with the embedded ticket those marked `always`
// are shown and the rest only as the route's, side's and account's rules
// offer them. (The spins 1818, 1708 and 3371 stand where a template has
// them.)
struct StockPncTicketPlaced {
  int id;
  // ApplyPlacement reads this on the way back into the window only; hiding for the pop-up takes
  // the whole table whatever the mark says.
  bool always;
};
// A control missing from this table is not touched by the placement switch. The account combo, the
// branch edit and the "Link" button are absent on purpose of that rule: they stay in the window,
// and ApplyAccountControls decides about the branch edit separately. Add a new ticket control here
// if the pop-up placement must hide it.
constexpr StockPncTicketPlaced kStockPncEmbeddedTicketControls[] = {
    {StockPncTicketPane::kTicketFrame, true},
    {StockPncTicketPane::kTicketStatic, true},
    {StockPncTicketPane::kBuy, true},
    {StockPncTicketPane::kSell, true},
    {StockPncTicketPane::kCross, true},
    {StockPncTicketPane::kCrossShort, true},
    {StockPncTicketPane::kCover, true},
    {StockPncTicketPane::kShort, true},
    {StockPncTicketPane::kExempt, true},
    {StockPncTicketPane::kQuantity, true},
    {1818, true},
    {StockPncTicketPane::kPrice, true},
    {1708, true},
    {StockPncTicketPane::kTimeInForce, true},
    {StockPncTicketPane::kRoute, true},
    {StockPncTicketPane::kBooth, true},
    {StockPncTicketPane::kOrBetter, true},
    {StockPncTicketPane::kMarket, true},
    {StockPncTicketPane::kClose, true},
    {StockPncTicketPane::kMaxLabel, true},
    {StockPncTicketPane::kMaxShow, true},
    {StockPncTicketPane::kMaxSpin, true},
    {StockPncTicketPane::kMinLabel, true},
    {StockPncTicketPane::kMinQuantity, true},
    {StockPncTicketPane::kMinSpin, true},
    {StockPncTicketPane::kHidden, true},
    {StockPncTicketPane::kPegDiscretion, true},
    {StockPncTicketPane::kQuickPegDiscretion, true},
    {StockPncTicketPane::kSend, true},
    {StockPncTicketPane::kClear, true},
    {StockPncTicketPane::kNasdaqCrossLabel, true},
    {StockPncTicketPane::kNasdaqRouteLabel, true},
    {StockPncTicketPane::kNasdaqCross, true},
    {StockPncTicketPane::kNasdaqRoute, true},
    {StockPncTicketPane::kNasdaqImbalanceOnly, true},
    {StockPncTicketPane::kNyseImbalanceOnly, true},
    {StockPncTicketPane::kSystemHours, true},
    {StockPncTicketPane::kPrincipalTrade, true},
    {StockPncTicketPane::kAnonymous, true},
    {StockPncTicketPane::kCrossBuyLabel, true},
    {StockPncTicketPane::kCrossSellLabel, true},
    {StockPncTicketPane::kCrossBuyCustomer, true},
    {StockPncTicketPane::kCrossSellCustomer, true},
    // Offered by their rules only.
    {StockPncTicketPane::kCrossBuyBranch, false},
    {StockPncTicketPane::kCrossSellBranch, false},
    {StockPncTicketPane::kExtra, false},
    {StockPncTicketPane::kExtraLabel, false},
    {StockPncTicketPane::kTemplates, false},
    {StockPncTicketPane::kLinkCombo, false},
    {StockPncTicketPane::kDriver, false},
    {StockPncTicketPane::kNoRouteAway, false},
    {StockPncTicketPane::kLocated, false},
    {StockPncTicketPane::kLocateLabel, false},
    {StockPncTicketPane::kLocateCode, false},
    {StockPncTicketPane::kPostOnly, false},
    {StockPncTicketPane::kMpl, false},
    {StockPncTicketPane::kActConfig, false},
    {StockPncTicketPane::kRegNmsExempt, false},
    {StockPncTicketPane::kAlgorithmLabel, false},
    {StockPncTicketPane::kAlgorithm, false},
    {StockPncTicketPane::kStartTime, false},
    {StockPncTicketPane::kStartPicker, false},
    {StockPncTicketPane::kEndTime, false},
    {StockPncTicketPane::kEndPicker, false},
    {StockPncTicketPane::kNextDay, false},
    {StockPncTicketPane::kMinVolumeLabel, false},
    {StockPncTicketPane::kMinVolume, false},
    {StockPncTicketPane::kMaxVolumeLabel, false},
    {StockPncTicketPane::kMaxVolume, false},
    {StockPncTicketPane::kAggressivenessLabel, false},
    {StockPncTicketPane::kAggressiveness, false},
    {StockPncTicketPane::kTriggerLabel, false},
    {StockPncTicketPane::kTrigger, false},
    {kCrossTypeNbbo, false},
    {kCrossTypeMidpoint, false},
    {kCrossTypeQualifiedContingent, false},
    {kCrossTypeSweep, false},
    {kCrossTypeBidPeg, false},
    {kCrossTypeOfferPeg, false},
    {kCrossTypeCash, false},
    {kCrossTypeNextDay, false},
    {kCrossTypeTwoDay, false},
};

// The controls Enter sends from.
constexpr int kStockPncTicketEnterSends[] = {
    StockPncTicketPane::kBuy,           StockPncTicketPane::kSell,        StockPncTicketPane::kCover,
    StockPncTicketPane::kShort,         StockPncTicketPane::kQuantity,    StockPncTicketPane::kPrice,
    StockPncTicketPane::kSend,          StockPncTicketPane::kMaxShow,     StockPncTicketPane::kRoute,
    StockPncTicketPane::kNoRouteAway,   StockPncTicketPane::kAccount,     StockPncTicketPane::kCross,
    StockPncTicketPane::kCrossShort,    StockPncTicketPane::kTemplates,   StockPncTicketPane::kDriver,
    StockPncTicketPane::kPegDiscretion, StockPncTicketPane::kMinQuantity,
};

// "DAY" has to stay first, because OnInitDialog, OnClear and OnNasdaqCrossChange reset the list by
// selecting index 0. "IOC" and "DAY" are also selected by their text, so renaming either breaks
// the ping-route and cross-session rules.
constexpr const char *kStockPncTicketTifs[] = {"DAY", "IOC", "GTC", "OPG", "FOK", "GTX"};

// OnNasdaqCrossChange sorts these by their wording: the blank means no session, a text containing
// "Intraday" goes as DAY, and the remaining two, "Opening" and "Closing", go as IOC with the
// imbalance box offered. A new entry falls into the last group unless it contains that word.
constexpr const char *kStockPncTicketNasdaqCrosses[] = {" ",
                                                        "Opening",
                                                        "Intraday-Next Cross Only",
                                                        "Intraday-All Crosses EXCEPT Post-Close",
                                                        "Intraday-All Crosses Including Post-Close",
                                                        "Closing"};
// The list control is sorted, and the blank keeps index 0 because a space sorts before letters.
// Resetting code selects index 0 to mean that no strategy is chosen.
constexpr const char *kStockPncTicketNasdaqRoutes[] = {
    " ",    "DOTA", "STGY", "SCAN", "DOTM", "DOTI", "DOTD", "MOPP", "TFTY", "ISAM", "ISPA", "ISBX", "ISCB",
    "ISCX", "ISCN", "ISDA", "ISGA", "ISGX", "ISIS", "ISLF", "ISNY", "ISTR", "SKIP", "SKNY", "SCNF", "SGNF"};

} // namespace

// ---- The station's answers.

std::string StockPncTicketStation::CheckRealtimePrice(const std::string &text, const std::string &side,
                                                      const std::string &symbol) {
  return m_entry.handOff.CheckRealtimePrice(text, side, symbol);
}
std::string StockPncTicketStation::NormalizePriceText(const std::string &text) {
  return m_entry.checks.NormalizePriceText(text, false, false);
}
// The unnamed flag is ignored: the destination depends on the route and the symbol alone.
std::string StockPncTicketStation::ResolveDestination(const std::string &route, const std::string &symbol, bool) {
  return m_entry.routes.ResolveDestination(route, symbol);
}
std::string StockPncTicketStation::DefaultCustomerForSymbol(const std::string &symbol) {
  return m_entry.accounts.GetDefaultAccountForSymbol(symbol);
}
std::optional<KtwCustomer> StockPncTicketStation::FindOrAddCustomer(const std::string &account) {
  return m_entry.accounts.FindOrAddCustomer(account);
}
// The empty account name asks about trading in general rather than about one account, the same
// question ApplyAccountControls puts before it shows the branch edits.
bool StockPncTicketStation::CanTradeAccounts() { return m_entry.accounts.CanTradeAccount(""); }
std::string StockPncTicketStation::CurrentBranch() { return m_entry.accounts.GetBranch(); }
bool StockPncTicketStation::IsValidPingRoute(const std::string &name) { return m_entry.routes.HasPingRoute(name); }
std::optional<std::string> StockPncTicketStation::StrategyTemplateClass(const std::string &name) {
  return m_entry.strategies.StrategyTemplateClass(name);
}
bool StockPncTicketStation::IsAfterMarketClose() { return m_entry.strategies.IsAfterMarketClose(); }
OrderEntryCreditAnswer StockPncTicketStation::CheckCreditLimit(const std::string &account,
                                                               const dov::CreditCheckBatch &batch) {
  return m_entry.checks.CheckCreditLimit(account, batch, true);
}
bool StockPncTicketStation::IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                                const std::string &symbol) {
  return m_view.IsEstablishingTrade(name, side, quantity, symbol);
}
std::optional<double> StockPncTicketStation::CurrentPrice(const std::string &symbol) {
  const std::optional<MaxShowSecurity> security = m_view.SecurityOf(symbol);
  // A symbol the view does not know gives no price at all, so a caller can tell that apart from a
  // last price of 0.
  if (!security)
    return std::nullopt;
  return security->last;
}
bool StockPncTicketStation::IsForeignExchange(const std::string &destination) {
  return m_entry.routes.IsForeignExchange(destination);
}
std::string StockPncTicketStation::ForeignExchangeSuffix(const std::string &destination) {
  return m_entry.routes.GetForeignExchangeSuffix(destination);
}
bool StockPncTicketStation::HasMarketOrIsin(const std::string &symbol) { return m_view.HasMarketOrIsin(symbol); }
// The qel:: qualifier is needed. Inside the class the plain name finds this member first, and the
// call would recurse without end.
bool StockPncTicketStation::IsNyseRoute(const std::string &destination) { return qel::IsNyseRoute(destination); }
std::string StockPncTicketStation::DocumentFirm() { return m_entry.accounts.Settings().firm; }
std::string StockPncTicketStation::TraderId() { return m_entry.accounts.Settings().traderId; }
std::string StockPncTicketStation::OrderCapacityCode(const std::string &account, const std::string &side) {
  return m_view.OrderCapacityCode(account, side);
}
std::string StockPncTicketStation::TifEntryName(const std::string &timeInForce) {
  return GetTifEntryName(timeInForce.c_str());
}
std::optional<int64_t> StockPncTicketStation::EasyToBorrowRoom(const std::string &symbol) {
  return m_entry.accounts.ShortSaleRoom(symbol);
}
std::string StockPncTicketStation::MakeTodayOrderKey(const std::string &symbol, const std::string &branch) {
  return m_view.MakeTodayOrderKey(symbol, branch);
}
std::string StockPncTicketStation::UserLocates() { return m_view.UserLocates(); }
void StockPncTicketStation::SaveUserLocates(const std::string &codes) { m_view.SaveUserLocates(codes); }
std::string StockPncTicketStation::PrimaryExchange(const std::string &destination, const std::string &symbol) {
  return m_entry.routes.GetPrimaryExchange(destination, symbol);
}
// The return value is the routing id, while the exchange and the message go back through the two
// reference parameters, which the caller must own for the length of the call.
std::string StockPncTicketStation::AskBoothRouting(const std::string &symbol, std::string &exchange,
                                                   std::string &message) {
  const std::string id = m_entry.handOff.AskBoothRouting(symbol, exchange, message);
  return id;
}

// ---- The pane.

StockPncTicketPane::StockPncTicketPane(plat::CWndModel &window, StockPncTicketView *view, Host host)
    : m_window(window), m_view(view), m_host(std::move(host)), m_maxSpin(window.Services(), "Max"),
      m_minSpin(window.Services(), "Min") {
  // The window is held by reference and has to outlive the pane. The view is a plain pointer that
  // may be null, which is why the methods below test it before use and a send without one ends at
  // once.
  m_sendButton.Attach(window, kSend);
  m_maxSpin.Attach(window, kMaxSpin);
  m_minSpin.Attach(window, kMinSpin);
  m_quickPegButton.Attach(window, kQuickPegDiscretion);
}

// Appends the ticket's control templates at the given top edge, then lets the algorithm and cross
// helpers append theirs. Controls that depend on route, side or account start hidden here and are
// shown later by the rule updates.
void StockPncTicketPane::AddControls(std::vector<plat::ControlTemplate> &controls, int top) {
  using plat::ControlKind;
  using plat::Ctl;
  // The rows follow from the top edge with gaps of 16, 16, 14, 14 and 14. A top of 100 gives rows
  // at 100, 116, 132, 146, 160 and 174, and a control moved to another row should take that row's
  // variable so that the whole ticket still shifts together.
  const int y0 = top;
  const int y1 = top + 16;
  const int y2 = top + 32;
  const int y3 = top + 46;
  const int y4 = top + 60;
  const int y5 = top + 74;
  const std::vector<plat::ControlTemplate> ticket = {
      // First, so that the ticket's controls stand over them; the window's
      // layout gives both its width.
      Ctl(kTicketFrame, ControlKind::kGroup, "", 0, y0 - 3, 372, kHeight),
      Ctl(kTicketStatic, ControlKind::kStatic, "", 2, y0 - 2, 370, kHeight - 2),
      Ctl(kBuy, ControlKind::kRadio, "Buy", 4, y0 + 2, 26, 10, plat::kCsGroup),
      Ctl(kSell, ControlKind::kRadio, "Sell", 32, y0 + 2, 26, 10),
      Ctl(kCross, ControlKind::kRadio, "Cross", 60, y0 + 2, 30, 10, plat::kCsDisabled),
      Ctl(kCover, ControlKind::kCheck, "Cover", 94, y0 + 2, 32, 10),
      Ctl(kShort, ControlKind::kCheck, "Short", 128, y0 + 2, 30, 10),
      Ctl(kExempt, ControlKind::kCheck, "Exempt", 160, y0 + 2, 36, 10),
      Ctl(kAccount, ControlKind::kCombo, "", 200, y0, 60, 80, plat::kCsUpper | plat::kCsSorted | plat::kCsVScroll, 20),
      Ctl(kBranch, ControlKind::kEdit, "", 264, y0, 30, 12, plat::kCsUpper, 7),
      Ctl(kQuantity, ControlKind::kEdit, "", 4, y1, 40, 12, plat::kCsRight),
      Ctl(kPrice, ControlKind::kEdit, "", 48, y1, 44, 12, plat::kCsUpper, 25),
      Ctl(kMarket, ControlKind::kCheck, "MKT", 94, y1 + 1, 24, 10),
      Ctl(kClose, ControlKind::kButton, "CLO", 120, y1, 22, 12),
      Ctl(kRoute, ControlKind::kDropList, "", 146, y1, 58, 80, plat::kCsSorted | plat::kCsVScroll),
      Ctl(kTimeInForce, ControlKind::kDropList, "", 208, y1, 36, 80),
      Ctl(kExtra, ControlKind::kEdit, "", 248, y1, 46, 12, plat::kCsUpper, 32),
      Ctl(kSend, ControlKind::kButton, "Send", 298, y0, 28, 14),
      Ctl(kClear, ControlKind::kButton, "Clear", 298, y1, 28, 12),
      Ctl(kExtraLabel, ControlKind::kStatic, "Descr", 298, y2 + 2, 28, 10),
      Ctl(kNoRouteAway, ControlKind::kCheck, "NoRouteAway", 4, y2 + 1, 56, 10, plat::kCsHidden),
      Ctl(kBooth, ControlKind::kCheck, "Booth", 62, y2 + 1, 30, 10, plat::kCsHidden),
      Ctl(kHidden, ControlKind::kCheck, "Hidden", 94, y2 + 1, 34, 10, plat::kCsHidden),
      Ctl(kMaxLabel, ControlKind::kStatic, "Max", 130, y2 + 2, 16, 10, plat::kCsHidden),
      Ctl(kMaxShow, ControlKind::kEdit, "", 148, y2, 30, 12, plat::kCsHidden | plat::kCsRight),
      plat::UpDownCtl(kMaxSpin, kMaxShow, 178, y2, 8, 12, plat::kCsHidden),
      Ctl(kMinLabel, ControlKind::kStatic, "Min", 188, y2 + 2, 14, 10, plat::kCsHidden),
      Ctl(kMinQuantity, ControlKind::kEdit, "", 202, y2, 26, 12, plat::kCsHidden | plat::kCsRight),
      plat::UpDownCtl(kMinSpin, kMinQuantity, 228, y2, 8, 12, plat::kCsHidden),
      // "MPL" and "Post Only" (TAL, BATS) and NYSE's "Imbalance Only"
      // (FIXNY) never show together: they share the row's end.
      Ctl(kMpl, ControlKind::kCheck, "MPL", 240, y2 + 1, 26, 10, plat::kCsHidden),
      Ctl(kPostOnly, ControlKind::kCheck, "Post Only", 268, y2 + 1, 42, 10, plat::kCsHidden),
      Ctl(kNyseImbalanceOnly, ControlKind::kCheck, "Imbalance Only", 240, y2 + 1, 60, 10, plat::kCsHidden),
      Ctl(kLocated, ControlKind::kCheck, "Located", 4, y3 + 1, 40, 10, plat::kCsHidden),
      Ctl(kLocateLabel, ControlKind::kStatic, "Locate Code", 46, y3 + 2, 44, 10, plat::kCsHidden),
      Ctl(kLocateCode, ControlKind::kCombo, "", 92, y3, 60, 80,
          plat::kCsHidden | plat::kCsUpper | plat::kCsSorted | plat::kCsVScroll),
      Ctl(kLink, ControlKind::kButton, "Link", 160, y3, 24, 12),
      Ctl(kDriver, ControlKind::kCheck, "Driver", 260, y3 + 1, 34, 10, plat::kCsHidden),
      Ctl(kTemplates, ControlKind::kDropList, "", 186, y5, 60, 80, plat::kCsHidden | plat::kCsVScroll),
      Ctl(kLinkCombo, ControlKind::kDropList, "", 250, y5, 70, 80,
          plat::kCsHidden | plat::kCsDisabled | plat::kCsVScroll),
      Ctl(kNasdaqCrossLabel, ControlKind::kStatic, "NASDAQ Cross", 4, y4 + 2, 48, 10, plat::kCsHidden),
      Ctl(kNasdaqCross, ControlKind::kDropList, "", 54, y4, 90, 80, plat::kCsHidden | plat::kCsVScroll),
      Ctl(kNasdaqRouteLabel, ControlKind::kStatic, "NASDAQ Route", 148, y4 + 2, 48, 10, plat::kCsHidden),
      Ctl(kNasdaqRoute, ControlKind::kDropList, "", 198, y4, 44, 80,
          plat::kCsHidden | plat::kCsSorted | plat::kCsUpper | plat::kCsVScroll),
      Ctl(kNasdaqImbalanceOnly, ControlKind::kCheck, "Imbalance Only", 246, y4 + 1, 60, 10, plat::kCsHidden),
      Ctl(kOrBetter, ControlKind::kCheck, "OB", 308, y4 + 1, 20, 10),
      Ctl(kSystemHours, ControlKind::kCheck, "System Hours", 4, y5 + 1, 56, 10, plat::kCsHidden),
      Ctl(kPrincipalTrade, ControlKind::kCheck, "Principal Trade", 62, y5 + 1, 62, 10, plat::kCsHidden),
      Ctl(kAnonymous, ControlKind::kCheck, "Anonymous", 126, y5 + 1, 48, 10, plat::kCsHidden),
      Ctl(kMasterList, ControlKind::kDropList, "", 186, y3, 70, 80, plat::kCsDisabled | plat::kCsVScroll),
      Ctl(kDefaultToLabel, ControlKind::kStatic, "Default to", 330, y0 + 2, 40, 10),
      Ctl(kDefaultShort, ControlKind::kCheck, "Short", 330, y1 + 1, 34, 10),
      Ctl(kDefaultCover, ControlKind::kCheck, "Cover", 330, y2 + 1, 34, 10),
      Ctl(kRsp, ControlKind::kCheck, "RSP", 330, y5 + 1, 26, 10, plat::kCsDisabled),
  };
  controls.insert(controls.end(), ticket.begin(), ticket.end());
  // The algorithm controls are given the last two rows, which the NASDAQ lists and boxes also
  // occupy, so what is visible there depends on the destination and not on the layout.
  AddAlgoControls(controls, y4, y5);
  AddCrossControls(controls, top);
}

// Connects control notices to handlers. The lambdas capture this, so the pane must live as long as
// the window can still deliver notices. Controls changed from code are not expected to arrive
// here, which is why the handlers are also called directly after such changes.
void StockPncTicketPane::Bind(const CommandHook &hook) {
  hook(
      kBuy, [this] { OnBuy(); }, plat::kBnClicked);
  hook(
      kSell, [this] { OnSell(); }, plat::kBnClicked);
  hook(
      kCover, [this] { OnBuyToCover(); }, plat::kBnClicked);
  hook(
      kShort, [this] { OnShortOrExempt(); }, plat::kBnClicked);
  hook(
      kExempt, [this] { OnShortOrExempt(); }, plat::kBnClicked);
  hook(
      kClear, [this] { OnClear(); }, plat::kBnClicked);
  hook(
      kPegDiscretion, [this] { OnPegDiscretion(); }, plat::kBnClicked);
  hook(
      kQuickPegDiscretion, [this] { OnQuickPD(); }, plat::kBnClicked);
  hook(
      kMarket, [this] { OnMarketPrice(); }, plat::kBnClicked);
  hook(
      kClose, [this] { OnClosePrice(); }, plat::kBnClicked);
  hook(
      kHidden, [this] { OnHidden(); }, plat::kBnClicked);
  hook(
      kNoRouteAway, [this] { OnNoRouteAway(); }, plat::kBnClicked);
  hook(
      kSend, [this] { OnButtonSendOrder(); }, plat::kBnClicked);
  hook(
      kRoute, [this] { OnRouteChanged(); }, plat::kCbnSelChange);
  // The flag tells OnAccountChanged where to read the new account. On a selection change the
  // combo's edit part may still hold the old text, so the list item is read; while typing, the
  // edit text itself is current.
  hook(
      kAccount, [this] { OnAccountChanged(true); }, plat::kCbnSelChange);
  hook(
      kAccount, [this] { OnAccountChanged(false); }, plat::kCbnEditChange);
  hook(
      kAccount, [this] { OnAccountKillFocus(); }, plat::kCbnKillFocus);
  hook(
      kBranch,
      [this] {
        // The callback is optional, as the pane's other host callbacks are, so a host that does
        // not care about typed branches can leave it empty.
        if (m_host.customerTyped)
          m_host.customerTyped();
      },
      plat::kEnChange);
  hook(
      kQuantity, [this] { OnQuantityKillFocus(); }, plat::kEnKillFocus);
  hook(
      kRsp, [this] { OnRSP(); }, plat::kBnClicked);
  hook(
      kLink, [this] { OnLink(); }, plat::kBnClicked);
  hook(
      kMasterList, [this] { OnMasterChosen(); }, plat::kCbnSelChange);
  hook(
      kNasdaqCross, [this] { OnNasdaqCrossChange(); }, plat::kCbnSelChange);
  hook(
      kStartTime, [this] { OnStartTime(); }, plat::kBnClicked);
  hook(
      kEndTime, [this] { OnEndTime(); }, plat::kBnClicked);
  BindCross(hook);
}

// Fills the lists before it applies any rule, because OnRouteChanged reads the selected route,
// session and time in force. Clearing the side comes last and sets the colour, locate and peg
// controls for a ticket with no side yet.
void StockPncTicketPane::OnInitDialog() {
  plat::ControlSurface &s = S();
  // A new window starts with the trader's default sides.
  if (!m_host.symbol || m_host.symbol().empty()) {
    // The settings are read only while the host has no symbol. On a window that already has one,
    // the two boxes stay as they are.
    s.SetCheck(kDefaultShort, ReadSetting(kStockPncTicketSellsToShortRow) > 0 ? 1 : 0);
    s.SetCheck(kDefaultCover, ReadSetting(kStockPncTicketBuysToCoverRow) > 0 ? 1 : 0);
  }
  s.ResetContent(kTimeInForce);
  for (const char *tif : kStockPncTicketTifs)
    s.AddString(kTimeInForce, tif);
  // Filling a combo does not select anything, so the first item, "DAY", is selected explicitly.
  s.SetCurSel(kTimeInForce, 0);
  // The NASDAQ lists: a blank item first, the cross sessions in their
  // order, the routing strategies sorted.
  s.ResetContent(kNasdaqCross);
  for (const char *session : kStockPncTicketNasdaqCrosses)
    s.AddString(kNasdaqCross, session);
  s.SetCurSel(kNasdaqCross, 0);
  s.ResetContent(kNasdaqRoute);
  for (const char *strategy : kStockPncTicketNasdaqRoutes)
    s.AddString(kNasdaqRoute, strategy);
  s.SetCurSel(kNasdaqRoute, 0);
  if (m_view)
    s.SetText(kBranch, m_view->OrderEntry().accounts.GetBranch());
  FillStrategyTemplates();
  s.ResetContent(kRoute);
  if (m_view) {
    std::vector<std::string> names = m_view->RouteNames();
    // Sorting first is what makes the next line work: std::unique drops equal names only where
    // they stand side by side.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const std::string &name : names)
      if (!name.empty())
        s.AddString(kRoute, name);
  }
  // A negative answer means that the list holds no default route, as when there is no view to
  // supply names. It is added then, so that the ticket starts with a route selected.
  if (s.SelectString(kRoute, kDefaultRoute) < 0) {
    s.AddString(kRoute, kDefaultRoute);
    s.SelectString(kRoute, kDefaultRoute);
  }
  // Selecting a route from code raises no selection notice, so the route rules are run by hand
  // here.
  OnRouteChanged();
  SetSide(0, false);
}

// Adds a route once, comparing the exact text, and ignores an empty name. If the list had no
// selection, the default route is selected and the route rules are run for it; otherwise the
// trader's choice is left alone.
void StockPncTicketPane::AddRoute(const std::string &route) {
  plat::ControlSurface &s = S();
  if (route.empty())
    return;
  for (int i = 0; i < s.GetCount(kRoute); ++i)
    if (s.GetItemText(kRoute, i) == route)
      return;
  s.AddString(kRoute, route);
  if (s.GetCurSel(kRoute) < 0) {
    s.SelectString(kRoute, kDefaultRoute);
    OnRouteChanged();
  }
}

// Rebuilds the template list with a blank at index 0, which Form reads as "no template". Without a
// view, or without a list from it, the blank is the sole entry.
void StockPncTicketPane::FillStrategyTemplates() {
  plat::ControlSurface &s = S();
  s.ResetContent(kTemplates);
  s.AddString(kTemplates, " ");
  const std::optional<StrategyTemplateList> list =
      m_view ? m_view->OrderEntry().strategies.StrategyTemplates() : std::nullopt;
  if (list) {
    // A list can only have come from a view, so the pointer is known to be set here.
    const std::string home = m_view->OrderEntry().accounts.Settings().branch;
    std::vector<std::string> names;
    // An author "NYC_SMITH1" gives the branch "NYC". Without an underscore find returns npos and
    // the whole author text is compared with the trader's branch. The filter applies only when the
    // list itself asks for other branches' strategies to be hidden.
    for (const StrategyTemplateEntry &entry : list->templates) {
      // The author's branch is what stands before the first '_'.
      if (list->hideAwayBranchStrategies && entry.authoredBy.substr(0, entry.authoredBy.find('_')) != home)
        continue;
      // The same name may be listed more than once; the first one counts and the list's order is
      // kept.
      if (std::find(names.begin(), names.end(), entry.name) == names.end())
        names.push_back(entry.name);
    }
    for (const std::string &name : names)
      s.AddString(kTemplates, name);
  }
  s.SetCurSel(kTemplates, 0);
}

// Offers a default account until one has been chosen. Once m_accountChosen is set, by typing,
// selecting or taking over an order, a later default no longer replaces it.
void StockPncTicketPane::SetDefaultAccount(const std::string &account) {
  if (m_accountChosen)
    return;
  m_account = account;
  S().SetText(kAccount, account);
}

// ---- Side.

void StockPncTicketPane::SetSide(char code, bool applyDefaultBoxes) {
  plat::ControlSurface &s = S();
  // Cleared first and filled again near the end, so the updates in between see no side text at all
  // rather than that of the previous side.
  m_sideText.clear();
  const StockTicketSideGroup group = SideGroupOf(code);
  switch (group) {
  case StockTicketSideGroup::kBuy:
    s.SetCheck(kBuy, 1);
    for (int id : {kSell, kCross, kCrossShort, kShort, kExempt})
      s.SetCheck(id, 0);
    // The default can check "Cover" but an unchecked default does not clear it, so OnBuyToCover
    // may set the box before it calls here.
    if (applyDefaultBoxes && Checked(kDefaultCover))
      s.SetCheck(kCover, 1);
    break;
  case StockTicketSideGroup::kSell:
    s.SetCheck(kSell, 1);
    // With defaults applied, a Sell click on a ticket whose default box is "Short" turns code '2'
    // into '5', and the order goes as a short sale. Without defaults the code passed in decides:
    // '5' checks "Short", '6' checks "Exempt", and the other box is cleared.
    if (applyDefaultBoxes) {
      if (Checked(kDefaultShort)) {
        s.SetCheck(kShort, 1);
        s.SetCheck(kExempt, 0);
        code = '5';
      }
    } else if (code == '5') {
      s.SetCheck(kShort, 1);
      s.SetCheck(kExempt, 0);
    } else if (code == '6') {
      s.SetCheck(kShort, 0);
      s.SetCheck(kExempt, 1);
    }
    for (int id : {kBuy, kCross, kCrossShort, kCover})
      s.SetCheck(id, 0);
    break;
  case StockTicketSideGroup::kCross:
    for (int id : {kBuy, kCover, kSell, kShort, kExempt})
      s.SetCheck(id, 0);
    s.SetCheck(kCross, 1);
    if (code == 'J')
      s.SetCheck(kCrossShort, 1);
    break;
  case StockTicketSideGroup::kNone:
    for (int id : {kBuy, kCross, kCrossShort, kCover, kSell, kShort, kExempt})
      s.SetCheck(id, 0);
    break;
  }
  m_sideCode = code;
  m_window.Surface().SetBackColor(TicketColour());
  ApplyControlColours();
  UpdateCrossControls();
  UpdatePegDiscretionControls();
  m_sendButton.SetSide(code);
  s.Invalidate();
  // Must be set before UpdateLocateControls, which looks for "SSHRT" in this text to decide
  // whether shares have to be located.
  m_sideText = GetOrderSideWord(code);
  UpdateLocateControls(false);
  // Comes last, because the updates above may have shown controls that the pop-up placement keeps
  // hidden.
  HideForPopUp();
}

// Paints the listed controls in the ticket's colour while the ticket is embedded and gives them
// the platform's default otherwise. A host without the embedded callback, or a window without a
// surface, is left alone.
void StockPncTicketPane::ApplyControlColours() {
  if (!m_host.embedded || !m_window.HasSurface())
    return;
  plat::ControlSurface &s = S();
  const plat::ColorRef colour = m_host.embedded() ? TicketColour() : plat::kDefaultColor;
  for (int id : kStockPncTicketOnTicketColour)
    if (s.HasControl(id))
      s.SetControlBackColor(id, colour);
}

// Applies a switch between the embedded ticket and the pop-up. m_placedEmbedded remembers the last
// placement, so a repeated call with the same one only refreshes the account controls. It has no
// value until the first call, which lets that call be told apart from a switch.
void StockPncTicketPane::ApplyPlacement() {
  if (!m_host.embedded || !m_window.HasSurface())
    return;
  const bool embedded = m_host.embedded();
  const bool first = !m_placedEmbedded.has_value();
  // The trader's rights and the input settings may have changed with the
  // placement or without it.
  ApplyAccountControls(embedded);
  if (!first && *m_placedEmbedded == embedded)
    return;
  m_placedEmbedded = embedded;
  // A new embedded ticket already stands as its template and rules left it.
  if (first && embedded)
    return;
  plat::ControlSurface &s = S();
  // Going to the pop-up hides the whole table. Coming back shows only the rows marked as standing;
  // the others wait for the rule updates below, so that a box the route does not offer is not
  // shown by the switch.
  for (const StockPncTicketPlaced &control : kStockPncEmbeddedTicketControls)
    if (s.HasControl(control.id) && (control.always || !embedded))
      s.Show(control.id, embedded);
  if (!embedded)
    return;
  // Back in the window: the rules take away what the order does not offer.
  OnRouteChanged();
  // The loop has just shown the "Imbalance Only" box, and the route refresh may have unlocked the
  // time in force. With the session list visible, this applies the chosen session's rules to both
  // again.
  if (s.IsVisible(kNasdaqCross))
    OnNasdaqCrossChange();
  UpdateLocateControls(false);
  // Run again so that the trader's rights and settings have the last word over what the updates
  // above may have shown.
  ApplyAccountControls(embedded);
}

// Shows the branch edits by the trader's right to trade any account, and the extra field by its
// setting. The ticket's own branch edit ignores the placement, while the cross branches and the
// extra field also need the embedded ticket. Without a view the right counts as missing.
void StockPncTicketPane::ApplyAccountControls(bool embedded) {
  plat::ControlSurface &s = S();
  // Branches are typed only by a trader who may trade any account; the
  // cross's two branch boxes besides stand only in the embedded ticket.
  const bool anyAccount = m_view && m_view->OrderEntry().accounts.CanTradeAccount("");
  if (s.HasControl(kBranch))
    s.Show(kBranch, anyAccount);
  for (int id : {kCrossBuyBranch, kCrossSellBranch})
    if (s.HasControl(id))
      s.Show(id, embedded && anyAccount);
  const bool extra = embedded && ReadSetting(kStockPncTicketShowExtraRow) > 0;
  for (int id : {kExtra, kExtraLabel})
    if (s.HasControl(id))
      s.Show(id, extra);
  if (s.HasControl(kExtraLabel))
    s.SetText(kExtraLabel, ReadSetting(kStockPncTicketExtraCaptionRow));
}

// Puts the table's controls back out of sight after a rule update has shown some of them. SetSide
// and OnRouteChanged end with it, and a new method that shows ticket controls needs the same step.
// With the ticket placed it does nothing.
void StockPncTicketPane::HideForPopUp() {
  if (Placed() || !m_window.HasSurface())
    return;
  plat::ControlSurface &s = S();
  for (const StockPncTicketPlaced &control : kStockPncEmbeddedTicketControls)
    if (s.HasControl(control.id))
      s.Show(control.id, false);
}

// Decides whether "Located" and the locate codes are offered, from the side text, the account and
// an owning master. The flag says whether to read the account from the combo's selected item or
// from its edit text.
void StockPncTicketPane::UpdateLocateControls(bool accountFromSelection) {
  // The combo's own notices come back here while it is refilled.
  if (m_locateGuard)
    return;
  // Holds the guard until the method returns, whichever of its exits is taken.
  const HeldFlag held(m_locateGuard);
  plat::ControlSurface &s = S();
  // A master that locates its shares itself holds its children located.
  const std::optional<StockPncMasterFacts> owner = OwnerMaster();
  // A linked window takes its own master's facts; otherwise the owner's are used if there is one.
  // The pointer may lead into the local optional above, so it must not be kept beyond this call.
  const StockPncMasterFacts *master = IsLinked() ? &m_master : owner ? &*owner : nullptr;
  if (Placed() && master && master->customerExtra.find("A-SELFLOC") != std::string::npos) {
    s.Show(kLocated, true);
    s.SetCheck(kLocated, 1);
    s.Enable(kLocated, false);
  } else {
    s.Enable(kLocated, true);
  }
  // Codes and boxes are offered for short sides alone. A side text with both "SSHRT" and "CROSS"
  // takes the seller's account instead of the ticket's, where the window has that box.
  if (m_view && Placed() && m_sideText.find("SSHRT") != std::string::npos) {
    // A short cross locates for its seller.
    const int box = m_sideText.find("CROSS") != std::string::npos && s.HasControl(kCrossSellCustomer)
                        ? kCrossSellCustomer
                        : kAccount;
    std::string account;
    // During a selection change the edit part may still show the former account, so the selected
    // item is read, and no selection counts as an empty account.
    if (accountFromSelection) {
      const int selected = s.GetCurSel(box);
      account = selected < 0 ? std::string() : s.GetItemText(box, selected);
    } else {
      account = s.GetText(box);
    }
    account = TrimmedCopy(account);
    const OrderEntryRoles entry = m_view->OrderEntry();
    if (!account.empty() && entry.accounts.IsSelfLocating(account)) {
      // The box and the codes are set up only on the step from hidden to shown. If "Located" is
      // already visible, the trader's check mark and chosen code survive another update, and so
      // does a mark that a self-locating master has just set above.
      if (!s.IsVisible(kLocated)) {
        s.Show(kLocated, true);
        s.SetCheck(kLocated, entry.accounts.Settings().defaultToLocated ? 1 : 0);
        // The pop-up keeps no locate codes: its sends carry none.
        if (m_host.popUp)
          return;
        s.Show(kLocateLabel, true);
        s.Show(kLocateCode, true);
        s.ResetContent(kLocateCode);
        // The stored codes are one text parted by "|", so "A1| |B2" fills the list with A1 and B2;
        // the blank piece is dropped.
        for (const std::string &code : SplitText(m_view->UserLocates(), "|", true))
          if (!TrimmedCopy(code).empty())
            s.AddString(kLocateCode, code);
      }
      return;
    }
  }
  // Reached when the side is not short, the account is empty or it does not locate for itself. The
  // box is unchecked as well as hidden, because the send reads the check mark without asking
  // whether the box is visible.
  s.Show(kLocated, false);
  s.SetCheck(kLocated, 0);
  s.Show(kLocateLabel, false);
  s.Show(kLocateCode, false);
  s.ResetContent(kLocateCode);
  // Emptying a combo's list need not empty its edit part, so a typed code is removed separately.
  s.SetText(kLocateCode, "");
  if (!Placed() && m_host.popUpLocate)
    m_host.popUpLocate();
}

// Acts on the check state the click has left behind. A linked window ignores the choice and takes
// its master's side instead.
void StockPncTicketPane::OnBuy() {
  // A linked window trades its master's side: the button only gives it back.
  if (IsLinked())
    TakeMasterSide();
  else if (Checked(kBuy))
    SetSide('1', true);
}

void StockPncTicketPane::OnSell() {
  if (IsLinked())
    TakeMasterSide();
  else if (Checked(kSell))
    SetSide('2', true);
}

void StockPncTicketPane::OnBuyToCover() {
  // With "Buy" checked the box only toggles itself.
  if (!Checked(kBuy)) {
    // The box is checked before the side changes, since the buy branch of SetSide leaves "Cover"
    // as it finds it.
    S().SetCheck(kCover, 1);
    SetSide('1', true);
  }
}

// Serves both boxes and tells them apart by the focus, which a click gives to the box clicked.
// "Short" and "Exempt" exclude each other, and unchecking either goes back to a plain sell. With
// the focus elsewhere the side becomes a plain sell.
void StockPncTicketPane::OnShortOrExempt() {
  plat::ControlSurface &s = S();
  const int focus = s.GetFocus();
  if (focus == kShort) {
    if (!Checked(kSell)) {
      s.SetCheck(kSell, 1);
      for (int id : {kBuy, kCross})
        s.SetCheck(id, 0);
    }
    if (Checked(kShort)) {
      s.SetCheck(kExempt, 0);
      SetSide('5', false);
    } else {
      // Defaults are not applied here. With the "Short" default box checked they would turn '2'
      // into '5' at once, and the trader could not take the short mark off.
      SetSide('2', false);
    }
    return;
  }
  if (focus == kExempt) {
    if (!Checked(kSell)) {
      s.SetCheck(kSell, 1);
      s.SetCheck(kBuy, 0);
    }
    if (Checked(kExempt)) {
      s.SetCheck(kShort, 0);
      SetSide('6', false);
    } else {
      SetSide('2', false);
    }
    return;
  }
  SetSide('2', false);
}

// ---- Clear and the price buttons.

void StockPncTicketPane::OnClear() {
  plat::ControlSurface &s = S();
  // The cleared ticket no longer stands for the order it was filled from; Options would otherwise
  // still pass that order on as the source.
  m_source.reset();
  // A linked window stays on its master's side.
  if (!IsLinked())
    SetSide(0, false);
  s.SetText(kQuantity, "0");
  s.SetText(kPrice, "");
  // A minimum an order filled in belongs to that order.
  s.SetText(kMinQuantity, "0");
  for (int id : {kBooth, kNoRouteAway, kMarket, kDriver, kOrBetter})
    s.SetCheck(id, 0);
  s.SetCurSel(kTimeInForce, 0);
  // A ping route or a NASDAQ session may have locked the list. It is opened here before the
  // default route's rules run.
  s.Enable(kTimeInForce, true);
  s.SetCurSel(kTemplates, 0);
  s.SetCurSel(kLinkCombo, 0);
  // Selecting from code raises no notice, so the route rules are run right after it; without them
  // the controls would still fit the former route.
  s.SelectString(kRoute, kDefaultRoute);
  OnRouteChanged();
  s.SetText(kExtra, "");
  s.SetCheck(kHidden, 0);
  // Unchecking the box does not run its handler either. This call opens "Max" again and works out
  // its value for the default route.
  OnHidden();
  // Peg terms and a half-done sweep belong to the order just cleared.
  s.SetCheck(kPegDiscretion, 0);
  // The terms are kept apart from the check box, and Form passes them on whatever the box shows,
  // so clearing the box alone would carry the old terms into the next order.
  m_peg.clear();
  m_discretion.clear();
  OnResetSweep();
}

// The box works as a button: it writes "MKT" into the price and unchecks itself, so it can be
// clicked again after the price was overtyped.
void StockPncTicketPane::OnMarketPrice() {
  S().SetText(kPrice, "MKT");
  S().SetCheck(kMarket, 0);
}

void StockPncTicketPane::OnClosePrice() {
  const std::string price = S().GetText(kPrice);
  // "25.10" becomes "25.10 CLO". A second click changes nothing because the text already contains
  // "CLO", and an empty price stays empty.
  if (!price.empty() && price.find("CLO") == std::string::npos)
    S().SetText(kPrice, price + " CLO");
}

// ---- Route.

std::string StockPncTicketPane::RouteText() const {
  // Quotes are no routes.
  if (m_rspMode)
    return {};
  // Works out the route the rules go by. A route other than the default is returned as it stands.
  // The default becomes the out-queue's name, the one for "OTC" when the symbol is a NASDAQ one
  // and the default's own for a plain symbol; with no symbol, or one such as "ABC-T", the rules
  // decide between the default's name and an empty text.
  std::string route = S().GetText(kRoute);
  const StockPncRouteRules &rules = RouteRules();
  if (route != kDefaultRoute || !m_view || (LinkedForRoutes() && !rules.defaultWhileLinked))
    return route;
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  const std::string unlisted = rules.keepDefaultUnlisted ? route : std::string();
  if (symbol.empty())
    return unlisted;
  if (m_view->IsNasdaqSymbol(symbol))
    return m_view->OutQueueName("OTC");
  // A symbol with a market suffix is no listed symbol.
  if (symbol.find('-') != std::string::npos)
    return unlisted;
  return m_view->OutQueueName(kDefaultRoute);
}

// Turns a route name into the destination it leads to. A linked window asks its masters where a
// child order would go, others ask the order-entry routes.
std::string StockPncTicketPane::ResolveRoute(const std::string &route) const {
  if (m_rspMode)
    return {};
  if (!m_view)
    return route;
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  StockPncMasterView *masters = LinkedForRoutes() ? Masters() : nullptr;
  const std::string destination = masters ? masters->ResolveChildDestination(route, symbol)
                                          : m_view->OrderEntry().routes.ResolveDestination(route, symbol);
  // An unresolved route stands for itself, so the tests on a destination's ending still have a
  // name to work on.
  return destination.empty() ? route : destination;
}

std::string StockPncTicketPane::Destination() const { return ResolveRoute(RouteText()); }

// Resolves the box as it stands, whereas Destination first lets RouteText replace the default
// route with an out-queue's name. The two can differ on the default route, so pick the one the
// rule at hand is meant for.
std::string StockPncTicketPane::RouteBoxDestination() const { return ResolveRoute(S().GetText(kRoute)); }

std::string StockPncTicketPane::OptionsDestination() const {
  return m_host.popUp ? Destination() : RouteBoxDestination();
}

// The window's order options test its route box's destination as the
// station names it: route names are case-sensitive ("Ping-" routes are
// electronic and ping-capable, "PING-" is no route). The pop-up tests the
// destination it shows, in capitals.
std::string StockPncTicketPane::OptionsDestinationText() const {
  const std::string destination = TrimmedCopy(OptionsDestination());
  return m_host.popUp ? StockPncTicketUpper(destination) : destination;
}

// Gives the quantity to show for a destination, taken from the settings and adjusted for the route
// and the security. No view, a blank setting or an unreadable number gives 0; the unreadable one
// is logged too.
int StockPncTicketPane::MaxShowFor(const std::string &destination) const {
  if (!m_view)
    return 0;
  const std::string text = TrimmedCopy(m_view->TicketSettings().otcMaxShowQuantity);
  if (text.empty())
    return 0;
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(text, "OtcMaxShowQuantity");
  if (!quantity) {
    BugOutLog(1, kStockPncTicketSource, __LINE__, "%s", quantity.error().Describe().c_str());
    return 0;
  }
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  const std::optional<MaxShowSecurity> security = m_view->SecurityOf(symbol);
  // An unknown symbol is passed on as a null security, and the adjustment then has the destination
  // and the quantity alone to go by.
  return AdjustMaxShowForRoute(destination, security ? &*security : nullptr, *quantity);
}

// The refresh has several exits, so the hiding is done out here where it follows whichever one was
// taken.
void StockPncTicketPane::OnRouteChanged() {
  RefreshRouteControls();
  HideForPopUp();
}

// Recomputes what the chosen route allows. Earlier blocks feed later ones: the "Hidden" box is
// settled before "Max" reads it, and the NASDAQ lists are reset before the ping-route lock,
// because that reset can open the time in force again.
void StockPncTicketPane::RefreshRouteControls() {
  plat::ControlSurface &s = S();
  const StockPncRouteRules &rules = RouteRules();
  const std::string route = RouteText();
  // Two destinations are used below. This one follows the route text and is in capitals; the
  // options destination follows the route box in the window, with its case kept, and decides about
  // the exchange, "Hidden", "Max", "Min" and "Booth" controls.
  const std::string destination = StockPncTicketUpper(TrimmedCopy(Destination()));
  const bool master = StockPncTicketEndsWith(destination, "MASTER");
  // The window's order options go by the route box as it stands: there
  // "DEFAULT" is what the station resolves it to (a symbol's own route
  // included), not the out-queue the route text took in its place. The
  // pop-up works its destination out once.
  const std::string optionsDestination = OptionsDestinationText();
  const bool optionsMaster = StockPncTicketEndsWith(optionsDestination, "MASTER");
  // The strategy template list, the link combo and "Driver": MASTER
  // destinations; the link combo only shows what it holds.
  if (!master)
    s.SetCheck(kDriver, 0);
  s.Show(kDriver, master);
  s.Show(kTemplates, master);
  // The link combo stays disabled on every route; for a MASTER destination it is shown as a
  // display if it has text.
  s.Enable(kLinkCombo, false);
  if (master) {
    s.Show(kLinkCombo, !s.GetText(kLinkCombo).empty());
  } else {
    s.Show(kLinkCombo, false);
    s.SetCurSel(kLinkCombo, 0);
  }
  // "NoRouteAway": exchange destinations, checked by default when the
  // trader asks for it; "CHX" always stays on its exchange.
  if (IsExchangeRoute(optionsDestination)) {
    s.Show(kNoRouteAway, true);
    const bool routeAway = m_view && m_view->OrderEntry().accounts.Settings().routeAwayByDefault;
    s.SetCheck(kNoRouteAway, routeAway ? 1 : 0);
    // The forced check mark comes after the default above and the box is locked with it, so for
    // this destination the trader's setting cannot take the mark off.
    const bool chx = rules.chxHoldsNoRouteAway && StockPncTicketEndsWith(optionsDestination, "CHX");
    if (chx)
      s.SetCheck(kNoRouteAway, 1);
    s.Enable(kNoRouteAway, !chx);
  } else {
    s.SetCheck(kNoRouteAway, 0);
    s.Show(kNoRouteAway, false);
  }
  // "Hidden": ping-capable destinations other than MASTER (the window's
  // electronic ones only).
  const bool electronic = IsElectronicRoute(optionsDestination);
  // The pointer test stands before the view is asked, so without a view the box is not offered.
  // The pop-up's rules may drop the demand for an electronic route, but a ping-capable destination
  // is needed in both tickets.
  const bool hiddenAllowed = !optionsMaster && (electronic || !rules.hiddenNeedsElectronic) && m_view &&
                             m_view->IsPingCapableRoute(optionsDestination);
  // A mark left from the former route must go before the box is hidden, or the order would still
  // count as hidden. OnHidden then unlocks "Max" and its spin, which the mark had locked.
  if (!hiddenAllowed && Checked(kHidden)) {
    s.SetCheck(kHidden, 0);
    OnHidden();
  }
  s.Show(kHidden, hiddenAllowed);
  // "Max": electronic destinations.
  const bool otcMaxShow = m_view && !TrimmedCopy(m_view->TicketSettings().otcMaxShowQuantity).empty();
  if ((Checked(kHidden) || otcMaxShow) && !optionsMaster && electronic)
    s.SetText(kMaxShow, Checked(kHidden) ? "0" : std::to_string(MaxShowFor(optionsDestination)));
  else
    s.SetText(kMaxShow, "0");
  for (int id : {kMaxShow, kMaxSpin, kMaxLabel})
    s.Show(id, electronic);
  // "Min": destinations that take a minimum quantity; elsewhere none goes.
  const bool minimum = RouteSupportsMinQuantity(optionsDestination);
  // The text is set to 0 before the controls are hidden; a minimum left from another route would
  // otherwise reappear when a supporting route is chosen later.
  if (!minimum)
    s.SetText(kMinQuantity, "0");
  for (int id : {kMinQuantity, kMinSpin, kMinLabel})
    s.Show(id, minimum);
  // "Booth": NYSE and AMEX floor destinations when booth routing is on.
  const bool booth =
      m_view && m_view->OrderEntry().accounts.Settings().boothRouting && IsNyseOrAmexRoute(optionsDestination);
  if (!booth)
    s.SetCheck(kBooth, 0);
  s.Show(kBooth, booth);
  UpdatePegDiscretionControls();
  // The NASDAQ options: SOES and DATK destinations of an unlinked window.
  const bool nasdaq =
      !IsLinked() && (StockPncTicketEndsWith(destination, "SOES") || StockPncTicketEndsWith(destination, "DATK"));
  if (rules.venueLayouts) {
    ApplyPopUpVenueLayout(destination);
  } else if (nasdaq) {
    for (int id : {kNasdaqCross, kNasdaqCrossLabel, kSystemHours, kPrincipalTrade, kAnonymous})
      s.Show(id, true);
    // The strategy list is left out of the loop above because it also depends on "NoRouteAway",
    // which this call evaluates.
    OnNoRouteAway();
  } else {
    s.SetCurSel(kNasdaqCross, 0);
    s.SetCurSel(kNasdaqRoute, 0);
    // Selecting the blank session raises no notice. The handler is called to uncheck "Imbalance
    // Only" and to open the time in force that a session had locked.
    OnNasdaqCrossChange();
    for (int id : {kNasdaqCross, kNasdaqCrossLabel, kNasdaqRoute, kNasdaqRouteLabel})
      s.Show(id, false);
    for (int id : {kSystemHours, kPrincipalTrade, kAnonymous}) {
      s.SetCheck(id, 0);
      s.Show(id, false);
    }
  }
  // Time in force: ping routes go immediate-or-cancel. The window asks its
  // route box, the pop-up its route text.
  const std::string pingRoute = m_host.popUp ? route : s.GetText(kRoute);
  // "Ping-" must stand at the very start and in this spelling. It comes after the NASDAQ block on
  // purpose of order: OnNasdaqCrossChange can unlock the list, which would undo this lock.
  if (pingRoute.rfind("Ping-", 0) == 0) {
    s.SelectString(kTimeInForce, "IOC");
    s.Enable(kTimeInForce, false);
  } else if (!m_rspMode && !s.IsEnabled(kTimeInForce)) {
    // Runs only when the list was locked, so a time in force the trader picked on an open list
    // survives a change between ordinary routes.
    s.SelectString(kTimeInForce, "DAY");
    s.Enable(kTimeInForce, true);
  }
  // The pop-up offers no broker algorithms.
  if (rules.venueLayouts) {
    // The venue layout has shown or hidden the NASDAQ panel as a whole; this takes the strategy
    // list away again if "NoRouteAway" is checked.
    OnNoRouteAway();
    return;
  }
  // A cross no longer offered gives a linked window its master's side back,
  // and the refresh ends there.
  if (rules.crossSide && !UpdateCrossSide(destination))
    return;
  const bool tal = StockPncTicketEndsWith(destination, "TAL");
  // Options reads the "MPL" mark without asking whether the box is visible. The mark is therefore
  // cleared before the box is hidden, and the two boxes below follow the same rule.
  if (!tal)
    s.SetCheck(kMpl, 0);
  s.Show(kMpl, tal);
  const bool fixny = StockPncTicketEndsWith(destination, "FIXNY");
  if (!fixny)
    s.SetCheck(kNyseImbalanceOnly, 0);
  s.Show(kNyseImbalanceOnly, fixny);
  const bool postOnly = tal || StockPncTicketEndsWith(destination, "BATS");
  if (!postOnly)
    s.SetCheck(kPostOnly, 0);
  s.Show(kPostOnly, postOnly);
  UpdateAlgoPanel();
  UpdateCrossControls();
}

// Shows the NASDAQ strategy list while "NoRouteAway" is unchecked, for SOES and DATK destinations
// of an unlinked window. Elsewhere it changes nothing, so it may be called after any route change.
void StockPncTicketPane::OnNoRouteAway() {
  plat::ControlSurface &s = S();
  if (IsLinked() || RouteText().empty())
    return;
  const std::string destination = StockPncTicketUpper(TrimmedCopy(Destination()));
  if (!StockPncTicketEndsWith(destination, "SOES") && !StockPncTicketEndsWith(destination, "DATK"))
    return;
  // The pop-up's DATK has no NASDAQ panel: its route list stays away.
  if (RouteRules().venueLayouts && !s.IsVisible(kNasdaqCross))
    return;
  const bool shown = !Checked(kNoRouteAway);
  // An order that stays on its exchange carries no routing strategy. Options reads the list even
  // when it is hidden, so the blank is selected first.
  if (!shown)
    s.SetCurSel(kNasdaqRoute, 0);
  s.Show(kNasdaqRoute, shown);
  s.Show(kNasdaqRouteLabel, shown);
}

// Fits the pop-up's boxes and its right edge to the venue at the end of the destination's name.
// The venues are tested in order and the first match wins; the "Post Only" box is settled
// afterwards since two of them share it.
void StockPncTicketPane::ApplyPopUpVenueLayout(const std::string &destination) {
  plat::ControlSurface &s = S();
  const auto endsWith = [&destination](const char *end) { return StockPncTicketEndsWith(destination, end); };
  // Unchecks before hiding, because the order is built from the check mark and not from what can
  // be seen.
  const auto takeAway = [&s](int id) {
    s.SetCheck(id, 0);
    s.Show(id, false);
  };
  if (endsWith("SOES") || endsWith("INET")) {
    ShowNasdaqPanel(true);
    takeAway(kMpl);
    takeAway(kNyseImbalanceOnly);
  } else if (endsWith("TAL")) {
    ShowNasdaqPanel(false);
    s.Show(kMpl, true);
    WidenPopUpTo(kPostOnly);
    takeAway(kNyseImbalanceOnly);
  } else if (endsWith("FIXNY")) {
    ShowNasdaqPanel(false);
    takeAway(kMpl);
    s.Show(kNyseImbalanceOnly, true);
    WidenPopUpTo(kNyseImbalanceOnly);
  } else if (endsWith("BATS")) {
    ShowNasdaqPanel(false);
    takeAway(kMpl);
    takeAway(kNyseImbalanceOnly);
    WidenPopUpTo(kPostOnly);
  } else {
    // Narrowing alone would leave an earlier venue's choices checked out of
    // sight, and they would go with an order to this destination.
    ShowNasdaqPanel(false);
    takeAway(kMpl);
    takeAway(kNyseImbalanceOnly);
    if (s.CanPlaceWindows()) {
      plat::Rect rect = s.GetWindowRect();
      // The right edge is pulled in to where the NASDAQ panel begins, so the unused part of the
      // pop-up disappears.
      rect.right = s.GetControlScreenRect(kNasdaqCrossLabel).left;
      s.MoveWindow(rect);
    }
  }
  if (endsWith("TAL") || endsWith("BATS"))
    s.Show(kPostOnly, true);
  else
    takeAway(kPostOnly);
}

// Shows the panel after making room for it, or resets its choices and then hides it. The reset
// matters because Options reads these lists and boxes whether or not they are visible.
void StockPncTicketPane::ShowNasdaqPanel(bool show) {
  plat::ControlSurface &s = S();
  constexpr int panel[] = {kNasdaqCrossLabel, kNasdaqCross,    kNasdaqRouteLabel, kNasdaqRoute,
                           kSystemHours,      kPrincipalTrade, kAnonymous,        kNasdaqImbalanceOnly};
  if (show) {
    WidenPopUpTo(kPrincipalTrade);
    for (int id : panel)
      s.Show(id, true);
    return;
  }
  s.SetCurSel(kNasdaqCross, 0);
  s.SetCurSel(kNasdaqRoute, 0);
  // Lets the blank session take effect: the imbalance mark goes, and a time in force the session
  // had locked is opened and set back to "DAY".
  OnNasdaqCrossChange();
  for (int id : {kSystemHours, kPrincipalTrade, kAnonymous})
    s.SetCheck(id, 0);
  for (int id : panel)
    s.Show(id, false);
}

// Sets the pop-up's right edge 5 beyond the given control's, in screen coordinates. With the
// control ending at 640 the window ends at 645, whether it was narrower or wider before, so the
// call can also shrink it. Nothing happens where the surface cannot place windows.
void StockPncTicketPane::WidenPopUpTo(int id) {
  plat::ControlSurface &s = S();
  if (!s.CanPlaceWindows())
    return;
  plat::Rect rect = s.GetWindowRect();
  rect.right = s.GetControlScreenRect(id).right + 5;
  s.MoveWindow(rect);
}

// Applies the chosen session to the imbalance box and the time in force. It is called by hand
// after the list is reset from code, and with no selection it changes nothing.
void StockPncTicketPane::OnNasdaqCrossChange() {
  plat::ControlSurface &s = S();
  const int selected = s.GetCurSel(kNasdaqCross);
  if (selected < 0)
    return;
  // The list's blank item is a space, which trimming turns into the empty text that the tests
  // below take for "no session".
  const std::string session = TrimmedCopy(s.GetItemText(kNasdaqCross, selected));
  const bool intraday = session.find("Intraday") != std::string::npos;
  const bool imbalance = !session.empty() && !intraday;
  if (!imbalance)
    s.SetCheck(kNasdaqImbalanceOnly, 0);
  s.Show(kNasdaqImbalanceOnly, imbalance);
  if (!session.empty()) {
    // "Intraday-Next Cross Only" gives DAY without the imbalance box; "Opening" gives IOC with it.
    // The list is locked in both cases, so the time in force cannot drift from the session.
    s.SelectString(kTimeInForce, intraday ? "DAY" : "IOC");
    s.Enable(kTimeInForce, false);
  } else if (!m_rspMode && !s.IsEnabled(kTimeInForce)) {
    // Undoes a lock only where there is one, which keeps the trader's own choice on an open list.
    // In RSP mode the list is left as that mode set it.
    s.Enable(kTimeInForce, true);
    s.SetCurSel(kTimeInForce, 0);
  }
}

void StockPncTicketPane::TakeCurrentBranch() {
  // A master's children go under the master's branch: the trader's own
  // would send them under the wrong one.
  if (!m_view || IsLinked() || !m_window.HasSurface() || !S().HasControl(kBranch))
    return;
  S().SetText(kBranch, m_view->OrderEntry().accounts.GetBranch());
}

// The old terms are dropped before the dialog opens. Unchecking the box, cancelling the dialog or
// leaving both fields empty thus ends with no terms and an unchecked box.
void StockPncTicketPane::OnPegDiscretion() {
  m_peg.clear();
  m_discretion.clear();
  if (!Checked(kPegDiscretion))
    return;
  CPegDiscretion dialog(m_window.Services());
  if (dialog.DoModal(m_window.GetSafeHwnd()) == plat::kIdOk) {
    m_peg = dialog.m_strPeg;
    m_discretion = dialog.m_strDiscretion;
  }
  S().SetCheck(kPegDiscretion, m_peg.empty() && m_discretion.empty() ? 0 : 1);
}

// ---- Quick peg and discretion entries.

namespace {

// The menu commands beyond the entries' own 1 to n (at most
// kQuickPegMaxEntries, well below these).
constexpr int kStockPncQuickPegNew = 0x7FFF;
// A command of its own keeps the menu's title distinct from a dismissed menu's 0; ShowMenu turns
// it back into 0 for the caller.
constexpr int kStockPncQuickPegTitle = 0x7FFE;

// A ticket's quick-entry menus drop below its "QuickPD" button and leave
// the focus on "P / D"; "New..." asks the "Pegging & Discretion" dialog.
class StockPncQuickPegMenus final : public QuickPegTicket {
public:
  explicit StockPncQuickPegMenus(plat::CWndModel &window) : m_window(window) {}

  // Translates the quick-peg items into a platform menu and the answer back. An entry's number
  // passes through unchanged, command -1 travels as 0x7FFF and returns as -1, and command 0 is a
  // separator without text or a greyed title with one.
  int ShowMenu(const std::vector<QuickPegMenuItem> &items, bool) override {
    std::vector<plat::PopupMenuItem> menu;
    for (const QuickPegMenuItem &item : items) {
      if (item.command == 0 && item.text.empty())
        menu.push_back({});
      else if (item.command == 0) // the delete menu's title: nothing to pick
        menu.push_back({.id = kStockPncQuickPegTitle, .label = item.text, .grayed = true});
      else
        menu.push_back({.id = item.command == -1 ? kStockPncQuickPegNew : item.command, .label = item.text});
    }
    plat::ControlSurface &s = m_window.Surface();
    const int picked = m_window.Services().menus().TrackPopupMenuBelow(
        menu, s.GetControlScreenRect(StockPncTicketPane::kQuickPegDiscretion), m_window.GetSafeHwnd());
    // The window may have lost its surface while the menu was up, so it is tested again before the
    // focus is moved.
    if (m_window.HasSurface() && m_window.Surface().HasControl(StockPncTicketPane::kPegDiscretion))
      m_window.Surface().SetFocus(StockPncTicketPane::kPegDiscretion);
    if (picked == kStockPncQuickPegNew)
      return -1;
    return picked == kStockPncQuickPegTitle ? 0 : picked;
  }

  // A cancelled dialog gives empty items, which the caller can tell from entered terms because
  // both fields are blank.
  QuickPegItems RunPegDiscretionDialog() override {
    CPegDiscretion dialog(m_window.Services());
    if (dialog.DoModal(m_window.GetSafeHwnd()) != plat::kIdOk)
      return {};
    return {.peg = dialog.m_strPeg, .discretion = dialog.m_strDiscretion};
  }

private:
  plat::CWndModel &m_window;
};

} // namespace

// Runs the quick-entry menu with the current terms as its starting point. What comes back replaces
// both terms, and the "P / D" box then shows whether any are left.
void StockPncTicketPane::OnQuickPD() {
  StockPncQuickPegMenus menus(m_window);
  const QuickPegItems items = RunQuickPegSelectMenu(menus, {.peg = m_peg, .discretion = m_discretion});
  m_peg = items.peg;
  m_discretion = items.discretion;
  if (m_window.HasSurface())
    S().SetCheck(kPegDiscretion, items.Any() ? 1 : 0);
}

void StockPncTicketPane::DeleteQuickPD() {
  StockPncQuickPegMenus menus(m_window);
  RunQuickPegDeleteMenu(menus);
}

bool StockPncTicketPane::QuickPegButton::OnRButtonDblClk() {
  m_pane.DeleteQuickPD();
  return true;
}

// Locks "Max" at 0 for a hidden order; otherwise it unlocks the field and fills in the route's
// quantity. Destinations ending in MASTER and those that are not electronic get 0 as well, though
// the field stays open.
void StockPncTicketPane::OnHidden() {
  plat::ControlSurface &s = S();
  // The route box's destination as the station names it (see
  // OptionsDestinationText).
  const std::string destination = TrimmedCopy(RouteBoxDestination());
  const bool electronic = !StockPncTicketEndsWith(destination, "MASTER") && IsElectronicRoute(destination);
  // A hidden order shows nothing: its spin cannot step "Max" up either.
  const bool hidden = Checked(kHidden);
  s.Enable(kMaxShow, !hidden);
  s.Enable(kMaxSpin, !hidden);
  if (hidden) {
    s.SetText(kMaxShow, "0");
    return;
  }
  s.SetText(kMaxShow, electronic ? std::to_string(MaxShowFor(destination)) : "0");
}

// ---- Account.

void StockPncTicketPane::OnAccountChanged(bool fromSelection) {
  plat::ControlSurface &s = S();
  // A selected item is written back into the edit part, so later reads of the combo's text agree
  // with m_account. A lost selection gives an empty account.
  if (fromSelection) {
    const int selected = s.GetCurSel(kAccount);
    m_account = selected < 0 ? std::string() : s.GetItemText(kAccount, selected);
    s.SetText(kAccount, m_account);
  } else {
    m_account = s.GetText(kAccount);
  }
  // An account that differs from the symbol's default counts as the trader's own choice and shuts
  // out later defaults. Going back to the default account does not reset that mark.
  const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
  if (m_view && m_account != m_view->OrderEntry().accounts.GetDefaultAccountForSymbol(symbol))
    m_accountChosen = true;
  UpdateLocateControls(fromSelection);
  if (m_host.accountChanged)
    m_host.accountChanged();
  if (m_host.customerTyped)
    m_host.customerTyped();
}

void StockPncTicketPane::OnAccountKillFocus() {
  plat::ControlSurface &s = S();
  // Cuts to 20 characters, the length the combo's template is given, and then trims. A text of 25
  // characters keeps its first 20, less blanks at either end.
  m_account = TrimmedCopy(s.GetText(kAccount).substr(0, 20));
  s.SetText(kAccount, m_account);
  if (m_host.accountChanged)
    m_host.accountChanged();
  // Done on leaving the field rather than while typing, so half-typed names do not end up in the
  // account lists.
  if (m_view && !m_account.empty())
    m_view->OrderEntry().accounts.AddCustomerToLists(m_account);
}

// Fills the ticket from an existing order. The route is selected first and its rules are run near
// the end; the minimum quantity has to follow those rules, because they set it to 0 for routes
// that take none.
void StockPncTicketPane::PrefillFromOrder(const StockTicketPrefill &order) {
  plat::ControlSurface &s = S();
  SetSide(GetFixSideCode(order.sideText.c_str()), false);
  if (!order.routeName.empty())
    s.SelectString(kRoute, order.routeName);
  s.SetText(kQuantity, std::to_string(order.quantity));
  // An or-better order's " OB" is the box's, not the price's.
  std::string price = order.priceText;
  // "25.10 OB" is split into the price "25.10" and a checked "OB" box. The three characters erased
  // are the blank and the two letters.
  const size_t orBetter = price.find(" OB");
  if (orBetter != std::string::npos)
    price.erase(orBetter, 3);
  s.SetText(kPrice, price);
  s.SetCheck(kOrBetter, orBetter != std::string::npos ? 1 : 0);
  if (!order.timeInForce.empty())
    s.SelectString(kTimeInForce, order.timeInForce);
  // The order's branch stands in the cross pane's branch edits too.
  for (int id : {kBranch, kCrossBuyBranch, kCrossSellBranch})
    if (s.HasControl(id))
      s.SetText(id, order.branch);
  s.SetText(kAccount, order.account);
  m_account = order.account;
  // The order's account counts as chosen even if it is the default one, so a later default for the
  // symbol cannot replace it.
  m_accountChosen = true;
  if (m_host.accountChanged)
    m_host.accountChanged();
  m_source = order.source;
  OnRouteChanged();
  TakeMinQuantity(order);
  UpdateLocateControls(false);
}

// Takes over the minimum of a source order when the destination supports one. A prefill that does
// not come from an order leaves the field as it is, while an order without a readable minimum
// empties it; the unreadable value is logged.
void StockPncTicketPane::TakeMinQuantity(const StockTicketPrefill &order) {
  if (!order.sourceOrder)
    return;
  // A destination without a minimum keeps "Min" hidden at 0.
  if (!RouteSupportsMinQuantity(OptionsDestinationText()))
    return;
  std::string minimum = TrimmedCopy(order.minQuantity);
  if (!minimum.empty()) {
    const dov::NumberOr<int32_t> read = dov::ReadQuantity32(minimum, "the order's MQ item");
    if (!read) {
      BugOutLog(1, kStockPncTicketSource, __LINE__, "%s", read.error().Describe().c_str());
      minimum.clear();
    }
  }
  S().SetText(kMinQuantity, minimum);
}

// ---- Send.

StockTicketForm StockPncTicketPane::Form() const {
  // Gathers the ticket into one plain structure, so that validation and request building work on
  // copies and not on live controls. Number fields stay text here and are judged later.
  const plat::ControlSurface &s = S();
  StockTicketForm form;
  form.popUp = m_host.popUp;
  form.sideText = m_sideText;
  form.shortChecked = Checked(kShort);
  form.coverChecked = Checked(kCover);
  form.symbol = m_host.symbol ? m_host.symbol() : std::string();
  form.quantityText = TrimmedCopy(s.GetText(kQuantity));
  form.priceText = TrimmedCopy(s.GetText(kPrice));
  // Both tickets send on the route box as it stands (a quote request on no
  // route): "DEFAULT" is resolved by the send path for the symbol, so a
  // symbol's own route and a suffix route reach the router as typed.
  form.routeText = m_rspMode ? std::string() : S().GetText(kRoute);
  form.timeInForce = s.GetText(kTimeInForce);
  form.account = TrimmedCopy(s.GetText(kAccount));
  form.accountChosen = m_accountChosen;
  form.branch = TrimmedCopy(s.GetText(kBranch));
  form.extra = TrimmedCopy(s.GetText(kExtra));
  form.booth = Checked(kBooth);
  form.ob = Checked(kOrBetter);
  form.noRouteAway = Checked(kNoRouteAway);
  // "Max" and "Min" count only while they are shown; a hidden field is sent as an empty text, not
  // as the number it holds.
  form.maxShowText = s.IsVisible(kMaxShow) ? TrimmedCopy(s.GetText(kMaxShow)) : std::string();
  form.minQuantityText = s.IsVisible(kMinQuantity) ? TrimmedCopy(s.GetText(kMinQuantity)) : std::string();
  form.nyseImbalanceOnly = Checked(kNyseImbalanceOnly);
  form.pegDiscretion = Checked(kPegDiscretion);
  form.pegItem = m_peg;
  form.discretionItem = m_discretion;
  // A template counts when the list is shown and an item after the blank
  // one is chosen.
  if (s.IsVisible(kTemplates) && s.GetCurSel(kTemplates) > 0)
    form.strategyTemplate = TrimmedCopy(s.GetItemText(kTemplates, s.GetCurSel(kTemplates)));
  // The algorithm list stands for its whole panel: while it is hidden, no volume limits are passed
  // on, and Options leaves out the times and the trigger by the same test.
  if (s.IsVisible(kAlgorithm)) {
    form.minVolumeText = TrimmedCopy(s.GetText(kMinVolume));
    form.maxVolumeText = TrimmedCopy(s.GetText(kMaxVolume));
  }
  // The quantity the master still has unworked, taken from the linked master first and from the
  // owner otherwise. Without a master the field keeps its default.
  if (IsLinked())
    form.masterRoom = m_master.Unworked();
  else if (const std::optional<StockPncMasterFacts> owner = OwnerMaster())
    form.masterRoom = owner->Unworked();
  if (m_sideText.find("CROSS") != std::string::npos && s.HasControl(kCrossBuyCustomer)) {
    form.cross.buyCustomer = s.GetText(kCrossBuyCustomer);
    form.cross.sellCustomer = s.GetText(kCrossSellCustomer);
    form.cross.buyBranch = s.GetText(kCrossBuyBranch);
    form.cross.sellBranch = s.GetText(kCrossSellBranch);
    form.cross.insideNbbo = Checked(kCrossTypeNbbo);
    form.cross.midpoint = Checked(kCrossTypeMidpoint);
    form.cross.qualifiedContingent = Checked(kCrossTypeQualifiedContingent);
    form.cross.sweepAndCross = Checked(kCrossTypeSweep);
    form.cross.bidPeg = Checked(kCrossTypeBidPeg);
    form.cross.offerPeg = Checked(kCrossTypeOfferPeg);
  }
  return form;
}

// Collects the choices Form does not carry. It should be read together with Form and before a
// message box opens, so that both describe the same ticket.
StockTicketOptions StockPncTicketPane::Options() const {
  StockTicketOptions options;
  options.cover = Checked(kCover);
  options.postOnly = Checked(kPostOnly);
  options.mpl = Checked(kMpl);
  if (S().IsVisible(kLocateCode))
    options.locateCode = TrimmedCopy(S().GetText(kLocateCode));
  // No selection and the blank first item both give an empty text, so the order builder has a
  // single case for "nothing chosen".
  const auto listText = [this](int id) {
    const int selected = S().GetCurSel(id);
    return selected < 0 ? std::string() : TrimmedCopy(S().GetItemText(id, selected));
  };
  options.nasdaqCross = listText(kNasdaqCross);
  options.nasdaqRoute = listText(kNasdaqRoute);
  options.nasdaqImbalanceOnly = Checked(kNasdaqImbalanceOnly);
  options.systemHours = Checked(kSystemHours);
  options.principalTrade = Checked(kPrincipalTrade);
  options.anonymous = Checked(kAnonymous);
  options.driver = Checked(kDriver);
  options.source = m_source;
  if (S().IsVisible(kAlgorithm)) {
    // A list without a selection answers with a negative index, which is raised to 0 so that it
    // counts as the first item.
    options.algorithm = std::max(0, S().GetCurSel(kAlgorithm));
    options.aggressiveness = std::max(0, S().GetCurSel(kAggressiveness));
    options.startTime = PickerTime(kStartTime, kStartPicker);
    options.endTime = PickerTime(kEndTime, kEndPicker);
    options.nextDay = Checked(kNextDay);
    options.triggerText = TrimmedCopy(S().GetText(kTrigger));
  }
  return options;
}

// Shows a refusal and then moves the focus to the control at fault. A refusal about the window
// gets a plain box, the others an error icon. A focus of 0 means no control, and one that this
// window does not have is skipped.
void StockPncTicketPane::ShowRefusal(const StockTicketRefusal &refusal) {
  uint32_t kind = plat::kMbOk;
  if (refusal.box != StockTicketBox::kWindow)
    kind |= plat::kMbIconError | plat::kMbSystemModal;
  const char *caption = refusal.box == StockTicketBox::kMinQuantity ? "Inavlid Input" : kStockPncTicketCaption;
  m_window.MessageBox(refusal.text, caption, kind);
  if (refusal.focus != 0 && S().HasControl(refusal.focus))
    S().SetFocus(refusal.focus);
}

// Validates the form and hands back the verdict only when it passed. On a refusal it has already
// told the trader and filled in the result, so the caller just returns.
std::optional<StockTicketVerdict> StockPncTicketPane::CheckForm(const StockTicketForm &form,
                                                                StockPncTicketStation &station,
                                                                StockTicketSendResult &result) {
  StockTicketVerdict verdict = ValidateStockTicket(form, station);
  if (verdict.ok())
    return verdict;
  ShowRefusal(*verdict.refusal);
  result.end = StockTicketSendEnd::kRefused;
  result.refusal = verdict.refusal;
  return std::nullopt;
}

// Sends whatever the ticket stands for: a cross, a master's child, a quote request or trade, or a
// plain order, tested in that order. A cross side therefore wins even in a linked window or in RSP
// mode.
StockTicketSendResult StockPncTicketPane::OnButtonSendOrder() {
  BugOutLog(2, kStockPncTicketSource, __LINE__, "%s",
            m_host.popUp ? "CPopUpOrder::OnButtonSend() called" : "CStockPointNClick::OnButtonSendOrder() called");
  StockTicketSendResult result;
  // This is the answer for the exits that neither refuse nor send: no view, a send under way, no
  // quote desk or security, and a symbol that changed in between.
  result.end = StockTicketSendEnd::kCancelled;
  // A send that is still asking its questions takes no second one.
  if (!m_view || m_sending)
    return result;
  // A cross side sends the cross.
  if (m_sideText.find("CROSS") != std::string::npos)
    return SendCrossOrder();
  // A linked window (or the pop-up of one) sends the master's manual child.
  if (IsLinked() || OwnerMaster())
    return SendOrder(false);
  // In RSP mode Send asks for a quote or trades on one; the order checks do
  // not apply to a quote.
  if (m_rspMode) {
    RSPQuoteDesk *desk = m_view->RspDesk();
    const std::string symbol = m_host.symbol ? m_host.symbol() : std::string();
    const std::optional<StockPncRspSecurity> security = m_view->RspSecurity(symbol);
    if (!desk || !security)
      return result;
    const StockTicketRspInput input{.symbol = symbol,
                                    .securityId = security->securityId,
                                    .currency = security->currency,
                                    .quantityText = S().GetText(kQuantity),
                                    .sideText = m_sideText,
                                    .routeText = TrimmedCopy(S().GetText(kRoute)),
                                    .account = S().GetText(kAccount)};
    result = SendStockTicketRsp(input, *this, m_rspQuotes, *desk);
    if (result.refusal)
      ShowRefusal(*result.refusal);
    // An empty route marks the request for a new quote, so the host is told to refresh its quotes.
    // A trade on an existing quote has a route and skips this.
    if (input.routeText.empty() && m_host.rspQuotesChanged)
      m_host.rspQuotesChanged();
    return result;
  }
  // Marks the send as running until the method returns. The boxes below can let further input
  // through while they are open, and a second Send then ends at the test above.
  const HeldFlag held(m_sending);

  // The inputs as they stand before the first box.
  const StockTicketForm form = Form();
  const StockTicketOptions options = Options();
  StockPncTicketStation station(*m_view);
  const OrderEntryRoles entry = m_view->OrderEntry();

  const std::optional<StockTicketVerdict> checked = CheckForm(form, station, result);
  if (!checked)
    return result;
  const StockTicketVerdict &verdict = *checked;
  if (!verdict.checked.warning.empty())
    m_window.MessageBox(verdict.checked.warning, kStockPncTicketCaption, plat::kMbOk);
  // The window's symbol must still be the one the send began with.
  const auto stillCurrent = [this, symbol = form.symbol] {
    // The symbol is captured by value, so it stays that of the first snapshot while the host is
    // asked afresh at each call. The same check travels with the order, where further questions
    // may follow.
    return (m_host.symbol ? m_host.symbol() : std::string()) == symbol;
  };
  if (!stillCurrent())
    return result;
  if (entry.checks.CheckAccountStopped(verdict.checked.account)) {
    result.end = StockTicketSendEnd::kNotSent;
    return result;
  }
  NewOrderRequest request;
  // The station is passed twice because it fills two roles for the builder. A returned refusal
  // means that the request is not to be used.
  if (const std::optional<StockTicketRefusal> refused =
          BuildStockTicketRequest(form, options, verdict.checked, station, station, request)) {
    ShowRefusal(*refused);
    result.end = StockTicketSendEnd::kRefused;
    result.refusal = refused;
    return result;
  }
  StockTicketSendInput input;
  input.routeName = S().GetText(kRoute);
  input.located = Checked(kLocated);
  input.locateCodeText = options.locateCode;
  input.blockWithNoLocateCode = m_view->TicketSettings().blockWithNoLocateCode;
  input.strategyTemplate = form.strategyTemplate;
  input.stillCurrent = stillCurrent;
  // From here the order path decides. The request and the extra input carry what it needs, and the
  // window only reports a refusal it returns.
  result = SendStockTicketOrder(request, input, entry);
  if (result.refusal)
    ShowRefusal(*result.refusal);
  return result;
}

// Looks at key presses before the controls get them, and true means the key is used up. Enter
// sends from the listed controls and is passed on elsewhere; other keys are offered to the symbol
// field.
bool StockPncTicketPane::PreTranslateMessage(const plat::KeyMessage &message) {
  if (message.message != plat::kWmKeyDown)
    return false;
  if (message.virtual_key == plat::kVkReturn) {
    const int *end = std::end(kStockPncTicketEnterSends);
    if (std::find(std::begin(kStockPncTicketEnterSends), end, message.control_id) == end)
      return false;
    // The result is not needed here: a refusal has been shown by then, and the key counts as used
    // whether or not an order went out.
    OnButtonSendOrder();
    return true;
  }
  return StartSymbolWithKey(message, m_host.controls, S(), m_host.symbolControl);
}

} // namespace qel
