#pragma once
// The credit-limit session: made by its factory once the router is up and
// start-up is over, its customers (registered while the server is up), the
// script interface's order batch waiting for one group check, and the
// basket check's view of the session. It answers the credit-customer timer.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/document/CreditSessionBatchChecker.h"
#include "app/document/DocumentTimers.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class ApplierRole;
class DocumentTimersModule;
class RouterRole;
class SendRole;
class StationRole;

class CreditSessionModule final : public DocumentModule {
public:
  using Factory = std::function<std::unique_ptr<CreditLimitSession>()>;

  CreditSessionModule();
  const char *Name() const override { return "Credit session"; }
  void Connect(ModuleContext &context) override;
  // The session's thread goes before the router and the send path.
  void TearDown() override { Drop(); }

  void SetFactory(Factory factory) { m_factory = std::move(factory); }
  // Null while not connected.
  CreditLimitSession *Session() { return m_session.get(); }
  // Drops the session and makes a new one from the factory while the order
  // router is up and start-up is over.
  void Connect();
  void Drop();
  void RegisterCustomers();
  CreditCustomers &Customers() { return m_customers; }
  CreditCheckBatchQueue &Batch() { return m_batch; }
  // The basket check's view: whichever session is current when asked.
  BatchCreditChecker &BatchChecker() { return m_batchChecker; }
  void OnControlOverride(std::string_view text);
  // The session's verdict on one order (0 without a session).
  int CheckClientCreditLimit(const std::string &account, const std::string &side, int32_t quantity,
                             const std::string &symbol);
  // On the 250-ms tick.
  void TickBatch();

private:
  void OnCustomerTimer();

  RouterRole *m_router = nullptr;
  SendRole *m_send = nullptr;
  StationRole *m_station = nullptr;
  DocumentTimersModule *m_timers = nullptr;
  Factory m_factory;
  std::unique_ptr<CreditLimitSession> m_session;
  CreditCustomers m_customers;
  CreditCheckBatchQueue m_batch;
  CreditSessionBatchChecker m_batchChecker;
};

} // namespace qel
