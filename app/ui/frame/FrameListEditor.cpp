/*
 * Answers the list editor and the list price change from one object, since both need the same
 * document, quotes and order entry links. Its methods ask the document, the session or the
 * settings at the time of the call and keep no answers of their own. The links for list commands
 * and dialogs may be null; then there is no current list, and the price prompts answer with a
 * cancel or a skip instead of a window. ConfirmOrder, Sender and SendMessageToRouter supply the
 * question, the identity and the send for an order.
 */
#include "app/ui/frame/FrameListEditor.h"

#include <algorithm>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSettings.h"
#include "app/document/OrderClassification.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/document/commands/ListCommands.h"
#include "app/foundation/FoundationHost.h"
#include "app/foundation/SymbolUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/tools/lists/ListBooks.h"
#include "app/trading/windows/OptionSymbolEntry.h"
#include "app/ui/context/OrderEntryView.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

FrameListEditor::FrameListEditor(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                 Links links)
    : m_services(services), m_doc(doc), m_roles(roles), m_links(std::move(links)) {}

// ---- the list editor

std::vector<std::string> FrameListEditor::TraderAccounts() { return m_roles.tables.customerChoices; }

std::string FrameListEditor::DefaultCustomer() { return m_roles.settings.defaultCustomer; }

std::string FrameListEditor::GetBranch() { return m_doc.GetBranch(); }

std::string FrameListEditor::StationId() { return m_roles.foundation.GetStationId(); }

// Asked of the session, whereas GetBranch asks the document, so the two are separate answers and
// one can't stand in for the other.
std::string FrameListEditor::LogonBranch() { return m_roles.session.GetBranch(); }

bool FrameListEditor::CanTradeAccount(const std::string &account) { return m_doc.CanTradeAccount(account); }

std::optional<StrategyTemplateList> FrameListEditor::StrategyTemplates() {
  return m_links.entry.strategies.StrategyTemplates();
}

Securities *FrameListEditor::GetSecurities() { return m_roles.quotes.GetSecurities(); }

LiztCollection *FrameListEditor::Lizts() { return m_roles.lists ? m_roles.lists->Lizts() : nullptr; }

LiztDollarLimit FrameListEditor::DollarLimit() {
  // A negative setting is raised to zero: -500 gives a limit of 0, while 25000 passes unchanged.
  return {.limit = std::max(0.0, m_roles.settings.basketDollarLimit),
          .disallowAboveLimit = m_roles.settings.basketDisallowAboveLimit != 0};
}

double FrameListEditor::RateToUsd(const std::string &currency) {
  return GetCurrencyConversionRate(&m_roles.foundation, currency, "USD", 0);
}

void FrameListEditor::MakeCurrentList(const std::string &branch, const std::string &station,
                                      const std::string &listId) {
  if (m_links.commands)
    m_links.commands->SetCurrentList(ListKey{.branch = branch, .station = station, .listId = listId});
}

std::optional<std::string> FrameListEditor::EnterOptionSymbol(plat::WindowId owner) {
  COptionSymbolEntry entry(m_services, m_links.kit, true);
  // The symbol is read from the entry object only after OK; any other way out gives nullopt, which
  // a caller can tell from an empty string.
  if (entry.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return entry.m_strOptionSymbol;
}

// ---- the price change

std::optional<ChangeLiztKey> FrameListEditor::CurrentList() {
  // Both the commands object and its current list may be absent, so the reference below is taken
  // only once both are known to exist.
  if (!m_links.commands || !m_links.commands->CurrentList())
    return std::nullopt;
  const ListKey &current = *m_links.commands->CurrentList();
  return ChangeLiztKey{.branch = current.branch, .station = current.station, .listId = current.listId};
}

bool FrameListEditor::IsMyBranch(const std::string &branch) { return m_roles.classification.IsMyBranch(branch); }

bool FrameListEditor::IsQuoteFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  // No stock processor counts as not connected.
  return stock && stock->IsConnected();
}

bool FrameListEditor::ConfirmEachOrderDefault() { return ReadSetting(kBasketConfirmOrderTransmitRow) != 0; }

bool FrameListEditor::ConfirmOrderTransmit() { return ReadSetting(kConfirmOrderTransmitRow) != 0; }

DotOrder *FrameListEditor::FindOrder(const std::string &key) { return m_roles.mainOrders.FindOrderByKey(key.c_str()); }

MissingPricesResult FrameListEditor::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                           const std::string &choice1, const std::string &choice2,
                                                           const std::string &choice3) {
  if (!m_links.dialogs) {
    // No dialog to ask with: the change is cancelled.
    MissingPricesResult cancelled;
    // The answer takes the form of a box closed with OK on its third choice, which is how the
    // caller learns of the cancel.
    cancelled.result = plat::kIdOk;
    cancelled.choice = 3;
    return cancelled;
  }
  return m_links.dialogs->RunMissingRTPricesAlert(text, title, choice1, choice2, choice3);
}

LimitEntryResult FrameListEditor::RunLimitEntry(const std::string &label) {
  if (m_links.dialogs)
    return m_links.dialogs->RunLimitEntry(label);
  // Without dialogs the entry is marked skipped, so the caller can tell it from a typed value.
  LimitEntryResult skipped;
  skipped.skipped = true;
  return skipped;
}

bool FrameListEditor::ConfirmOrder(const NewOrderRequest &request) {
  return m_links.entry.handOff.ConfirmTransmit(request);
}

RequestSender FrameListEditor::Sender() {
  // Trader and station come from the session but the branch from the document, the same one
  // GetBranch gives the editor.
  return {.traderId = m_roles.session.GetTraderName(),
          .station = m_roles.session.GetStationId(),
          .branch = m_doc.GetBranch(),
          .branches = {}};
}

int FrameListEditor::SendMessageToRouter(SendRequest request) { return m_doc.SendMessageToRouter(std::move(request)); }

} // namespace qel
