#include "app/ui/frame/FrameStockOrderExtended.h"

#include <algorithm>

#include "app/document/BarDoc.h"
#include "app/document/StartupTables.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/MinimumQuantityRoutes.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendContext.h"
#include "app/orders/windows/StreetBookingRules.h"
#include "app/positions/SecurityQuoteFacts.h"
#include "app/ui/frame/FrameSettings.h"
#include "libdov/dialect/OrderKeys.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

// The ticket's own keys: the locate codes the trader used (shared with the
// point-and-click ticket), the extra-tags switch and the branches it opens
// for.
constexpr TextSettingRow kStockOrderExtendedLocatesRow = TextRow(kUserLocatesSection, kUserLocatesKey);
constexpr NumberSettingRow kStockOrderExtendedTabRow =
    NumberRow("Rir", "TabByDefault", "1", frame_settings::kMin, frame_settings::kMax);
constexpr NumberSettingRow kStockOrderExtendedTagsRow =
    NumberRow("Input", "ShowDovFixField", "0", frame_settings::kMin, frame_settings::kMax);
constexpr TextSettingRow kStockOrderExtendedTagBranchesRow = TextRow("Input", "DovFixFieldBranches", "BQZ|QWD");

} // namespace

FrameStockOrderExtended::FrameStockOrderExtended(CBarDoc &doc, const FrameDocumentRoles &roles, WindowOpener &views,
                                                 plat::WindowServices &services,
                                                 std::function<void(bool)> enableOrderBar)
    : m_doc(doc), m_roles(roles), m_views(views), m_services(services), m_enableOrderBar(std::move(enableOrderBar)) {}

std::string FrameStockOrderExtended::CustomerExtraEntryCode(const std::string &label) {
  return m_doc.GetCustomerExtraEntryCode(label);
}

int FrameStockOrderExtended::Ask(const std::string &text, const std::string &caption, uint32_t flags) {
  return m_services.prompt().MessageBox(0, text, caption, flags);
}

std::string FrameStockOrderExtended::ResolveRoute(const std::string &route, const std::string &symbol, bool basket,
                                                  bool child) {
  return m_doc.ResolveDestination(route, symbol, false, basket, child, false, false);
}

std::string FrameStockOrderExtended::UserLocates() { return ReadSetting(kStockOrderExtendedLocatesRow); }

void FrameStockOrderExtended::SaveUserLocates(const std::string &codes) {
  WriteSetting(kStockOrderExtendedLocatesRow, codes);
}

bool FrameStockOrderExtended::BlockWithNoLocateCode() { return m_roles.settings.blockWithNoLocateCode; }

std::string FrameStockOrderExtended::MakeTodayOrderKey(const std::string &symbol, const std::string &branch) {
  char alphabet[36];
  dov::InitOrderKeyAlphabet(alphabet);
  return dov::MakeTodayOrderKey(alphabet, symbol, branch);
}

void FrameStockOrderExtended::Notify(const std::string &text) {
  m_services.prompt().MessageBox(0, text, "QEL", plat::kMbOk | plat::kMbIconWarning);
}

bool FrameStockOrderExtended::SendRouterMessage(const std::string &text, const NewOrderRequest &request) {
  NewOrderRequest copy = request;
  const std::string price = copy.GetPriceText();
  const dov::NumberOr<double> number = dov::ReadPrice(price, "extra-tags order price");
  return m_doc.SendMessageToRouter({.orderText = text,
                                    .side = copy.GetSideText(),
                                    .quantity = copy.GetQuantity(),
                                    .symbol = copy.GetSymbol(),
                                    .priceText = price,
                                    .customer = copy.GetCustomer(),
                                    .route = copy.GetRoute(),
                                    .timeInForce = copy.GetTimeInForce(),
                                    .branch = copy.GetBranch(),
                                    .rateLimitFlag = 1,
                                    .priceNumber = number ? *number : 0,
                                    .creditCheck = true,
                                    .limitCheck = true}) == 1;
}

StockOrderExtendedSettings FrameStockOrderExtended::TicketSettings() {
  // The extra-tags edit is for the branches the setting names.
  const int tags = ReadSetting(kStockOrderExtendedTagsRow);
  WriteSetting(kStockOrderExtendedTagsRow, tags);
  const std::vector<std::string> branches = SplitText(ReadSetting(kStockOrderExtendedTagBranchesRow), "|", true);
  const std::string logon = Orders().GetBranch();
  return {.defaultStockSymbol = m_roles.settings.defaultStockSymbol,
          .tabByDefault = ReadSetting(kStockOrderExtendedTabRow) != 0,
          .competingMarketMaker = ReadSetting(kCompetingMarketMakerRow),
          .showExtraField = ReadSetting(kShowExtraCustomerFieldRow) != 0,
          .extraLabel = ReadSetting(kExtraCustDescriptionRow),
          .showExtraTags = tags != 0 && std::find(branches.begin(), branches.end(), logon) != branches.end(),
          .upDownMode = m_roles.settings.useUpDown};
}

std::vector<std::string> FrameStockOrderExtended::RouteNames() {
  std::vector<std::string> names{"DEFAULT"};
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    if (name != "DEFAULT" && !name.empty())
      names.push_back(name);
  return names;
}

std::vector<std::string> FrameStockOrderExtended::CustomerChoices() { return m_roles.tables.customerChoices; }

std::optional<StockOrderExtendedQuote> FrameStockOrderExtended::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->FindOrAdd(symbol, "Stock Order", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  const auto price = [](double value) { return value > 0 ? std::optional<double>(value) : std::nullopt; };
  const SecurityFacts facts = QuoteFactsOf(*security);
  return StockOrderExtendedQuote{.line = security->FormatQuoteLine(),
                                 .tick = security->GetTickDirection(),
                                 .netChange = security->GetNetChange(),
                                 .last = price(facts.last),
                                 .bid = price(facts.bid),
                                 .ask = price(facts.ask)};
}

bool FrameStockOrderExtended::RouteSupportsMinQuantity(const std::string &destination) {
  // The orders' table (the parent-order manager declares a second form).
  const auto supports = static_cast<bool (*)(std::string)>(&qel::RouteSupportsMinQuantity);
  return supports(destination);
}

bool FrameStockOrderExtended::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return m_doc.SendHotKeyOrder(key, symbol);
}

int FrameStockOrderExtended::HotKeyKind(const std::string &key) { return m_roles.tables.HotKeyKind(key); }

const Security *FrameStockOrderExtended::HotKeySecurity(const std::string &symbol) {
  // The ticket's own security: the one its quote line follows.
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindOrAdd(symbol, "Stock Order", 0, false) : nullptr;
}

void FrameStockOrderExtended::TicketShown(bool shown) {
  if (m_enableOrderBar)
    m_enableOrderBar(!shown);
}

} // namespace qel
