#pragma once
// The change of customer the router hears of when a list, a pair or their
// orders move to another account: a text for the back office (to "AWY",
// kind 'L') naming the group or the order, and per order a "<CUSTCHG"
// element to the order's own route. The text is blank-separated and the
// element's values are quoted, so every value is checked before anything
// goes out: a blank, a quote, an angle bracket or a line end would change
// what the back office reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/orders/transmission/OrderRouterLink.h"
#include "platform/core/Types.h"

namespace qel {

inline constexpr size_t kMaxNewCustomerLength = 20;
inline constexpr const char *kChangeCustomerDestination = "AWY";
inline constexpr char kChangeCustomerKind = 'L';
inline constexpr const char *kNotHookedUpChangeCustomer =
    "You are not hooked up to the server.  Error sending Change Customer";

// Empty when the new customer may be sent (letters, digits, '_' and '-', at
// most 20); otherwise the refusal the customer boxes show.
std::string CheckNewCustomer(const std::string &customer);
// Whether a branch, station, id or symbol may go into the texts: not empty,
// printable, no blank, double quote or angle bracket.
bool IsSendableField(const std::string &text);

// One order as the texts name it.
struct ChangeCustomerOrder {
  std::string branch;
  int32_t sequence = 0;
  std::string symbol; // as the order holds it; sent trimmed, inner blanks as '_'
  int32_t year = 0;   // as the order stores it: two or four digits
  int32_t month = 0;
  int32_t day = 0;
  std::string route;
};

// The bodies, each ending with one blank.
std::string FormatListChangeBody(const std::string &branch, const std::string &listId, const std::string &station,
                                 int32_t listDate, const std::string &customer);
// created: the pair's creation time; 0 travels as "00000000".
std::string FormatPairChangeBody(const std::string &branch, const std::string &pairId, const std::string &station,
                                 plat::FileTime created, const std::string &customer);
// The date as six digits (two-digit year, month, day), whatever the order
// stores.
std::string FormatOrderChangeBody(const ChangeCustomerOrder &order, const std::string &customer);
// The order's element; its date as eight digits.
std::string FormatOrderChangeElement(const ChangeCustomerOrder &order, const std::string &customer);
// The order's year with the century: 2000 added to a stored year below 2000.
int32_t FullYearOf(int32_t storedYear);
// Whether the order's values may go into its text and element.
bool IsSendableOrder(const ChangeCustomerOrder &order);
// "branch-sequence", as boxes name an order.
std::string OrderNameOf(const ChangeCustomerOrder &order);

// A list's, a pair's or one of their orders' move to another customer, as
// the outbox takes it (RouterOutbox::GroupCustomerChange): the back office's
// record naming the list, the pair or the order, or the order's element to
// its route. The values were checked (IsSendableField, IsSendableOrder).
struct RouterGroupCustomerChange {
  enum class Names { kList, kPair, kOrder, kOrderElement };
  Names names = Names::kList;
  std::string stamp = {};  // the record's ticket stamp, as the station writes it
  std::string branch = {}; // the list's or the pair's
  std::string groupId = {};
  std::string station = {};
  int32_t listDate = 0;       // a list's, YYYYMMDD
  plat::FileTime created = 0; // a pair's
  ChangeCustomerOrder order = {};
  std::string destination = {}; // the element's: the order's route as the router names it
  std::string customer = {};
  plat::SystemTime newYork = {}; // the record's time
};
// The message as it leaves.
RouterWireMessage GroupCustomerChangeMessage(const RouterGroupCustomerChange &change);

} // namespace qel
