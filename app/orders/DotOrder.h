#pragma once
// A router order as every part of the station sees it: the one order object
// over the order's record, handed out by the order collections. Orders are
// read and changed on the user-interface thread only.
//
// Texts of the record come back as references into it (valid while the
// order lives); computed texts come back by value. Setters of fixed-width
// texts cut to the record's width and ignore a null text.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/orders/DeskBookOrder.h"
#include "app/orders/OrderDetails.h"
#include "app/orders/OrderFills.h"
#include "platform/loop/MessageLoop.h"

namespace dov {
struct ZovevOrder;
} // namespace dov

namespace qel {

class Arb;
class AllocationLink;
class CCustomerShare;
class MasterOrder;
class OrderData;
class Security;
class SlaveOrder;
class olvItem;

// The change message an order's listeners receive (wParam 0, lParam the
// listener's parameter, or the order when that is 0).
inline constexpr uint32_t kOrderChangeMessage = 0x042A;

struct OrderListener {
  plat::WindowId window = 0;
  plat::LParam parameter = 0;
};

// Wide by design: the order's own named operations (its record's fields, states and links), which every area reads.
class DotOrder : public COrderDetails, public DeskBookOrder {
public:
  ~DotOrder() override = default;

  // Date code, '-', branch, '-', sequence ("!SEQ!" for none): the order's
  // identity in the collections.
  virtual std::string GetOrderKey() = 0;
  // Expiry day, three-letter month, two-digit year, a blank and the strike.
  virtual const std::string &GetOptionExpiryText() = 0;
  virtual void SetOptionExpiryText(const std::string &text) = 0;
  virtual const std::string &GetOptionDescription() = 0;
  virtual void SetOptionDescription(const std::string &text) = 0;
  // The branch's first three characters (above 'A' less 64) multiplied, ×
  // 10000, plus the sequence.
  virtual int32_t GetNumericId() = 0;
  virtual void SetRoute(const char *route) = 0;
  virtual int32_t GetTimeNumber() = 0;
  virtual void SetTimeNumber(int32_t hhmmss) = 0;
  // "HH:MM:SS", or "m/d/yy" for orders of an earlier day.
  virtual const std::string &GetTimeText() = 0;
  virtual void SetTimeText(const char *text) = 0;
  // File time of the first router message about the order (0 when new).
  virtual int64_t GetAuxStamp() = 0;
  virtual void SetAuxStamp(int64_t fileTime) = 0;
  virtual int64_t GetEntryFileTime() = 0;
  virtual void SetEntryFileTime(int64_t fileTime) = 0;
  virtual void SetBranch(const char *branch) = 0;
  virtual void SetSequence(int32_t sequence) = 0;
  // The dialect's side code of the side text.
  virtual char GetSideCode() = 0;
  virtual void SetSide(const char *side) = 0;
  virtual bool IsBuy() = 0;
  virtual bool IsSell() = 0;
  // The side and " TO COVER" for a buy to cover.
  virtual std::string GetSideTextWithCover() = 0;
  // "B", "BM", "C", "XB", "S", "T", "XT", "P", "XS".
  virtual std::string GetSideLetterCode() = 0;
  // The document hears of the change before it is stored.
  virtual void SetQuantity(int32_t quantity) = 0;
  // Quantity over the replace chain: the own quantity plus what the replaced
  // orders executed beyond the quantity they handed on.
  virtual int32_t GetChainQuantity() = 0;
  virtual void SetChainQuantity(int32_t quantity) = 0;
  virtual int32_t GetChainExecutedQuantity() = 0;
  virtual void SetChainExecutedQuantity(int32_t quantity) = 0;
  virtual void SetSymbol(const char *symbol) = 0;
  virtual std::string GetDisplaySymbol() = 0;
  // The name the order's security is quoted under.
  virtual std::string GetQuoteSymbol() = 0;
  virtual const std::string &GetOptionSecurityName() = 0;
  // Found or added in the document's securities; null without them.
  virtual Security *GetSecurity() = 0;
  virtual void SetExtraItemU(const std::string &value) = 0;
  virtual const std::string &GetExtraItemU() = 0;
  virtual const std::string &GetExtraItemD() = 0;
  // Also caches the limit price of a text without "STP" and becomes the
  // first price text while that is empty.
  virtual void SetPriceText(const char *text) = 0;
  virtual const std::string &GetFirstPriceText() = 0;
  virtual void SetFirstPriceText(const char *text) = 0;
  virtual bool IsMarketPrice() = 0;
  virtual bool HasExtraItemX() = 0;
  virtual void SetTimeInForce(const char *tif) = 0;
  virtual const std::string &GetAccount() = 0;
  // Moves the open exposure in the document's positions first.
  virtual void SetAccount(const char *account) = 0;
  virtual void SetCapacityLetter(char letter) = 0;
  virtual char GetCapacityLetter() = 0;
  virtual bool IsMarketMakerCapacity() = 0;
  virtual const std::string &GetOnBehalfOfSubId() = 0;
  virtual void SetOnBehalfOfSubId(const char *text) = 0;
  virtual const std::string &GetCustomerExtra() = 0;
  virtual void SetCustomerExtra(const std::string &text) = 0;
  // 100 for options, 0.01 for pence-quoted foreign symbols, else 1.
  virtual double GetPriceMultiplier() = 0;
  virtual int32_t GetExecutedQuantity() = 0;
  virtual void SetExecutedQuantity(int32_t quantity) = 0;
  virtual double GetExecutedValue() = 0;
  virtual double GetAveragePrice() = 0;
  virtual void SetAveragePrice(double price) = 0;
  virtual double GetCommission() = 0;
  virtual void SetNumberText(const std::string &text) = 0;
  virtual const std::string &GetNumberText() = 0;
  virtual double GetCommissionAmount() = 0;
  virtual void SetCommissionAmount(double amount) = 0;
  // '0' total, '1' per share, '2' table; 0 without fills.
  virtual int32_t GetCommissionType() = 0;
  virtual void SetCommissionType(int32_t type) = 0;
  virtual int32_t GetCancelledQuantity() = 0;
  // The document hears of the change before it is stored.
  virtual void SetCancelledQuantity(int32_t quantity) = 0;
  virtual int32_t GetPendingCancelQuantity() = 0;
  // Capped at the order quantity.
  virtual void SetPendingCancelQuantity(int32_t quantity) = 0;
  // GetLeavesQuantity (DeskBookOrder): quantity - cancelled - executed, not
  // floored at 0.
  virtual void SetPegDifference(int32_t value) = 0;
  virtual int32_t GetPegDifference() = 0;
  virtual std::string GetPegDifferenceText() = 0;
  virtual void SetDiscretionOffset(int32_t value) = 0;
  virtual int32_t GetDiscretionOffset() = 0;
  virtual std::string GetDiscretionOffsetText() = 0;
  virtual void SetMaxFloor(int32_t value) = 0;
  virtual int32_t GetMaxFloor() = 0;
  virtual std::string GetMaxFloorText() = 0;
  virtual double GetReferencePrice() = 0;
  virtual void SetReferencePrice(double price) = 0;
  // The number of the price text, converted once.
  virtual double GetLimitPrice() = 0;
  virtual const std::string &GetDeliverTo() = 0;
  virtual void SetDeliverTo(const char *text) = 0;
  virtual const std::string &GetClearingCode() = 0;
  virtual void SetClearingCode(const char *text) = 0;
  virtual const std::string &GetExtraItemG() = 0;
  virtual void SetExtraItemG(const char *text) = 0;
  virtual const std::string &GetListId() = 0;
  virtual void SetListId(const std::string &text) = 0;
  virtual const std::string &GetTag10029() = 0;
  virtual void SetTag10029(const std::string &text) = 0;
  virtual const std::string &GetTag5358() = 0;
  virtual void SetTag5358(const std::string &text) = 0;
  virtual const std::string &GetCapacityText() = 0;
  virtual void SetCapacityText(const std::string &text) = 0;
  virtual const std::string &GetSettlementText() = 0;
  virtual void SetSettlementText(const std::string &text) = 0;
  virtual const std::string &GetShortCode() = 0;
  virtual void SetShortCode(const char *text) = 0;
  virtual const std::string &GetTag5152() = 0;
  virtual const std::string &GetExtraItemT() = 0;
  virtual void SetExtraItemT(const std::string &value) = 0;
  virtual const std::string &GetExtraItemC() = 0;
  virtual void SetExtraItemC(const std::string &value) = 0;
  // The appliers keep the ClOrdID of the order's cancel here.
  virtual const std::string &GetNoteText() = 0;
  virtual void SetNoteText(const std::string &text) = 0;
  virtual const std::string &GetTag10026() = 0;
  // A filter of FindMatchingOrder.
  virtual const std::string &GetMatchText() = 0;
  virtual void SetMatchText(const std::string &text) = 0;
  // A report has confirmed the order.
  virtual bool IsFromReport() = 0;
  virtual void SetFromReport(bool on) = 0;
  virtual bool IsCusipSymbol() = 0;
  virtual bool IsStock() = 0;
  virtual bool IsOption() = 0;
  virtual bool IsBond() = 0;
  virtual bool IsExtraItemGB() = 0;
  virtual bool IsExtraItemGC() = 0;
  virtual bool HasListId() = 0;
  virtual bool IsExtraItemGD() = 0;
  virtual bool IsExtraItemGE() = 0;
  virtual bool IsExtraItemGF() = 0;
  virtual bool IsExtraItemGK() = 0;
  virtual bool HasTag10072() = 0;
  virtual bool IsExtraItemGA() = 0;
  virtual void SetInstrumentLetter(char letter) = 0;
  // Replace mark: the order came from a replace request.
  virtual bool GetFlagE() = 0;
  virtual void SetFlagE(bool on) = 0;
  // Route "AWY" or beginning "MAN".
  virtual bool IsAwayRoute() = 0;
  virtual bool HasSlaveOrder() = 0;
  virtual bool HasMasterOrder() = 0;
  virtual MasterOrder *GetMasterOrder() = 0;
  virtual void SetMasterOrder(MasterOrder *parent) = 0;
  virtual SlaveOrder *GetSlaveOrder() = 0;
  virtual void SetSlaveOrder(SlaveOrder *child) = 0;
  virtual Arb *GetArb() = 0;
  virtual void SetArb(Arb *pair) = 0;
  virtual bool GetFlagA() = 0;
  virtual void SetFlagA(bool on) = 0;

  // Replace links: the request links are known from the replace request, the
  // acknowledged ones once the replace was pending or done.
  virtual DotOrder *GetReplacedOrderAck() = 0;
  virtual void SetReplacedOrderAck(DotOrder *order) = 0;
  virtual DotOrder *GetReplacedOrder() = 0;
  virtual void SetReplacedOrder(DotOrder *order) = 0;
  virtual DotOrder *GetReplacingOrder() = 0;
  virtual void SetReplacingOrder(DotOrder *order) = 0;
  virtual DotOrder *GetReplacingOrderAck() = 0;
  virtual void SetReplacingOrderAck(DotOrder *order) = 0;

  virtual bool HasRelatedOrderKey() = 0;
  virtual void SetRelatedOrderKey(const std::string &key) = 0;
  virtual const std::string &GetRelatedOrderKey() = 0;
  virtual DotOrder *GetRelatedOrder() = 0;
  // Also takes the related order's key as the related-order key.
  virtual void SetRelatedOrder(DotOrder *order) = 0;
  // Orders whose related order this is; null outside 0 to count - 1.
  virtual DotOrder *GetReferringOrder(int32_t index) = 0;
  virtual void AddReferringOrder(DotOrder *order) = 0;

  virtual bool GetFlagD() = 0;
  virtual void SetFlagD(bool on) = 0;
  // Shown in the blotter.
  virtual bool GetFlagB() = 0;
  virtual void SetFlagB(bool on) = 0;
  virtual bool GetFlagF() = 0;
  virtual void SetFlagF(bool on) = 0;
  virtual bool GetFlagG() = 0;
  virtual void SetFlagG(bool on) = 0;
  virtual bool IsFromOrderMessage() = 0;
  virtual void SetFromOrderMessage(bool on) = 0;
  // 1 agency, 2 principal, 3 riskless, 0 none.
  virtual void SetCapacity(int32_t capacity) = 0;
  virtual int32_t GetCapacity() = 0;
  virtual std::string GetCapacityName() = 0;
  virtual bool IsRisklessWithMarkup() = 0;
  // The "MU-" item; -1 when absent.
  virtual double GetMarkup() = 0;
  virtual void SetMarkup(double markup) = 0;
  // The desk book's order-book links.
  virtual DotOrder *GetBookLinkedOrder() = 0;
  virtual void SetBookLinkedOrder(DotOrder *order) = 0;
  virtual DotOrder *GetBookLinkingOrder() = 0;
  virtual void SetBookLinkingOrder(DotOrder *order) = 0;
  virtual bool HasZFlagC() = 0;
  virtual bool HasExtraItemIMP() = 0;
  virtual bool HasZFlagN() = 0;
  virtual bool HasZFlagY() = 0;
  virtual bool HasZFlagZ() = 0;
  virtual bool IsCurrency() = 0;
  virtual AllocationLink *GetAllocationObject() = 0;
  virtual void SetAllocationObject(AllocationLink *allocation) = 0;
  // '?' for an order made from its key alone, 'X' from a message.
  virtual char GetIndicatorLetter() = 0;
  virtual void SetIndicatorLetter(char letter) = 0;
  virtual char GetOpenClose() = 0;
  virtual void SetOpenClose(char letter) = 0;
  virtual double GetStrike() = 0;
  virtual void SetStrike(double strike) = 0;
  virtual int32_t GetExpiryDay() = 0;
  virtual void SetExpiryDay(int32_t day) = 0;
  virtual int32_t GetExpiryMonth() = 0;
  virtual void SetExpiryMonth(int32_t month) = 0;
  virtual int32_t GetExpiryYear() = 0;
  virtual void SetExpiryYear(int32_t year) = 0;
  // 'P' or 'C' for options, else 0.
  virtual char GetPutCall() = 0;
  virtual bool IsNonMember() = 0;
  virtual bool IsPrincipal() = 0;
  virtual bool IsCovered() = 0;
  virtual void SetCovered(bool on) = 0;
  virtual bool IsUncovered() = 0;
  virtual void SetUncovered(bool on) = 0;
  virtual const std::string &GetExtraItemS() = 0;
  virtual void SetExtraItemS(const std::string &value) = 0;
  // Reported instead of the station item where orders are grouped by station.
  virtual const std::string &GetAltItemS() = 0;
  virtual void SetAltItemS(const std::string &value) = 0;
  virtual const std::string &GetEffectiveItemS() = 0;
  virtual void SetOrdTypeText(const std::string &text) = 0;
  virtual const std::string &GetOrdTypeText() = 0;
  virtual void SetExecInstText(const std::string &text) = 0;
  virtual const std::string &GetExecInstText() = 0;
  virtual void SetFreeText(const std::string &text) = 0;
  virtual const std::string &GetFreeText() = 0;
  // Rejected: the blotter shows the order as "Rejected".
  virtual bool GetFlagC() = 0;
  virtual void SetFlagC(bool on) = 0;
  virtual bool IsCashSettlement() = 0;
  virtual bool IsNextDaySettlement() = 0;
  virtual bool IsToCover() = 0;
  virtual void SetToCover(bool on) = 0;
  virtual bool IsAllOrNone() = 0;
  virtual bool IsDoNotReduce() = 0;
  virtual void SetDoNotReduce(bool on) = 0;
  virtual bool IsDoNotIncrease() = 0;
  virtual void SetDoNotIncrease(bool on) = 0;
  virtual bool IsTryToScale() = 0;
  virtual bool IsNotHeld() = 0;
  virtual void SetNotHeld(bool on) = 0;
  virtual bool IsBd() = 0;
  virtual void SetBd(bool on) = 0;
  virtual bool IsFirm() = 0;
  virtual void SetFirm(bool on) = 0;
  virtual bool IsCustomer() = 0;
  virtual void SetCustomer(bool on) = 0;
  virtual int32_t GetSellerDays() = 0;
  virtual char GetSettlementType() = 0;
  // "Regular", "Cash" ... "T+5", with the seller days after a blank.
  virtual std::string GetSettlementTypeName() = 0;
  // "-" when none.
  virtual const std::string &GetSecurityExchange() = 0;
  virtual void SetSecurityExchange(const char *text) = 0;
  virtual bool HasSecurityExchange() = 0;
  virtual const std::string &GetRoutingId() = 0;
  virtual void SetRoutingId(const char *text) = 0;
  virtual OrderData *GetOrderData() = 0;
  virtual std::string GetCurrency() = 0;
  virtual const std::string &GetExtraItemCG() = 0;

  // --- Fills, in arrival order. Per-fill reads answer their empty value for
  // an index outside 0 to count - 1.
  virtual int32_t AddFill(std::unique_ptr<OrderFill> fill) = 0;
  // False without fills.
  virtual bool IsDuplicateFill(OrderFill &fill) = 0;
  virtual int32_t GetFillCount() = 0;
  virtual OrderFill *GetFill(int32_t index) = 0;
  // The fill whose index is the number after the first "." of the text.
  virtual OrderFill *GetFillByReference(const char *reference) = 0;
  virtual std::string GetFillTimeText(int32_t index) = 0;
  virtual int32_t GetFillTime(int32_t index) = 0;
  virtual bool IsFillPossibleDuplicate(int32_t index) = 0;
  // A later fill was taken as its duplicate.
  virtual bool IsFillFlagB(int32_t index) = 0;
  virtual bool IsFillFlagA(int32_t index) = 0;
  // "ND", "UR OUT", "UR STPD", "X", "CORRECTED PRICE", "?" or the execution
  // form of the side ("BOT", "SLD SHRT" ...).
  virtual std::string GetFillStatusText(int32_t index) = 0;
  // The same text in place, without a copy: it reads the order's side word
  // and holds until the order next changes.
  virtual std::string_view GetFillStatusView(int32_t index) = 0;
  // Its first letter ('\0' for an empty text), which tells the kind of the
  // fill's row.
  virtual char GetFillStatusLetter(int32_t index) = 0;
  virtual int32_t GetFillQuantity(int32_t index) = 0;
  virtual int32_t GetFillNumberB(int32_t index) = 0;
  virtual double GetFillPrice(int32_t index) = 0;
  virtual int32_t GetFillNumberA(int32_t index) = 0;

  // --- Allocation; a child order's parent order follows its changes.
  virtual std::string GetAllocationId() = 0;
  virtual void SetAllocation(const AllocationLink *allocation) = 0;
  virtual void AddAllocationEntry(const std::string &account, int32_t quantity, double amount,
                                  const CCustomerShare *reference, const std::string &text1, const std::string &text2,
                                  const std::string &text3) = 0;
  virtual int32_t GetAllocationEntryCount() = 0;
  virtual OrderAllocationEntry *GetAllocationEntry(int32_t index) = 0;
  virtual void RemoveAllocation() = 0;
  // The linked allocation came in at least two Append parts.
  virtual bool HasSeveralAllocationParts() = 0;
  // 1 when the linked allocation is itself a change of customer.
  virtual int32_t GetAllocationFlag() = 0;

  // --- Allocation messages: what the allocation store does to an order.
  // The text-form allocation id is the match text (GetMatchText reads it);
  // an empty id clears it.
  virtual void SetAllocationId(const std::string &id) = 0;
  // The dialect allocation the order is linked to (GetAllocationId): the
  // order and its parent's twin get it; one of the same id keeps its fills.
  virtual std::string GetTypeXAllocationId() = 0;
  virtual void SetTypeXAllocation(const AllocationLink &allocation) = 0;
  // One account's part of the executions, on the order and on its parent's
  // twin; nothing without a linked allocation.
  virtual void AddAllocationFill(const std::string &account, int32_t quantity, double ratio, double commission,
                                 const std::string &extra, const std::string &rep,
                                 const std::string &commissionType) = 0;
  virtual void ClearTypeXAllocation() = 0;

  virtual int32_t ReservedNumberA() = 0;
  virtual std::string ReservedTextA() = 0;
  virtual std::string ReservedTextB() = 0;
  virtual int32_t ReservedNumberB() = 0;

  // The order's creation number: one order of the process, from 1, never
  // given to another order (two orders may share one key). Change notices
  // carry it, as no pointer travels in a message.
  virtual uint64_t GetCreationNumber() const = 0;

  // --- Listeners of kOrderChangeMessage.
  // An entry of the window whose parameter is the one given (any, for 0) is
  // kept and returned; otherwise one is appended.
  virtual const OrderListener *AddListener(plat::WindowId window, plat::LParam parameter) = 0;
  virtual void RemoveListener(plat::WindowId window, plat::LParam parameter) = 0;

  // --- The order's blotter row (null for none); the blotter sets and
  // clears it, the order never owns it.
  virtual olvItem *GetBlotterItem() = 0;
  virtual void SetBlotterItem(olvItem *item) = 0;

  // --- A parent order answers these for its children.
  virtual int32_t GetWorkingExecutedQuantity() = 0;
  virtual double GetWorkingExecutedValue() = 0;
  virtual int32_t GetWorkingCancelledQuantity() = 0;
  virtual int32_t GetWorkingOpenQuantity() = 0;
  virtual int32_t GetWorkingIntradayOpenQuantity() = 0;
  virtual int32_t GetWorkingTotalQuantity() = 0;
  virtual double GetWorkingAveragePrice() = 0;

  // "mm/dd/yy" for an order of an earlier trade date, else the time text.
  virtual std::string GetDateOrTimeText() = 0;
  // The entry file time, else the local time read from the time text; 0
  // when it holds neither a date nor a time.
  virtual int64_t GetEntryTime() = 0;
  virtual void SetSenderSubId(const std::string &text) = 0;
  virtual const std::string &GetSenderSubId() = 0;

  // The order as a text-order record, for the change senders to alter and
  // format: the record is reset first, texts are cut to the record's widths
  // and the quantities are the order's open part (ordered less executed less
  // cancelled), so a change never asks again for what is already done.
  void FillZovevOrder(dov::ZovevOrder &record);

  // --- What order lists and order-list groups read of an order.
  // The basket or list id the order carries: the third identity part the
  // router reports, else the third dot-separated part of the account; empty
  // when none (two letters, a third 'B' on a basket back-out order).
  std::string GetListID();
  // Whether GetListID is not empty, without making the id (every order
  // update asks it of every order, most of which have none).
  bool HasListID();
  // The same asked of the order's record (what the order reads it from).
  static bool HasListIDIn(const OrderData &record);
  // The order-list id of tag 66; empty when none.
  const std::string &GetOrderListID() { return GetListId(); }
  // The station that sent the order (its customer-extra item S), and the one
  // it is filed under (a child order's parent's).
  const std::string &GetStationID() { return GetExtraItemS(); }
  const std::string &GetEffectiveStationID() { return GetEffectiveItemS(); }
  const std::string &GetCustomerExtraU() { return GetExtraItemU(); }
  // The client's order id and the related order the order names.
  const std::string &GetClOrdId() { return GetExtraItemC(); }
  const std::string &GetRelatedOrderText() { return GetRelatedOrderKey(); }
  bool IsRelated() { return HasRelatedOrderKey(); }
  // The order came from a replace request or replaces another order.
  bool IsReplacing() { return GetFlagE() || GetReplacedOrder() != nullptr || GetReplacedOrderAck() != nullptr; }
  // A child order of a parent, bound or known by its "Y-" item.
  bool HasMasterLink();
};

} // namespace qel
