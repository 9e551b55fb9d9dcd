/*
 * Answers the scale order ticket's questions by handing each one to the role that knows: settings,
 * routes, quotes, limits, credit and boxes. Nothing is kept between calls except the roles
 * themselves. Roles that come as pointers are tested before use, so an absent one becomes an empty
 * list, no quote, a refused limit or an OK answer. A quote is read in one go on request, while
 * later changes reach the ticket as messages to its window.
 */
#include "app/trading/windows/ScaleOrderStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/RouterRecords.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/trading/windows/ImportSpreadCredit.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The source the ticket's security is asked for under.
constexpr const char *kScaleOrderSubscriber = "Scale Order";

} // namespace

// The two role bundles are copied, but the spreads and the credit ports are held as references and
// must outlive the station.
ScaleOrderStation::ScaleOrderStation(const StockTicketRoles &roles, SpreadTicketStation &spreads,
                                     ImportCreditPorts &credit, const OrderEntryRoles &entry)
    : m_roles(roles), m_spreads(spreads), m_credit(credit), m_entry(entry) {}

ScaleOrderSettings ScaleOrderStation::Settings() {
  return {.confirmEachOrder = ReadSetting(kStockTicketBasketConfirmRow) != 0,
          .tabByDefault = ReadSetting(kStockTicketTabByDefaultRow) != 0,
          .showExtraCustomerField = ReadSetting(kStockTicketShowExtraFieldRow) != 0,
          .extraCustomerLabel = m_roles.station.Settings().extraCustDescription};
}

std::vector<std::string> ScaleOrderStation::AccountChoices() {
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>();
}

std::vector<std::string> ScaleOrderStation::RouteNames() {
  std::vector<std::string> names;
  // Names go out unfiltered, in the order the routes are stored; leaving out those the ticket does
  // not offer is left to the caller.
  for (const auto &[name, destination] : m_roles.appliers.Appliers().Destinations().StockRoutes())
    names.push_back(name);
  return names;
}

void ScaleOrderStation::ListenToQuote(const std::string &symbol, plat::WindowId window, bool listen) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // Only looks the symbol up, whereas FindQuote may add it, so ask for the quote first. An unknown
  // or empty symbol or a zero window is passed over silently.
  Security *security = securities && !symbol.empty() && window ? securities->Find(symbol, 0) : nullptr;
  if (!security)
    return;
  // Both calls pass the same window and the same 0, so that a removal names the registration it is
  // meant to undo.
  if (listen)
    security->Advise(window, 0);
  else
    security->Unadvise(window, 0);
}

std::optional<ScaleOrderQuote> ScaleOrderStation::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, kScaleOrderSubscriber, 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  // The facts are taken once, so the last price, both midpoints and the previous close come from
  // the same reading.
  const SecurityFacts facts = QuoteFactsOf(*security);
  return ScaleOrderQuote{.line = security->FormatQuoteLine(),
                         .tickState = security->GetTickDirection(),
                         .netChange = security->GetNetChange(),
                         .last = facts.last,
                         .roundedMidBuy = RoundedMidOf(facts, 'B'),
                         .roundedMidSell = RoundedMidOf(facts, 'S'),
                         .previousClose = facts.previousClose};
}

bool ScaleOrderStation::CheckShareLimit(int32_t total, bool &overridden, const std::string &side,
                                        const std::string &symbol, const std::string &priceText,
                                        const std::string &route, const std::string &text) {
  // Without the limits' checks no series goes.
  return m_roles.checks &&
         m_roles.checks->CheckShareLimit(total, overridden, side, symbol, priceText, route, text, false);
}

bool ScaleOrderStation::CheckDollarLimits(double money, const std::string &side, int32_t total,
                                          const std::string &symbol, const std::string &priceText,
                                          const std::string &text) {
  // Absent checks refuse here too, as for the share limit: the null test comes first and yields
  // false without a call.
  return m_roles.checks && m_roles.checks->CheckDollarLimits(money, side, total, symbol, priceText, text, false, "");
}

BatchCreditChecker *ScaleOrderStation::CreditServer() { return m_credit.Server(); }

SpreadLocalCredit &ScaleOrderStation::LocalCredit() { return m_credit.Local(); }

std::string ScaleOrderStation::Station() { return m_spreads.GetStationId(); }

// The notifier is asked for at each box and never stored. Without one even a yes/no question is
// answered kIdOk, which is neither yes nor no.
int ScaleOrderStation::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  UserNotifier *notifier = m_roles.station.Notifier();
  return notifier ? notifier->MessageBox(text, caption, kind) : plat::kIdOk;
}

// Notices go through the transmission host, so they do not depend on the notifier that MessageBox
// needs.
void ScaleOrderStation::SendNotice(const NoticeArgs &notice) { m_roles.send.Host().SendNotice(notice); }

} // namespace qel
