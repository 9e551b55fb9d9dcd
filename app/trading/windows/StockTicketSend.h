#pragma once
// The stock tickets' sends: a built order request handed to the send path
// (self locate, ping and spray ids, the strategy link, the questions, the
// ping route or the document's sender), and the RSP mode's quote request or
// order on a quote. A send asks its questions one at a time; after each it
// makes sure the window it came from is still the same and stops quietly
// when it is not.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "app/trading/RSPManager.h"
#include "app/trading/pnc/StockPncBook.h"
#include "app/trading/windows/StockTicketValidation.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

class NewOrderRequest;

// How a send ended.
enum class StockTicketSendEnd {
  kSent,      // the send path took the order (or the ping route started)
  kNotSent,   // the send path refused it (it told the user)
  kRefused,   // refused here: the refusal says why
  kCancelled, // the user cancelled a question, or the window changed
};

struct StockTicketSendResult {
  StockTicketSendEnd end = StockTicketSendEnd::kNotSent;
  std::optional<StockTicketRefusal> refusal{};
  std::string destination{};
  std::optional<int> strategyLink{}; // the strategy reference taken
  // A master's child got past its questions (sent or not): the pop-up
  // ticket is done with it.
  bool childAnswered = false;
};

// The ticket at Send, beyond the built request.
struct StockTicketSendInput {
  bool oneClick = false; // a one-click button: no transmit confirmation
  bool located = false;
  std::string locateCodeText{};
  bool blockWithNoLocateCode = false; // "Input" "BlockWithNoLocateCode" is 1
  std::string routeName{};            // the route box's text
  std::string strategyTemplate{};     // the strategy template box's text
  // The window still shows the symbol and link the send began with.
  std::function<bool()> stillCurrent{};
};

StockTicketSendResult SendStockTicketOrder(NewOrderRequest &request, const StockTicketSendInput &input,
                                           const OrderEntryRoles &view);

// The ticket in RSP mode.
struct StockTicketRspInput {
  std::string symbol{}; // the window's symbol, "VOD-L" or "IBM"
  std::string securityId{};
  std::string currency{};
  std::string quantityText{};
  std::string sideText{};
  std::string routeText{}; // empty: ask for a quote; else the quote's name
  std::string account{};
};

// Asks for a quote (the window's quotes, kept by name, emptied first) or
// trades on the quote the route box names.
StockTicketSendResult SendStockTicketRsp(const StockTicketRspInput &input, RSPInfoClient &client,
                                         std::map<std::string, RSPQuote> &quotes, RSPQuoteDesk &desk);

// The window's answer from the RSP provider (tags 117, 132 to 135, 15): the
// quote "NITERSP" made or replaced, its prices converted into the
// security's currency (rate(from, to)). False, with a log line, when the
// answer's prices cannot be read or its currency has no known rate: the
// quotes are left as they were.
inline constexpr const char *kRspQuoteName = "NITERSP";
bool ApplyRspAnswer(const dov::CDovFixExt &answer, const std::string &securityCurrency,
                    const std::function<double(const std::string &, const std::string &)> &rate,
                    std::map<std::string, RSPQuote> &quotes);

} // namespace qel
