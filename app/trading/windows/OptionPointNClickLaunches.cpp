// The option chain window's launches: the selected option's time and sales,
// its one-series ladder and its price alerts.
#include <fmt/printf.h>

#include <vector>

#include "app/trading/windows/OptionPointNClick.h"
#include "app/trading/windows/SpreadQuoteWatchExport.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

// A right click first loads the clicked option into the ticket, then offers the menu, so the
// chosen command acts on that option. Columns 13 to 15, an empty row and a window without controls
// give no menu.
void COptionPointNClick::OnRClickOptionList(int row, int column) {
  if (!m_model->Rows().At(row) || (column >= 13 && column <= 15) || !HasSurface())
    return;
  FillTicketFromChainCell(row, column, true);
  std::vector<plat::PopupMenuItem> menu = {
      {.id = kCmdSpreadOptionBuyLeg, .label = "Spread - Option Buy Leg"},
      {.id = kCmdSpreadOptionSellLeg, .label = "Spread - Option Sell Leg"},
      {.id = kCmdSpreadStockBuyLeg, .label = "Spread - Stock Buy Leg"},
      {.id = kCmdSpreadStockSellLeg, .label = "Spread - Stock Sell Leg"},
      {.id = kCmdSpreadStockShortLeg, .label = "Spread - Stock Sell Short Leg"},
      {.id = kCmdSpreadStockShortExemptLeg, .label = "Spread - Stock Sell Short Exempt Leg"},
      {.id = kCmdCrossOrder, .label = "Cross Order"},
      {.id = kCmdOrderOnTheStreet, .label = "Order on the Street"},
  };
  std::vector<plat::PopupMenuItem> watches;
  // Sections IQW1 to IQW15 are looked up, and one without a DisplayName is left out. The number
  // travels in the command id: watch 3 is kCmdAddToQuoteWatchBase + 3.
  for (int n = 1; n <= 15; ++n) {
    const std::string name = dov::GetIniString(fmt::sprintf("IQW%i", n), "DisplayName", "");
    if (!name.empty())
      watches.push_back({.id = kCmdAddToQuoteWatchBase + n, .label = name.substr(0, 30) + "..."});
  }
  if (!watches.empty()) {
    // Id 0 serves the entries that are no command, the blank one and the submenu's parent. It is
    // also the result tested below for nothing picked.
    menu.push_back({.id = 0, .label = ""});
    menu.push_back({.id = 0, .label = "Add to Quote Watch", .popup = std::move(watches)});
  }
  menu.push_back({.id = kCmdLaunchLite, .label = "Launch OPNC Lite"});
  const plat::Rect at = Surface().GetControlScreenRect(kChainList);
  const int picked = Services().menus().TrackPopupMenu(menu, at.left, at.top, GetSafeHwnd());
  // The pick goes through Dispatch as a command message, so the menu runs the handlers registered
  // for these ids.
  if (picked != 0)
    Dispatch(plat::kWmCommand, plat::MakeWParam(picked, 0), 0);
}

void COptionPointNClick::OnTimeAndSales() {
  // Only an option symbol: the marker after the root's first character.
  const size_t call = m_optionSymbol.find("_CALL_", 1);
  // The search starts at index 1, so a symbol that begins with the marker, and so has no root, is
  // not taken for an option.
  const size_t put = m_optionSymbol.find("_PUT_", 1);
  if (!m_launches || (call == std::string::npos && put == std::string::npos))
    return;
  m_launches->OpenTimeAndSales(m_optionSymbol);
}

void COptionPointNClick::OnCrossOrder() {
  if (m_launches && !m_optionSymbol.empty())
    m_launches->OpenCross(m_optionSymbol);
}

void COptionPointNClick::OnOrderOnTheStreet() {
  // The series needs a blank with text after it: "ABC 50" passes, while "ABC" and "ABC " are
  // logged and dropped.
  const size_t blank = m_series.find(' ');
  if (blank == std::string::npos || blank + 1 >= m_series.size()) {
    BugOutLog(1, "app\\trading\\windows\\OptionPointNClickLaunches", __LINE__,
              "COptionPointNClick::OnOrderOnTheStreet- Invalid argument '%s'", m_series.c_str());
    return;
  }
  if (m_launches)
    m_launches->OpenOrderOnTheStreet(m_series, m_callPut);
}

void COptionPointNClick::OnAddToQuoteWatch(int watch) {
  if (!m_quoteWatches || m_optionSymbol.empty())
    return;
  // Only kNotSaved is logged; other results pass without a word to the trader or the log.
  if (AddToSavedQuoteWatch(watch, m_optionSymbol, *m_quoteWatches) == QuoteWatchExport::kNotSaved)
    BugOutLog(1, "app\\trading\\windows\\OptionPointNClickLaunches", __LINE__,
              "COptionPointNClick::OnAddToQuoteWatch(%i) '%s' not added", watch, m_optionSymbol.c_str());
}

void COptionPointNClick::OnLaunchLite() {
  // The root is the text before the first underscore: "ABC_CALL_X" opens a ladder with option base
  // "ABC". Without an underscore there is no root and nothing opens.
  const size_t underscore = m_optionSymbol.find('_');
  if (!m_launches || underscore == std::string::npos)
    return;
  if (!m_launches->OpenLadder(m_subscribed, m_optionSymbol.substr(0, underscore), m_optionSymbol))
    BugOutLog(3, "app\\trading\\windows\\OptionPointNClickLaunches", __LINE__,
              "COptionPointNClick::OnLaunchLite(%s) no ladder opened", m_optionSymbol.c_str());
}

void COptionPointNClick::OnCreateAlert() {
  if (m_launches && !m_optionSymbol.empty())
    m_launches->EditPriceAlert(m_optionSymbol);
}

void COptionPointNClick::OnDeleteAlert() {
  // Tested before m_launches, so the trader hears of the missing symbol even where no launcher is
  // set.
  if (m_optionSymbol.empty()) {
    MessageBox("No Symbol.", "Delete Alert", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  if (!m_launches)
    return;
  // Checked before the question, so the trader is not asked to confirm deleting nothing.
  if (!m_launches->HasPriceAlert(m_optionSymbol)) {
    MessageBox(fmt::sprintf("No alerts exist for %s.", m_optionSymbol), "Alerts",
               plat::kMbOk | plat::kMbIconInformation);
    return;
  }
  if (MessageBox(fmt::sprintf("Are you sure you want to delete all alerts for %s?", m_optionSymbol), "Delete Alert",
                 plat::kMbYesNo) == plat::kIdYes)
    m_launches->DeletePriceAlerts(m_optionSymbol);
}

} // namespace qel
