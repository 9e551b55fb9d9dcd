// Whatever a VWAP template holds (its name and any setting texts), every
// record the strategy writes about it reads back as one "Strategy_VWAP"
// element with its child, within the room a receiver keeps, carrying the
// engine revision and a name of printable text. A record that cannot be
// written whole is dropped rather than sent cut.
//
// Input: the first line is the template name; every further line is a
// setting, "key=value" (a line without "=" is a key with an empty value).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "fuzz/ScratchFolder.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/XmlElement.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"

#include "fuzz/FuzzTarget.h"

namespace vwap_records_fuzz {
namespace {

// Every name the adjustment path records, and some it only flags.
constexpr const char *kVwapRecordsFuzzKeys[] = {
    "PercentGoAlong",
    "DurationMinutes",
    "MinDurationMinutes",
    "StartTimeMinimum_HHMMSS",
    "TriggerPrice",
    "FinishTimeMaximum_HHMMSS",
    "TimeSlice",
    "QuantityMinimumPerOrder",
    "QuantityMaximumPerOrder",
    "PercentMaxShow",
    "SharesMaxShow",
    "RandomizeQuantity",
    "Price_Mkt_Based_or_Pegged",
    "Price_BidAskLastMid",
    "Price_MoreOrLessAgressive",
    "Price_MoreOrLessAgressive_Cents",
    "Price_MoreOrLessAgressive_Percent",
    "DynamicAggressivenessAdjustment",
    "IgnoreQuantityOutsideLimitPrice",
    "IgnoreDownTickVolumeForShorts",
    "IgnoreVolumeSpikes",
    "Convert2MktOrCxl_CXL",
    "Convert2MktOrCxl_MKT",
    "Convert2MktOrCxl_From",
    "Convert2MktOrCxl_To",
    "Convert2MktOrCxl_TooFarAway_cents",
    "RandomizePrice_CentsBelow",
    "ReloadAfterDelay_Low",
    "ReloadAfterDelay_High",
    "SuperPeg_Discretion_cents",
    "SuperPeg_MaxShowQty",
    "SuperPeg_IgnoreQty",
    "MaxShowForSlaves",
    "MinQuantityForSlaves",
    "PartialQuantityForMaster",
    "Destination",
    "Destinations4RemovingLiquidity",
    "MarketOnCloseQuantity",
    "IgnoreManualSlaves",
    "IgnoreManualSlaveQuantity",
    "UseOddLotSizes",
    "VolumeIncrementToIgnore",
    "Benchmark",
    "TrackLizt",
};

constexpr std::string_view kVwapRecordsFuzzAdjustClose = " />\n</Strategy_VWAP>\n x";

struct RecordsStation {
  RecordsStation() : record(std::make_unique<qel::OrderData>()), order(record.get()) {
    fuzz::InScratchFolder inside;
    dov::SetBugOutTraceLevel(-1);
    plat::SetLoop(&loop);
    host.programFolder = fuzz::ScratchFolder() + "/";
    // No strategy log: the run would fill the disk with them.
    host.probe.freeDisk = std::nullopt;
    manager = std::make_unique<qel::StrategyManager>(qel::RolesOf(host));
    templates =
        std::make_unique<qel::StrategyTemplateManager>(manager.get(), fuzz::ScratchFolder() + "/StrategyTemplates/");
    manager->SetTemplateManager(templates.get());
    record->branch = "BRA";
    record->sequence = 1;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 5000;
    record->priceText = "25.10";
    parent = std::make_unique<qel::MasterOrder>(order, nullptr);
    order.SetMasterOrder(parent.get());
  }

  plat::ManualLoop loop;
  qel::FakeStrategyHost host;
  std::unique_ptr<qel::StrategyManager> manager;
  std::unique_ptr<qel::StrategyTemplateManager> templates;
  std::unique_ptr<qel::OrderData> record;
  qel::DotOrderImpl order;
  std::unique_ptr<qel::MasterOrder> parent;
};

bool IsPrintable(const std::string &text) {
  for (char c : text)
    if (c < ' ' || c > '~')
      return false;
  return true;
}

void CheckRecord(const std::string &text, const std::string &orderName) {
  const bool adjust = text.find("\t<Adjust") != std::string::npos;
  if (text.size() > (adjust ? 1023u : 2047u))
    __builtin_trap();
  const std::unique_ptr<dov::XmlElement> root = dov::XmlElement::Parse(text);
  if (!root || root->GetName() != "Strategy_VWAP")
    __builtin_trap();
  const std::string *name = root->GetAttribute("Name");
  const std::string *revision = root->GetAttribute("Rev");
  if (name == nullptr || name->size() > 31 || !IsPrintable(*name) || revision == nullptr || *revision != "295")
    __builtin_trap();
  const std::string *order = root->GetAttribute("Ord");
  if (order == nullptr || *order != orderName)
    __builtin_trap();
  if (!root->HasChild("Settings") && !root->HasChild("NewState") && !root->HasChild("Summary") &&
      !root->HasChild("Adjust"))
    __builtin_trap();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  // Lives for the whole run on purpose: the loop and the manager's window
  // are made once.
  static RecordsStation *station = new RecordsStation;
  fuzz::InScratchFolder inside;
  const std::string_view input(reinterpret_cast<const char *>(data), size);

  qel::StrategyTemplate_VWAP source(station->templates.get());
  size_t at = input.find('\n');
  source.m_Properties.GetProperty("$$Name").Value = std::string(input.substr(0, at));
  while (at != std::string_view::npos) {
    const size_t start = at + 1;
    at = input.find('\n', start);
    const std::string_view line =
        input.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
    const size_t equals = line.find('=');
    const std::string key(line.substr(0, equals));
    if (key.empty())
      continue;
    source.m_Properties.GetProperty(key).Value =
        equals == std::string_view::npos ? std::string() : std::string(line.substr(equals + 1));
  }

  qel::Strategy_VWAP *strategy =
      static_cast<qel::Strategy_VWAP *>(station->manager->Adopt(std::make_unique<qel::Strategy_VWAP>(source)));
  strategy->m_LogRequested = false;
  // Bound without the binding's own work: only the records are under test.
  strategy->m_pMasterOrder = station->parent.get();

  strategy->SendSettingsRecord();
  const std::string sendHome = "\t<SendHome Ord=" + station->parent->GetName() + " />";
  strategy->SendNewStateRecord(qel::Strategy::kRunning, qel::Strategy::kPausedState, &sendHome);
  strategy->SendNewStateRecord(qel::Strategy::kPausedState, qel::Strategy::kRunning, nullptr);
  strategy->SendSummaryRecord();
  for (const char *key : kVwapRecordsFuzzKeys)
    strategy->SettingAdjustment(key);
  const std::string header = strategy->GetRecordHeader();
  if (!header.empty())
    strategy->SendStrategyRecord(header + "\t<Adjust" + strategy->m_secondSettings.m_PendingAdjustmentAttributes +
                                 std::string(kVwapRecordsFuzzAdjustClose));

  for (const qel::TypeXMessage &message : station->manager->GetTypeXQueue())
    CheckRecord(message.text, station->parent->GetName());
  while (station->manager->SendTypeXmsg_fromQueue()) {
  }
  station->host.routerMessages.clear();

  strategy->m_pMasterOrder = nullptr;
  station->manager->DeleteStrategy(strategy, false);
  while (station->manager->SendTypeXmsg_fromQueue()) {
  }
  station->host.routerMessages.clear();
  return 0;
}

} // namespace vwap_records_fuzz

QEL_FUZZ_ENTRY(vwap_records_fuzz)
