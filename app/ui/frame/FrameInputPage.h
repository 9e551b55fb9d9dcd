#pragma once
// The Input settings page's view of the station: the document's values of
// the page's settings (its settings value, the send path's price filter, the
// account checks' limits), the trader's customers' locate flags, the FX
// switch of the destinations, the main order bar and the open
// point-and-click windows; the primary-exchange editor of its "Change
// Exchange" button.
#include <functional>
#include <string>

#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/windows/InputPage.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class AccountChecks;
class COptionPointNClickVector;
class COrderBar;
class CStockPointNClickVector;
class OrderTransmission;

// What start-up hands the page; each answers null once its part is gone.
struct FrameInputPageParts {
  std::function<COrderBar *()> orderBar;
  // The order bar's view reads the document's values again.
  std::function<void()> orderEntryChanged;
  std::function<CStockPointNClickVector *()> stockPointNClicks;
  std::function<COptionPointNClickVector *()> optionPointNClicks;
  std::function<AccountChecks *()> checks;
  std::function<OrderTransmission *()> transmission;
};

class FrameInputPage final : public InputPageView {
public:
  FrameInputPage(plat::WindowServices &services, const FrameDocumentRoles &roles, FrameInputPageParts parts)
      : m_services(services), m_roles(roles), m_parts(std::move(parts)) {}

  bool FxTradingEnabled() override;
  std::string BaseCurrency() override;
  InputLocateCustomers LocateCustomers() override;
  void EditPrimaryExchange(plat::WindowId owner) override;
  InputDocumentValues DocumentValues() override;
  void SetDocumentValues(const InputDocumentValues &values) override;
  void SetTabByDefault(bool on) override;
  void SetExtraCustomerField(bool shown) override;
  void SetCompetingMarketMaker(bool on) override;
  void ReloadOptionPointNClicks() override;

private:
  COrderBar *Bar() const { return m_parts.orderBar ? m_parts.orderBar() : nullptr; }

  plat::WindowServices &m_services;
  const FrameDocumentRoles m_roles;
  FrameInputPageParts m_parts;
};

} // namespace qel
