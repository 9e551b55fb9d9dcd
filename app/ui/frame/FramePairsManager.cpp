/*
 * Connects the pairs manager window to the document, the trader's rights, the settings table and
 * the main window's blotter. Lookups go to their source on each call, so the pairs engine can come
 * and go while this object lives. Windows are opened through the opener given at construction, and
 * questions to the user run as modal dialogs whose empty result means "not confirmed". The pairs
 * engine, blotter and opener may each be missing, and the methods that use them then return null,
 * an empty text or false, or do nothing.
 */
#include "app/ui/frame/FramePairsManager.h"

#include "app/blotter/windows/OrderListView.h"
#include "app/document/BarDoc.h"
#include "app/document/UserSession.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/TraderRights.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/trading/windows/OrderEntryAlerts.h"
#include "app/trading/windows/UserInputDlg.h"
#include "app/ui/frame/FrameSettings.h"

namespace qel {

namespace {

// The manager's switches are read as numbers: any value above 0 is on.
constexpr int64_t kPairsManagerFlagMin = -2147483647;
// The bounds take in negative numbers, so a stored -1 is within range and then reads as off under
// the "above 0" test.
constexpr int64_t kPairsManagerFlagMax = 2147483647;
constexpr NumberSettingRow kPairsManagerOnTopRow =
    NumberRow("ArbOrder", "AlwaysOnTop", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);
constexpr NumberSettingRow kPairsManagerActiveOnlyRow =
    NumberRow("ArbOrder", "ActiveOnly", "0", kPairsManagerFlagMin, kPairsManagerFlagMax);
// This switch and the market hours one default to 1, so both restrictions apply until a 0 or a
// negative value is stored.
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

// What the short locate dialog reads of the station.
class FramePairsLocateView final : public ShortLocateView {
public:
  explicit FramePairsLocateView(CBarDoc &doc) : m_doc(doc) {}
  // The empty account stands for "any account" in this question to the document; the manager's own
  // CanTradeAnyAccount asks the same way.
  bool CanTradeAnyAccount() const override { return m_doc.CanTradeAccount(""); }
  std::string GetBranch() const override { return m_doc.GetBranch(); }

private:
  CBarDoc &m_doc;
};

} // namespace

// The roles are copied into the object, but what they refer to is not, and the blotter is held as
// a plain pointer. All of these must outlive this object, as the destructor and later calls still
// use them.
FramePairsManager::FramePairsManager(plat::WindowServices &services, CBarDoc &doc, const FrameDocumentRoles &roles,
                                     COrderListView *blotter, Opener open)
    : m_services(services), m_doc(doc), m_roles(roles), m_blotter(blotter), m_open(std::move(open)) {}

// No handle of the opened manager is kept, since ShowPairsManager only learns whether it opened.
// The window is therefore found by its title, which must stay equal to kCaption for this clean-up
// to reach it.
FramePairsManager::~FramePairsManager() {
  plat::WindowRegistry &windows = m_services.windows();
  for (const plat::WindowId window : windows.Enumerate())
    if (windows.TitleOf(window) == CArbitrageManager::kCaption)
      windows.Close(window);
}

// Two steps can yield null here, a document without a pairs source and a source without a running
// engine. The pointer should be fetched again for each use and not stored. Pairs follows the same
// path.
ArbTemplateCollection *FramePairsManager::Templates() {
  DocumentPairs *engine = m_roles.pairs ? m_roles.pairs->Engine() : nullptr;
  return engine ? engine->Templates() : nullptr;
}

ArbCollection *FramePairsManager::Pairs() {
  DocumentPairs *engine = m_roles.pairs ? m_roles.pairs->Engine() : nullptr;
  return engine ? engine->Collection() : nullptr;
}

bool FramePairsManager::IsMyCustomer(const std::string &account) { return m_doc.IsMyCustomer(account); }

// Two separate flags can forbid options, one in the trader's rights and one in the send path
// state; either is enough.
bool FramePairsManager::OptionsPermitted() { return !m_roles.rights.noOptions && !m_roles.sendState.traderNoOpt; }

std::string FramePairsManager::DocumentBranch() { return m_doc.GetBranch(); }

std::string FramePairsManager::StationId() { return m_roles.session.GetStationId(); }

std::string FramePairsManager::TraderName() { return m_roles.session.GetTraderName(); }

bool FramePairsManager::CanTradeAnyAccount() { return m_doc.CanTradeAccount(""); }

// The currency text comes from the host of the pairs collection, so without a collection the
// result is empty even though the document is there.
std::string FramePairsManager::BaseCurrency() {
  ArbCollection *pairs = Pairs();
  return pairs ? pairs->GetHost().currencies.GetDocSharedText() : std::string();
}

// An empty account skips the customer lookup. An account without a record gets the same false as
// one whose record has no self locate.
bool FramePairsManager::HasSelfLocate(const std::string &account) {
  const CustomerRecord *record = account.empty() ? nullptr : m_doc.FindKtwCustomer(account);
  return record && record->selfLocate;
}

bool FramePairsManager::DefaultToLocated() { return ReadSetting(kBarDefaultToLocatedRow) != 0; }

PairsManagerOptions FramePairsManager::ReadOptions() {
  PairsManagerOptions options;
  options.alwaysOnTop = ReadSetting(kPairsManagerOnTopRow) > 0;
  options.activeOnly = ReadSetting(kPairsManagerActiveOnlyRow) > 0;
  options.noOrdersOnCrossedQuote = ReadSetting(kPairsManagerCrossedRow) > 0;
  options.noOrdersOutsideOfMarketHours = ReadSetting(kPairsManagerHoursRow) > 0;
  const std::string face = ReadSetting(kPairsManagerFaceRow);
  // An empty stored face leaves the default of PairsManagerOptions in place. A longer name is cut,
  // so one of 40 characters keeps its first 31.
  if (!face.empty())
    options.gridTypeFace = face.substr(0, 31);
  options.gridPointSize = ReadSetting(kPairsManagerPointsRow);
  options.gridFontBold = ReadSetting(kPairsManagerBoldRow) > 0;
  options.gridFontItalic = ReadSetting(kPairsManagerItalicRow) > 0;
  return options;
}

// Must cover the same rows as ReadOptions, or a switch would be lost between sessions. Switches
// are stored as 1 or 0, so a row that held 5 reads as on and is written back as 1.
void FramePairsManager::WriteOptions(const PairsManagerOptions &options) {
  WriteSetting(kPairsManagerOnTopRow, options.alwaysOnTop ? 1 : 0);
  WriteSetting(kPairsManagerActiveOnlyRow, options.activeOnly ? 1 : 0);
  WriteSetting(kPairsManagerCrossedRow, options.noOrdersOnCrossedQuote ? 1 : 0);
  WriteSetting(kPairsManagerHoursRow, options.noOrdersOutsideOfMarketHours ? 1 : 0);
  WriteSetting(kPairsManagerFaceRow, options.gridTypeFace);
  WriteSetting(kPairsManagerPointsRow, options.gridPointSize);
  WriteSetting(kPairsManagerBoldRow, options.gridFontBold ? 1 : 0);
  WriteSetting(kPairsManagerItalicRow, options.gridFontItalic ? 1 : 0);
}

// The opener is tested first because calling an empty std::function throws. It returns nothing
// itself, so success is taken from the result of OpenThrough.
bool FramePairsManager::OpenPairTemplate(const std::string &windowKey, const PairTemplateRequest &request) {
  return m_open && OpenThrough(m_open, kPairTemplateWindowKind, {.windowKey = windowKey, .request = request}).opened;
}

std::optional<PairLocateAnswer> FramePairsManager::AskShortLocateCode(plat::WindowId owner) {
  // The view is declared before the dialog so that it is destroyed after it, and stays valid for
  // the whole modal run.
  const FramePairsLocateView view(m_doc);
  CShortLocateCode dialog(m_services, view);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return PairLocateAnswer{.code = dialog.m_strLocateCode, .branch = dialog.m_strBranch};
}

std::optional<std::string> FramePairsManager::AskRequiredSpread(plat::WindowId owner, const std::string &title,
                                                                const std::string &initial) {
  CUserInputDlg dialog(m_services, title, "Update required spread for this Pair, Hit ESC to cancel update.", initial,
                       false, CUserInputDlg::kDecimal, true);
  if (dialog.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  // The answer is handed back as the typed text; turning it into a number is left to the caller.
  return dialog.m_strInput;
}

bool FramePairsManager::FilterBlotter(const std::string &ids, const std::string &stations,
                                      const std::string &branches) {
  if (!m_blotter)
    return false;
  // SetColumnFilters takes addresses, so the text for the two columns not filtered here needs a
  // named variable that lives through the call.
  const std::string none;
  m_blotter->SetColumnFilters(&none, &ids, &stations, &branches, &none);
  // True says that the filters were handed to the blotter, not that any order matched them.
  return true;
}

void FramePairsManager::ClearBlotterFilters() {
  if (m_blotter)
    m_blotter->ClearFilters();
}

// Without an opener the result is shown = false, the same as when the window could not be opened.
WindowShown FramePairsManager::ShowPairsManager() {
  return {.shown = m_open && OpenThrough(m_open, kArbitrageManagerKind, {}).opened};
}

} // namespace qel
