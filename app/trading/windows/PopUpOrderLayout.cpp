// Dialog template 163, " New Order": the ticket's controls without the
// owner's fields (the side buttons, account and branch stay hidden and
// carry the owner's values), with "Scale" and the spins.
#include "app/trading/windows/PopUpOrder.h"

#include <set>
#include <vector>

#include "app/trading/pnc/StockPncCrossPlan.h"

namespace qel {

const plat::DialogTemplate &CPopUpOrder::Template() {
  static const plat::DialogTemplate tmpl = [] {
    using plat::ControlKind;
    using plat::Ctl;
    using Pane = StockPncTicketPane;
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = kTitle;
    t.cx = 332;
    t.cy = Pane::kHeight + 20;
    Pane::AddControls(t.controls, 4);
    // No cross pane (its "Short" stays, hidden, with the side buttons) and no sweep options here; the pop-up places its
    // own strategy, link and peg controls.
    const std::set<int> notHere = {Pane::kTicketFrame,
                                   Pane::kTicketStatic,
                                   Pane::kCrossBuyLabel,
                                   Pane::kCrossSellLabel,
                                   Pane::kCrossBuyCustomer,
                                   Pane::kCrossBuyBranch,
                                   Pane::kCrossSellCustomer,
                                   Pane::kCrossSellBranch,
                                   Pane::kActConfig,
                                   Pane::kRegNmsExempt,
                                   kCrossTypeNbbo,
                                   kCrossTypeMidpoint,
                                   kCrossTypeQualifiedContingent,
                                   kCrossTypeSweep,
                                   kCrossTypeBidPeg,
                                   kCrossTypeOfferPeg,
                                   kCrossTypeCash,
                                   kCrossTypeNextDay,
                                   kCrossTypeTwoDay,
                                   Pane::kBalanceOption,
                                   Pane::kUpdateMaxSharesOption,
                                   Pane::kResetSweep,
                                   Pane::kRsp,
                                   kStrategy,
                                   kPegDiscretion,
                                   kQuickPegDiscretion,
                                   kMasterLink};
    std::erase_if(t.controls, [&](const plat::ControlTemplate &control) { return notHere.count(control.id) != 0; });
    // The owner's side of the ticket: hidden here.
    for (plat::ControlTemplate &control : t.controls) {
      switch (control.id) {
      case Pane::kBuy:
      case Pane::kSell:
      case Pane::kCross:
      case Pane::kCrossShort:
      case Pane::kAccount:
      case Pane::kBranch:
      case Pane::kClear:
      case Pane::kLink:
      case Pane::kMasterList:
      case Pane::kDefaultToLabel:
      case Pane::kDefaultShort:
      case Pane::kDefaultCover:
        control.style |= plat::kCsHidden;
        break;
      default:
        break;
      }
    }
    // The venue options stand in a column right of the ticket, which the
    // route's layout widens the pop-up to show; "MPL", "Post Only" and NYSE's
    // "Imbalance Only" never show with the NASDAQ panel.
    const int venue = t.cx + 2;
    const auto place = [&](int id, int x, int y) {
      for (plat::ControlTemplate &control : t.controls)
        if (control.id == id) {
          control.x = venue + x;
          control.y = 4 + y;
        }
    };
    place(Pane::kNasdaqCrossLabel, 0, 2);
    place(Pane::kNasdaqCross, 50, 0);
    place(Pane::kNasdaqRouteLabel, 0, 18);
    place(Pane::kNasdaqRoute, 50, 16);
    place(Pane::kSystemHours, 0, 33);
    place(Pane::kPrincipalTrade, 84, 33);
    place(Pane::kAnonymous, 0, 47);
    place(Pane::kNasdaqImbalanceOnly, 58, 47);
    place(Pane::kMpl, 0, 1);
    place(Pane::kPostOnly, 28, 1);
    place(Pane::kNyseImbalanceOnly, 0, 1);
    for (plat::ControlTemplate &control : t.controls)
      if (control.id == Pane::kSystemHours)
        control.text = "Market Hours";
    const int row = Pane::kHeight + 4;
    const std::vector<plat::ControlTemplate> own = {
        plat::UpDownCtl(kQuantitySpin, Pane::kQuantity, 44, 20, 8, 12),
        plat::UpDownCtl(kPriceSpin, Pane::kPrice, 92, 20, 8, 12),
        Ctl(kScale, ControlKind::kCheck, "Scale", 4, row + 1, 30, 10),
        Ctl(kPegDiscretion, ControlKind::kCheck, "P / D", 100, row + 1, 28, 10, plat::kCsHidden),
        Ctl(kQuickPegDiscretion, ControlKind::kButton, "QuickPD", 130, row, 30, 12, plat::kCsHidden),
        Ctl(kStrategy, ControlKind::kDropList, "", 164, row, 60, 80, plat::kCsHidden | plat::kCsVScroll),
        Ctl(kMasterLink, ControlKind::kDropList, "", 228, row, 60, 80, plat::kCsHidden | plat::kCsVScroll),
    };
    t.controls.insert(t.controls.end(), own.begin(), own.end());
    // The tips are the controls' string-table texts.
    for (plat::ControlTemplate &control : t.controls) {
      switch (control.id) {
      case Pane::kQuantity:
        control.tooltip = "Quantity";
        break;
      case Pane::kPrice:
        control.tooltip = "Price";
        break;
      case Pane::kTimeInForce:
        control.tooltip = "Time in Force";
        break;
      case Pane::kCover:
        control.tooltip = "Buy to Cover";
        break;
      case Pane::kBooth:
        control.tooltip = "Booth";
        break;
      case Pane::kRoute:
        control.tooltip = "Route";
        break;
      case Pane::kExtra:
        control.tooltip = "Extra Customer Info";
        break;
      case kQuickPegDiscretion:
        control.tooltip = "Click to select quick entry.  Right double click to delete quick entry.";
        break;
      default:
        break;
      }
    }
    return t;
  }();
  return tmpl;
}

} // namespace qel
