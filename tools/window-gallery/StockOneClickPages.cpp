/*
 * Provides the gallery entries for the print-to-ACT dialog and the hot key dock, with fixed data
 * in place of a live station. The dialog is filled in steps, from order to saved defaults to a
 * single field, while the dock gets its buttons through an ini setting written just before it is
 * built. The station and the dock owner are statics that outlive both windows.
 */
#include "tools/window-gallery/StockOneClickPages.h"

#include "app/trading/windows/HotKeyButtonDialog.h"
#include "app/trading/windows/PrintToACT.h"
#include "libdov/settings/IniSettings.h"

namespace qel::gallery {

namespace {

// A reachable document at 10:15:30 in New York.
class StandInPrintToActStation final : public PrintToActView {
public:
  bool DocumentReachable() override { return true; }
  plat::SystemTime NewYorkNow() override {
    // The braces zero the date and the milliseconds; only the time of day is set, so the picture
    // is the same on each run.
    plat::SystemTime now{};
    now.wHour = 10;
    now.wMinute = 15;
    now.wSecond = 30;
    return now;
  }
};

StandInPrintToActStation &PrintToActStation() {
  static StandInPrintToActStation station;
  return station;
}

// The dock's window hears nothing in a picture.
class StandInHotKeyDockOwner final : public HotKeyDockOwner {
public:
  void OnHotKeyDockButton(const std::string &) override {}
  void OnHotKeyDockHidden() override {}
  void OnHotKeyDockShown() override {}
};

StandInHotKeyDockOwner &HotKeyDockOwnerStandIn() {
  static StandInHotKeyDockOwner owner;
  return owner;
}

} // namespace

std::vector<Entry> StockOneClickEntries() {
  return {
      {"print-to-act", CPrintToACT::kIdd, "CPrintToACT",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // A customer's buy of 500 IBM at 125.25, 200 of it still open, with
         // the account's saved defaults: contra party, AGU, reported.
         StockPncPastedOrder order;
         order.key = "ST1_B0042";
         order.account = "DEMO1";
         order.branch = "NYC";
         order.sequence = 42;
         order.sideText = "BUY";
         order.buy = true;
         order.quantity = 500;
         // Leaves 500 - 300 = 200 shares open.
         order.executed = 300;
         order.symbol = "IBM";
         order.priceText = "125.25";
         auto *dialog = new CPrintToACT(s, PrintToActStation(), order);
         ActConfig defaults;
         defaults.valid = 1;
         defaults.role = 1;
         defaults.contra = "KTWX";
         defaults.clearingChoice = 1;
         defaults.clear = 1;
         defaults.report = 1;
         defaults.ourGiveUp = "NYCG";
         // Works on the values of the constructed dialog, so it has to follow the constructor. The
         // l2 text is set last so that applying the defaults can't replace it.
         ApplyActConfig(defaults, dialog->m_values);
         dialog->m_values.l2 = "3 -ISO";
         return dialog;
       }},
      {"hot-key-button-dock", CHotKeyButtonDialog::kIdd, "CHotKeyButtonDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Three hot keys on the dock's buttons 1, 2 and 4.
         dov::WriteIniString("HotKeyButtons", "PointNClick", "ALTB;Buy 100;1|ALTS;Sell 100;2|F4;Short;4|");
         // Built after the write above, so the keys are in the settings by then. Each key there is
         // name, caption and button number, closed by a bar; button 3 is left out.
         return new CHotKeyButtonDialog(s, HotKeyDockOwnerStandIn());
       }},
  };
}

} // namespace qel::gallery
