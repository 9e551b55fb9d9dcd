#pragma once
// What the order windows share between reading the user's input and handing
// a request to the document's senders: the QVR branch's extra information,
// customer-extra texts, hot-key descriptions, spread legs in the order
// dialect, tick rounding, capacity codes, information times, trade-report
// condition codes and the ticket defaults kept in the settings file.
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace qel {

class DialogHost;
class FoundationHost;

class NewOrderRequest;
struct KtwCustomer;
} // namespace qel

namespace dov {
struct ZovevOrder;
}

namespace qel {

// For the QVR branch asks where the order came from and when; true without
// asking for any other branch, or without a request or parent window. False
// when the user cancels without "Discretionary"; the caller then does not
// send.
bool AskQvrAdditionalInformation(FoundationHost &station, NewOrderRequest *request, std::string &source,
                                 std::string &time, plat::WindowId parent);
bool AskQvrInfoDialog(DialogHost &dialogs, std::string &source, std::string &time, plat::WindowId parent);

// Loads the text into the request's item fields and returns the words of
// the text that those fields do not carry, each followed by a blank. A
// request without a station takes stationIfNone, the sender's.
std::string ApplyCustomerExtraText(NewOrderRequest &request, const std::string &text, const std::string &stationIfNone);
// The text without the "name-" items, words joined by single blanks.
std::string RemoveTokenValue(const std::string &text, const std::string &name);

// The one-line description of a hot-key order (kind 1 stock, 2 option), the
// tool tip of its button.
std::string FormatOrderDescription(NewOrderRequest &request, int kind);

// Appends a spread leg as an order message to the list. False (and an error
// box) when the leg cannot be turned into a message.
bool ConvertLegOrderToDovFix(const dov::ZovevOrder &leg, std::vector<std::string> &messages);

// The price moved onto a multiple of the tick (at the given decimals), up or
// down; unchanged when already on one, or for a zero tick.
double RoundToTick(double price, float tick, int decimals, bool up);

// A price against a limit computed from a quote (a percentage or an amount
// off it): compared at the price's own increment, whole hundredths or the
// finer decimal the price carries, so a limit that the arithmetic leaves a
// hair off a tick still counts at that tick. The limit itself is allowed.
double PriceIncrement(double price);
bool IsPriceAboveLimit(double price, double limit);
bool IsPriceBelowLimit(double price, double limit);

// The customer's capacity letter adjusted for the side, a market maker and
// program trading; empty without a customer.
std::string GetOrderCapacityCode(const KtwCustomer *customer, const std::string &sideWord, unsigned char marketMaker,
                                 const std::string &programTrading);

// A local time of day "h:m:s" (missing parts 0) in New York, "%02d%02d%02d";
// empty for an empty or unreadable text.
std::string ToNewYorkTimeStamp(const std::string &localTime);

// The trade-report condition code of a condition letter; empty when unknown.
std::string TranslateTradeCondition(char condition);

// False when any number in the text has more than two decimals.
bool HasAtMostTwoDecimals(const std::string &text);
bool IsIspRoute(const std::string &route);
// True for the branch codes that begin with "QV" (orders held to a volume limit).
bool IsQvBranch(const std::string &branch);
// "OptionPointNClick" setting of the first option route suffix the route
// ends with; empty when none matches.
std::string GetOptionRouteIniValue(const std::string &route);

std::string GetDefaultMaxShowQuantity();
std::string GetDefaultMaxShowOptionQuantity();
std::string GetDefaultMinQuantityStock();

} // namespace qel
