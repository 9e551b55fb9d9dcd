/*
 * Serves the settings pages for routes, servers and manual orders by reading and changing the
 * station's document, the live links and the main window, all reached through the parts given at
 * construction. It keeps no values of its own, so a getter asks the parts afresh at each call.
 * Some setters write the document alone; others write it first and then pass the value to the
 * running links or the order bar, which may read the document back. The main window, the order
 * transmission and the quote processors can be absent, and the step that needs them is then left
 * out. The pages' quote boxes are tied to show flags and entitlements by one table, shared by the
 * methods that read and set them.
 */
#include "app/ui/windows/ServersSettingsStation.h"

#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/StockPointNClickKind.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/ui/context/WindowArea.h"
#include "app/ui/context/WindowRequest.h"
#include "app/ui/windows/SettingsMainWindow.h"
#include "app/ui/windows/SettingsPageDialogs.h"
#include "libdov/log/BugOut.h"

namespace qel {

// The result follows the order of PingRouteNames. A name for which the book finds no route is left
// out, so the list can be shorter than the book's list of names.
std::vector<RoutesPagePing> ServersSettingsStation::PingRoutes() {
  std::vector<RoutesPagePing> routes;
  const PingRouteBook &book = m_parts.lists.PingRoutes();
  for (const std::string &name : book.PingRouteNames())
    if (const PingRoute *route = book.FindPingRoute(name))
      routes.push_back({.name = route->name, .rest = route->rest, .routes = route->destinations});
  return routes;
}

std::vector<RoutesPageSpray> ServersSettingsStation::SprayRoutes() {
  std::vector<RoutesPageSpray> routes;
  for (const auto &[name, destinations] : m_parts.servers.SprayRoutes())
    routes.push_back({.name = name, .routes = destinations});
  return routes;
}

std::vector<std::string> ServersSettingsStation::RouteNames() {
  // The stock route table ("Spray-" names included), then the ping routes
  // under their own names.
  std::vector<std::string> names;
  for (const auto &entry : m_parts.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  // The book's name is only the part after the prefix, so an entry from here has to lose
  // kPingRoutePrefix before it can be looked up with FindPingRoute.
  for (const std::string &ping : m_parts.lists.PingRoutes().PingRouteNames())
    names.push_back(std::string(kPingRoutePrefix) + ping);
  return names;
}

std::string ServersSettingsStation::ResolveDestination(const std::string &route) {
  return m_parts.servers.ResolveDestination(route);
}

void ServersSettingsStation::ReloadRouteDefinitions() { m_parts.servers.ReloadRouteDefinitions(); }

std::optional<std::vector<std::string>> ServersSettingsStation::PickRoutes(const std::vector<std::string> &offered,
                                                                           const std::vector<std::string> &chosen,
                                                                           plat::WindowId owner) {
  return m_parts.dialogs.PickItems(m_parts.services, offered, chosen, "Available Routes", "Route Order", owner);
}

// ---- The Router/Quotes page.

namespace {

using ServersSettingsShow = QuoteDisplaySettings::Show;
using ServersSettingsEntitlement = QuoteDisplaySettings::Entitlement;

// The show flag and the entitlement behind each box, in the page's order.
struct ServersSettingsFeed {
  ServersSettingsShow show;
  ServersSettingsEntitlement entitlement;
};
// The row number is the QuoteBox value: SetShown indexes with it, and ShownFeeds and EntitledFeeds
// fill their flags by the same position. Moving a row would tie a box to another feed. The fixed
// size rejects a row too many, but a row too few compiles and leaves a zeroed pair at the end.
constexpr ServersSettingsFeed kServersSettingsFeeds[kQuoteBoxCount] = {
    {QuoteDisplaySettings::kShowQuotes, QuoteDisplaySettings::kEntStockQuotes},
    {QuoteDisplaySettings::kShowOTCMarketsL1, QuoteDisplaySettings::kEntOTCMarketsL1},
    {QuoteDisplaySettings::kShowCanadaLevel1, QuoteDisplaySettings::kEntCanadaLevel1},
    {QuoteDisplaySettings::kShowForeignLevel1, QuoteDisplaySettings::kEntForeignLevel1},
    {QuoteDisplaySettings::kShowPointNClick, QuoteDisplaySettings::kEntPointNClick},
    {QuoteDisplaySettings::kNsdqBook, QuoteDisplaySettings::kEntNsdqBook},
    {QuoteDisplaySettings::kArcaBook, QuoteDisplaySettings::kEntArcaBook},
    {QuoteDisplaySettings::kTorontoBook, QuoteDisplaySettings::kEntTorontoBook},
    {QuoteDisplaySettings::kMexicanBook, QuoteDisplaySettings::kEntMexicanBook},
    {QuoteDisplaySettings::kPinkBook, QuoteDisplaySettings::kEntPinkBook},
    {QuoteDisplaySettings::kIEXTops, QuoteDisplaySettings::kEntIEXTops},
    {QuoteDisplaySettings::kShowOptionQuotes, QuoteDisplaySettings::kEntOptionQuotes},
    {QuoteDisplaySettings::kShowFXQuotes, QuoteDisplaySettings::kEntFXQuotes},
    {QuoteDisplaySettings::kShowSpxIndexQuotes, QuoteDisplaySettings::kEntSpxIndexQuotes},
    {QuoteDisplaySettings::kShowNasdaqIndexQuotes, QuoteDisplaySettings::kEntNasdaqIndexQuotes},
};

} // namespace

std::string ServersSettingsStation::StationId() { return m_parts.servers.StationId(); }
// The measured skew comes from the order appliers and the stored one from the servers part, so the
// two can differ.
int64_t ServersSettingsStation::CurrentTimeSkew() { return m_parts.appliers.GetMeasuredTimeSkew(); }
int64_t ServersSettingsStation::StoredTimeSkew() { return m_parts.servers.StoredTimeSkew(); }

// The loop runs to the size of QuoteBoxFlags, so the feed table needs at least that many rows; the
// same holds for EntitledFeeds. Shown and entitled are separate answers, and neither is worked out
// from the other here.
QuoteBoxFlags ServersSettingsStation::ShownFeeds() {
  QuoteBoxFlags flags{};
  for (size_t i = 0; i < flags.size(); ++i)
    flags[i] = m_parts.display.IsShown(kServersSettingsFeeds[i].show);
  return flags;
}

QuoteBoxFlags ServersSettingsStation::EntitledFeeds() {
  QuoteBoxFlags flags{};
  for (size_t i = 0; i < flags.size(); ++i)
    flags[i] = m_parts.display.IsEntitled(kServersSettingsFeeds[i].entitlement);
  return flags;
}

// Primary, backup, tertiary: the same rank order in which SetCreditMachines takes the names back.
std::array<std::string, 3> ServersSettingsStation::CreditMachines() {
  const DocumentSettings &s = m_parts.station.Settings();
  return {s.primaryCreditLimitMachine, s.backupCreditLimitMachine, s.tertiaryCreditLimitMachine};
}

// Names and given values are paired by rank. The document keeps an empty rank as empty, while the
// list for the sessions closes the gap: "a", "", "c" are stored as they stand, but the servers
// part gets "a", "c". With three empty names it gets an empty list. The fields are all written
// before the list is passed on.
void ServersSettingsStation::SetMachines(std::array<std::string *, 3> names, SettingsServers servers,
                                         const std::array<std::string, 3> &given) {
  std::vector<std::string> list;
  for (size_t i = 0; i < names.size(); ++i) {
    *names[i] = given[i];
    if (!given[i].empty())
      list.push_back(given[i]);
  }
  m_parts.servers.SetServerMachines(servers, list);
}

// One rank changes, but SetMachines replaces all three, so the other two are sent along with their
// present values. With "a", "b", "c" stored, rank 1 and "x" give "a", "x", "c".
void ServersSettingsStation::SetRouterMachine(int rank, const std::string &name) {
  DocumentSettings &s = m_parts.station.Settings();
  std::array<std::string, 3> names = {s.rtrMachine, s.backupRtrMachine, s.backupRtrMachine2};
  // A rank outside 0 to 2 changes nothing. The test has to come before the cast below, which would
  // turn -1 into a huge index.
  if (rank < 0 || rank >= 3)
    return;
  names[static_cast<size_t>(rank)] = name;
  SetMachines({&s.rtrMachine, &s.backupRtrMachine, &s.backupRtrMachine2}, SettingsServers::kRouter, names);
}

// The bar gets the station's Branch() and not the argument, so it has to be set last; before the
// two writes it could still show the old branch.
void ServersSettingsStation::SetHomeBranch(const std::string &branch) {
  m_parts.station.Settings().branch = branch;
  m_parts.servers.SetHomeBranch(branch);
  if (m_parts.mainWindow)
    m_parts.mainWindow->SetBarBranch(m_parts.station.Branch());
}

// The view branch, the book queue and bundling act at the next start: the
// document keeps the new values for what reads them before then.
void ServersSettingsStation::SetViewBranch(const std::string &branch) { m_parts.station.Settings().queToView = branch; }

// The queue name is stored even when the switch is off, so turning the queue off does not by
// itself lose the name.
void ServersSettingsStation::SetBookQueue(const std::string &queue, bool on) {
  m_parts.station.Settings().bookQueue = queue;
  m_parts.station.Settings().useBookQueue = on;
}

// The document keeps the bundling switch under the name internetUser.
void ServersSettingsStation::SetMessageBundling(bool on) { m_parts.station.Settings().internetUser = on; }

void ServersSettingsStation::SetMachineName(const std::string &name) {
  m_parts.station.Settings().machineName = name;
  m_parts.servers.SetMachineName(name);
}

void ServersSettingsStation::SetQuoteMachines(const std::array<std::string, 3> &names) {
  DocumentSettings &s = m_parts.station.Settings();
  SetMachines({&s.quoteMachine, &s.quoteMachineBackup, &s.quoteMachineBackup2}, SettingsServers::kQuote, names);
}

void ServersSettingsStation::SetCreditMachines(const std::array<std::string, 3> &names) {
  DocumentSettings &s = m_parts.station.Settings();
  SetMachines({&s.primaryCreditLimitMachine, &s.backupCreditLimitMachine, &s.tertiaryCreditLimitMachine},
              SettingsServers::kCreditLimit, names);
}

// The box is first turned into its show flag through the feed table, and the flag picks the
// setter: box value 1 finds kShowOTCMarketsL1 and ends in SetShowOtcMarketsL1. The box has to be a
// valid row of that table. There is no default, so a compiler that warns about unhandled
// enumerators can point out a show flag added without a case.
void ServersSettingsStation::SetShown(QuoteBox box, bool on) {
  QuoteDisplaySettings &display = m_parts.display;
  switch (kServersSettingsFeeds[static_cast<size_t>(box)].show) {
  case QuoteDisplaySettings::kShowQuotes:
    return display.SetShowQuotes(on);
  case QuoteDisplaySettings::kShowCanadaLevel1:
    return display.SetShowCanadaLevel1(on);
  case QuoteDisplaySettings::kShowForeignLevel1:
    return display.SetShowForeignLevel1(on);
  case QuoteDisplaySettings::kShowOTCMarketsL1:
    return display.SetShowOtcMarketsL1(on);
  case QuoteDisplaySettings::kShowPointNClick:
    return display.SetShowPointNClick(on);
  case QuoteDisplaySettings::kPinkBook:
    return display.SetPinkBook(on);
  case QuoteDisplaySettings::kArcaBook:
    return display.SetArcaBook(on);
  case QuoteDisplaySettings::kNsdqBook:
    return display.SetNsdqBook(on);
  case QuoteDisplaySettings::kTorontoBook:
    return display.SetTorontoBook(on);
  case QuoteDisplaySettings::kMexicanBook:
    return display.SetMexicanBook(on);
  case QuoteDisplaySettings::kShowOptionQuotes:
    return display.SetShowOptionQuotes(on);
  case QuoteDisplaySettings::kShowFXQuotes:
    return display.SetShowFXQuotes(on);
  case QuoteDisplaySettings::kShowSpxIndexQuotes:
    return display.SetShowSpxIndexQuotes(on);
  case QuoteDisplaySettings::kShowNasdaqIndexQuotes:
    return display.SetShowNasdaqIndexQuotes(on);
  case QuoteDisplaySettings::kIEXTops:
    return display.SetIEXTops(on);
  // No table row holds this value; the case is here so that the switch covers the enumerators
  // without a default.
  case QuoteDisplaySettings::kShowCount:
    return;
  }
}

// Nothing is written to the document here; the router names in it are set by SetRouterMachine.
void ServersSettingsStation::SetRouterBackups(const std::string &secondary, const std::string &tertiary) {
  m_parts.servers.SetRouterBackups(secondary, tertiary);
}

// The level belongs to the dov log functions and not to this object, so a change reaches whatever
// else logs through them.
int ServersSettingsStation::TraceLevel() { return dov::GetBugOutTraceLevel(); }
void ServersSettingsStation::SetTraceLevel(int level) { dov::SetBugOutTraceLevel(level); }

void ServersSettingsStation::SetChartServers(const std::array<std::string, 3> &names, int expire) {
  // The separate chart program is not part of this station: its link takes
  // nothing, and the names stay in the settings for a later one.
  BugOutLog(3, "CPageOutputRouter", __LINE__, "chart servers '%s' '%s' '%s' (expire %d) kept in the settings only",
            names[0].c_str(), names[1].c_str(), names[2].c_str(), expire);
}

bool ServersSettingsStation::HasEnabledStockFeed() { return m_parts.display.HasEnabledStockFeed(); }
bool ServersSettingsStation::HasEnabledOptionFxIndexFeed() { return m_parts.display.HasEnabledOptionFxIndexFeed(); }

// Both the stock processor and the securities have to exist, otherwise nothing is attached. This
// opens no connection; ConnectStockFeed does that.
void ServersSettingsStation::AttachStockFeed() {
  if (CStockQuoteProcessor *stock = m_parts.quotes.Stock(); stock && m_parts.quotes.GetSecurities())
    stock->SetSecuritiesSink(m_parts.quotes.GetSecurities());
}

void ServersSettingsStation::ConnectStockFeed() {
  // A connect runs only while armed, and the last close disarmed it: the
  // feed turned on again from the page connects again.
  if (CStockQuoteProcessor *stock = m_parts.quotes.Stock()) {
    stock->Arm();
    stock->ConnectToPriceServer("");
  }
}

void ServersSettingsStation::CloseStockFeed() {
  if (CStockQuoteProcessor *stock = m_parts.quotes.Stock())
    stock->CloseSessions();
}

// An option processor already there is kept, so the call can be repeated. The pointer is asked for
// again after the making, and false means that there is still none.
bool ServersSettingsStation::MakeOptionFeed() {
  if (!m_parts.quotes.Option())
    m_parts.servers.MakeOptionProcessor();
  return m_parts.quotes.Option() != nullptr;
}

// True says that there was a processor to tell, not that its connection came up. Unlike
// MakeOptionFeed, this makes no processor when there is none. CloseOptionFeed answers in the same
// way.
bool ServersSettingsStation::ConnectOptionFeed() {
  COptionFutureQuoteProcessor *options = m_parts.quotes.Option();
  if (options)
    options->ConnectToPriceServer();
  return options != nullptr;
}

bool ServersSettingsStation::CloseOptionFeed() {
  COptionFutureQuoteProcessor *options = m_parts.quotes.Option();
  if (options)
    options->CloseSessions();
  return options != nullptr;
}

void ServersSettingsStation::ReloadStockPointNClicks() {
  // Each open window re-reads its settings, then every window subscribes
  // again over the servers just applied.
  m_parts.windows.NotifyKind(kStockPointNClickKind.text, WindowNote::kQuoteServersChanged);
}

void ServersSettingsStation::ReconnectCredit() { m_parts.servers.ReconnectCredit(); }

void ServersSettingsStation::ResendStationIdentification() { m_parts.servers.ResendStationIdentification(); }

// ---- The Manual Order page.

std::vector<ManualOrderBooth> ServersSettingsStation::Booths() {
  std::vector<ManualOrderBooth> booths;
  for (const SettingsBooth &booth : m_parts.tables.Booths())
    booths.push_back({.name = booth.name, .id = booth.id, .exchange = booth.exchange});
  return booths;
}

// The mirror of Booths: a field added to the booth structs has to be copied in both functions, or
// it is lost when the page reads the booths and gives them back. The whole table is handed over,
// so the page has to include the booths it did not change.
void ServersSettingsStation::ReplaceBooths(const std::vector<ManualOrderBooth> &booths) {
  std::vector<SettingsBooth> replaced;
  for (const ManualOrderBooth &booth : booths)
    replaced.push_back({.name = booth.name, .id = booth.id, .exchange = booth.exchange});
  m_parts.tables.ReplaceBooths(replaced);
}

// The document is written first, then the send path, and the order bar is told last, because it
// reads its booth fields again on that call and should find the new switches.
void ServersSettingsStation::SetSwitches(const ManualOrderSwitches &switches) {
  DocumentSettings &s = m_parts.station.Settings();
  s.boothRouting = switches.boothRouting;
  s.messageToBooth = switches.messageToBooth;
  // The document holds this one switch as a number, so true is stored as 1 and false as 0.
  s.defaultToBooth = switches.defaultToBooth ? 1 : 0;
  // The send path takes the message-to-booth switch; the main order bar
  // shows or hides its booth fields.
  const bool messageToBooth = switches.messageToBooth;
  ChangeSendPathSettings(m_parts.transmission, [messageToBooth](TransmissionSettings &settings) {
    settings.messageToBooth = messageToBooth;
  });
  if (m_parts.mainWindow)
    m_parts.mainWindow->RouteSwitchesChanged();
}

// Configure takes a complete set of settings, so the present ones are copied, edited by change and
// put back whole; fields that change does not touch keep their values. Building a new
// TransmissionSettings here instead would reset them.
void ChangeSendPathSettings(OrderTransmission *transmission,
                            const std::function<void(TransmissionSettings &)> &change) {
  // Without a transmission the change function is not called at all, so a caller must not count on
  // side effects inside it.
  if (!transmission)
    return;
  TransmissionSettings settings = transmission->Settings();
  change(settings);
  transmission->Configure(std::move(settings));
}

} // namespace qel
