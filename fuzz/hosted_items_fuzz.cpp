// Any customer-extra text of a hosted order is read without harm: the items
// either fill the request within the ranges a strategy takes, or the parse
// is refused with at most one notice for the router. Nothing is started.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/BugOut.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"

#include "fuzz/FuzzTarget.h"

namespace hosted_items_fuzz {
namespace {

// One station for the whole run, in a scratch folder of its own so that the
// settings the manager writes stay out of the working folder.
struct HostedItemsStation {
  HostedItemsStation() {
    dov::SetBugOutTraceLevel(-1);
    char folder[] = "/tmp/hosted_items_fuzz_XXXXXX";
    if (!mkdtemp(folder) || chdir(folder) != 0)
      std::abort();
    plat::SetLoop(&loop);
    host.nasdaq = {"MSFT"};
    manager = std::make_unique<qel::StrategyManager>(qel::RolesOf(host));
    templates =
        std::make_unique<qel::StrategyTemplateManager>(manager.get(), std::string(folder) + "/StrategyTemplates/");
    manager->SetTemplateManager(templates.get());
    for (const char *name :
         {"Host_Fast", "Host_Fast_Passive", "Host_Go-Along_2", "Host_10Percent", "Host_at_VeryAggressive"}) {
      auto made = std::make_unique<qel::StrategyTemplate_VWAP>(templates.get());
      made->SetName(name);
      templates->AddTemplate(std::move(made));
    }
  }

  plat::ManualLoop loop;
  qel::FakeStrategyHost host;
  std::unique_ptr<qel::StrategyManager> manager;
  std::unique_ptr<qel::StrategyTemplateManager> templates;
};

bool InRange(double value, double low, double high) { return value == 0 || (value > low && value <= high); }

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  // Lives for the whole run on purpose: the loop and the manager's window
  // are made once.
  static HostedItemsStation *station = new HostedItemsStation;
  const std::string text(reinterpret_cast<const char *>(data), size);

  qel::OrderData record;
  record.branch = "HB";
  record.sequence = 1;
  record.symbol = size % 2 ? "IBM" : "MSFT";
  record.sideWord = "BUY";
  record.quantity = 1000;
  qel::DotOrderImpl order(&record);
  order.SetCustomerExtra(text);

  const size_t queuedBefore = station->manager->GetTypeXQueue().size();
  qel::HostedStrategyRequest request;
  const bool ok = station->manager->StratgeyHost_ParseCustomerExtra(order, request);
  const size_t queued = station->manager->GetTypeXQueue().size() - queuedBefore;

  if (queued > 1 || (ok && queued != 0))
    __builtin_trap();
  if (ok) {
    bool known = request.pTemplate == nullptr;
    for (const auto &made : station->templates->Templates())
      known |= made.get() == request.pTemplate;
    if (!known)
      __builtin_trap();
    if (request.executionStyle < 0 || request.executionStyle > 20)
      __builtin_trap();
    if (request.startTime != 0 && (request.startTime < 70000 || request.startTime > 155959))
      __builtin_trap();
    if (request.endTime != 0 &&
        (request.endTime < 70000 || request.endTime > 155959 || request.endTime < request.startTime))
      __builtin_trap();
    if (!InRange(request.minPercentOfVolume, 0, 100) || !InRange(request.maxPercentOfVolume, 0, 100) ||
        (request.maxPercentOfVolume != 0 && request.maxPercentOfVolume < request.minPercentOfVolume))
      __builtin_trap();
    if (request.displaySize < 0 || request.displaySize > 100000 || request.minQuantity < 0 ||
        request.minQuantity > 100000)
      __builtin_trap();
    if (!InRange(request.percentMarketOnOpen, 0, 99))
      __builtin_trap();
    if (request.scaleTierCount != 0 &&
        (request.scaleTierCount < 2 || !(request.scalePriceIncrement > 0 || request.scalePriceRangePercent > 0)))
      __builtin_trap();
  }

  // The notices go out, so the queue does not grow over the run.
  while (station->manager->SendTypeXmsg_fromQueue()) {
  }
  station->host.routerMessages.clear();
  return 0;
}

} // namespace hosted_items_fuzz

QEL_FUZZ_ENTRY(hosted_items_fuzz)
