#pragma once
// The check of the stock point-and-click tickets before a send: the embedded
// ticket of the window and the pop-up ticket. The checks run in a fixed
// order; the first that fails gives its text, the kind of box it is shown in
// and the control that takes the focus, and nothing is sent. On success the
// normalised texts the senders use come back (price, time in force,
// account, capacity and firm, branch, destination).
#include <cstdint>
#include <optional>
#include <string>

#include "app/foundation/KtwCustomer.h"
#include "app/ui/context/OrderEntryView.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

// The ticket's controls the checks name as focus.
namespace stockticket {
inline constexpr int kSymbol = 1839;
inline constexpr int kQuantity = 1000;
inline constexpr int kPrice = 1003;
inline constexpr int kRoute = 1778;
inline constexpr int kTimeInForce = 1431;
inline constexpr int kAccount = 1249;
inline constexpr int kBranch = 1133;
inline constexpr int kExtra = 1922;
inline constexpr int kTemplates = 1251;
inline constexpr int kBooth = 1065;
inline constexpr int kMaxShow = 2338;
inline constexpr int kMinQuantity = 2350;
inline constexpr int kPegDiscretion = 2615;
inline constexpr int kMinVolume = 3167;
inline constexpr int kNyseImbalanceOnly = 3369;
inline constexpr int kBuyCustomer = 3127;
inline constexpr int kBuyBranch = 3128;
inline constexpr int kSellCustomer = 3129;
inline constexpr int kSellBranch = 3130;
} // namespace stockticket

// How a refusal is shown: a box owned by the ticket's window (OK), a
// system-modal error box (stop icon), or the minimum-quantity box (owned,
// system-modal, stop icon, caption "Inavlid Input"); a warning is shown in a
// window box and the send goes on.
enum class StockTicketBox { kWindow, kError, kMinQuantity };

struct StockTicketRefusal {
  std::string text;
  StockTicketBox box = StockTicketBox::kWindow;
  int focus = 0; // 0: the focus stays
  bool operator==(const StockTicketRefusal &) const = default;
};

// The cross pane of the window's ticket.
struct StockTicketCrossPane {
  std::string buyCustomer{};
  std::string sellCustomer{};
  std::string buyBranch{};
  std::string sellBranch{};
  bool midpoint = false;
  bool bidPeg = false;
  bool offerPeg = false;
  bool insideNbbo = false;
  bool qualifiedContingent = false;
  bool sweepAndCross = false;
};

// The ticket as the user left it at Send.
struct StockTicketForm {
  bool popUp = false;      // the pop-up ticket
  bool ownerWindow = true; // the pop-up's owner window still exists
  std::string sideText{};  // "BUY", "SL", "SSHRT", "SL CROSS"...
  bool shortChecked = false;
  bool coverChecked = false;
  std::string symbol{};
  std::string quantityText{};
  std::string priceText{};
  bool ob = false;
  std::string routeText{};
  std::string timeInForce{};
  std::string account{};
  bool accountChosen = false;
  std::string branch{};
  std::string extra{};
  // The strategy template chosen (the list shown and an item after the
  // blank one selected); empty: none.
  std::string strategyTemplate{};
  bool booth = false;
  bool noRouteAway = false;
  std::string maxShowText{};
  std::string minQuantityText{};
  bool pegDiscretion = false;
  std::string pegItem{};
  std::string discretionItem{};
  std::string minVolumeText{};
  std::string maxVolumeText{};
  bool nyseImbalanceOnly = false;
  // Linked to a master order: the quantity it still has room for
  // (available less its open quantity on close and on open).
  std::optional<int64_t> masterRoom{};
  StockTicketCrossPane cross{};
};

// What the senders use after a passed check.
struct StockTicketChecked {
  std::string priceText{};
  std::string timeInForce{};
  std::string account{};
  char capacity = ' ';
  std::string firm{};
  std::string branch{};
  std::string destination{};
  int32_t quantity = 0;
  // The approaching-limit warning of a cross (shown; the send goes on).
  std::string warning{};
};

// What the checks ask of the station.
class StockTicketValidationView {
public:
  virtual ~StockTicketValidationView() = default;
  // The text with its live-price word replaced by the symbol's quote; empty
  // when the user cancelled.
  virtual std::string CheckRealtimePrice(const std::string &text, const std::string &side,
                                         const std::string &symbol) = 0;
  virtual std::string NormalizePriceText(const std::string &text) = 0;
  // The destination of a route for the symbol (linked: the window follows a
  // master order); empty when the route resolves to none.
  virtual std::string ResolveDestination(const std::string &route, const std::string &symbol, bool linked) = 0;
  virtual std::string DefaultCustomerForSymbol(const std::string &symbol) = 0;
  virtual std::optional<KtwCustomer> FindOrAddCustomer(const std::string &account) = 0;
  // Whether the trader may choose the branch (any account at all).
  virtual bool CanTradeAccounts() = 0;
  virtual std::string CurrentBranch() = 0;
  virtual bool IsValidPingRoute(const std::string &name) = 0;
  virtual std::optional<std::string> StrategyTemplateClass(const std::string &name) = 0;
  virtual bool IsAfterMarketClose() = 0;
  virtual OrderEntryCreditAnswer CheckCreditLimit(const std::string &account, const dov::CreditCheckBatch &batch) = 0;
  virtual bool IsEstablishingTrade(const std::string &name, const std::string &side, int64_t quantity,
                                   const std::string &symbol) = 0;
  // The security's current price; none without a security.
  virtual std::optional<double> CurrentPrice(const std::string &symbol) = 0;
};

// Runs the checks; the refusal of the first that fails, else what the
// senders use.
struct StockTicketVerdict {
  std::optional<StockTicketRefusal> refusal{};
  StockTicketChecked checked{};
  bool ok() const { return !refusal; }
};
StockTicketVerdict ValidateStockTicket(const StockTicketForm &form, StockTicketValidationView &view);

} // namespace qel
