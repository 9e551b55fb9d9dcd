/*
 * Answers what a streaming basket order needs from its surroundings by passing each question to a
 * callback in m_station or m_parts. A callback may be unset, and then the method gives a neutral
 * answer: empty text, no value, null, false or 0, or it does nothing. Services such as the
 * securities, the positions and the credit server are fetched anew at each call and may be null,
 * so no pointer to them is kept here. Orders can be checked for credit in two independent ways, on
 * the server or against the local positions; choosing between them is left to the caller.
 */
#include "app/tools/baskets/DocumentBasketOrderStation.h"

#include <exception>

#include "app/foundation/StockOrderBarFill.h"
#include "app/foundation/WindowOpener.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kBasketOrderStationSource = "DocumentBasketOrderStation.cpp";
// The subscriber name the box's securities are asked under.
constexpr const char *kBasketOrderSubscriber = "StreamingBasketOrder";

// Calling an empty std::function throws std::bad_function_call, so the test comes first and an
// unset callback reads as empty text.
std::string Text(const std::function<std::string()> &read) { return read ? read() : std::string(); }

} // namespace

std::string DocumentBasketOrderStation::GetBranch() { return Text(m_station.branch); }
std::string DocumentBasketOrderStation::GetStationId() { return Text(m_station.stationId); }
std::string DocumentBasketOrderStation::GetTraderId() { return Text(m_station.traderId); }
std::string DocumentBasketOrderStation::GetFirm() { return Text(m_station.firm); }
std::string DocumentBasketOrderStation::GetDefaultCustomer() { return Text(m_station.defaultCustomer); }

std::string DocumentBasketOrderStation::GetDefaultCustomerForSymbol(const std::string &symbol) {
  // The default customer steps in only when the callback is unset; an empty answer from the
  // callback is returned as it is.
  return m_station.defaultCustomerForSymbol ? m_station.defaultCustomerForSymbol(symbol) : GetDefaultCustomer();
}

std::optional<BasketOrderCustomer> DocumentBasketOrderStation::FindOrAddKtwCustomer(const std::string &account) {
  // An empty account is stopped here, because the callback adds what it does not find and would be
  // asked to add a customer without a name.
  if (account.empty() || !m_parts.findOrAddCustomer)
    return std::nullopt;
  return m_parts.findOrAddCustomer(account);
}

StreamingBasketOrderSettings DocumentBasketOrderStation::GetSettings() {
  return m_parts.settings ? m_parts.settings() : StreamingBasketOrderSettings{};
}

std::string DocumentBasketOrderStation::ResolveDestination(const std::string &route, const std::string &symbol) {
  return m_station.resolveDestination ? m_station.resolveDestination(route, symbol, true) : std::string();
}

bool DocumentBasketOrderStation::SendNewOrder(NewOrderRequest &request, const std::string &route) {
  // False also when no sender is set, so the caller cannot tell that from a send that failed. The
  // request is passed on by reference and may come back changed.
  return m_parts.sendNewOrder && m_parts.sendNewOrder(request, route);
}

void DocumentBasketOrderStation::SendNotice(const std::string &text, int errorLevel, const std::string &branch,
                                            const std::string &station, const std::string &customer) {
  if (m_parts.sendNotice)
    m_parts.sendNotice(
        {.text = text, .errorLevel = errorLevel, .branch = branch, .station = station, .customer = customer});
}

void DocumentBasketOrderStation::SendBasketTypeXMessage(Basket &basket) {
  if (m_parts.announceBasket)
    m_parts.announceBasket(basket);
}

double DocumentBasketOrderStation::GetCurrencyConversionRate(const std::string &from, const std::string &to) {
  // 0 means that no rate is known. A fallback of 1 would quietly treat two currencies as equal.
  return m_station.currencyRate ? m_station.currencyRate(from, to) : 0;
}

Security *DocumentBasketOrderStation::FindOrAddSecurity(const std::string &symbol) {
  Securities *securities = m_station.securities ? m_station.securities() : nullptr;
  // FindOrAdd may create an entry, so an empty symbol must not reach it.
  if (!securities || symbol.empty())
    return nullptr;
  return securities->FindOrAdd(symbol, kBasketOrderSubscriber, kKindStock, false);
}

// No value means that no server was asked, because there is none or it is not connected. Once the
// server is asked, an answer always comes back from here, even if the check throws a
// std::exception, so the caller can tell the two situations apart.
std::optional<BasketServerCreditAnswer>
DocumentBasketOrderStation::CheckOrdersOnServer(const dov::CreditCheckBatch &batch, const std::string &account) {
  BatchCreditChecker *server = m_parts.serverCredit ? m_parts.serverCredit() : nullptr;
  if (!server || !server->IsServerConnected())
    return std::nullopt;
  // The account's own flags win; the server's defaults apply only when the account has none.
  const uint32_t flags = server->GetAccountCheckFlags(account).value_or(server->GetDefaultCheckFlags());
  BasketServerCreditAnswer answer;
  dov::CreditCheckResult result;
  try {
    answer.code = server->CheckOrders(batch, result, answer.text, flags);
  } catch (const std::exception &e) {
    // The log text names neither this class nor this method, so search the log for the words as
    // written here.
    BugOutLog(1, kBasketOrderStationSource, __LINE__, "CStreamingQuotesDlg::SendOrder() credit check failed: %s",
              e.what());
    // Both fields are set again because CheckOrders may have filled the text before it threw.
    answer.code = 0;
    answer.text = "no answer from the credit-limit server";
  }
  return answer;
}

BasketLocalCreditAnswer DocumentBasketOrderStation::CheckCreditLimit(const std::string &account,
                                                                     const dov::CreditCheckBatch &batch) {
  CustomerPositionCollection *positions = m_parts.positions ? m_parts.positions() : nullptr;
  BasketLocalCreditAnswer answer;
  // Without positions the answer goes back as constructed, so the defaults of
  // BasketLocalCreditAnswer decide what the caller sees.
  if (!positions)
    return answer;
  answer.code = positions->CheckCreditLimit(account.c_str(), &batch, answer.account, answer.message, false);
  return answer;
}

bool DocumentBasketOrderStation::IsEstablishingTrade(const std::string &account, const std::string &side,
                                                     int64_t quantity, const std::string &symbol) {
  CustomerPositionCollection *positions = m_parts.positions ? m_parts.positions() : nullptr;
  // Without positions this is false, which the caller cannot tell from a trade that establishes
  // nothing.
  return positions && positions->IsEstablishingTrade(account, side, quantity, symbol);
}

bool DocumentBasketOrderStation::OpenStockOrderBar(const std::string &side, const std::string &symbol, int32_t quantity,
                                                   const std::string &customer, const std::string &reference) {
  WindowOpener *windows = m_station.windows ? m_station.windows() : nullptr;
  // The && keeps Open from being called without an opener; both a missing opener and a refused
  // window end up as false and share the log line below.
  const bool opened =
      windows &&
      windows
          ->Open(kStockOrderBarWindowKind,
                 StockOrderBarFill{
                     .side = side, .symbol = symbol, .quantity = quantity, .account = customer, .reference = reference})
          .opened;
  if (!opened)
    BugOutLog(2, kBasketOrderStationSource, __LINE__, "CBarDoc::OpenStockOrderBar(%s %ld %s) no order bar opened",
              side.c_str(), static_cast<long>(quantity), symbol.c_str());
  return opened;
}

// This and the next method call their callback only if it is set, so an unset one counts as no.
bool DocumentBasketOrderStation::IsHouseDeskBranch() { return m_parts.houseDeskBranch && m_parts.houseDeskBranch(); }

bool DocumentBasketOrderStation::IsTarv6Available() { return m_parts.tarv6Available && m_parts.tarv6Available(); }

void DocumentBasketOrderStation::ReportTarv6Down(const std::string &text) {
  if (m_parts.reportTarv6Down)
    m_parts.reportTarv6Down(text);
}

} // namespace qel
