// Dialog template 408, "Print to ACT".
#include "app/trading/windows/PrintToACT.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// The template holds positions, styles and fixed labels but no data: the edits start with empty
// text and the drop lists without entries, so the entries the test counts (9 for L2, 21 for the
// related market center) are added when the dialog runs. Labels and group boxes take the id -1
// because nothing addresses them; a control whose text or state is read needs its id from the
// class's enum.
const plat::DialogTemplate &CPrintToACT::Template() {
  // The lambda runs once, on the first call, and later calls return the same object, so a returned
  // reference stays good until the program ends.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    // The widest boxes end at 6 + 318 = 324 and the button row at 244 + 14 = 258, which leaves a
    // small margin inside 330 by 262. A further row needs a larger cy.
    t.cx = 330;
    t.cy = 262;
    const uint32_t edit = plat::kCsBorder | plat::kCsAutoScroll;
    // Party codes and clearing numbers are forced to capitals while typing. The style sets no
    // length: five letters fit into a give-up box and are refused at OK.
    const uint32_t upper = edit | plat::kCsUpper;
    // The order of the list counts. A radio group runs from a control with kCsGroup to the next
    // one that has it, so the flags on "Contra:" and "Clear" end the role and the Neither/AGU/QSR
    // groups. The contra column repeats our own 162 units to the right (56 becomes 218), so both
    // need the same moves. A drop list's height includes its opened list, which is why it reaches
    // over the rows below.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Role:", 8, 10, 40, 8),
        Ctl(kExecutingParty, ControlKind::kRadio, "Executing Party (MM)", 50, 9, 90, 10, plat::kCsGroup),
        Ctl(kContraParty, ControlKind::kRadio, "Contra Party (OE)", 146, 9, 80, 10),
        Ctl(-1, ControlKind::kStatic, "Contra:", 232, 10, 28, 8, plat::kCsGroup),
        Ctl(kContra, ControlKind::kEdit, "", 262, 8, 40, 12, upper),

        Ctl(-1, ControlKind::kStatic, "Side:", 8, 30, 40, 8),
        Ctl(kSide, ControlKind::kEdit, "", 50, 28, 30, 12, edit | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "Share Quantity:", 86, 30, 54, 8),
        Ctl(kQuantity, ControlKind::kEdit, "", 142, 28, 50, 12, edit | plat::kCsRight),
        Ctl(-1, ControlKind::kStatic, "Security:", 198, 30, 32, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 232, 28, 70, 12, edit | plat::kCsReadOnly),
        Ctl(-1, ControlKind::kStatic, "at", 8, 48, 40, 8),
        Ctl(-1, ControlKind::kStatic, "Price:", 50, 48, 24, 8),
        Ctl(kPrice, ControlKind::kEdit, "", 76, 46, 60, 12, edit | plat::kCsRight),
        Ctl(kTradeThruExempt, ControlKind::kCheck, "Trade Thru Exempt", 146, 47, 80, 10),

        Ctl(-1, ControlKind::kGroup, "Trade Modifiers:", 6, 64, 318, 34),
        Ctl(-1, ControlKind::kStatic, "L2:", 12, 80, 12, 8),
        Ctl(kL2, ControlKind::kDropList, "", 26, 78, 84, 120, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "L3:", 116, 80, 12, 8),
        Ctl(kL3, ControlKind::kDropList, "", 130, 78, 84, 120, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "L4:", 220, 80, 12, 8),
        Ctl(kL4, ControlKind::kDropList, "", 234, 78, 84, 120, plat::kCsVScroll),

        Ctl(-1, ControlKind::kGroup, "Our Info:", 6, 102, 156, 64),
        Ctl(-1, ControlKind::kStatic, "Capacity:", 12, 116, 40, 8),
        Ctl(kOurCapacity, ControlKind::kDropList, "", 56, 114, 96, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Give Up:", 12, 132, 40, 8),
        Ctl(kGiveUp, ControlKind::kEdit, "", 56, 130, 40, 12, upper),
        Ctl(-1, ControlKind::kStatic, "Clearing #:", 12, 148, 40, 8),
        Ctl(kClearingNumber, ControlKind::kEdit, "", 56, 146, 40, 12, upper),

        Ctl(-1, ControlKind::kGroup, "Contra Info:", 168, 102, 156, 64),
        Ctl(-1, ControlKind::kStatic, "Capacity:", 174, 116, 40, 8),
        Ctl(kContraCapacity, ControlKind::kDropList, "", 218, 114, 96, 80, plat::kCsVScroll),
        Ctl(-1, ControlKind::kStatic, "Give Up:", 174, 132, 40, 8),
        Ctl(kContraGiveUp, ControlKind::kEdit, "", 218, 130, 40, 12, upper),
        Ctl(-1, ControlKind::kStatic, "Clearing #:", 174, 148, 40, 8),
        Ctl(kContraClearingNumber, ControlKind::kEdit, "", 218, 146, 40, 12, upper),

        Ctl(-1, ControlKind::kGroup, "Clearing / Reporting:", 6, 170, 318, 34),
        Ctl(kNeither, ControlKind::kRadio, "Neither", 12, 184, 40, 10, plat::kCsGroup),
        Ctl(kAgu, ControlKind::kRadio, "AGU", 56, 184, 30, 10),
        Ctl(kQsr, ControlKind::kRadio, "QSR", 90, 184, 30, 10),
        Ctl(kClear, ControlKind::kCheck, "Clear", 130, 184, 34, 10, plat::kCsGroup),
        Ctl(kReport, ControlKind::kCheck, "Report", 168, 184, 36, 10),
        Ctl(-1, ControlKind::kStatic, "Clearing Price:", 210, 185, 52, 8),
        Ctl(kClearingPrice, ControlKind::kEdit, "", 264, 183, 54, 12, upper | plat::kCsRight),

        Ctl(-1, ControlKind::kStatic, "Trade Time (EST):", 8, 212, 62, 8),
        Ctl(kTradeTime, ControlKind::kEdit, "", 72, 210, 40, 12, edit, 6),
        Ctl(-1, ControlKind::kStatic, "format HHMMSS", 116, 212, 56, 8),
        Ctl(kUseSendTime, ControlKind::kCheck, "Use send time", 176, 211, 60, 10),
        Ctl(-1, ControlKind::kStatic, "RltdMktCntr", 8, 230, 44, 8),
        Ctl(kRelatedMarketCenter, ControlKind::kDropList, "", 56, 228, 180, 140, plat::kCsVScroll),

        Ctl(plat::kIdOk, ControlKind::kButton, "OK", 216, 244, 50, 14, plat::kCsDefault | plat::kCsGroup),
        Ctl(plat::kIdCancel, ControlKind::kButton, "Cancel", 272, 244, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
