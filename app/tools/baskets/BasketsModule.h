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
// timer. It makes the streaming quotes desks and their basket order boxes
// over the document (the desks' floating orders go to the conditional
// orders' manager) and keeps the list of open desks.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/foundation/DocumentModule.h"
#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketOrderCommand.h"
#include "app/tools/baskets/DayBasketsSource.h"
#include "app/tools/baskets/DocumentBasketOrderStation.h"
#include "app/tools/baskets/DocumentStreamingDesk.h"
#include "app/tools/baskets/QuickBasketSend.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/baskets/StreamingDeskSource.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"

namespace qel {

class ApplierSlots;
class OrderAppliers;
class ConditionalOrderManager;
class GroupAccountsBook;
class DocumentBaskets;
class GroupIdBooks;
class OrderUpdateSlots;
class SendRole;
class WindowOpener;

class BasketsModule final : public DocumentModule,
                            public BasketEngineSource,
                            public DayBasketsSource,
                            public BasketSendSource,
                            public StreamingDeskSource,
                            public BasketOrderCommand {
public:
  explicit BasketsModule(BasketSendSettings settings);
  ~BasketsModule() override;
  BasketsModule(const BasketsModule &) = delete;
  BasketsModule &operator=(const BasketsModule &) = delete;
  const char *Name() const override { return "Baskets"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void OnStartupStep(StartupStep step) override;
  void OnFilesStep(FilesStep step, const std::string &folder) override;
  void OnBenchDays(int days) override;
  void OnClose(ClosingPart part) override;
  void TearDown() override;

  BasketSends &Sends() { return *m_sends; }
  // Nothing before the module is connected.
  void DoBasketOrder() override {
    if (m_sends)
      m_sends->DoBasketOrder();
  }
  // Null before the module is connected.
  DocumentBaskets *Engine() override { return m_engine.get(); }
  BasketCollection *DayBaskets() override;
  void SetCurrentBasket(Basket *basket) override;
  // The credit check of a whole basket before any of its orders leaves.
  BasketCreditVerdict CheckCredit(const dov::CreditCheckBatch &batch, const std::string &account, uint32_t extraFlags,
                                  BasketCreditCaller caller);
  // Not owned; null: the local form.
  void SetBatchCreditChecker(BatchCreditChecker *checker) { m_batchCredit = checker; }

  // ---- the streaming quotes desks and their basket order boxes
  // The manager the desks' floating orders go to, asked at each use (its
  // module is made after this one and goes before it).
  void SetConditionalOrders(std::function<ConditionalOrderManager *()> manager) {
    m_conditionalOrders = std::move(manager);
  }
  // A desk of the template for its window to open (OnInitDialog) and list;
  // null while the document has no streaming quote register or templates.
  // The prompts are the window's and outlive the desk.
  std::unique_ptr<StreamingQuotesDesk> MakeDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                StreamingQuotesDeskPrompts &prompts, std::string totalsCurrency = {});
  // MakeDesk, opened on its window and listed with the open desks.
  std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                StreamingQuotesDeskPrompts &prompts, plat::WindowId window) override;
  // The basket order box of a desk of the template, over the day's baskets
  // and the neutralize lists; null without a collection. It goes with its
  // desk's window, before the document's teardown.
  std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                        StreamingBasketOrderPrompts &prompts) override;
  // Where the boxes' neutralize exports file their lists (the document's
  // order lists, handed at start-up); null: an export is refused.
  void SetNeutralizeLists(std::unique_ptr<NeutralizeListSink> lists) { m_neutralizeLists = std::move(lists); }
  NeutralizeListSink *NeutralizeLists() const override { return m_neutralizeLists.get(); }
  // The open desks. Every one still open is closed (its floating orders
  // cancelled, its quote given back) before the engine lets a part go.
  StreamingQuotesDeskList &Desks() override { return m_desks; }
  StreamingFloatingOrders &FloatingOrders() { return m_floatingOrders; }
  StreamingQuotesDeskHost &DeskHost() { return m_deskHost; }
  StreamingBasketOrderStation &BasketOrderStation() { return m_orderStation; }
  // ---- the basket windows' sends
  StreamingBasketOrderStation &SendStation() override { return m_orderStation; }
  BasketSends::CreditCheck SendCredit() override;

private:
  void MakeEngine(ModuleContext &context);
  // What the desks and their boxes read of the modules connected before.
  void MakeDeskStation(ModuleContext &context);
  void CloseDesks();
  // Hands the engine's ports to the modules that reach the baskets, or
  // takes back those still handed (off).
  void InstallPorts(bool on);

  const BasketSendSettings m_settings;
  std::unique_ptr<NeutralizeListSink> m_neutralizeLists;
  SendRole *m_send = nullptr;
  // The window port as the baskets open windows and find the windows' dialogs.
  WindowOpener *m_windows = nullptr;
  BatchCreditChecker *m_batchCredit = nullptr;
  std::optional<BasketSends> m_sends;
  // The modules connected before this one; they outlive it.
  OrderUpdateSlots *m_slots = nullptr;
  GroupIdBooks *m_messages = nullptr;
  GroupAccountsBook *m_customers = nullptr;
  OrderAppliers *m_appliers = nullptr;
  ApplierSlots *m_applierSlots = nullptr;
  // The settings file's "Basket" section and the streaming quotes' sections.
  IniBasketSettings m_basketSettings;
  IniStreamingQuoteTemplateSettings m_quoteSettings;
  std::unique_ptr<DocumentBaskets> m_engine;
  bool m_tornDown = false;

  // The streaming desks' side of the document.
  std::function<ConditionalOrderManager *()> m_conditionalOrders;
  StreamingDeskStation m_deskStation;
  BasketOrderStationParts m_orderParts;
  DocumentStreamingFloatingOrders m_floatingOrders{
      [this] { return m_conditionalOrders ? m_conditionalOrders() : nullptr; }};
  DocumentStreamingQuotesDeskHost m_deskHost{m_deskStation};
  DocumentBasketOrderStation m_orderStation{m_deskStation, m_orderParts};
  StreamingQuotesDeskList m_desks;
};

} // namespace qel
