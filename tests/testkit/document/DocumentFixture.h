#pragma once
// The start of every document test: a scratch station (StationEnv), the
// virtual-time loop as the program's, the document's fake ports, and the
// document the test makes with MakeDocument. At the end the document goes
// first (a derived test puts away what the document points to, routers and
// servers after it, in its own destructor), then the loop runs what they
// left and is put away. Header only: the executables that use it link the
// document themselves.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentModule.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace testkit {

// How MakeDocument wires the document; empty texts are left unset.
struct DocumentSetup {
  std::string branch;
  std::string trader;
  std::string station;
  // The fixture's fake ports; off where the test gives the document none.
  bool ports = true;
  // The station's router appliers, on the fake ports.
  bool appliers = false;
  qel::OrderRouterLink *router = nullptr;
  // The areas' modules; none gives the station's own.
  std::vector<std::unique_ptr<qel::DocumentModule>> areas;
};

class DocumentFixture : public ::testing::Test {
protected:
  explicit DocumentFixture(const std::string &computerName = "TESTPC") : m_env(computerName), m_loop(m_env.clock) {
    plat::SetLoop(&m_loop);
  }
  ~DocumentFixture() override {
    m_doc.reset();
    m_loop.RunPending();
    plat::SetLoop(nullptr);
  }

  // A new document in m_doc (the one before goes first).
  qel::CBarDoc &MakeDocument(DocumentSetup setup = {}) {
    m_doc.reset();
    m_doc =
        setup.areas.empty() ? std::make_unique<qel::CBarDoc>() : std::make_unique<qel::CBarDoc>(std::move(setup.areas));
    // The strategies weigh a steady machine, not the load of the one the
    // tests run on (a busy build machine would stop them starting).
    if (auto *strategies = m_doc->Modules().Find<qel::StrategiesModule>())
      strategies->Side().UseMachineProbe(&m_machine);
    if (!setup.branch.empty())
      m_doc->Session().SetBranch(setup.branch);
    if (!setup.trader.empty())
      m_doc->Session().SetTraderName(setup.trader);
    if (!setup.station.empty())
      m_doc->Session().SetStationId(setup.station);
    if (setup.ports)
      m_doc->Side().SetPorts(m_ports.Ports());
    if (setup.appliers)
      m_doc->Side().InstallAppliers();
    if (setup.router)
      m_doc->Side().SetOrderRouter(setup.router);
    return *m_doc;
  }

  // The clock at the given UTC time.
  void SetUtc(int year, int month, int day, int hour, int minute = 0, int second = 0) {
    plat::SystemTime now{};
    now.wYear = static_cast<uint16_t>(year);
    now.wMonth = static_cast<uint16_t>(month);
    now.wDay = static_cast<uint16_t>(day);
    now.wHour = static_cast<uint16_t>(hour);
    now.wMinute = static_cast<uint16_t>(minute);
    now.wSecond = static_cast<uint16_t>(second);
    m_env.clock.SetUtc(now);
  }

  // What a document's Init reads before it reaches a router: 14:00 UTC on
  // 26 January 2026, router machines R1 and R2, branch NY1.
  void PrepareInit() {
    SetUtc(2026, 1, 26, 14);
    dov::WriteIniString("Router", "RTR_MACHINE", "R1");
    dov::WriteIniString("Router", "BACKUP_RTR_MACHINE", "R2");
    dov::WriteIniString("Rir", "Branch", "NY1");
  }

  StationEnv m_env;
  plat::ManualLoop m_loop;
  qel::FakeDocumentPorts m_ports; // outlives the document, which tears down through it
  qel::FakeStrategyProbe m_machine;
  std::unique_ptr<qel::CBarDoc> m_doc;
};

} // namespace testkit
