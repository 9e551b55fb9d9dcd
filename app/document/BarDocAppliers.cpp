// The document's appliers of router messages: each operation forwards to the
// order appliers, which the document owns and hands to the router intake.
#include "app/document/BarDoc.h"

#include <algorithm>
#include <cstdlib>

#include "app/document/DocumentRouter.h"
#include "app/document/OrderAppliers.h"
#include "app/document/StationAppliers.h"
#include "app/orders/DotOrderCollection.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/IniSettings.h"

namespace qel {

struct CBarDoc::AppliersPart {
  explicit AppliersPart(CBarDoc &doc)
      : appliers(GetMainOrderCollection(), nullHooks, &doc.Router().TraceStore()),
        station(appliers,
                StationAppliers::Callbacks{
                    .beforeApply =
                        [&doc, this] {
                          appliers.SetStartupMode(doc.IsStartupMode());
                          appliers.SetIdentity(Identity(doc));
                        },
                    .qelIni = [&doc](const std::string &m) { return doc.DispatchQelIniMessage(m); },
                    .qelId = [](const std::string &m) { OnQelIdMessage(m.c_str()); },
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
  OrderAppliers appliers;
  StationAppliers station;
};

void CBarDoc::AppliersPartDeleter::operator()(AppliersPart *part) const { delete part; }

OrderAppliers &CBarDoc::Appliers() {
  if (!m_appliersPart) {
    m_appliersPart.reset(new AppliersPart(*this));
    ApplierSettings settings = ReadApplierSettings();
    settings.queToView = GetQueToView();
    m_appliersPart->appliers.SetSettings(settings);
    m_appliersPart->appliers.SetPorts(m_ports);
    m_appliersPart->appliers.SetCustomerListHooks(CustomerLists());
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

void CBarDoc::SetApplierPorts(const DocumentPorts &ports) { Appliers().SetPorts(ports); }

void CBarDoc::SetPorts(const DocumentPorts &ports) {
  m_ports = ports;
  if (m_appliersPart)
    m_appliersPart->appliers.SetPorts(ports);
}

ApplierSettings CBarDoc::ReadApplierSettings() {
  ApplierSettings s;
  s.showDupPopUp = dov::GetIniInt("Input", "ShowDupPopUp", 1) != 0;
  s.showRejPopUp = dov::GetIniInt("Input", "ShowRejPopUp", 1) != 0;
  s.showBustedPopUp = dov::GetIniInt("Input", "ShowBustedPopUp", 1) != 0;
  s.showExecutedPopup = dov::GetIniInt("Input", "ShowExecutedPopup", 0) == 1;
  s.showMasterExecutedPopup = dov::GetIniInt("Input", "ShowMasterExecutedPopup", 0) == 1;
  s.popUpOrdersAway = dov::GetIniInt("Rir", "PopUpOrdersAway", 0) != 0;
  s.showMasterOrderPopup = dov::GetIniInt("Rir", "ShowMasterOrderPopup", 0) != 0;
  s.autoCancelOrChange = dov::GetIniInt("MasterOrder", "AutoCancelOrChange", 0) != 0;
  s.beepOnCancelOrChange = dov::GetIniInt("MasterOrder", "BeepOnCancelOrChange", 0) != 0;
  s.actPutOutQueue = dov::GetIniString("Input", "ActPutOutQueue", "ACTPU");
  s.showForeignNoticesPopUp = dov::GetIniInt("Rir", "ShowForeignNoticesPopUp", 0) != 0;
  const std::string types = dov::GetIniString("Display", "NoticeTypes", "");
  for (size_t at = 0; at < types.size();) {
    const size_t end = std::min(types.find('|', at), types.size());
    if (end > at)
      s.noticeTypes.insert(types.substr(at, end - at));
    at = end + 1;
  }
  const std::string skew = dov::GetIniString("Rir", "TimeSkew", "");
  s.storedTimeSkew = skew.empty() ? -1 : std::strtoll(skew.c_str(), nullptr, 10);
  return s;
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
        UserNotifier *notifier = appliers.Ports().notifier;
        return notifier &&
               notifier->AskLine("Primary Exchange", "Primary exchange of " + asked + " (A, N or Q):", answer);
      });
}

} // namespace qel
