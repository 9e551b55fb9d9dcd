// The VWAP template editor over the real strategy engine: what it saves is
// the template file the engine writes, loaded back equal, and a rename
// leaves one file.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeVwapEditorViews.h"
#include "app/tools/testing/StrategyEngineTest.h"
#include "app/tools/windows/StrategyTemplateDesk.h"
#include "app/tools/windows/StrategyWindowArea.h"
#include "app/tools/windows/VwapTemplateEditor.h"
#include "app/ui/context/WindowKinds.h"
#include "platform/core/File.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// Drives the template editor with scripted input and compares what it leaves in memory and on
// disk. Edit queues a script and then opens the window, so the test gets the answer after the
// script has typed and clicked. One test saves a new template and reads it back through a second
// manager; the other renames a template repeatedly and counts the files in the folder. Both rely
// on the manager and the host that the engine fixture provides.
class StrategyWindowsEditorsTest : public StrategyEngineTest {
protected:
  StrategyWindowsEditorsTest() {
    views.manager = templates.get();
    views.branch = "BRA";
    views.trader = "TRD";
    // One fake object serves as both the editor's view and its route view.
    context.Offer<VwapTemplateEditorView>(&views).Offer<VwapRouteView>(&views);
    RegisterStrategyWindows(kinds);
  }

  WindowAnswer<std::string> Edit(const std::string &name, const std::function<void(plat::FakeSurface &)> &script) {
    // Has to be queued before Open, since the window is finished by the time Open returns its
    // answer. For the same reason the script may be captured by reference.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) { script(s); });
    // An empty name starts a new template, while a stored name opens that template for editing.
    return kinds.Open(kVwapTemplateEditorKind, context, StrategyEditorRequest{.name = name});
  }

  std::vector<std::string> TemplateFiles() {
    std::vector<std::string> names;
    // The pattern is appended directly, so the folder text has to end with its separator.
    for (const plat::FindData &file : plat::FindFiles(templates->GetFolder() + "*.StrategyTemplate"))
      names.push_back(file.name);
    return names;
  }

  FakeVwapEditorViews views;
  plat::FakeWindowServices fakes;
  WindowContext context{fakes.services};
  WindowKinds kinds;
};

TEST_F(StrategyWindowsEditorsTest, ASavedTemplateIsTheEnginesFileAndLoadsBackEqual) {
  const int changesBefore = host.templateSetChanges;
  const auto result = Edit("", [](plat::FakeSurface &s) {
    using namespace vwapctl;
    s.Type(CStrategyVwap::kName, "go along");
    s.Type(CStrategyVwap::kDescription, "ten percent");
    s.Click(kParticipationMode);
    s.Type(kPercentGoAlong, "10");
    s.LeaveFocus(kPercentGoAlong);
    s.Type(kRateAsMarketPercent, "15");
    s.Click(CStrategyVwap::kPriceMarketBased);
    s.Click(kPriceMid);
    s.Click(kDynamicAggressiveness);
    s.Click(kSizes);
    s.Type(kQuantityMinimum, "200");
    s.Type(kMaxShowForSlaves, "0");
    s.Choose(kRoute, 1);
    s.Click(kAddDefault);
    s.Click(CStrategyVwap::kSave);
  });
  ASSERT_EQ(result.code, plat::kIdOk);
  EXPECT_GT(host.templateSetChanges, changesBefore) << "the strategy lists refill";
  // The name was typed in lower case, and both the file and the template carry it in upper case.
  ASSERT_EQ(TemplateFiles(), (std::vector<std::string>{"GO ALONG.StrategyTemplate"}));
  StrategyTemplate *saved = templates->FindTemplate("GO ALONG");
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE(saved->m_Modified);

  // The file is the engine's own writing of the template.
  const std::string path = templates->GetFolder() + "GO ALONG.StrategyTemplate";
  // Writes the properties a second time, into memory, so that the file can be compared with them
  // as a whole.
  std::ostringstream written;
  saved->m_Properties.Write(written);
  EXPECT_EQ(testkit::ReadAll(path), written.str());

  // A second station's manager loads it back equal.
  StrategyTemplateManager reloaded(nullptr, templates->GetFolder());
  ASSERT_EQ(reloaded.LoadAllTemplates(), 0);
  StrategyTemplate *loaded = reloaded.FindTemplate("GO ALONG");
  ASSERT_NE(loaded, nullptr);
  // The loop below walks only the saved items, so a property that exists only in the loaded
  // template would go unnoticed without this count.
  EXPECT_EQ(loaded->m_Properties.Items().size(), saved->m_Properties.Items().size());
  for (const auto &[key, property] : saved->m_Properties.Items())
    EXPECT_EQ(loaded->m_Properties.GetProperty(key).Value, property.Value) << key;
  EXPECT_EQ(loaded->GetClassName(), "VWAP");
  EXPECT_EQ(loaded->GetAuthoredBy(), "BRA_TRD");
  // This percentage was never typed. It follows from the two rates: going from 10 to 15 percent of
  // the market is a change of (15 - 10) / 10, or 50 percent.
  EXPECT_EQ(loaded->m_Properties.GetProperty("IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent")
                .GetDouble(),
            50);
  // Only the minimum was typed, as 200, and the maximum was saved with the same value.
  EXPECT_EQ(loaded->m_Properties.GetProperty("QuantityMaximum").Value, "200");
  EXPECT_EQ(loaded->m_Properties.GetProperty("HiddenOrder").Value, "Y");
  EXPECT_EQ(loaded->GetDestination(), "ARCA;");
}

TEST_F(StrategyWindowsEditorsTest, ARenameLeavesExactlyOneFile) {
  ASSERT_EQ(Edit("",
                 [](plat::FakeSurface &s) {
                   s.Type(CStrategyVwap::kName, "first");
                   s.Click(vwapctl::kTimeSlice);
                   s.Click(vwapctl::kPriceMarket);
                   s.Click(CStrategyVwap::kSave);
                 })
                .code,
            plat::kIdOk);
  ASSERT_EQ(TemplateFiles(), (std::vector<std::string>{"FIRST.StrategyTemplate"}));
  // As names are stored in upper case, "second" and "Second" both give SECOND. The middle round
  // therefore renames a template to the name it already has, and its only file must survive that.
  for (const char *name : {"second", "Second", "third"}) {
    SCOPED_TRACE(name);
    // Read from the disk in each round, so every rename starts from the name the previous one
    // really left.
    const std::string current = TemplateFiles().front();
    const std::string stored = current.substr(0, current.find(".StrategyTemplate"));
    ASSERT_EQ(Edit(stored,
                   [&](plat::FakeSurface &s) {
                     s.Type(CStrategyVwap::kName, name);
                     s.Click(CStrategyVwap::kSave);
                   })
                  .code,
              plat::kIdOk);
    ASSERT_EQ(TemplateFiles().size(), 1u);
    // The manager must hold one template too, and its name must match the file: a stale entry in
    // memory would be as wrong as a stale file.
    ASSERT_EQ(templates->Templates().size(), 1u);
    EXPECT_EQ(TemplateFiles().front(), templates->Templates().front()->GetName() + ".StrategyTemplate");
  }
}

} // namespace
} // namespace qel
