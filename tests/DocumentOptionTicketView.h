#pragma once
// The option tickets' station in a document test: routes, securities,
// customers and the send are the document's; the settings are fixed (open,
// default customer ACC1, no confirmation). Header only.
#include <optional>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/StartupTables.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/trading/windows/OptionOrder.h"

namespace testkit {

// The ticket's station: routes, securities, customers and the send are the
// document's.
class DocumentOptionTicketView final : public qel::OptionOrderTicketView {
public:
  explicit DocumentOptionTicketView(qel::CBarDoc &doc) : m_doc(doc) {}
  qel::OptionOrderTicketSettings TicketSettings() override {
    return {.openClose = "O", .defaultOptionCustomer = "ACC1", .defaultStockSymbol = "IBM", .confirmTransmit = false};
  }
  bool OptionTradingBlocked() override { return false; }
  std::string Branch() override { return m_doc.GetBranch(); }
  bool CanTradeAccounts() override { return false; }
  qel::RequestSender Sender() override { return {.traderId = "TRADER1", .station = "STA1"}; }
  std::vector<std::string> AccountChoices() override { return {"ACC1"}; }
  std::vector<std::string> RecentSymbols() override { return {"IBM"}; }
  void EnableOrderBar(bool) override {}
  std::vector<std::string> OptionRouteNames() override {
    std::vector<std::string> names;
    for (const auto &[route, queue] : m_doc.Appliers().Destinations().OptionRoutes())
      names.push_back(route);
    return names;
  }
  std::string ResolveOptionDestination(const std::string &route, const std::string &symbol) override {
    return m_doc.ResolveDestination(route, symbol, true, false, false, false, false);
  }
  bool IsAllOrNoneRoute(const std::string &route) override { return route.ends_with("ISEN"); }
  std::string RouteValue(const std::string &) override { return {}; }
  std::optional<std::string> FindOrAddOption(const std::string &key, const std::string &requester) override {
    qel::Security *security = Find(key, requester);
    if (!security)
      return std::nullopt;
    return security->FormatQuoteLine();
  }
  void AdviseOption(const std::string &key, plat::WindowId window) override {
    if (qel::Security *security = Find(key, "QEL"))
      security->Advise(window, 0);
  }
  void UnadviseOption(const std::string &key, plat::WindowId window) override {
    if (qel::Security *security = Find(key, "QEL"))
      security->Unadvise(window, 0);
  }
  void SetCurrentSecurity(const std::string &key) override { m_doc.SetCurrentSecurity(key); }
  std::string UnderlyingOf(const std::string &) override { return "IBM"; }
  const qel::Security *FindOption(const std::string &key) override { return Find(key, "QEL"); }
  bool SendHotKeyOrder(const std::string &key, const std::string &optionKey) override {
    return m_doc.SendHotKeyOrder(key, optionKey);
  }
  int HotKeyKind(const std::string &key) override { return m_doc.Tables().HotKeyKind(key); }
  std::string DefaultCustomerForSymbol(const std::string &) override { return "ACC1"; }
  std::optional<qel::KtwCustomer> FindOrAddCustomer(const std::string &account) override {
    const qel::CustomerRecord *record = m_doc.FindOrAddKtwCustomer(account);
    if (!record)
      return std::nullopt;
    return static_cast<const qel::KtwCustomer &>(*record);
  }
  void AddCustomerToLists(const std::string &) override {}
  void AddCustomerChoice(const std::string &account) override { m_doc.AddCustomerChoice(account, false); }
  void AddToSymbolHistory(const std::string &) override {}
  char OpenCloseFor(const std::string &, const std::string &, int32_t, const std::string &) override { return 0; }
  std::string CheckRealtimePrice(const std::string &text, const std::string &, const std::string &) override {
    return text;
  }
  std::string NormalizePriceText(const std::string &text) override { return text; }
  bool ConfirmTransmit(const qel::NewOrderRequest &) override { return true; }
  bool SendNewOrder(qel::NewOrderRequest &request, const qel::NewOrderArgs &args) override {
    return m_doc.SendNewOrder(&request, args);
  }

private:
  qel::Security *Find(const std::string &key, const std::string &requester) {
    qel::Securities *securities = m_doc.Quotes().GetSecurities();
    return securities ? securities->FindOrAdd(key, requester.c_str(), 2, false) : nullptr;
  }
  qel::CBarDoc &m_doc;
};

} // namespace testkit
