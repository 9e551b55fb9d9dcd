#pragma once
// Order lists in the document: the list collection made at the start-up
// step "Lizts" (with the list folder, reading the day's list files) and the
// order-list groups at "OrderLists", both let go at their ".Close" steps. The
// module hands the lists to the order-update fan-out (orders with a list id
// from "NA" on) and to the order messages (the list-id check), the groups to
// the fan-out (orders with tag 66) and to the appliers (type "L" messages),
// answers the account changes of lists, and saves changed lists on the
// document's 250-ms timer.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/BasketLists.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/ListServices.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/lists/OrderList.h"

namespace qel {

class ApplierSlots;
class OrderAppliers;
class OrderCommands;
class GroupAccountsBook;
class GroupIdBooks;
class SendRole;
class StationFactsRole;

class ListsModule final : public DocumentModule,
                          public ListBooks,
                          public ListStation,
                          public OrderListHost,
                          public LiztCollectionPort,
                          public OrderListFollower,
                          public OrderListAccounts {
public:
  ListsModule() = default;
  ~ListsModule() override;
  ListsModule(const ListsModule &) = delete;
  ListsModule &operator=(const ListsModule &) = delete;

  const char *Name() const override { return "Lists"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnFilesStep(FilesStep step, const std::string &folder) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  // Null before their steps and after their ".Close" steps.
  LiztCollection *Lizts() override { return m_lizts.get(); }
  OrderListCollection *OrderLists() override { return m_orderLists.get(); }

  // ListStation
  double GetCurrencyConversionRate(const std::string &from, const std::string &to) override;
  bool PostMessage(plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam lparam) override;
  std::string ReadSetting(const std::string &section, const std::string &key, const std::string &defaultValue) override;
  void WriteSetting(const std::string &section, const std::string &key, const std::string &value) override;
  Securities *GetSecurities() override;
  // OrderListHost
  std::string GetBranch() override;
  int32_t GetTradeDate() override;
  void CancelOrder(DotOrder &order) override;
  int SendListRequest(const RouterListRequest &request) override;
  // LiztCollectionPort
  bool HasListID(const std::string &branch, const std::string &station, const std::string &listId) const override;
  void FindOrLoadForOrder(DotOrder &order) override;
  // OrderListFollower
  void FindOrCreateForOrder(DotOrder &order) override;
  // OrderListAccounts
  bool SetListAccount(const std::string &branch, int32_t list, const std::string &secondId,
                      const std::string &account) override;

  // The appliers' type "L" messages; nothing before the groups are made.
  void OnOrderListMessage(std::string_view text);

private:
  void InstallLists(bool on);
  void InstallOrderLists(bool on);
  void CloseLists();
  void CloseOrderLists();

  SendRole *m_send = nullptr;
  StationFactsRole *m_station = nullptr;
  OrderCommands *m_commands = nullptr;
  // The modules connected before this one; they outlive it.
  OrderUpdateSlots *m_slots = nullptr;
  GroupIdBooks *m_messages = nullptr;
  GroupAccountsBook *m_customers = nullptr;
  OrderAppliers *m_appliers = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  std::unique_ptr<LiztCollection> m_lizts;
  std::unique_ptr<OrderListCollection> m_orderLists;
};

} // namespace qel
