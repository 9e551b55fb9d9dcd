/*
 * Runs the baskets' modal dialogs for the desks and answers questions about baskets, accounts and
 * connections from the document's roles. A Run method builds its dialog on the stack, shows it
 * over the owner window if there is one, and copies the outcome into a plain result. The two
 * reprice dialogs are handed the desk itself, and through it can list baskets and hold one. The
 * basket engine is looked up anew for each request, and without it the lists are empty and no
 * order ticket opens.
 */
#include "app/tools/windows/BasketDialogsDesk.h"

#include "app/foundation/BranchOwnership.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/FoundationHost.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/transmission/BasketIds.h"
#include "app/positions/CreditServerState.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketDeskDocument.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {
constexpr const char *kBasketDialogsDeskSource = "BasketDialogsDesk.cpp";
} // namespace

// Null both when the document has no baskets and when they have no engine at the moment, so
// callers check the result each time and do not keep it.
DocumentBaskets *BasketDialogsDesk::Engine() const { return m_roles.baskets ? m_roles.baskets->Engine() : nullptr; }

// Finds an open order window by its title. False means that there is none and nothing was changed,
// so the caller can open one.
bool BasketDialogsDesk::RaiseBasketOrdersWindow() {
  plat::WindowRegistry &windows = m_services.windows();
  const plat::WindowId open = windows.FindByTitle(CBasketOrder::kTitle, true);
  if (!open)
    return false;
  // Shown as normal first, so that a minimized window is restored before it is brought to the top.
  windows.Show(open, plat::kSwShowNormal);
  windows.BringToTop(open);
  return true;
}

BasketOrderTicket BasketDialogsDesk::RunBasketOrder() {
  if (!Engine()) {
    BugOutLog(2, kBasketDialogsDeskSource, __LINE__, "CBasketOrder: no basket engine: basket order not sent");
    return {};
  }
  CBasketOrder ticket(m_services, BasketTicketRoles::Of(m_ticketView), &m_tickets);
  const int result = ticket.DoModal(m_owner ? m_owner() : 0);
  // A ticket closed any other way than its own buttons still gives back
  // what it holds.
  if (result != plat::kIdOk) {
    ticket.GiveBack();
    return {};
  }
  // Nothing is given back on this path: what the ticket holds stays held for the caller who gets
  // these values.
  BasketOrderTicket values = ticket.Ticket();
  values.result = result;
  return values;
}

// The common end of both reprice dialogs. OK without a chosen basket counts like a cancel: the
// choice goes back with its defaults, so a caller who sees kIdOk also has a basket.
BasketRepriceChoice BasketDialogsDesk::Choice(BasketRepriceDialog &dialog) {
  BasketRepriceChoice choice;
  if (dialog.DoModal(m_owner ? m_owner() : 0) != plat::kIdOk || !dialog.m_pBasket)
    return choice;
  choice.result = plat::kIdOk;
  choice.basket = dialog.m_pBasket;
  choice.priceBasis = dialog.m_strPriceBase;
  choice.up = dialog.m_bUp;
  choice.down = dialog.m_bDown;
  choice.cents = dialog.m_nCents;
  choice.percent = dialog.m_dPercent;
  choice.onClose = dialog.m_bOnClose;
  choice.confirmEach = dialog.m_bConfirmEach;
  return choice;
}

BasketRepriceChoice BasketDialogsDesk::RunChangeBasket() {
  CChangeBasket dialog(m_services, *this);
  return Choice(dialog);
}

BasketRepriceChoice BasketDialogsDesk::RunBackOutOfBasket() {
  CBackOutOfBasket dialog(m_services, *this);
  return Choice(dialog);
}

BackoutInstructionResult BasketDialogsDesk::RunBasketBackoutInstruction(bool locatedAllowed, bool locatedTicked) {
  CBasketBackoutInstruction dialog(m_services, locatedAllowed, locatedTicked);
  BackoutInstructionResult answer;
  answer.result = dialog.DoModal(m_owner ? m_owner() : 0);
  // The fields are filled in after a cancel too, so the result has to be checked first. Choice 0
  // is the short sale, and a tick for located counts only with it: choice 1 with the box ticked
  // gives located false.
  answer.sellShort = dialog.m_nChoice == 0;
  answer.located = answer.sellShort && dialog.m_bLocated;
  return answer;
}

MissingPriceResult BasketDialogsDesk::RunMissingPrice(const std::string &text, const std::string &priceText) {
  CMissingPrice dialog(m_services);
  dialog.m_strText = text;
  dialog.m_strPrice = priceText;
  MissingPriceResult answer;
  answer.result = dialog.DoModal(m_owner ? m_owner() : 0);
  if (answer.result != plat::kIdOk)
    return answer;
  const auto price = dov::ReadNonNegativePrice(dialog.m_strPrice, "missing price");
  // A price that cannot be read is logged, and the answer goes back with kIdOk but without a price
  // text. Callers have to look at both.
  if (!price) {
    BugOutLog(1, kBasketDialogsDeskSource, __LINE__, "CMissingPrice %s", price.error().Describe().c_str());
    return answer;
  }
  answer.priceText = dialog.m_strPrice;
  return answer;
}

// The entries carry plain pointers and take no reference. A caller who wants to keep a basket
// beyond the listing goes through HoldBasket.
std::vector<BasketChoiceListing> BasketDialogsDesk::ListBaskets() {
  std::vector<BasketChoiceListing> out;
  DocumentBaskets *engine = Engine();
  BasketCollection *collection = engine ? engine->Collection() : nullptr;
  if (!collection)
    return out;
  for (Basket *basket : CollectionBaskets(collection))
    if (basket)
      out.push_back({.basket = basket,
                     .branch = basket->GetBranch(),
                     .station = basket->GetStationId(),
                     .basketId = basket->GetBasketId(),
                     .date = basket->GetBasketDate(),
                     .percentDone = basket->GetPercentDone()});
  return out;
}

BasketSendView *BasketDialogsDesk::CurrentBasket() {
  DocumentBaskets *engine = Engine();
  return engine ? engine->Book().GetCurrentBasket() : nullptr;
}

bool BasketDialogsDesk::HoldBasket(BasketSendView &basket) {
  // Only a basket of the day's collection is listed; its own record takes
  // the reference.
  DocumentBaskets *engine = Engine();
  // Compares addresses, not ids, and does not read the basket passed in until it is found in the
  // collection. True means one reference was added, which the caller must release; false means
  // none was.
  for (Basket *held : CollectionBaskets(engine ? engine->Collection() : nullptr))
    if (held == &basket) {
      held->AddRef();
      return true;
    }
  return false;
}

bool BasketDialogsDesk::IsMyBranch(const std::string &branch) { return m_roles.branches.IsMyBranch(branch); }

bool BasketDialogsDesk::CanTradeAccount(const std::string &account) {
  return m_roles.document.CanTradeAccount(account);
}

bool BasketDialogsDesk::IsQuoteFeedConnected() {
  CStockQuoteProcessor *stock = m_roles.quotes.Stock();
  // No stock processor counts as not connected.
  return stock && stock->IsConnected();
}

// Reads the baskets' own row, which is off by default, and not the general ConfirmOrderTransmit
// row under Rir, which is on. Any value but 0 means yes.
bool BasketDialogsDesk::ConfirmOrderTransmit() { return ReadSetting(kBasketDeskConfirmEachOrderRow) != 0; }

// True means refused, so the caller must stop. A house desk branch passes without the credit
// server being asked; for other branches the outage is reported here, with the caller's text.
bool BasketDialogsDesk::RefuseWithoutCreditServer(const std::string &text) {
  if (IsHouseDeskBranch(m_roles.foundation.GetBranch()) || m_roles.credit.IsTarv6Available())
    return false;
  m_roles.credit.ReportTarv6Down(text);
  return true;
}

void BasketDialogsDesk::SubscribeBasketOrders(const BasketSendView &basket, const std::string &requester) {
  Securities *securities = m_roles.quotes.GetSecurities();
  if (!securities)
    return;
  const std::string id = basket.GetBasketId();
  const std::string branch = basket.GetBranch();
  DotOrderCollection &orders = m_roles.orders.MainOrders();
  for (int32_t i = 0; i < orders.GetOrderCount(); ++i) {
    DotOrder *order = orders.GetOrder(i);
    // Id and branch must both match, so an order with the same id in another branch is left out.
    if (!order || BasketOrListIdOf(*order) != id || order->GetBranch() != branch)
      continue;
    // Symbols are not gathered first: three orders for IBM ask for it three times under the same
    // requester.
    const std::string symbol = order->GetSymbol();
    if (!symbol.empty())
      securities->FindOrAdd(symbol, requester.c_str(), 0, false);
  }
}

} // namespace qel
