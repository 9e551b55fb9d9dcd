/*
 * Declares the adapter through which a basket ticket reads and asks its station without knowing
 * the roles behind it. Its overrides are grouped by the interface they answer, and they all work
 * from one bundle of roles fixed at construction.
 */
#pragma once
// The basket order ticket's view of the station: the document's settings,
// customers, routes, credit gate and booth questions, the basket engine's
// templates and day's baskets, and the quotes.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/windows/BasketDeskRoles.h"
#include "app/tools/windows/BasketOrder.h"

namespace qel {

class DocumentBaskets;

class BasketTicketDesk final : public BasketTicketView {
public:
  // The bundle is copied, but the roles it points to are not, so they must outlive this object.
  explicit BasketTicketDesk(const BasketDeskRoles &roles) : m_roles(roles) {}

  // BasketTicketStation
  BasketTicketSettings Settings() override;
  std::string GetBranch() override;
  bool CanTradeAccount(const std::string &account) override;
  std::vector<std::string> CustomerChoices() override;
  std::optional<BasketOrderCustomer> FindOrAddCustomer(const std::string &account) override;
  std::optional<std::string> DefaultCustomerOverride(const std::string &symbol) override;
  void AddCustomerToLists(const std::string &account) override;
  bool IsAfterMarketClose() override;
  bool RefuseWithoutCreditServer(const std::string &text) override;
  std::string AskBoothRouting(std::string &floor, std::string &message) override;
  std::string StoredBasketId() override;
  std::string StoredBasketDate() override;
  // BasketTicketMarket
  std::vector<std::shared_ptr<const BasketTemplate>> Templates() override;
  // These are raw pointers, so the ticket must not keep them past the life of the baskets.
  std::vector<Basket *> Baskets() override;
  std::shared_ptr<const BasketTemplate> CurrentTemplate() override;
  Basket *CurrentBasket() override;
  Basket *CreateFromTemplate(const std::shared_ptr<const BasketTemplate> &basketTemplate, const std::string &branch,
                             double units) override;
  std::vector<std::string> RouteNames() override;
  std::string ResolveDestination(const std::string &route, const std::string &symbol,
                                 BasketTicketRouteUse use) override;
  bool IsQuoteFeedConnected() override;
  Securities *GetSecurities() override;
  double CurrencyRate(const std::string &from, const std::string &to) override;
  std::string BaseCurrency() override;

private:
  // The one way to the basket engine, which may be null; a new basket method should go through it
  // and test the result.
  DocumentBaskets *Engine() const;

  // Being const, the roles cannot be switched later; another document needs another desk.
  const BasketDeskRoles m_roles;
};

} // namespace qel
