#pragma once
// The conditional orders in the document: the module owns the one manager
// for the document's life (made as the module connects, gone at teardown
// and never made again), applies the router's "<Conditional" echoes and
// hands the manager to what the document lends it, which passes the
// document's order events on.
#include <memory>

#include "app/foundation/DocumentModule.h"
#include "app/orders/conditional/ConditionalOrderHost.h"
#include "app/orders/conditional/ConditionalOrderTrading.h"

namespace qel {

class ConditionalOrderManager;

// What the document lends the conditional orders: the manager's host, the
// stops' trading side, and the slots through which its order events
// (acknowledgements, rejects, cancels, executions) reach the manager.
class ConditionalOrderDocumentSide : public ConditionalOrderHost, public ConditionalOrderTrading {
public:
  // What Connect finds and offers (the module adds its manager).
  virtual ModuleDeclaration Declare() const { return {}; }
  // Finds the document's parts in the context; called first as the module connects.
  virtual void Connect(ModuleContext &context) = 0;
  // The document's hand-over (DocumentModule::HandOver), passed on.
  virtual void HandOver(const ModuleContext &context) { (void)context; }
  // The manager the document's order events go to; null at teardown, after
  // which no event reaches it.
  virtual void Attach(ConditionalOrderManager *manager) = 0;
  ConditionalOrderTrading *GetTrading() override { return this; }
};

class ConditionalOrdersModule final : public DocumentModule {
public:
  explicit ConditionalOrdersModule(std::unique_ptr<ConditionalOrderDocumentSide> side);
  ~ConditionalOrdersModule() override;
  ConditionalOrdersModule(const ConditionalOrdersModule &) = delete;
  ConditionalOrdersModule &operator=(const ConditionalOrdersModule &) = delete;

  const char *Name() const override { return "Conditional orders"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void HandOver(const ModuleContext &context) override;
  void TearDown() override;

  // Null before the module connected and after teardown.
  ConditionalOrderManager *Manager() { return m_manager.get(); }

private:
  std::unique_ptr<ConditionalOrderDocumentSide> m_side;
  std::unique_ptr<ConditionalOrderManager> m_manager;
  bool m_tornDown = false;
};

} // namespace qel
