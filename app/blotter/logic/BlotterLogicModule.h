#pragma once
// The blotter logic's place among the document's modules: made over the
// document's BlotterLogicHost, it offers the change-price path to the
// modules after it as their OrderRepricer.
#include <memory>

#include "app/blotter/logic/BlotterLogicSource.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class olvBusinessLogic;

class BlotterLogicModule final : public DocumentModule, public BlotterLogicSource {
public:
  BlotterLogicModule();
  ~BlotterLogicModule() override;
  const char *Name() const override { return "BlotterLogic"; }
  ModuleDeclaration Declare() const override;
  // Without a host in the context nothing is offered: floating orders then
  // keep their first price.
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  olvBusinessLogic *Logic() const override { return m_logic.get(); }

private:
  std::unique_ptr<olvBusinessLogic> m_logic;
};

} // namespace qel
