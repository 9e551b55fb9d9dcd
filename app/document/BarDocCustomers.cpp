// The document's customers and credit session: forwarders to the customers
// and credit-session modules, and the element rows they answer.

#include "app/document/BarDocState.h"
#include "app/document/CreditSessionModule.h"
#include "app/document/CustomersModule.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentTimersModule.h"
#include "app/document/StartingPositions.h"
#include "app/document/StationMessages.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/appliers/StationAppliers.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/CustomerPosition.h"
#include "libdov/text/XmlElement.h"

namespace qel {

bool CBarDoc::State::OnUpdateChangeGroupAccount(uint32_t command) {
  const GroupAccounts &groups = m_customers->Groups();
  const std::function<bool()> *any = command == DocumentSide::kCmdChangeSpreadAccount   ? &groups.anySpread
                                     : command == DocumentSide::kCmdChangeCrossAccount  ? &groups.anyCross
                                     : command == DocumentSide::kCmdChangeBasketAccount ? &groups.anyBasket
                                                                                        : nullptr;
  return any && *any && (*any)();
}

// The element messages of the customers, their credit and positions.
void CBarDoc::State::AddCustomerElements(ModuleContext &context) {
  using Apply = std::function<void(const RouterMessage &)>;
  auto add = [&context](const char *prefix, const char *name, Apply apply) {
    context.AddRouterElement(
        {.prefix = prefix, .name = name, .handler = [apply = std::move(apply)](const RouterMessage &m) {
           apply(m);
           return true;
         }});
  };
  CustomersModule &customers = *m_customers;
  CreditSessionModule &credit = *m_credit;
  add("<CreditLimit ", "CreditLimit",
      [this](const RouterMessage &m) { Positions().ParseCreditLimit(std::string(m.full)); });
  add("<CreditLimitControlOverride ", "CreditLimitControlOverride",
      [&credit](const RouterMessage &m) { credit.OnControlOverride(m.full); });
  add("<StockExch", "StockExchs", [&customers](const RouterMessage &m) { customers.OnStockExchangesMessage(m.full); });
  add("<Position", "Position",
      [&customers](const RouterMessage &m) { customers.Starting().ParseStartingPosition(m.full); });
  add("<TRPW", "TRPW", [&customers](const RouterMessage &m) { customers.OnTraderChangeMessage(m.full); });
  add("<SellQtyLimitChang", "SellQtyLimitChange",
      [this](const RouterMessage &m) { Positions().ParseSellQtyLimitChange(std::string(m.full)); });
  add("<Debug", "Debug", [&customers](const RouterMessage &m) { customers.OnStationIdMessage(m.copy); });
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

// --- the facade's operations

void CBarDoc::OnTraderCustomerListMessage(std::string_view line) { Appliers().OnTraderCustomerListMessage(line); }
int CBarDoc::ParseStartingPosition(std::string_view text) { return Customers().Starting().ParseStartingPosition(text); }
bool CBarDoc::AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                                     const std::string &price) {
  return Customers().Starting().AdjustCustomerPosition(account, symbol, quantity, price);
}
void CBarDoc::AddCustomerToWindows(const std::string &account) { Customers().AddCustomerToWindows(account); }
void CBarDoc::SetCurrentSecurity(const std::string &symbol) { Customers().SetCurrentSecurity(symbol); }
int CBarDoc::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                    const std::string &symbol) {
  return Credit().CheckClientCreditLimit(account, side, quantity, symbol);
}
void CBarDoc::OnTraderChangeMessage(std::string_view text) { Customers().OnTraderChangeMessage(text); }
bool CBarDoc::CanTradeAccount(const std::string &account) { return Customers().CanTradeAccount(account); }
void CBarDoc::OnStockExchangesMessage(std::string_view text) { Customers().OnStockExchangesMessage(text); }
void CBarDoc::OnStationIdMessage(std::string_view text) { Customers().OnStationIdMessage(text); }
void CBarDoc::ConnectCreditLimitServer() { Credit().Connect(); }
void CBarDoc::DropCreditLimitServer() { Credit().Drop(); }
void CBarDoc::RegisterCreditCustomers() { Credit().RegisterCustomers(); }

} // namespace qel
