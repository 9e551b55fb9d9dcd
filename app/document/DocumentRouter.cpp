#include "app/document/DocumentRouter.h"

#include "app/document/UserSession.h"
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

const char *const kSource = "app\\document\\DocumentRouter";

constexpr plat::FileTime kOneSecond = 10'000'000;

} // namespace

DocumentRouter::DocumentRouter(UserSession &session, RouterAppliers &appliers, dov::SessionRegistry &registry,
                               CDataFileStore *store, std::string inFlightPath)
    : session_(session), registry_(registry), printedTickets_(store), trace_(store), inFlight_(std::move(inFlightPath)),
      intake_(*this, appliers, trace_, inFlight_) {}

DocumentRouter::~DocumentRouter() {
  plat::MessageLoop *loop = plat::GetLoop();
  bookServer_.reset();
  fromServer_.reset();
  if (loop != nullptr) {
    for (plat::WindowId window : {orderWindow_, bookWindow_, timerWindow_}) {
      if (window != 0)
        loop->DestroyWindow(window);
    }
  }
}

void DocumentRouter::SetPorts(const DocumentPorts &ports) {
  ports_ = ports;
  intake_.SetPorts(ports);
}

void DocumentRouter::ApplySettings(const RouterSettings &settings) {
  settings_ = settings;
  settings_.sendMsgToggle = std::min(settings_.sendMsgToggle, 5);
  reconnectBook_ = settings_.useBookQueue && !settings_.bookQueue.empty();
  intake_.SetAsyncMsgProcessing(settings_.asyncMsgProcessing);
  trace_.SetEnabled(settings_.insertPrinterTickets && printedTickets_ != nullptr && printedTickets_->IsOpen());
  settingsApplied_ = true;
  intake_.LoadSkipLists(settings_.skipMessage, settings_.skipMessageToday, settings_.bookSkipMessage,
                        settings_.bookSkipMessageToday);
}

std::string DocumentRouter::GetStationId() const { return session_.GetStationId(); }
std::string DocumentRouter::GetBranch() const { return session_.GetBranch(); }
std::string DocumentRouter::GetTraderName() const { return session_.GetTraderName(); }
std::string DocumentRouter::GetQueToView() const { return session_.GetQueToView(); }
int64_t DocumentRouter::GetCurrentTimeSkew() const { return session_.GetClockSkew(); }

void DocumentRouter::WriteRouterSetting(const std::string &key, const std::string &value) {
  if (hooks_.writeRouterSetting)
    hooks_.writeRouterSetting(key, value);
}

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
  return loop->CreateWindow(
      [this, client, orderRouter](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam l) -> plat::LResult {
        // The client may have been replaced since the message was posted.
        const bool current = orderRouter ? client == fromServer_.get() : client == bookServer_.get();
        if (!current)
          return 0;
        if (message == dov::SockFlop::kSocketMessage)
          return client->OnSocketEvent(w, l);
        if (message == dov::SockFlop::kHostLookupMessage)
          return client->OnHostLookup(w, l);
        if (message == dov::SockFlop::kServiceLookupMessage)
          return client->OnServiceLookup(w, l);
        if (message == dov::SockFlop::kServerSwitchedMessage && orderRouter)
          fromServer_->SetRouterChanged(true);
        return 0;
      },
      orderRouter ? "QelOrderRouter" : "QelBookRouter");
}

CFromServer &DocumentRouter::CreateOrderRouterClient() {
  if (fromServer_) {
    fromServer_->Shutdown();
    fromServer_.reset();
  }
  fromServer_ = std::make_unique<CFromServer>(registry_, this);
  if (plat::GetLoop() != nullptr) {
    if (orderWindow_ != 0)
      plat::GetLoop()->DestroyWindow(orderWindow_);
    orderWindow_ = MakeClientWindow(fromServer_.get(), true);
  }
  fromServer_->Initialize(orderWindow_);
  fromServer_->SetEncipheredUserId(true);
  if (startTime_ == 0)
    startTime_ = dov::GetLocalNewYorkFileTime();
  return *fromServer_;
}

void DocumentRouter::ConfigureRouterClient() {
  if (!fromServer_)
    return;
  const std::string user = session_.GetTraderName() + "_" + session_.GetBranch();
  encryptedUser_ = EncryptLogonText(user);
  // The whole text: a cut one could never match the router's.
  encryptedPassword_ = EncryptLogonText(password_);
  const bool oldProtocol = UseOldProtocol();
  if (firstConfiguration_) {
    // The servers are known only once initialisation has asked for them.
    if (!settings_.backupRtrMachine.empty())
      fromServer_->SetBackUpServer(settings_.backupRtrMachine.c_str());
    if (!settings_.backupRtrMachine2.empty())
      fromServer_->SetSecondaryBackUpServer(settings_.backupRtrMachine2.c_str());
    // Each message is acknowledged once the document has applied it.
    if (settings_.asyncMsgProcessing)
      fromServer_->DeferOk();
    fromServer_->EnableLargeMsgSupport();
    const int toggle = std::min(settings_.sendMsgToggle, 5);
    if (toggle > 0)
      fromServer_->SetSendMsgWindowSize(toggle);
    firstConfiguration_ = false;
  }
  // The session refuses a logon text longer than its field rather than cut
  // it (the router would refuse the cut one for ever): tell the trader why.
  const bool userFits = dov::FlipFlop::FitsLogonField(encryptedUser_);
  if (!userFits || !dov::FlipFlop::FitsLogonField(encryptedPassword_)) {
    const std::string text = LogonTooLongText(userFits);
    BugOutLog(1, kSource, __LINE__, "CBarDoc::ConfigureRouterClient() %s", text.c_str());
    if (ports_.notifier)
      ports_.notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError);
    return;
  }
  fromServer_->open(settings_.rtrMachine.c_str(), settings_.routerPortOffset, session_.GetQueToView().c_str(),
                    encryptedUser_.c_str(), encryptedPassword_.c_str(), oldProtocol);
}

size_t DocumentRouter::LongestLogonText() {
  // The enciphered length grows with the plain length only.
  size_t n = dov::FlipFlop::kIdLength;
  while (n > 0 && !dov::FlipFlop::FitsLogonField(EncryptLogonText(std::string(n, 'x'))))
    --n;
  return n;
}

std::string DocumentRouter::LogonTooLongText(bool userFits) {
  const std::string limit = std::to_string(LongestLogonText());
  if (!userFits)
    return "Trader and branch are too long for the order router logon: together they may have at most " +
           std::to_string(LongestLogonText() - 1) + " characters.";
  return "The password is too long for the order router logon: it may have at most " + limit +
         " characters. Please use a shorter password.";
}

void DocumentRouter::LogonToBookRtr() {
  if (!settings_.useBookQueue || settings_.bookQueue.empty())
    return;
  const std::string encryptedUser = EncryptLogonText(session_.GetTraderName() + "_" + session_.GetBranch());
  const bool oldProtocol = UseOldProtocol();
  if (bookServer_) {
    bookServer_->Close();
    bookServer_->Shutdown();
    bookServer_.reset();
  }
  bookServer_ = std::make_unique<CBookServer>(registry_, this);
  if (plat::GetLoop() != nullptr) {
    if (bookWindow_ != 0)
      plat::GetLoop()->DestroyWindow(bookWindow_);
    bookWindow_ = MakeClientWindow(bookServer_.get(), false);
  }
  bookServer_->Initialize(bookWindow_);
  bookServer_->SetEncipheredUserId(true);
  if (!settings_.backupRtrMachine.empty())
    bookServer_->SetBackUpServer(settings_.backupRtrMachine.c_str());
  if (!settings_.backupRtrMachine2.empty())
    bookServer_->SetSecondaryBackUpServer(settings_.backupRtrMachine2.c_str());
  BugOutLog(2, kSource, __LINE__,
            "CBarDoc::LogonToBookRtr: Logon to QelBook Router '%s' with QueToView '%s' Trader '%s'",
            settings_.rtrMachine.c_str(), settings_.bookQueue.c_str(), session_.GetTraderName().c_str());
  if (firstBookLogon_) {
    bookServer_->EnableLargeMsgSupport();
    firstBookLogon_ = false;
  }
  bookServer_->open(settings_.rtrMachine.c_str(), settings_.routerPortOffset, settings_.bookQueue.c_str(),
                    encryptedUser.c_str(), encryptedPassword_.c_str(), oldProtocol);
}

void DocumentRouter::DisconnectAll(bool logOffOrderRouter) {
  if (logOffOrderRouter && fromServer_ && fromServer_->IsConnected())
    fromServer_->Close();
  if (bookServer_ && bookServer_->IsConnected())
    bookServer_->Close();
  if (hooks_.disconnectQuotes)
    hooks_.disconnectQuotes();
  reconnectQuotes_ = true;
  reconnectBook_ = settings_.useBookQueue && !settings_.bookQueue.empty();
}

bool DocumentRouter::TakeRouterChanged(std::string &server) {
  if (!fromServer_ || !fromServer_->IsRouterChanged())
    return false;
  fromServer_->SetRouterChanged(false);
  server = fromServer_->GetHost();
  return true;
}

int DocumentRouter::SendToRouter(const char *destination, char type, const std::string &text) {
  if (!fromServer_)
    return dov::RouterClient::kNotConnected;
  return fromServer_->SendMsg(destination, type, text.c_str());
}

void DocumentRouter::OnLoggedOff() { logOffTime_ = dov::GetLocalNewYorkFileTime(); }

bool DocumentRouter::TakeSettingsWriteFailure() {
  const bool failed = settingsWriteFailed_;
  settingsWriteFailed_ = false;
  return failed;
}

std::string DocumentRouter::BuildIdText() {
  std::string text;
  const std::string ini = dov::GetIniPath();
  dov::QelID::MakeLogonIdText("Qel2000", session_.GetTraderName().c_str(), text, 254, ini.c_str(),
                              session_.GetBranch().c_str());
  return text;
}

void DocumentRouter::OnRouterClosedSession(const std::string &text) {
  if (IsClosing())
    return;
  if (ports_.notifier && !ports_.notifier->IsTitleOpen("QEL Log Off"))
    ports_.notifier->ShowModelessBox(text, "QEL Log Off", plat::kMbOk | plat::kMbIconError);
  logOffTime_ = dov::GetLocalNewYorkFileTime();
}

void DocumentRouter::OnRouterConnected() { logOffTime_ = 0; }

void DocumentRouter::OnData(std::string_view body, const dov::RouterMessageHeader &header, const std::string &key) {
  intake_.OnData(body, header, key);
  // Without a main frame to take the acknowledgement message, the document
  // acknowledges itself once the message is applied.
  if (settings_.asyncMsgProcessing && ports_.frame == nullptr)
    AckRouterMessage();
}

void DocumentRouter::AckRouterMessage() {
  if (fromServer_ && fromServer_->IsDeferMode())
    fromServer_->AckDeferredMsg();
}

void DocumentRouter::OnBookData(std::string_view body, const dov::RouterMessageHeader &header) {
  intake_.OnBookData(body, header);
}

plat::WindowId DocumentRouter::EnsureTimerWindow() {
  plat::MessageLoop *loop = plat::GetLoop();
  if (loop == nullptr)
    return 0;
  if (timerWindow_ == 0) {
    timerWindow_ = loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam w, plat::LParam) -> plat::LResult {
          if (message == plat::kWmTimer)
            OnTimer(static_cast<uintptr_t>(w));
          return 0;
        },
        "QelDocumentTimers");
  }
  return timerWindow_;
}

void DocumentRouter::StartTimers() {
  plat::MessageLoop *loop = plat::GetLoop();
  if (EnsureTimerWindow() == 0)
    return;
  loop->SetTimer(timerWindow_, kRouterTimer, 250);
  loop->SetTimer(timerWindow_, kLogonTimer, 2000);
  loop->SetTimer(timerWindow_, kParentOrderTimer, 5000);
  loop->SetTimer(timerWindow_, kTimedCancelTimer, 1000);
  loop->SetTimer(timerWindow_, kBlotterTimer, 500);
  loop->SetTimer(timerWindow_, kUnackedOrderTimer, unackedPeriod_);
  loop->SetTimer(timerWindow_, kCreditCustomerTimer, 2000);
}

void DocumentRouter::ArmTimer(uintptr_t id, uint32_t periodMs) {
  if (EnsureTimerWindow() != 0)
    plat::GetLoop()->SetTimer(timerWindow_, id, periodMs);
}

void DocumentRouter::StopTimer(uintptr_t id) {
  if (plat::MessageLoop *loop = plat::GetLoop(); loop && timerWindow_ != 0)
    loop->KillTimer(timerWindow_, id);
}

void DocumentRouter::OnTimer(uintptr_t id) {
  try {
    if (id == kRouterTimer)
      OnRouterTimer();
    else if (id == kLogonTimer)
      OnLogonTimer();
    else if (id == kParentOrderTimer && hooks_.parentOrderRequests)
      hooks_.parentOrderRequests();
    else if (id >= kRouterTimer && id <= kCreditCustomerTimer && documentTimer_)
      documentTimer_(id);
  } catch (...) {
    BugOutLog(4, kSource, __LINE__, "CBarDoc::OnTimer() !!!Catch In OnTimer()!!!");
  }
}

void DocumentRouter::OnRouterTimer() {
  if (fromServer_)
    fromServer_->OnTimer();
  if (bookServer_)
    bookServer_->OnTimer();
  if (hooks_.securitiesTick)
    hooks_.securitiesTick();
  if (creditBatchTick_)
    creditBatchTick_();
  if (!startupMode_)
    return;
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  const plat::FileTime last = intake_.GetLastMessageTime();
  const bool nothingCame = last == 0 && now - startTime_ > 15 * kOneSecond;
  // The last message time is New York time with the server correction; the
  // gap is measured on the same clock.
  const plat::FileTime lastGap = dov::GetNewYorkTimeAsFileTime() - last;
  const bool caughtUp = last != 0 && lastGap > 5 * kOneSecond && fromServer_ && fromServer_->IsLive();
  if (!nothingCame && !caughtUp)
    return;
  plat::SystemTime at{};
  plat::FileTimeToSystemTime(last, at);
  BugOutLog(2, kSource, __LINE__,
            "CBarDoc::OnTimer() We're caught up, end startup mode.  Last time %d:%d:%d, since startup %f seconds, "
            "since last message %f seconds",
            at.wHour, at.wMinute, at.wSecond, static_cast<double>(now - startTime_) / kOneSecond,
            last == 0 ? 0.0 : static_cast<double>(lastGap) / kOneSecond);
  EndStartupMode();
}

void DocumentRouter::EndStartupMode() {
  if (!startupMode_)
    return;
  BugOutLog(2, kSource, __LINE__, "CBarDoc::EndStartupMode");
  if (ports_.windows)
    ports_.windows->DestroyByTitle("QEL Startup");
  if (ports_.frame)
    ports_.frame->PostToFrame(kMsgNewExecutionReport, 0, 0);
  if (hooks_.startupEnded)
    hooks_.startupEnded();
  startupMode_ = false;
}

void DocumentRouter::OnLogonTimer() {
  if (!fromServer_)
    return;
  const plat::FileTime now = dov::GetLocalNewYorkFileTime();
  if (fromServer_->IsConnected()) {
    if (!startupMode_ && fromServer_->IsJustConnected() && now - fromServer_->GetConnectedSince() > 3 * kOneSecond) {
      fromServer_->SetJustConnected(false);
      if (reconnectQuotes_ && fromServer_->IsConnected() && !startupMode_) {
        reconnectQuotes_ = false;
        if (hooks_.connectQuoteServers)
          hooks_.connectQuoteServers();
      }
      if (reconnectBook_ && fromServer_->IsConnected() && !startupMode_) {
        reconnectBook_ = false;
        LogonToBookRtr();
      }
    }
    return;
  }
  if (fromServer_->IsDisconnected()) {
    fromServer_->SetDisconnected(false);
    DisconnectAll(false);
    return;
  }
  if (promptInProgress_)
    return;
  const bool aborted =
      fromServer_->WasAborted() && !intake_.HasSeenFirstMessage() && logonAttempts_ < kMaxLogonAttempts;
  const bool loggedOff = !startupMode_ && logOffTime_ != 0 && now - logOffTime_ > 10 * kOneSecond;
  if (aborted || loggedOff)
    PromptForLogon();
}

void DocumentRouter::PromptForLogon() {
  promptInProgress_ = true;
  logOffTime_ = 0;
  ++logonAttempts_;
  if (logonAttempts_ >= kMaxLogonAttempts) {
    const std::string text = "Maximum number of logon attempts.  Please contact KTW for assistance.";
    BugOutLog(2, kSource, __LINE__, "CBarDoc::OnTimer() %s", text.c_str());
    if (ports_.notifier)
      ports_.notifier->MessageBox(text, "QEL", plat::kMbOk);
    if (ports_.frame)
      ports_.frame->PostToFrame(kMsgCloseProgram, 0, 0);
    promptInProgress_ = false;
    return;
  }
  if (logonAttempts_ == 3 && ports_.notifier) {
    const std::string text = "Please verify:\r\n1) Trader and Password (case sensitive)\r\n2) Branch\r\n3) System "
                             "date/time\r\nand try again\r\n\r\nPlease call our helpdesk at " +
                             settings_.helpDeskPhone + " for further assistance.";
    BugOutLog(2, kSource, __LINE__, "CBarDoc::OnTimer() %s", text.c_str());
    ports_.notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconWarning);
  }
  while (true) {
    std::string trader = session_.GetTraderName();
    std::string password;
    if (!ports_.notifier || !ports_.notifier->AskLine("QEL Logon", "Trader", trader) ||
        !ports_.notifier->AskLine("QEL Logon", "Password", password)) {
      logonAttempts_ = 99;
      break;
    }
    if (trader.empty() || password.empty())
      continue;
    session_.SetTraderName(trader);
    password_ = password;
    fromServer_->Close();
    BugOutLog(2, kSource, __LINE__, "CBarDoc::OnTimer() Logon to Router '%s' with QueToView '%s' Trader '%s'",
              settings_.rtrMachine.c_str(), session_.GetQueToView().c_str(), trader.c_str());
    ConfigureRouterClient();
    break;
  }
  promptInProgress_ = false;
}

} // namespace qel
