#include "app/ui/frame/FrameInputPage.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/log/BugOut.h"

namespace qel {

bool FrameInputPage::FxTradingEnabled() { return m_roles.appliers.Destinations().IsFxTradingAllowed(); }

std::string FrameInputPage::BaseCurrency() { return m_roles.settings.baseCurrency; }

InputLocateCustomers FrameInputPage::LocateCustomers() {
  InputLocateCustomers found;
  for (const auto &[account, record] : m_roles.appliers.Customers()) {
    found.selfLocate = found.selfLocate || record.selfLocate;
    found.inHouse = found.inHouse || record.inHouse;
    if (found.selfLocate && found.inHouse)
      break;
  }
  return found;
}

void FrameInputPage::EditPrimaryExchange(plat::WindowId) {
  BugOutLog(2, "FrameInputPage", __LINE__, "CPageInput: the station offers no primary-exchange editor yet");
}

InputDocumentValues FrameInputPage::DocumentValues() {
  const DocumentSettings &s = m_roles.settings;
  InputDocumentValues values;
  values.autoCancelOrChange = s.autoCancelOrChange;
  values.routeAwayByDefault = s.routeAwayByDefault != 0;
  values.quantityCalc = s.quantityCalc;
  values.firm = s.firm;
  values.priceFilterOn = s.priceFilterOn;
  values.disallowAbovePriceFilter = s.disallowAbovePriceFilter;
  values.priceFilterRange = s.priceFilterRange;
  values.priceFilterRangeOther = s.priceFilterRangeOther;
  values.priceFilterRangePercent = s.priceFilterRangePercent;
  values.priceFilterRangePercentOther = s.priceFilterRangePercentOther;
  values.blockWithNoLocateCode = s.blockWithNoLocateCode;
  values.showLocateOnReject = s.showLocateOnReject != 0;
  if (const AccountChecks *checks = m_parts.checks ? m_parts.checks() : nullptr) {
    const LimitSettings &limits = checks->Settings();
    values.disallowAboveLimit = limits.disallowAboveLimit;
    values.singleOrderLimit = limits.singleOrderLimit;
    values.singleOrderDollarLimit = limits.singleOrderDollarLimit;
    values.assignmentDollarLimit = limits.assignmentDollarLimit;
    values.fxDollarLimit = limits.fxDollarLimit;
  }
  return values;
}

void FrameInputPage::SetDocumentValues(const InputDocumentValues &values) {
  DocumentSettings &s = m_roles.settings;
  s.autoCancelOrChange = values.autoCancelOrChange;
  s.routeAwayByDefault = values.routeAwayByDefault ? 1 : 0;
  s.quantityCalc = values.quantityCalc;
  s.firm = values.firm;
  s.priceFilterOn = values.priceFilterOn;
  s.disallowAbovePriceFilter = values.disallowAbovePriceFilter;
  s.priceFilterRange = values.priceFilterRange;
  s.priceFilterRangeOther = values.priceFilterRangeOther;
  s.priceFilterRangePercent = values.priceFilterRangePercent;
  s.priceFilterRangePercentOther = values.priceFilterRangePercentOther;
  s.blockWithNoLocateCode = values.blockWithNoLocateCode;
  s.showLocateOnReject = values.showLocateOnReject ? 1 : 0;
  if (AccountChecks *checks = m_parts.checks ? m_parts.checks() : nullptr)
    checks->Configure(LimitSettings{.singleOrderLimit = values.singleOrderLimit,
                                    .singleOrderDollarLimit = values.singleOrderDollarLimit,
                                    .assignmentDollarLimit = values.assignmentDollarLimit,
                                    .fxDollarLimit = values.fxDollarLimit,
                                    .disallowAboveLimit = values.disallowAboveLimit});
  // The send path's price filter is its own copy.
  if (OrderTransmission *transmission = m_parts.transmission ? m_parts.transmission() : nullptr) {
    TransmissionSettings settings = transmission->Settings();
    settings.priceFilterOn = values.priceFilterOn;
    settings.disallowAbovePriceFilter = values.disallowAbovePriceFilter;
    settings.priceFilterRange = values.priceFilterRange;
    settings.priceFilterRangeOther = values.priceFilterRangeOther;
    settings.priceFilterRangePercent = values.priceFilterRangePercent;
    settings.priceFilterRangePercentOther = values.priceFilterRangePercentOther;
    transmission->Configure(std::move(settings));
  }
  if (m_parts.orderEntryChanged)
    m_parts.orderEntryChanged();
}

void FrameInputPage::SetTabByDefault(bool on) {
  if (COrderBar *bar = Bar())
    bar->SetTabByDefault(on);
}

void FrameInputPage::SetExtraCustomerField(bool shown) {
  if (COrderBar *bar = Bar())
    bar->Show(COrderBar::kExtraInfo, shown);
  if (CStockPointNClickVector *windows = m_parts.stockPointNClicks ? m_parts.stockPointNClicks() : nullptr)
    for (CStockPointNClick *window : windows->Windows())
      window->LoadSettings();
}

void FrameInputPage::SetCompetingMarketMaker(bool on) {
  COrderBar *bar = Bar();
  if (!bar)
    return;
  bar->Show(COrderBar::kCompetingMarketMaker, on);
  bar->SetChecked(COrderBar::kCompetingMarketMaker, on);
  bar->m_nCompetingMarketMaker = on ? 1 : 0;
  bar->m_nCompetingMarketMakerDefault = on ? 1 : 0;
}

void FrameInputPage::ReloadOptionPointNClicks() {
  // The option windows read the option defaults when they make a ticket;
  // what they show is built again.
  if (COptionPointNClickVector *windows = m_parts.optionPointNClicks ? m_parts.optionPointNClicks() : nullptr)
    windows->RefreshAll();
}

} // namespace qel
