#pragma once
// The credit-limit session: made by its factory once the router is up and
// start-up is over, its customers (registered while the server is up), the
// script interface's order batch waiting for one group check, and the
// basket check's view of the session. It answers the credit-customer timer
// and rides on the quote connection: connected after the quote feeds,
// dropped while they close.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/marketdata/QuoteFeedHooks.h"
#include "app/positions/CreditSessionBatchChecker.h"
#include "app/positions/CreditSessionLink.h"
#include "app/positions/CreditSessionQueues.h"
#include "app/positions/SessionCreditLinkView.h"

namespace qel {

class ApplierRole;
class NoticePane;
class VisibleRowsRefresh;
class RouterRole;
class SendRole;
class StationFactsRole;
struct DocumentSettings;

class CreditSessionModule final : public DocumentModule, public CreditSessionLink, QuoteConnectionFollower {
public:
  using Factory = std::function<std::unique_ptr<CreditLimitSession>()>;

  // settings: the credit-limit machines (not owned; the document's value).
  explicit CreditSessionModule(const DocumentSettings &settings);
  const char *Name() const override { return "Credit session"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  // The session's thread goes before the router and the send path.
  void TearDown() override { Drop(); }

  // The credit-limit session, made by the factory once the router is up and
  // start-up is over (none without a factory).
  void SetFactory(Factory factory) { m_factory = std::move(factory); }
  // A processor with the trader's logon, the three credit-limit machines and
  // the station's quote client; not yet connected.
  std::unique_ptr<CreditLimitSession> MakeProcessor();
  // From now on the session is the credit-limit processor, made afresh each
  // time the server is connected.
  void UseProcessor();
  // Null while not connected.
  CreditLimitSession *Session() override { return m_session.get(); }
  // A session its host made and connects itself (a station whose credit
  // link is run outside the document); the next Connect or Drop replaces it.
  void AdoptSession(std::unique_ptr<CreditLimitSession> session) {
    Drop();
    m_session = std::move(session);
  }
  // Drops the session and makes a new one from the factory while the order
  // router is up and start-up is over.
  void Connect();
  void Drop();
  void RegisterCustomers();
  // An account the station learns (from the router, the settings or an
  // order): registered with the server at once while it is up, so that its
  // data is there for the account's first check; else at the timer.
  void AddCustomer(const std::string &account) override;
  CreditCustomers &Customers() { return m_customers; }
  CreditCheckBatchQueue &Batch() { return m_batch; }
  // The document's one report of a refusal by the credit-server gate, for
  // the batch (set by the module that owns the gate, connected later).
  void SetRefusalReport(std::function<void(const std::string &text)> report) override {
    m_reportRefusal = std::move(report);
  }
  void SetCreditWarningPercent(int percent) override;
  // The basket check's view: whichever session is current when asked.
  BatchCreditChecker &BatchChecker() { return m_batchChecker; }
  void OnControlOverride(std::string_view text);
  // The session's verdict on one order (0 without a session).
  int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                             const std::string &symbol) override;
  // On the 250-ms tick.
  void TickBatch();

private:
  void OnCustomerTimer();
  // --- QuoteConnectionFollower
  void OnQuotesConnected() override { Connect(); }
  void OnQuotesDisconnected() override { Drop(); }

  const DocumentSettings &m_settings;
  RouterRole *m_router = nullptr;
  SendRole *m_send = nullptr;
  StationFactsRole *m_station = nullptr;
  VisibleRowsRefresh *m_timers = nullptr;
  NoticePane *m_notices = nullptr;
  Factory m_factory;
  std::unique_ptr<CreditLimitSession> m_session;
  CreditCustomers m_customers;
  CreditCheckBatchQueue m_batch;
  CreditSessionBatchChecker m_batchChecker;
  // What the windows read of the link.
  SessionCreditLinkView m_linkView;
  std::function<void(const std::string &text)> m_reportRefusal;
};

} // namespace qel
