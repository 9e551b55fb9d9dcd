#pragma once
// The "Stock Order" ticket's order without its window: the checks of every
// entry in the ticket's fixed order (each refusal with its text, box kind
// and the control that takes the focus), the order request they fill, the
// price worked out from the quote with its offset, the broker algorithm
// items, and the five ways an order leaves: a manual child of the parent
// order, a ping route, a spray route, a plain new order, or an order
// message with the trader's own extra tags.
#include <cstdint>
#include <optional>
#include <string>

#include "app/trading/windows/StockOrderBarOrder.h"
#include "app/trading/windows/StockTicketRequest.h"
#include "app/trading/windows/StockTicketValidation.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class NewOrderRequest;

// The ticket's controls a refusal names as focus.
namespace stockorderextended {
inline constexpr int kBuy = 1566;
inline constexpr int kQuantity = 1000;
inline constexpr int kMaxShow = 2338;
inline constexpr int kSymbol = 1839;
inline constexpr int kPrice = 1003;
inline constexpr int kDiscretionCents = 2554;
inline constexpr int kDiscretionQuantity = 2552;
inline constexpr int kAccount = 1249;
inline constexpr int kRoute = 1737;
inline constexpr int kBooth = 1065;
inline constexpr int kNasdaqCross = 2948;
inline constexpr int kDays = 2736;
inline constexpr int kDescription = 1135;
inline constexpr int kBranch = 1133;
inline constexpr int kBasket = 1396;
inline constexpr int kMinQuantity = 2350;
inline constexpr int kMinVolume = 3167;
inline constexpr int kLocateCode = 3916;
inline constexpr int kExtraTags = 3875;
} // namespace stockorderextended

// The price reference checked (none, Last, Bid, Ask, Midpoint) and the price
// type checked (none, Price as Entered, Market, Market on Close).
enum class ExtendedPriceReference { kNone, kLast, kBid, kAsk, kMidpoint };
enum class ExtendedPriceType { kNone, kEntered, kMarket, kMarketOnClose };

// The broker algorithm panel, as the point-and-click ticket has it.
using ExtendedAlgorithmChoice = TicketAlgorithmPanel;

// The ticket as the trader left it at Send.
struct StockOrderExtendedForm {
  std::string description{};
  bool located = false;
  std::string locateCode{};
  std::string sideText{}; // "BUY", "BUY MINUS", "SL", "SL PLUS", "SSHRT", "SSHRT EXEMPT"
  std::string timeInForce{"DAY"};
  std::string branch{};
  std::string quantityText{};
  std::string basketId{};
  std::string routeText{};
  std::string symbol{};
  bool peg = false;
  ExtendedPriceReference reference = ExtendedPriceReference::kNone;
  ExtendedPriceType priceType = ExtendedPriceType::kEntered;
  std::string priceText{};
  bool booth = false;
  bool upDownMode = true;
  int direction = 0; // 0 none; 1 UP or MORE; 2 DOWN or LESS
  std::string centsText{};
  std::string percentText{};
  bool discretion = false;
  std::string discretionCents{};
  std::string discretionQuantity{};
  std::string account{};
  int settlement = 0; // 0 regular, 1 CASH, 2 NEXT DAY, 3 SELLER
  std::string daysText{};
  std::string maxShowText{};
  std::string minQuantityText{};
  bool allOrNone = false;
  bool noRouteAway = false;
  bool cover = false;
  bool notHeld = false; // checked and enabled
  bool tryToStop = false;
  bool cashClose = false;
  std::string nasdaqCross{};
  std::string nasdaqRoute{};
  bool doNotReduce = false; // DNR/DNI
  bool competingMarketMaker = false;
  ExtendedAlgorithmChoice algorithms{};
  std::string extraTags{}; // shown and typed: the extra-tags road
  bool keep = false;
  // Linked to a parent order: the quantity it still has room for.
  std::optional<int64_t> parentRoom{};
};

// What the ticket asks beyond the order-entry view.
class StockOrderExtendedStation : public StockOrderBarStation {
public:
  // The destination of a route for the symbol, as the ticket resolves it
  // (a basket order, a parent order's child).
  virtual std::string ResolveRoute(const std::string &route, const std::string &symbol, bool basket, bool child) = 0;
  // "PointNClick" "UserLocates"; written back when a code was used.
  virtual std::string UserLocates() = 0;
  virtual void SaveUserLocates(const std::string &codes) = 0;
  // "Input" "BlockWithNoLocateCode".
  virtual bool BlockWithNoLocateCode() = 0;
  virtual std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) = 0;
  // A notice shown in an OK box; the send goes on.
  virtual void Notify(const std::string &text) = 0;
  // The hand-built order message of the extra-tags road to the router;
  // true when the send path took it.
  virtual bool SendRouterMessage(const std::string &text, const NewOrderRequest &request) = 0;
};

// The price worked out from the number the price field shows and the
// offset: a percent above 0 wins over cents. The sign follows the
// Direction entry (up/down mode: 1 up, 2 down; aggressiveness mode: MORE
// raises a buy and lowers a sale).
double ExtendedRealTimeLimitPrice(double base, const StockOrderExtendedForm &form);

// The broker algorithm items appended to the request's customer-extra
// text, the start and end times set; a refusal when Min % Vol is not below
// Max % Vol or a value cannot be read.
std::optional<StockTicketRefusal> AddExtendedAlgorithmItems(const std::string &destination,
                                                            const ExtendedAlgorithmChoice &choice,
                                                            NewOrderRequest &request);

// The extra-tags text ("tag=value|tag=value") as attributes ("tag="value"
// tag="value""); a refusal naming the first piece without a numeric tag, an
// "=" or a plain value.
std::optional<std::string> ExtendedTagAttributes(const std::string &text, std::string &refusedPiece);

// The child order's customer-extra text: the request's own, then the
// crossing letter, the start and end times and the NASDAQ route items.
std::string ExtendedChildCustomerExtra(const std::string &extra, char crossing, int32_t start, int32_t end,
                                       const std::string &nasdaqRoute);

// What the checks worked out beyond the request, for the sends.
struct StockOrderExtendedChecked {
  std::string symbol{}; // with a foreign market's suffix when one was added
  std::string priceText{};
  std::string destination{};
  std::string branch{};
  std::string account{};
  int32_t quantity = 0;
  std::string locate{};
  std::string discretion{};
  std::string peg{};
  std::string maxShow{};
  std::string minQuantity{};
  std::string primary{};
  std::string routing{};
  std::string boothId{};
  std::string boothMessage{};
  char crossing = 0;
  std::string nasdaqRoute{};
  int32_t startTime = 0;
  int32_t endTime = 0;
};

// Runs the checks and fills the request; the first refusal, else none.
// Side effects of passed steps stay (the locate list, the settlement
// notice).
std::optional<StockTicketRefusal> CheckStockOrderExtended(const StockOrderExtendedForm &form,
                                                          const OrderEntryRoles &view,
                                                          StockOrderExtendedStation &station, NewOrderRequest &request,
                                                          StockOrderExtendedChecked &checked);

// The extra-tags road's order message: the request's order message with
// MsgType "D", a ClOrdID of today's code, the branch and "!SEQ!", and the
// attributes at its end; none when it cannot be built.
std::optional<std::string> BuildExtendedTagsMessage(NewOrderRequest &request, const std::string &attributes);

enum class StockOrderExtendedEnd {
  kSent,      // the send path (or the parent) took the order
  kNotSent,   // the send path refused it and told the user
  kRefused,   // refused here: the refusal says why
  kCancelled, // the trader cancelled a question
};

struct StockOrderExtendedResult {
  StockOrderExtendedEnd end = StockOrderExtendedEnd::kNotSent;
  std::optional<StockTicketRefusal> refusal{};
  // The ticket closes (unless Keep is checked and never after the
  // extra-tags road).
  bool close = false;
  StockOrderExtendedChecked checked{};
};

// Checks and sends the ticket's order (or the parent's child).
StockOrderExtendedResult SendStockOrderExtended(const StockOrderExtendedForm &form, bool symbolKnown,
                                                const OrderEntryRoles &view, StockOrderExtendedStation &station,
                                                StockOrderBarParent *parent);

} // namespace qel
