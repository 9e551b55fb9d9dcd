/*
 * Answers the Routes, Router/Quotes and Manual Order settings pages from the live document and
 * carries their changes back into it. Getters read the document's roles anew at each call. Setters
 * change the document's settings and, where a running part keeps its own copy, that copy too: the
 * server lists the sessions connect from, the branch in the order bar, the send path's booths.
 * Setting a server name opens no connection; feeds, credit and router backups have calls of their
 * own. A client, processor or window list that does not exist is passed over, not treated as an
 * error.
 */
#include "app/ui/frame/FrameSettingsPages.h"
#include "app/marketdata/securities/Securities.h"

#include "app/document/BarDoc.h"
#include "app/document/BarDocServices.h"
#include "app/document/DocumentSettings.h"
#include "app/document/FromServer.h"
#include "app/document/RouterIntake.h"
#include "app/document/RouterLinks.h"
#include "app/document/StartupTables.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/feeds/OptionQuoteProcessor.h"
#include "app/marketdata/feeds/QuoteProcessor.h"
#include "app/orders/PingRoute.h"
#include "app/orders/appliers/DestinationTable.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathState.h"
#include "app/trading/SprayManager.h"
#include "app/trading/windows/StockPointNClick.h"
#include "app/trading/windows/UserInputDlg.h"
#include "libdov/log/BugOut.h"

namespace qel {

// Looks up the record behind each name and leaves out a name without one, so the result can be
// shorter than the list of names.
std::vector<RoutesPagePing> FrameSettingsPages::PingRoutes() {
  std::vector<RoutesPagePing> routes;
  for (const std::string &name : m_roles.pingRoutes.PingRouteNames())
    if (const PingRoute *route = m_roles.pingRoutes.FindPingRoute(name))
      routes.push_back({.name = route->name, .rest = route->rest, .routes = route->destinations});
  return routes;
}

// Without a spray manager the list is empty, the same answer as from a manager that has no routes.
std::vector<RoutesPageSpray> FrameSettingsPages::SprayRoutes() {
  std::vector<RoutesPageSpray> routes;
  if (const SprayManager *spray = m_doc.GetSprayManager())
    for (const auto &[name, destinations] : spray->GetRoutes())
      routes.push_back({.name = name, .routes = destinations});
  return routes;
}

std::vector<std::string> FrameSettingsPages::RouteNames() {
  // The stock route table ("Spray-" names included), then the ping routes
  // under their own names.
  std::vector<std::string> names;
  for (const auto &entry : m_roles.appliers.Destinations().StockRoutes())
    names.push_back(entry.first);
  // The prefix is joined on here only. PingRoutes hands out the name as its record has it, so the
  // two lists have to be compared with the prefix in mind.
  for (const std::string &ping : m_roles.pingRoutes.PingRouteNames())
    names.push_back(std::string(kPingRoutePrefix) + ping);
  return names;
}

std::string FrameSettingsPages::ResolveDestination(const std::string &route) {
  return m_doc.ResolveDestination(route, "", false, false, false, false, false);
}

// PingRoutes and RouteNames return lists by value, so a list taken before this call does not
// follow the reload and has to be asked for again.
void FrameSettingsPages::ReloadRouteDefinitions() { m_doc.InitPingRoutes(); }

// Keeps two answers apart: nullopt when the dialog closes with anything but OK, and an empty list
// when the user presses OK with nothing chosen. A caller that treats them alike would either wipe
// the route on a cancel or ignore a deliberate clearing.
std::optional<std::vector<std::string>> FrameSettingsPages::PickRoutes(const std::vector<std::string> &offered,
                                                                       const std::vector<std::string> &chosen,
                                                                       plat::WindowId owner) {
  CSelectorDialog picker(m_services, offered, chosen, "Available Routes", "Route Order");
  if (picker.DoModal(owner) != plat::kIdOk)
    return std::nullopt;
  return picker.GetSelectedItems();
}

// ---- The Router/Quotes page.

namespace {

using FrameSettingsShow = QuoteDisplaySettings::Show;
using FrameSettingsEntitlement = QuoteDisplaySettings::Entitlement;

// The show flag and the entitlement behind each box, in the page's order.
struct FrameSettingsFeed {
  // The key for IsShown, and what SetShown picks its setter by.
  FrameSettingsShow show;
  // The key for IsEntitled. It is only read here: turning a box on or off does not touch the
  // entitlement.
  FrameSettingsEntitlement entitlement;
};
// Indexed by the value of QuoteBox, so the rows must stand in that enum's order; two swapped rows
// would make one box show and set the other's feed. The array's size is fixed by kQuoteBoxCount: a
// row too many does not compile, but a row too few does and leaves a zeroed pair at the end.
constexpr FrameSettingsFeed kFrameSettingsFeeds[kQuoteBoxCount] = {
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

std::string FrameSettingsPages::StationId() { return m_roles.connection.stationId; }
// The measured skew comes from the order appliers and the stored one below from the router day, so
// the two can differ.
int64_t FrameSettingsPages::CurrentTimeSkew() { return m_roles.appliers.GetMeasuredTimeSkew(); }
int64_t FrameSettingsPages::StoredTimeSkew() { return m_parts.routerDay.GetStoredTimeSkew(); }

// The flag at index i belongs to the box in row i of kFrameSettingsFeeds. The loop runs to the
// size of the flags, so that size may not exceed the table's.
QuoteBoxFlags FrameSettingsPages::ShownFeeds() {
  QuoteBoxFlags flags{};
  for (size_t i = 0; i < flags.size(); ++i)
    flags[i] = m_roles.quoteDisplay.IsShown(kFrameSettingsFeeds[i].show);
  return flags;
}

// Answers in the same box order as ShownFeeds, so a page can compare the two index by index: a
// feed can be entitled and not shown.
QuoteBoxFlags FrameSettingsPages::EntitledFeeds() {
  QuoteBoxFlags flags{};
  for (size_t i = 0; i < flags.size(); ++i)
    flags[i] = m_roles.quoteDisplay.IsEntitled(kFrameSettingsFeeds[i].entitlement);
  return flags;
}

std::array<std::string, 3> FrameSettingsPages::CreditMachines() {
  const DocumentSettings &s = m_roles.settings;
  return {s.primaryCreditLimitMachine, s.backupCreditLimitMachine, s.tertiaryCreditLimitMachine};
}

// Writes one kind of server to both places that hold it. The settings keep all three ranks, blanks
// included, while the connect list has only the names that are filled in, still in rank order.
// Given "A", "" and "C", the settings become exactly that and the list becomes "A", "C".
void FrameSettingsPages::SetMachines(std::array<std::string *, 3> names, std::vector<std::string> &list,
                                     const std::array<std::string, 3> &given) {
  // The list is rebuilt from nothing, otherwise names from the last apply would stay in it beside
  // the new ones.
  list.clear();
  for (size_t i = 0; i < names.size(); ++i) {
    *names[i] = given[i];
    if (!given[i].empty())
      list.push_back(given[i]);
  }
}

// Changes one rank but goes through SetMachines with all three names, because the connect list has
// no slot for a blank rank and cannot be patched by index. With "A", "" and "C", rank 1 set to "B"
// turns the list from "A", "C" into "A", "B", "C".
void FrameSettingsPages::SetRouterMachine(int rank, const std::string &name) {
  DocumentSettings &s = m_roles.settings;
  std::array<std::string, 3> names = {s.rtrMachine, s.backupRtrMachine, s.backupRtrMachine2};
  // Must come before the cast below: a rank of -1 would turn into a huge index. A rank outside 0
  // to 2 changes nothing.
  if (rank < 0 || rank >= 3)
    return;
  names[static_cast<size_t>(rank)] = name;
  SetMachines({&s.rtrMachine, &s.backupRtrMachine, &s.backupRtrMachine2}, m_parts.connection.routerMachines, names);
}

// The order matters: the bar gets the branch the document answers with after the change, not the
// argument, so the bar and the document show the same one.
void FrameSettingsPages::SetHomeBranch(const std::string &branch) {
  m_roles.settings.branch = branch;
  m_doc.SetHomeBranch(branch);
  if (m_parts.setBarBranch)
    m_parts.setBarBranch(m_doc.GetBranch());
}

// The view branch, the book queue and bundling act at the next start: the
// document keeps the new values for what reads them before then.
void FrameSettingsPages::SetViewBranch(const std::string &branch) { m_roles.settings.queToView = branch; }

// The queue's name is stored whether or not the queue is on, so switching it off with the same
// name does not lose the name.
void FrameSettingsPages::SetBookQueue(const std::string &queue, bool on) {
  m_roles.settings.bookQueue = queue;
  m_roles.settings.useBookQueue = on;
}

// The bundling switch is held in the setting named internetUser; code that reads that field is
// reading this box.
void FrameSettingsPages::SetMessageBundling(bool on) { m_roles.settings.internetUser = on; }

// The name is held twice, in the settings and in the connection data, and both have to change
// together.
void FrameSettingsPages::SetMachineName(const std::string &name) {
  m_roles.settings.machineName = name;
  m_parts.connection.machineName = name;
}

// Takes all three ranks at once, unlike SetRouterMachine; a blank name clears its rank and drops
// out of the connect list.
void FrameSettingsPages::SetQuoteMachines(const std::array<std::string, 3> &names) {
  DocumentSettings &s = m_roles.settings;
  SetMachines({&s.quoteMachine, &s.quoteMachineBackup, &s.quoteMachineBackup2}, m_parts.connection.quoteMachines,
              names);
}

void FrameSettingsPages::SetCreditMachines(const std::array<std::string, 3> &names) {
  DocumentSettings &s = m_roles.settings;
  SetMachines({&s.primaryCreditLimitMachine, &s.backupCreditLimitMachine, &s.tertiaryCreditLimitMachine},
              m_parts.connection.creditLimitMachines, names);
}

// The box indexes the table unchecked, so it must be a real box below kQuoteBoxCount.
void FrameSettingsPages::SetShown(QuoteBox box, bool on) {
  QuoteDisplaySettings &display = m_parts.display;
  // Goes from the box to its show flag and from there to the flag's own setter. A new box
  // therefore needs a row in the table and a case here; without the case the click would do
  // nothing.
  switch (kFrameSettingsFeeds[static_cast<size_t>(box)].show) {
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
  // The enum's count, not a flag. No row of the table holds it.
  case QuoteDisplaySettings::kShowCount:
    return;
  }
}

// Passes the backups to the running clients; the names in the settings and the connect list are
// SetRouterMachine's work.
void FrameSettingsPages::SetRouterBackups(const std::string &secondary, const std::string &tertiary) {
  // The casts give both clients one common pointer type, which the braced list needs. Either may
  // be null and is then skipped.
  for (dov::RouterClient *client : {static_cast<dov::RouterClient *>(m_roles.router.FromServer()),
                                    static_cast<dov::RouterClient *>(m_roles.router.BookServer())}) {
    if (!client)
      continue;
    // A blank name makes no call, so it leaves the client's backup as it was.
    if (!secondary.empty())
      client->SetBackUpServer(secondary.c_str());
    if (!tertiary.empty())
      client->SetSecondaryBackUpServer(tertiary.c_str());
  }
}

int FrameSettingsPages::TraceLevel() { return dov::GetBugOutTraceLevel(); }
void FrameSettingsPages::SetTraceLevel(int level) { dov::SetBugOutTraceLevel(level); }

void FrameSettingsPages::SetChartServers(const std::array<std::string, 3> &names, int expire) {
  // The separate chart program is not part of this station: its link takes
  // nothing, and the names stay in the settings for a later one.
  BugOutLog(3, "CPageOutputRouter", __LINE__, "chart servers '%s' '%s' '%s' (expire %d) kept in the settings only",
            names[0].c_str(), names[1].c_str(), names[2].c_str(), expire);
}

bool FrameSettingsPages::HasEnabledStockFeed() { return m_roles.quoteDisplay.HasEnabledStockFeed(); }
bool FrameSettingsPages::HasEnabledOptionFxIndexFeed() { return m_roles.quoteDisplay.HasEnabledOptionFxIndexFeed(); }

// Needs both the processor and the securities; with either one absent nothing is attached.
void FrameSettingsPages::AttachStockFeed() {
  if (CStockQuoteProcessor *stock = m_roles.quotes.Stock(); stock && m_roles.quotes.GetSecurities())
    stock->SetSecuritiesSink(m_roles.quotes.GetSecurities());
}

void FrameSettingsPages::ConnectStockFeed() {
  // A connect runs only while armed, and the last close disarmed it: the
  // feed turned on again from the page connects again.
  if (CStockQuoteProcessor *stock = m_roles.quotes.Stock()) {
    stock->Arm();
    stock->ConnectToPriceServer("");
  }
}

// Closes the sessions but keeps the processor, so ConnectStockFeed can arm the same one again.
void FrameSettingsPages::CloseStockFeed() {
  if (CStockQuoteProcessor *stock = m_roles.quotes.Stock())
    stock->CloseSessions();
}

// Makes the processor at most once: an existing one is kept. The maker returns nothing, so success
// is judged by asking for the processor again, and false means there is still none.
bool FrameSettingsPages::MakeOptionFeed() {
  if (!m_roles.quotes.Option() && m_parts.makeOptionProcessor)
    m_parts.makeOptionProcessor();
  return m_roles.quotes.Option() != nullptr;
}

// True says that there was a processor to ask, not that a connection came up.
bool FrameSettingsPages::ConnectOptionFeed() {
  COptionFutureQuoteProcessor *options = m_roles.quotes.Option();
  if (options)
    options->ConnectToPriceServer();
  return options != nullptr;
}

// As with ConnectOptionFeed, the answer tells only whether a processor exists.
bool FrameSettingsPages::CloseOptionFeed() {
  COptionFutureQuoteProcessor *options = m_roles.quotes.Option();
  if (options)
    options->CloseSessions();
  return options != nullptr;
}

// Calling an empty std::function throws, so the getter itself is tested before it is called, and
// its answer is tested for null after that.
void FrameSettingsPages::ReloadStockPointNClicks() {
  // Each open window re-reads its settings, then every window subscribes
  // again over the servers just applied.
  CStockPointNClickVector *windows = m_parts.stockPointNClicks ? m_parts.stockPointNClicks() : nullptr;
  if (!windows)
    return;
  for (CStockPointNClick *window : windows->Windows())
    window->LoadSettings();
  // Stays after the loop: subscribing inside it would run while later windows still had their old
  // settings.
  windows->ResubscribeAll();
}

void FrameSettingsPages::ReconnectCredit() { m_doc.ConnectCreditLimitServer(); }

void FrameSettingsPages::ResendStationIdentification() {
  if (CFromServer *client = m_roles.router.FromServer())
    client->ClearIdentitySent();
}

// ---- The Manual Order page.

std::vector<ManualOrderBooth> FrameSettingsPages::Booths() {
  std::vector<ManualOrderBooth> booths;
  for (const auto &[name, entry] : m_roles.tables.boothMap)
    booths.push_back({.name = name, .id = entry.boothId, .exchange = entry.exchange});
  return booths;
}

// Replaces the booths in all the places that hold them: by name, by id and, when there is a send
// path, in its own table. They are cleared together first, so a booth removed on the page does not
// live on in one of them.
void FrameSettingsPages::ReplaceBooths(const std::vector<ManualOrderBooth> &booths) {
  StartupTables &tables = m_roles.tables;
  tables.boothMap.clear();
  tables.boothIdMap.clear();
  if (m_parts.sendState)
    m_parts.sendState->booths.clear();
  for (const ManualOrderBooth &booth : booths) {
    // The assignment lets a later booth with the same name overwrite an earlier one, so the page's
    // last row wins.
    tables.boothMap[booth.name] = StringTriple{booth.id, booth.name, booth.exchange};
    tables.boothIdMap.emplace(booth.id, booth.name);
    if (m_parts.sendState)
      m_parts.sendState->booths[booth.name] = {booth.id, booth.exchange};
  }
}

// The settings are written before the callback runs, so whatever it reads from them is already
// new. Only the message-to-booth switch is passed along.
void FrameSettingsPages::SetSwitches(const ManualOrderSwitches &switches) {
  DocumentSettings &s = m_roles.settings;
  s.boothRouting = switches.boothRouting;
  s.messageToBooth = switches.messageToBooth;
  // This setting is a number, unlike its two neighbours, so the switch is stored as 1 or 0.
  s.defaultToBooth = switches.defaultToBooth ? 1 : 0;
  if (m_parts.boothSwitchesChanged)
    m_parts.boothSwitchesChanged(switches.messageToBooth);
}

} // namespace qel
