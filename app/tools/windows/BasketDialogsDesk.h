#pragma once
// The dialogs of the document's basket commands, answered by the baskets'
// window area: the basket order ticket, the change and back-out dialogs over the day's
// baskets, the back-out instruction and the missing price.
#include <functional>
#include <string>
#include <vector>

#include "app/orders/transmission/BasketModel.h"
#include "app/tools/windows/BasketDeskRoles.h"
#include "app/tools/windows/BasketOrder.h"
#include "app/tools/windows/BasketRepriceDialogs.h"
#include "app/tools/windows/BasketTicketDesk.h"
#include "platform/core/Types.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class DocumentBaskets;

class BasketDialogsDesk final : public BasketDialogs, public BasketChoiceView {
public:
  // `owner` gives the window the dialogs are modal to (0: none yet).
  BasketDialogsDesk(plat::WindowServices &services, const BasketDeskRoles &roles, std::function<plat::WindowId()> owner)
      : m_services(services), m_roles(roles), m_owner(std::move(owner)), m_ticketView(roles) {}

  // The one basket order ticket, which the analysis window reloads.
  BasketTicketWindows &Tickets() { return m_tickets; }

  // ---- BasketDialogs
  bool RaiseBasketOrdersWindow() override;
  // The ticket's values after OK; its basket comes with the send's
  // reference.
  BasketOrderTicket RunBasketOrder() override;
  // A chosen basket comes with a reference of its own for the caller.
  BasketRepriceChoice RunChangeBasket() override;
  BasketRepriceChoice RunBackOutOfBasket() override;
  BackoutInstructionResult RunBasketBackoutInstruction(bool locatedAllowed, bool locatedTicked) override;
  // Cancel, or a text that is no price, leaves the price empty: not sent.
  MissingPriceResult RunMissingPrice(const std::string &text, const std::string &priceText) override;

  // ---- BasketChoiceView
  std::vector<BasketChoiceListing> ListBaskets() override;
  BasketSendView *CurrentBasket() override;
  bool HoldBasket(BasketSendView &basket) override;
  bool IsMyBranch(const std::string &branch) override;
  bool CanTradeAccount(const std::string &account) override;
  bool IsQuoteFeedConnected() override;
  bool ConfirmOrderTransmit() override;
  bool RefuseWithoutCreditServer(const std::string &text) override;
  void SubscribeBasketOrders(const BasketSendView &basket, const std::string &requester) override;

private:
  DocumentBaskets *Engine() const;
  BasketRepriceChoice Choice(BasketRepriceDialog &dialog);

  plat::WindowServices &m_services;
  const BasketDeskRoles m_roles;
  std::function<plat::WindowId()> m_owner;
  BasketTicketDesk m_ticketView;
  BasketTicketWindows m_tickets;
};

} // namespace qel
