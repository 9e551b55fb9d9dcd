// The document's customers: the trader's customer lists, starting positions
// and adjustments, the account-symbol index, the trader's rights, the
// credit-limit session with its customers and order batch, and the timers
// that serve them.
#include <cstdio>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentTimers.h"
#include "app/document/GroupAccounts.h"
#include "app/document/OrderAppliers.h"
#include "app/document/StartingPositions.h"
#include "app/document/StationAppliers.h"
#include "app/document/StationMessages.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CreditLimitSession.h"
#include "app/positions/CustomerPosition.h"
#include "app/positions/PositionHost.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace qel {
namespace {

const char *const kSource = "app\\document\\BarDocCustomers";

bool IsHouseDesk(const std::string &branch) { return branch == "BQZ" || branch == "QWD"; }

} // namespace

struct CBarDoc::CustomersPart : CustomerListHooks {
  explicit CustomersPart(CBarDoc &owner) : doc(owner) {
    batch.SetServices(CreditCheckBatchQueue::Services{
        .isHouseDeskBranch = [this] { return IsHouseDesk(doc.GetBranch()); },
        .session = [this] { return credit.get(); },
        .reportTarv6Down =
            [this](const std::string &text) {
              BugOutLog(1, kSource, __LINE__, "%s", text.c_str());
              if (doc.m_ports.notifier)
                doc.m_ports.notifier->ShowModelessBox(text, "QEL", 0);
              doc.SendNotice(text, 4);
            },
        .send = [this](NewOrderRequest &request,
                       const std::string &route) { return doc.SendNewOrder(&request, route, 0, false, true); },
        .sendNotice = [this](const std::string &text, int level) { doc.SendNotice(text, level); },
    });
  }

  // Made on first use: the positions come with the send path.
  StartingPositions &Starting() {
    if (startingPtr) {
      startingPtr->SetSecurities(doc.m_securities.get());
      return *startingPtr;
    }
    startingPtr = std::make_unique<StartingPositions>(doc.Positions(), index);
    StartingPositions &starting = *startingPtr;
    starting.SetSecurities(doc.m_securities.get());
    starting.SetShowTradesInCommGroup(dov::GetIniInt("Positions", "ShowTradesInCommGroup", 0) != 0);
    starting.SetServices(StartingPositions::Services{
        .isKnownFxPair = [this](const std::string &currency) { return doc.IsKnownFxPair(currency); },
        .ensureCustomer = [this](const std::string &account) { return doc.FindOrAddKtwCustomer(account) != nullptr; },
        .refreshProfitLoss = [this](const std::string &account) { RefreshProfitLoss(account); },
        .pendingTimer =
            [this](bool on) {
              if (on)
                doc.Router().ArmTimer(DocumentTimers::kPendingPositionTimer, DocumentTimers::kPendingPositionPeriod);
              else
                doc.Router().StopTimer(DocumentTimers::kPendingPositionTimer);
            },
    });
    return starting;
  }

  void RefreshProfitLoss(const std::string &account) { doc.Positions().Host().RefreshProfitLossWindows(account, 0); }

  // --- CustomerListHooks
  void AddCustomerChoice(const std::string &account, bool remove) override { doc.AddCustomerChoice(account, remove); }
  void AddCustomerToLists(const std::string &account, bool forced) override { doc.AddCustomerToLists(account, forced); }
  void AddCustomerToWindows(const std::string &account) override { doc.AddCustomerToWindows(account); }
  void OnCustomerListsChanged() override {
    if (doc.m_ports.windows)
      doc.m_ports.windows->OnCustomerListsChanged();
  }
  void OnDefaultAccount(const std::string &account) override {
    DocumentSettings &s = doc.m_settings;
    if (!s.defaultCustomer.empty())
      return;
    s.defaultCustomer = account;
    if (s.defaultOptionCustomer.empty())
      s.defaultOptionCustomer = account;
    if (s.defaultFxCustomer.empty())
      s.defaultFxCustomer = account;
    if (doc.m_ports.frame)
      doc.m_ports.frame->SetDefaultAccount(account);
  }
  bool IsHouseDeskBranch() override { return IsHouseDesk(doc.GetBranch()); }

  CBarDoc &doc;
  AccountSymbolIndex index;
  std::unique_ptr<StartingPositions> startingPtr;
  TraderRights rights;
  bool traceUpload = false;
  Security *current = nullptr;
  GroupAccounts groups;
  CreditSessionFactory creditFactory;
  std::unique_ptr<CreditLimitSession> credit;
  CreditCustomers creditCustomers;
  CreditCheckBatchQueue batch;
  TimerClients timerClients;
};

void CBarDoc::CustomersPartDeleter::operator()(CustomersPart *part) const { delete part; }

CBarDoc::CustomersPart &CBarDoc::Customers() {
  if (!m_customersPart) {
    m_customersPart.reset(new CustomersPart(*this));
    if (m_orderAppliers)
      m_orderAppliers->SetCustomerListHooks(m_customersPart.get());
  }
  return *m_customersPart;
}

CustomerListHooks *CBarDoc::CustomerLists() { return &Customers(); }

void CBarDoc::OnTraderCustomerListMessage(std::string_view line) {
  Customers();
  Appliers().OnTraderCustomerListMessage(line);
}

int CBarDoc::ParseStartingPosition(std::string_view text) { return Customers().Starting().ParseStartingPosition(text); }

bool CBarDoc::AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                                     const std::string &price) {
  return Customers().Starting().AdjustCustomerPosition(account, symbol, quantity, price);
}

void CBarDoc::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  Customers().index.AddAccountSymbol(account, symbol);
}

AccountSymbolIndex &CBarDoc::AccountSymbols() { return Customers().index; }

StartingPositions &CBarDoc::StartPositions() { return Customers().Starting(); }

void CBarDoc::AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity) {
  Customers().Starting().AddPendingPosition(account, symbol, quantity);
}

void CBarDoc::AddCustomerToWindows(const std::string &account) {
  if (!account.empty() && m_ports.windows)
    m_ports.windows->AddAccountToTradingWindows(account);
}

void CBarDoc::SetCurrentSecurity(const std::string &symbol) {
  CustomersPart &part = Customers();
  if (symbol.empty() || (part.current && part.current->GetSymbol() == symbol))
    return;
  Security *security = m_securities ? m_securities->FindOrAdd(symbol, "QEL", 0, false) : nullptr;
  if (!security)
    return;
  // The frame listens to the current security only.
  const plat::WindowId frame = m_ports.frame ? m_ports.frame->FrameWindow() : 0;
  if (part.current && frame)
    part.current->Unadvise(frame, 0);
  part.current = security;
  if (frame)
    security->Advise(frame, 0);
  bool entitled = IsOn(QuoteService::StockLevel1);
  if (security->IsOption() || security->GetType() == kKindMultileg)
    entitled = IsOn(QuoteService::Options);
  else if (security->IsCurrency())
    entitled = IsOn(QuoteService::Currencies);
  if (m_ports.frame)
    m_ports.frame->SetCurrentSecurity(security->GetSymbol(), entitled);
}

Security *CBarDoc::GetCurrentSecurity() { return Customers().current; }

std::string CBarDoc::GetCurrentSecuritySymbol() {
  const Security *current = Customers().current;
  return current ? current->GetSymbol() : std::string();
}

int CBarDoc::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                    const std::string &symbol) {
  CreditLimitSession *session = Customers().credit.get();
  if (!session)
    return 0;
  return session->IsOrderAllowed(account, symbol, GetFixSideCodeBasic(side.c_str()), quantity);
}

std::string CBarDoc::FormatFileTimeText(plat::FileTime time) {
  plat::SystemTime at{};
  plat::FileTimeToSystemTime(time, at);
  char text[64] = "";
  size_t used = 0;
  if (at.wYear > 1950)
    used += static_cast<size_t>(std::snprintf(text, sizeof text, "%d/%d/%d", at.wMonth, at.wDay, at.wYear));
  if ((at.wHour != 0 || at.wMinute != 0 || at.wSecond != 0) && used < sizeof text)
    used += static_cast<size_t>(
        std::snprintf(text + used, sizeof text - used, " %d:%02d:%02d", at.wHour, at.wMinute, at.wSecond));
  if (at.wMilliseconds != 0 && used < sizeof text)
    std::snprintf(text + used, sizeof text - used, ".%d", at.wMilliseconds);
  return text;
}

void CBarDoc::OnTraderChangeMessage(std::string_view text) {
  CustomersPart &part = Customers();
  const StationIdentity station{GetStationId(), GetBranch(), GetTraderName()};
  const bool applied = ApplyTraderChange(
      text, station,
      [this](const std::string &cipher, std::string &plain) { return m_encryption->Decrypt(cipher, plain); },
      part.rights);
  if (!applied)
    return;
  if (m_ports.frame)
    m_ports.frame->ShowAccountControl(part.rights.CanTradeAccount(""));
  if (m_ports.windows)
    m_ports.windows->ReloadTradingWindowSettings();
}

const TraderRights &CBarDoc::GetTraderRights() { return Customers().rights; }

bool CBarDoc::CanTradeAccount(const std::string &account) { return Customers().rights.CanTradeAccount(account); }

void CBarDoc::SetGroupAccounts(const GroupAccounts &groups) {
  Customers().groups = groups;
  Appliers().SetGroupAccounts(groups);
}

bool CBarDoc::OnUpdateChangeGroupAccount(uint32_t command) {
  const GroupAccounts &groups = Customers().groups;
  const std::function<bool()> *any = command == kCmdChangeSpreadAccount   ? &groups.anySpread
                                     : command == kCmdChangeCrossAccount  ? &groups.anyCross
                                     : command == kCmdChangeBasketAccount ? &groups.anyBasket
                                                                          : nullptr;
  return any && *any && (*any)();
}

void CBarDoc::OnStockExchangesMessage(std::string_view text) { ApplyStockExchanges(text, m_securities.get()); }

void CBarDoc::OnStationIdMessage(std::string_view text) {
  CustomersPart &part = Customers();
  const StationIdentity station{GetStationId(), GetBranch(), GetTraderName()};
  if (ApplyStationIdMessage(text, station, part.traceUpload))
    BugOutLog(2, kSource, __LINE__, "CBarDoc::OnStationIdMessage() trace upload %s", part.traceUpload ? "on" : "off");
}

bool CBarDoc::IsTraceUploadOn() { return Customers().traceUpload; }

// --- the credit-limit session

void CBarDoc::SetCreditSessionFactory(CreditSessionFactory factory) { Customers().creditFactory = std::move(factory); }

CreditLimitSession *CBarDoc::GetCreditSession() { return m_customersPart ? m_customersPart->credit.get() : nullptr; }

void CBarDoc::ConnectCreditLimitServer() {
  DropCreditLimitServer();
  CustomersPart &part = Customers();
  CFromServer *client = GetFromServer();
  if (!client || !client->IsConnected() || IsStartupMode() || !part.creditFactory)
    return;
  part.credit = part.creditFactory();
  if (!part.credit)
    return;
  part.credit->ConnectToServer();
  Router().ArmTimer(DocumentTimers::kCreditCustomerTimer, DocumentTimers::kCreditCustomerPeriod);
}

void CBarDoc::DropCreditLimitServer() {
  if (!m_customersPart || !m_customersPart->credit)
    return;
  m_customersPart->credit.reset();
  m_customersPart->creditCustomers.Unregister();
}

void CBarDoc::RegisterCreditCustomers() {
  CustomersPart &part = Customers();
  if (!part.credit || !part.credit->IsServerConnected() || part.creditCustomers.Pending().empty())
    return;
  if (part.creditCustomers.Register(*part.credit))
    Router().ArmTimer(DocumentTimers::kCreditCustomerTimer, DocumentTimers::kCreditCustomerPeriod);
}

CreditCustomers &CBarDoc::CreditCustomerSets() { return Customers().creditCustomers; }

void CBarDoc::OnCreditLimitControlOverride(std::string_view text) {
  ApplyCreditLimitControlOverride(text, Customers().credit.get());
}

CreditCheckBatchQueue &CBarDoc::CreditBatch() { return Customers().batch; }

void CBarDoc::SetTimerClients(TimerClients clients) { Customers().timerClients = std::move(clients); }

void CBarDoc::TickCreditBatch() {
  if (m_customersPart)
    m_customersPart->batch.Tick(dov::GetLocalNewYorkFileTime());
}

void CBarDoc::OnDocumentTimer(uintptr_t id) {
  CustomersPart &part = Customers();
  const TimerClients &clients = part.timerClients;
  switch (id) {
  case DocumentTimers::kTimedCancelTimer:
    DocumentTimers::RunTimedCancels(Appliers().TimedCancels(), dov::GetNewYorkTimeAsFileTime(), clients.cancelOrder);
    if (clients.priceAlerts)
      clients.priceAlerts();
    return;
  case DocumentTimers::kBlotterTimer:
    if (clients.blotterStep)
      clients.blotterStep();
    if (clients.reporterTitle)
      clients.reporterTitle();
    return;
  case DocumentTimers::kPendingPositionTimer:
    part.Starting().ApplyPendingPositions();
    return;
  case DocumentTimers::kUnackedOrderTimer: {
    if (IsStartupMode())
      return;
    const int32_t general = m_settings.unackedGeneralTimeout;
    const DestinationTable &destinations = Appliers().Destinations();
    const UnackedReport report = DocumentTimers::CheckUnackedOrders(
        Appliers().UnacknowledgedOrders(), dov::GetNewYorkTimeAsFileTime(),
        [general](const std::string &route) {
          return route.empty() ? general : dov::GetIniInt("UnackedOrdersTemp", route, general);
        },
        [&destinations](const std::string &route) { return destinations.DescribeRoute(route); });
    if (report.text.empty())
      return;
    const std::string phone = m_settings.helpDeskPhone;
    if (m_ports.notifier && !m_ports.notifier->IsTitleOpen("Unacked Orders"))
      m_ports.notifier->ShowModelessBox(report.text + "\n\nPlease call the help desk" +
                                            (phone.empty() ? std::string() : " at " + phone) + ".",
                                        "Unacked Orders", 0);
    SendNotice(report.text, 3);
    return;
  }
  case DocumentTimers::kCreditCustomerTimer:
    if (CreditLimitSession *session = part.credit.get()) {
      if (session->IsServerConnected() && !part.creditCustomers.Pending().empty()) {
        Router().StopTimer(DocumentTimers::kCreditCustomerTimer);
        RegisterCreditCustomers();
      } else if (!session->IsServerConnected() && !part.creditCustomers.Registered().empty()) {
        part.creditCustomers.Unregister();
        Router().ArmTimer(DocumentTimers::kCreditCustomerTimer, DocumentTimers::kCreditCustomerPeriod);
      }
    }
    if (!IsStartupMode() && clients.refreshVisibleRows)
      clients.refreshVisibleRows();
    return;
  default:
    return;
  }
}

// The element messages of the customers, their credit and positions.
void CBarDoc::AddCustomerElements(ModuleContext &context) {
  using Apply = std::function<void(const RouterMessage &)>;
  auto add = [&context](const char *prefix, const char *name, Apply apply) {
    context.AddRouterElement(
        {.prefix = prefix, .name = name, .handler = [apply = std::move(apply)](const RouterMessage &m) {
           apply(m);
           return true;
         }});
  };
  add("<CreditLimit ", "CreditLimit",
      [this](const RouterMessage &m) { Positions().ParseCreditLimit(std::string(m.full)); });
  add("<CreditLimitControlOverride ", "CreditLimitControlOverride",
      [this](const RouterMessage &m) { OnCreditLimitControlOverride(m.full); });
  add("<StockExch", "StockExchs", [this](const RouterMessage &m) { OnStockExchangesMessage(m.full); });
  add("<Position", "Position", [this](const RouterMessage &m) { ParseStartingPosition(m.full); });
  add("<TRPW", "TRPW", [this](const RouterMessage &m) { OnTraderChangeMessage(m.full); });
  add("<SellQtyLimitChang", "SellQtyLimitChange",
      [this](const RouterMessage &m) { Positions().ParseSellQtyLimitChange(std::string(m.full)); });
  add("<Debug", "Debug", [this](const RouterMessage &m) { OnStationIdMessage(m.copy); });
  // A customer change is kept in the message store when it names its branch
  // and sequence; its area is still to come.
  context.AddRouterElement({.prefix = "<CUSTCHG",
                            .name = "CUSTCHG",
                            .stored = true,
                            .handler =
                                [](const RouterMessage &m) {
                                  StationAppliers::LeftToItsArea("CUSTCHG", m);
                                  return true;
                                },
                            .accepts =
                                [](const RouterMessage &m) {
                                  const auto element = dov::XmlElement::Parse(m.full);
                                  return element && element->GetName() == "CUSTCHG" && element->GetAttribute("BR") &&
                                         element->GetAttribute("SEQ");
                                }});
}

} // namespace qel
