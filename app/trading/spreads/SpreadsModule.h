#pragma once
// Spreads: the document's one SpreadCollection, made with the document and
// let go at teardown. The module answers what the collection asks of the
// station (the station id, the day's orders by key, the router-message
// store, the cancel of a leg) and hands the collection to the modules that
// reach spreads: the order-update fan-out (orders whose group id begins
// "B"), the appliers' "<Spread" element and the account changes of groups,
// the order commands' spread book (the cancel-all, the cancel-spread
// command and the blotter's spread cancel), and, through
// SpreadCollectionSource, the blotter's spread rows and the spread ids.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/trading/spreads/SpreadCollectionSource.h"
#include "app/trading/spreads/SpreadHost.h"

namespace qel {

class GroupAccountsBook;
class MainOrderBook;
class OrderAppliers;
class OrderCommandHooks;
class OrderCommands;
class OrderRouterSession;
class OrderUpdateSlots;
class Spread;
class SpreadCollection;
class StationFactsRole;

class SpreadsModule final : public DocumentModule,
                            public SpreadHost,
                            public SpreadAccounts,
                            public SpreadCollectionSource {
public:
  SpreadsModule();
  ~SpreadsModule() override;
  SpreadsModule(const SpreadsModule &) = delete;
  SpreadsModule &operator=(const SpreadsModule &) = delete;
  const char *Name() const override { return "Spreads"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // --- SpreadCollectionSource
  SpreadCollection *Spreads() override { return m_collection.get(); }

  // --- SpreadHost
  std::string GetStationId() override;
  DotOrder *FindOrder(const std::string &orderKey) override;
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text,
                                                     const dov::RouterMessageHeader &header) override;
  void CancelOrder(DotOrder &order) override;

  // --- SpreadAccounts: a change of customer of the spread "Spread_<group>_<station>"
  // (an empty station: the spread of this station with the group id, else
  // the first of any station).
  SpreadGroup *FindSpread(const std::string &groupId, const std::string &secondId) override;

private:
  // One spread as a customer change sees it.
  class AccountGroup final : public SpreadGroup {
  public:
    explicit AccountGroup(Spread &spread) : m_spread(spread) {}
    bool IsClosed() const override;
    bool AnyLegHasAccount(const std::string &account) const override;
    void SetAccount(const std::string &account) override;

  private:
    Spread &m_spread;
  };

  // Hands the collection to the modules that reach spreads, or takes back
  // what is still handed (off).
  void InstallPorts(bool on);

  StationFactsRole *m_station = nullptr;
  MainOrderBook *m_orders = nullptr;
  OrderRouterSession *m_router = nullptr;
  OrderCommands *m_commands = nullptr;
  OrderCommandHooks *m_commandHooks = nullptr;
  OrderUpdateSlots *m_slots = nullptr;
  GroupAccountsBook *m_customers = nullptr;
  OrderAppliers *m_appliers = nullptr;
  std::unique_ptr<SpreadCollection> m_collection;
  // By spread key, made when a change of customer first names the spread.
  std::map<std::string, std::unique_ptr<AccountGroup>> m_accountGroups;
  bool m_tornDown = false;
};

} // namespace qel
