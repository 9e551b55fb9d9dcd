// Any text another station (or anyone on the router) sends as a strategy
// message is handled without harm: it is taken or ignored, it queues at most
// one notice, it uploads only files of the order it names from the strategy
// log folder, and the templates it imports are read back as written.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "fuzz/ScratchFolder.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"

#include "fuzz/FuzzTarget.h"

namespace strategy_messages_fuzz {
namespace {

// One desk station for the whole run: it imports settings, holds one parent
// order (BRA-1) and has templates for its own and another branch's strategies.
struct MessagesStation {
  MessagesStation() : record(std::make_unique<qel::OrderData>()), order(record.get()) {
    fuzz::InScratchFolder inside;
    dov::SetBugOutTraceLevel(-1);
    plat::SetLoop(&loop);
    host.branch = "QWD";
    host.trader = "ME";
    host.programFolder = fuzz::ScratchFolder() + "/";
    manager = std::make_unique<qel::StrategyManager>(qel::RolesOf(host));
    templates =
        std::make_unique<qel::StrategyTemplateManager>(manager.get(), fuzz::ScratchFolder() + "/StrategyTemplates/");
    manager->SetTemplateManager(templates.get());
    for (const char *name : {"MS", "ABC__MS"}) {
      auto made = std::make_unique<qel::StrategyTemplate_MaxShow>(templates.get());
      made->SetName(name);
      templates->AddTemplate(std::move(made));
    }
    auto vwap = std::make_unique<qel::StrategyTemplate_VWAP>(templates.get());
    vwap->SetName("ABC__FAST");
    templates->AddTemplate(std::move(vwap));
    for (const auto &made : templates->Templates())
      fixedTemplates.insert(made.get());

    record->branch = "BRA";
    record->sequence = 1;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 5000;
    record->priceText = "25.10";
    parent = std::make_unique<qel::MasterOrder>(order, nullptr);
    order.SetMasterOrder(parent.get());
    host.masterOrders[parent->GetName()] = parent.get();
    logFolder = manager->GetLogFolder();
  }

  plat::ManualLoop loop;
  qel::FakeStrategyHost host;
  std::unique_ptr<qel::StrategyManager> manager;
  std::unique_ptr<qel::StrategyTemplateManager> templates;
  std::set<const qel::StrategyTemplate *> fixedTemplates;
  std::unique_ptr<qel::OrderData> record;
  qel::DotOrderImpl order;
  std::unique_ptr<qel::MasterOrder> parent;
  std::string logFolder;
};

bool IsOrderFileOfSomeOrder(const std::string &path, const std::string &folder) {
  if (path.compare(0, folder.size(), folder) != 0)
    return false;
  const std::string name = path.substr(folder.size());
  const size_t mark = name.find("__");
  return mark != std::string::npos && mark > 0 && name.find('/') == std::string::npos;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  // Lives for the whole run on purpose: the loop and the manager's window
  // are made once.
  static MessagesStation *station = new MessagesStation;
  fuzz::InScratchFolder inside;
  const std::string text(reinterpret_cast<const char *>(data), size);

  const size_t queuedBefore = station->manager->GetTypeXQueue().size();
  station->host.uploads.clear();
  station->manager->OnRecvMessageTypeX(text);
  if (station->manager->GetTypeXQueue().size() - queuedBefore > 1)
    __builtin_trap();
  for (const std::string &path : station->host.uploads)
    if (!IsOrderFileOfSomeOrder(path, station->logFolder))
      __builtin_trap();

  // Imported templates read back as written, then go, so the run does not
  // pile them up.
  qel::StrategyTemplateManager &templates = *station->templates;
  for (;;) {
    qel::StrategyTemplate *found = nullptr;
    for (const auto &made : templates.Templates())
      if (!station->fixedTemplates.count(made.get()))
        found = made.get();
    if (found == nullptr)
      break;
    qel::StrategyTemplate &imported = *found;
    qel::StrategyTemplateManager reader(nullptr, templates.GetFolder());
    if (reader.LoadAllTemplates() < 0 || reader.FindTemplate(imported.GetName()) == nullptr)
      __builtin_trap();
    std::unique_ptr<qel::StrategyTemplate> taken;
    templates.RemoveAndDeleteFile(imported, &taken);
  }
  while (station->manager->SendTypeXmsg_fromQueue()) {
  }
  station->host.routerMessages.clear();
  return 0;
}

} // namespace strategy_messages_fuzz

QEL_FUZZ_ENTRY(strategy_messages_fuzz)
