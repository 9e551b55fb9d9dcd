// Tests of StrategiesModule: the managers come with the document's steps,
// in their order, and go together at the teardown, strategies first.
#include "app/tools/strategy/StrategiesModule.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"
#include "platform/loop/ManualLoop.h"

namespace qel {

namespace {

// Keeps the router rows so that a test can call a handler itself; timers and commands are dropped.
class RecordingContext : public ModuleContext {
public:
  void AddTimer(uintptr_t, std::function<void()>) override {}
  void AddCommand(int, std::function<void()>, std::function<bool()>) override {}
  void AddRouterElement(RouterElementRow row) override { rows.push_back(std::move(row)); }
  std::vector<RouterElementRow> rows;

protected:
  // Stored by type without ownership; a second service of the same type replaces the first.
  void ProvideService(std::type_index type, void *service) override { services[type] = service; }
  void *FindService(std::type_index type) const override {
    const auto found = services.find(type);
    return found == services.end() ? nullptr : found->second;
  }
  std::map<std::type_index, void *> services;
};

// Keeps the history of Attach calls, which shows both which managers were handed over and in what
// order.
class FakeSide : public StrategyDocumentSide {
public:
  StrategyHost &Host() override { return host; }
  void Connect(ModuleContext &) override { ++connects; }
  void Attach(StrategyManager *manager, StrategyTemplateManager *templates) override {
    // The pointers serve for comparison only: once the module drops its managers, earlier entries
    // point at freed objects.
    attached.emplace_back(manager, templates);
  }
  void UseMachineProbe(StrategyMachineProbe *) override {}
  FakeStrategyHost host;
  int connects = 0;
  std::vector<std::pair<StrategyManager *, StrategyTemplateManager *>> attached;
};

// The test runs in a folder of its own (two runs at once never meet in
// it): the templates live below the working folder, and so does the
// settings file.
class StrategiesModuleTest : public ::testing::Test {
protected:
  StrategiesModuleTest() {
    m_previous = std::filesystem::current_path();
    // The process id keeps parallel runs apart, and the test name keeps the tests of one process
    // apart.
    m_folder =
        std::filesystem::temp_directory_path() / ("strategies-module-" + std::to_string(::getpid()) + "-" +
                                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an earlier run with the same process id may have left; a missing folder is no
    // error.
    std::filesystem::remove_all(m_folder);
    std::filesystem::create_directories(m_folder);
    std::filesystem::current_path(m_folder);
    // Members are built before this body runs, so the loop and the clock it uses already exist.
    plat::SetLoop(&m_loop);
  }
  ~StrategiesModuleTest() override {
    // Unset here because m_loop is destroyed only after this body, and nothing should find it by
    // then.
    plat::SetLoop(nullptr);
    // Step out of the folder before deleting it, so the process is not left in a directory that is
    // gone.
    std::filesystem::current_path(m_previous);
    std::filesystem::remove_all(m_folder);
  }

  // The paths are relative, so this relies on the fixture having changed the working folder.
  // "SLOW" with "MaxShow" gives StrategyTemplates/SLOW.StrategyTemplate.
  static void WriteTemplateFile(const std::string &name, const std::string &className) {
    std::filesystem::create_directories("StrategyTemplates");
    std::ofstream out("StrategyTemplates/" + name + ".StrategyTemplate");
    out << "<StrategyProperties \n$$Name=" << name << "\n$ClassName=" << className << "\n/>\n";
  }

  static bool Apply(const RouterElementRow &row, const std::string &text) {
    dov::RouterMessageHeader header;
    // Calls the handler directly, without comparing the text with the row's prefix; the test has
    // to pick a fitting text.
    return row.handler(RouterMessage{text, text, header});
  }

  dov::ScopedBugOut m_log;
  plat::FakeClock m_clock;
  plat::ScopedClock m_scopedClock{m_clock};
  plat::ManualLoop m_loop{m_clock};
  std::filesystem::path m_previous;
  std::filesystem::path m_folder;
};

TEST_F(StrategiesModuleTest, ManagersComeWithTheirStepsInOrderAndGoTogether) {
  auto made = std::make_unique<FakeSide>();
  // Taken before the move: the module then owns the object, which stays at the same address, so
  // the reference holds as long as the module does.
  FakeSide &side = *made;
  StrategiesModule module(std::move(made));
  RecordingContext context;
  module.Connect(context);
  EXPECT_EQ(side.connects, 1);
  EXPECT_EQ(module.Manager(), nullptr);

  // Templates without a manager to serve are not made.
  WriteTemplateFile("SLOW", "MaxShow");
  // The step returns early for want of a manager and is not remembered, so it has to be run again
  // below.
  module.OnStartupStep(StartupStep::kStrategyTemplates);
  EXPECT_EQ(module.Templates(), nullptr);

  module.OnStartupStep(StartupStep::kStrategyManager);
  StrategyManager *manager = module.Manager();
  ASSERT_NE(manager, nullptr);
  // Comes after the manager's step because the module ignores destinations while it has no
  // manager.
  module.OnStrategyDestinations("OPGX", "CLOX");
  EXPECT_EQ(manager->GetOtcMarketOnOpenDest(), "OPGX");
  EXPECT_EQ(manager->GetOtcMarketOnCloseDest(), "CLOX");
  // The repeated step returns before it attaches anything, which is why the history checked below
  // has two entries and not three.
  module.OnStartupStep(StartupStep::kStrategyManager);
  EXPECT_EQ(module.Manager(), manager) << "one manager for the document's life";

  // The folder is the working folder's, whatever the document's files folder.
  module.OnStartupStep(StartupStep::kStrategyTemplates);
  StrategyTemplateManager *templates = module.Templates();
  ASSERT_NE(templates, nullptr);
  EXPECT_EQ(manager->GetTemplateManager(), templates);
  EXPECT_EQ(templates->GetFolder(), "StrategyTemplates/");
  // The file says SLOW, so finding it as "slow" also shows that the lookup ignores case.
  EXPECT_NE(templates->FindTemplate("slow"), nullptr) << "loaded as the step made them";
  using Attached = std::vector<std::pair<StrategyManager *, StrategyTemplateManager *>>;
  // The first step attaches the manager with null templates, the second attaches both.
  EXPECT_EQ(side.attached, (Attached{{manager, nullptr}, {manager, templates}}));

  // The document closes the templates first: both go, and the side lets go
  // before either is freed.
  module.OnClose(ClosingPart::kStrategyTemplates);
  EXPECT_EQ(module.Manager(), nullptr);
  EXPECT_EQ(module.Templates(), nullptr);
  EXPECT_EQ(side.attached.back(), (std::pair<StrategyManager *, StrategyTemplateManager *>{nullptr, nullptr}));
  // With both managers gone, Drop returns before calling Attach, so further closing calls must
  // leave this count unchanged.
  const size_t attachCount = side.attached.size();
  module.OnClose(ClosingPart::kStrategyManager);
  // Finds nothing to drop but still marks the module as torn down, which OnClose does not do; the
  // last checks depend on that mark.
  module.TearDown();
  EXPECT_EQ(side.attached.size(), attachCount) << "nothing left to let go";

  // Nothing is made again after the teardown.
  module.OnStartupStep(StartupStep::kStrategyManager);
  module.OnStartupStep(StartupStep::kStrategyTemplates);
  EXPECT_EQ(module.Manager(), nullptr);
  EXPECT_EQ(module.Templates(), nullptr);
}

// The handler looks for the manager at each call, so one and the same row refuses, takes and
// refuses again as the manager comes and goes.
TEST_F(StrategiesModuleTest, StrategyElementsReachTheManagerOnlyWhileItExists) {
  StrategiesModule module(std::make_unique<FakeSide>());
  RecordingContext context;
  module.Connect(context);
  ASSERT_EQ(context.rows.size(), 1u);
  // A reference into the vector, good as long as no further row is added.
  const RouterElementRow &row = context.rows[0];
  EXPECT_STREQ(row.prefix, "<Strategy_");
  // Connect sets only the prefix, the name and the handler, so this pins the row's default.
  EXPECT_FALSE(row.stored);
  ASSERT_TRUE(row.handler);

  const std::string message = "<Strategy_VWAP NewState=\"2\"/>";
  EXPECT_FALSE(Apply(row, message)) << "no manager yet: as in a build without strategies";
  module.OnStartupStep(StartupStep::kStrategyManager);
  // Taken whatever the manager answers: the answer is not the router's.
  EXPECT_TRUE(Apply(row, message));
  // Has the prefix but no valid content: the handler discards the manager's answer and catches
  // standard exceptions, so the element still counts as taken.
  EXPECT_TRUE(Apply(row, "<Strategy_ not a strategy message"));
  module.TearDown();
  // The handler holds a pointer to the module, which is torn down here but not yet destroyed, so
  // the call can still be made.
  EXPECT_FALSE(Apply(row, message));
}

// No OnClose comes first here, so TearDown itself has to let go of the side and free both
// managers.
TEST_F(StrategiesModuleTest, TheTeardownAloneFreesBoth) {
  auto made = std::make_unique<FakeSide>();
  FakeSide &side = *made;
  {
    // The block ends the module's life inside the test: its destructor drops once more and finds
    // nothing left. The side dies with it, so it is read only within the block.
    StrategiesModule module(std::move(made));
    RecordingContext context;
    module.Connect(context);
    module.OnStartupStep(StartupStep::kStrategyManager);
    module.OnStartupStep(StartupStep::kStrategyTemplates);
    ASSERT_NE(module.Templates(), nullptr);
    module.TearDown();
    EXPECT_EQ(module.Manager(), nullptr);
    // The last Attach must be the one with nulls, made before the managers were freed.
    EXPECT_EQ(side.attached.back().first, nullptr);
  }
}

} // namespace

} // namespace qel
