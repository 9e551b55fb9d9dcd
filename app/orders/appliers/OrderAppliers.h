#pragma once
// The appliers that turn the order router's messages into the station's
// orders: new orders and acknowledgements, execution reports, admin events
// (outs, too-late-to-cancel, busts, corrections), rejects, and the order
// dialect's dispatch to them. Every message finds or makes its order by key,
// with a fixed series of lookups that drop filters one by one; a fill counts
// once. Pop-ups wait for recent messages only, so the replay at logon is
// silent; notices, logs and the notice list always see what happened.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/foundation/KtwCustomer.h"
#include "app/orders/appliers/ApplierHooks.h"
#include "app/orders/appliers/ApplierPorts.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/GroupAccounts.h"
#include "app/orders/appliers/IgnoreList.h"
#include "app/orders/appliers/OrderGroupHooks.h"
#include "app/orders/appliers/RouterAppliers.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/session/RouterClient.h"

namespace dov {
class CZovevFIX;
class XmlElement;
} // namespace dov

namespace qel {

class DotOrder;
class DotOrderCollection;
struct OrderFill;
struct OrderMatchQuery;
class RouterTraceStore;

// The settings the appliers read (the document's settings table fills it).
struct ApplierSettings {
  bool showDupPopUp = true;             // "Input"/"ShowDupPopUp"
  bool showRejPopUp = true;             // "Input"/"ShowRejPopUp"
  bool showBustedPopUp = true;          // "Input"/"ShowBustedPopUp"
  bool showExecutedPopup = false;       // "Input"/"ShowExecutedPopup"
  bool showMasterExecutedPopup = false; // "Input"/"ShowMasterExecutedPopup"
  bool popUpOrdersAway = false;         // "Rir"/"PopUpOrdersAway"
  bool showMasterOrderPopup = false;    // "Rir"/"ShowMasterOrderPopup"
  bool autoCancelOrChange = false;      // "MasterOrder"/"AutoCancelOrChange"
  bool beepOnCancelOrChange = false;    // "MasterOrder"/"BeepOnCancelOrChange"
  std::string queToView;                // "Rir"/"QueToView"
  bool showForeignNoticesPopUp = false; // "Rir"/"ShowForeignNoticesPopUp"
  std::set<std::string> noticeTypes;    // "Display"/"NoticeTypes", "|"-separated
  int64_t storedTimeSkew = -1;          // "Rir"/"TimeSkew", 100-ns units
  bool useBookQueue = false;            // "Rir"/"UseBookQueue"
  // "Input"/"ActPutOutQueue" is read at each use: the router may change it
  // during the day. Without a reader the queue is "ACTPU".
  std::function<std::string()> readActPutOutQueue;
};

// Where the trader's customer lists ("TC_LCL_MSG") reach the rest of the
// station: the customer-choice list, the account boxes of the open trading
// windows, the lists behind the customer checks, the blotter, main window
// and customer P/L windows, and the order bar's default account.
class CustomerListHooks {
public:
  virtual ~CustomerListHooks() = default;
  virtual void AddCustomerChoice(const std::string &account, bool remove) = 0;
  virtual void AddCustomerToLists(const std::string &account, bool forced) = 0;
  virtual void AddCustomerToWindows(const std::string &account) = 0;
  // The blotter and the main window redraw; the customer P/L windows are
  // marked for refresh.
  virtual void OnCustomerListsChanged() = 0;
  // The trader was given the account ("ALL", "ALLALLOC" and an allocation
  // account included): the blotter tests the rows of its orders again.
  virtual void OnAccountGranted(const std::string &account) = 0;
  // The trader lost the account ("ALL" included): the blotter tests the rows
  // of its orders again.
  virtual void OnAccountWithdrawn(const std::string &account) = 0;
  // The first listed account became the default (the companion accounts
  // take it where they are empty).
  virtual void OnDefaultAccount(const std::string &account) = 0;
  // The in-house desks list every account the router names.
  virtual bool IsHouseDeskBranch() = 0;
};

// Who the station is, as the appliers compare it.
struct ApplierIdentity {
  std::string stationId;
  std::string branch;
  std::string trader;
};

// Who the station is and whether it is still catching up with the day's
// messages, as the appliers read them at each use (the document's session
// and router answer; tests a fixed record, testing/FixedStationFacts.h).
class StationFacts {
public:
  virtual ~StationFacts() = default;
  virtual const std::string &StationId() const = 0;
  virtual const std::string &Branch() const = 0;
  virtual const std::string &Trader() const = 0;
  virtual bool IsStartupMode() const = 0;
  ApplierIdentity Identity() const { return ApplierIdentity{StationId(), Branch(), Trader()}; }
};

// A customer account the document keeps; its clearing-firm text is the
// deliver-to code its orders carry. The attributes come from the router's
// account lists.
struct CustomerRecord : KtwCustomer {
  std::string mmCode = "C";
  std::string ccCode = "A";
  bool reqPos = false;
  bool inHouse = false;
  bool riskAnalysis = true;
  bool simBs = false;
  bool selfLocate = false;
  bool noShorts = false;
  bool cashAccount = false;
  bool options = false;
  char delivery = 'I';
  std::string owner;
  std::string ib;
};

// Per symbol: the easy-to-borrow quantity each router source reports, and
// the short orders sent against it.
struct EasyToBorrowData {
  std::string symbol;
  std::map<std::string, int32_t> quantities;
  int64_t total = 0; // the sum of the sources, which may pass 32 bits
  std::set<DotOrder *> orders;
  // The short quantity already sent; a child whose parent is listed counts
  // through its parent.
  int32_t QuantitySent() const;
};

// Entry of the timed-cancel map.
struct TimedCancel {
  DotOrder *order = nullptr;
  bool done = false;
  plat::FileTime cancelTime = 0;
};

class OrderAppliers {
public:
  // The settings are those in force when the appliers are made; a later
  // change reaches them through SetSettings.
  OrderAppliers(DotOrderCollection &orders, const ApplierHookRoles &hooks, RouterTraceStore *store,
                const StationFacts &facts, ApplierSettings settings);
  // The customer index views the keys of this one's own map.
  OrderAppliers(const OrderAppliers &) = delete;
  OrderAppliers &operator=(const OrderAppliers &) = delete;

  // Not owned; null: nothing is shown or played.
  void SetPorts(ApplierPorts *ports) { m_links.m_ports = ports; }
  ApplierPorts *Ports() const { return m_links.m_ports; }
  // True: a brand-new order's copy runs every setter of the record's fields,
  // as a known order's does, where it leaves out those that would store what
  // the new order holds already (for checks that both ways are alike).
  void SetEveryCopiedField(bool every) { m_everyCopiedField = every; }
  // True: every dialect message makes its order message (the parse with the
  // order type and prices written back), where a fill, an out or a bust reads
  // its part from the parse alone (for checks that both ways are alike).
  void SetOrderMessageForEveryKind(bool every) { m_orderMessageForEveryKind = every; }
  // The areas that work groups of orders (each hook may be null).
  void SetOrderGroupHooks(const OrderGroupHooks &hooks) { m_links.m_groupHooks = hooks; }
  const OrderGroupHooks &GetOrderGroupHooks() const { return m_links.m_groupHooks; }
  // The areas that follow orders, as the appliers tell them.
  ApplierOrderFollowers &Hooks() const { return m_links.m_hooks.followers; }
  const ApplierHookRoles &HookRoles() const { return m_links.m_hooks; }
  // Told of every applied new order of this station and the trader's
  // branches (the basket and list ids follow them).
  void SetOwnOrderCheck(std::function<void(DotOrder &)> check) { m_links.m_ownOrderCheck = std::move(check); }
  // Sends a parked details change's replacement (the hooks' sender while
  // unset).
  void SetCustomChangeSender(std::function<bool(const CustomChangeRecord &, int32_t)> sender) {
    m_links.m_customChangeSender = std::move(sender);
  }
  void SetSettings(const ApplierSettings &settings) { m_settings = settings; }
  const ApplierSettings &Settings() const { return m_settings; }
  const StationFacts &Facts() const { return m_links.m_facts; }
  bool IsStartupMode() const { return m_links.m_facts.IsStartupMode(); }
  // Currency codes (each also with " CURRENCY") and pair texts.
  void SetCurrencySets(std::set<std::string> symbols, std::set<std::string> pairs);
  // Where the time the station last sent a message that is not an admin is
  // read; without it the clock skew is never measured.
  void SetLastSentTimeSource(std::function<plat::FileTime()> source) { m_clock.m_lastSentTime = std::move(source); }

  // --- the appliers
  DotOrder *AppendToOrders(dov::ZovevOrder &record, std::string_view orderText, TraceHandle &trace, char kind,
                           const dov::RouterMessageHeader *header, std::string_view messageText,
                           dov::CZovevFIX *message, const dov::CDovFix *parsed);
  DotOrder *AppendToOrdersFromAdmin(dov::ZovevAdmin &admin, std::string_view originalText);
  DotOrder *AppendToReports(int32_t lineTime, dov::ZovevReport &report, TraceHandle &trace,
                            const dov::RouterMessageHeader *header, std::string_view messageText,
                            const std::string &execId);
  DotOrder *AppendToOrdersFromReport(dov::ZovevReport &report, std::string_view messageText);
  DotOrder *AppendAdmin(dov::ZovevAdmin &admin, std::string_view messageText, TraceHandle &trace,
                        const dov::RouterMessageHeader *header, std::string_view sourceText);
  DotOrder *AppendReject(dov::ZovevOrder &record, std::string_view text, TraceHandle &trace,
                         const dov::RouterMessageHeader *header, std::string_view sourceText);
  void ParseDovFix(std::string_view text, const dov::RouterMessageHeader &header, int32_t lineTime);

  // --- the text messages
  // The kind letter of a router text from its type letter and its words.
  static char ClassifyRouterText(std::string_view text, char type);
  // Fills the rejected-order record; 0 when the quoted order text read. Files
  // the reject notice and shows the pop-up either way.
  int ParseRejectText(std::string_view text, const dov::RouterMessageHeader &header, dov::ZovevOrder &record);
  void OnCustomerChangeLine(std::string_view text, const dov::RouterMessageHeader &header);
  // The collections of baskets, lists, spreads, pairs and crosses that a
  // customer change of a group reaches.
  void SetGroupAccounts(const GroupAccounts &groups) { m_links.m_groups = groups; }
  // "<Spread" and "<Cross": the group's own collection first (a negative
  // answer ends it), then the legs in the order dialect; a spread's cancel
  // reject is noticed.
  void OnSpreadOrCrossMessage(bool spread, std::string_view text, const dov::RouterMessageHeader &header);
  // --- notices, feedback, ignore lists
  void OnNoticeMessage(const dov::RouterMessageHeader &header, std::string_view text);
  void OnFeedbackMessage(std::string_view text);
  void OnIgnoresMessage(std::string_view text);
  // Whether the station keeps an order message: the document's answer,
  // which reads the ignore list below with its branch filters.
  bool IsIgnoredOrder(const std::string &branch, const std::string &account, const std::string &symbol, bool asReport);
  static std::string NoticeTitleForType(const std::string &type);
  const IgnoreList &MessagesToIgnore() const { return m_tables.m_ignores; }

  // A text message of the router by its kind letter.
  void ApplyText(char kind, const RouterMessage &message, TraceHandle &trace);

  // --- helpers the document exposes under its own names
  bool IsRecentMessage(const dov::RouterMessageHeader *header, int minutes) const;
  // A router message's notice for the main frame to file; nothing without a
  // header or a message.
  void PostNotice(const RouterNotice &notice);
  CustomerRecord *FindKtwCustomer(const std::string &account);
  CustomerRecord *FindOrAddKtwCustomer(const std::string &account);
  void ForgetClosedOrder(DotOrder &order);
  // The skew in force: measured, else stored, else 0 (100-ns units).
  int64_t GetCurrentTimeSkew() const;
  int64_t GetMeasuredTimeSkew() const { return m_clock.m_measuredSkew; }
  // "None", or "Ahead 1 minutes, 30 seconds" style.
  static std::string DescribeTimeSkew(int64_t skew);

  // --- the document's state the appliers keep
  std::map<std::string, std::string> &IgnoredOrders() { return m_tables.m_ignored; }
  std::set<std::string> &RejectedOrderKeys() { return m_tables.m_rejectedKeys; }
  std::set<std::string> &RejectedReplaceKeys() { return m_tables.m_rejectedReplaceKeys; }
  std::set<DotOrder *> &UnacknowledgedOrders() { return m_tables.m_unacknowledged; }
  std::map<std::string, TimedCancel> &TimedCancels() { return m_tables.m_timedCancels; }
  std::map<std::string, CustomChangeRecord> &CustomChanges() { return m_tables.m_customChanges; }
  std::map<std::string, std::string> &WaitingTradeReports() { return m_tables.m_waitingTradeReports; }
  const std::map<std::string, CustomerRecord> &Customers() const { return m_tables.m_customers; }
  // Every customer record goes (the document's teardown).
  void ClearCustomers();
  // The router's queues by route and class ("Update OutQue" lines).
  DestinationTable &Destinations() { return m_tables.m_destinations; }
  // An "Update OutQue" line for the station's branch; false when malformed.
  // A route that stock orders can now take is told to the route listener,
  // one that option orders can to the option route listener.
  bool UpdateOutQueues(std::string_view line);
  void SetRouteListener(std::function<void(const std::string &route)> listener) {
    m_links.m_routeListener = std::move(listener);
  }
  void SetOptionRouteListener(std::function<void(const std::string &route)> listener) {
    m_links.m_optionRouteListener = std::move(listener);
  }
  // Texts the station could not apply or that must not pass unseen.
  uint64_t GetNoticeCount() const { return m_clock.m_noticeCount; }

  static char InstrumentLetter(bool put, bool call, const std::string &symbol);

  // --- parent orders changed or cancelled from any station
  void SetParentOrderFamily(ParentOrderFamily *family) { m_links.m_family = family; }
  void ProcessMasterOrderChangeOrCancelRequest(const dov::RouterMessageHeader *header, std::string_view orderText,
                                               const dov::ZovevOrder &record, DotOrder *parent);
  // Timer 122: runs the parked requests and expires the recent ones.
  void OnMasterOrderRequestTimer();
  struct ParentRequest {
    bool armed = false;
    int32_t newQuantity = 0;
    double newPrice = 0;
    plat::FileTime armTime = 0;
  };
  std::map<MasterOrder *, ParentRequest> &CancelRequests() { return m_parentRequests.m_cancelRequests; }
  std::map<MasterOrder *, ParentRequest> &ChangeRequests() { return m_parentRequests.m_changeRequests; }
  std::map<MasterOrder *, plat::FileTime> &RecentRequests() { return m_parentRequests.m_recentRequests; }

  // --- account attributes and easy-to-borrow quantities
  void OnLocalCustomersMessage(std::string_view text);
  void OnAccountAttributesMessage(CustomerRecord &record, const dov::XmlElement &element);
  void OnEasyToBorrowMessage(std::string_view text, const dov::RouterMessageHeader &header);
  std::map<std::string, EasyToBorrowData> &EasyToBorrow() { return m_tables.m_easyToBorrow; }
  const std::set<std::string> &MaAccounts() const { return m_accounts.m_maAccounts; }
  const std::set<std::string> &MnAccounts() const { return m_accounts.m_mnAccounts; }
  const std::set<std::string> &OnAccounts() const { return m_accounts.m_onAccounts; }

  // --- the trader's customer lists ("TC_LCL_MSG")
  void OnTraderCustomerListMessage(std::string_view line);
  // Not owned; null: the lists are kept here only.
  void SetCustomerListHooks(CustomerListHooks *hooks) { m_links.m_customerLists = hooks; }
  const std::set<std::string> &CustomerSet() const { return m_accounts.m_customerSet; }
  const std::set<std::string> &AllocationAccounts() const { return m_accounts.m_allocationAccounts; }
  bool AllCustomers() const { return m_accounts.m_allCustomers; }
  bool AllAllocationAccounts() const { return m_accounts.m_allAllocationAccounts; }
  // Moves on with every customer message that reaches the lists above.
  uint64_t AccountListsVersion() const { return m_accounts.m_version; }
  const std::string &DefaultAccount() const { return m_accounts.m_defaultAccount; }
  // The capacity letter of a program trade.
  static char ProgramTradeRule80A(char capacity, bool program);

private:
  struct Lookup;
  DotOrder *Find(const Lookup &lookup);
  void Attach(DotOrder *order, TraceHandle &trace);
  void Discard(TraceHandle &trace) { trace.reset(); }
  // A record just made takes the order's capacity letter and deliver-to code
  // (the defaults stay where the order has none).
  static void FillCustomer(CustomerRecord &customer, char capacity, const std::string &deliverTo) {
    if (capacity != 0)
      customer.capacity = capacity;
    if (!deliverTo.empty())
      customer.clearingFirm = deliverTo;
  }
  void AddNotice(const std::string &text);
  void Box(const std::string &text, const std::string &title);
  void PlaySound(const std::string &name);
  bool IsCurrencySymbol(const std::string &symbol) const;
  bool IsRepeatedFill(DotOrder &order, OrderFill &fill);
  void MeasureTimeSkew(plat::FileTime messageTime);
  void StartPreassignedStrategy(DotOrder &order, const std::string &item, const dov::RouterMessageHeader *header);
  void SendParkedCustomChange(DotOrder &order, int32_t outQuantity);
  void ApplyBust(DotOrder &order, dov::ZovevAdmin &admin, const dov::RouterMessageHeader *header,
                 std::string_view messageText, std::string_view sourceText);
  void ApplyCorrection(DotOrder &order, dov::ZovevAdmin &admin, const dov::RouterMessageHeader *header,
                       std::string_view messageText);
  void CompleteTradeReport(DotOrder &order, const dov::ZovevReport &report);
  // The steps of a dialect message take its text's one parse (parsed, as
  // the parse left it) and the order message made of it (message).
  void DispatchRejectMessage(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                             const dov::RouterMessageHeader &header, TraceHandle &trace);
  void DispatchExecutionReport(char execType, const dov::CDovFix &parsed, dov::CZovevFIX &message,
                               std::string_view text, const dov::RouterMessageHeader &header, int32_t lineTime,
                               TraceHandle &trace);
  // The kinds of execution that read their report or admin part from the
  // parse alone, and their dispatch; a fill's ExecID is idFrom's.
  static bool ReadsItsPartAlone(char execType);
  void DispatchPartOnlyReport(char execType, const dov::CDovFix &parsed, const dov::CDovFix &idFrom,
                              std::string_view text, const dov::RouterMessageHeader &header, int32_t lineTime,
                              TraceHandle &trace);
  // Its steps, one per kind of execution (DispatchExecutionReport's order).
  void ApplyFillReport(const dov::CDovFix &parsed, const std::string &execId, std::string_view text,
                       const dov::RouterMessageHeader &header, int32_t lineTime, TraceHandle &trace);
  void ApplyOutReport(const dov::CDovFix &parsed, std::string_view text, const dov::RouterMessageHeader &header,
                      TraceHandle &trace);
  void ApplyReplacedReport(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                           const dov::RouterMessageHeader &header);
  void ApplyRejectedReport(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                           const dov::RouterMessageHeader &header, TraceHandle &trace);
  void ApplyRestatedReport(dov::CZovevFIX &message, TraceHandle &trace);
  void ApplyCorrectionReport(const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                             const dov::RouterMessageHeader &header, int32_t lineTime, TraceHandle &trace);

  // AppendToOrders' steps, in its order (NewOrderApplier.cpp).
  struct OrderMessage;
  bool SkipIgnoredOrder(OrderMessage &m);
  void ReadMessageFacts(OrderMessage &m);
  void FileStatusCopy(OrderMessage &m);
  bool ApplyToOriginalOrder(OrderMessage &m);
  void EndCancel(OrderMessage &m);
  void FindOwnOrder(OrderMessage &m);
  bool FindReplacementOrAddOrder(OrderMessage &m);
  static OrderMatchQuery OwnOrderQuery(const OrderMessage &m);
  void FillExpiryAndFirstStamp(OrderMessage &m);
  void ConfirmAcknowledgedOrder(OrderMessage &m);
  void CopyDialectFields(OrderMessage &m);
  void MarkReplaceAndAttach(OrderMessage &m);
  void SetTimeOfDay(OrderMessage &m);
  void CopyRecordFields(OrderMessage &m);
  void CopyOptionFields(OrderMessage &m);
  void FillCustomerRecord(OrderMessage &m);
  void ApplyPendingReject(OrderMessage &m);
  void NotifyOrderFollowers(OrderMessage &m);
  void RefreshConfirmedOrderViews(OrderMessage &m);
  void ApplyConfirmedParent(OrderMessage &m);
  void ApplyRouterCopy(OrderMessage &m);
  void ApplyAcknowledgement(OrderMessage &m);
  void LinkAcknowledgedReplacement(OrderMessage &m);
  void LinkRelatedOrder(DotOrder &order);
  void LinkBookOrder(DotOrder &order, const std::string &linked);
  void ArmTimedCancel(OrderMessage &m);
  void TrackUnacknowledged(DotOrder &order);

  // AppendAdmin's steps, in its order (AdminApplier.cpp).
  struct AdminMessage;
  static bool RefuseAdminQuantities(const dov::ZovevAdmin &admin);
  void FindAdminOrder(AdminMessage &m);
  void CheckOutMatch(AdminMessage &m);
  void FindAdminOrderByReport(AdminMessage &m);
  void ApplyTooLateToCancel(AdminMessage &m);
  bool TakeOutOrder(AdminMessage &m);
  void ApplyPossibleDuplicate(AdminMessage &m);
  void SkipAdminOfUnknownOrder(AdminMessage &m);
  OrderFill &AddAdminEntry(AdminMessage &m);
  void ApplyOut(AdminMessage &m, OrderFill &entry);
  void ApplyStoppedPrice(AdminMessage &m, OrderFill &entry);
  void ApplyNothingDone(AdminMessage &m);
  void ApplyBustOrCorrection(AdminMessage &m, OrderFill &entry);

  DotOrder *DispatchAck(char execType, const dov::CDovFix &parsed, dov::CZovevFIX &message, std::string_view text,
                        const dov::RouterMessageHeader &header, TraceHandle &trace);
  TraceHandle NewTrace(std::string_view text, const dov::RouterMessageHeader &header);
  void ParseFailed(const char *what, std::string_view text);
  // The admin or report part of a dialect message (dov::ZovevAdmin or
  // dov::ZovevReport), of the parse of its text; false, logged and noticed,
  // when it does not read.
  template <typename Record> bool ReadDialectPart(const dov::CDovFix &parsed, std::string_view text, Record &record);

  // The links the appliers work through: the orders, the station's facts,
  // the hooks and ports, and the areas that keep groups of orders.
  struct Links {
    DotOrderCollection &m_orders;
    const StationFacts &m_facts;
    ApplierHookRoles m_hooks;
    RouterTraceStore *m_store = nullptr;
    std::function<bool(const CustomChangeRecord &, int32_t)> m_customChangeSender{};
    std::function<void(DotOrder &)> m_ownOrderCheck{};
    std::function<void(const std::string &)> m_routeListener{};
    std::function<void(const std::string &)> m_optionRouteListener{};
    ApplierPorts *m_ports = nullptr;
    OrderGroupHooks m_groupHooks{};
    CustomerListHooks *m_customerLists = nullptr;
    ParentOrderFamily *m_family = nullptr;
    GroupAccounts m_groups{};
  };
  // The times and counters of the message flow.
  struct MessageClock {
    std::function<plat::FileTime()> m_lastSentTime{};
    plat::FileTime m_lastOrderCopyTime = 0;
    int64_t m_measuredSkew = -1;
    bool m_skewPending = true;
    uint64_t m_noticeCount = 0;
  };
  // The document's tables of orders, keys, customers and queues that the
  // appliers keep.
  struct Tables {
    std::set<std::string> m_currencySymbols;
    std::set<std::string> m_currencyPairs;
    std::map<std::string, std::string> m_ignored;
    std::set<std::string> m_rejectedKeys;
    std::set<std::string> m_rejectedReplaceKeys;
    std::set<DotOrder *> m_unacknowledged;
    std::map<std::string, TimedCancel> m_timedCancels;
    std::map<std::string, CustomChangeRecord> m_customChanges;
    std::map<std::string, std::string> m_waitingTradeReports;
    std::map<std::string, CustomerRecord> m_customers;
    // Every record of m_customers by its account (views of the map's keys,
    // which never move): a message finds its customer by one hash in place
    // of a walk down the ordered map.
    std::unordered_map<std::string_view, CustomerRecord *> m_customerIndex;
    std::map<std::string, DotOrder *> m_parentOrders;
    IgnoreList m_ignores;
    DestinationTable m_destinations;
    std::map<std::string, EasyToBorrowData> m_easyToBorrow;
  };
  // The trader's customer lists and the accounts with special attributes.
  struct AccountLists {
    std::set<std::string> m_customerSet;
    std::set<std::string> m_allocationAccounts;
    bool m_allCustomers = false;
    bool m_allAllocationAccounts = false;
    uint64_t m_version = 0;
    std::string m_defaultAccount;
    std::set<std::string> m_maAccounts, m_mnAccounts, m_onAccounts;
  };
  // Parent orders changed or cancelled from any station.
  struct ParentRequests {
    std::map<MasterOrder *, ParentRequest> m_cancelRequests;
    std::map<MasterOrder *, ParentRequest> m_changeRequests;
    // Spreads the stations' waits for a parent request; seeded by the clock
    // at its first use.
    std::optional<std::mt19937> m_armRandom;
    std::map<MasterOrder *, plat::FileTime> m_recentRequests;
    std::map<MasterOrder *, DotOrder *> m_parentOrderObjects;
    plat::FileTime m_lastExpiryPass = 0;
    bool m_processingRequests = false;
  };

  void ApplyGroupCustomerChange(const std::string &branch, int32_t date, const std::string &orderText,
                                const std::string &account);
  void ProcessMasterOrderRequests(std::map<MasterOrder *, ParentRequest> &requests);

  Links m_links;
  ApplierSettings m_settings;
  MessageClock m_clock;
  Tables m_tables;
  AccountLists m_accounts;
  ParentRequests m_parentRequests;
  bool m_everyCopiedField = false;
  bool m_orderMessageForEveryKind = false;
};

} // namespace qel
