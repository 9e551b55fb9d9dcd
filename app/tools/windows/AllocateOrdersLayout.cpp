// The layouts of the allocate-orders dialog (the candidate orders on top
// with the selection summary, the method and amounts, the entry fields of
// one customer share with its commission, and the shares added below) and
// of its trailer dialog.
#include "app/tools/windows/AllocateOrders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {
// Base style of the edit fields and the account combo; right alignment, upper case and the like
// are added per control.
constexpr uint32_t kAllocateOrdersEdit = plat::kCsBorder | plat::kCsAutoScroll;
} // namespace

// The lambda fills the template once, on the first call, and later calls return the same object,
// so the reference stays valid and per-dialog state must not be put in it. The account combo and
// both account lists are sorted, so a row number there says nothing about the order in which
// entries were added. The net-confirmation list is left unsorted to keep the order of
// NetConfirmChoices, where each choice has its own code.
const plat::DialogTemplate &CAllocateOrders::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Allocate Orders";
    // The size follows from the controls: the right column ends at 394 + 70 = 464, leaving 6
    // units, and the customer list ends at 312 + 80 = 392, leaving 8.
    t.cx = 470;
    t.cy = 400;
    // Order matters here: as in Windows dialog templates, a radio group runs from one kCsGroup
    // control to the next. The method radios end at kAllocatedLabel and the basis radios at
    // kCommission, so dropping either flag or moving a radio past it would change which buttons
    // exclude each other. Controls with id -1 are fixed captions that code cannot address singly.
    // The height of 90 on the two drop-down controls includes the opened list. Only the order list
    // has kCsExtendedSel, as several orders can be selected, while customer shares are removed one
    // by one.
    t.controls = {
        Ctl(kOrderList, ControlKind::kListView, "", 6, 6, 380, 100, plat::kCsExtendedSel),
        Ctl(kSelectAll, ControlKind::kButton, "Select All", 394, 6, 70, 14),
        Ctl(kOrdersText, ControlKind::kStatic, "Orders:", 394, 26, 70, 8),
        Ctl(kSharesText, ControlKind::kStatic, "Shares :", 394, 38, 70, 8),
        Ctl(kInstrText, ControlKind::kStatic, "Instr:", 394, 50, 70, 8),
        Ctl(-1, ControlKind::kStatic, "Average Price :", 394, 64, 70, 8),
        Ctl(kAveragePrice, ControlKind::kStatic, "0.0000000000", 394, 74, 70, 8),
        Ctl(kPercentage, ControlKind::kRadio, "Percentage of Shares Traded", 6, 112, 130, 10, plat::kCsGroup),
        Ctl(kFixedShares, ControlKind::kRadio, "Fixed Number of Shares", 140, 112, 110, 10),
        Ctl(kAllocatedLabel, ControlKind::kStatic, "Allocated So Far :", 6, 128, 150, 8, plat::kCsGroup),
        Ctl(kAllocated, ControlKind::kStatic, "0", 160, 128, 100, 8),
        Ctl(kLeftLabel, ControlKind::kStatic, "Left To Allocate :", 6, 140, 150, 8),
        Ctl(kLeft, ControlKind::kStatic, "0", 160, 140, 100, 8),
        Ctl(kAmountLabel, ControlKind::kStatic, "Percent/Shares", 6, 158, 60, 8),
        Ctl(kAmount, ControlKind::kEdit, "", 6, 168, 60, 12, kAllocateOrdersEdit | plat::kCsRight),
        Ctl(kUse, ControlKind::kButton, "Use", 70, 168, 24, 12),
        Ctl(kAccountLabel, ControlKind::kStatic, "Account", 100, 158, 80, 8),
        Ctl(kAccount, ControlKind::kCombo, "", 100, 168, 90, 90,
            kAllocateOrdersEdit | plat::kCsUpper | plat::kCsSorted | plat::kCsVScroll),
        Ctl(kAccountList, ControlKind::kListBox, "", 196, 158, 80, 60, plat::kCsSorted | plat::kCsVScroll),
        Ctl(kSubAccounts, ControlKind::kListBox, "", 282, 158, 80, 60, plat::kCsSorted | plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Rep", 368, 158, 40, 8),
        Ctl(kRep, ControlKind::kEdit, "", 368, 168, 40, 12, kAllocateOrdersEdit | plat::kCsUpper),
        Ctl(kDescrLabel, ControlKind::kStatic, "Descr", 412, 158, 52, 8),
        Ctl(kDescr, ControlKind::kEdit, "", 412, 168, 52, 12, kAllocateOrdersEdit | plat::kCsUpper),
        Ctl(-1, ControlKind::kStatic, "Note", 6, 188, 40, 8),
        Ctl(kNote, ControlKind::kEdit, "", 6, 198, 90, 12, kAllocateOrdersEdit),
        Ctl(kAddTrailer, ControlKind::kCheck, "Add Trailer", 100, 198, 60, 12),
        Ctl(kStepOut, ControlKind::kCheck, "Step-Out", 100, 186, 60, 10),
        Ctl(-1, ControlKind::kGroup, "Commisson", 6, 222, 220, 66),
        Ctl(kBasisTable, ControlKind::kRadio, "As profiled in database", 12, 234, 120, 10, plat::kCsGroup),
        Ctl(kBasisCents, ControlKind::kRadio, "Cents/Share (.02 for 2 cents)", 12, 246, 120, 10),
        Ctl(kBasisTotal, ControlKind::kRadio, "Total ", 12, 258, 40, 10),
        Ctl(kCommission, ControlKind::kEdit, "", 140, 244, 60, 12,
            kAllocateOrdersEdit | plat::kCsRight | plat::kCsGroup),
        Ctl(kPassthru, ControlKind::kCheck, "Continue to add passthru (if profiled)", 22, 272, 160, 10),
        Ctl(-1, ControlKind::kStatic, "Confirm net price:  ", 232, 226, 70, 8),
        Ctl(kNetConfirm, ControlKind::kDropList, "", 232, 236, 170, 90, plat::kCsVScroll),
        Ctl(kNetPrice, ControlKind::kEdit, "", 406, 236, 58, 12, kAllocateOrdersEdit | plat::kCsRight),
        Ctl(kCommissionNote, ControlKind::kStatic, "Commission note", 232, 254, 232, 34),
        Ctl(kAddCustomer, ControlKind::kButton, "Allocate Trade To Customer", 6, 294, 120, 14),
        Ctl(kCustomerList, ControlKind::kListView, "", 6, 312, 380, 80),
        Ctl(plat::kIdOk, ControlKind::kButton, "Allocate", 394, 356, 70, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "&Cancel", 394, 376, 70, 14),
    };
    return t;
  }();
  return tmpl;
}

// The trailer choices are independent check boxes, ten in all, so the layout lets the user tick
// more than the eight that kTooManyText allows; that limit cannot be kept here.
const plat::DialogTemplate &CAllocationTrailer::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Allocation Trailer";
    // The width centres the two buttons: they span 40 to 90 and 110 to 160, leaving 40 units on
    // either side of 200.
    t.cx = 200;
    t.cy = 170;
    // The first nine boxes stand 12 units apart, from 16 to 112. Another row means moving the
    // purchase row and the buttons down and enlarging the group and cy by the same 12. The
    // purchase box is only 70 wide, ending at 82, to clear the date field at 86. That field starts
    // 2 units higher because it is 14 high against 10, which puts both centres at 131.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Trailer", 6, 4, 188, 140),
        Ctl(kNotHeld, ControlKind::kCheck, "Not Held", 12, 16, 90, 10),
        Ctl(kRule10b18, ControlKind::kCheck, "Rule 10-b-18", 12, 28, 90, 10),
        Ctl(kSolicited, ControlKind::kCheck, "Solicited", 12, 40, 90, 10),
        Ctl(kDiscretionary, ControlKind::kCheck, "Discretionary", 12, 52, 90, 10),
        Ctl(kProspectus, ControlKind::kCheck, "Prospectus Sale", 12, 64, 90, 10),
        Ctl(kSection144, ControlKind::kCheck, "Section 144 Stock", 12, 76, 90, 10),
        Ctl(kMarketMaker, ControlKind::kCheck, "We are Market Maker", 12, 88, 90, 10),
        Ctl(kRisklessPrincipal, ControlKind::kCheck, "Riskless Principal", 12, 100, 90, 10),
        Ctl(kPrincipal, ControlKind::kCheck, "We are Principal", 12, 112, 90, 10),
        Ctl(kVersusPurchase, ControlKind::kCheck, "Versus Purchase", 12, 126, 70, 10),
        Ctl(kPurchaseDate, ControlKind::kDateTime, "", 86, 124, 100, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 40, 150, 50, 14, plat::kCsDefault),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 110, 150, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
