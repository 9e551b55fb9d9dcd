#pragma once
// The trader's customers: what the customer lists reach (the choice lists,
// the trading windows, the default account), the account-symbol index, the
// starting positions and adjustments, the trader's rights, the trace-upload
// flag, the main window's security and the account groups. It answers the
// pending-position timer.
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/GroupAccountsBook.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/positions/AccountSymbolIndex.h"
#include "app/positions/StartingPositions.h"
#include "app/positions/StationMessages.h"

namespace qel {

class RouterRole;
class SendRole;
class ApplierRole;
class StationRole;
class Security;

class CustomersModule final : public DocumentModule,
                              public CustomerListHooks,
                              public GroupAccountsBook,
                              public StartingPositionsSource,
                              public CurrentSecurityChoice {
public:
  // showTradesInCommGroup: "Positions"/"ShowTradesInCommGroup".
  explicit CustomersModule(bool showTradesInCommGroup) : m_showTradesInCommGroup(showTradesInCommGroup) {}
  const char *Name() const override { return "Customers"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  AccountSymbolIndex &AccountSymbols() { return m_index; }
  // The collection may have been replaced since the last call.
  StartingPositions &Starting() override;
  // Makes the symbol's security the main window's (found or added, the frame
  // listening to it instead of the previous one).
  void SetCurrentSecurity(const std::string &symbol);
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
  bool IsHouseDeskBranch() override;

private:
  void AddElements(ModuleContext &context);

  const bool m_showTradesInCommGroup;
  RouterRole *m_router = nullptr;
  SendRole *m_send = nullptr;
  ApplierRole *m_appliers = nullptr;
  StationRole *m_station = nullptr;
  AccountSymbolIndex m_index;
  std::unique_ptr<StartingPositions> m_starting;
  TraderRights m_rights;
  bool m_traceUpload = false;
  Security *m_current = nullptr;
  GroupAccounts m_groups;
};

} // namespace qel
