#pragma once
// Baskets: the send, change and back-out of a basket through the basket
// senders, which share the send path, the order commands and the basket
// credit check (the credit-limit processor's server form while its session is
// up, else the local form); and the document's basket engine, made at the
// start-up steps "BasketTemplates", "Baskets" (with the files folder),
// "Baskets.NumberOfPreviousDaysToShow", "StreamingQuoteTemplates" and
// "StreamingQuotes", and let go at their ".Close" steps. The module hands the
// engine to the order-update fan-out (basket orders), the order messages
// (basket ids), the appliers (basket account changes and the streaming
// quotes' orders) and the senders (the current basket and template), adds
// the "<BASKET " row and writes changed bench files on the document's 250-ms
// timer.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"

namespace qel {

class AppliersModule;
class CustomersModule;
class DocumentBaskets;
class OrderMessagesModule;
class OrderUpdateSlots;
class SendRole;

class BasketsModule final : public DocumentModule {
public:
  explicit BasketsModule(BasketSendSettings settings);
  ~BasketsModule() override;
  BasketsModule(const BasketsModule &) = delete;
  BasketsModule &operator=(const BasketsModule &) = delete;
  const char *Name() const override { return "Baskets"; }
  void Connect(ModuleContext &context) override;
  void OnStep(std::string_view step, std::string_view value) override;
  void TearDown() override;

  BasketSends &Sends() { return *m_sends; }
  // Null before the module is connected.
  DocumentBaskets *Engine() { return m_engine.get(); }
  // The credit check of a whole basket before any of its orders leaves.
  BasketCreditVerdict CheckCredit(const dov::CreditCheckBatch &batch, const std::string &account, uint32_t extraFlags,
                                  BasketCreditCaller caller);
  // Not owned; null: the local form.
  void SetBatchCreditChecker(BatchCreditChecker *checker) { m_batchCredit = checker; }

private:
  void MakeEngine(ModuleContext &context);
  // Hands the engine's ports to the modules that reach the baskets, or
  // takes back those still handed (off).
  void InstallPorts(bool on);

  const BasketSendSettings m_settings;
  SendRole *m_send = nullptr;
  BatchCreditChecker *m_batchCredit = nullptr;
  std::optional<BasketSends> m_sends;
  // The modules connected before this one; they outlive it.
  OrderUpdateSlots *m_slots = nullptr;
  OrderMessagesModule *m_messages = nullptr;
  CustomersModule *m_customers = nullptr;
  AppliersModule *m_appliers = nullptr;
  // The settings file's "Basket" section and the streaming quotes' sections.
  IniBasketSettings m_basketSettings;
  IniStreamingQuoteTemplateSettings m_quoteSettings;
  std::unique_ptr<DocumentBaskets> m_engine;
  bool m_tornDown = false;
};

} // namespace qel
