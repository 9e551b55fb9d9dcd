// The document's appliers of router messages: each operation forwards to the
// order appliers, which the document owns and hands to the router intake.
#include "app/document/BarDocState.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string_view>

#include "app/document/CommandsModule.h"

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

// The document's ports as the appliers use them.
class DocumentApplierPorts : public ApplierPorts {
public:
  void AddNotice(const std::string &text) override {
    if (ports.frame)
      ports.frame->AddNotice(text);
  }
  bool ShowModelessBox(const std::string &text, const std::string &title) override {
    return ports.notifier && ports.notifier->ShowModelessBox(text, title, 0);
  }
  void PlaySound(const std::string &name) override {
    if (ports.notifier)
      ports.notifier->PlaySound(name);
  }
  bool ShowFeedback(const FeedbackWindowText &feedback) override {
    return ports.windows && ports.windows->ShowFeedback(feedback);
  }

  DocumentPorts ports;
};

} // namespace

// The groups the document follows itself: its ping-route orders and crosses.
// The desk book is not in this build.
class DocumentGroups : public PingRouteOrderHook, public CrossDesk {
public:
  DocumentGroups(PingRouteBook &pingRoutes, PendingCrossBook &crosses) : m_pingRoutes(pingRoutes), m_crosses(crosses) {}
  bool IsPingRouteOrderFollowed(const std::string &groupId) override { return m_pingRoutes.FindOrder(groupId); }
  bool HaltPingRouteOrder(const std::string &groupId) override { return m_pingRoutes.RemoveOrder(groupId); }
  bool IsCrossTracked(const std::string &crossKey) override { return m_crosses.Find(crossKey) != nullptr; }
  bool HaltCross(const std::string &crossKey) override {
    if (!m_crosses.Find(crossKey))
      return false;
    m_crosses.Remove(crossKey);
    return true;
  }
  bool HasDeskBook() override { return false; }
  void SendPrincipalOrRisklessCrossOrderAck(DotOrder &, std::string_view) override {}
  bool AddReferringOrderToBookOrder(const std::string &, DotOrder &) override { return false; }

private:
  PingRouteBook &m_pingRoutes;
  PendingCrossBook &m_crosses;
};

// Who the station is, from the user's session, and whether the router is
// still replaying the day.
class DocumentStationFacts : public StationFacts {
public:
  DocumentStationFacts(const UserSession &session, const DocumentRouter &router)
      : m_session(session), m_router(router) {}
  const std::string &StationId() const override { return m_session.GetStationId(); }
  const std::string &Branch() const override { return m_session.GetBranch(); }
  const std::string &Trader() const override { return m_session.GetTraderName(); }
  bool IsStartupMode() const override { return m_router.IsStartupMode(); }

private:
  const UserSession &m_session;
  const DocumentRouter &m_router;
};

// The appliers' module: made with the document, after the router.
struct CBarDoc::State::AppliersPart : DocumentModule {
  AppliersPart(CBarDoc::State &doc, ApplierSettings settings)
      : facts(doc.Session(), doc.Router()), groups(doc.PingRoutes(), doc.PendingCrosses()),
        appliers(doc.Desk().MainOrders(), nullHooks, &doc.Router().TraceStore(), facts, std::move(settings)),
        station(appliers,
                StationAppliers::Callbacks{
                    .send = [&doc](const std::string &destination, char type,
                                   const std::string &text) { return doc.SendToOrderRouter(destination, type, text); },
                }) {
    appliers.SetPorts(&ports);
  }

  const char *Name() const override { return "Appliers"; }
  void Connect(ModuleContext &context) override {
    context.Provide<OrderAppliers>(appliers);
    station.AddElements(context);
    // The waiting parent-order change requests, on the router's timer.
    if (DocumentRouter *router = context.Find<DocumentRouter>())
      router->SetParentOrderRequests([this] { appliers.OnMasterOrderRequestTimer(); });
  }

  DocumentApplierPorts ports;
  DocumentStationFacts facts;
  NullApplierHooks nullHooks;
  DocumentGroups groups;
  OrderAppliers appliers;
  StationAppliers station;
};

void CBarDoc::State::AddAppliersModule() {
  DocumentSettings read = m_settings;
  for (const SettingRow &row : ConstructionSettingRows())
    if (IsApplierConstructionRow(row))
      ReadSettingRow(row, read);
  m_appliersPart = &m_modules->Add(
      std::make_unique<AppliersPart>(*this, ApplierSettingsFrom(read, GetQueToView(), m_tables->noticeTypes)));
  m_orderAppliers = &m_appliersPart->appliers;
  SetOrderGroupHooks({});
  m_appliersPart->ports.ports = m_ports;
  m_orderAppliers->SetCustomerListHooks(CustomerLists());
  // The replacement of a details change leaves when its cancel is out.
  m_orderAppliers->SetCustomChangeSender([this](const CustomChangeRecord &change, int32_t quantity) {
    return m_commands->SendReplacement(change, quantity);
  });
  m_orderAppliers->SetOwnOrderCheck([this](DotOrder &order) { OnOwnOrderApplied(order); });
  // The customer, credit and position elements, for the customers' part.
  AddCustomerElements(*m_modules);
}

OrderAppliers &CBarDoc::State::Appliers() { return *m_orderAppliers; }

void CBarDoc::State::InstallAppliers() { SetRouterAppliers(&m_appliersPart->station); }

void CBarDoc::State::SetApplierHooks(ApplierHooks *hooks) {
  m_orderAppliers->SetHooks(hooks ? *hooks : m_appliersPart->nullHooks);
}

void CBarDoc::State::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  OrderGroupHooks chosen = hooks;
  if (!chosen.pingRoutes)
    chosen.pingRoutes = &m_appliersPart->groups;
  if (!chosen.crosses)
    chosen.crosses = &m_appliersPart->groups;
  if (!chosen.takePreassigned)
    chosen.takePreassigned = [this](int32_t number) { return Transmission().TakePreassignedStrategy(number); };
  m_orderAppliers->SetOrderGroupHooks(chosen);
}

void CBarDoc::State::SetApplierPorts(const DocumentPorts &ports) { m_appliersPart->ports.ports = ports; }

void CBarDoc::State::SetPorts(const DocumentPorts &ports) {
  m_ports = ports;
  m_appliersPart->ports.ports = ports;
}

ApplierSettings CBarDoc::State::ReadApplierSettings() const {
  return ApplierSettingsFrom(m_settings, GetQueToView(), m_tables->noticeTypes);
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
  m_appliersPart->station.SendNotice(text, errorLevel);
}

bool CBarDoc::State::SendNotice(const NoticeArgs &args) { return m_appliersPart->station.SendNotice(args); }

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
        const DocumentPorts &ports = m_appliersPart->ports.ports;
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
