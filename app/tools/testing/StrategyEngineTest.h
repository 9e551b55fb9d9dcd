#pragma once
// Tests: the strategy engine on its own. A manager and its templates over a
// recording station, on a manual loop whose clock stands at 10:00 New York
// on Tuesday 6 January 2026, with the settings and files in a scratch folder.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {

class StrategyEngineTest : public ::testing::Test {
protected:
  // The station's branch and trader are set before the manager is made.
  explicit StrategyEngineTest(const std::string &branch = "BRA", const std::string &trader = "TRD") {
    plat::SystemTime utc{};
    utc.wYear = 2026;
    utc.wMonth = 1;
    utc.wDay = 6;
    utc.wHour = 15; // 10:00:00 in New York
    m_clock.SetUtc(utc);
    plat::SetLoop(&m_loop);
    host.branch = branch;
    host.trader = trader;
    host.programFolder = m_dir.path() + "/";
    manager = std::make_unique<StrategyManager>(RolesOf(host));
    templates = std::make_unique<StrategyTemplateManager>(manager.get(), m_dir.File("StrategyTemplates/"));
    manager->SetTemplateManager(templates.get());
  }
  // A test that keeps orders of its own ends the strategies in its own
  // destructor (DestroyMembers), before its orders go; a second call here
  // finds nothing left.
  ~StrategyEngineTest() override {
    manager->DestroyMembers();
    templates.reset();
    manager.reset();
    plat::SetLoop(nullptr);
  }

  // The notices queued for the router.
  std::vector<std::string> Notices() const {
    std::vector<std::string> texts;
    for (const TypeXMessage &message : manager->GetTypeXQueue())
      if (message.name == "NOTICE")
        texts.push_back(message.text);
    return texts;
  }

  testkit::TempDir m_dir{true};
  dov::ScopedTraceLines trace;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  FakeStrategyHost host;
  std::unique_ptr<StrategyManager> manager;
  std::unique_ptr<StrategyTemplateManager> templates;
};

} // namespace qel
