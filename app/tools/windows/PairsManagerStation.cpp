#include "app/tools/windows/PairsManagerStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/StationIdentity.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/context/BlotterOrderFilters.h"

namespace qel {

namespace {

// The manager's switches are read as numbers: any value above 0 is on.
constexpr int64_t kPairsManagerFlagMin = -2147483647;
constexpr int64_t kPairsManagerFlagMax = 2147483647;
constexpr NumberSettingRow kPairsManagerOnTopRow =
    NumberRow("ArbOrder", "AlwaysOnTop", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);
constexpr NumberSettingRow kPairsManagerActiveOnlyRow =
    NumberRow("ArbOrder", "ActiveOnly", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);
constexpr NumberSettingRow kPairsManagerCrossedRow =
    NumberRow("ArbOrder", "NoOrdersOnCrossedQuote", "1", kPairsManagerFlagMin, kPairsManagerFlagMax);
constexpr NumberSettingRow kPairsManagerHoursRow =
    NumberRow("ArbOrder", "NoOrdersOutsideOfMarketHours", "1", kPairsManagerFlagMin, kPairsManagerFlagMax);
constexpr TextSettingRow kPairsManagerFaceRow = TextRow("ArbOrder", "GridTypeFace", "MS Sans Serif");
constexpr NumberSettingRow kPairsManagerPointsRow = NumberRow("ArbOrder", "GridPointSize", "80", 10, 720);
constexpr NumberSettingRow kPairsManagerBoldRow =
    NumberRow("ArbOrder", "GridFontBold", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);
constexpr NumberSettingRow kPairsManagerItalicRow =
    NumberRow("ArbOrder", "GridFontItalic", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);
// Read when the manager asks, so that a change in the settings holds at the
// next.
constexpr NumberSettingRow kPairsManagerLocatedRow =
    NumberRow("Input", "DefaultToLocated", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);

// What the short locate dialog reads of the station.
class PairsManagerLocateView final : public ShortLocateView {
public:
  PairsManagerLocateView(const TraderRights &rights, const StationFactsRole &station)
      : m_rights(rights), m_station(station) {}
  bool CanTradeAnyAccount() const override { return m_rights.CanTradeAccount(""); }
  std::string GetBranch() const override { return m_station.Branch(); }

private:
  const TraderRights &m_rights;
  const StationFactsRole &m_station;
};

} // namespace

PairsManagerStation::PairsManagerStation(plat::WindowServices &services, Roles roles, BlotterColumnFilters *blotter,
                                         Opener open)
    : m_services(services), m_roles(roles), m_blotter(blotter), m_open(std::move(open)) {}

PairsManagerStation::~PairsManagerStation() { CloseAll(); }

void PairsManagerStation::CloseAll() {
  plat::WindowRegistry &windows = m_services.windows();
  for (const plat::WindowId window : windows.Enumerate())
    if (windows.TitleOf(window) == CArbitrageManager::kCaption)
      windows.Close(window);
}

ArbTemplateCollection *PairsManagerStation::Templates() {
  DocumentPairs *engine = m_roles.pairs.Engine();
  return engine ? engine->Templates() : nullptr;
}

ArbCollection *PairsManagerStation::Pairs() {
  DocumentPairs *engine = m_roles.pairs.Engine();
  return engine ? engine->Collection() : nullptr;
}

bool PairsManagerStation::IsMyCustomer(const std::string &account) { return m_roles.accounts.IsMyCustomer(account); }

bool PairsManagerStation::OptionsPermitted() { return !m_roles.send.Host().IsTraderBarredFromOptions(); }

std::string PairsManagerStation::DocumentBranch() { return m_roles.station.Branch(); }

std::string PairsManagerStation::StationId() { return m_roles.station.Identity().stationId; }

std::string PairsManagerStation::TraderName() { return m_roles.station.Identity().trader; }

bool PairsManagerStation::CanTradeAnyAccount() { return m_roles.rights.CanTradeAccount(""); }

std::string PairsManagerStation::BaseCurrency() {
  ArbCollection *pairs = Pairs();
  return pairs ? pairs->GetHost().currencies.GetDocSharedText() : std::string();
}

bool PairsManagerStation::HasSelfLocate(const std::string &account) {
  const CustomerRecord *record = account.empty() ? nullptr : m_roles.customers.FindKtwCustomer(account);
  return record && record->selfLocate;
}

bool PairsManagerStation::DefaultToLocated() { return ReadSetting(kPairsManagerLocatedRow) != 0; }

PairsManagerOptions PairsManagerStation::ReadOptions() {
  PairsManagerOptions options;
  options.alwaysOnTop = ReadSetting(kPairsManagerOnTopRow) > 0;
  options.activeOnly = ReadSetting(kPairsManagerActiveOnlyRow) > 0;
  options.noOrdersOnCrossedQuote = ReadSetting(kPairsManagerCrossedRow) > 0;
  options.noOrdersOutsideOfMarketHours = ReadSetting(kPairsManagerHoursRow) > 0;
  const std::string face = ReadSetting(kPairsManagerFaceRow);
  if (!face.empty())
    options.gridTypeFace = face.substr(0, 31);
  options.gridPointSize = ReadSetting(kPairsManagerPointsRow);
  options.gridFontBold = ReadSetting(kPairsManagerBoldRow) > 0;
  options.gridFontItalic = ReadSetting(kPairsManagerItalicRow) > 0;
  return options;
}

void PairsManagerStation::WriteOptions(const PairsManagerOptions &options) {
  WriteSetting(kPairsManagerOnTopRow, options.alwaysOnTop ? 1 : 0);
  WriteSetting(kPairsManagerActiveOnlyRow, options.activeOnly ? 1 : 0);
  WriteSetting(kPairsManagerCrossedRow, options.noOrdersOnCrossedQuote ? 1 : 0);
  WriteSetting(kPairsManagerHoursRow, options.noOrdersOutsideOfMarketHours ? 1 : 0);
  WriteSetting(kPairsManagerFaceRow, options.gridTypeFace);
  WriteSetting(kPairsManagerPointsRow, options.gridPointSize);
  WriteSetting(kPairsManagerBoldRow, options.gridFontBold ? 1 : 0);
  WriteSetting(kPairsManagerItalicRow, options.gridFontItalic ? 1 : 0);
}

bool PairsManagerStation::OpenPairTemplate(const std::string &windowKey, const PairTemplateRequest &request) {
  return m_open && OpenThrough(m_open, kPairTemplateWindowKind, {.windowKey = windowKey, .request = request}).opened;
}

std::optional<PairLocateAnswer> PairsManagerStation::AskShortLocateCode(plat::WindowId owner) {
  const PairsManagerLocateView view(m_roles.rights, m_roles.station);
  CShortLocateCode dialog(m_services, view);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return PairLocateAnswer{.code = dialog.m_strLocateCode, .branch = dialog.m_strBranch};
}

std::optional<std::string> PairsManagerStation::AskRequiredSpread(plat::WindowId owner, const std::string &title,
                                                                  const std::string &initial) {
  CUserInputDlg dialog(m_services, title, "Update required spread for this Pair, Hit ESC to cancel update.", initial,
                       false, CUserInputDlg::kDecimal, true);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return dialog.m_strInput;
}

bool PairsManagerStation::FilterBlotter(const std::string &ids, const std::string &stations,
                                        const std::string &branches) {
  if (!m_blotter)
    return false;
  const std::string none;
  m_blotter->SetColumnFilters(&none, &ids, &stations, &branches, &none);
  return true;
}

void PairsManagerStation::ClearBlotterFilters() {
  if (m_blotter)
    m_blotter->ClearFilters();
}

WindowShown PairsManagerStation::ShowPairsManager() {
  return {.shown = m_open && OpenThrough(m_open, kArbitrageManagerKind, {}).opened};
}

} // namespace qel
