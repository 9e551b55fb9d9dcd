#include "app/ui/frame/FrameStockOrderBar.h"

#include "app/document/BarDoc.h"
#include "app/document/DocumentWindows.h"
#include "app/document/StartupTables.h"
#include "app/document/commands/PointNClickOpeners.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/windows/ChildOrderTicketView.h"
#include "app/ui/frame/FrameSettings.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {
namespace {

constexpr const char *kFrameStockOrderBarSource = "FrameStockOrderBar.cpp";

// The bars' own keys and the side edit's tab switch.
inline constexpr NumberSettingRow kStockOrderBarInitialQuantityRow =
    NumberRow("StockOrderBar", "InitialQuantity", "500", 0, frame_settings::kMax);
inline constexpr NumberSettingRow kStockOrderBarAlwaysOnTopRow =
    NumberRow("StockOrderBar", "AlwaysOnTop", "0", frame_settings::kMin, frame_settings::kMax);
inline constexpr NumberSettingRow kStockOrderBarTabByDefaultRow =
    NumberRow("Rir", "TabByDefault", "1", frame_settings::kMin, frame_settings::kMax);

// A linked bar's parent, found again by its key at every use: a parent
// that is gone has no room and takes no child.
class FrameStockOrderBarParent final : public StockOrderBarParent {
public:
  FrameStockOrderBarParent(ChildTicketParents &parents, std::string key) : m_parents(parents), m_key(std::move(key)) {}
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
  bool SendChild(SlaveOrderParams &params) override { return m_parents.SendChild(m_key, params) > 0; }

private:
  ChildTicketParents &m_parents;
  std::string m_key;
};

} // namespace

std::unique_ptr<StockOrderBarParent> FrameStockOrderBar::LinkParent(const std::string &key,
                                                                    StockOrderBarParentFacts &facts) {
  const std::optional<ChildParentFacts> parent = m_parents ? m_parents->FindParent(key) : std::nullopt;
  if (!parent || parent->option)
    return nullptr;
  facts = {.key = parent->key,
           .side = parent->side,
           .cover = parent->cover,
           .symbol = parent->symbol,
           .account = parent->account,
           .priceText = parent->priceText};
  return std::make_unique<FrameStockOrderBarParent>(*m_parents, key);
}

FrameStockOrderBar::FrameStockOrderBar(CBarDoc &doc, const FrameDocumentRoles &roles, WindowOpener &views,
                                       plat::WindowServices &services)
    : m_doc(doc), m_roles(roles), m_views(views), m_services(services) {}

StockOrderBarSettings FrameStockOrderBar::BarSettings() {
  StockOrderBarSettings settings;
  settings.initialQuantity = ReadSetting(kStockOrderBarInitialQuantityRow);
  settings.alwaysOnTop = ReadSetting(kStockOrderBarAlwaysOnTopRow) != 0;
  settings.showExtraField = ReadSetting(kShowExtraCustomerFieldRow) != 0;
  settings.extraLabel = ReadSetting(kExtraCustDescriptionRow);
  settings.tabByDefault = ReadSetting(kStockOrderBarTabByDefaultRow) != 0;
  // The first entry by label; none when the setting holds none.
  const auto &entries = m_roles.tables.customerExtraEntries;
  if (entries.empty()) {
    settings.entryLabel.clear();
  } else {
    settings.entryLabel = entries.begin()->first;
    const std::string &type = entries.begin()->second.second;
    settings.entryType = type.empty() ? ' ' : type[0];
  }
  return settings;
}

std::vector<std::string> FrameStockOrderBar::RouteNames() {
  std::vector<std::string> names{"DEFAULT"};
  for (const auto &[name, destination] : m_roles.appliers.Destinations().StockRoutes())
    if (name != "DEFAULT")
      names.push_back(name);
  return names;
}

std::vector<std::string> FrameStockOrderBar::CustomerChoices() { return m_roles.tables.customerChoices; }

std::string FrameStockOrderBar::CustomerExtraEntryCode(const std::string &label) {
  return m_doc.GetCustomerExtraEntryCode(label);
}

int FrameStockOrderBar::Ask(const std::string &text, const std::string &caption, uint32_t flags) {
  return m_services.prompt().MessageBox(0, text, caption, flags);
}

std::optional<StockOrderBarQuote> FrameStockOrderBar::FindQuote(const std::string &symbol) {
  Securities *securities = m_roles.quotes.GetSecurities();
  const Security *security = securities ? securities->FindOrAdd(symbol, "Stock Order Bar", 0, false) : nullptr;
  if (!security)
    return std::nullopt;
  return StockOrderBarQuote{.line = security->FormatQuoteLine(), .tick = security->GetTickDirection()};
}

bool FrameStockOrderBar::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return m_doc.SendHotKeyOrder(key, symbol);
}

int FrameStockOrderBar::HotKeyKind(const std::string &key) { return m_roles.tables.HotKeyKind(key); }

const Security *FrameStockOrderBar::HotKeySecurity(const std::string &symbol) {
  // The bar's own security: the one its caption follows.
  Securities *securities = m_roles.quotes.GetSecurities();
  return securities ? securities->FindOrAdd(symbol, "Stock Order Bar", 0, false) : nullptr;
}

void FrameStockOrderBar::OpenStockPointNClick(const std::string &symbol) {
  if (!m_windows || !OpenStockPointNClickThrough(m_pointNClick, *m_windows, {.symbol = symbol}))
    BugOutLog(2, kFrameStockOrderBarSource, __LINE__, "CBarDoc::OpenStockPointNClick('%s') no window opened",
              symbol.c_str());
}

} // namespace qel
