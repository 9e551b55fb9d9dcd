// The pages the settings sheet can hold, each made over the sheet's context
// when the station's parts it reads are there.
#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/HotKeyButtonsPage.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsPageOpen.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/StockPncPage.h"
#include "app/ui/windows/SymbolsPage.h"

namespace qel {

namespace {

// Builds one table entry from a page class and the views it reads. The fold in `ready` demands
// every view: CPageOutputRouter needs both its station and its links, and one missing makes it
// false. The caption comes from the page's own template, the same text ShowPage searches window
// titles for.
template <class Page, class... Views> SettingsSheetPage SettingsSheetPageOf(const char *kind) {
  return SettingsSheetPage{
      .kind = kind,
      .caption = Page::Template().caption,
      .ready = [](const WindowContext &context) { return (... && (context.Find<Views>() != nullptr)); },
      .make = [](const WindowContext &context) -> plat::CDialogModel * { return MakeSettingsPage<Page>(context); }};
}

} // namespace

// Built on the first call and kept for the program's life, so the returned reference stays good.
const std::vector<SettingsSheetPage> &SettingsSheetPageTable() {
  // Each kind string must equal the one a request uses, letter for letter; a mismatch only shows
  // as a log line and a missing row. CPageDisplay asks for three views, so a context offering just
  // DisplayPageStation leaves it out.
  static const std::vector<SettingsSheetPage> table = {
      SettingsSheetPageOf<CPageNotifications, NotificationsPageView>("CPageNotifications"),
      SettingsSheetPageOf<CPageOutputRouter, RouterQuotesPageStation, RouterQuotesPageLinks>("CPageOutputRouter"),
      SettingsSheetPageOf<CPageSymbol, SymbolsPageView>("CPageSymbol"),
      SettingsSheetPageOf<CPageCustomer, CustomerPageView>("CPageCustomer"),
      SettingsSheetPageOf<CPageMisc, MiscPageView>("CPageMisc"),
      SettingsSheetPageOf<CPageManualOrder, ManualOrderPageView>("CPageManualOrder"),
      SettingsSheetPageOf<CPageRoutes, RoutesPageView>("CPageRoutes"),
      SettingsSheetPageOf<CPageHotKeyButtonSettings, HotKeyButtonsPageView>("CPageHotKeyButtonSettings"),
      SettingsSheetPageOf<CPageDisplay, DisplayPageStation, DisplayPageFrame, DisplayPageTools>("CPageDisplay"),
      SettingsSheetPageOf<CPageInput, InputPageView>("CPageInput"),
      SettingsSheetPageOf<CPagePointNClick, StockPncPageView>("CPagePointNClick"),
      SettingsSheetPageOf<CPageOptionPointNClick, OptionPncPageView>("CPageOptionPointNClick"),
  };
  return table;
}

} // namespace qel
