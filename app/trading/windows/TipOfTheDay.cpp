/*
 * Shows one tip at a time from a fixed list and remembers the place in the settings, so that the
 * next opening carries on from there. OnInitDialog reads the stored position and hands it to
 * ShowTip, which displays the tip and at once stores the position of the following one; the Next
 * button goes through ShowTip as well. The check box is written back only by OnOK, while the
 * position is already saved by then, however the window closes.
 */
#include "app/trading/windows/TipOfTheDay.h"

#include <utility>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

using plat::ControlKind;
using plat::Ctl;

namespace {

// The trading desk's number, as the About box gives it.
constexpr const char *kTipDeskPhone = "(212) 555-0100";

} // namespace

// The stored "FilePos" is an index into this list, so inserting or removing a tip in the middle
// shifts which one a station sees next; adding at the end does not. The list must not become
// empty: ShowTip falls back to index 0 and divides by the count.
const std::vector<std::string> &CQelTipOfTheDay::Tips() {
  // Built once, on the first call, and shared by reference afterwards, so indices and references
  // stay good for the rest of the run. Neighbouring literals join into one string, and only the
  // comma ends a tip: leaving one out would merge two tips and move all later indices down by one.
  static const std::vector<std::string> tips = {
      "Under Settings\\Notifications, you can set alerts on order executions via pop - up, flash, or customized "
      "sounds.",
      "Use Import\\Orders from Excel to quickly send a group of orders.",
      "Select Tools\\FTP to send files to DOV.You can send BUG files, Diagnostics, and your INI(configuration) file.",
      "Select Tools\\Check for Update to download the newest version of QEL.",
      "Go to Tools\\Server Connection Detail to see what servers you are connected to.  Click on your current order or "
      "quote server, and you can switch to an alternate server right from this screen.",
      "Select Allocation\\Allocation Manager to view and manage your current allocations.",
      "Select Quotes & Charts\\Integrated Quote Watch to build a quote watch window with the stocks, options, FX, and "
      "indices you'd like to see.",
      "Select Orders\\FX to enter FX currency orders.",
      "Select the Booking menu to book stocks, options, bonds, or FX orders done away from DOV.",
      "Double click a master order to see the strategy analysis.",
      "Select Import\\Save Positions to save all current positions to a CSV file.",
      "On the Stock Point - n - Click, select Settings\\Show Orders to see where your open order is priced in the "
      "current market.",
      "On the Stock Point - n - Click, select Alerts\\Price Alert to set up custom price / size alerts for that stock.",
      "On the Stock Point - n - Click, use the tool bar buttons to launch Charts, Time & Sales, Option Point - n - "
      "Click, or extended Stock Order and link these windows together.",
      "On the Stock Point - n - Click, click Settings\\Ladder View to display the prices as a ladder with consolidated "
      "bid and ask size display.",
      "On the Stock Point - n - Click, click \"1-Click\" on Custom Quantity or Quick Destination to send your order "
      "with a single click.",
      "When viewing your orders on the Stock Point - n - Click, you can right click to modify or cancel your order, or "
      "drag and drop it to a new price.",
      "Select two master orders in the same symbol / opposite sides, right - click and choose Cross Selected Orders to "
      "link two master orders together as a cross.",
      "Allocate trades directly from the Customer P&L by right - clicking a position and selecting Allocate.",
      "On the Option Point - n - Click, right click an option series and select Launch OPNC Lite to see a dialog with "
      "quotes for all exchanges for that option.",
      "On the Option Point - n - Click, right click an option series to add it as a leg to a spread order.",
      "On Quotes & Charts\\Charts, you can specify the time period you would like to see.  Intraday trades can be "
      "grouped between 1 - 60 minutes.",
      "On the Order Blotter, double click the \"Acct\" column to open a Customer P&L for that account, double click "
      "anywhere else to open a Point-n-Click quote window.\n",
      "Right click a position on the Customer P&L, and select closeout to close your position in a single security.  "
      "To close out all positions in an account, select \"Export for Closeout\" on the Customer P&L.",
      "Under the P&L menu, your most recently opened Customer P&Ls are listed for quick access.",
      "Under Settings\\Display, apply different skins to change the look and feel of QEL or remove skinning to revert "
      "to the original QEL display.",
      "Under Settings\\Display, you can set the default display type for your Customer P&L.  For instance, do you "
      "prefer to see only your intra-day positions, or to see your total positions - either in summary or detail "
      "format.",
      "Launch a Chart or a Time and Sales window from QEL Point-n-click or Option Point-n-click Lite for seamless "
      "linking of the windows.  Symbol updates will be immediately reflected in all linked windows.",
      "Under Settings\\Display, you can select an alternate base currency.",
      "Under Settings\\Input, you can override the default Price Filter settings to specify the dollar amount and "
      "percentage range to allow.  You can also decide if price limits give you a warning or block an order from being "
      "sent.",
      "Under Settings\\Notifications, you can turn order entry and order cancellations pop-up notifications on or off.",
      "Under Settings\\Notifications, you can turn Auto Move to Done / Auto Move to Cancel on to automatically move "
      "filled / canceled orders off of the Open tab on the Order Blotter.",
      "Under Settings\\Notifications, you can set custom sounds for the arrival of specific Master Orders, filtered by "
      "branch and account.",
      "HotKeys can be used now in the Stock Order, Stock Point-n-click, Stock Order Bar, Option Order, Option "
      "Point-n-click and Point-n-click Lite dialogs.",
      "HotKeys can now be disabled in the HotKey Dialog.",
      "HotKeys can now be set to Load Only. This is by default turned on when a new HotKey is created. Load Only loads "
      "the HotKey data into the specified dialog, where the Order can altered before being sent.",
      "You can now add a description to your HotKey. This hotkey description will be displayed in the HotKey list.",
      "You can still send Orders using HotKeys as you had previously by unselecting the Load Only checkbox in the "
      "HotKey Dialog",
      "When specifying a HotKey, you can quickly assign it without clicking the HotKey Comboboxes by simplying hitting "
      "the keyboard combination (ie. Ctrl 1) and it will immediately fill the box with your combination.",
      "Stock Locate is now available through QEL. Check it out Under Orders/Equity/Stock Locate",
      "You can send orders on Real Time Prices on all order screens. When entering prices, you can press A for the "
      "ASK, B for the BID, I for the MID or L for the LAST.",
      "Lightning Keys are now available in the Option Point-n-click Lite! Customize them under Settings\\HotKeys.",
      "You can specify a directed route destination for Option orders in Settings\\Option PNC by filling in the "
      "Destination for the DirectedRoutes List.",
      "Crosses now have their own header. You can specify their colors through Settings\\Display and then pressing the "
      "Order Color button.",
      "You can specify your reporter background color now through Settings\\Display and then pressing the Order Color "
      "button.",
      "Options cannot be exercised through QEL after 4:00 PM on their expiration Day. All other Options cannot be "
      "exercised through QEL after 4:45 PM. Please call " +
          std::string(kTipDeskPhone) + " if you have questions or need assistance.",
      "You can create a Basket Order through Groups/Basket Managers and then pressing Create New.",
      "You can access the QEL RTD schema by typing rtd(\"qel.rtd\",, \"Schema\") and then copying the resulting value "
      "into Notepad.",
      "When creating an order on a dialog, you can press tab to quickly go to the next dialog element quickly.",
      "Both Point-n-click and Option Point-n-click Lite can be pinned to always stay on top. Press the Pin button to "
      "keep it on top.",
      "If you have technical questions, please call QEL Systems. If you have trade related questions, please call Dov "
      "Securities. The numbers are listed in Help/About QEL.",
      "You can create Ping Orders! Ping Orders allow you to send orders to specific exchanges in the order you "
      "designated, until it is filled. Create them in the Settings\\Routes.",
      "You can recycle Stock Point-n-Click windows by pressing the Green recycle button. When this is selected, any "
      "new Stock Point-n-Click windows that has the same symbol as a previously opened Stock Point-n-Click will "
      "immediately focus on that opened Stock Point-n-Click window instead of opening a new one.",
      "If an order dialog like the main order blotter does not have a separate Max show you can specify Max Show with "
      "a M- in the Customer Extra field.",
      "For the Stock Point-n-Click dialog, you can choose if the order bar is embedded into the Dialog or separate by "
      "going to Settings\\Stock PNC and checking the 'Embed New Order' checkbox.",
      "A Money Column has been added to the Order Blotter. This displays an estimated/actual total money value of the "
      "order in USD depending on the fill status.",
      "If you accidentally turn off Tips of the Day and you wish to turn them back on, go to Help, Tip of the Day, and "
      "then click the checkbox 'Show tips at startup.'",
      "You can the order details by right clicking and pressing Change Price or Change Quantity.",
      "Order machines 1, 3, 5, 7, and 9 are located in NY. Order machines 2, 4, 6 are located in Chicago. For best "
      "performance, choose a machine that is closest to your physical location.",
      "On the Stock point-n-click, you can now cancel all of your orders on that security for a specified customer. "
      "Press the red button on the Stock point-n-click once you have a Security and Customer inputted.",
      "You can customize your order blotter by dragging the columns around to your liking.",
      "You can hide columns you don't wish to see on the Order blotter by right clicking on a column and then clicking "
      "'Hide Column'. You can always undo this option in Settings\\Display and then pressing the 'Select Column' "
      "button.",
      "Up to 10 lightning keys can be customized on the Option Point-n-click Lite window. Up to 5 letters of your "
      "choice can be placed on the buttons. You can choose the order of the buttons to your choosing.",
      "You can change the font of QEL by going to Settings\\Display and clicking the button 'Set Font'.",
      "You can view your Customer P/L in different currencies. This can be done by going to Settings\\Display and then "
      "changing the 'Base Currency' box. ",
      "If you are unsure if a route supports Max Show/Minimum Quantity, go to the HotKey Dialog and select the "
      "destination route on that Dialog. If the Max Show/Minimum Quantity  fields are disabled, then that route does "
      "not support Max Show/Minimum Quantity.",
  };
  return tips;
}

// The layout is made on the first call and shared by all windows of this class. The caption here
// is the fallback that OnInitDialog replaces when a title was given.
const plat::DialogTemplate &CQelTipOfTheDay::Template() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = kIdd;
    t.caption = "Tip of the Day";
    t.cx = 236;
    t.cy = 134;
    // The text control starts empty and is filled by ShowTip. Close carries the standard OK id and
    // so ends in OnOK, while Next Tip has an id of its own that the constructor ties to its
    // handler. The group box has id -1, as nothing here addresses it.
    t.controls = {
        Ctl(-1, ControlKind::kGroup, "Did you know...", 7, 7, 222, 98),
        Ctl(kTipText, ControlKind::kStatic, "", 15, 20, 206, 80),
        Ctl(kShowAtStartup, ControlKind::kCheck, "&Show tips at startup", 7, 114, 90, 10),
        Ctl(kNextTip, ControlKind::kButton, "&Next Tip", 123, 112, 50, 14),
        Ctl(plat::kIdOk, ControlKind::kButton, "&Close", 179, 112, 50, 14, plat::kCsDefault),
    };
    return t;
  }();
  return tmpl;
}

// The title is only kept here; OnInitDialog puts it on the window, along with the check box and
// the first tip.
CQelTipOfTheDay::CQelTipOfTheDay(plat::WindowServices &services, std::string title)
    : CDialogModel(services, Template()), m_title(std::move(title)) {
  // The handler captures this, so it may run only while the window object exists.
  OnCommand(kNextTip, [this] { OnNextTip(); });
}

// The setting is stored the other way round from the check box: 0 means show, and any other number
// means do not show. With the default of 0, a station that has never stored a choice gets the
// tips.
bool CQelTipOfTheDay::ShowsAtStartup() { return dov::GetIniInt("Tip", "StartUp", 0) == 0; }

// Fills the window from the settings. The stored position has to be read before ShowTip runs,
// because ShowTip overwrites it with the position of the tip after.
bool CQelTipOfTheDay::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  if (!m_title.empty())
    s.SetTitle(m_title);
  // The box mirrors the setting, so closing with it untouched keeps the same choice. A stored 7,
  // for instance, shows as unchecked and is written back as 1, which still means no tips at
  // start-up.
  s.SetCheck(kShowAtStartup, ShowsAtStartup() ? plat::kBstChecked : plat::kBstUnchecked);

  // Each opening shows the tip after the one shown last. A position that is
  // no tip's starts the list again.
  int first = 0;
  // The empty default tells a position never stored from one that cannot be used: the first starts
  // at tip 0 quietly, the second does so with a log line.
  const std::string stored = dov::GetIniString("Tip", "FilePos", "");
  if (!stored.empty()) {
    // The upper bound is the last valid index. With a list of 10 tips "9" is accepted, while "10",
    // "-1" or text that is no number gives an error, which is logged and leaves first at 0. This
    // covers a position saved when the list was longer.
    const dov::NumberOr<int32_t> read =
        dov::ReadInt32InRange(stored, "FilePos", 0, static_cast<int32_t>(Tips().size()) - 1);
    if (read)
      first = *read;
    else
      BugOutLog(2, "QEL", __LINE__, "CQelTipOfTheDay [Tip] %s", read.error().Describe().c_str());
  }
  // Opening alone moves the stored position on: if "3" was stored, tip 3 shows and "4" is saved
  // before the user presses anything.
  ShowTip(first);
  // Kept as decimal text; nothing in this class reads it back.
  dov::WriteIniString("Tip", "TimeStampLong", std::to_string(dov::GetUtcFileTime()));
  return true;
}

// The one place that changes m_current, the text and the stored position, so the three stay in
// step.
void CQelTipOfTheDay::ShowTip(int index) {
  const int count = static_cast<int>(Tips().size());
  // An index outside the list becomes 0 and is not clamped to the nearest end. This is what makes
  // Next wrap around after the last tip.
  m_current = index >= 0 && index < count ? index : 0;
  Surface().SetText(kTipText, Tips()[m_current]);
  // The modulo keeps the saved value a valid index. With 10 tips, showing tip 9 stores (9 + 1) %
  // 10 = 0, so the next opening starts over at the first tip.
  dov::WriteIniInt("Tip", "FilePos", (m_current + 1) % count);
}

// May pass an index one past the end; ShowTip turns that into 0. With 10 tips, Next on tip 9
// passes 10 and shows tip 0.
void CQelTipOfTheDay::OnNextTip() { ShowTip(m_current + 1); }

// The box has to be read before DestroyWindow, while its control is still there.
void CQelTipOfTheDay::OnOK() {
  // Checked is written as 0 and unchecked as 1, matching the test in ShowsAtStartup; the two must
  // change together.
  dov::WriteIniInt("Tip", "StartUp", Surface().GetCheck(kShowAtStartup) == plat::kBstChecked ? 0 : 1);
  DestroyWindow();
}

// Leaves "StartUp" as it was, so a change to the check box is dropped. The tip position is not
// rolled back, since ShowTip has already saved it.
void CQelTipOfTheDay::OnCancel() { DestroyWindow(); }

} // namespace qel
