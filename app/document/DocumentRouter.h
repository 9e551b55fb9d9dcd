#pragma once
// The document's side of its two routers: the order router and desk book
// router clients, their logon, the intake of every message they deliver, the
// message store, start-up mode and the timer duties that watch the
// sessions. The document owns one and forwards its router operations here.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/document/DocumentPorts.h"
#include "app/document/FromServer.h"
#include "app/document/InFlightKey.h"
#include "app/document/RouterIntake.h"
#include "app/foundation/DataFileStore.h"
#include "app/orders/appliers/OrderRouterSession.h"
#include "app/orders/appliers/RouterTraceStore.h"
#include "app/orders/transmission/OrderRouterLink.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/session/SessionRegistry.h"

namespace qel {

class UserSession;

// The router settings, as the document's settings table reads them.
struct RouterSettings {
  std::string rtrMachine;        // "Rir"/"RTR_MACHINE"
  std::string backupRtrMachine;  // "Rir"/"BACKUP_RTR_MACHINE"
  std::string backupRtrMachine2; // "Rir"/"BACKUP_RTR_MACHINE_2"
  int routerPortOffset = 0;      // from "Router"/"OrderRtrPortNumber"
  bool useBookQueue = false;     // "Rir"/"UseBookQueue"
  std::string bookQueue;         // "Rir"/"BookQueue"
  int flipTimeOut = 0;           // "Router"/"FlipTimeOut": 42 speaks the oldest protocol
  int sendMsgToggle = 1;         // "Router"/"SendMsgToggle", 0..5
  bool asyncMsgProcessing = false;
  bool insertPrinterTickets = false;
  int64_t timeSkew = -1; // "Rir"/"TimeSkew", 100-ns units, -1 unknown
  std::string skipMessage, skipMessageToday, bookSkipMessage, bookSkipMessageToday;
  std::string helpDeskPhone;
};

// What the router side asks of the rest of the document; every member may
// stay empty until its area exists.
struct RouterDocumentHooks {
  std::function<void()> connectQuoteServers; // quote processors and credit session
  std::function<void()> disconnectQuotes;    // close quote and credit sessions
  std::function<void()> startupEnded;        // blotter, notices, P/L, pairs refresh
  std::function<void(const std::string &key, const std::string &value)> writeRouterSetting;
  std::function<bool()> isClosing;
  std::function<void()> parentOrderRequests; // the waiting parent-order change requests
  std::function<void()> securitiesTick;      // the securities collection's 250-ms step
  std::function<void()> logon;               // once: the order router first connected
};

class DocumentRouter : public RouterIntakeHost, public RouterClientOwner, public OrderRouterSession {
public:
  static constexpr uintptr_t kRouterTimer = 109;
  static constexpr uintptr_t kParentOrderTimer = 122;
  static constexpr uintptr_t kLogonTimer = 126;
  static constexpr uintptr_t kTimedCancelTimer = 112;
  static constexpr uintptr_t kBlotterTimer = 121;
  static constexpr uintptr_t kUnackedOrderTimer = 124;
  static constexpr uintptr_t kCreditCustomerTimer = 127;
  static constexpr int kMaxLogonAttempts = 6;
  static constexpr int kOldProtocolFlipTimeOut = 42;

  // elements: the element rows of the document's modules; store: the
  // document's message store (null: nothing is stored).
  DocumentRouter(UserSession &session, RouterAppliers &appliers, const RouterElementTable &elements,
                 dov::SessionRegistry &registry, CDataFileStore *store,
                 std::string inFlightPath = InFlightKey::DefaultPath());
  ~DocumentRouter() override;
  DocumentRouter(const DocumentRouter &) = delete;
  DocumentRouter &operator=(const DocumentRouter &) = delete;

  void SetPorts(const DocumentPorts &ports);
  // The document's message store, opened after the router is made (null:
  // nothing is stored).
  void SetPrintedTickets(CDataFileStore *store) {
    m_printedTickets = store;
    m_trace.SetStore(store);
  }
  // Frees the router clients and the router windows (teardown; idempotent).
  // The clients are closed first by their owner.
  void ReleaseSessions();
  void SetAppliers(RouterAppliers &appliers) { m_intake.SetAppliers(appliers); }
  void SetHooks(RouterDocumentHooks hooks) { m_hooks = std::move(hooks); }
  void SetParentOrderRequests(std::function<void()> tick) override { m_hooks.parentOrderRequests = std::move(tick); }
  // The document's other timers (112, 121, 123, 124, 127, and 109 after the
  // router's own work on it), and the batch of orders waiting for a group
  // credit check on the 250-ms tick.
  void SetDocumentTimers(std::function<void(uintptr_t id)> documentTimer, std::function<void()> creditBatchTick) {
    m_documentTimer = std::move(documentTimer);
    m_creditBatchTick = std::move(creditBatchTick);
  }
  // Applies the settings: storing, asynchronous acknowledgement, skip lists
  // and the key a crash left behind.
  void ApplySettings(const RouterSettings &settings);
  const RouterSettings &Settings() const { return m_settings; }
  bool HasSettings() const { return m_settingsApplied; }
  // The password of the next logon; kept only in memory.
  void SetPassword(std::string password) { m_password = std::move(password); }
  const std::string &GetPassword() const { return m_password; }
  void SetSettingsWriteFailed() { m_settingsWriteFailed = true; }

  // Creates the order router client with its servers (not yet connected).
  CFromServer &CreateOrderRouterClient();
  // Encrypts the logon texts and opens the order router session.
  void ConfigureRouterClient();
  // Creates the desk book router client (freeing an earlier one) and opens
  // its session, when the station works a desk book.
  void LogonToBookRtr();
  void DisconnectAll(bool logOffOrderRouter) override;
  // Arms the document's timers 109 and 126 on the router window (the main
  // frame forwards them instead when it exists).
  void StartTimers();
  void OnTimer(uintptr_t id);
  // Arms or stops one of the document's timers on the router window.
  void ArmTimer(uintptr_t id, uint32_t periodMs);
  void StopTimer(uintptr_t id);
  // The unacknowledged-order watchdog's period ("UnackedOrdersTemp"
  // "TimerInterval").
  void SetUnackedTimerPeriod(uint32_t periodMs) { m_unackedPeriod = periodMs; }

  bool IsStartupMode() const override { return m_startupMode; }
  void EndStartupMode() override;
  void SetStartTime(plat::FileTime start) { m_startTime = start; }

  void OnData(std::string_view body, const dov::RouterMessageHeader &header, const std::string &key) override;
  void OnBookData(std::string_view body, const dov::RouterMessageHeader &header) override;
  // The main frame's answer to the acknowledgement message: the order router
  // may send the next message.
  void AckRouterMessage();

  // Each router link's one door, made with the link: every message to the
  // order router (over the link a test set, else the order router client)
  // and to the desk book router leaves through these.
  RouterOutbox &Outbox() override { return m_orderOutbox; }
  RouterOutbox &BookOutbox() { return m_bookOutbox; }
  // The order-router session (not owned; null: the order router client).
  void SetOrderLink(OrderRouterLink *link) { m_orderLinkSet = link; }
  OrderRouterLink *OrderLinkSet() const { return m_orderLinkSet; }

  RouterIntake &Intake() { return m_intake; }
  RouterTraceStore &TraceStore() override { return m_trace; }
  CFromServer *FromServer() { return m_fromServer.get(); }
  dov::RouterClient *Client() override { return m_fromServer.get(); }
  CBookServer *BookServer() { return m_bookServer.get(); }
  int GetLogonAttempts() const { return m_logonAttempts; }
  plat::FileTime GetLogOffTime() const { return m_logOffTime; }
  bool IsReconnectQuotes() const { return m_reconnectQuotes; }
  bool IsReconnectBook() const { return m_reconnectBook; }
  // The encrypted texts of the latest order router logon.
  const std::string &GetEncryptedUser() const { return m_encryptedUser; }
  const std::string &GetEncryptedPassword() const { return m_encryptedPassword; }

  // Id-1 text of a logon text under the logon key; empty when the cipher
  // cannot be made ready.
  static std::string EncryptLogonText(const std::string &plain);
  // The longest logon text whose enciphered form fits the SIGNON field, and
  // the trader's message when the user or the password is longer.
  static size_t LongestLogonText();
  static std::string LogonTooLongText(bool userFits);

private:
  // RouterIntakeHost
  std::string GetStationId() const override;
  std::string GetBranch() const override;
  std::string GetTraderName() const override;
  std::string GetQueToView() const override;
  int64_t GetStoredTimeSkew() const override { return m_settings.timeSkew; }
  int64_t GetCurrentTimeSkew() const override;
  bool IsReplayingJournal() const override { return m_fromServer && !m_fromServer->IsLive(); }
  bool TakeRouterChanged(std::string &server) override;
  int ReportServerChange(const RouterServerChange &change) override { return m_orderOutbox.ServerChange(change); }
  void OnLoggedOff() override;
  bool IsClosing() const override { return m_hooks.isClosing && m_hooks.isClosing(); }
  std::string GetHelpDeskPhone() const override { return m_settings.helpDeskPhone; }
  void WriteRouterSetting(const std::string &key, const std::string &value) override;
  // RouterClientOwner
  bool TakeSettingsWriteFailure() override;
  RouterIdentity Identity() override;
  void OnRouterClosedSession(const std::string &text) override;
  void OnRouterConnected() override;

  OrderRouterLink *CurrentOrderLink();
  OrderRouterLink *CurrentBookLink();
  plat::WindowId MakeClientWindow(dov::RouterClient *client, bool orderRouter);
  void OnRouterTimer();
  void OnLogonTimer();
  void PromptForLogon();
  bool UseOldProtocol() const { return m_settings.flipTimeOut == kOldProtocolFlipTimeOut; }

  UserSession &m_session;
  dov::SessionRegistry &m_registry;
  DocumentPorts m_ports;
  RouterDocumentHooks m_hooks;
  std::function<void(uintptr_t id)> m_documentTimer;
  std::function<void()> m_creditBatchTick;
  RouterSettings m_settings;
  CDataFileStore *m_printedTickets;
  bool m_settingsApplied = false;
  RouterTraceStore m_trace;
  InFlightKey m_inFlight;
  RouterIntake m_intake;
  std::unique_ptr<CFromServer> m_fromServer;
  std::unique_ptr<CBookServer> m_bookServer;
  // The links over the clients, made with each client.
  std::unique_ptr<RouterClientLink> m_orderClientLink;
  std::unique_ptr<RouterClientLink> m_bookClientLink;
  OrderRouterLink *m_orderLinkSet = nullptr;
  RouterOutbox m_orderOutbox{[this] { return CurrentOrderLink(); }};
  RouterOutbox m_bookOutbox{[this] { return CurrentBookLink(); }};
  plat::WindowId m_orderWindow = 0;
  plat::WindowId m_bookWindow = 0;
  plat::WindowId m_timerWindow = 0;

  std::string m_password;
  std::string m_encryptedUser;
  std::string m_encryptedPassword;
  bool m_firstConfiguration = true;
  bool m_firstBookLogon = true;
  bool m_settingsWriteFailed = false;

  bool m_startupMode = true;
  plat::FileTime m_startTime = 0;
  bool m_reconnectQuotes = true;
  bool m_reconnectBook = false;
  bool m_promptInProgress = false;
  int m_logonAttempts = 1;
  uint32_t m_unackedPeriod = 30011;
  plat::WindowId EnsureTimerWindow();
  plat::FileTime m_logOffTime = 0;
  bool m_loggedOn = false; // the modules heard of the logon
};

} // namespace qel
