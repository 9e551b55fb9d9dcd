#pragma once
// Crosses: the document's one CrossCollection, made with the document and
// let go at teardown. The module answers what the collection asks of the
// station (station id, the router through the send path's outbox and the
// router-message trace, a leg's cancel, the document's tracked crosses,
// the user, the id counter's record) and hands the collection to the
// modules that reach crosses: the order-update fan-out (orders whose group
// id begins "C"), the appliers' "<Cross" element (after which they apply
// its "Legs"), the tracked-cross answers of the appliers' cross desk (the
// desk book's answers pass on to the desk it replaced), the account changes
// of groups, and the order commands' cross book (the cancel-all, command
// 20062 and the blotter's cross rows and cancel). It offers the windows'
// CrossView, the customer change's CrossAccountChangeSource and the
// document's selected cross (CrossSelection).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/OrderUpdateSlots.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/tools/crosses/CrossAccountChange.h"
#include "app/tools/crosses/CrossServices.h"
#include "app/tools/crosses/CrossView.h"

namespace qel {

class ApplierSlots;
class CrossBook;
class CrossCollection;
class GroupAccountsBook;
class OrderAppliers;
class OrderCommandHooks;
class OrderCommands;
class OrderRouterSession;
class PendingCrossBook;
class SendRole;
class StationFactsRole;

class CrossesModule final : public DocumentModule,
                            public CrossHost,
                            public CrossOrderFollower,
                            public CrossAccounts,
                            public CrossDesk,
                            public CrossSendStation,
                            public CrossAccountChangeSource,
                            public CrossSelection {
public:
  // tracked: the document's crosses handed over by the windows.
  explicit CrossesModule(PendingCrossBook &tracked);
  ~CrossesModule() override;
  CrossesModule(const CrossesModule &) = delete;
  CrossesModule &operator=(const CrossesModule &) = delete;
  const char *Name() const override { return "Crosses"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // Null before Connect and after TearDown.
  CrossCollection *Collection() { return m_tornDown ? nullptr : m_collection.get(); }

  // --- CrossHost
  std::string GetStationId() override;
  bool HasRouterLink() override;
  int SendCrossCancel(const RouterCrossCancel &cancel) override;
  std::optional<RouterMessageRef> TraceRouterMessage(std::string_view text, char type,
                                                     const dov::RouterMessageHeader &header) override;
  void CancelOrder(DotOrder &order) override;
  PendingCrossBook *TrackedCrosses() override { return &m_tracked; }
  bool AskYesNo(const std::string &text) override;
  void ShowError(const std::string &text) override;
  std::string ReadGroupId() override;
  std::string ReadGroupIdDate() override;
  void WriteGroupId(const std::string &next, const std::string &date) override;
  std::string TodayText() override;
  int64_t NowFileTime() override;

  // --- CrossOrderFollower
  void FindOrAddCross(DotOrder &order) override;

  // --- CrossAccounts: a change of customer of "Cross_<group>_<station>"
  // (an empty station: this station's cross of the group).
  bool SetCrossAccount(const std::string &groupId, const std::string &secondId, const std::string &account) override;

  // --- CrossDesk: the tracked crosses from the collection; the desk book's
  // questions go to the desk this one took the place of.
  bool IsCrossTracked(const std::string &crossKey) override;
  bool HaltCross(const std::string &crossKey) override;
  bool HasDeskBook() override;
  void SendPrincipalOrRisklessCrossOrderAck(DotOrder &order, std::string_view messageText) override;
  bool AddReferringOrderToBookOrder(const std::string &name, DotOrder &order) override;

  // --- CrossSendStation
  bool SendNewCross(const RouterNewCross &cross) override;
  void CancelSentLegs(const std::string &station, const std::string &group) override;
  void ShowCrossError(const std::string &text) override;

  // --- CrossAccountChangeSource
  AccountChangeCross *FindCrossForChange(const std::string &key) override;

  // --- CrossSelection
  void SelectCross(const std::string &key) override { m_selected = key; }
  std::string SelectedCrossKey() override { return m_selected; }

  CrossView &View();
  CrossBook &Book();

private:
  class BookPort;
  class ViewPort;
  class ChangeCross;

  // Hands the collection to the modules that reach crosses, or takes back
  // what is still handed (off).
  void InstallPorts(bool on);

  PendingCrossBook &m_tracked;
  StationFactsRole *m_station = nullptr;
  SendRole *m_send = nullptr;
  OrderRouterSession *m_router = nullptr;
  OrderCommands *m_commands = nullptr;
  OrderCommandHooks *m_commandHooks = nullptr;
  OrderUpdateSlots *m_slots = nullptr;
  GroupAccountsBook *m_customers = nullptr;
  OrderAppliers *m_appliers = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  // The cross desk this module took the place of (the document's own).
  CrossDesk *m_previousDesk = nullptr;
  std::unique_ptr<CrossCollection> m_collection;
  std::unique_ptr<BookPort> m_book;
  std::unique_ptr<ViewPort> m_view;
  std::map<std::string, std::unique_ptr<ChangeCross>> m_changes;
  std::string m_selected;
  bool m_tornDown = false;
};

} // namespace qel
