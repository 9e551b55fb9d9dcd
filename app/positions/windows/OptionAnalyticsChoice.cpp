/*
 * Picks the two customers from a record of what the boxes hold and joins them into a positions
 * key. The choice reads only its argument and changes no window state, so the caller must act on
 * initialTaken itself.
 */
#include "app/positions/windows/OptionAnalyticsChoice.h"

#include <ostream>

namespace qel {

AnalyticsCustomers ChooseAnalyticsCustomers(const AnalyticsCustomerBoxes &boxes) {
  AnalyticsCustomers chosen;
  if (!boxes.initialOption.empty()) {
    chosen.option = boxes.initialOption;
    chosen.equity = boxes.initialEquity.empty() ? boxes.initialOption : boxes.initialEquity;
    chosen.initialTaken = true;
    return chosen;
  }
  const std::string &fallback = boxes.defaultOptionCustomer;
  // The option side is settled first because the equity step below may overwrite it: with A
  // selected, no equity selection and default D, the result is D for both.
  if (boxes.selectedOption) {
    chosen.option = *boxes.selectedOption;
  } else if (!fallback.empty()) {
    chosen.option = fallback;
    chosen.equity = fallback;
  } else {
    chosen.option = boxes.firstOption;
  }
  // The default customer, taken for an equity box without a selection,
  // stands for the option customer too.
  if (boxes.selectedEquity) {
    chosen.equity = *boxes.selectedEquity;
  } else if (!fallback.empty()) {
    chosen.equity = fallback;
    chosen.option = fallback;
  } else {
    chosen.equity = boxes.firstEquity;
  }
  return chosen;
}

void PrintTo(const AnalyticsCustomers &customers, std::ostream *os) {
  *os << "{option '" << customers.option << "', equity '" << customers.equity << "'"
      << (customers.initialTaken ? ", opening choice taken}" : "}");
}

std::string AnalyticsPositionsKey(const std::string &optionCustomer, const std::string &equityCustomer) {
  if (equityCustomer.empty() || equityCustomer == optionCustomer)
    return {};
  return optionCustomer + "___" + equityCustomer;
}

} // namespace qel
