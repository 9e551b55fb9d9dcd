/*
 * Connects the scale order ticket to the station. Quotes and listening go to the shared
 * securities, limits and notices to the document, routes to the order appliers, and credit checks
 * and the station name to the spread ticket window, so scale orders use the same credit objects as
 * spread tickets. FindQuote can add a symbol to the securities, while ListenToQuote works only on
 * one that is already there.
 */
#include "app/ui/frame/FrameScaleOrder.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"

#include "app/document/BarDoc.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/trading/spreads/SpreadTicketViews.h"
#include "app/ui/frame/FrameSettings.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The source the ticket's security is asked for under.
constexpr const char *kScaleOrderSubscriber = "Scale Order";
constexpr NumberSettingRow kScaleOrderTabByDefaultRow =
    NumberRow("Rir", "TabByDefault", "1", frame_settings::kMin, frame_settings::kMax);

} // namespace

FrameScaleOrder::FrameScaleOrder(CBarDoc &doc, const FrameDocumentRoles &roles, SpreadTicketWindowView &spreads,
                                 const OrderEntryRoles &entry, UserNotifier *notifier)
    : m_doc(doc), m_roles(roles), m_spreads(spreads), m_entry(entry), m_notifier(notifier) {}

// Three of the settings are read from their rows at each call, where any value other than 0 means
// on. The label comes from the document's settings instead.
ScaleOrderSettings FrameScaleOrder::Settings() {
  return {.confirmEachOrder = ReadSetting(kBasketConfirmOrderTransmitRow) != 0,
          .tabByDefault = ReadSetting(kScaleOrderTabByDefaultRow) != 0,
          .showExtraCustomerField = ReadSetting(kShowExtraCustomerFieldRow) != 0,
          .extraCustomerLabel = m_roles.settings.extraCustDescription};
}

// Returned by value, so the ticket can change its list without touching the startup table.
std::vector<std::string> FrameScaleOrder::AccountChoices() { return m_roles.tables.customerChoices; }

std::vector<std::string> FrameScaleOrder::RouteNames() {
  std::vector<std::string> names;
  // Only the route names are taken, in the order the route table yields them.
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    names.push_back(name);
  return names;
}

void FrameScaleOrder::ListenToQuote(const std::string &symbol, plat::WindowId window, bool listen) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // No securities, an empty symbol or a zero window all end as null here and are ignored. Find
  // does not add, so listening to an unknown symbol has no effect until something such as
  // FindQuote has added it.
  Security *security = securities && !symbol.empty() && window ? securities->Find(symbol, 0) : nullptr;
  if (!security)
    return;
  if (listen)
    security->Advise(window, 0);
  else
    security->Unadvise(window, 0);
}

std::optional<ScaleOrderQuote> FrameScaleOrder::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // Unlike ListenToQuote this may add the symbol, asked for under the scale order's own source
  // name, so a first call can meet a security whose quote has not arrived yet.
  const Security *security =
      securities && !symbol.empty() ? securities->FindOrAdd(symbol, kScaleOrderSubscriber, 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  // The facts are taken once, so the last price, both midpoints and the previous close in the
  // answer belong to the same reading.
  const SecurityFacts facts = QuoteFactsOf(*security);
  // The midpoint is worked out for each side, so the ticket can switch between buy and sell
  // without asking again.
  return ScaleOrderQuote{.line = security->FormatQuoteLine(),
                         .tickState = security->GetTickDirection(),
                         .netChange = security->GetNetChange(),
                         .last = facts.last,
                         .roundedMidBuy = RoundedMidOf(facts, 'B'),
                         .roundedMidSell = RoundedMidOf(facts, 'S'),
                         .previousClose = facts.previousClose};
}

bool FrameScaleOrder::CheckShareLimit(int32_t total, bool &overridden, const std::string &side,
                                      const std::string &symbol, const std::string &priceText, const std::string &route,
                                      const std::string &text) {
  // The overridden flag is passed on by reference, so the document's check can change the caller's
  // own flag.
  return m_doc.CheckShareLimit(total, overridden, side, symbol, priceText, route, text, false);
}

bool FrameScaleOrder::CheckDollarLimits(double money, const std::string &side, int32_t total, const std::string &symbol,
                                        const std::string &priceText, const std::string &text) {
  return m_doc.CheckDollarLimits(money, side, total, symbol, priceText, text, false, "");
}

// Returned as a pointer, so the caller has to allow for null; the local credit below is a
// reference and is there at every call.
BatchCreditChecker *FrameScaleOrder::CreditServer() { return m_spreads.TicketCreditServer(); }

SpreadLocalCredit &FrameScaleOrder::LocalCredit() { return m_spreads.TicketLocalCredit(); }

std::string FrameScaleOrder::Station() { return m_spreads.TicketStation().GetStationId(); }

int FrameScaleOrder::MessageBox(const std::string &text, const std::string &caption, uint32_t kind) {
  // Without a notifier nothing is shown and the answer is kIdOk, whatever buttons the kind asks
  // for.
  return m_notifier ? m_notifier->MessageBox(text, caption, kind) : plat::kIdOk;
}

void FrameScaleOrder::SendNotice(const NoticeArgs &notice) { m_doc.SendNotice(notice); }

} // namespace qel
