// The document's appliers of router messages: each operation forwards to the
// order appliers, which the document owns and hands to the router intake.
#include "app/document/BarDoc.h"
#include "app/document/CommandsModule.h"

#include "app/document/DocumentRouter.h"
#include "app/document/OrderAppliers.h"
#include "app/document/StartupTables.h"
#include "app/document/StationAppliers.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/PingRoute.h"
#include "app/positions/CustomerPosition.h"
#include "app/tools/PendingCross.h"
#include "libdov/session/QelIdUserInfo.h"

namespace qel {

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

struct CBarDoc::AppliersPart {
  explicit AppliersPart(CBarDoc &doc)
      : groups(doc.PingRoutes(), doc.PendingCrosses()),
        appliers(doc.Desk().MainOrders(), nullHooks, &doc.Router().TraceStore()),
        station(appliers,
                StationAppliers::Callbacks{
                    .beforeApply =
                        [&doc, this] {
                          appliers.SetStartupMode(doc.IsStartupMode());
                          appliers.SetIdentity(Identity(doc));
                        },
                    .qelIni = [&doc](const std::string &m) { return doc.DispatchQelIniMessage(m); },
                    .qelId = [](const std::string &m) { dov::OnQelIdMessage(m.c_str()); },
                    .send = [&doc](const std::string &destination, char type,
                                   const std::string &text) { return doc.SendToOrderRouter(destination, type, text); },
                    .identity = [&doc] { return Identity(doc); },
                    .quoteAuth = [&doc](const std::string &m) { doc.OnQuoteAuthMessage(m); },
                    .element = [&doc](RouterElement element,
                                      const RouterMessage &m) { return ApplyOwnElement(doc, element, m); },
                }) {}

  // The elements the document's own modules apply.
  static bool ApplyOwnElement(CBarDoc &doc, RouterElement element, const RouterMessage &m) {
    switch (element) {
    case RouterElement::kCreditLimit:
      doc.Positions().ParseCreditLimit(std::string(m.full));
      return true;
    case RouterElement::kSellQtyLimitChange:
      doc.Positions().ParseSellQtyLimitChange(std::string(m.full));
      return true;
    case RouterElement::kPosition:
      doc.ParseStartingPosition(m.full);
      return true;
    case RouterElement::kTraderChange:
      doc.OnTraderChangeMessage(m.full);
      return true;
    case RouterElement::kCreditLimitControlOverride:
      doc.OnCreditLimitControlOverride(m.full);
      return true;
    case RouterElement::kStockExchanges:
      doc.OnStockExchangesMessage(m.full);
      return true;
    case RouterElement::kDebug:
      doc.OnStationIdMessage(m.copy);
      return true;
    default:
      return false;
    }
  }

  static ApplierIdentity Identity(const CBarDoc &doc) {
    return ApplierIdentity{doc.GetStationId(), doc.GetBranch(), doc.GetTraderName()};
  }

  NullApplierHooks nullHooks;
  DocumentGroups groups;
  OrderAppliers appliers;
  StationAppliers station;
};

void CBarDoc::AppliersPartDeleter::operator()(AppliersPart *part) const { delete part; }

OrderAppliers &CBarDoc::Appliers() {
  if (!m_appliersPart) {
    m_appliersPart.reset(new AppliersPart(*this));
    m_appliersPart->appliers.SetSettings(ReadApplierSettings());
    SetOrderGroupHooks({});
    m_appliersPart->appliers.SetPorts(m_ports);
    m_appliersPart->appliers.SetCustomerListHooks(CustomerLists());
    // The replacement of a details change leaves when its cancel is out.
    m_appliersPart->appliers.SetCustomChangeSender([this](const CustomChangeRecord &change, int32_t quantity) {
      return m_commands->SendReplacement(change, quantity);
    });
    m_appliersPart->appliers.SetIdentity(AppliersPart::Identity(*this));
    m_appliersPart->appliers.SetOwnOrderCheck([this](DotOrder &order) { OnOwnOrderApplied(order); });
    for (const std::string &line : m_outQueueLines)
      m_appliersPart->appliers.Destinations().UpdateOutQueues(line);
  }
  return m_appliersPart->appliers;
}

void CBarDoc::InstallAppliers() {
  Appliers();
  SetRouterAppliers(&m_appliersPart->station);
}

void CBarDoc::SetApplierHooks(ApplierHooks *hooks) {
  Appliers();
  m_appliersPart->appliers.SetHooks(hooks ? *hooks : m_appliersPart->nullHooks);
}

void CBarDoc::SetOrderGroupHooks(const OrderGroupHooks &hooks) {
  Appliers();
  OrderGroupHooks chosen = hooks;
  if (!chosen.pingRoutes)
    chosen.pingRoutes = &m_appliersPart->groups;
  if (!chosen.crosses)
    chosen.crosses = &m_appliersPart->groups;
  if (!chosen.takePreassigned)
    chosen.takePreassigned = [this](int32_t number) { return Transmission().TakePreassignedStrategy(number); };
  m_appliersPart->appliers.SetOrderGroupHooks(chosen);
}

void CBarDoc::SetApplierPorts(const DocumentPorts &ports) { Appliers().SetPorts(ports); }

void CBarDoc::SetPorts(const DocumentPorts &ports) {
  m_ports = ports;
  if (m_appliersPart)
    m_appliersPart->appliers.SetPorts(ports);
}

ApplierSettings CBarDoc::ReadApplierSettings() const {
  const DocumentSettings &d = m_settings;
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
  s.queToView = GetQueToView();
  s.showForeignNoticesPopUp = d.showForeignNoticesPopUp;
  s.noticeTypes = m_tables->noticeTypes;
  s.storedTimeSkew = d.timeSkew;
  s.useBookQueue = d.useBookQueue;
  return s;
}

void CBarDoc::RefreshApplierSettings() {
  if (m_appliersPart)
    m_appliersPart->appliers.SetSettings(ReadApplierSettings());
}

void CBarDoc::ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header) {
  Appliers().ParseDovFix(text, header, 0);
}

bool CBarDoc::IsRecentMessage(const dov::RouterMessageHeader *header, int minutes) {
  return Appliers().IsRecentMessage(header, minutes);
}

void CBarDoc::PostNotice(const dov::RouterMessageHeader *header, std::string_view text, std::string_view title) {
  Appliers().PostNotice(header, text, title);
}

void CBarDoc::SendNotice(const std::string &text, int errorLevel) {
  Appliers();
  m_appliersPart->station.SendNotice(text, errorLevel);
}

bool CBarDoc::SendNotice(const NoticeArgs &args) {
  Appliers();
  return m_appliersPart->station.SendNotice(args);
}

CustomerRecord *CBarDoc::FindKtwCustomer(const std::string &account) { return Appliers().FindKtwCustomer(account); }

CustomerRecord *CBarDoc::FindOrAddKtwCustomer(const std::string &account) {
  return Appliers().FindOrAddKtwCustomer(account);
}

std::string CBarDoc::ResolveDestination(const std::string &route, const std::string &symbol, bool option, bool basket,
                                        bool child, bool pair, bool spread) {
  return Appliers().Destinations().ResolveDestination(route, symbol, {option, basket, child, pair, spread});
}

char CBarDoc::GetPrimaryExchange(const std::string &route, const std::string &symbol) {
  OrderAppliers &appliers = Appliers();
  return appliers.Destinations().GetPrimaryExchange(
      route, symbol, [&appliers](const std::string &asked, std::string &answer) {
        const DocumentPorts &ports = appliers.Ports();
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

} // namespace qel
