#pragma once
// The main frame's exit check over the document's strategy manager: the
// application installs it in FrameSubsystems::strategies. The manager is
// made during the document's start-up and goes with its teardown, so it is
// asked for at each call.
#include "app/document/BarDoc.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class StrategyExit final : public StrategyExitCheck {
public:
  // doc may be null (none yet); it must outlive this adapter or be taken
  // back with SetDocument(nullptr).
  explicit StrategyExit(CBarDoc *doc) : m_doc(doc) {}
  void SetDocument(CBarDoc *doc) { m_doc = doc; }

  bool Exists() const override { return Manager() != nullptr; }
  bool AnyRunning() const override {
    const StrategyManager *manager = Manager();
    return manager && manager->AnyRunning();
  }
  void PauseAllRunningStrategies() override {
    if (StrategyManager *manager = Manager())
      manager->PauseAllRunningStrategies();
  }

private:
  StrategyManager *Manager() const { return m_doc ? m_doc->GetStrategyManager() : nullptr; }

  CBarDoc *m_doc;
};

} // namespace qel
