#pragma once
// Logs a document made by the test on to a test router through its own
// order-router client, the way the program does after the logon dialog: who
// the user is, the document's ports for it and its appliers, the router's
// machine and port, the client made and configured and the document's timers
// started. Header only.
#include <functional>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"

namespace testkit {

struct DocumentLogon {
  std::string trader = "TR1";
  std::string branch = "AB";
  std::string station = "STA1";
  std::string queue = "ORDERS";
  std::string password = "pw";
  std::string machine = "127.0.0.1";
  int portOffset = 0;
  // Changes to the router settings before they are applied (none: as made).
  std::function<void(qel::RouterSettings &)> adjust = {};
};

inline void LogOnDocument(qel::CBarDoc &doc, const qel::DocumentPorts &ports, const DocumentLogon &logon) {
  doc.Session().SetTraderName(logon.trader);
  doc.Session().SetBranch(logon.branch);
  doc.Session().SetStationId(logon.station);
  doc.Session().SetQueToView(logon.queue);
  doc.Side().SetPorts(ports);
  doc.Side().InstallAppliers();
  doc.Side().SetApplierPorts(ports);
  qel::RouterSettings settings;
  settings.rtrMachine = logon.machine;
  settings.routerPortOffset = logon.portOffset;
  if (logon.adjust)
    logon.adjust(settings);
  doc.Router().ApplySettings(settings);
  doc.Router().SetPassword(logon.password);
  doc.Router().CreateOrderRouterClient();
  doc.ConfigureRouterClient();
  doc.Router().StartTimers();
}

// The demo day's trader DEMO of branch QX at station DEMO, password "demo".
inline DocumentLogon DemoLogon(int portOffset) {
  return {.trader = "DEMO",
          .branch = "QX",
          .station = "DEMO",
          .queue = "ORDERS",
          .password = "demo",
          .portOffset = portOffset};
}

// The collections of the trading tools (baskets, lists, pairs) as the
// document's start-up makes them, over `folder`.
inline void MakeToolCollections(qel::CBarDoc &doc, const std::string &folder) {
  for (qel::FilesStep step : {qel::FilesStep::kBasketTemplates, qel::FilesStep::kBaskets, qel::FilesStep::kLizts})
    doc.Modules().RunStep(step, folder);
  for (qel::StartupStep step : {qel::StartupStep::kArbTemplates, qel::StartupStep::kArbs})
    doc.Modules().RunStep(step);
}

} // namespace testkit
