/*
 * Builds the texts that tell the router about a change of customer, and holds the checks their
 * values must pass first. GroupCustomerChangeMessage picks a body or the element by the change's
 * names and calls the matching formatter. The formatters check nothing themselves, so
 * CheckNewCustomer, IsSendableField and IsSendableOrder have to run before them.
 */
#include "app/orders/transmission/ListChangeCustomer.h"

#include <fmt/printf.h>

#include "app/orders/transmission/OrderMessages.h"
#include "platform/core/Clock.h"

namespace qel {

std::string CheckNewCustomer(const std::string &customer) {
  if (customer.empty())
    return "Missing Customer.";
  if (customer.size() > kMaxNewCustomerLength)
    return "Maximum Customer length exceeded.";
  for (const char c : customer) {
    // Spelled-out ranges keep the answer independent of the locale, which isalnum would follow; an
    // accented letter is refused.
    const bool plain =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!plain)
      return "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
  }
  return {};
}

bool IsSendableField(const std::string &text) {
  if (text.empty() || !IsPrintableText(text))
    return false;
  return text.find_first_of(" \"<>") == std::string::npos;
}

int32_t FullYearOf(int32_t storedYear) { return storedYear < 2000 ? storedYear + 2000 : storedYear; }

// The symbol is judged in the form it is sent, so an inner blank that AccountChangeSymbol replaces
// does not refuse the order. A year of at least 0 keeps the remainder by 100 in the order's body
// from going negative.
bool IsSendableOrder(const ChangeCustomerOrder &order) {
  return IsSendableField(order.branch) && IsSendableField(AccountChangeSymbol(order.symbol)) && order.month >= 1 &&
         order.month <= 12 && order.day >= 1 && order.day <= 31 && order.year >= 0;
}

std::string OrderNameOf(const ChangeCustomerOrder &order) {
  return fmt::sprintf("%s-%d", order.branch, order.sequence);
}

std::string FormatListChangeBody(const std::string &branch, const std::string &listId, const std::string &station,
                                 int32_t listDate, const std::string &customer) {
  // The 0 stands where an order's body has its sequence.
  return fmt::sprintf("%s 0 List_%s_%s %ld %s NOEXCUST ", branch, listId, station, static_cast<long>(listDate),
                      customer);
}

std::string FormatPairChangeBody(const std::string &branch, const std::string &pairId, const std::string &station,
                                 plat::FileTime created, const std::string &customer) {
  std::string date = "00000000";
  plat::SystemTime when;
  // A failed conversion leaves the zeros in place, the same as an unset time.
  if (created != 0 && plat::FileTimeToSystemTime(created, when))
    date = fmt::sprintf("%04d%02d%02d", when.wYear, when.wMonth, when.wDay);
  return fmt::sprintf("%s 0 Pair_%s_%s %s %s NOEXCUST ", branch, pairId, station, date, customer);
}

// Year 2024, month 3 and day 5 give 240305, and so does a stored year of 24.
std::string FormatOrderChangeBody(const ChangeCustomerOrder &order, const std::string &customer) {
  // A year stored with its century would make the date eight digits long
  // where the back office reads six.
  return fmt::sprintf("%s %d %s %02d%02d%02d %s NOEXCUST ", order.branch, order.sequence,
                      AccountChangeSymbol(order.symbol), order.year % 100, order.month, order.day, customer);
}

std::string FormatOrderChangeElement(const ChangeCustomerOrder &order, const std::string &customer) {
  // A stored year 24, month 3 and day 5 give 2024 * 10000 + 300 + 5 = 20240305.
  return FormatCustomerChangeElement(order.branch, order.sequence, order.symbol,
                                     FullYearOf(order.year) * 10000 + order.month * 100 + order.day, customer);
}

RouterWireMessage GroupCustomerChangeMessage(const RouterGroupCustomerChange &change) {
  using Names = RouterGroupCustomerChange::Names;
  // The element leaves here with the change's own destination and without stamp or time; the three
  // bodies below share the fixed destination and kind.
  if (change.names == Names::kOrderElement)
    return {.destination = change.destination,
            .kind = 'X',
            .text = FormatOrderChangeElement(change.order, change.customer)};
  // The last branch stands for kOrder, since kOrderElement has already returned. A new enumerator
  // would fall into it as well.
  const std::string body =
      change.names == Names::kList
          ? FormatListChangeBody(change.branch, change.groupId, change.station, change.listDate, change.customer)
      : change.names == Names::kPair
          ? FormatPairChangeBody(change.branch, change.groupId, change.station, change.created, change.customer)
          : FormatOrderChangeBody(change.order, change.customer);
  return {.destination = kChangeCustomerDestination,
          .kind = kChangeCustomerKind,
          .text = FormatAccountChangeText(change.stamp, body, change.newYork)};
}

} // namespace qel
