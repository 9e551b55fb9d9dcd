/*
 * Answers the Stock Order ticket's questions by passing each one to a role it was given and
 * turning the reply into the form the ticket expects. It keeps no ticket state: settings, routes
 * and quotes are looked up again on each call, so a change shows at the next one. Where a role or
 * the securities collection can be null, the ticket gets an empty list, false, 0 or no value
 * instead. Reading has side effects in two places: TicketSettings writes a row back, and the two
 * security lookups go through FindOrAdd.
 */
#include "app/trading/windows/StockOrderTicketStation.h"

#include <algorithm>

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/MinimumQuantityRoutes.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

// The ticket's own keys: the locate codes the trader used (shared with the
// point-and-click ticket), the extra-tags switch and the branches it opens
// for.
constexpr TextSettingRow kStockOrderExtendedLocatesRow = TextRow(kUserLocatesSection, kUserLocatesKey);
// With the default of 0 the extra-tags edit stays hidden even for a branch named in the next row.
constexpr NumberSettingRow kStockOrderExtendedTagsRow =
    NumberRow("Input", "ShowDovFixField", "0", stock_ticket_settings::kMin, stock_ticket_settings::kMax);
constexpr TextSettingRow kStockOrderExtendedTagBranchesRow = TextRow("Input", "DovFixFieldBranches", "BQZ|QWD");

} // namespace

// The roles and order-entry roles are copied into the station, but services is kept as a
// reference, so it must outlive the station.
StockOrderTicketStation::StockOrderTicketStation(const StockTicketRoles &roles, const OrderEntryRoles &orders,
                                                 plat::WindowServices &services,
                                                 std::function<void(bool)> enableOrderBar)
    : m_roles(roles), m_orders(orders), m_services(services), m_enableOrderBar(std::move(enableOrderBar)) {}

std::string StockOrderTicketStation::CustomerExtraEntryCode(const std::string &label) {
  return m_roles.send.Transmission().GetCustomerExtraEntryCode(label);
}

// Returns the prompt's own result, so the caller compares it with the button ids that its flags
// offer. The owner is 0, no window of the ticket's.
int StockOrderTicketStation::Ask(const std::string &text, const std::string &caption, uint32_t flags) {
  return m_services.prompt().MessageBox(0, text, caption, flags);
}

// The destination table takes its flags by position: basket is the second and child the third.
// Swapping the two would still compile and would resolve the route for the wrong kind of order.
std::string StockOrderTicketStation::ResolveRoute(const std::string &route, const std::string &symbol, bool basket,
                                                  bool child) {
  return m_roles.appliers.Appliers().Destinations().ResolveDestination(route, symbol,
                                                                       {false, basket, child, false, false});
}

std::string StockOrderTicketStation::UserLocates() { return ReadSetting(kStockOrderExtendedLocatesRow); }

// Replaces the whole stored text, so a caller adding one code must pass the earlier ones along
// with it.
void StockOrderTicketStation::SaveUserLocates(const std::string &codes) {
  WriteSetting(kStockOrderExtendedLocatesRow, codes);
}

bool StockOrderTicketStation::BlockWithNoLocateCode() { return m_roles.station.Settings().blockWithNoLocateCode; }

// The alphabet buffer must be filled before the key is made from it. It is built afresh on each
// call, so nothing is shared between keys here.
std::string StockOrderTicketStation::MakeTodayOrderKey(const std::string &symbol, const std::string &branch) {
  char alphabet[36];
  dov::InitOrderKeyAlphabet(alphabet);
  return dov::MakeTodayOrderKey(alphabet, symbol, branch);
}

void StockOrderTicketStation::Notify(const std::string &text) {
  m_services.prompt().MessageBox(0, text, "QEL", plat::kMbOk | plat::kMbIconWarning);
}

bool StockOrderTicketStation::SendRouterMessage(const std::string &text, const NewOrderRequest &request) {
  // The fields are read from a local copy, which leaves the caller's request untouched.
  NewOrderRequest copy = request;
  const std::string price = copy.GetPriceText();
  // The price travels twice, as text and as a number. A text that does not read as a price is not
  // refused here: the text goes out unchanged and the number goes as 0.
  const dov::NumberOr<double> number = dov::ReadPrice(price, "extra-tags order price");
  return m_roles.send.Transmission().SendMessageToRouter({.orderText = text,
                                                          .side = copy.GetSideText(),
                                                          .quantity = copy.GetQuantity(),
                                                          .symbol = copy.GetSymbol(),
                                                          .priceText = price,
                                                          .customer = copy.GetCustomer(),
                                                          .route = copy.GetRoute(),
                                                          .timeInForce = copy.GetTimeInForce(),
                                                          .branch = copy.GetBranch(),
                                                          .rateLimitFlag = 1,
                                                          .priceNumber = number ? *number : 0,
                                                          .creditCheck = true,
                                                          .limitCheck = true}) == 1;
}

StockOrderExtendedSettings StockOrderTicketStation::TicketSettings() {
  // The extra-tags edit is for the branches the setting names.
  const int tags = ReadSetting(kStockOrderExtendedTagsRow);
  // The value just read goes back to its row, so asking for the ticket's settings also writes one.
  WriteSetting(kStockOrderExtendedTagsRow, tags);
  // The logon branch must equal a listed name in full. With the default list and the switch at 1,
  // a logon of QWD gets the extra tags and a logon of QW does not.
  const std::vector<std::string> branches = SplitText(ReadSetting(kStockOrderExtendedTagBranchesRow), "|", true);
  const std::string logon = m_orders.accounts.GetBranch();
  return {.defaultStockSymbol = m_roles.station.Settings().defaultStockSymbol,
          .tabByDefault = ReadSetting(kStockTicketTabByDefaultRow) != 0,
          .competingMarketMaker = ReadSetting(kStockTicketCompetingMarketMakerRow),
          .showExtraField = ReadSetting(kStockTicketShowExtraFieldRow) != 0,
          .extraLabel = ReadSetting(kStockTicketExtraLabelRow),
          .showExtraTags = tags != 0 && std::find(branches.begin(), branches.end(), logon) != branches.end(),
          .upDownMode = m_roles.station.Settings().useUpDown};
}

std::vector<std::string> StockOrderTicketStation::RouteNames() {
  // DEFAULT is put first by hand and skipped in the loop, so it is listed once whether or not the
  // table holds it. A table of "", "ARC" and "DEFAULT" gives DEFAULT, ARC.
  std::vector<std::string> names{"DEFAULT"};
  for (const auto &[name, destination] : m_roles.appliers.Appliers().Destinations().StockRoutes())
    if (name != "DEFAULT" && !name.empty())
      names.push_back(name);
  return names;
}

std::vector<std::string> StockOrderTicketStation::CustomerChoices() {
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>();
}

std::optional<StockOrderExtendedQuote> StockOrderTicketStation::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  // FindOrAdd may create the security, so asking for a quote can start one for a symbol not held
  // before. Null covers both a missing collection and a symbol it does not return.
  const Security *security = securities ? securities->FindOrAdd(symbol, "Stock Order", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  // A price of zero or below means no price and becomes an empty optional, so the ticket cannot
  // mistake it for a quote: 0 gives none, 25.10 gives 25.10. The net change skips this test
  // because it may rightly be zero or negative.
  const auto price = [](double value) { return value > 0 ? std::optional<double>(value) : std::nullopt; };
  const SecurityFacts facts = QuoteFactsOf(*security);
  return StockOrderExtendedQuote{.line = security->FormatQuoteLine(),
                                 .tick = security->GetTickDirection(),
                                 .netChange = security->GetNetChange(),
                                 .last = price(facts.last),
                                 .bid = price(facts.bid),
                                 .ask = price(facts.ask)};
}

bool StockOrderTicketStation::RouteSupportsMinQuantity(const std::string &destination) {
  // The orders' table (the parent-order manager declares a second form).
  const auto supports = static_cast<bool (*)(std::string)>(&qel::RouteSupportsMinQuantity);
  return supports(destination);
}

// False means either that there is no hot-key role or that the role did not send.
bool StockOrderTicketStation::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return m_roles.hotKeys && m_roles.hotKeys->SendHotKeyOrder(key, symbol);
}

int StockOrderTicketStation::HotKeyKind(const std::string &key) {
  return m_roles.defaults ? m_roles.defaults->HotKeyKind(key) : 0;
}

const Security *StockOrderTicketStation::HotKeySecurity(const std::string &symbol) {
  // The ticket's own security: the one its quote line follows.
  Securities *securities = m_roles.quotes.GetSecurities();
  // Uses the same arguments as FindQuote, so both reach the same security for a symbol.
  return securities ? securities->FindOrAdd(symbol, "Stock Order", 0, false) : nullptr;
}

// The flag is turned round: a shown ticket disables the order bar and a hidden one enables it. The
// test matters because calling an empty std::function throws.
void StockOrderTicketStation::TicketShown(bool shown) {
  if (m_enableOrderBar)
    m_enableOrderBar(!shown);
}

} // namespace qel
