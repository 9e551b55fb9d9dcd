/*
 * Answers the stock order bars' questions and carries out their actions by passing them to the
 * document's roles, the window services and the collaborators handed over later by setters.
 * Settings, routes and quotes are asked for again at each call rather than kept here. Optional
 * roles that are absent give an empty list, zero, false or no quote instead of an error. A linked
 * bar gets its parent through LinkParent, which fills the facts once and returns an object that
 * looks up the balance and price by key.
 */
#include "app/trading/windows/StockOrderBarsStation.h"

#include "app/foundation/CustomerChoices.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/foundation/StockWindowDefaults.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/windows/ChildOrderTicketView.h"
#include "app/ui/context/PointNClickOpening.h"
#include "app/ui/context/WindowArea.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

constexpr const char *kStockOrderBarsStationSource = "StockOrderBarsStation.cpp";

// The bars' own keys and the side edit's tab switch.
inline constexpr NumberSettingRow kStockOrderBarInitialQuantityRow =
    NumberRow("StockOrderBar", "InitialQuantity", "500", 0, stock_ticket_settings::kMax);
inline constexpr NumberSettingRow kStockOrderBarAlwaysOnTopRow =
    NumberRow("StockOrderBar", "AlwaysOnTop", "0", stock_ticket_settings::kMin, stock_ticket_settings::kMax);

// A linked bar's parent, found again by its key at every use: a parent
// that is gone has no room and takes no child.
class StockOrderBarsParent final : public StockOrderBarParent {
public:
  // Looks nothing up yet and holds the parents by reference, so this object must not outlive the
  // ChildTicketParents it was made from.
  StockOrderBarsParent(ChildTicketParents &parents, std::string key) : m_parents(parents), m_key(std::move(key)) {}
  int64_t AvailableQuantity() override {
    const std::optional<ChildParentFacts> facts = m_parents.FindParent(m_key);
    return facts ? facts->balance : 0;
  }
  std::string PriceText() override {
    const std::optional<ChildParentFacts> facts = m_parents.FindParent(m_key);
    return facts ? facts->priceText : std::string();
  }
  bool IsPriceOutside(const std::string &priceText) override {
    return m_parents.IsPriceOutsideParent(m_key, priceText, "");
  }
  // Only a positive answer counts as sent; zero and negative answers both come back as false.
  bool SendChild(SlaveOrderParams &params) override { return m_parents.SendChild(m_key, params) > 0; }

private:
  ChildTicketParents &m_parents;
  std::string m_key;
};

} // namespace

std::unique_ptr<StockOrderBarParent> StockOrderBarsStation::LinkParent(const std::string &key,
                                                                       StockOrderBarParentFacts &facts) {
  // No parents set, an unknown key and an option parent all end the same way: null is returned and
  // the caller's facts stay untouched.
  const std::optional<ChildParentFacts> parent = m_parents ? m_parents->FindParent(key) : std::nullopt;
  if (!parent || parent->option)
    return nullptr;
  // A snapshot taken when the link is made. Later changes of balance and price are seen only
  // through the returned object, which searches by key at each call.
  facts = {.key = parent->key,
           .side = parent->side,
           .cover = parent->cover,
           .symbol = parent->symbol,
           .account = parent->account,
           .priceText = parent->priceText};
  return std::make_unique<StockOrderBarsParent>(*m_parents, key);
}

StockOrderBarsStation::StockOrderBarsStation(const StockTicketRoles &roles, const OrderEntryRoles &orders,
                                             plat::WindowServices &services)
    : m_roles(roles), m_orders(orders), m_services(services) {}

StockOrderBarSettings StockOrderBarsStation::BarSettings() {
  StockOrderBarSettings settings;
  settings.initialQuantity = ReadSetting(kStockOrderBarInitialQuantityRow);
  settings.alwaysOnTop = ReadSetting(kStockOrderBarAlwaysOnTopRow) != 0;
  settings.showExtraField = ReadSetting(kStockTicketShowExtraFieldRow) != 0;
  settings.extraLabel = ReadSetting(kStockTicketExtraLabelRow);
  settings.tabByDefault = ReadSetting(kStockTicketTabByDefaultRow) != 0;
  // The first entry by label; none when the setting holds none.
  const std::optional<CustomerExtraEntry> entry =
      m_roles.defaults ? m_roles.defaults->FirstCustomerExtraEntry() : std::nullopt;
  // Without an entry only the label is cleared; entryType keeps the value a new
  // StockOrderBarSettings starts with.
  if (!entry) {
    settings.entryLabel.clear();
  } else {
    settings.entryLabel = entry->label;
    settings.entryType = entry->type;
  }
  return settings;
}

// DEFAULT is put first by hand and skipped in the loop, so it appears once even when the
// destination table holds it too: a table of A, DEFAULT, B gives DEFAULT, A, B.
std::vector<std::string> StockOrderBarsStation::RouteNames() {
  std::vector<std::string> names{"DEFAULT"};
  for (const auto &[name, destination] : m_roles.appliers.Appliers().Destinations().StockRoutes())
    if (name != "DEFAULT")
      names.push_back(name);
  return names;
}

std::vector<std::string> StockOrderBarsStation::CustomerChoices() {
  return m_roles.choices ? m_roles.choices->GetCustomerChoices() : std::vector<std::string>();
}

std::string StockOrderBarsStation::CustomerExtraEntryCode(const std::string &label) {
  return m_roles.send.Transmission().GetCustomerExtraEntryCode(label);
}

int StockOrderBarsStation::Ask(const std::string &text, const std::string &caption, uint32_t flags) {
  return m_services.prompt().MessageBox(0, text, caption, flags);
}

// Gives no quote both when there are no securities and when the lookup returns null, so the
// dereference below is reached only with a real security.
std::optional<StockOrderBarQuote> StockOrderBarsStation::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->FindOrAdd(symbol, "Stock Order Bar", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  return StockOrderBarQuote{.line = security->FormatQuoteLine(), .tick = security->GetTickDirection()};
}

// False can mean that no hot keys are attached as well as that the order was not sent.
bool StockOrderBarsStation::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return m_roles.hotKeys && m_roles.hotKeys->SendHotKeyOrder(key, symbol);
}

int StockOrderBarsStation::HotKeyKind(const std::string &key) {
  return m_roles.defaults ? m_roles.defaults->HotKeyKind(key) : 0;
}

const Security *StockOrderBarsStation::HotKeySecurity(const std::string &symbol) {
  // The bar's own security: the one its caption follows.
  Securities *securities = m_roles.quotes.GetSecurities();
  // Asks with the same arguments as FindQuote, so the hot keys and the quote line look up the
  // security in the same way.
  return securities ? securities->FindOrAdd(symbol, "Stock Order Bar", 0, false) : nullptr;
}

// The window port is tried only when no opener is set; an opener that fails is not followed by a
// second attempt. With neither set nothing opens. The caller gets no answer, so a failure shows up
// only in the log.
void StockOrderBarsStation::OpenStockPointNClick(const std::string &symbol) {
  // Through the document's openers when it has them, else the kind by the
  // symbol.
  const bool opened = m_pointNClick ? m_pointNClick->OpenStockPointNClick({.symbol = symbol})
                                    : m_windows && m_windows->Open(kStockPointNClickKind, symbol).opened;
  if (!opened)
    BugOutLog(2, kStockOrderBarsStationSource, __LINE__, "OpenStockPointNClick('%s') no window opened", symbol.c_str());
}

} // namespace qel
