#pragma once
// The trader's customers: what the customer lists reach (the choice lists,
// the trading windows, the default account), the trader's rights, the
// trace-upload flag, the main window's security and the account groups.
// The starting positions and the account-symbol index are the positions'
// (StartingPositionsModule).
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/foundation/TraderRights.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/CurrentSecuritySwitch.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"

namespace qel {

class BlotterAccountRows;
class CustomerDisplay;
class SendRole;
class StationFactsRole;
class StationListsRole;
class Security;

class CustomersModule final : public DocumentModule,
                              public CustomerListHooks,
                              public GroupAccountsBook,
                              public CurrentSecurityChoice,
                              public CurrentSecuritySwitch {
public:
  const char *Name() const override { return "Customers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // The blotter's rows of the accounts, offered by a module connected later.
  void HandOver(const ModuleContext &context) override;

  // Makes the symbol's security the main window's (found or added, the frame
  // listening to it instead of the previous one).
  void SetCurrentSecurity(const std::string &symbol) override;
  Security *GetCurrentSecurity() { return m_current; }
  std::string GetCurrentSecuritySymbol() const override;
  std::string GetCurrentStockSymbol() const override;
  void OnTraderChangeMessage(std::string_view text);
  const TraderRights &Rights() const { return m_rights; }
  bool CanTradeAccount(const std::string &account) const { return m_rights.CanTradeAccount(account); }
  // "<StockExchs": the listing exchanges of the securities.
  void OnStockExchangesMessage(std::string_view text);
  void OnStationIdMessage(std::string_view text);
  bool IsTraceUploadOn() const { return m_traceUpload; }
  void SetGroupAccounts(const GroupAccounts &groups) override { m_groups = groups; }
  const GroupAccounts &Groups() const override { return m_groups; }

  // --- CustomerListHooks
  void AddCustomerChoice(const std::string &account, bool remove) override;
  void AddCustomerToLists(const std::string &account, bool forced) override;
  void AddCustomerToWindows(const std::string &account) override;
  void OnCustomerListsChanged() override;
  void OnDefaultAccount(const std::string &account) override;
  void OnAccountGranted(const std::string &account) override;
  void OnAccountWithdrawn(const std::string &account) override;
  bool IsHouseDeskBranch() override;

private:
  void AddElements(ModuleContext &context);

  SendRole *m_send = nullptr;
  StationFactsRole *m_station = nullptr;
  StationListsRole *m_lists = nullptr;
  CustomerDisplay *m_display = nullptr;
  BlotterAccountRows *m_accountRows = nullptr;
  TraderRights m_rights;
  bool m_traceUpload = false;
  Security *m_current = nullptr;
  GroupAccounts m_groups;
};

} // namespace qel
