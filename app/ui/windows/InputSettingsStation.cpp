/*
 * Connects the Input page to the running station. DocumentValues gathers the page's values from
 * the document settings and the account checks, and SetDocumentValues spreads them again over
 * both, plus the send path's own copy of the price filter. The remaining calls pass switches on to
 * the order bar and the point-and-click windows, or set a stock's primary exchange. The account
 * checks, the transmission and the main window may each be null, and their share of the work is
 * then left out.
 */
#include "app/ui/windows/InputSettingsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/SettingsMainWindow.h"
#include "app/ui/windows/SettingsPageDialogs.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

namespace {
constexpr const char *kInputSettingsSource = "InputSettingsStation";
// A longer symbol is cut to this length, not refused.
constexpr size_t kPrimaryExchangeSymbolMax = 64;
} // namespace

bool InputSettingsStation::FxTradingEnabled() { return m_parts.appliers.Destinations().IsFxTradingAllowed(); }

std::string InputSettingsStation::BaseCurrency() { return m_parts.station.Settings().baseCurrency; }

// Once a flag turns true it stays true for the rest of the walk. With no customers both come back
// false.
InputLocateCustomers InputSettingsStation::LocateCustomers() {
  InputLocateCustomers found;
  for (const auto &[account, record] : m_parts.appliers.Customers()) {
    found.selfLocate = found.selfLocate || record.selfLocate;
    found.inHouse = found.inHouse || record.inHouse;
    // Both answers are known, so further customers can't change the result.
    if (found.selfLocate && found.inHouse)
      break;
  }
  return found;
}

// Changes a security only when the dialog was answered, the symbol isn't blank and a security was
// obtained. Cancelling ends silently, a blank symbol with a message box, a missing security with a
// log line.
void InputSettingsStation::EditPrimaryExchange(plat::WindowId owner) {
  const std::optional<PrimaryExchangeAnswer> answer = m_parts.dialogs.AskPrimaryExchange(m_parts.services, owner);
  if (!answer)
    return;
  std::string symbol = answer->symbol;
  // Trimming comes before the cut, so leading blanks don't use up the length, and a symbol of
  // blanks alone is caught as empty below.
  TrimText(symbol);
  symbol = symbol.substr(0, kPrimaryExchangeSymbolMax);
  if (symbol.empty()) {
    // The dialog isn't shown again after this message; the user has to start over from the page.
    m_parts.services.prompt().MessageBox(owner, "No Symbol was Entered. Try again!", "QEL",
                                         plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  Securities *securities = m_parts.quotes.GetSecurities();
  // A missing securities collection and a lookup that yields nothing both give null here and share
  // the logged exit below.
  Security *security = securities ? securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security) {
    BugOutLog(1, kInputSettingsSource, __LINE__, "CBarDoc::EditPrimaryExchange() no security for %s", symbol.c_str());
    return;
  }
  // The security keeps one listing letter; the order senders read it as the
  // stock's primary exchange from now on.
  security->SetListingMarketOverride(answer->letter);
  BugOutLog(2, kInputSettingsSource, __LINE__, "CBarDoc::EditPrimaryExchange() %s listed on %c", symbol.c_str(),
            answer->letter);
}

InputDocumentValues InputSettingsStation::DocumentValues() {
  const DocumentSettings &s = m_parts.station.Settings();
  InputDocumentValues values;
  values.autoCancelOrChange = s.autoCancelOrChange;
  // Held as a number in the document: any nonzero value reads as on, and SetDocumentValues writes
  // it back as 1 or 0. showLocateOnReject works the same way.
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
  // The limits belong to the account checks, not to the document settings. Without checks the
  // struct's defaults stand: 10000 shares, 500000 for an order or assignment, 1000000 for FX, and
  // disallowAboveLimit off.
  if (const AccountChecks *checks = m_parts.checks) {
    const LimitSettings &limits = checks->Settings();
    values.disallowAboveLimit = limits.disallowAboveLimit;
    values.singleOrderLimit = limits.singleOrderLimit;
    values.singleOrderDollarLimit = limits.singleOrderDollarLimit;
    values.assignmentDollarLimit = limits.assignmentDollarLimit;
    values.fxDollarLimit = limits.fxDollarLimit;
  }
  return values;
}

// The document is written first and the main window told last, because its reload reads these
// values again; reloading earlier would pick up the old ones.
void InputSettingsStation::SetDocumentValues(const InputDocumentValues &values) {
  // A reference, so each assignment below changes the live document at once.
  DocumentSettings &s = m_parts.station.Settings();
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
  // The limits are replaced as a whole, not merged: a field added to LimitSettings but not named
  // here would fall back to its default on each apply.
  if (AccountChecks *checks = m_parts.checks)
    checks->Configure(LimitSettings{.singleOrderLimit = values.singleOrderLimit,
                                    .singleOrderDollarLimit = values.singleOrderDollarLimit,
                                    .assignmentDollarLimit = values.assignmentDollarLimit,
                                    .fxDollarLimit = values.fxDollarLimit,
                                    .disallowAboveLimit = values.disallowAboveLimit});
  // The send path's price filter is its own copy.
  if (OrderTransmission *transmission = m_parts.transmission) {
    // Works on a copy of the current settings and changes only the price filter fields, so that
    // Configure gets the other transmission settings back as they were.
    TransmissionSettings settings = transmission->Settings();
    settings.priceFilterOn = values.priceFilterOn;
    settings.disallowAbovePriceFilter = values.disallowAbovePriceFilter;
    settings.priceFilterRange = values.priceFilterRange;
    settings.priceFilterRangeOther = values.priceFilterRangeOther;
    settings.priceFilterRangePercent = values.priceFilterRangePercent;
    settings.priceFilterRangePercentOther = values.priceFilterRangePercentOther;
    transmission->Configure(std::move(settings));
  }
  // The order bar's view reads the document's values again.
  if (m_parts.mainWindow)
    m_parts.mainWindow->ReloadOrderEntrySettings();
}

void InputSettingsStation::SetTabByDefault(bool on) {
  if (m_parts.mainWindow)
    m_parts.mainWindow->SetBarTabByDefault(on);
}

// The windows are notified even when there is no main window; only the order bar's part depends on
// it.
void InputSettingsStation::SetExtraCustomerField(bool shown) {
  if (m_parts.mainWindow)
    m_parts.mainWindow->ShowBarExtraCustomerField(shown);
  // The open stock point-and-click windows read their settings again.
  m_parts.windows.NotifyKind(kStockPointNClickKind.text, WindowNote::kPointNClickSettingsChanged, "");
}

void InputSettingsStation::SetCompetingMarketMaker(bool on) {
  if (m_parts.mainWindow)
    m_parts.mainWindow->SetBarCompetingMarketMaker(on);
}

// Sends the same note as SetExtraCustomerField, but addressed to the option kind, so it isn't sent
// to the stock windows.
void InputSettingsStation::ReloadOptionPointNClicks() {
  m_parts.windows.NotifyKind(kOptionPointNClickKind.text, WindowNote::kPointNClickSettingsChanged, "");
}

} // namespace qel
