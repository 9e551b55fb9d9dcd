/*
 * Declares the concrete order object that the program sees as a DotOrder. It holds hardly any
 * order values itself: symbol, account, quantities and the like have no field here, so the
 * overrides have to reach them through the linked record or another linked object. Its own fields
 * are working state: listeners, raw pointers to other orders and objects, and two caches of what
 * the price text was parsed to. Control comes in through the virtual interface, while the few
 * non-override public methods are reachable only by code that holds a DotOrderImpl. The record
 * must be in place before an order is built on it and must stay valid as long as calls read it.
 */
#pragma once
// The one implementation of DotOrder. Only the order collections make it;
// the collection owns the record, the order only links to it. The collection
// hands each order its document (the OrderHost) and its trade date.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrder.h"

namespace qel {

// A forward declaration is enough here because the host is only held and passed as a pointer.
// Source that calls through it needs the full definition.
class OrderHost;
class ParentOrderAccess;

// Other orders refer to this one by raw address, so the object has to stay where it was built. Its
// own links are raw pointers too, and destroying the members frees none of the objects they point
// to.
class DotOrderImpl final : public DotOrder {
public:
  // host: null for an order outside any document (nothing is told, no
  // securities); tradeDate: yymmdd, 0 for today's New York date.
  explicit DotOrderImpl(OrderData *record, OrderHost *host = nullptr, int32_t tradeDate = 0);
  // The override compiles only because DotOrder's destructor is virtual, so deleting an order
  // through a DotOrder pointer runs this destructor as well.
  ~DotOrderImpl() override;
  // A copy would share the record and repeat the creation number while other orders still pointed
  // at the original. Declaring the copy deleted also leaves the class without a move, so
  // containers have to hold orders by pointer.
  DotOrderImpl(const DotOrderImpl &) = delete;
  DotOrderImpl &operator=(const DotOrderImpl &) = delete;

  std::string GetRoute() override;
  int32_t GetDateYyyymmdd() override;
  int32_t GetDateNumber() override;
  int32_t GetYear() override;
  void SetYear(int32_t year) override;
  int32_t GetFullYear() override;
  int32_t GetMonth() override;
  void SetMonth(int32_t month) override;
  int32_t GetDay() override;
  void SetDay(int32_t day) override;
  std::string GetBranch() override;
  int32_t GetSequence() override;
  std::string GetSide() override;
  int32_t GetQuantity() override;
  std::string GetSymbol() override;
  std::string GetPriceText() override;
  std::string GetTimeInForce() override;
  char GetInstrumentLetter() override;
  int32_t GetAttachedEntryCount() override;
  const RouterMessageRef *GetAttachedEntry(int32_t index) override;
  void AddAttachedEntry(const RouterMessageRef *entry) override;
  void PurgeAttachedEntries() override;
  double GetLimitPriceValue() override;
  // The return type is long, which is 32 bits on Windows and 64 bits on many other platforms. The
  // private LeavesOf works in int32_t, so code here should not count on a wider range.
  long GetLeavesQuantity() const override;
  std::string GetSideWord() const override;
  std::string GetOrderKey() override;
  // Returns a reference where GetRoute returns a fresh string. Copy the text if it is needed after
  // a later set call, or after the object that holds it may be gone.
  const std::string &GetOptionExpiryText() override;
  void SetOptionExpiryText(const std::string &text) override;
  const std::string &GetOptionDescription() override;
  void SetOptionDescription(const std::string &text) override;
  int32_t GetNumericId() override;
  // No length comes with a const char pointer, so the text ends at its first zero byte.
  void SetRoute(const char *route) override;
  int32_t GetTimeNumber() override;
  // The clock digits are packed into one number, so 09:05:07 is 90507 and the leading zero is
  // lost. Such numbers compare in time order, but their difference is not in seconds: 100000 minus
  // 95959 is 4041, though the two times are one second apart.
  void SetTimeNumber(int32_t hhmmss) override;
  const std::string &GetTimeText() override;
  void SetTimeText(const char *text) override;
  int64_t GetAuxStamp() override;
  void SetAuxStamp(int64_t fileTime) override;
  int64_t GetEntryFileTime() override;
  // A Windows file time counts units of 100 nanoseconds, so one second is 10,000,000 units. Keep
  // differences in 64 bits too, since an int32_t would overflow after about 214 seconds.
  void SetEntryFileTime(int64_t fileTime) override;
  void SetBranch(const char *branch) override;
  void SetSequence(int32_t sequence) override;
  char GetSideCode() override;
  void SetSide(const char *side) override;
  bool IsBuy() override;
  bool IsSell() override;
  std::string GetSideTextWithCover() override;
  std::string GetSideLetterCode() override;
  void SetQuantity(int32_t quantity) override;
  int32_t GetChainQuantity() override;
  void SetChainQuantity(int32_t quantity) override;
  int32_t GetChainExecutedQuantity() override;
  void SetChainExecutedQuantity(int32_t quantity) override;
  void SetSymbol(const char *symbol) override;
  std::string GetDisplaySymbol() override;
  std::string GetQuoteSymbol() override;
  const std::string &GetOptionSecurityName() override;
  // An order built without a host has no securities, so callers have to allow for getting none.
  Security *GetSecurity() override;
  void SetExtraItemU(const std::string &value) override;
  const std::string &GetExtraItemU() override;
  const std::string &GetExtraItemD() override;
  void SetPriceText(const char *text) override;
  const std::string &GetFirstPriceText() override;
  void SetFirstPriceText(const char *text) override;
  bool IsMarketPrice() override;
  bool HasExtraItemX() override;
  void SetTimeInForce(const char *tif) override;
  const std::string &GetAccount() override;
  void SetAccount(const char *account) override;
  void SetCapacityLetter(char letter) override;
  char GetCapacityLetter() override;
  bool IsMarketMakerCapacity() override;
  const std::string &GetOnBehalfOfSubId() override;
  void SetOnBehalfOfSubId(const char *text) override;
  const std::string &GetCustomerExtra() override;
  void SetCustomerExtra(const std::string &text) override;
  double GetPriceMultiplier() override;
  int32_t GetExecutedQuantity() override;
  void SetExecutedQuantity(int32_t quantity) override;
  double GetExecutedValue() override;
  double GetAveragePrice() override;
  void SetAveragePrice(double price) override;
  double GetCommission() override;
  void SetNumberText(const std::string &text) override;
  const std::string &GetNumberText() override;
  double GetCommissionAmount() override;
  void SetCommissionAmount(double amount) override;
  int32_t GetCommissionType() override;
  void SetCommissionType(int32_t type) override;
  int32_t GetCancelledQuantity() override;
  void SetCancelledQuantity(int32_t quantity) override;
  int32_t GetPendingCancelQuantity() override;
  void SetPendingCancelQuantity(int32_t quantity) override;
  void SetPegDifference(int32_t value) override;
  int32_t GetPegDifference() override;
  std::string GetPegDifferenceText() override;
  void SetDiscretionOffset(int32_t value) override;
  int32_t GetDiscretionOffset() override;
  std::string GetDiscretionOffsetText() override;
  void SetMaxFloor(int32_t value) override;
  int32_t GetMaxFloor() override;
  std::string GetMaxFloorText() override;
  double GetReferencePrice() override;
  void SetReferencePrice(double price) override;
  double GetLimitPrice() override;
  const std::string &GetDeliverTo() override;
  void SetDeliverTo(const char *text) override;
  const std::string &GetClearingCode() override;
  void SetClearingCode(const char *text) override;
  const std::string &GetExtraItemG() override;
  void SetExtraItemG(const char *text) override;
  const std::string &GetListId() override;
  void SetListId(const std::string &text) override;
  const std::string &GetTag10029() override;
  void SetTag10029(const std::string &text) override;
  const std::string &GetTag5358() override;
  void SetTag5358(const std::string &text) override;
  const std::string &GetCapacityText() override;
  void SetCapacityText(const std::string &text) override;
  const std::string &GetSettlementText() override;
  void SetSettlementText(const std::string &text) override;
  const std::string &GetShortCode() override;
  void SetShortCode(const char *text) override;
  const std::string &GetTag5152() override;
  const std::string &GetExtraItemT() override;
  void SetExtraItemT(const std::string &value) override;
  const std::string &GetExtraItemC() override;
  void SetExtraItemC(const std::string &value) override;
  const std::string &GetNoteText() override;
  void SetNoteText(const std::string &text) override;
  const std::string &GetTag10026() override;
  const std::string &GetMatchText() override;
  void SetMatchText(const std::string &text) override;
  bool IsFromReport() override;
  void SetFromReport(bool on) override;
  bool IsCusipSymbol() override;
  bool IsStock() override;
  bool IsOption() override;
  bool IsBond() override;
  bool IsExtraItemGB() override;
  bool IsExtraItemGC() override;
  bool HasListId() override;
  bool IsExtraItemGD() override;
  bool IsExtraItemGE() override;
  bool IsExtraItemGF() override;
  bool IsExtraItemGK() override;
  bool HasTag10072() override;
  bool IsExtraItemGA() override;
  void SetInstrumentLetter(char letter) override;
  bool GetFlagE() override;
  void SetFlagE(bool on) override;
  bool IsAwayRoute() override;
  bool HasSlaveOrder() override;
  bool HasMasterOrder() override;
  MasterOrder *GetMasterOrder() override;
  void SetMasterOrder(MasterOrder *parent) override;
  SlaveOrder *GetSlaveOrder() override;
  void SetSlaveOrder(SlaveOrder *child) override;
  Arb *GetArb() override;
  void SetArb(Arb *pair) override;
  bool GetFlagA() override;
  void SetFlagA(bool on) override;
  DotOrder *GetReplacedOrderAck() override;
  void SetReplacedOrderAck(DotOrder *order) override;
  DotOrder *GetReplacedOrder() override;
  void SetReplacedOrder(DotOrder *order) override;
  DotOrder *GetReplacingOrder() override;
  void SetReplacingOrder(DotOrder *order) override;
  DotOrder *GetReplacingOrderAck() override;
  void SetReplacingOrderAck(DotOrder *order) override;
  bool HasRelatedOrderKey() override;
  void SetRelatedOrderKey(const std::string &key) override;
  const std::string &GetRelatedOrderKey() override;
  DotOrder *GetRelatedOrder() override;
  void SetRelatedOrder(DotOrder *order) override;
  DotOrder *GetReferringOrder(int32_t index) override;
  void AddReferringOrder(DotOrder *order) override;
  bool GetFlagD() override;
  void SetFlagD(bool on) override;
  bool GetFlagB() override;
  void SetFlagB(bool on) override;
  bool GetFlagF() override;
  void SetFlagF(bool on) override;
  bool GetFlagG() override;
  void SetFlagG(bool on) override;
  bool IsFromOrderMessage() override;
  void SetFromOrderMessage(bool on) override;
  void SetCapacity(int32_t capacity) override;
  int32_t GetCapacity() override;
  std::string GetCapacityName() override;
  bool IsRisklessWithMarkup() override;
  double GetMarkup() override;
  void SetMarkup(double markup) override;
  DotOrder *GetBookLinkedOrder() override;
  void SetBookLinkedOrder(DotOrder *order) override;
  DotOrder *GetBookLinkingOrder() override;
  void SetBookLinkingOrder(DotOrder *order) override;
  bool HasZFlagC() override;
  bool HasExtraItemIMP() override;
  bool HasZFlagN() override;
  bool HasZFlagY() override;
  bool HasZFlagZ() override;
  bool IsCurrency() override;
  AllocationLink *GetAllocationObject() override;
  void SetAllocationObject(AllocationLink *allocation) override;
  char GetIndicatorLetter() override;
  void SetIndicatorLetter(char letter) override;
  char GetOpenClose() override;
  void SetOpenClose(char letter) override;
  double GetStrike() override;
  void SetStrike(double strike) override;
  int32_t GetExpiryDay() override;
  void SetExpiryDay(int32_t day) override;
  int32_t GetExpiryMonth() override;
  void SetExpiryMonth(int32_t month) override;
  int32_t GetExpiryYear() override;
  void SetExpiryYear(int32_t year) override;
  char GetPutCall() override;
  bool IsNonMember() override;
  bool IsPrincipal() override;
  bool IsCovered() override;
  void SetCovered(bool on) override;
  bool IsUncovered() override;
  void SetUncovered(bool on) override;
  const std::string &GetExtraItemS() override;
  void SetExtraItemS(const std::string &value) override;
  const std::string &GetAltItemS() override;
  void SetAltItemS(const std::string &value) override;
  const std::string &GetEffectiveItemS() override;
  void SetOrdTypeText(const std::string &text) override;
  const std::string &GetOrdTypeText() override;
  void SetExecInstText(const std::string &text) override;
  const std::string &GetExecInstText() override;
  void SetFreeText(const std::string &text) override;
  const std::string &GetFreeText() override;
  bool GetFlagC() override;
  void SetFlagC(bool on) override;
  bool IsCashSettlement() override;
  bool IsNextDaySettlement() override;
  bool IsToCover() override;
  void SetToCover(bool on) override;
  bool IsAllOrNone() override;
  bool IsDoNotReduce() override;
  void SetDoNotReduce(bool on) override;
  bool IsDoNotIncrease() override;
  void SetDoNotIncrease(bool on) override;
  bool IsTryToScale() override;
  bool IsNotHeld() override;
  void SetNotHeld(bool on) override;
  bool IsBd() override;
  void SetBd(bool on) override;
  bool IsFirm() override;
  void SetFirm(bool on) override;
  bool IsCustomer() override;
  void SetCustomer(bool on) override;
  int32_t GetSellerDays() override;
  char GetSettlementType() override;
  std::string GetSettlementTypeName() override;
  const std::string &GetSecurityExchange() override;
  void SetSecurityExchange(const char *text) override;
  bool HasSecurityExchange() override;
  const std::string &GetRoutingId() override;
  void SetRoutingId(const char *text) override;
  OrderData *GetOrderData() override;
  std::string GetCurrency() override;
  const std::string &GetExtraItemCG() override;
  // Ownership moves in with the argument: after the call the caller's unique_ptr is empty,
  // whatever number comes back. Code that still needs the fill has to ask the order for it rather
  // than keep the old pointer.
  int32_t AddFill(std::unique_ptr<OrderFill> fill) override;
  // Takes the fill by reference and leaves ownership with the caller, so the test can be made
  // before the fill is moved into AddFill. The reference is not const, so the signature does not
  // promise that the fill stays unchanged.
  bool IsDuplicateFill(OrderFill &fill) override;
  int32_t GetFillCount() override;
  // The pointer is a plain view of the fill and gives the caller no ownership, so it must not be
  // deleted.
  OrderFill *GetFill(int32_t index) override;
  OrderFill *GetFillByReference(const char *reference) override;
  std::string GetFillTimeText(int32_t index) override;
  int32_t GetFillTime(int32_t index) override;
  bool IsFillPossibleDuplicate(int32_t index) override;
  bool IsFillFlagB(int32_t index) override;
  bool IsFillFlagA(int32_t index) override;
  std::string GetFillStatusText(int32_t index) override;
  // The view owns no characters and need not end in a zero byte. Use it at once, while the fill's
  // text is unchanged, and take GetFillStatusText when the text has to be kept.
  std::string_view GetFillStatusView(int32_t index) override;
  char GetFillStatusLetter(int32_t index) override;
  int32_t GetFillQuantity(int32_t index) override;
  int32_t GetFillNumberB(int32_t index) override;
  double GetFillPrice(int32_t index) override;
  int32_t GetFillNumberA(int32_t index) override;
  std::string GetAllocationId() override;
  // The pointer is const here, so it could not be put into m_allocationObject without a cast.
  // SetAllocationObject takes the non-const pointer for that link.
  void SetAllocation(const AllocationLink *allocation) override;
  void AddAllocationEntry(const std::string &account, int32_t quantity, double amount, const CCustomerShare *reference,
                          const std::string &text1, const std::string &text2, const std::string &text3) override;
  int32_t GetAllocationEntryCount() override;
  OrderAllocationEntry *GetAllocationEntry(int32_t index) override;
  void RemoveAllocation() override;
  bool HasSeveralAllocationParts() override;
  int32_t GetAllocationFlag() override;
  void SetAllocationId(const std::string &id) override;
  std::string GetTypeXAllocationId() override;
  // Taken by reference, so there is no null form of this call. Clearing has its own method,
  // ClearTypeXAllocation.
  void SetTypeXAllocation(const AllocationLink &allocation) override;
  void AddAllocationFill(const std::string &account, int32_t quantity, double ratio, double commission,
                         const std::string &extra, const std::string &rep, const std::string &commissionType) override;
  void ClearTypeXAllocation() override;
  int32_t ReservedNumberA() override;
  std::string ReservedTextA() override;
  std::string ReservedTextB() override;
  int32_t ReservedNumberB() override;
  const OrderListener *AddListener(plat::WindowId window, plat::LParam parameter) override;
  // A listener is named by the same window and parameter pair that was given to AddListener, not
  // by the pointer AddListener returned. Callers therefore have to remember both values.
  void RemoveListener(plat::WindowId window, plat::LParam parameter) override;
  olvItem *GetBlotterItem() override { return m_blotterItem; }
  // Only stores the pointer. Whoever destroys the item has to set null here first, or
  // GetBlotterItem goes on returning the old address.
  void SetBlotterItem(olvItem *item) override { m_blotterItem = item; }
  int32_t GetWorkingExecutedQuantity() override;
  double GetWorkingExecutedValue() override;
  int32_t GetWorkingCancelledQuantity() override;
  int32_t GetWorkingOpenQuantity() override;
  int32_t GetWorkingIntradayOpenQuantity() override;
  int32_t GetWorkingTotalQuantity() override;
  double GetWorkingAveragePrice() override;
  std::string GetDateOrTimeText() override;
  int64_t GetEntryTime() override;
  void SetSenderSubId(const std::string &text) override;
  const std::string &GetSenderSubId() override;

  // Branch, '-', sequence: the key of the collection's good-till index.
  std::string GetBranchSequenceKey();
  // This is the live list, not a snapshot. A loop over it breaks if the listener it stands on is
  // removed during the loop, so step past an element before calling anything that may remove it.
  const std::list<OrderListener> &GetListeners() const { return m_listeners; }
  uint64_t GetCreationNumber() const override { return m_creationNumber; }

  // The order-type words and prices of the price text, as the collection's
  // matching parsed them last, with the text they were parsed from: an
  // order is a candidate for many messages, its price text seldom changes.
  struct ParsedPriceType {
    // The key of this cache: the other members hold only while the order's price text equals this
    // one. After a mismatch, replace all the members together, or old prices end up beside new
    // text.
    std::string text;
    int32_t flags = 0;
    // Zero is also the starting value, so it does not show by itself that a text was parsed.
    double limit = 0;
    double stop = 0;
    // Tells a parsed text from a fresh struct. Without it, an order with an empty price text would
    // equal the default text and seem to be parsed already.
    bool kept = false;
  };
  // Hands out the cache for reading and writing and checks nothing. The caller has to test kept,
  // compare the text, and parse and store again when either fails.
  ParsedPriceType &KeptPriceType() { return m_parsedPriceType; }

private:
  int32_t LeavesOf() const;
  // The limit the record's price text reads as (the runtime's atof).
  double LimitOfPriceText();
  // The const pointer keeps internal readers from changing a fill, while the public GetFill gives
  // a writable one.
  const OrderFill *FillAt(int32_t index) const;
  // The parent order's record of a child order, when the child names one.
  OrderData *ParentRecord();

  ParentOrderAccess *ParentAccess() const;

  // A list keeps its elements in place, so a pointer to one listener stays good while others are
  // added or removed. A vector would move them when it grows.
  std::list<OrderListener> m_listeners;
  // Being const, it has to be set in the constructor's initializer list and stays the same for the
  // life of the object.
  const uint64_t m_creationNumber;
  // Borrowed, with no default value here, so the constructor has to set it.
  OrderData *m_record;
  // May be null, so test it before each use.
  OrderHost *m_host;
  // Members are initialized in the order declared, so an initializer for this one may read
  // m_record and m_host, but theirs may not read this. As yymmdd, 15 March 2024 is 240315 and 15
  // March 2005 is 50315, without its leading zero. No real date is 0, as month and day are at
  // least 1, so 0 is free to mean today.
  int32_t m_tradeDate;
  AllocationLink *m_allocationObject = nullptr;
  // The four replace links are separate pointers, each null until set. None of them clears itself
  // when the order it points to is destroyed, so links have to be dropped before that order goes.
  DotOrder *m_replacedOrderAck = nullptr;
  DotOrder *m_replacingOrderAck = nullptr;
  DotOrder *m_replacedOrder = nullptr;
  DotOrder *m_replacingOrder = nullptr;
  // Null until an order is set. The related order's key has no field in this class, so having a
  // key does not mean this pointer is filled.
  DotOrder *m_relatedOrder = nullptr;
  // Many orders may refer to this one, so this link is a vector where the others are single
  // pointers. A vector accepts the same pointer twice, so it does not prevent duplicates itself.
  std::vector<DotOrder *> m_referringOrders;
  ParsedPriceType m_parsedPriceType;
  // The limit a price text reads as, with the text it was read from: the
  // router's copy and acknowledgement of an order set the same text again.
  struct ReadLimit {
    std::string text;
    // The runtime's atof reads a leading number and stops at the first character that does not
    // fit, so "25.50 X" gives 25.5. A text such as "MKT" gives 0, the same as a price of zero.
    double value = 0;
    // Marks the value as really read, since an empty text would otherwise match the default one.
    bool kept = false;
  };
  // Keyed by its own text, apart from m_parsedPriceType, so bringing one cache up to date says
  // nothing about the other.
  ReadLimit m_readLimit;
  // Kept apart from m_bookLinkingOrder, so one order can hold a link in each direction at the same
  // time.
  DotOrder *m_bookLinkedOrder = nullptr;
  olvItem *m_blotterItem = nullptr;
  DotOrder *m_bookLinkingOrder = nullptr;
};

} // namespace qel
