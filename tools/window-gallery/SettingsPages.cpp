/*
 * Lists the gallery entries for the settings pages and supplies the stations those pages talk to.
 * Each station is a class of fixed answers and empty setters, held as a function-local static and
 * handed to its page through a WindowContext under the interface type the page is written against.
 * No station has a data member, so applying a page leaves no trace and the next opening shows the
 * same values. Stations are built only when an entry's lambda first asks for them, and the
 * settings sheet shares two of them with the single pages. The news provider dialog needs no
 * station and gets its values directly.
 */
#include "tools/window-gallery/SettingsPages.h"

#include "app/ui/windows/CustomerPage.h"
#include "app/ui/windows/DisplayPage.h"
#include "app/ui/windows/HotKeyButtonsPage.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/ManualOrderPage.h"
#include "app/ui/windows/MiscPage.h"
#include "app/ui/windows/NewsProviderDialog.h"
#include "app/ui/windows/NotificationsPage.h"
#include "app/ui/windows/OptionPncPage.h"
#include "app/ui/windows/RouterQuotesPage.h"
#include "app/ui/windows/RoutesPage.h"
#include "app/ui/windows/SettingsSheet.h"
#include "app/ui/windows/StockPncPage.h"
#include "app/ui/windows/SymbolsPage.h"

namespace qel::gallery {

namespace {

// A station with three stock hot keys and one option hot key.
class SettingsPagesStandInHotKeys final : public HotKeyButtonsPageView {
public:
  std::vector<std::pair<std::string, int>> HotKeys() override {
    // The number tells the kinds apart: the three stock keys carry 1 and the option key F9 carries
    // 2.
    return {{"F5", 1}, {"F6", 1}, {"CtrlB", 1}, {"F9", 2}};
  }
  void ReloadHotKeyButtons() override {}
};

// Like the other accessors here, this returns one static object built on first use. Pages receive
// its address, so it has to outlive them, which a local object would not.
SettingsPagesStandInHotKeys &SettingsPagesHotKeys() {
  static SettingsPagesStandInHotKeys station;
  return station;
}

// A main window with two skins, euro as base currency and a blotter; the
// buttons and the apply change nothing.
class SettingsPagesStandInDisplay final : public DisplayPageStation, public DisplayPageFrame, public DisplayPageTools {
public:
  std::string BaseCurrency() override { return "EUR"; }
  // Returns false and keeps nothing, so BaseCurrency still answers EUR after a change on the page.
  bool SetBaseCurrency(const std::string &) override { return false; }
  std::string PLDisplayType() override { return "Intraday Pos"; }
  void SetPLDisplayType(const std::string &) override {}
  bool HeaderClickDisabled() override { return false; }
  void SetHeaderClickDisabled(bool) override {}
  void SetBlotterFlags(const DisplayBlotterFlags &) override {}
  bool TabsOnTop() override { return true; }
  void SetAlwaysOnTop(bool) override {}
  void SetGridlines(bool) override {}
  void ShowToolBars(bool) override {}
  void ShowStatusBar(bool) override {}
  void LockToolBars(bool) override {}
  void SaveToolBars() override {}
  void LoadToolBars() override {}
  void OrderToolBars(const std::vector<int> &) override {}
  void ResetToolBars() override {}
  std::vector<DisplaySkin> Skins() override {
    // Each skin is a style name followed by its variants, and each variant is a pair of colour
    // name and size name. The second style mixes Normal Size and Large Size, so the list holds
    // more than one size.
    return {{"Windows Vista Style", {{"Black2", "Normal Size"}, {"Blue", "Normal Size"}}},
            {"Office 2007 Style", {{"Black", "Normal Size"}, {"Silver", "Large Size"}}}};
  }
  void ApplySkin(const std::string &, const std::string &, const std::string &) override {}
  void RemoveSkin() override {}
  void RescanSkins() override {}
  bool SelectColumns(plat::WindowId) override { return false; }
  void ResetColumns() override {}
  void SaveColumnSelection() override {}
  std::optional<DisplayPageFont> BlotterFont() override { return DisplayPageFont{"Arial", 100, false, false}; }
  void SetBlotterFont(const DisplayPageFont &) override {}
  std::optional<DisplayPageFont> QuoteLineFont() override { return DisplayPageFont{"Arial", 100, false, false}; }
  void SetQuoteLineFont(const DisplayPageFont &) override {}
  std::optional<std::vector<std::string>> PickToolBars(const std::vector<std::string> &,
                                                       const std::vector<std::string> &, plat::WindowId) override {
    // No value means that nothing was picked, which the return type keeps apart from picking an
    // empty set of toolbars. The picker itself is not opened.
    return std::nullopt;
  }
  void ShowOrderColours(plat::WindowId) override {}
};

SettingsPagesStandInDisplay &SettingsPagesDisplay() {
  static SettingsPagesStandInDisplay station;
  return station;
}

// A station with FX trading, a self-locating and an in-house customer; the
// apply changes nothing.
class SettingsPagesStandInInput final : public InputPageView {
public:
  bool FxTradingEnabled() override { return true; }
  // USD here and EUR in the display station are independent answers: the stations share no state,
  // so changing one does not alter the other page.
  std::string BaseCurrency() override { return "USD"; }
  // Both kinds of locate customer are reported as present. The initialisers are named, so a
  // further member of the struct would take its default value here.
  InputLocateCustomers LocateCustomers() override { return {.selfLocate = true, .inHouse = true}; }
  void EditPrimaryExchange(plat::WindowId) override {}
  // Hands out a value-initialised set of document values on each call; whatever SetDocumentValues
  // receives is dropped, so the page reopens with these blanks.
  InputDocumentValues DocumentValues() override { return {}; }
  void SetDocumentValues(const InputDocumentValues &) override {}
  void SetTabByDefault(bool) override {}
  void SetExtraCustomerField(bool) override {}
  void SetCompetingMarketMaker(bool) override {}
  void ReloadOptionPointNClicks() override {}
};

SettingsPagesStandInInput &SettingsPagesInput() {
  static SettingsPagesStandInInput station;
  return station;
}

// A route table of four routes and one initial-quantity override; the
// apply changes nothing.
class SettingsPagesStandInStockPnc final : public StockPncPageView {
public:
  std::vector<std::string> RouteNames() override { return {"ARCA", "BATS", "INET", "NSDQ", "Ping-FAST"}; }
  // The quantity is text, not a number, and the symbol comes first: IBM starts at "200".
  std::vector<std::pair<std::string, std::string>> InitialQuantityOverrides() override { return {{"IBM", "200"}}; }
  void SetInitialQuantityOverrides(const std::vector<std::pair<std::string, std::string>> &) override {}
  void SetOtcDefaultRoute(const std::string &) override {}
  void SetOtcImprovementRoute(const std::string &) override {}
  void ReloadColorScheme() override {}
  void ReloadStockPointNClicks(bool) override {}
  void ShowUserOrderColours(plat::WindowId) override {}
};

SettingsPagesStandInStockPnc &SettingsPagesStockPnc() {
  static SettingsPagesStandInStockPnc station;
  return station;
}

// Two linkage entries and four high-frequency routes; the apply changes
// nothing.
class SettingsPagesStandInOptionPnc final : public OptionPncPageView {
public:
  std::map<std::string, std::string> LinkageEntries() override { return {{"IBM", "CI"}}; }
  void SetLinkageEntries(const std::map<std::string, std::string> &) override {}
  void SetAbbreviateSeriesName(int) override {}
  void SetHighFrequencySweep(bool) override {}
  // Plain names in a fixed order. The list is rebuilt on each call, so a caller may change its
  // copy freely.
  std::vector<std::string> HighFrequencyRoutes() override { return {"HF-ISE", "HF-CBOE", "HF-PHLX", "HF-MIAX"}; }
  void ReloadColorScheme() override {}
  void ReloadOptionPointNClicks(bool) override {}
  // Returns an empty string at once instead of asking, so no second window appears over the page.
  std::string AskInitials(const std::string &, plat::WindowId) override { return {}; }
};

SettingsPagesStandInOptionPnc &SettingsPagesOptionPnc() {
  static SettingsPagesStandInOptionPnc station;
  return station;
}

// A station with two ping routes and one spray route.
class SettingsPagesStandInRoutes final : public RoutesPageView {
public:
  std::vector<RoutesPagePing> PingRoutes() override {
    // Each ping route has a name, a flag and an ordered list of venues. The two differ in flag and
    // in length, and SWEEP lists INET before ARCA, so an order other than the alphabetical one is
    // on show too.
    return {{"FAST", true, {"ARCA", "BATS", "INET"}}, {"SWEEP", false, {"INET", "ARCA"}}};
  }
  std::vector<RoutesPageSpray> SprayRoutes() override { return {{"WIDE", {"ARCA", "INET"}}}; }
  // Holds each venue used by the ping and spray routes above: ARCA, BATS and INET. A venue added
  // to one of those routes belongs here as well, or the page would show a route built on a name it
  // can't offer.
  std::vector<std::string> RouteNames() override { return {"DEFAULT", "ARCA", "BATS", "INET"}; }
  // Echoes the route, DEFAULT included, unlike the scale order desk, which turns DEFAULT into
  // another name.
  std::string ResolveDestination(const std::string &route) override { return route; }
  void ReloadRouteDefinitions() override {}
  std::optional<std::vector<std::string>> PickRoutes(const std::vector<std::string> &, const std::vector<std::string> &,
                                                     plat::WindowId) override {
    // No value stands for a picker closed without a choice, so a caller can tell it from a chosen
    // but empty route list.
    return std::nullopt;
  }
};

// A station with level 1 and option quotes shown and every feed entitled;
// the apply changes nothing.
class SettingsPagesStandInServers final : public RouterQuotesPageStation, public RouterQuotesPageLinks {
public:
  std::string StationId() override { return "ST01"; }
  // The product is -750,000,000. The LL suffix makes the multiplication 64-bit, so a larger factor
  // such as 300, giving 3,000,000,000, would not overflow an int.
  int64_t CurrentTimeSkew() override { return -75 * 10'000'000LL; }
  int64_t StoredTimeSkew() override { return -1; }
  QuoteBoxFlags ShownFeeds() override {
    // The braces start each flag at false, so just the two feeds set below count as shown. The
    // enum value serves as the index into the flags, which ties this code to the order of
    // QuoteBox.
    QuoteBoxFlags shown{};
    shown[static_cast<size_t>(QuoteBox::kLevel1Us)] = true;
    shown[static_cast<size_t>(QuoteBox::kOptionQuotes)] = true;
    return shown;
  }
  QuoteBoxFlags EntitledFeeds() override {
    // Filling the whole set, rather than naming feeds, keeps a feed added to QuoteBox entitled
    // without a change here.
    QuoteBoxFlags entitled{};
    entitled.fill(true);
    return entitled;
  }
  // Three empty names, because the array has a fixed size and can't be shorter when no credit
  // machine is set.
  std::array<std::string, 3> CreditMachines() override { return {}; }
  void SetRouterMachine(int, const std::string &) override {}
  void SetHomeBranch(const std::string &) override {}
  void SetViewBranch(const std::string &) override {}
  void SetBookQueue(const std::string &, bool) override {}
  void SetMessageBundling(bool) override {}
  void SetMachineName(const std::string &) override {}
  void SetQuoteMachines(const std::array<std::string, 3> &) override {}
  void SetCreditMachines(const std::array<std::string, 3> &) override {}
  void SetShown(QuoteBox, bool) override {}
  void SetRouterBackups(const std::string &, const std::string &) override {}
  int TraceLevel() override { return 3; }
  void SetTraceLevel(int) override {}
  void SetChartServers(const std::array<std::string, 3> &, int) override {}
  // Both feed groups report as enabled, though no feed exists behind them; the attach, connect and
  // close calls below do nothing.
  bool HasEnabledStockFeed() override { return true; }
  bool HasEnabledOptionFxIndexFeed() override { return true; }
  void AttachStockFeed() override {}
  void ConnectStockFeed() override {}
  void CloseStockFeed() override {}
  // The option feed steps report success without opening anything, so code that goes on only after
  // a true result can run through make, connect and close. The stock feed steps above return
  // nothing to test.
  bool MakeOptionFeed() override { return true; }
  bool ConnectOptionFeed() override { return true; }
  bool CloseOptionFeed() override { return true; }
  void ReloadStockPointNClicks() override {}
  void ReconnectCredit() override {}
  void ResendStationIdentification() override {}
};

// One object answers for both the station and the links interface, so a single accessor serves the
// two offers in the router quotes entry.
SettingsPagesStandInServers &SettingsPagesServers() {
  static SettingsPagesStandInServers servers;
  return servers;
}

// Two booths; the apply changes nothing.
class SettingsPagesStandInBooths final : public ManualOrderPageView {
public:
  // The three texts of a booth are positional and follow the member order of ManualOrderBooth. The
  // third differs between the two booths, N and A, so both values can be seen in the list.
  std::vector<ManualOrderBooth> Booths() override { return {{"FLOOR1", "F1", "N"}, {"POST9", "P9", "A"}}; }
  void ReplaceBooths(const std::vector<ManualOrderBooth> &) override {}
  void SetSwitches(const ManualOrderSwitches &) override {}
};

// Used by the manual order page and by the settings sheet, so an edit to the booths shows in both.
SettingsPagesStandInBooths &SettingsPagesBooths() {
  static SettingsPagesStandInBooths booths;
  return booths;
}

// A desk station (customer-branch sounds) with two customers; the apply
// changes nothing and no sound plays.
class SettingsPagesStandInNotices final : public NotificationsPageView {
public:
  bool CustomerBranchSounds() override { return true; }
  bool StrategyDoneNotice() override { return true; }
  void SetStrategyDoneNotice(bool) override {}
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2"}; }
  // ACC1 has to stay among the names of CustomerChoices above, so that the default can be found in
  // the list.
  std::string DefaultCustomer() override { return "ACC1"; }
  void SetSwitch(NotificationBox, bool) override {}
  void ReloadSounds() override {}
  void SetCreditWarningPercent(int) override {}
  void RefreshBlotter() override {}
  // Opens no file chooser and returns no value, the same answer as a chooser left without a file.
  std::optional<std::string> ChooseWaveFile(plat::WindowId) override { return std::nullopt; }
  void PlaySound(bool, const std::string &) override {}
};

SettingsPagesStandInNotices &SettingsPagesNotices() {
  static SettingsPagesStandInNotices notices;
  return notices;
}

// Two basket templates and a busy risk cache; the apply changes nothing.
class SettingsPagesStandInMisc final : public MiscPageView {
public:
  std::vector<std::string> BasketTemplateNames() override { return {"BANKS", "TECH"}; }
  bool RiskAnalysisOn() override { return true; }
  // Seven positional values that follow the member order of MiscRiskTimings. Reordering members of
  // the same type there would still compile and would silently move these numbers to other fields.
  MiscRiskTimings RiskTimings() override { return {1000, 500, 10, 60000, 500, 10, 60000}; }
  // The counts are constants: WorkRiskQueues below drains nothing, so a page that works the queues
  // and asks again still reads 12 and 3.
  std::pair<int, int> RiskQueueCounts() override { return {12, 3}; }
  void WorkRiskQueues() override {}
  void SetBasketValues(const MiscBasketValues &) override {}
  void StackOrderBars(bool, bool) override {}
  void SetAvgPriceDecimals(int, int) override {}
  void SetRiskAnalysis(bool) override {}
  void SetRiskTimings(const MiscRiskTimings &) override {}
  std::optional<std::string> ChooseBasketFolder(plat::WindowId) override { return std::nullopt; }
  std::optional<std::vector<std::string>>
  ChooseExportColumns(const std::vector<std::string> &, const std::vector<std::string> &, plat::WindowId) override {
    // No value rather than an empty list, so a declined choice is not mistaken for an export
    // without columns.
    return std::nullopt;
  }
};

SettingsPagesStandInMisc &SettingsPagesMisc() {
  static SettingsPagesStandInMisc misc;
  return misc;
}

// A short stock list, one override and two prohibited symbols; the apply
// changes nothing.
class SettingsPagesStandInSymbols final : public SymbolsPageView {
public:
  std::vector<std::string> RecentSymbols() override { return {"AAPL", "IBM", "MSFT"}; }
  std::vector<std::string> RouteNames() override { return {"ARCA", "INET", "Ping-FAST"}; }
  // IBM is one of the recent symbols and ARCA one of the route names, so both halves of the
  // override match an item the page can list.
  std::vector<SymbolRouteOverride> RouteOverrides() override { return {{"IBM", "ARCA"}}; }
  // One entry contains a question mark and the other an asterisk, so the list shows both special
  // characters and not just plain symbols.
  std::vector<std::string> ProhibitedSymbols() override { return {"A?C", "ZZ*"}; }
  void SetStockListMax(int) override {}
  void ShowDefaultSymbol(const std::string &) override {}
  void ReplaceRecentSymbols(const std::vector<std::string> &) override {}
  void SetCurrentSymbol(const std::string &) override {}
  void SetRestrictStockTrading(bool) override {}
  void ReplaceRouteOverrides(const std::vector<SymbolRouteOverride> &) override {}
  void ReplaceProhibitedSymbols(const std::vector<std::string> &) override {}
};

SettingsPagesStandInSymbols &SettingsPagesSymbols() {
  static SettingsPagesStandInSymbols symbols;
  return symbols;
}

// Three customers and one override; the apply changes nothing.
class SettingsPagesStandInCustomers final : public CustomerPageView {
public:
  std::vector<std::string> CustomerChoices() override { return {"ACC1", "ACC2", "HOUSE"}; }
  // True for whatever name is passed, so no customer typed on the page is turned down here.
  bool IsMyCustomer(const std::string &) override { return true; }
  // Symbol first, then customer: orders in IBM go with ACC2, which is also among the customer
  // choices.
  std::vector<CustomerOverride> CustomerOverrides() override { return {{"IBM", "ACC2"}}; }
  std::vector<std::string> PropAccounts() override { return {"PROP1"}; }
  void SetCustomerListMax(int) override {}
  void ReplaceCustomerChoices(const std::vector<std::string> &) override {}
  void SetDefaultCustomer(CustomerDefault, const std::string &) override {}
  void ReplaceCustomerOverrides(const std::vector<CustomerOverride> &) override {}
  void SetCostOfPosition(bool) override {}
  void ReplacePropAccounts(const std::vector<std::string> &, const std::vector<std::string> &) override {}
};

SettingsPagesStandInCustomers &SettingsPagesCustomers() {
  static SettingsPagesStandInCustomers customers;
  return customers;
}

// Serves both the routes page and the settings sheet. It only has to be declared before the entry
// list below, where the lambdas name it.
SettingsPagesStandInRoutes &SettingsPagesRoutes() {
  static SettingsPagesStandInRoutes routes;
  return routes;
}

} // namespace

// An entry gives its name, the dialog's template id, the class name and the lambda that opens it.
// Building the list creates no window and no station, so it can be called just to read names. Each
// lambda returns a newly allocated dialog through a raw pointer.
std::vector<Entry> SettingsPageEntries() {
  return {
      {"display-page", CPageDisplay::kIdd, "CPageDisplay",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The same object is offered three times, and the explicit template argument converts its
         // address to the interface wanted each time. Left to deduction, the type would be the
         // concrete class, not the interface.
         return new CPageDisplay(WindowContext(s)
                                     .Offer<DisplayPageStation>(&SettingsPagesDisplay())
                                     .Offer<DisplayPageFrame>(&SettingsPagesDisplay())
                                     .Offer<DisplayPageTools>(&SettingsPagesDisplay()));
       }},
      {"input-page", CPageInput::kIdd, "CPageInput",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageInput(WindowContext(s).Offer<InputPageView>(&SettingsPagesInput()));
       }},
      {"stock-pnc-page", CPagePointNClick::kIdd, "CPagePointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPagePointNClick(WindowContext(s).Offer<StockPncPageView>(&SettingsPagesStockPnc()));
       }},
      {"option-pnc-page", CPageOptionPointNClick::kIdd, "CPageOptionPointNClick",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageOptionPointNClick(WindowContext(s).Offer<OptionPncPageView>(&SettingsPagesOptionPnc()));
       }},
      {"routes-page", CPageRoutes::kIdd, "CPageRoutes",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageRoutes(WindowContext(s).Offer<RoutesPageView>(&SettingsPagesRoutes()));
       }},
      {"manual-order-page", CPageManualOrder::kIdd, "CPageManualOrder",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageManualOrder(WindowContext(s).Offer<ManualOrderPageView>(&SettingsPagesBooths()));
       }},
      {"misc-page", CPageMisc::kIdd, "CPageMisc",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageMisc(WindowContext(s).Offer<MiscPageView>(&SettingsPagesMisc()));
       }},
      {"symbols-page", CPageSymbol::kIdd, "CPageSymbol",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageSymbol(WindowContext(s).Offer<SymbolsPageView>(&SettingsPagesSymbols()));
       }},
      {"customer-page", CPageCustomer::kIdd, "CPageCustomer",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageCustomer(WindowContext(s).Offer<CustomerPageView>(&SettingsPagesCustomers()));
       }},
      {"news-provider-dialog", CEditNewsProviderDlg::kIdd, "CEditNewsProviderDlg",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // The address is a public member set after construction, so it has to be filled in before
         // the dialog is returned to the gallery.
         auto *dialog = new CEditNewsProviderDlg(s, "Example News");
         dialog->m_strAddress = "https://news.example.com/quote?s=##SYMB##";
         return dialog;
       }},
      {"notifications-page", CPageNotifications::kIdd, "CPageNotifications",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageNotifications(WindowContext(s).Offer<NotificationsPageView>(&SettingsPagesNotices()));
       }},
      {"hot-key-buttons-page", CPageHotKeyButtonSettings::kIdd, "CPageHotKeyButtonSettings",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         return new CPageHotKeyButtonSettings(WindowContext(s).Offer<HotKeyButtonsPageView>(&SettingsPagesHotKeys()));
       }},
      // The sheet over the two pages whose stand-ins the gallery has; it
      // shows the first as a window of its own.
      {"settings-sheet", CSettingsSheet::kIdd, "CSettingsSheet",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Kept in a variable because it is used twice, to build the pages and to build the sheet.
         // A page added to the name list below needs its view offered here too. The order of the
         // names matters, since the first page is the one shown.
         const WindowContext context = WindowContext(s)
                                           .Offer<ManualOrderPageView>(&SettingsPagesBooths())
                                           .Offer<RoutesPageView>(&SettingsPagesRoutes());
         return new CSettingsSheet(context, SettingsSheetPagesFor({"CPageManualOrder", "CPageRoutes"}, context), {});
       }},
      {"router-quotes-page", CPageOutputRouter::kIdd, "CPageOutputRouter",
       [](plat::WindowServices &s) -> plat::CDialogModel * {
         // Station and links are two faces of one object, offered separately because the page
         // takes them as separate interfaces.
         return new CPageOutputRouter(WindowContext(s)
                                          .Offer<RouterQuotesPageStation>(&SettingsPagesServers())
                                          .Offer<RouterQuotesPageLinks>(&SettingsPagesServers()));
       }},
  };
}

} // namespace qel::gallery
