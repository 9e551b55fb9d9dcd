// CBarDoc::Init: the second half of start-up, after the logon dialog. It
// runs headless: every box and question goes through the notifier port (a
// missing port answers as a cancel), windows through the window registry,
// and the objects of later areas come from the document's factory.
#include <algorithm>
#include <cctype>

#include <fmt/printf.h>

#include "app/document/BarDocState.h"
#include "app/orders/appliers/AppliersModule.h"

#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentTimers.h"
#include "app/document/OrderClassification.h"
#include "app/document/OrderMessagesModule.h"
#include "app/document/RouterModule.h"
#include "app/document/StartupTables.h"
#include "app/document/UserSession.h"
#include "app/foundation/CurrencyRatioStore.h"
#include "app/foundation/QelIniUpdater.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteDisplaySettings.h"
#include "app/marketdata/QuoteProcessorsModule.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/SendPathModule.h"
#include "app/orders/transmission/SendPathSettings.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/options/OptionPositions.h"
#include "app/tools/allocations/AllocationsModule.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/SessionRegistry.h"
#include "libdov/session/StationId.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Process.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The firm's order router hosts offered by the router machine questions.
constexpr const char *kRouterHostChoices = "ORDER1|ORDER2|ORDER3";

// Cuts the list at each '|' and drops empty pieces, so "A||B" gives A and B, and an empty list
// gives no choices. With the 20 characters of "ORDER1|ORDER2|ORDER3" the pieces start at 0, 7 and
// 14; the last one ends at 20, which moves start to 21 and ends the loop.
std::vector<std::string> SplitChoices(const std::string &list) {
  std::vector<std::string> choices;
  size_t start = 0;
  while (start <= list.size()) {
    size_t end = list.find('|', start);
    if (end == std::string::npos)
      end = list.size();
    if (end > start)
      choices.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return choices;
}

// The order of the calls becomes the order of the list. Duplicates are not looked for, so a list
// that is filled a second time has to be cleared first.
void AddIfNotEmpty(std::vector<std::string> &list, const std::string &name) {
  if (!name.empty())
    list.push_back(name);
}

// The tables' view of the document.
class TableHost : public StartupTableHost {
public:
  // Keeps only a reference. Init makes the host on its own stack and lends it to the table loads.
  explicit TableHost(CBarDoc::State &doc) : m_doc(doc) {}
  // Without a securities collection the symbol is passed over silently.
  void FindOrAddSecurity(const std::string &symbol) override {
    if (Securities *securities = m_doc.m_quotes->GetSecurities())
      securities->FindOrAdd(symbol, "QEL", 0, false);
  }
  void UpdateOutQueues(const std::string &line) override { m_doc.UpdateOutQueues(line); }
  void ShowBox(const std::string &text, const std::string &title) override {
    if (UserNotifier *notifier = m_doc.Ports().notifier)
      notifier->MessageBox(text, title, plat::kMbOk | plat::kMbIconError);
    else
      BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::Init() %s", text.c_str());
  }

private:
  CBarDoc::State &m_doc;
};

} // namespace

// Both ends of the range are included. Init reads the rows in bands because some rows must wait
// for an earlier step, so a band may move only if every step between its old and new place is
// indifferent to the fields it fills.
void CBarDoc::State::ReadInitRows(int first, int last) { ReadSettingRows(InitSettingRows(), first, last, m_settings); }

void CBarDoc::State::ShowBox(const std::string &text, const std::string &caption, uint32_t kind) {
  if (m_ports.notifier)
    m_ports.notifier->MessageBox(text, caption, kind);
  else
    BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::Init() %s", text.c_str());
}

// Only posts the request, so the caller still has to leave Init itself. Without a frame nothing is
// posted and the false result of Init is the sole sign of the stop.
void CBarDoc::State::PostClose() {
  if (m_ports.frame)
    m_ports.frame->PostToFrame(kMsgCloseProgram);
}

// The answer is cleared first, so a refusal never leaves old text in it. With no notifier the
// result has to be false: Init asks in loops that repeat on an empty answer, and true with empty
// text would keep them turning forever.
bool CBarDoc::State::AskText(const std::string &title, const std::string &prompt, std::string &answer) {
  answer.clear();
  if (!m_ports.notifier) {
    BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::Init() No one to ask: %s", prompt.c_str());
    return false;
  }
  return m_ports.notifier->AskLine(title, prompt, answer);
}

bool CBarDoc::State::AskServer(const std::string &title, const std::string &prompt, std::string &answer) {
  answer.clear();
  if (!m_ports.notifier) {
    BugOutLog(1, "CBarDoc", __LINE__, "CBarDoc::Init() No one to ask: %s", prompt.c_str());
    return false;
  }
  return m_ports.notifier->AskChoice(title, prompt, SplitChoices(kRouterHostChoices), answer);
}

// A registered id wins over the setting, and the trader name serves when both are empty. The cut
// to four characters comes last and so applies to every source: a setting of XYZ with ABCDEF
// registered gives ABCD, and trader JSMITH with neither gives JSMI. The settings file, the
// connection and the session all receive the same cut value.
void CBarDoc::State::ApplyStationIdentity() {
  std::string id = UpperCopy(TrimmedCopy(m_settings.stationId));
  const std::string registered = dov::GetServerStationId();
  if (!registered.empty() && id != registered)
    id = registered;
  if (id.empty())
    id = m_session->GetTraderName();
  if (id.size() > 4)
    id.resize(4);
  WriteDocumentSetting(&DocumentSettings::stationId, id);
  m_connection.stationId = id;
  m_session->SetStationId(id);
}

void CBarDoc::State::ApplyNewDay() {
  plat::SystemTime local;
  plat::GetLocalTime(local);
  // The date is the station's local one as month, day and two-digit year: 26 January 2026 gives
  // "01/26/26". It is compared as text with the stored date, so the stored form must stay the
  // same. An empty stored date counts as a new day.
  const std::string today = fmt::sprintf("%02d/%02d/%02d", local.wMonth, local.wDay, local.wYear % 100);
  if (!m_settings.basketDate.empty() && m_settings.basketDate == today)
    return;
  // The keys of messages that faulted yesterday are yesterday's.
  WriteNewDaySettings(today);
  m_settings.basketDate = today;
}

// Only the computer's own name is cut at the first dot; a configured name keeps its dots and then
// fails the check below. For example tradingdeskpc01.example.com becomes tradingdeskpc01 and, cut
// to 12 characters, tradingdeskp. Trimming follows the cut because the cut can leave a space at
// the end.
void CBarDoc::State::ApplyMachineName() {
  std::string name = m_settings.machineName;
  if (name.empty()) {
    // The short host name: a fully qualified name keeps its first label.
    name = plat::GetComputerName();
    name = name.substr(0, name.find('.'));
  }
  if (name.size() > 12)
    name.resize(12);
  name = TrimmedCopy(name);
  // The cast matters because std::isalnum is undefined for negative values, which a plain char can
  // hold.
  const bool valid = std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
  // A bad name is reported but not replaced: MY.PC brings up the box and is still stored and used.
  if (!valid)
    ShowBox("Invalid machine name.  Your machine name can only contain letter, numbers, underscores, or dashes.  "
            "Please update this in Settings \\ Display Tab.",
            "QEL", plat::kMbOk | plat::kMbIconError);
  m_connection.machineName = name;
  // The flag is cleared before the write so that it reflects this attempt. Other setting writes in
  // Init do not look at their result, which is why an unwritable file brings up a single box.
  m_connection.settingsWriteFailed = false;
  if (!WriteDocumentSetting(&DocumentSettings::machineName, name)) {
    ShowBox("Unable to update INI file.  Your settings will NOT be saved!", "QEL", plat::kMbOk | plat::kMbIconError);
    m_connection.settingsWriteFailed = true;
  }
}

// Init calls this once the branch and the three default customers are settled; called earlier, it
// would hand over unfinished values. The transmission starts from its current settings with these
// laid over them, while the message settings are built from these values alone.
void CBarDoc::State::HandInitValuesToSendPath() {
  const SendPathInitValues init{.firmOnHeader = m_settings.firmOnHeader,
                                .branchCode = m_settings.branch,
                                .defaultCustomer = m_settings.defaultCustomer,
                                .defaultOptionCustomer = m_settings.defaultOptionCustomer,
                                .defaultFxCustomer = m_settings.defaultFxCustomer};
  OrderTransmission &transmission = m_sendPath->Transmission();
  transmission.Configure(WithInitValues(transmission.Settings(), init));
  m_orderMessages->Messages().Configure(MessageSettingsFrom(init));
}

// The trader name must be set on the session beforehand, since the station id and the desk book
// key are derived from it. A false result means a refused branch or an unanswered question. The
// close has then been requested where a frame exists, and the steps already done are not undone.
bool CBarDoc::State::Init() {
  DocumentSettings &s = m_settings;
  DocumentConnection &c = m_connection;
  // Window steps go to the main frame when there is one; headless they are
  // skipped.
  MainFrameSink *frame = m_ports.frame;

  if (frame)
    frame->LoadTheme();

  // Identity, the day's counters and the machine name come first: the rest
  // reads settings the new-day rule may have reset.
  ReadInitRows(1, 1);
  ApplyStationIdentity();
  ReadInitRows(2, 2);
  ApplyNewDay();
  if (frame)
    frame->CheckControlsVersion();
  ReadInitRows(3, 3);
  ApplyMachineName();
  if (frame)
    frame->BeginWaitCursor();
  ReadInitRows(4, 8);

  Router().CreateOrderRouterClient();

  ReadInitRows(9, 10);
  // A toggle of zero or less leaves the window size as it is, while the buffer size is set for
  // every internet user.
  if (s.internetUser) {
    if (s.recvMsgToggle > 0) {
      m_sessionRegistry->SetMaxWindowSize(s.recvMsgToggle);
      BugOutLog(2, "CBarDoc", __LINE__, "FlipFlop::SetMaxWindowSize() Max window size set to %ld",
                static_cast<long>(s.recvMsgToggle));
    }
    m_sessionRegistry->SetSockMsgBufferSize(4096);
    BugOutLog(2, "CBarDoc", __LINE__, "FlipFlop::SetSockMsgBufferSize() Socket msg buffer size set to %ld", 4096L);
  }

  ReadInitRows(11, 23);
  ReadSettingRows(CollectionSettingRows(), m_settings);
  // This has to follow the rows that load the display settings and precede the choice of quote
  // processors below; otherwise an options-only station could get an option processor just for the
  // FX or SPX feeds.
  if (m_bOptionsOnly) {
    m_quoteDisplay->SetShowFXQuotes(false);
    m_quoteDisplay->SetShowSpxIndexQuotes(false);
  }
  if (m_ports.windows)
    m_ports.windows->Open(kStartupDialogKind);
  if (frame)
    frame->ShowStartupTip();

  c.startTime = dov::GetNewYorkTimeAsFileTime();
  plat::SystemTime start;
  plat::FileTimeToSystemTime(c.startTime, start);
  BugOutLog(2, "CBarDoc", __LINE__, "CBarDoc::Init(): Current Date %d/%d/%d", start.wMonth, start.wDay, start.wYear);

  m_side->CreateQelIniUpdater();
  m_modules->RunStep(StartupStep::kAllocations);

  // An empty refused branch switches the rule off. The stop comes ahead of the questions, so a
  // station with a refused branch is not asked for its router machines first.
  if (!s.refusedBranch.empty() && s.branch == s.refusedBranch) {
    ShowBox(fmt::sprintf("Production Version of QEL does not allow Branch '%s'.  Exiting program.", s.refusedBranch),
            "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    PostClose();
    return false;
  }

  AddIfNotEmpty(c.routerMachines, s.rtrMachine);
  AddIfNotEmpty(c.routerMachines, s.backupRtrMachine);
  AddIfNotEmpty(c.routerMachines, s.backupRtrMachine2);
  AddIfNotEmpty(c.quoteMachines, s.quoteMachine);
  AddIfNotEmpty(c.quoteMachines, s.quoteMachineBackup);
  AddIfNotEmpty(c.quoteMachines, s.quoteMachineBackup2);

  ReadInitRows(24, 28);
  AddIfNotEmpty(c.creditLimitMachines, s.primaryCreditLimitMachine);
  AddIfNotEmpty(c.creditLimitMachines, s.backupCreditLimitMachine);
  AddIfNotEmpty(c.creditLimitMachines, s.tertiaryCreditLimitMachine);

  ReadInitRows(29, 33);
  // Zero means no port is configured and leaves the offset untouched; a setting of 2095 gives 5.
  if (s.orderRtrPortNumber != 0)
    c.routerPortOffset = s.orderRtrPortNumber - 2090;

  if (!m_bOptionsOnly && !s.useIntegratedCharting) {
    ReadInitRows(34, 34);
  }

  // The quote processors are made, not connected: the timer connects them
  // after start-up mode.
  m_quotes->FeedSecurities(m_quoteDisplay->AnyStockFeedShown());
  if (m_quotes->GetSecurities() && m_quoteDisplay->AnyStockFeedShown()) {
    using Q = QuoteDisplaySettings;
    if (m_quoteDisplay->IsShown(Q::kShowQuotes) || m_quoteDisplay->IsShown(Q::kShowCanadaLevel1) ||
        m_quoteDisplay->IsShown(Q::kShowForeignLevel1) || m_quoteDisplay->IsShown(Q::kShowOTCMarketsL1))
      m_customers->SetCurrentSecurity(s.defaultStockSymbol);
  }
  // Any one of the four feeds is enough to need the processor.
  if (m_quoteDisplay->IsShown(QuoteDisplaySettings::kShowOptionQuotes) ||
      m_quoteDisplay->IsShown(QuoteDisplaySettings::kShowFXQuotes) ||
      m_quoteDisplay->IsShown(QuoteDisplaySettings::kShowSpxIndexQuotes) ||
      m_quoteDisplay->IsShown(QuoteDisplaySettings::kShowNasdaqIndexQuotes))
    m_quotes->MakeOptionProcessor();

  // The questions: every one before the session opens.
  while (s.rtrMachine.empty()) {
    std::string answer;
    if (!AskServer("Router Machine", "Enter the name of the Router Machine", answer)) {
      PostClose();
      return false;
    }
    // Trimming turns an answer of blanks into an empty name, so the loop asks again; only a cancel
    // leaves it without a name.
    s.rtrMachine = UpperCopy(TrimmedCopy(answer));
  }
  WriteDocumentSetting(&DocumentSettings::rtrMachine, s.rtrMachine);
  while (s.backupRtrMachine.empty()) {
    std::string answer;
    if (!AskServer("Backup Router Machine", "Enter the name of the Backup Router Machine", answer)) {
      PostClose();
      return false;
    }
    s.backupRtrMachine = UpperCopy(TrimmedCopy(answer));
    // Both names are compared after trimming and upper-casing. With ORDER9 as the primary, the
    // answer " Order9 " becomes ORDER9, brings up the box and is cleared, which makes the loop ask
    // once more.
    if (!s.backupRtrMachine.empty() && s.backupRtrMachine == s.rtrMachine) {
      ShowBox("Backup Router Machine must be different that the Primary Router Machine.", "QEL", plat::kMbOk);
      s.backupRtrMachine.clear();
    }
  }
  WriteDocumentSetting(&DocumentSettings::backupRtrMachine, s.backupRtrMachine);
  // The list was already filled before the questions, so it is emptied and built again with the
  // answers; without the clear, R1 and R2 would each appear twice. The primary stays first.
  c.routerMachines.clear();
  AddIfNotEmpty(c.routerMachines, s.rtrMachine);
  AddIfNotEmpty(c.routerMachines, s.backupRtrMachine);
  AddIfNotEmpty(c.routerMachines, s.backupRtrMachine2);

  const dov::KeyWords traderChangeKey = dov::GetTraderChangeKeyWords();
  m_encryption->SetAlgorithm(1, traderChangeKey.a, traderChangeKey.b);

  while (s.branch.empty()) {
    std::string answer;
    if (!AskText("Enter Branch", "Enter your Home Branch", answer)) {
      PostClose();
      return false;
    }
    s.branch = UpperCopy(TrimmedCopy(answer));
  }
  WriteDocumentSetting(&DocumentSettings::branch, s.branch);
  // The session and the classification each get the branch. The classification starts its list
  // anew with it and keeps that list even if the session's branch changes later.
  m_session->SetBranch(s.branch);
  m_classification->ResetBranches(s.branch);

  ReadInitRows(35, 35);
  // A stored firm of any other length is asked for again: "ABCD" and an empty answer are both
  // turned down, and " XYZ " passes as XYZ. Unlike the machine names and the branch, the answer
  // keeps its case.
  while (s.firm.size() != 3) {
    std::string answer;
    if (!AskText("Enter Firm", "Enter a valid, 3 character Firm", answer)) {
      PostClose();
      return false;
    }
    s.firm = TrimmedCopy(answer);
  }
  WriteDocumentSetting(&DocumentSettings::firm, s.firm);

  // The fallback is the branch, so this must come after the branch question.
  if (s.queToView.empty())
    s.queToView = s.branch;
  WriteDocumentSetting(&DocumentSettings::queToView, s.queToView);
  m_session->SetQueToView(s.queToView);

  // Trader JSMITH at branch NY1 gives JSMITH_NY1.
  c.deskBookUserKey = fmt::sprintf("%s_%s", m_session->GetTraderName(), s.branch);

  // Start-up tables, first group.
  TableHost tableHost(*this);
  // A negative maximum is raised to zero first, because converted to size_t it would become a huge
  // limit.
  m_tables->LoadRecentSymbols(tableHost, static_cast<size_t>(std::max(s.stockListMax, 0)));
  if (frame)
    frame->SetOrderBarSymbol(s.defaultStockSymbol);
  // The override maps must be loaded before the frame gets its default account below: with IBM as
  // the default symbol and the override "IBM,ACC9", the frame shows ACC9 even if the default
  // customer is ACC1.
  m_tables->LoadOverrideMaps();
  m_tables->LoadCustomerChoices();
  m_bInputListsLoaded = true;
  if (frame) {
    frame->SetDefaultAccount(GetDefaultAccountForSymbol(s.defaultStockSymbol, 0));
    frame->UpdateShortSaleCheck();
  }
  // Each default customer is written before the row of the next one is read, because a missing one
  // is completed from what came before. With only a default customer of ACC1 stored, the option
  // and FX customers become ACC1 as well.
  WriteDocumentSetting(&DocumentSettings::defaultCustomer, s.defaultCustomer);
  AddCustomerToLists(s.defaultCustomer, false);
  ReadInitRows(36, 36);
  WriteDocumentSetting(&DocumentSettings::defaultOptionCustomer, s.defaultOptionCustomer);
  AddCustomerToLists(s.defaultOptionCustomer, false);
  ReadInitRows(37, 37);
  WriteDocumentSetting(&DocumentSettings::defaultFxCustomer, s.defaultFxCustomer);
  AddCustomerToLists(s.defaultFxCustomer, false);
  HandInitValuesToSendPath();
  ReadInitRows(38, 41);

  // The collections of the trading tools, in their order.
  const std::string &folder = s.filesDirectory;
  // The areas that keep files load them from the folder given with their
  // step; those that follow securities find them through the context.
  m_modules->RunStep(FilesStep::kBasketTemplates, folder);
  m_modules->RunStep(FilesStep::kBaskets, folder);
  // The areas make their parts during the steps, so a value for a part is handed over after its
  // step: the bench days after the baskets, the strategy destinations after the strategy manager.
  m_modules->SetBenchDays(s.numberOfPreviousDaysToShow);
  m_modules->RunStep(FilesStep::kLizts, folder);
  m_modules->RunStep(StartupStep::kOrderLists);
  m_modules->RunStep(StartupStep::kStreamingQuoteTemplates);
  m_modules->RunStep(StartupStep::kStreamingQuotes);

  ReadInitRows(42, 43);
  m_modules->RunStep(StartupStep::kStockAlerts);
  m_modules->RunStep(StartupStep::kStrategyManager);
  m_modules->SetStrategyDestinations(s.otcMarketOnOpenDest, s.otcMarketOnCloseDest);
  // Loading the templates refills the order bar's and the hot keys'
  // strategy lists once (the template set changed); they live below the
  // working folder whatever the files folder.
  m_modules->RunStep(StartupStep::kStrategyTemplates);

  // Start-up tables, second group.
  m_tables->LoadOutQueueOverrides(tableHost, m_session->GetTraderName(), s.outQueueTrader, s.branch);
  m_tables->LoadBoothEntries(tableHost);
  m_tables->LoadLinkageEntries();
  m_tables->LoadCustomerExtraEntries();
  if (frame)
    frame->LoadSmallBitmap();

  m_modules->RunStep(StartupStep::kPositions);
  if (frame)
    frame->LoadColorSchemes();

  ReadInitRows(44, 44);
  m_tables->LoadCustomerPlMru();
  if (frame)
    frame->FillPLMenu();

  m_modules->RunStep(StartupStep::kArbTemplates);
  m_modules->RunStep(StartupStep::kArbs);

  m_tables->LoadHotKeys();

  m_tables->LoadBranchFilters();
  ReadInitRows(45, 46);
  // The period is held in units of 100 nanoseconds, ten million to the second: 0.5 seconds gives
  // 5,000,000. The multiplication is done before the cast, so fractions of a second survive.
  c.refreshPeriod = static_cast<int64_t>(s.refreshRateInSeconds * 10'000'000);
  m_tables->LoadSkipLists();
  ReadInitRows(47, 48);
  m_layout->Restore(true, false);
  // Before the session opens, so the day's replay renders as live.
  ReadInitRows(51, 51);
  // Row 51 is read ahead of rows 49 and 50 for the sake of this call, so the bands here must not
  // be put back into numeric order.
  SetOptionSymbologyNewFormat(s.useNewOptionFormat);

  BugOutLog(2, "CBarDoc", __LINE__, "CBarDoc::Init() Logon to Router '%s' with QueToView '%s' Trader '%s'",
            s.rtrMachine.c_str(), s.queToView.c_str(), m_session->GetTraderName().c_str());
  // The appliers take the day from the first message on, unless the caller
  // chose its own.
  if (!m_routerModule->AreAppliersChosen())
    m_routerModule->SetAppliers(&m_appliersModule->Station());
  // The appliers have to be in place by this call, as messages may reach them from here on. The
  // router machines, branch, firm and queue are settled above for the same reason, while the
  // values of the rows read below reach the appliers through RefreshSettings.
  m_routerModule->ConfigureRouterClient();

  // Start-up tables, third group.
  m_tables->LoadProhibitedSymbols();
  m_tables->LoadPropAccounts();
  m_modules->RunStep(StartupStep::kPMACacheDlg);
  if (frame)
    frame->FillIntegratedQuoteWatchMenu();
  m_tables->BuildForeignExchangeSuffixes();
  m_tables->BuildCurrencySets();
  InitPingRoutes();
  ReadInitRows(49, 50);

  m_tables->LoadStockRates(m_settings.stockRates, *Rates());
  ReadInitRows(52, 52);
  m_tables->LoadNoticeTypes();
  ReadInitRows(53, 55);
  // The appliers took the day's first messages with what was read by then.
  m_appliersModule->RefreshSettings();
  // The spreadsheet server's connections are served from here on.
  m_modules->RunStep(StartupStep::kRtdManagerInit);
  return true;
}

// --- accounts and symbols ---

void CBarDoc::State::AddToSymbolHistory(const std::string &symbol, bool forced) {
  m_tables->AddToSymbolHistory(symbol, forced, static_cast<size_t>(std::max(m_settings.stockListMax, 0)));
}

// The sub-account rule holds only for adding. A removal always goes through, so an account listed
// before the setting was switched on can still be taken out. While there is no allocations object,
// no account is treated as a sub-account.
void CBarDoc::State::AddCustomerChoice(const std::string &account, bool remove) {
  // A master's sub-account is chosen through its master, not on its own.
  if (!remove && m_settings.suppressSubAccounts && m_allocations && m_allocations->IsSubAccount(account))
    return;
  m_tables->AddCustomerChoice(account, remove);
}

// The second argument has no effect. Init may pass the same account several times, for instance
// when all three default customers are ACC1, and repeats are not filtered here.
void CBarDoc::State::AddCustomerToLists(const std::string &account, bool /*forced*/) {
  if (account.empty())
    return;
  // Only the credit tracking: an account typed into a ticket joins the
  // choices the order windows offer when an order for it goes out.
  // The credit-limit session takes the account at once while its server is
  // up (else on its next registration).
  m_credit->AddCustomer(account);
}

// The first match decides: an override for the symbol, then the option customer, then the FX
// customer, then the general default. An override therefore wins for options too, and any flag
// other than 1 is treated as not an option.
std::string CBarDoc::State::GetDefaultAccountForSymbol(const std::string &symbol, int optionFlag) const {
  auto found = m_tables->customerOverrides.find(symbol);
  if (found != m_tables->customerOverrides.end())
    return found->second;
  if (optionFlag == 1)
    return m_settings.defaultOptionCustomer;
  // The search includes the leading space, so "EUR CURRENCY" matches while "CURRENCY" alone does
  // not. Other symbols count as FX only if they are in the table of pairs, spelled exactly the
  // same.
  if (symbol.find(" CURRENCY") != std::string::npos || m_tables->currencyPairs.count(symbol))
    return m_settings.defaultFxCustomer;
  return m_settings.defaultCustomer;
}

// TableHost forwards here, so the order appliers must exist before a table load that is given the
// host.
void CBarDoc::State::UpdateOutQueues(const std::string &line) { m_orderAppliers->UpdateOutQueues(line); }

} // namespace qel
