/*
 * Runs the document's two router sessions, one for orders and one for the book queue, and the
 * timers that keep them going. Incoming data goes to m_intake, while connection events and ticks
 * are handled here and passed on through m_hooks. ConfigureRouterClient needs the settings and a
 * client from CreateOrderRouterClient first. Once the timers run, OnRouterTimer drives the clients
 * and ends start-up mode, and OnLogonTimer brings back quotes and book after a connection or asks
 * for a new logon. Without a message loop there are no windows or timers, and the window ids stay
 * 0.
 */
#include "app/document/DocumentRouter.h"

#include "app/document/UserSession.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/crypto/QelEncryptionAlgorithms.h"
#include "libdov/log/BugOut.h"
#include "libdov/log/ProgramFiles.h"
#include "libdov/session/QelIdUserInfo.h"
#include "libdov/settings/SessionKeys.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/Clock.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

const char *const kDocumentRouterSource = "app\\document\\DocumentRouter";

} // namespace

// m_intake is built from m_trace and m_inFlight, so both must be constructed before it.
DocumentRouter::DocumentRouter(UserSession &session, RouterAppliers &appliers, const RouterElementTable &elements,
                               dov::SessionRegistry &registry, CDataFileStore *store, std::string inFlightPath)
    : m_session(session), m_registry(registry), m_printedTickets(store), m_trace(store),
      m_inFlight(std::move(inFlightPath)), m_intake(RolesOf(*this), appliers, elements, m_trace, m_inFlight) {}

DocumentRouter::~DocumentRouter() { ReleaseSessions(); }

// The links go before the clients they were built on, and the clients before their windows. A
// socket message still on its way then finds no current client and is dropped by the window's
// handler. Clearing the ids lets the destructor run this again after an earlier call and find
// nothing to do.
void DocumentRouter::ReleaseSessions() {
  plat::MessageLoop *loop = plat::GetLoop();
  m_bookClientLink.reset();
  m_bookServer.reset();
  m_orderClientLink.reset();
  m_fromServer.reset();
  if (loop != nullptr) {
    for (plat::WindowId window : {m_orderWindow, m_bookWindow, m_timerWindow}) {
      if (window != 0)
        loop->DestroyWindow(window);
    }
  }
  m_orderWindow = m_bookWindow = m_timerWindow = 0;
}

void DocumentRouter::SetPorts(const DocumentPorts &ports) {
  m_ports = ports;
  m_intake.SetPorts(ports);
}

void DocumentRouter::ApplySettings(const RouterSettings &settings) {
  m_settings = settings;
  // 9 becomes 5 and 3 stays 3; the value later sets the message window in ConfigureRouterClient.
  m_settings.sendMsgToggle = std::min(m_settings.sendMsgToggle, 5);
  m_reconnectBook = m_settings.useBookQueue && !m_settings.bookQueue.empty();
  m_intake.SetAsyncMsgProcessing(m_settings.asyncMsgProcessing);
  // The store may be null or not open, and the trace then stays off whatever the setting says.
  m_trace.SetEnabled(m_settings.insertPrinterTickets && m_printedTickets != nullptr && m_printedTickets->IsOpen());
  m_settingsApplied = true;
  m_intake.LoadSkipLists(m_settings.skipMessage, m_settings.skipMessageToday, m_settings.bookSkipMessage,
                         m_settings.bookSkipMessageToday);
}

std::string DocumentRouter::GetStationId() const { return m_session.GetStationId(); }
std::string DocumentRouter::GetBranch() const { return m_session.GetBranch(); }
std::string DocumentRouter::GetTraderName() const { return m_session.GetTraderName(); }
std::string DocumentRouter::GetQueToView() const { return m_session.GetQueToView(); }
int64_t DocumentRouter::GetCurrentTimeSkew() const { return m_session.GetClockSkew(); }

void DocumentRouter::WriteRouterSetting(const std::string &key, const std::string &value) {
  if (m_hooks.writeRouterSetting)
    m_hooks.writeRouterSetting(key, value);
}

// If a step fails, the result is an empty string rather than a half-written one.
std::string DocumentRouter::EncryptLogonText(const std::string &plain) {
  dov::CQelEncryptionAlgorithms cipher;
  const dov::KeyWords key =
      dov::ReadKeyWords(dov::kLogonKeyWordAKey, dov::kLogonKeyWordBKey, dov::kDefaultLogonKeyWords);
  std::string out;
  if (!cipher.SetAlgorithm(1, key.a, key.b) || !cipher.IsReady() || !cipher.Encrypt_Id_1(plain, out))
    out.clear();
  return out;
}

plat::WindowId DocumentRouter::MakeClientWindow(dov::RouterClient *client, bool orderRouter) {
  plat::MessageLoop *loop = plat::GetLoop();
  if (loop == nullptr)
    return 0;
  // The handler compares its raw client pointer with the current client before using it. That ties
  // a window to one client, which is why a new client gets a new window.
  return loop->CreateWindow(
      [this, client, orderRouter](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) -> plat::LResult {
        // The client may have been replaced since the message was posted.
        const bool current = orderRouter ? client == m_fromServer.get() : client == m_bookServer.get();
        if (!current)
          return 0;
        if (message == dov::SockFlop::kSocketMessage)
          return client->OnSocketEvent(w, l);
        if (message == dov::SockFlop::kHostLookupMessage)
          return client->OnHostLookup(w, l);
        if (message == dov::SockFlop::kServiceLookupMessage)
          return client->OnServiceLookup(w, l);
        if (message == dov::SockFlop::kServerSwitchedMessage && orderRouter)
          m_fromServer->SetRouterChanged(true);
        return 0;
      },
      orderRouter ? "QelOrderRouter" : "QelBookRouter");
}

CFromServer &DocumentRouter::CreateOrderRouterClient() {
  if (m_fromServer) {
    m_fromServer->Shutdown();
    m_orderClientLink.reset();
    m_fromServer.reset();
  }
  m_fromServer = std::make_unique<CFromServer>(m_registry, this);
  m_orderClientLink = std::make_unique<RouterClientLink>(*m_fromServer);
  if (plat::GetLoop() != nullptr) {
    if (m_orderWindow != 0)
      plat::GetLoop()->DestroyWindow(m_orderWindow);
    m_orderWindow = MakeClientWindow(m_fromServer.get(), true);
  }
  m_fromServer->Initialize(m_orderWindow);
  m_fromServer->SetEncipheredUserId(true);
  // Set once, so making a new client does not restart the 15-second wait in OnRouterTimer.
  if (m_startTime == 0)
    m_startTime = dov::GetLocalNewYorkFileTime();
  return *m_fromServer;
}

// Enciphers the logon texts and opens the order session. PromptForLogon calls this again on the
// same client with a new password, and the set-up block is then skipped. m_encryptedPassword is
// kept because LogonToBookRtr sends it too.
void DocumentRouter::ConfigureRouterClient() {
  if (!m_fromServer)
    return;
  const std::string user = m_session.GetTraderName() + "_" + m_session.GetBranch();
  m_encryptedUser = EncryptLogonText(user);
  // The whole text: a cut one could never match the router's.
  m_encryptedPassword = EncryptLogonText(m_password);
  const bool oldProtocol = UseOldProtocol();
  if (m_firstConfiguration) {
    // The servers are known only once initialisation has asked for them.
    if (!m_settings.backupRtrMachine.empty())
      m_fromServer->SetBackUpServer(m_settings.backupRtrMachine.c_str());
    if (!m_settings.backupRtrMachine2.empty())
      m_fromServer->SetSecondaryBackUpServer(m_settings.backupRtrMachine2.c_str());
    // Each message is acknowledged once the document has applied it.
    if (m_settings.asyncMsgProcessing)
      m_fromServer->DeferOk();
    m_fromServer->EnableLargeMsgSupport();
    const int toggle = std::min(m_settings.sendMsgToggle, 5);
    // Zero or less leaves the client's own window size in place.
    if (toggle > 0)
      m_fromServer->SetSendMsgWindowSize(toggle);
    m_firstConfiguration = false;
  }
  // The session refuses a logon text longer than its field rather than cut
  // it (the router would refuse the cut one for ever): tell the trader why.
  const bool userFits = dov::FlipFlop::FitsLogonField(m_encryptedUser);
  if (!userFits || !dov::FlipFlop::FitsLogonField(m_encryptedPassword)) {
    const std::string text = LogonTooLongText(userFits);
    BugOutLog(1, kDocumentRouterSource, __LINE__, "CBarDoc::ConfigureRouterClient() %s", text.c_str());
    if (m_ports.notifier)
      m_ports.notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
    return;
  }
  m_fromServer->open(m_settings.rtrMachine.c_str(), m_settings.routerPortOffset, m_session.GetQueToView().c_str(),
                     m_encryptedUser.c_str(), m_encryptedPassword.c_str(), oldProtocol);
}

size_t DocumentRouter::LongestLogonText() {
  // The enciphered length grows with the plain length only.
  size_t n = dov::FlipFlop::kIdLength;
  while (n > 0 && !dov::FlipFlop::FitsLogonField(EncryptLogonText(std::string(n, 'x'))))
    --n;
  return n;
}

// The limit for trader and branch is one less than for the password, because the underscore
// joining them takes a place: with 18 in all, the two share 17. When both texts are too long, the
// user text is the one reported.
std::string DocumentRouter::LogonTooLongText(bool userFits) {
  const std::string limit = std::to_string(LongestLogonText());
  if (!userFits)
    return "Trader and branch are too long for the order router logon: together they may have at most " +
           std::to_string(LongestLogonText() - 1) + " characters.";
  return "The password is too long for the order router logon: it may have at most " + limit +
         " characters. Please use a shorter password.";
}

// Replaces the book client and opens the new one on the order router's machine and port offset,
// with the book queue as its queue. The password is the one last enciphered by
// ConfigureRouterClient, so that must have run before.
void DocumentRouter::LogonToBookRtr() {
  if (!m_settings.useBookQueue || m_settings.bookQueue.empty())
    return;
  const std::string encryptedUser = EncryptLogonText(m_session.GetTraderName() + "_" + m_session.GetBranch());
  const bool oldProtocol = UseOldProtocol();
  if (m_bookServer) {
    m_bookServer->Close();
    m_bookServer->Shutdown();
    m_bookClientLink.reset();
    m_bookServer.reset();
  }
  m_bookServer = std::make_unique<CBookServer>(m_registry, this);
  m_bookClientLink = std::make_unique<RouterClientLink>(*m_bookServer);
  if (plat::GetLoop() != nullptr) {
    if (m_bookWindow != 0)
      plat::GetLoop()->DestroyWindow(m_bookWindow);
    m_bookWindow = MakeClientWindow(m_bookServer.get(), false);
  }
  m_bookServer->Initialize(m_bookWindow);
  m_bookServer->SetEncipheredUserId(true);
  if (!m_settings.backupRtrMachine.empty())
    m_bookServer->SetBackUpServer(m_settings.backupRtrMachine.c_str());
  if (!m_settings.backupRtrMachine2.empty())
    m_bookServer->SetSecondaryBackUpServer(m_settings.backupRtrMachine2.c_str());
  BugOutLog(2, kDocumentRouterSource, __LINE__,
            "CBarDoc::LogonToBookRtr: Logon to QelBook Router '%s' with QueToView '%s' Trader '%s'",
            m_settings.rtrMachine.c_str(), m_settings.bookQueue.c_str(), m_session.GetTraderName().c_str());
  if (m_firstBookLogon) {
    m_bookServer->EnableLargeMsgSupport();
    m_firstBookLogon = false;
  }
  m_bookServer->open(m_settings.rtrMachine.c_str(), m_settings.routerPortOffset, m_settings.bookQueue.c_str(),
                     encryptedUser.c_str(), m_encryptedPassword.c_str(), oldProtocol);
}

// Closes the book session and the quotes, and the order session too when asked. The two flags set
// at the end make OnLogonTimer restore quotes and book once the order router has been connected
// again for over 3 seconds.
void DocumentRouter::DisconnectAll(bool logOffOrderRouter) {
  if (logOffOrderRouter && m_fromServer && m_fromServer->IsConnected())
    m_fromServer->Close();
  if (m_bookServer && m_bookServer->IsConnected())
    m_bookServer->Close();
  if (m_hooks.disconnectQuotes)
    m_hooks.disconnectQuotes();
  m_reconnectQuotes = true;
  m_reconnectBook = m_settings.useBookQueue && !m_settings.bookQueue.empty();
}

// Reading clears the mark, so one switch is reported once. Without a switch, server is left as it
// was.
bool DocumentRouter::TakeRouterChanged(std::string &server) {
  if (!m_fromServer || !m_fromServer->IsRouterChanged())
    return false;
  m_fromServer->SetRouterChanged(false);
  server = m_fromServer->GetHost();
  return true;
}

void DocumentRouter::OnLoggedOff() { m_logOffTime = dov::GetLocalNewYorkFileTime(); }

bool DocumentRouter::TakeSettingsWriteFailure() {
  const bool failed = m_settingsWriteFailed;
  m_settingsWriteFailed = false;
  return failed;
}

RouterIdentity DocumentRouter::Identity() {
  return {.trader = m_session.GetTraderName(), .branch = m_session.GetBranch(), .settingsFile = dov::GetIniPath()};
}

// A link set in m_orderLinkSet wins over the client's own; the result is null when neither exists.
OrderRouterLink *DocumentRouter::CurrentOrderLink() {
  return m_orderLinkSet ? m_orderLinkSet : m_orderClientLink.get();
}

OrderRouterLink *DocumentRouter::CurrentBookLink() { return m_bookClientLink.get(); }

void DocumentRouter::OnRouterClosedSession(const std::string &text) {
  if (IsClosing())
    return;
  // The title check keeps a second box from opening beside the first. The time below is set
  // whether or not a box was shown, and it starts the 10-second wait before OnLogonTimer prompts.
  if (m_ports.notifier && !m_ports.notifier->IsTitleOpen("QEL Log Off"))
    m_ports.notifier->ShowModelessBox(text, "QEL Log Off", plat::kMbOk | plat::kMbIconError);
  m_logOffTime = dov::GetLocalNewYorkFileTime();
}

// The modules' logon step belongs to the first connection of the day; a
// reconnect is the same logon going on.
void DocumentRouter::OnRouterConnected() {
  // Calls off a pending logon prompt: a session that returns within the 10 seconds needs none.
  m_logOffTime = 0;
  if (m_loggedOn)
    return;
  // Set before the hook runs, so a second connection during or after it does not repeat the step.
  m_loggedOn = true;
  if (m_hooks.logon)
    m_hooks.logon();
}

void DocumentRouter::OnData(std::string_view body, const dov::RouterMessageHeader &header, const std::string &key) {
  m_intake.OnData(body, header, key);
  // Without a main frame to take the acknowledgement message, the document
  // acknowledges itself once the message is applied.
  if (m_settings.asyncMsgProcessing && m_ports.frame == nullptr)
    AckRouterMessage();
}

void DocumentRouter::AckRouterMessage() {
  if (m_fromServer && m_fromServer->IsDeferMode())
    m_fromServer->AckDeferredMsg();
}

void DocumentRouter::OnBookData(std::string_view body, const dov::RouterMessageHeader &header) {
  m_intake.OnBookData(body, header);
}

plat::WindowId DocumentRouter::EnsureTimerWindow() {
  plat::MessageLoop *loop = plat::GetLoop();
  if (loop == nullptr)
    return 0;
  if (m_timerWindow == 0) {
    // The handler holds this, so the window must go before the router does; the destructor sees to
    // that through ReleaseSessions.
    m_timerWindow = loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam) -> plat::LResult {
          if (message == plat::kWmTimer)
            OnTimer(static_cast<uintptr_t>(w));
          return 0;
        },
        "QelDocumentTimers");
  }
  return m_timerWindow;
}

void DocumentRouter::StartTimers() {
  plat::MessageLoop *loop = plat::GetLoop();
  // A non-zero window also proves that loop is not null, which the calls below rely on.
  if (EnsureTimerWindow() == 0)
    return;
  loop->SetTimer(m_timerWindow, kRouterTimer, 250);
  loop->SetTimer(m_timerWindow, kLogonTimer, 2000);
  loop->SetTimer(m_timerWindow, kParentOrderTimer, 5000);
  loop->SetTimer(m_timerWindow, kTimedCancelTimer, 1000);
  loop->SetTimer(m_timerWindow, kBlotterTimer, 500);
  loop->SetTimer(m_timerWindow, kUnackedOrderTimer, m_unackedPeriod);
  loop->SetTimer(m_timerWindow, kCreditCustomerTimer, 2000);
}

void DocumentRouter::ArmTimer(uintptr_t id, uint32_t periodMs) {
  if (EnsureTimerWindow() != 0)
    plat::GetLoop()->SetTimer(m_timerWindow, id, periodMs);
}

void DocumentRouter::StopTimer(uintptr_t id) {
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && m_timerWindow != 0)
    loop->KillTimer(m_timerWindow, id);
}

// Sends a timer id to its owner. Ids from kRouterTimer to kCreditCustomerTimer that no earlier
// branch took go to m_documentTimer, and so does kParentOrderTimer, if it lies in that range, when
// its hook is not set. The catch keeps an exception from leaving the loop's callback: the rest of
// that tick is lost, and later ticks still come.
void DocumentRouter::OnTimer(uintptr_t id) {
  try {
    if (id == kRouterTimer) {
      OnRouterTimer();
      // The modules that work on the same 250-ms beat (the bench files).
      if (m_documentTimer)
        m_documentTimer(id);
    } else if (id == kLogonTimer)
      OnLogonTimer();
    else if (id == kParentOrderTimer && m_hooks.parentOrderRequests)
      m_hooks.parentOrderRequests();
    else if (id >= kRouterTimer && id <= kCreditCustomerTimer && m_documentTimer)
      m_documentTimer(id);
  } catch (...) {
    BugOutLog(4, kDocumentRouterSource, __LINE__, "CBarDoc::OnTimer() !!!Catch In OnTimer()!!!");
  }
}

void DocumentRouter::OnRouterTimer() {
  if (m_fromServer)
    m_fromServer->OnTimer();
  if (m_bookServer)
    m_bookServer->OnTimer();
  if (m_hooks.securitiesTick)
    m_hooks.securitiesTick();
  if (m_creditBatchTick)
    m_creditBatchTick();
  if (!m_startupMode)
    return;
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  const plat::FileTime last = m_intake.GetLastMessageTime();
  // Start-up ends in one of two ways. With no message at all it takes more than 15 seconds from
  // m_startTime; once a message has come, it takes more than 5 seconds of quiet on a live session.
  // A last message at 9:30:00 thus ends it at the first tick after 9:30:05.
  const bool nothingCame = last == 0 && now - m_startTime > 15 * plat::kFileTimePerSecond;
  // The last message time is New York time with the server correction; the
  // gap is measured on the same clock.
  const plat::FileTime lastGap = dov::GetNewYorkTimeAsFileTime() - last;
  const bool caughtUp = last != 0 && lastGap > 5 * plat::kFileTimePerSecond && m_fromServer && m_fromServer->IsLive();
  if (!nothingCame && !caughtUp)
    return;
  plat::SystemTime at{};
  plat::FileTimeToSystemTime(last, at);
  BugOutLog(2, kDocumentRouterSource, __LINE__,
            "CBarDoc::OnTimer() We're caught up, end startup mode.  Last time %d:%d:%d, since startup %f seconds, "
            "since last message %f seconds",
            at.wHour, at.wMinute, at.wSecond, static_cast<double>(now - m_startTime) / plat::kFileTimePerSecond,
            last == 0 ? 0.0 : static_cast<double>(lastGap) / plat::kFileTimePerSecond);
  EndStartupMode();
}

// The flag is cleared last, so the ports and the hook still run in start-up mode. If one of them
// throws, the mode stays on and the next router tick can try again.
void DocumentRouter::EndStartupMode() {
  if (!m_startupMode)
    return;
  BugOutLog(2, kDocumentRouterSource, __LINE__, "CBarDoc::EndStartupMode");
  if (m_ports.windows)
    m_ports.windows->DestroyByTitle("QEL Startup");
  if (m_ports.frame) {
    m_ports.frame->RefileNotices();
    m_ports.frame->PostToFrame(kMsgNewExecutionReport, 0, 0);
  }
  if (m_hooks.startupEnded)
    m_hooks.startupEnded();
  m_startupMode = false;
}

void DocumentRouter::OnLogonTimer() {
  if (!m_fromServer)
    return;
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  if (m_fromServer->IsConnected()) {
    // During start-up the just-connected mark stays set, so quotes and book wait until start-up
    // mode has ended and the connection is over 3 seconds old.
    if (!m_startupMode && m_fromServer->IsJustConnected() &&
        now - m_fromServer->GetConnectedSince() > 3 * plat::kFileTimePerSecond) {
      m_fromServer->SetJustConnected(false);
      if (m_reconnectQuotes && m_fromServer->IsConnected() && !m_startupMode) {
        m_reconnectQuotes = false;
        if (m_hooks.connectQuoteServers)
          m_hooks.connectQuoteServers();
      }
      if (m_reconnectBook && m_fromServer->IsConnected() && !m_startupMode) {
        m_reconnectBook = false;
        LogonToBookRtr();
      }
    }
    return;
  }
  if (m_fromServer->IsDisconnected()) {
    // Cleared at once so that one loss closes the other sessions once; a prompt is considered on a
    // later tick at the earliest.
    m_fromServer->SetDisconnected(false);
    DisconnectAll(false);
    return;
  }
  if (m_promptInProgress)
    return;
  // A session aborted before its first message counts as a failed logon; after that message, an
  // abort does not prompt by this rule. The log-off rule needs more than 10 seconds: logged off at
  // 10:00:00, with ticks every 2 seconds, it prompts by about 10:00:12.
  const bool aborted =
      m_fromServer->WasAborted() && !m_intake.HasSeenFirstMessage() && m_logonAttempts < kMaxLogonAttempts;
  const bool loggedOff = !m_startupMode && m_logOffTime != 0 && now - m_logOffTime > 10 * plat::kFileTimePerSecond;
  if (aborted || loggedOff)
    PromptForLogon();
}

void DocumentRouter::PromptForLogon() {
  m_promptInProgress = true;
  // Uses up the log-off, so the same one does not lead to another prompt later.
  m_logOffTime = 0;
  ++m_logonAttempts;
  // The call that reaches the limit asks the frame to close the program instead of asking for a
  // logon: with a limit of 5, four calls ask and the fifth closes.
  if (m_logonAttempts >= kMaxLogonAttempts) {
    const std::string text = "Maximum number of logon attempts.  Please contact KTW for assistance.";
    BugOutLog(2, kDocumentRouterSource, __LINE__, "CBarDoc::OnTimer() %s", text.c_str());
    if (m_ports.notifier)
      m_ports.notifier->MessageBox(text, "QEL", plat::kMbOk);
    if (m_ports.frame)
      m_ports.frame->PostToFrame(kMsgCloseProgram, 0, 0);
    m_promptInProgress = false;
    return;
  }
  if (m_logonAttempts == 3 && m_ports.notifier) {
    const std::string text = "Please verify:\r\n1) Trader and Password (case sensitive)\r\n2) Branch\r\n3) System "
                             "date/time\r\nand try again\r\n\r\nPlease call our helpdesk at " +
                             m_settings.helpDeskPhone + " for further assistance.";
    BugOutLog(2, kDocumentRouterSource, __LINE__, "CBarDoc::OnTimer() %s", text.c_str());
    m_ports.notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconWarning);
  }
  while (true) {
    std::string trader = m_session.GetTraderName();
    std::string password;
    // Cancelling either line, or having no notifier, ends the prompting. With the count at 99, the
    // aborted rule in OnLogonTimer no longer applies for a limit up to 99, and a later log-off
    // then leads to the closing branch above.
    if (!m_ports.notifier || !m_ports.notifier->AskLine("QEL Logon", "Trader", trader) ||
        !m_ports.notifier->AskLine("QEL Logon", "Password", password)) {
      m_logonAttempts = 99;
      break;
    }
    // An empty answer asks for both again, starting from the trader the session holds and not from
    // the one just typed.
    if (trader.empty() || password.empty())
      continue;
    // Trader and password are stored before ConfigureRouterClient, which reads them from the
    // session and m_password. The old connection is closed first because the same client is opened
    // again.
    m_session.SetTraderName(trader);
    m_password = password;
    m_fromServer->Close();
    BugOutLog(2, kDocumentRouterSource, __LINE__,
              "CBarDoc::OnTimer() Logon to Router '%s' with QueToView '%s' Trader '%s'", m_settings.rtrMachine.c_str(),
              m_session.GetQueToView().c_str(), trader.c_str());
    ConfigureRouterClient();
    break;
  }
  m_promptInProgress = false;
}

} // namespace qel
