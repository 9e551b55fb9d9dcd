#pragma once
// The Input settings page's station: the document's values of the page's
// settings (its settings value, the send path's price filter, the account
// checks' limits), the trader's customers' locate flags, the FX switch of
// the destinations, the main order bar, the order entry's view and the open
// point-and-click windows (by their note); the primary-exchange editor of
// its "Change Exchange" button.
#include <string>

#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/SettingsPageParts.h"

namespace qel {

class InputSettingsStation final : public InputPageView {
public:
  explicit InputSettingsStation(const SettingsPageParts &parts) : m_parts(parts) {}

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
  SettingsPageParts m_parts;
};

} // namespace qel
