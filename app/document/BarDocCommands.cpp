// The document's side of the checks and the order commands: the answers the
// checks and commands ask of it, over its appliers' customer lists, the
// trader's rights, the credit session, the positions and the securities;
// and its operations, which forward to the commands module.
#include <algorithm>
#include <cctype>
#include <fmt/printf.h>
#include <utility>

#include "app/document/BarDoc.h"
#include "app/document/CurrencyRatioStore.h"
#include "app/document/DocumentTimers.h"
#include "app/document/OrderAppliers.h"
#include "app/document/StartupTables.h"
#include "app/document/StationMessages.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderData.h"
#include "app/orders/PingRoute.h"
#include "app/orders/transmission/AccountChecks.h"
#include "app/orders/transmission/OrderCommandHost.h"
#include "app/orders/transmission/RequestText.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/positions/CreditLimitSession.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kSource = "BarDoc.cpp";

std::string Upper(std::string text) {
  for (auto &c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

bool ContainsUpper(const std::set<std::string> &names, const std::string &upper) {
  if (names.count(upper))
    return true;
  return std::any_of(names.begin(), names.end(), [&](const std::string &name) { return Upper(name) == upper; });
}

} // namespace

// The hot keys the document loaded at start-up; no strategy manager knows
// templates yet.
class DocumentHotKeys : public HotKeyTable {
public:
  explicit DocumentHotKeys(CBarDoc &doc) : m_doc(doc) {}
  std::optional<HotKeyOrder> FindHotKey(const std::string &name) const override {
    const auto &keys = m_doc.Tables().hotKeys;
    const auto found = keys.find(name);
    if (found == keys.end() || !found->second.request)
      return std::nullopt;
    HotKeyOrder order;
    order.request = *found->second.request;
    order.instrumentKind = found->second.securityType == 2 ? 2 : 1;
    order.strategyTemplate = found->second.strategy;
    return order;
  }
  bool IsKnownStrategyTemplate(const std::string &) const override { return false; }

private:
  CBarDoc &m_doc;
};

class CBarDoc::CommandsModule : public OrderCommandHost {
public:
  explicit CommandsModule(CBarDoc &doc)
      : m_doc(doc), m_hotKeys(doc), m_checks(doc.SendPathHost(), *this, LimitSettings::Load()),
        m_commands(doc.Transmission(), doc.SendPathHost(), *this, m_checks, OrderCommandSettings::Load()) {
    SetPorts({});
    // The replacement of a details change leaves when its cancel is out.
    doc.Appliers().SetCustomChangeSender(
        [this](const CustomChangeRecord &change, int32_t quantity) { return SendReplacement(change, quantity); });
  }

  // The appliers outlive this module: they must not call into it after.
  ~CommandsModule() override { m_doc.Appliers().SetCustomChangeSender(nullptr); }
  CommandsModule(const CommandsModule &) = delete;
  CommandsModule &operator=(const CommandsModule &) = delete;

  void SetPorts(OrderCommandPorts ports) {
    if (!ports.hotKeys)
      ports.hotKeys = &m_hotKeys;
    m_commands.SetPorts(ports);
  }

  CBarDoc &m_doc;
  DocumentHotKeys m_hotKeys;
  AccountChecks m_checks;
  OrderCommands m_commands;

  // --- OrderCommandHost
  bool IsAllCustomers() const override { return m_doc.Appliers().AllCustomers(); }
  bool HasCustomer(const std::string &account) const override {
    return ContainsUpper(m_doc.Appliers().CustomerSet(), account);
  }
  bool IsAllAllocationAccounts() const override { return m_doc.Appliers().AllAllocationAccounts(); }
  bool HasAllocationAccount(const std::string &account) const override {
    return ContainsUpper(m_doc.Appliers().AllocationAccounts(), account);
  }
  bool IsInHouseAccount(const std::string &account) override {
    const CustomerRecord *record = m_doc.FindKtwCustomer(account);
    return record && record->inHouse;
  }
  bool IsSelfLocateAccount(const std::string &account) override {
    const CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
    return record && record->selfLocate;
  }
  bool IsAllBranches() const override { return m_doc.GetTraderRights().anyBranch; }
  bool HasChangeBranch(const std::string &branch) const override {
    return m_doc.GetTraderRights().branches.count(branch) != 0;
  }
  bool HasAnyChangeBranch() const override { return !m_doc.GetTraderRights().branches.empty(); }
  bool IsMyBranch(const std::string &branch) const override { return m_doc.IsMyBranch(branch); }
  CreditLimitSession *GetCreditSession() override { return m_doc.GetCreditSession(); }
  CustomerPositionCollection *GetPositions() override { return &m_doc.Positions(); }
  void RegisterCreditAccount(const std::string &account) override {
    CreditCustomers &customers = m_doc.CreditCustomerSets();
    customers.Add(account);
    if (CreditLimitSession *session = m_doc.GetCreditSession(); session && session->IsServerConnected())
      customers.Register(*session);
  }
  char GetListingExchange(const std::string &symbol) override {
    Securities *securities = m_doc.GetSecurities();
    const Security *security = securities ? securities->Find(symbol.c_str(), 0) : nullptr;
    if (!security)
      return 0;
    const char override = security->GetListingMarketOverride();
    return override != 0 ? override : security->GetListingMarketCode();
  }
  // The quote feed does not tell market-maker quoting apart yet.
  bool IsQuotedByMarketMakers(const std::string &) override { return false; }
  std::optional<PriceTier> GetPriceTier(const std::string &, double) override { return std::nullopt; }
  double GetCachedVolatility(const std::string &) override { return 0; }
  void StoreCurrencyRatio(const std::string &code, double rate) override {
    m_doc.CurrencyRatioStore().SetRatio(code, rate);
  }
  double LookupCurrencyRatio(const std::string &code) override { return m_doc.LookupCurrencyRatio(code); }
  void AddToSymbolHistory(const std::string &symbol) override { m_doc.AddToSymbolHistory(symbol, true); }
  void AddCustomerChoice(const std::string &account) override { m_doc.AddCustomerChoice(account, false); }
  std::string GetCustomerOverride(const std::string &symbol) override {
    const auto &overrides = m_doc.Tables().customerOverrides;
    const auto found = overrides.find(symbol);
    return found == overrides.end() ? std::string() : found->second;
  }
  char ProgramTradeLetter(char capacity, bool programTrade) override {
    return OrderAppliers::ProgramTradeRule80A(capacity, programTrade);
  }
  PingRouteBook &PingRoutes() override { return m_doc.PingRoutes(); }
  void StorePendingChange(const std::string &orderKey, const PendingDetailsChange &change) override {
    CustomChangeRecord record;
    record.changed = change.order;
    record.route = change.route;
    record.peg = change.peg;
    record.discretion = change.discretion;
    record.maxShow = change.maxShow;
    record.priceText = change.priceText;
    record.timeInForce = change.timeInForce;
    record.quantityChange = change.quantityChange;
    record.leavesAtRequest = change.openQuantity;
    record.executedAtRequest = change.executedQuantity;
    m_doc.Appliers().CustomChanges()[orderKey] = record;
  }
  void DropPendingChange(const std::string &orderKey) override { m_doc.Appliers().CustomChanges().erase(orderKey); }

  // The replacement order of a details change: the order as it stands with
  // the details asked for, for the quantity the applier worked out.
  bool SendReplacement(const CustomChangeRecord &change, int32_t quantity) {
    DotOrder *order = change.changed;
    if (!order || quantity <= 0)
      return false;
    NewOrderRequest request;
    // Peg and discretion travel as the P- and I- items of the customer
    // extra; read first, as reading the items clears the others.
    std::string items;
    for (auto [prefix, value] : {std::pair{"P-", change.peg}, std::pair{"I-", change.discretion}}) {
      if (value.starts_with(prefix))
        value.erase(0, 2);
      if (!value.empty())
        items += prefix + value + " ";
    }
    if (!items.empty())
      request.ParseCustomerExtra(items);
    request.SetSideText(order->GetSide());
    request.SetQuantity(quantity);
    request.SetSymbol(order->GetSymbol());
    const std::string price = change.priceText.empty() ? order->GetPriceText() : change.priceText;
    request.SetPriceText(price.c_str());
    request.SetTimeInForce(change.timeInForce.empty() ? order->GetTimeInForce() : change.timeInForce);
    request.SetCustomer(order->GetAccount());
    request.SetStation(m_doc.GetStationId());
    SetRequestBranch(request, order->GetBranch());
    if (!change.maxShow.empty())
      request.SetMaxShow(change.maxShow);
    if (order->IsOption()) {
      request.SetPut(order->GetPutCall() == 'P' ? 1 : 0);
      request.SetCall(order->GetPutCall() == 'C' ? 1 : 0);
      request.SetMaturity(order->GetExpiryDay(), order->GetExpiryMonth(), order->GetExpiryYear());
      request.SetStrike(order->GetStrike());
      request.SetOpenClose(order->GetOpenClose());
    }
    const std::string route = change.route.empty() ? order->GetRoute() : change.route;
    BugOutLog(4, kSource, __LINE__, "CBarDoc::AppendAdmin() replacement of %s: %s %d %s %s to %s",
              order->GetOrderKey().c_str(), order->GetSide().c_str(), quantity, order->GetSymbol().c_str(),
              price.c_str(), route.c_str());
    return m_doc.SendNewOrder(&request, route, 0, true, true);
  }
};

void CBarDoc::CommandsModuleDeleter::operator()(CommandsModule *module) const { delete module; }

AccountChecks &CBarDoc::Checks() {
  if (!m_commands)
    m_commands.reset(new CommandsModule(*this));
  return m_commands->m_checks;
}

OrderCommandHost &CBarDoc::CommandHost() {
  Checks();
  return *m_commands;
}

OrderCommands &CBarDoc::Commands() {
  Checks();
  return m_commands->m_commands;
}

void CBarDoc::SetOrderCommandPorts(const OrderCommandPorts &ports) {
  Checks();
  m_commands->SetPorts(ports);
}

bool CBarDoc::CheckShareLimit(int32_t quantity, bool &overridden, const std::string &side, const std::string &symbol,
                              const std::string &priceText, const std::string &route, const std::string &preset,
                              bool silent) {
  return Checks().CheckShareLimit(quantity, overridden, side, symbol, priceText, route, preset, silent);
}

bool CBarDoc::CheckDollarLimits(double amount, const std::string &side, int32_t quantity, const std::string &symbol,
                                const std::string &priceText, const std::string &preset, bool silent,
                                const std::string &customer) {
  return Checks().CheckDollarLimits(amount, side, quantity, symbol, priceText, preset, silent, customer);
}

double CBarDoc::GetDollarLimitInCurrency(const std::string &currency) {
  return Checks().GetDollarLimitInCurrency(currency);
}

bool CBarDoc::CheckPermissionToTrade(const std::string &account, bool allAllocation, bool silent) {
  return Checks().CheckPermissionToTrade(account, allAllocation, silent);
}

bool CBarDoc::CheckAccountStopped(const std::string &account) { return Checks().CheckAccountStopped(account); }
bool CBarDoc::IsMyCustomer(const std::string &account) { return Checks().IsMyCustomer(account); }
bool CBarDoc::IsMyAllocationAccount(const std::string &account) { return Checks().IsMyAllocationAccount(account); }
bool CBarDoc::CanTradeBranch(const std::string &branch) { return Checks().CanTradeBranch(branch); }
bool CBarDoc::IsMyOrder(const std::string &branch, const std::string &trader) {
  return Checks().IsMyOrder(branch, trader);
}
// The trader's branch list holds the branch the trader works in.
bool CBarDoc::IsMyBranch(const std::string &branch) const { return !branch.empty() && branch == GetBranch(); }

void CBarDoc::CancelOrder(DotOrder *order, bool confirm) { Commands().CancelOrder(order, confirm); }

bool CBarDoc::SendCancelRequest(const std::string &text, DotOrder *order, const std::string &route,
                                const std::string &timeInForce, CancelOutcome *outcome) {
  const CancelOutcome result = Commands().SendCancelRequest(text, order, route, timeInForce);
  if (outcome)
    *outcome = result;
  return Handled(result);
}

int CBarDoc::SendOrderMessage(const TextOrderArgs &args) { return Commands().SendOrderMessage(args); }
bool CBarDoc::SendHotKeyOrder(const std::string &key, const std::string &symbol) {
  return Commands().SendHotKeyOrder(key, symbol);
}
void CBarDoc::ChangeOrder(DotOrder *order) { Commands().ChangeOrder(order); }
void CBarDoc::ChangeOrderDetails(DotOrder *order) { Commands().ChangeOrderDetails(order); }
bool CBarDoc::IsFixMasterOrder(DotOrder *order) { return Commands().IsFixMasterOrder(order); }

void CBarDoc::ShowChangePrice(DotOrder *order) {
  OrderBlotter *blotter = Commands().Ports().blotter;
  if (blotter && order)
    blotter->ShowChangePrice(*order);
}

bool CBarDoc::NewPingOrder(const PingRoute &route, const NewOrderRequest &request, const std::string &orderId,
                           bool child) {
  return Commands().NewPingOrder(route, request, orderId, child);
}

void CBarDoc::UpdatePingRouteOrder(DotOrder *order, const dov::ZovevAdmin *admin, const dov::ZovevReport *report) {
  if (!order)
    return;
  BugOutLog(4, "doc2.cpp", __LINE__, "CBarDoc::UpdatePingRouteOrder called- pDotOrder(%p), pAdmin(%p), pReport(%p)",
            static_cast<void *>(order), static_cast<const void *>(admin), static_cast<const void *>(report));
  PingOrderEvent event;
  if (admin) {
    event.hasAdmin = true;
    event.adminOut = (admin->flags & dov::kAdmUrOut) != 0;
    event.adminBusted = (admin->flags & dov::kAdmBusted) != 0;
    event.adminRemaining = admin->leaves;
  }
  if (report) {
    event.hasReport = true;
    event.reportExecuted = report->lastShares;
    event.reportLeaves = report->leaves;
  }
  Commands().UpdatePingRouteOrder(*order, event);
}

void CBarDoc::ReportTarv6Down(const std::string &text) { SendPathHost().ReportTarv6Down(text); }

void CBarDoc::OnCancelOrder() { Commands().OnCancelOrder(); }
bool CBarDoc::OnUpdateCancelOrder() { return Commands().OnUpdateCancelOrder(); }
void CBarDoc::OnChangeQuantity() { Commands().OnChangeQuantity(); }
bool CBarDoc::OnUpdateChangeQuantity() { return Commands().OnUpdateChangeQuantity(); }
void CBarDoc::OnChangePrice() { Commands().OnChangePrice(); }
bool CBarDoc::OnUpdateChangePrice() { return Commands().OnUpdateChangePrice(); }
void CBarDoc::OnChangeOrderDetails() { Commands().OnChangeOrderDetails(); }
bool CBarDoc::OnUpdateChangeOrderDetails() { return Commands().OnUpdateChangePrice(); }
void CBarDoc::OnCopyOrderToPnc() { Commands().OnCopyOrderToPnc(); }
bool CBarDoc::OnUpdateCopyOrderToPnc() { return Commands().OnUpdateCopyOrderToPnc(); }
void CBarDoc::OnCrossParentOrders() { Commands().OnCrossParentOrders(); }
bool CBarDoc::OnUpdateCrossParentOrders() { return Commands().OnUpdateCrossParentOrders(); }
void CBarDoc::OnPriceStep(int command) { Commands().OnPriceStep(command); }
bool CBarDoc::OnUpdatePriceStep(int command) { return Commands().OnUpdatePriceStep(command); }
void CBarDoc::OnCancelAll() { Commands().CancelAll(); }

std::vector<CBarDoc::CommandEntry> CBarDoc::OrderCommandEntries() {
  std::vector<CommandEntry> entries;
  auto cancel = [this] { OnCancelOrder(); };
  auto cancelEnabled = [this] { return OnUpdateCancelOrder(); };
  for (int id : {kCmdCancelOrder, kCmdCancelBalance})
    entries.push_back({id, cancel, cancelEnabled});
  // The context-menu cancels show only where they apply.
  for (int id : {kCmdCancelCross, kCmdCancelSpray, kCmdCancelPing})
    entries.push_back({id, cancel, [] { return true; }});
  entries.push_back({kCmdChangeQuantity, [this] { OnChangeQuantity(); }, [this] { return OnUpdateChangeQuantity(); }});
  entries.push_back({kCmdChangePrice, [this] { OnChangePrice(); }, [this] { return OnUpdateChangePrice(); }});
  entries.push_back(
      {kCmdChangeOrderDetails, [this] { OnChangeOrderDetails(); }, [this] { return OnUpdateChangeOrderDetails(); }});
  entries.push_back({kCmdCopyOrderToPnc, [this] { OnCopyOrderToPnc(); }, [this] { return OnUpdateCopyOrderToPnc(); }});
  entries.push_back(
      {kCmdCrossParentOrders, [this] { OnCrossParentOrders(); }, [this] { return OnUpdateCrossParentOrders(); }});
  for (int id : OrderCommands::PriceStepCommands())
    entries.push_back({id, [this, id] { OnPriceStep(id); }, [this, id] { return OnUpdatePriceStep(id); }});
  entries.push_back({kCmdCancelAll, [this] { OnCancelAll(); }, [] { return true; }});
  // Without the basket windows a basket command would do nothing: it stays
  // greyed until they are there.
  auto basketsEnabled = [this] { return Baskets().HasDialogs(); };
  entries.push_back({kCmdBasketOrder, [this] { OnBasketOrder(); }, basketsEnabled});
  entries.push_back({kCmdChangeBasket, [this] { OnChangeBasket(); }, basketsEnabled});
  entries.push_back({kCmdBasketsBackout, [this] { OnBasketsBackout(); }, basketsEnabled});
  // An account change needs a group of its kind to move.
  entries.push_back({kCmdChangeSpreadAccount, [this] { OnChangeSpreadAccount(); },
                     [this] { return OnUpdateChangeGroupAccount(kCmdChangeSpreadAccount); }});
  entries.push_back({kCmdChangeCrossAccount, [this] { OnChangeCrossAccount(); },
                     [this] { return OnUpdateChangeGroupAccount(kCmdChangeCrossAccount); }});
  entries.push_back({kCmdChangeBasketAccount, [this] { OnChangeBasketAccount(); },
                     [this] { return OnUpdateChangeGroupAccount(kCmdChangeBasketAccount); }});
  return entries;
}

} // namespace qel
