// The document's customers and credit session: forwarders to the customers,
// credit-session and document-timers modules.
#include <cstdio>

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
#include "app/positions/PositionsModule.h"
#include "libdov/text/XmlElement.h"
#include "platform/core/Clock.h"

namespace qel {

CustomerListHooks *CBarDoc::State::CustomerLists() { return m_customers; }

void CBarDoc::State::OnTraderCustomerListMessage(std::string_view line) {
  m_orderAppliers->OnTraderCustomerListMessage(line);
}
int CBarDoc::State::ParseStartingPosition(std::string_view text) {
  return m_customers->Starting().ParseStartingPosition(text);
}
bool CBarDoc::State::AdjustCustomerPosition(const std::string &account, const std::string &symbol,
                                            const std::string &quantity, const std::string &price) {
  return m_customers->Starting().AdjustCustomerPosition(account, symbol, quantity, price);
}
void CBarDoc::State::AddAccountSymbol(const std::string &account, const std::string &symbol) {
  m_customers->AccountSymbols().AddAccountSymbol(account, symbol);
}
AccountSymbolIndex &CBarDoc::State::AccountSymbols() { return m_customers->AccountSymbols(); }
StartingPositions &CBarDoc::State::StartPositions() { return m_customers->Starting(); }
void CBarDoc::State::AddPendingPosition(const std::string &account, const std::string &symbol, int32_t quantity) {
  m_customers->Starting().AddPendingPosition(account, symbol, quantity);
}
void CBarDoc::State::AddCustomerToWindows(const std::string &account) { m_customers->AddCustomerToWindows(account); }
void CBarDoc::State::SetCurrentSecurity(const std::string &symbol) { m_customers->SetCurrentSecurity(symbol); }
Security *CBarDoc::State::GetCurrentSecurity() { return m_customers->GetCurrentSecurity(); }
std::string CBarDoc::State::GetCurrentSecuritySymbol() {
  const Security *current = m_customers->GetCurrentSecurity();
  return current ? current->GetSymbol() : std::string();
}
int CBarDoc::State::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                           const std::string &symbol) {
  return m_credit->CheckClientCreditLimit(account, side, quantity, symbol);
}

std::string CBarDoc::State::FormatFileTimeText(plat::FileTime time) {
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

void CBarDoc::State::OnTraderChangeMessage(std::string_view text) { m_customers->OnTraderChangeMessage(text); }
const TraderRights &CBarDoc::State::GetTraderRights() { return m_customers->Rights(); }
bool CBarDoc::State::CanTradeAccount(const std::string &account) {
  return m_customers->Rights().CanTradeAccount(account);
}

void CBarDoc::State::SetGroupAccounts(const GroupAccounts &groups) {
  m_customers->SetGroupAccounts(groups);
  m_orderAppliers->SetGroupAccounts(groups);
}

void CBarDoc::State::OnStockExchangesMessage(std::string_view text) { ApplyStockExchanges(text, GetSecurities()); }
void CBarDoc::State::OnStationIdMessage(std::string_view text) { m_customers->OnStationIdMessage(text); }
bool CBarDoc::State::IsTraceUploadOn() { return m_customers->IsTraceUploadOn(); }

// --- the credit-limit session

void CBarDoc::State::SetCreditSessionFactory(CreditSessionFactory factory) { m_credit->SetFactory(std::move(factory)); }
CreditLimitSession *CBarDoc::State::GetCreditSession() { return m_credit->Session(); }
void CBarDoc::State::ConnectCreditLimitServer() { m_credit->Connect(); }
void CBarDoc::State::DropCreditLimitServer() { m_credit->Drop(); }
void CBarDoc::State::RegisterCreditCustomers() { m_credit->RegisterCustomers(); }
CreditCustomers &CBarDoc::State::CreditCustomerSets() { return m_credit->Customers(); }
void CBarDoc::State::OnCreditLimitControlOverride(std::string_view text) { m_credit->OnControlOverride(text); }
CreditCheckBatchQueue &CBarDoc::State::CreditBatch() { return m_credit->Batch(); }
void CBarDoc::State::TickCreditBatch() { m_credit->TickBatch(); }

// --- the document timers

void CBarDoc::State::SetTimerClients(TimerClients clients) { m_documentTimers->SetClients(std::move(clients)); }
void CBarDoc::State::OnDocumentTimer(uintptr_t id) { m_modules->OnTimer(id); }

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
  add("<CreditLimit ", "CreditLimit",
      [this](const RouterMessage &m) { m_positionsModule->Positions().ParseCreditLimit(std::string(m.full)); });
  add("<CreditLimitControlOverride ", "CreditLimitControlOverride",
      [this](const RouterMessage &m) { OnCreditLimitControlOverride(m.full); });
  add("<StockExch", "StockExchs", [this](const RouterMessage &m) { OnStockExchangesMessage(m.full); });
  add("<Position", "Position", [this](const RouterMessage &m) { ParseStartingPosition(m.full); });
  add("<TRPW", "TRPW", [this](const RouterMessage &m) { OnTraderChangeMessage(m.full); });
  add("<SellQtyLimitChang", "SellQtyLimitChange",
      [this](const RouterMessage &m) { m_positionsModule->Positions().ParseSellQtyLimitChange(std::string(m.full)); });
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

// --- the facade's operations

void CBarDoc::OnTraderCustomerListMessage(std::string_view line) { m_state->OnTraderCustomerListMessage(line); }
int CBarDoc::ParseStartingPosition(std::string_view text) { return m_state->ParseStartingPosition(text); }
bool CBarDoc::AdjustCustomerPosition(const std::string &account, const std::string &symbol, const std::string &quantity,
                                     const std::string &price) {
  return m_state->AdjustCustomerPosition(account, symbol, quantity, price);
}
void CBarDoc::AddCustomerToWindows(const std::string &account) { m_state->AddCustomerToWindows(account); }
void CBarDoc::SetCurrentSecurity(const std::string &symbol) { m_state->SetCurrentSecurity(symbol); }
int CBarDoc::CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                                    const std::string &symbol) {
  return m_state->CheckClientCreditLimit(account, side, quantity, symbol);
}
void CBarDoc::OnTraderChangeMessage(std::string_view text) { m_state->OnTraderChangeMessage(text); }
bool CBarDoc::CanTradeAccount(const std::string &account) { return m_state->CanTradeAccount(account); }
void CBarDoc::OnStockExchangesMessage(std::string_view text) { m_state->OnStockExchangesMessage(text); }
void CBarDoc::OnStationIdMessage(std::string_view text) { m_state->OnStationIdMessage(text); }
void CBarDoc::ConnectCreditLimitServer() { m_state->ConnectCreditLimitServer(); }
void CBarDoc::DropCreditLimitServer() { m_state->DropCreditLimitServer(); }
void CBarDoc::RegisterCreditCustomers() { m_state->RegisterCreditCustomers(); }

} // namespace qel
