// The document's appliers of router messages: each operation forwards to the
// order appliers, which the document owns and hands to the router intake.
#include "app/document/BarDocState.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "app/document/AppliersModule.h"
#include "app/document/CommandsModule.h"
#include "app/document/CustomersModule.h"

#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSettings.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/PendingCross.h"

namespace qel {
namespace {

// The keys of the constructor's rows that the appliers take. The appliers
// are made before the document reads those rows into its own settings, so
// they read them from the table themselves; Init's rows reach them through
// RefreshApplierSettings.
bool IsApplierConstructionRow(const SettingRow &row) {
  constexpr std::string_view kKeys[] = {"UseBookQueue",
                                        "TimeSkew",
                                        "ShowRejPopUp",
                                        "ShowDupPopUp",
                                        "ShowBustedPopUp",
                                        "ShowExecutedPopup",
                                        "ShowMasterExecutedPopup",
                                        "AutoCancelOrChange",
                                        "BeepOnCancelOrChange"};
  return std::find(std::begin(kKeys), std::end(kKeys), std::string_view(row.key)) != std::end(kKeys);
}

ApplierSettings ApplierSettingsFrom(const DocumentSettings &d, std::string queToView,
                                    std::set<std::string> noticeTypes) {
  ApplierSettings s;
  s.showDupPopUp = d.showDupPopUp != 0;
  s.showRejPopUp = d.showRejPopUp != 0;
  s.showBustedPopUp = d.showBustedPopUp != 0;
  s.showExecutedPopup = d.showExecutedPopup == 1;
  s.showMasterExecutedPopup = d.showMasterExecutedPopup == 1;
  s.popUpOrdersAway = d.popUpOrdersAway != 0;
  s.showMasterOrderPopup = d.showMasterOrderPopup != 0;
  s.autoCancelOrChange = d.autoCancelOrChange;
  s.beepOnCancelOrChange = d.beepOnCancelOrChange;
  s.queToView = std::move(queToView);
  s.showForeignNoticesPopUp = d.showForeignNoticesPopUp;
  s.noticeTypes = std::move(noticeTypes);
  s.storedTimeSkew = d.timeSkew;
  s.useBookQueue = d.useBookQueue;
  s.readActPutOutQueue = [] { return ReadActPutOutQueue(); };
  return s;
}

} // namespace

void CBarDoc::State::AddAppliersModule() {
  DocumentSettings read = m_settings;
  for (const SettingRow &row : ConstructionSettingRows())
    if (IsApplierConstructionRow(row))
      ReadSettingRow(row, read);
  m_appliersModule = &m_modules->Add(
      std::make_unique<AppliersModule>(Session(), Router(), PingRoutes(), PendingCrosses(), Desk().MainOrders(),
                                       ApplierSettingsFrom(read, m_session->GetQueToView(), m_tables->noticeTypes),
                                       [this](const std::string &destination, char type, const std::string &text) {
                                         return SendToOrderRouter(destination, type, text);
                                       }));
  m_orderAppliers = &m_appliersModule->Appliers();
  SetOrderGroupHooks({});
  m_appliersModule->Ports() = m_ports;
  m_orderAppliers->SetCustomerListHooks(m_customers);
  // The replacement of a details change leaves when its cancel is out.
  m_orderAppliers->SetCustomChangeSender([this](const CustomChangeRecord &change, int32_t quantity) {
    return m_commands->SendReplacement(change, quantity);
  });
  m_orderAppliers->SetOwnOrderCheck([this](DotOrder &order) { OnOwnOrderApplied(order); });
}

OrderAppliers &CBarDoc::State::Appliers() { return *m_orderAppliers; }

void CBarDoc::State::InstallAppliers() { SetRouterAppliers(&m_appliersModule->Station()); }

void CBarDoc::State::SetApplierHooks(ApplierHooks *hooks) {
  m_orderAppliers->SetHooks(hooks ? *hooks : m_appliersModule->NullHooks());
}

void CBarDoc::State::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  OrderGroupHooks chosen = hooks;
  if (!chosen.pingRoutes)
    chosen.pingRoutes = &m_appliersModule->Groups();
  if (!chosen.crosses)
    chosen.crosses = &m_appliersModule->Groups();
  if (!chosen.takePreassigned)
    chosen.takePreassigned = [this](int32_t number) { return Transmission().TakePreassignedStrategy(number); };
  m_orderAppliers->SetOrderGroupHooks(chosen);
}

void CBarDoc::State::SetApplierPorts(const DocumentPorts &ports) { m_appliersModule->Ports() = ports; }

void CBarDoc::State::SetPorts(const DocumentPorts &ports) {
  m_ports = ports;
  m_appliersModule->Ports() = ports;
}

ApplierSettings CBarDoc::State::ReadApplierSettings() const {
  return ApplierSettingsFrom(m_settings, m_session->GetQueToView(), m_tables->noticeTypes);
}

void CBarDoc::State::RefreshApplierSettings() { m_orderAppliers->SetSettings(ReadApplierSettings()); }

void CBarDoc::State::ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header) {
  Appliers().ParseDovFix(text, header, 0);
}

bool CBarDoc::State::IsRecentMessage(const dov::RouterMessageHeader *header, int minutes) {
  return Appliers().IsRecentMessage(header, minutes);
}

void CBarDoc::State::PostNotice(const dov::RouterMessageHeader *header, std::string_view text, std::string_view title) {
  Appliers().PostNotice(header, text, title);
}

void CBarDoc::State::SendNotice(const std::string &text, int errorLevel) {
  m_appliersModule->Station().SendNotice(text, errorLevel);
}

bool CBarDoc::State::SendNotice(const NoticeArgs &args) { return m_appliersModule->Station().SendNotice(args); }

CustomerRecord *CBarDoc::State::FindKtwCustomer(const std::string &account) {
  return Appliers().FindKtwCustomer(account);
}

CustomerRecord *CBarDoc::State::FindOrAddKtwCustomer(const std::string &account) {
  return Appliers().FindOrAddKtwCustomer(account);
}

std::string CBarDoc::State::ResolveDestination(const std::string &route, const std::string &symbol, bool option,
                                               bool basket, bool child, bool pair, bool spread) {
  return Appliers().Destinations().ResolveDestination(route, symbol, {option, basket, child, pair, spread});
}

char CBarDoc::State::GetPrimaryExchange(const std::string &route, const std::string &symbol) {
  return Appliers().Destinations().GetPrimaryExchange(
      route, symbol, [this](const std::string &asked, std::string &answer) {
        const DocumentPorts &ports = m_appliersModule->Ports();
        const int letter = ports.windows ? ports.windows->AskPrimaryExchange(asked) : -1;
        if (letter > 0) {
          answer.assign(1, static_cast<char>(letter));
          return true;
        }
        if (letter == 0)
          return false;
        // No dialog (headless): the notifier asks the same question.
        UserNotifier *notifier = ports.notifier;
        return notifier &&
               notifier->AskLine("Primary Exchange", "Primary exchange of " + asked + " (A, N or Q):", answer);
      });
}

// --- the facade's operations

void CBarDoc::ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header) {
  m_state->ParseDovFix(text, header);
}
bool CBarDoc::IsRecentMessage(const dov::RouterMessageHeader *header, int minutes) {
  return m_state->IsRecentMessage(header, minutes);
}
void CBarDoc::PostNotice(const dov::RouterMessageHeader *header, std::string_view text, std::string_view title) {
  m_state->PostNotice(header, text, title);
}
void CBarDoc::SendNotice(const std::string &text, int errorLevel) { m_state->SendNotice(text, errorLevel); }
bool CBarDoc::SendNotice(const NoticeArgs &args) { return m_state->SendNotice(args); }
CustomerRecord *CBarDoc::FindKtwCustomer(const std::string &account) { return m_state->FindKtwCustomer(account); }
CustomerRecord *CBarDoc::FindOrAddKtwCustomer(const std::string &account) {
  return m_state->FindOrAddKtwCustomer(account);
}
std::string CBarDoc::ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                        bool child, bool pair, bool spread) {
  return m_state->ResolveDestination(route, symbol, option, basket, child, pair, spread);
}
char CBarDoc::GetPrimaryExchange(const std::string &route, const std::string &symbol) {
  return m_state->GetPrimaryExchange(route, symbol);
}

} // namespace qel
