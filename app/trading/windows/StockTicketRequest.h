#pragma once
// The stock tickets' order request: the checked ticket made into a
// NewOrderRequest, the trader's extra customer text merged with the items
// the ticket's boxes produce. The free-text rules are functions of their
// own so each can be checked alone.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/orders/transmission/NewOrderArgs.h"
#include "app/trading/windows/StockTicketValidation.h"

namespace qel {

class NewOrderRequest;

// The order a ticket was last filled from: what it hands on to the new one.
struct StockTicketSourceOrder {
  bool doNotReduce = false;
  bool doNotIncrease = false;
  bool cash = false;
  bool nextDay = false;
  int32_t sellerDays = 0;
  std::string basketId{};
  // What the plain order text carries on from it.
  bool allOrNone = false;
  bool notHeld = false;
  bool tts = false;
  char primaryExchange = 0; // 'N', 'A' or another exchange letter
  std::string routingCode{};
  std::string subAccount{};
  std::string station{};
};

// The ticket's options beyond what the check reads.
struct StockTicketOptions {
  std::string locateCode{}; // the Locate Code box (embedded ticket)
  bool cover = false;
  std::string nasdaqCross{}; // the NASDAQ Cross list's text
  std::string nasdaqRoute{}; // the NASDAQ Route list's text
  bool nasdaqImbalanceOnly = false;
  bool driver = false;
  bool systemHours = false;
  bool principalTrade = false;
  bool anonymous = false;
  bool postOnly = false;
  bool mpl = false;
  // The broker algorithm panel (embedded ticket): selection indexes (0
  // none), times as hhmmss when their box is checked.
  int algorithm = 0;
  int aggressiveness = 0;
  std::optional<int32_t> startTime{};
  std::optional<int32_t> endTime{};
  bool nextDay = false;
  std::string triggerText{};
  std::optional<StockTicketSourceOrder> source{};
};

// What the builder asks of the station beyond the check's questions.
class StockTicketRequestView {
public:
  virtual ~StockTicketRequestView() = default;
  virtual bool IsForeignExchange(const std::string &destination) = 0;
  virtual std::string ForeignExchangeSuffix(const std::string &destination) = 0;
  // True when the symbol is an ISIN or already carries a market suffix.
  virtual bool HasMarketOrIsin(const std::string &symbol) = 0;
  virtual bool IsNyseRoute(const std::string &destination) = 0;
  virtual std::string DocumentFirm() = 0;
  virtual std::string TraderId() = 0;
  virtual std::string OrderCapacityCode(const std::string &account, const std::string &side) = 0;
  virtual std::string TifEntryName(const std::string &timeInForce) = 0;
  // Shares of the symbol still free under the easy-to-borrow list (its
  // quantity less what was sent); none when the list lacks the symbol.
  virtual std::optional<int64_t> EasyToBorrowRoom(const std::string &symbol) = 0;
  virtual std::string MakeTodayOrderKey(const std::string &symbol, const std::string &branch) = 0;
  // "PointNClick" "UserLocates".
  virtual std::string UserLocates() = 0;
  virtual void SaveUserLocates(const std::string &codes) = 0;
  virtual std::string PrimaryExchange(const std::string &destination, const std::string &symbol) = 0;
  // The booth id (empty: none), the exchange and message as the user left
  // them.
  virtual std::string AskBoothRouting(const std::string &symbol, std::string &exchange, std::string &message) = 0;
};

// How a stock ticket sends the order the trader filled in: counted for the
// message-rate window, credit- and limit-checked, with the QVR information
// the trader gave for it.
NewOrderArgs StockTicketSendArgs(const std::string &route, const std::string &infoTime, const std::string &infoSource);

// --- the free-text rules
// The tokens of the typed extra text the request does not already carry
// (formatted: the request's own items), each followed by one blank.
std::string KeepTicketFreeTokens(const std::string &typed, const std::string &formatted);
// The letters of the first "<item>-" token, every such token removed, the
// letters added that it lacks and the item appended when it has letters.
std::string MergeTicketItemLetters(const std::string &text, const std::string &item, const std::string &letters);
// The N- letters put in front of the typed N- item's letters, or a new item.
std::string MergeTicketNLetters(const std::string &text, const std::string &letters);
// The Z- letters of the imbalance-only and driver boxes, in the order the
// items carry them.
std::string TicketBoxZLetters(const StockTicketForm &form, const StockTicketOptions &options);
// An algorithm that ends on the next trading day: every " Z-" item gets the
// O letter in front of its letters, or a " Z-O" item is appended.
std::string MarkTicketNextDay(const std::string &text);
// The broker algorithm and aggressiveness codes of a destination's lists
// (empty: none).
std::string TicketAlgorithmCode(const std::string &destination, int index);
std::string TicketAggressivenessCode(const std::string &destination, int index);

// The broker algorithm and aggressiveness lists of a destination (index 0
// of each, the empty entry, is not in them) and the marker entry a filled
// algorithm list holds: a destination ending in "INSTUK", "LIQUID",
// "DARK1" or "CSCROSS", "MLMEX", and any other (the foreign exchanges').
// Which destinations take algorithms at all is the ticket's own rule.
struct TicketAlgorithmLists {
  std::string marker{};
  std::vector<std::string> algorithms{};
  std::vector<std::string> aggressiveness{};
};
const TicketAlgorithmLists &TicketAlgorithmListsFor(const std::string &destination);

// The broker algorithm panel: list indexes (0: none), the percent and
// trigger texts as typed, times as hhmmss when their box is checked.
struct TicketAlgorithmPanel {
  int algorithm = 0;
  int aggressiveness = 0;
  std::string minVolumeText{};
  std::string maxVolumeText{};
  std::string triggerText{};
  std::optional<int32_t> startTime{};
  std::optional<int32_t> endTime{};
  bool nextDay = false;
};

// The panel's items appended to the free text (the algorithm code as
// " FC-", or " MO-" for a destination ending in "MLMEX"; " Z-O" for an end
// time on the next day; " PM-", " PN-", " ES-", " TR-" for values above 0),
// trimmed; the start and end times set. A refusal when a value cannot be
// read.
std::optional<StockTicketRefusal> AppendTicketAlgorithmItems(const std::string &destination,
                                                             const TicketAlgorithmPanel &panel, std::string &free,
                                                             NewOrderRequest &request);

// Fills the request from a checked ticket (BuildOrderRequestEx after the
// check). A refusal leaves the request unusable; nothing is sent.
std::optional<StockTicketRefusal> BuildStockTicketRequest(const StockTicketForm &form,
                                                          const StockTicketOptions &options,
                                                          const StockTicketChecked &checked,
                                                          StockTicketValidationView &checks,
                                                          StockTicketRequestView &view, NewOrderRequest &request);

// The most characters the request's free text holds.
inline constexpr size_t kTicketFreeTextMax = 95;

} // namespace qel
