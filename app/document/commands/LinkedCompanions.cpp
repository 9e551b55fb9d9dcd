/*
 * Keeps companion windows (stock tickets, time and sales, option windows) tied to the id of the
 * window they follow, and answers whether a symbol is still shown somewhere. One CompanionLinkMap
 * per window type holds the ties: opening or linking adds one, an update looks its window up by
 * id, and a release or removal takes it out. Charts are the exception and are addressed by id
 * directly. The views are looked up through the station's window port at each call, so a missing
 * view makes a call do nothing or return false.
 */
#include "app/document/commands/LinkedCompanions.h"

#include <algorithm>
#include <vector>

#include "app/automation/rtd/RtdConnections.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/document/WindowLayout.h"
#include "app/document/commands/WindowOpenerCommands.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/UserNotifier.h"
#include "app/marketdata/CurrentSecurityChoice.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/MultilegSecurity.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/timesales/TimeAndSalesWindowLimit.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/DocumentPairs.h"
#include "app/tools/pairs/PairEngineSource.h"
#include "app/ui/context/CustomerPLRequest.h"
#include "app/ui/context/FlexPLKind.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/OptionLadderRequest.h"
#include "app/ui/context/ToolWindowKinds.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kLinkedCompanionsSource = "BarDoc.cpp";

} // namespace

// Each id has one window, and the latest wins. With "A" tied to 7, Link("A", 9) stores 9 and
// returns 7, so the caller can tell window 7 that it is no longer linked.
std::optional<CompanionWindowId> CompanionLinkMap::Link(const std::string &linkedId, CompanionWindowId window) {
  std::optional<CompanionWindowId> replaced;
  const auto found = m_links.find(linkedId);
  // Linking the same window again reports nothing replaced; otherwise the caller would clear the
  // link it has just made.
  if (found != m_links.end() && found->second != window)
    replaced = found->second;
  m_links[linkedId] = window;
  return replaced;
}

std::optional<CompanionWindowId> CompanionLinkMap::Find(const std::string &linkedId) const {
  const auto found = m_links.find(linkedId);
  if (found == m_links.end())
    return std::nullopt;
  return found->second;
}

// Searches by window rather than by id, because the removal calls name only the window. False
// means it was not linked, which is normal for a window opened on its own.
bool CompanionLinkMap::RemoveWindow(CompanionWindowId window) {
  const auto found =
      std::find_if(m_links.begin(), m_links.end(), [window](const auto &link) { return link.second == window; });
  if (found == m_links.end())
    return false;
  m_links.erase(found);
  return true;
}

// The interfaces under late may be absent while Connect runs, so the code that uses them tests
// each for null.
ModuleDeclaration LinkedCompanionsModule::Declare() const {
  return {.needs = Interfaces<StationRole, DocumentCommandState>(),
          .optional = {},
          .offers = Interfaces<LinkedCompanions, LinkedTicketRelease, ShownSymbols>(),
          .late = Interfaces<CurrentSecurityChoice, QuoteSources, PairEngineSource, RtdConnections>()};
}

void LinkedCompanionsModule::Connect(ModuleContext &context) {
  m_station = context.Find<StationRole>();
  m_state = context.Find<DocumentCommandState>();
  // The menu command opens a window without a symbol, hence the empty argument.
  context.AddCommand(
      kCmdTimeAndSales, [this] { OpenTimeAndSalesWindow({}); }, [this] { return CanOpenTimeAndSales(); });
  context.Provide<LinkedCompanions>(*this);
  // The linked stock tickets let go of their window through this role alone.
  context.Provide<LinkedTicketRelease>(*this);
  context.Provide<ShownSymbols>(*this);
  HandOver(context);
}

void LinkedCompanionsModule::HandOver(const ModuleContext &context) {
  m_current = context.Find<CurrentSecurityChoice>();
  m_quotes = context.Find<QuoteSources>();
  m_pairs = context.Find<PairEngineSource>();
  m_rtd = context.Find<RtdConnections>();
}

// The two alternatives match the two ways OpenTimeAndSalesWindow can open a window: through the
// companions view, or through the port when it knows the kind.
bool LinkedCompanionsModule::CanOpenTimeAndSales() const {
  DocumentWindows *windows = Windows();
  return m_state && m_state->EnableState().anyQuotesShown && windows &&
         (FindWindowView<TimeAndSalesCompanions>(windows) != nullptr || windows->HasKind(kTimeAndSalesKind.text));
}

DocumentWindows *LinkedCompanionsModule::Windows() const { return m_station ? m_station->Ports().windows : nullptr; }

template <class View> View *LinkedCompanionsModule::Companions() const { return FindWindowView<View>(Windows()); }

bool LinkedCompanionsModule::IntegratedCharting() const {
  return m_station && m_station->Settings().useIntegratedCharting;
}

// Fills the ticket already tied to this id, or creates and ties a new one. It returns true on
// every path, so the result does not tell whether a ticket was shown.
bool LinkedCompanionsModule::ShowStockOrderExtended(const std::string &linkedId, const ExtendedTicketFill &fill) {
  auto *tickets = Companions<ExtendedTicketCompanions>();
  if (linkedId.empty())
    return true;
  if (!tickets) {
    BugOutLog(2, kLinkedCompanionsSource, __LINE__, "CBarDoc::ShowStockOrderExtended('%s') no ticket window",
              linkedId.c_str());
    return true;
  }
  if (const std::optional<CompanionWindowId> ticket = m_tickets.Find(linkedId)) {
    tickets->Prefill(*ticket, fill);
    return true;
  }
  const CompanionWindowId ticket = tickets->CreateTicket(linkedId);
  // Id 0 means that no window was made. Leaving before Link keeps 0 out of the map, so the next
  // call tries to create the ticket again.
  if (ticket == 0) {
    BugOutLog(1, kLinkedCompanionsSource, __LINE__, "CBarDoc::ShowStockOrderExtended() Window creation failed");
    return true;
  }
  tickets->Prefill(ticket, fill);
  m_tickets.Link(linkedId, ticket);
  return true;
}

// Fills an existing ticket only. Unlike ShowStockOrderExtended it never creates one, and it
// returns false when none is tied to the id.
bool LinkedCompanionsModule::RefillStockOrderExtended(const std::string &linkedId, const ExtendedTicketFill &fill) {
  auto *tickets = Companions<ExtendedTicketCompanions>();
  const std::optional<CompanionWindowId> ticket = linkedId.empty() ? std::nullopt : m_tickets.Find(linkedId);
  return tickets && ticket && tickets->Prefill(*ticket, fill);
}

void LinkedCompanionsModule::ReleaseLinkedTicket(const std::string &linkedId, bool destroy) {
  const std::optional<CompanionWindowId> ticket = m_tickets.Find(linkedId);
  if (!ticket)
    return;
  // Untied before the view is told, so a nested release of the same id finds nothing and returns
  // at once. The tie also goes when the view no longer exists.
  m_tickets.RemoveWindow(*ticket);
  auto *tickets = Companions<ExtendedTicketCompanions>();
  if (!tickets)
    return;
  // The view hears of the release while the ticket still exists; destroying it comes last and only
  // on request.
  tickets->TicketReleased(linkedId);
  if (destroy)
    tickets->DestroyTicket(*ticket);
}

// Opens a window under the lowest free key, or returns 0 when the limit is reached. With a limit
// of 3 and "Window0" and "Window2" open, the new window becomes "Window1".
CompanionWindowId LinkedCompanionsModule::NewTimeAndSales(TimeAndSalesCompanions &windows) {
  const int limit = GetTimeAndSalesExpire();
  const std::vector<std::string> keys = windows.OpenKeys();
  if (static_cast<int>(keys.size()) >= limit) {
    if (UserNotifier *notifier = m_station ? m_station->Notifier() : nullptr)
      notifier->MessageBox(kMaximumTimeAndSalesText, kProgramTitle, plat::kMbOk);
    return 0;
  }
  // Fewer keys than the limit are in use here, so at least one of the names from 0 to limit - 1 is
  // free and the loop finds it.
  for (int n = 0; n < limit; ++n) {
    const std::string key = "Window" + std::to_string(n);
    if (std::find(keys.begin(), keys.end(), key) == keys.end())
      return windows.OpenWindow(key);
  }
  return 0;
}

bool LinkedCompanionsModule::OpenTimeAndSalesWindow(const std::string &symbol) {
  TimeAndSalesCompanions *windows = Companions<TimeAndSalesCompanions>();
  if (!windows) {
    DocumentWindows *port = Windows();
    // Without the companions view the port opens the window and takes the symbol itself;
    // NewTimeAndSales and its limit are not consulted on this path.
    if (port && port->Open(kTimeAndSalesKind, symbol).opened)
      return true;
    BugOutLog(2, kLinkedCompanionsSource, __LINE__, "CBarDoc::OpenTimeAndSalesWindow('%s') no window opened",
              symbol.c_str());
    return false;
  }
  const CompanionWindowId window = NewTimeAndSales(*windows);
  if (window == 0)
    return false;
  if (!symbol.empty())
    windows->ShowSymbol(window, symbol);
  return true;
}

// Opens a new window even when the id already has one. The earlier window stays open but loses its
// link, so later symbol changes reach only the new one.
bool LinkedCompanionsModule::OpenTimeAndSales(const std::string &linkedId, const std::string &symbol) {
  TimeAndSalesCompanions *windows = Companions<TimeAndSalesCompanions>();
  if (linkedId.empty() || symbol.empty() || !windows)
    return false;
  const CompanionWindowId window = NewTimeAndSales(*windows);
  if (window == 0)
    return false;
  // The tie is made only after a window exists, so reaching the limit leaves the earlier link
  // untouched.
  if (const std::optional<CompanionWindowId> replaced = m_timeAndSales.Link(linkedId, window))
    windows->ClearLink(*replaced);
  windows->ShowSymbolEx(window, linkedId, symbol);
  return true;
}

// Passes a new symbol to the window tied to the id and never opens one. False also covers an id
// without a window.
bool LinkedCompanionsModule::UpdateLinkedTimeAndSales(const std::string &linkedId, const std::string &symbol) {
  TimeAndSalesCompanions *windows = Companions<TimeAndSalesCompanions>();
  if (linkedId.empty() || symbol.empty() || !windows)
    return false;
  const std::optional<CompanionWindowId> window = m_timeAndSales.Find(linkedId);
  return window && windows->FollowSymbol(*window, symbol);
}

void LinkedCompanionsModule::RemoveTimeAndSalesWindow(CompanionWindowId window) { m_timeAndSales.RemoveWindow(window); }

// Ties a window that already exists; nothing is opened here. The window that held the id before is
// told to drop it, so two windows do not follow the same id.
void LinkedCompanionsModule::LinkOptionPointNClick(const std::string &linkedId, CompanionWindowId window) {
  if (linkedId.empty())
    return;
  const std::optional<CompanionWindowId> replaced = m_options.Link(linkedId, window);
  if (!replaced)
    return;
  if (auto *windows = Companions<OptionPointNClickCompanions>())
    windows->ClearLinkedId(*replaced);
}

bool LinkedCompanionsModule::UpdateLinkedOptionPointNClick(const std::string &linkedId, const std::string &symbol) {
  auto *windows = Companions<OptionPointNClickCompanions>();
  if (linkedId.empty() || symbol.empty() || !windows)
    return false;
  const std::optional<CompanionWindowId> window = m_options.Find(linkedId);
  return window && windows->SetUnderlying(*window, symbol);
}

void LinkedCompanionsModule::RemoveOptionPointNClick(CompanionWindowId window) { m_options.RemoveWindow(window); }

// Returns false on every path, even after a chart was added, so the result says nothing about
// success.
bool LinkedCompanionsModule::OpenLinkedChart(const std::string &linkedId, const std::string &symbol) {
  if (IntegratedCharting()) {
    if (auto *charts = Companions<ChartCompanions>())
      charts->AddChart(linkedId, symbol);
    else
      BugOutLog(2, kLinkedCompanionsSource, __LINE__, "CBarDoc::OpenLinkedChart('%s', '%s') no chart window",
                linkedId.c_str(), symbol.c_str());
    return false;
  }
  // The separate chart program is not linked in this station.
  BugOutLog(2, kLinkedCompanionsSource, __LINE__, "CBarDoc::OpenLinkedChart('%s', '%s') no chart program link",
            linkedId.c_str(), symbol.c_str());
  return false;
}

// Passes the symbol on only with integrated charting and a chart view, and returns false in every
// case.
bool LinkedCompanionsModule::UpdateLinkedChart(const std::string &linkedId, const std::string &symbol) {
  if (IntegratedCharting()) {
    if (auto *charts = Companions<ChartCompanions>())
      charts->SetLinkedSymbol(linkedId, symbol);
  }
  return false;
}

} // namespace qel

namespace qel {

bool LinkedCompanionsModule::ShownByKind(const char *kind, const std::string &symbol) const {
  const DocumentWindows *windows = Windows();
  return windows && windows->IsSymbolShownByKind(kind, symbol);
}

bool LinkedCompanionsModule::IsMultilegLeg(const std::string &symbol) const {
  // Only what is filed: asking must not add (and so subscribe) a security.
  const Securities *securities = m_quotes ? m_quotes->GetSecurities() : nullptr;
  if (!securities)
    return false;
  for (const auto &[name, multileg] : securities->Multilegs()) {
    // Entries of another type, or null ones, give a null cast and are skipped.
    const auto *legs = dynamic_cast<const MultilegSecurity *>(multileg);
    if (!legs)
      continue;
    for (const MultilegLeg &leg : legs->GetLegs())
      if (leg.security && leg.security->GetSymbol() == symbol)
        return true;
  }
  return false;
}

// Asks the possible places one after another and stops at the first that shows the symbol. The
// option window kinds are asked only when the asker names its own kind; after that, options and
// other symbols go to different places.
bool LinkedCompanionsModule::IsSymbolShownElsewhere(const std::string &symbol, std::string_view askerKind) {
  if (symbol.empty())
    return false;
  if (!askerKind.empty())
    for (const char *kind : {LayoutSection(LayoutKind::kOptionPointNClick),
                             LayoutSection(LayoutKind::kOptionPositionAnalytics), kOptionPointNClickLiteKind.text})
      if (askerKind != kind && ShownByKind(kind, symbol))
        return true;
  // An option is settled inside this branch: the current security, the option and P&L windows, the
  // RTD links and last the pair templates. It never reaches the multileg search.
  if (IsOptionSymbol(symbol.c_str())) {
    if (m_current && m_current->GetCurrentSecuritySymbol() == symbol)
      return true;
    for (const char *kind : {LayoutSection(LayoutKind::kOptionQuoteWatch), kCustomerPLKind.text, kFlexPLKind.text})
      if (ShownByKind(kind, symbol))
        return true;
    if (m_rtd && m_rtd->IsSymbolWatched(symbol))
      return true;
    const DocumentPairs *pairs = m_pairs ? m_pairs->Engine() : nullptr;
    const ArbTemplateCollection *templates = pairs ? pairs->Templates() : nullptr;
    // The last place to look for an option; without a pair engine or templates the answer is
    // false.
    return templates && templates->ContainsSymbol(symbol);
  }
  if (ShownByKind(LayoutSection(LayoutKind::kIndexQuoteWatch), symbol) ||
      ShownByKind(kIntegratedQuoteWatchKind.text, symbol))
    return true;
  // Reached only by symbols that are not options and that neither quote watch shows; a symbol that
  // is a leg of a filed multileg still counts as shown.
  return IsMultilegLeg(symbol);
}

} // namespace qel
