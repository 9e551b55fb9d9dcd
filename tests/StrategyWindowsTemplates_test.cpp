// The strategy template windows on the trading day's station: a Max Show
// template saved by its editor is the file the engine reads back, and the
// apply dialog, run by the document's apply command, puts a strategy on a
// parent order, with and without a driver order to track.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/blotter/document/DocumentBlotterLogic.h"
#include "app/blotter/logic/BlotterLogicHost.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/securities/testing/FakeSecurities.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/testing/FakeOrderCommands.h"
#include "app/tools/lists/ListsModule.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "app/tools/testing/FakeStrategyWindowViews.h"
#include "app/tools/windows/MaxShowTemplateEditor.h"
#include "app/tools/windows/StrategyTrackables.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/StrategyDay.h"
#include <fmt/printf.h>

namespace {

using namespace qel;

// The document's window port: the strategy windows' kinds open for real,
// every other kind as the fake port answers it.
class StrategyTemplatesWindowPort : public FakeDocumentWindows {
public:
  StrategyTemplatesWindowPort(const WindowKinds &kinds, WindowContext &context) : m_kinds(kinds), m_context(context) {}
  void OpenCall(const WindowCall &call) override {
    if (m_kinds.Find(std::string(call.Kind())))
      return m_kinds.Open(call, m_context);
    FakeDocumentWindows::OpenCall(call);
  }
  bool HasKind(const std::string &kind) const override {
    return m_kinds.CanOpen(kind, m_context) || FakeDocumentWindows::HasKind(kind);
  }

private:
  const WindowKinds &m_kinds;
  WindowContext &m_context;
};

// The blotter with one parent row selected: its apply puts the strategy on
// that parent as the blotter's own apply does.
class StrategyTemplatesBlotter : public FakeOrderBlotter {
public:
  void ApplyStrategyToSelectedOrders(StrategyTemplate *strategyTemplate, bool run, const OrderSet *orders,
                                     const std::string *driver, int32_t partialQuantity,
                                     int32_t partialPercent) override {
    FakeOrderBlotter::ApplyStrategyToSelectedOrders(strategyTemplate, run, orders, driver, partialQuantity,
                                                    partialPercent);
    if (!logic || !parent || !strategyTemplate)
      return;
    StrategyAttach attach;
    attach.driven = driver != nullptr;
    attach.driver = driver ? *driver : std::string();
    attached = logic->AttachStrategy(*parent, *strategyTemplate, attach);
  }
  DocumentBlotterLogic *logic = nullptr;
  DotOrder *parent = nullptr;
  bool attached = false;
};

// The apply dialog's entries as the frame reads them from the document.
class StrategyTemplatesTrackedSources : public StrategyApplySources {
public:
  explicit StrategyTemplatesTrackedSources(StrategyTrackables &trackables) : m_trackables(trackables) {}
  bool SelectionHasMarketOrder() override { return false; }
  std::vector<StrategyTrackable> Trackables(const std::vector<std::string> &drivers) override {
    return m_trackables.Entries(drivers);
  }
  std::optional<std::string> TrackedId(const StrategyTrackable &entry) override {
    return m_trackables.TrackedId(entry);
  }

private:
  StrategyTrackables &m_trackables;
};

class StrategyWindowsTemplatesTest : public day::StrategyDayTest {
protected:
  void SetUp() override {
    StartDay();
    if (HasFatalFailure())
      return;
    fakes.services.SetLoop(plat::GetLoop());
    RegisterStrategyWindows(kinds);
    desk.OfferTo(context);
    desk.branch = m_station.Identity().branch;
    desk.trader = m_station.Identity().trader;
    desk.kinds = &kinds;
    desk.context = &context;
    CBarDoc &doc = *m_station.Document();
    DocumentPorts ports = m_station.Ports().Ports();
    ports.windows = &port;
    doc.Side().SetPorts(ports);
    blotter.logic = doc.Modules().Find<DocumentBlotterLogic>();
    blotter.selection.isActiveView = true;
    blotter.selection.selectedRows = 1;
    blotter.flags.allParent = true;
    blotter.flags.strategyReady = true;
    OrderCommandPorts commands;
    commands.dialogs = &m_station.Dialogs();
    commands.blotter = &blotter;
    doc.Side().SetOrderCommandPorts(commands);
  }

  // The document outlives this test's port and blotter: it gets the
  // station's own back before they go.
  void TearDown() override {
    if (CBarDoc *doc = m_station.Document()) {
      doc->Side().SetPorts(m_station.Ports().Ports());
      OrderCommandPorts commands;
      commands.dialogs = &m_station.Dialogs();
      doc->Side().SetOrderCommandPorts(commands);
    }
  }

  StrategyCommands &Commands() {
    StrategyCommandsModule *module = m_station.Document()->Modules().Find<StrategyCommandsModule>();
    EXPECT_TRUE(module && module->Commands());
    return *module->Commands();
  }

  // Applies and runs the template chosen by the script on the selected
  // parent through the document's command.
  void ApplyThroughTheCommand(const std::function<void(plat::FakeSurface &, CStrategyTemplateApply &)> &script) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &model) {
      script(s, static_cast<CStrategyTemplateApply &>(model));
    });
    ASSERT_TRUE(m_station.Document()->Modules().IsCommandEnabled(kCmdApplyExecuteStrategy));
    m_station.Document()->Modules().OnCommand(kCmdApplyExecuteStrategy);
  }

  plat::FakeWindowServices fakes;
  WindowKinds kinds;
  FakeStrategyTemplateDesk desk{nullptr};
  WindowContext context{fakes.services};
  StrategyTemplatesWindowPort port{kinds, context};
  StrategyTemplatesBlotter blotter;
};

TEST_F(StrategyWindowsTemplatesTest, TheMaxShowEditorsTemplateIsTheFileTheEngineReadsBack) {
  desk.templates = Templates();
  desk.routes = {"NYSE", "ARCA"};
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    using E = CStrategyMaxShow;
    s.Type(E::kName, "day show");
    s.Type(E::kDescription, "random 300 to 500");
    s.Click(E::kRandom);
    s.Type(E::kRandomLow, "300");
    s.Type(E::kRandomHigh, "500");
    s.Click(E::kReloadDelayed);
    s.Type(E::kDelayLow, "2");
    s.Type(E::kDelayHigh, "5");
    s.Click(E::kDiscretion1);
    s.Type(E::kCents1, "2");
    s.Type(E::kShares1, "1000");
    s.Choose(E::kRoute, 2);
    s.Click(E::kAdd);
    s.Click(E::kSave);
  });
  ASSERT_EQ(kinds.Open(kMaxShowTemplateEditorKind, context, StrategyEditorRequest{.name = {}}).code, plat::kIdOk);
  StrategyTemplate *saved = Templates()->FindTemplate("DAY SHOW");
  ASSERT_NE(saved, nullptr);

  StrategyTemplateManager restarted(Manager(), Templates()->GetFolder());
  restarted.LoadAllTemplates();
  StrategyTemplate *loaded = restarted.FindTemplate("DAY SHOW");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(LoadMaxShowForm(*loaded), LoadMaxShowForm(*saved));
  ASSERT_EQ(loaded->m_Properties.Count(), saved->m_Properties.Count());
  for (const auto &[key, property] : saved->m_Properties.Items())
    EXPECT_EQ(loaded->m_Properties.GetProperty(key).Value, property.Value) << key;
  EXPECT_EQ(loaded->GetAuthoredBy(), m_station.Identity().branch + "_" + m_station.Identity().trader);
  EXPECT_EQ(loaded->GetDestination(), "NYSE;");
}

TEST_F(StrategyWindowsTemplatesTest, TheApplyDialogsChoiceStartsAStrategyOnTheParentWithAndWithoutADriver) {
  desk.templates = Templates();
  auto plain = std::make_unique<StrategyTemplate_MaxShow>(Templates());
  plain->SetName("PLAIN");
  plain->SetIntProperty("FixedQuantityToShow", 100);
  Templates()->AddTemplate(std::move(plain));
  auto tracking = std::make_unique<StrategyTemplate_VWAP>(Templates());
  tracking->SetName("TRACKING");
  tracking->SetYesNoProperty("TrackLizt", true);
  StrategyTemplate *trackingTemplate = tracking.get();
  Templates()->AddTemplate(std::move(tracking));

  MasterOrder *first = PublishParent(1, 1000);
  MasterOrder *second = PublishParent(2, 1000);
  MasterOrder *driver = PublishParent(3, 1000);
  ASSERT_TRUE(first && second && driver);

  // Without a driver: the Max Show template goes on the first parent.
  blotter.parent = ParentOrder(1);
  ApplyThroughTheCommand([](plat::FakeSurface &s, CStrategyTemplateApply &dialog) {
    dialog.List().OnRowPress(dialog.List().FindName("PLAIN"), true, 0);
    EXPECT_FALSE(s.control(CStrategyTemplateApply::kTrackList).visible);
    s.Click(plat::kIdOk);
  });
  EXPECT_TRUE(blotter.attached);
  ASSERT_NE(first->zget_pStrategy(), nullptr);
  EXPECT_NE(first->zget_pStrategy()->GetName().find("PLAIN"), std::string::npos);

  // With a driver the user assigned: the VWAP strategy follows it.
  Commands().Drivers().Assign(driver->GetName(), driver);
  desk.trackables = {{.kind = StrategyTrackable::Kind::kParent,
                      .branch = m_station.Identity().branch,
                      .code = driver->GetName(),
                      .side = driver->GetSide(),
                      .totalQuantity = 1000,
                      .symbol = driver->GetSymbol(),
                      .key = driver->GetName()}};
  blotter.parent = ParentOrder(2);
  blotter.attached = false;
  ApplyThroughTheCommand([](plat::FakeSurface &s, CStrategyTemplateApply &dialog) {
    dialog.List().OnRowPress(dialog.List().FindName("TRACKING"), true, 0);
    EXPECT_TRUE(s.control(CStrategyTemplateApply::kTrackList).visible);
    s.Choose(CStrategyTemplateApply::kTrackList, 0);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(desk.askedDrivers, std::vector<std::string>{driver->GetName()});
  EXPECT_TRUE(blotter.attached);
  auto *vwap = dynamic_cast<Strategy_VWAP *>(second->zget_pStrategy());
  ASSERT_NE(vwap, nullptr);
  EXPECT_EQ(vwap->m_firstSettings.m_TrackLizt_ID, driver->GetName());
  ASSERT_EQ(blotter.applied.size(), 2u);
  EXPECT_EQ(blotter.applied[1].strategyTemplate, trackingTemplate);
  EXPECT_TRUE(blotter.applied[1].run);
}

// A list offered by the document: the apply dialog offers it first, the
// strategy follows it by its key, and its completion is the list's own
// executed money over its total money, a little ahead.
TEST_F(StrategyWindowsTemplatesTest, TheApplyDialogOffersAListAndTheStrategyFollowsItsMoney) {
  CBarDoc &doc = *m_station.Document();
  ListsModule *lists = doc.Modules().Find<ListsModule>();
  ASSERT_TRUE(lists && lists->Lizts());
  auto made = std::make_unique<Lizt>(lists->Lizts(), lists);
  made->m_Branch = m_station.Identity().branch;
  made->m_StationID = "STA9";
  made->m_ListID = "NQ";
  Lizt *list = lists->Lizts()->Add(made);
  ASSERT_NE(list, nullptr);
  FakeSecurity other("MSFT");
  other.ask = 10.5;
  // The list asks for 60 and has sent them all: the strategy follows its
  // target, so the list is done when those 60 are.
  LiztItem *item = list->AddItem("MSFT", 60);
  item->m_security = &other;
  item->m_side = 'B';
  item->m_netOrderedQuan = 60;
  item->m_todayQuanSent = 60;
  item->m_todayQuanExec = 20;
  item->m_todayValueExec = 204;

  desk.templates = Templates();
  auto tracking = std::make_unique<StrategyTemplate_VWAP>(Templates());
  tracking->SetName("TRACKING");
  tracking->SetYesNoProperty("TrackLizt", true);
  Templates()->AddTemplate(std::move(tracking));
  StrategyTrackables trackables(StrategyTrackableRoles(FindFrameDocumentRoles(doc)));
  StrategyTemplatesTrackedSources sources(trackables);
  context.Offer<StrategyApplySources>(&sources);

  MasterOrder *parent = PublishParent(1, 1000);
  ASSERT_NE(parent, nullptr);
  blotter.parent = ParentOrder(1);
  const std::string entry = fmt::sprintf("%-4s %4s %2s", m_station.Identity().branch, "STA9", "NQ");
  ApplyThroughTheCommand([&entry](plat::FakeSurface &s, CStrategyTemplateApply &dialog) {
    dialog.List().OnRowPress(dialog.List().FindName("TRACKING"), true, 0);
    ASSERT_GE(s.control(CStrategyTemplateApply::kTrackList).items.size(), 1u);
    EXPECT_EQ(s.control(CStrategyTemplateApply::kTrackList).items[0], entry);
    s.Choose(CStrategyTemplateApply::kTrackList, 0);
    s.Click(plat::kIdOk);
  });
  EXPECT_TRUE(blotter.attached);
  auto *vwap = dynamic_cast<Strategy_VWAP *>(parent->zget_pStrategy());
  ASSERT_NE(vwap, nullptr);
  EXPECT_EQ(vwap->m_firstSettings.m_TrackLizt_ID, list->m_key);
  // 204 done of 204 + the 40 still to fill at the ask; the parent is not in
  // the list.
  EXPECT_NEAR(vwap->GetRatioOfCompletion_ofLizt(), 204.0 / (204 + 40 * 10.5) + 0.99 * vwap->GetOrderLot() / 1000, 1e-9);
  item->m_todayQuanExec = 60;
  item->m_todayValueExec = 612;
  EXPECT_NEAR(vwap->GetRatioOfCompletion_ofLizt(), 1 + 0.99 * vwap->GetOrderLot() / 1000, 1e-9);
  item->m_security = nullptr;
}

} // namespace
