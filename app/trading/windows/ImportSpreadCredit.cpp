/*
 * Gathers the legs that can be checked into one batch, then asks for a credit verdict once per
 * distinct customer. The first loop fills the batch, the customer lists and the symbols without a
 * quote; the second reads them, so it can start only when the batch is complete. A customer goes
 * to the server if it is connected at that moment, otherwise to the local check. A server error
 * ends the check at once, while local verdicts sort customers into the verdict's lists.
 */
#include "app/trading/windows/ImportSpreadCredit.h"

#include <algorithm>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kCreditSource = "ImportOptionSpreads.cpp";
// Added to a customer's check flags when one of its spreads is priced MKT; flags of 0x10, for
// example, become 0x50.
constexpr uint32_t kMarketPriceFlag = 0x40;

// Keeps the order of first appearance. For customers that is the order of checking, so it decides
// who is still asked before an error stops the rest.
void AddOnce(std::vector<std::string> &list, const std::string &value) {
  if (std::find(list.begin(), list.end(), value) == list.end())
    list.push_back(value);
}

} // namespace

ImportCreditVerdict CheckImportCredit(const std::vector<SpreadData> &valid, ImportCreditPorts &ports) {
  ImportCreditVerdict verdict;
  dov::CreditCheckBatch batch;
  std::vector<std::string> customers;
  std::vector<std::string> marketCustomers;
  for (const SpreadData &spread : valid) {
    for (const SpreadLegData &leg : spread.legs) {
      const std::string key = leg.GetOptionKey();
      const std::optional<ImportLegPrice> found = ports.FindLegPrice(key);
      if (!found)
        continue; // no security: the leg is left out of the check
      // Price 0 means unknown. The symbol is noted, but the leg still goes into the batch.
      if (found->price == 0)
        AddOnce(verdict.noQuoteSymbols, key);
      const double rate = found->currency.empty() ? 1 : ports.RateToUsd(found->currency);
      std::string side = leg.side;
      // Widened before multiplying: 2 x 2,000,000,000 gives 4,000,000,000, which 32 bits could not
      // hold and the range test then catches.
      const int64_t quantity = int64_t{leg.quantity} * spread.multiplier;
      if (quantity <= 0 || quantity > std::numeric_limits<int32_t>::max()) {
        // A quantity no order can carry is never priced as a wrapped one;
        // the send refuses the spread's legs.
        BugOutLog(1, kCreditSource, __LINE__, "CImportOptionSpreads::OnSend: leg %s x %d has no order quantity",
                  key.c_str(), spread.multiplier);
        continue;
      }
      if (leg.IsStockLeg()) {
        const char code = GetFixSideCode(side.c_str());
        const char answer = ports.CheckOrderCredit(spread.customer, key, code, static_cast<int32_t>(quantity));
        // An answer of 0 or the same code leaves the leg's own side word in place.
        if (answer != 0 && answer != code)
          side = GetSideWordString(answer);
      }
      batch.AddOrder(side, static_cast<int32_t>(quantity), key, found->price * rate, spread.customer,
                     spread.route.c_str());
    }
    // Added even when none of the spread's legs reached the batch, so the customer is still
    // checked.
    AddOnce(customers, spread.customer);
    if (spread.price == "MKT")
      AddOnce(marketCustomers, spread.customer);
  }

  BatchCreditChecker *server = ports.Server();
  for (const std::string &customer : customers) {
    // Asked again for each customer: if the session drops midway, the remaining customers get the
    // local check.
    if (server && server->IsServerConnected()) {
      uint32_t flags = server->GetAccountCheckFlags(customer).value_or(server->GetDefaultCheckFlags());
      if (std::find(marketCustomers.begin(), marketCustomers.end(), customer) != marketCustomers.end())
        flags |= kMarketPriceFlag;
      dov::CreditCheckResult result;
      std::string reason;
      const int r = server->CheckOrders(batch, result, reason, flags);
      // 1 passes silently, -1 and -2 send a notice and go on, and any other code, 0 included, is
      // an error.
      const bool error = r != 1 && r != -1 && r != -2;
      const std::string text = fmt::sprintf("Tarv6 (QEL) SPREAD Credit Check%s: %s.", error ? " Error" : "", reason);
      if (r != 1)
        ports.SendCreditNotice(text, customer);
      if (error) {
        verdict.stop = true;
        verdict.stopText = text;
        return verdict;
      }
      continue;
    }
    std::string name;
    std::string detail;
    const int v = ports.Local().CheckCreditLimit(customer, batch, name, detail);
    if (v != 2 && v != 3 && v != 4)
      continue;
    bool establishing = false;
    const auto [first, last] = batch.ByCustomer().equal_range(customer);
    // Stops at the first order that establishes a position. A customer with no orders in the batch
    // is therefore not held back.
    for (auto it = first; it != last && !establishing; ++it)
      establishing = ports.Local().IsEstablishingTrade(name.empty() ? customer : name, it->second.GetSide(),
                                                       it->second.m_quantity, it->second.GetSymbol());
    if (!establishing)
      continue;
    AddOnce(v == 2 ? verdict.approaching : v == 4 ? verdict.approachingNoQuotes : verdict.exceeded, customer);
  }
  return verdict;
}

} // namespace qel
