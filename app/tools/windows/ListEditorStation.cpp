/*
 * Answers what the list editor and the list price change ask by passing each question to a
 * document role in m_roles or to a frame view in m_links. The station keeps no list, order or
 * account state of its own, so an answer reflects the role at the moment of the call. Where a
 * list, current-list, strategy, hand-off or dialog pointer is null, the methods fall back to an
 * empty optional, a null pointer, a refusal or a ready-made cancelled or skipped result.
 */
#include "app/tools/windows/ListEditorStation.h"

#include <algorithm>
#include <utility>

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/LogonBranch.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/tools/lists/CurrentListChoice.h"
#include "app/tools/lists/ListBooks.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/ui/context/OrderEntryView.h"

namespace qel {

namespace {

// Read when a change runs, so that a change in the settings holds at the
// next.
constexpr int64_t kListEditorFlagMin = -2147483647;
// The range is symmetric about zero, so the lowest 32-bit value, -2147483648, lies outside it.
constexpr int64_t kListEditorFlagMax = 2147483647;
// Both rows use the key name ConfirmOrderTransmit but in different sections, Basket and Rir, so
// ConfirmEachOrderDefault and ConfirmOrderTransmit answer independently of each other.
constexpr NumberSettingRow kListEditorBasketConfirmRow =
    NumberRow("Basket", "ConfirmOrderTransmit", "0", kListEditorFlagMin, kListEditorFlagMax);
constexpr NumberSettingRow kListEditorConfirmRow =
    NumberRow("Rir", "ConfirmOrderTransmit", "1", kListEditorFlagMin, kListEditorFlagMax);

} // namespace

// Roles and Links hold references and plain pointers, so the station owns nothing it is given; all
// of it must outlive the station.
ListEditorStation::ListEditorStation(plat::WindowServices &services, Roles roles, Links links)
    : m_services(services), m_roles(roles), m_links(std::move(links)) {}

// ---- the list editor

std::vector<std::string> ListEditorStation::TraderAccounts() { return m_roles.customers.GetCustomerChoices(); }

std::string ListEditorStation::DefaultCustomer() { return m_roles.station.Settings().defaultCustomer; }

std::string ListEditorStation::GetBranch() { return m_roles.foundation.GetBranch(); }

std::string ListEditorStation::StationId() { return m_roles.foundation.GetStationId(); }

std::string ListEditorStation::LogonBranch() { return m_roles.logon.LogonBranch(); }

bool ListEditorStation::CanTradeAccount(const std::string &account) { return m_roles.rights.CanTradeAccount(account); }

// Without the order bar's strategies the answer is nullopt, not an empty list of templates.
std::optional<StrategyTemplateList> ListEditorStation::StrategyTemplates() {
  return m_links.strategies ? m_links.strategies->StrategyTemplates() : std::nullopt;
}

Securities *ListEditorStation::GetSecurities() { return m_roles.quotes.GetSecurities(); }

LiztCollection *ListEditorStation::Lizts() { return m_roles.lists ? m_roles.lists->Lizts() : nullptr; }

// A negative limit counts as 0: -500 gives 0, while 250000 stays as it is. Any nonzero flag value
// turns the block above the limit on.
LiztDollarLimit ListEditorStation::DollarLimit() {
  const DocumentSettings &settings = m_roles.station.Settings();
  return {.limit = std::max(0.0, settings.basketDollarLimit),
          .disallowAboveLimit = settings.basketDisallowAboveLimit != 0};
}

double ListEditorStation::RateToUsd(const std::string &currency) {
  return GetCurrencyConversionRate(&m_roles.foundation, currency, "USD", 0);
}

void ListEditorStation::MakeCurrentList(const std::string &branch, const std::string &station,
                                        const std::string &listId) {
  // Without a current-list role the request is dropped and the caller is not told.
  if (m_roles.current)
    m_roles.current->SetCurrentList(ListKey{.branch = branch, .station = station, .listId = listId});
}

std::optional<std::string> ListEditorStation::EnterOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_links.kit, true);
  // The dialog is modal, so the call returns once it is answered. Anything but OK, such as closing
  // it, gives nullopt.
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

// ---- the price change

std::optional<ChangeLiztKey> ListEditorStation::CurrentList() {
  // Both the role and the choice inside it may be missing; the dereference below relies on this
  // test.
  if (!m_roles.current || !m_roles.current->CurrentList())
    return std::nullopt;
  const ListKey &current = *m_roles.current->CurrentList();
  return ChangeLiztKey{.branch = current.branch, .station = current.station, .listId = current.listId};
}

bool ListEditorStation::IsMyBranch(const std::string &branch) { return m_roles.branches.IsMyBranch(branch); }

bool ListEditorStation::IsQuoteFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  // A missing stock processor counts as not connected.
  return stock && stock->IsConnected();
}

bool ListEditorStation::ConfirmEachOrderDefault() { return ReadSetting(kListEditorBasketConfirmRow) != 0; }

bool ListEditorStation::ConfirmOrderTransmit() { return ReadSetting(kListEditorConfirmRow) != 0; }

DotOrder *ListEditorStation::FindOrder(const std::string &key) {
  return m_roles.orders.MainOrders().FindOrderByKey(key.c_str());
}

MissingPricesResult ListEditorStation::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                             const std::string &choice1, const std::string &choice2,
                                                             const std::string &choice3) {
  if (!m_links.dialogs) {
    // No dialog to ask with: the change is cancelled.
    MissingPricesResult cancelled;
    // The cancel is carried by choice 3, not by the result, which reads kIdOk as if the alert had
    // been answered.
    cancelled.result = plat::kIdOk;
    cancelled.choice = 3;
    return cancelled;
  }
  return m_links.dialogs->RunMissingRTPricesAlert(text, title, choice1, choice2, choice3);
}

LimitEntryResult ListEditorStation::RunLimitEntry(const std::string &label) {
  if (m_links.dialogs)
    return m_links.dialogs->RunLimitEntry(label);
  // With no dialog to type a limit in, the skipped flag tells the caller that no limit was
  // entered.
  LimitEntryResult skipped;
  skipped.skipped = true;
  return skipped;
}

bool ListEditorStation::ConfirmOrder(const NewOrderRequest &request) {
  // Without the order bar's hand-off the answer is false, so a missing view never passes for a
  // confirmation.
  return m_links.handOff && m_links.handOff->ConfirmTransmit(request);
}

RequestSender ListEditorStation::Sender() {
  // Read from the foundation at each call, so a request carries the trader, station and branch of
  // that moment; the list of branches stays empty.
  return {.traderId = m_roles.foundation.GetTraderName(),
          .station = m_roles.foundation.GetStationId(),
          .branch = m_roles.foundation.GetBranch(),
          .branches = {}};
}

int ListEditorStation::SendMessageToRouter(SendRequest request) {
  return m_roles.send.Transmission().SendMessageToRouter(std::move(request));
}

} // namespace qel
