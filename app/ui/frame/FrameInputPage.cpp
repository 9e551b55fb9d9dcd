/*
 * Carries order-entry settings between the Input settings page and the objects that act on them.
 * The order bar, account checks, send path and point-and-click windows are fetched through getters
 * at each use, so a getter that is unset or answers null simply drops that part of the work.
 * DocumentValues gathers one struct for the page, and SetDocumentValues spreads an edited one back
 * over the settings, the checks and the send path before it signals the order entry view. The
 * remaining setters push single choices straight into open windows.
 */
#include "app/ui/frame/FrameInputPage.h"

#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/TransmitOrder.h"
#include "app/ui/windows/OrderBar.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {
constexpr const char *kFrameInputPageSource = "FrameInputPage";
constexpr size_t kPrimaryExchangeSymbolMax = 64;
} // namespace

bool FrameInputPage::FxTradingEnabled() { return m_roles.appliers.Destinations().IsFxTradingAllowed(); }

std::string FrameInputPage::BaseCurrency() { return m_roles.settings.baseCurrency; }

// ORs each flag over the customer table, so true means that some customer has it, not that one
// customer has both: one with selfLocate and another with inHouse set both flags. An empty table
// leaves the struct's defaults.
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

void FrameInputPage::EditPrimaryExchange(plat::WindowId owner) {
  CPrimaryExchangeDlg dialog(m_services);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return;
  std::string symbol = dialog.m_symbol;
  // Blanks are trimmed before the cut, so leading ones don't use up the 64 characters kept. The
  // empty test comes after both, which makes an entry of blanks alone count as no symbol.
  TrimText(symbol);
  symbol = symbol.substr(0, kPrimaryExchangeSymbolMax);
  if (symbol.empty()) {
    m_services.prompt().MessageBox(owner, "No Symbol was Entered. Try again!", "QEL",
                                   plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  // A missing securities table and a failed lookup both end as null, so the single test below
  // covers them.
  Securities *securities = m_roles.quotes.GetSecurities();
  Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security) {
    BugOutLog(1, kFrameInputPageSource, __LINE__, "CBarDoc::EditPrimaryExchange() no security for %s", symbol.c_str());
    return;
  }
  // The security keeps one listing letter; the order senders read it as the
  // stock's primary exchange from now on.
  security->SetListingMarketOverride(dialog.m_letter);
  BugOutLog(2, kFrameInputPageSource, __LINE__, "CBarDoc::EditPrimaryExchange() %s listed on %c", symbol.c_str(),
            dialog.m_letter);
}

// Builds the page's copy from the document settings and, when present, the account checks' limits.
// Without checks the five limit fields keep InputDocumentValues' own defaults.
InputDocumentValues FrameInputPage::DocumentValues() {
  const DocumentSettings &s = m_roles.settings;
  InputDocumentValues values;
  values.autoCancelOrChange = s.autoCancelOrChange;
  // Settings hold this as a number and the page as a bool: any nonzero value reads as true, and
  // SetDocumentValues writes true back as 1.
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
    // Works on a copy of the current settings and changes six price filter fields, so whatever
    // else TransmissionSettings holds goes back to Configure as it was.
    TransmissionSettings settings = transmission->Settings();
    settings.priceFilterOn = values.priceFilterOn;
    settings.disallowAbovePriceFilter = values.disallowAbovePriceFilter;
    settings.priceFilterRange = values.priceFilterRange;
    settings.priceFilterRangeOther = values.priceFilterRangeOther;
    settings.priceFilterRangePercent = values.priceFilterRangePercent;
    settings.priceFilterRangePercentOther = values.priceFilterRangePercentOther;
    transmission->Configure(std::move(settings));
  }
  // Signalled last because the view reads the document's values again; an earlier call would let
  // it pick up the old ones.
  if (m_parts.orderEntryChanged)
    m_parts.orderEntryChanged();
}

void FrameInputPage::SetTabByDefault(bool on) {
  if (COrderBar *bar = Bar())
    bar->SetTabByDefault(on);
}

// Only the order bar is given the flag; the open stock windows receive no value and are just told
// to load their settings again.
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
  // The field's visibility, its check mark, the current value and the default all follow the one
  // flag, so turning it off hides the field and also clears its value to 0.
  bar->Show(COrderBar::kCompetingMarketMaker, on);
  bar->SetChecked(COrderBar::kCompetingMarketMaker, on);
  bar->m_nCompetingMarketMaker = on ? 1 : 0;
  bar->m_nCompetingMarketMakerDefault = on ? 1 : 0;
}

void FrameInputPage::ReloadOptionPointNClicks() {
  if (COptionPointNClickVector *windows = m_parts.optionPointNClicks ? m_parts.optionPointNClicks() : nullptr)
    for (COptionPointNClick *window : windows->Windows())
      window->LoadSettings();
}

} // namespace qel
