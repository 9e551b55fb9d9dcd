// The layout of the flexible P/L window: the filter frame on the left, the
// grouping buttons with the positions choice in the middle, the switches
// with the Go button on the right, the entries line and the hint under
// them, the list across the window and the currency note along the bottom.
// The menu bar's "&File" and "&Tools" drop from their buttons.
#include "app/positions/windows/FlexPL.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

// Builds the dialog template that the CFlexPL constructor hands to its base class, with every
// position and size given in dialog units. A lambda fills the template in on the first call, and
// later calls return the same object, so callers share one read-only description. The control ids
// are the link to the rest of the window: command handlers, settings and show or hide lists find a
// control by its id, not by its place here.
const plat::DialogTemplate &CFlexPL::Template() {
  // A function-local static is initialised once, on the first call, and lives until the program
  // ends, so the returned reference stays valid for each window that is built from it.
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 459;
    // The height follows from the bottom rows: the list ends at 90 + 86 = 176 and the note at 180
    // + 8 = 188, which leaves 2 units. Across, 4 + 451 = 455 leaves 4 of the 459.
    t.cy = 190;
    t.font_face = "MS Sans Serif";
    t.style = plat::kDsResizable | plat::kDsPopup;
    // All six filter boxes share this style, so what the user types is put in capitals before OnGo
    // reads it.
    constexpr uint32_t kFilterEdit = plat::kCsUpper | plat::kCsAutoScroll | plat::kCsBorder;
    // Order matters as well as position: the first radio button carries kCsGroup to start its
    // group, and the three that follow must stay directly behind it to belong to the same group.
    t.controls = {
        Ctl(kFileMenu, ControlKind::kButton, "&File", 4, 2, 30, 11),
        Ctl(kToolsMenu, ControlKind::kButton, "&Tools", 36, 2, 30, 11),
        Ctl(kToggleFields, ControlKind::kButton, "Hide fields", 68, 2, 50, 11),

        Ctl(kFilterBox, ControlKind::kGroup, "Filter", 4, 14, 200, 62),
        Ctl(kBranchLabel, ControlKind::kStatic, "Branch :", 8, 26, 34, 8, plat::kCsRight),
        Ctl(kBranch, ControlKind::kEdit, "", 44, 24, 56, 12, kFilterEdit),
        Ctl(kTraderLabel, ControlKind::kStatic, "Trader :", 102, 26, 34, 8, plat::kCsRight),
        Ctl(kTrader, ControlKind::kEdit, "", 138, 24, 62, 12, kFilterEdit),
        Ctl(kAccountLabel, ControlKind::kStatic, "Account :", 8, 42, 34, 8, plat::kCsRight),
        Ctl(kAccount, ControlKind::kEdit, "", 44, 40, 44, 12, kFilterEdit),
        Ctl(kChooseAccounts, ControlKind::kButton, "...", 88, 40, 12, 12),
        Ctl(kSymbolLabel, ControlKind::kStatic, "Symbol :", 102, 42, 34, 8, plat::kCsRight),
        Ctl(kSymbol, ControlKind::kEdit, "", 138, 40, 62, 12, kFilterEdit),
        Ctl(kOwnerIdLabel, ControlKind::kStatic, "Owner ID :", 8, 58, 34, 8, plat::kCsRight),
        Ctl(kOwnerId, ControlKind::kEdit, "", 44, 56, 56, 12, kFilterEdit),
        Ctl(kBrokerIdLabel, ControlKind::kStatic, "IB ID :", 102, 58, 34, 8, plat::kCsRight),
        Ctl(kBrokerId, ControlKind::kEdit, "", 138, 56, 62, 12, kFilterEdit),

        Ctl(kModeBox, ControlKind::kGroup, "", 208, 14, 110, 62),
        Ctl(kShowEachPosition, ControlKind::kRadio, "Show Each Position", 212, 22, 102, 10, plat::kCsGroup),
        Ctl(kShowEachExPrice, ControlKind::kRadio, "Show Each Execution Price", 212, 32, 102, 10),
        Ctl(kShowEachOrder, ControlKind::kRadio, "Show Each Order", 212, 42, 102, 10),
        Ctl(kShowConditional, ControlKind::kRadio, "Show Conditional Orders", 212, 52, 102, 10),
        Ctl(kPositionsChoice, ControlKind::kDropList, "", 212, 62, 102, 60),

        Ctl(kSwitchBox, ControlKind::kGroup, "", 322, 14, 133, 62),
        Ctl(kShowEachInstruction, ControlKind::kCheck, "Show Each Instruction Type", 326, 20, 110, 10),
        Ctl(kShowEachAccount, ControlKind::kCheck, "Show Each Account", 326, 30, 110, 10),
        Ctl(kShowOpenClose, ControlKind::kCheck, "Show Open / Close for Options", 326, 40, 125, 10),
        Ctl(kHideFlat, ControlKind::kCheck, "Hide Flat Positions", 326, 50, 90, 10),
        Ctl(kShowAllocations, ControlKind::kCheck, "Show New Allocations", 326, 60, 90, 10),
        Ctl(kGo, ControlKind::kButton, "Go", 420, 58, 30, 14, plat::kCsDefault),

        Ctl(kEntriesLabel, ControlKind::kStatic, "Entries:  ", 4, 80, 30, 8),
        Ctl(kEntries, ControlKind::kStatic, "", 36, 80, 40, 8),
        Ctl(kHint, ControlKind::kStatic,
            "The filter text boxes accept multiple comma separated values.  You may also use wilcards.", 80, 80, 370,
            8),
        Ctl(kList, ControlKind::kListView, "", 4, 90, 451, 86),
        Ctl(kNote, ControlKind::kStatic, "", 4, 180, 451, 8),
    };
    return t;
  }();
  return tmpl;
}

} // namespace qel
