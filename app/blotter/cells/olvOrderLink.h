#pragma once
// The order link of a blotter row that stands for one order (stand-alone,
// parent and child orders, and the execution and bust rows under them): the
// order and the last of its executions already turned into a child row. It
// turns any column number of the blotter into the order's text, number,
// background colour or strike-out.
//
// Column numbers: 0 to 47 the view's columns, 48 and on the extra fields,
// -6 to -1 the hidden cells (station, entering station, side, security key,
// raw symbol, date key).
//
// The order model answers under its own names; the blotter's words for them:
//   order name            DotOrder::GetOrderKey
//   destination           COrderDetails::GetRoute
//   "D" item              DotOrder::GetExtraItemD
//   side text / abbrev.   DotOrder::GetSideTextWithCover / GetSideLetterCode
//   trader                DotOrder::GetOnBehalfOfSubId
//   stop price            DotOrder::GetReferencePrice
//   firm                  DotOrder::GetDeliverTo
//   ID, second, third ID  DotOrder::GetListID, GetExtraItemG, GetOrderListID
//   MMID, booth, sub-acct DotOrder::GetShortCode, GetTag5152, GetExtraItemT
//   commission text       DotOrder::GetNumberText
//   pending text          DotOrder::GetFreeText
//   CMTA, originator      DotOrder::GetTag10029, GetTag5358
//   station (first/used)  DotOrder::GetExtraItemS / GetEffectiveItemS
//   security key          DotOrder::GetOptionSecurityName
//   dialect flag          DotOrder::IsFromOrderMessage
//   acknowledged          DotOrder::IsFromReport
//   price instructions    DotOrder::HasExtraItemIMP
//   parent-aware totals   DotOrder::GetWorking{Total,Executed,Cancelled}Quantity
//   executions            DotOrder::GetFillCount, GetFillStatusText (verb),
//                         GetFillTimeText, GetFillQuantity, GetFillPrice,
//                         GetFillNumberA (leaves recorded with it)
#include <cstdint>
#include <string>

namespace qel {

class DotOrder;
struct OrderCellContext;

// Background colours (COLORREF, 0x00BBGGRR) of an order's row.
inline constexpr uint32_t kColorCancelPending = 0x5BADFF; // RGB(255,173,91)
inline constexpr uint32_t kColorNotAcknowledged = 0xC0C0C0;
inline constexpr uint32_t kNoOwnColor = 0xFFFFFFFF;

struct olvOrderLink {
  // Without an order every cell is empty and every number 0.
  std::string GetText(int column, const OrderCellContext &context) const;
  int32_t GetInt(int column) const;
  double GetDouble(int column, const OrderCellContext &context) const;
  uint32_t GetBackColor() const;
  bool IsStruckOut() const;

  DotOrder *order = nullptr;
  // The last of the order's executions made into a child row; -1 for none.
  int32_t lastExecution = -1;
};

// An order counts as allocated when a text-form allocation put its id on it,
// or it is linked to an allocation message that is no change of customer.
bool IsOrderAllocated(DotOrder &order);
// The router has answered for the order.
bool IsOrderAcknowledged(DotOrder &order);

// The account cell of an order's row: the account of its one allocation
// entry when it has one, else the order's own account. The reference lives
// as long as the order's account and allocation entries stand.
const std::string &AccountCellText(DotOrder &order);

// The number a cell text starts with ("12.5*" gives 12.5, "MKT" and "" give
// 0), for sorting and the typed cells.
double LeadingCellNumber(const std::string &text);

} // namespace qel
