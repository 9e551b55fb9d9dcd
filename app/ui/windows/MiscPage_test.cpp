/*
 * Runs the Misc settings page at three depths: the text rules of MiscPageModel, a load and apply
 * against a recording station, and the window itself driven through a fake surface. An apply has
 * two destinations, the ini settings and the station, and the tests compare them because the same
 * field can reach each in a different form. Key order is part of what is checked, since a refused
 * apply leaves the earlier keys written. Time moves when a test advances the manual loop, which is
 * how the queue counts get refreshed.
 */
#include "app/ui/windows/MiscPage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/ui/windows/SettingsPageOpen.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using MiscPageWindow = CPageMisc;

// Stands in for the running program. Setters log a short word in calls, so a test can compare the
// order of an apply's effects, and the values they keep are what the getters return afterwards.
// The fields are public so that a test can preset an answer before it clicks.
class MiscFakeStation : public MiscPageView {
public:
  // TECH and TECHNO share a beginning, so a stored "tech" has to find the full name without regard
  // to case.
  std::vector<std::string> BasketTemplateNames() override { return {"TECH", "BANKS", "TECHNO"}; }
  bool RiskAnalysisOn() override { return riskOn; }
  MiscRiskTimings RiskTimings() override { return timings; }
  std::pair<int, int> RiskQueueCounts() override { return queues; }
  void WorkRiskQueues() override {
    // Emptying the counts lets a test see that the label is read again after the work, as it then
    // has to show 0 and 0.
    queues = {0, 0};
    calls.push_back("work");
  }
  void SetBasketValues(const MiscBasketValues &values) override {
    basket = values;
    calls.push_back("basket");
  }
  void StackOrderBars(bool isBasket, bool topmost) override {
    // The mark tells the state: "basketbars-" is the basket bars not kept on top, "stockbars+" the
    // stock bars kept on top.
    calls.push_back(std::string(isBasket ? "basketbars" : "stockbars") + (topmost ? "+" : "-"));
  }
  void SetAvgPriceDecimals(int command, int decimals) override {
    // Both arguments are logged, so "avg20254/4" pins the command and the number of decimals
    // together.
    calls.push_back("avg" + std::to_string(command) + "/" + std::to_string(decimals));
  }
  void SetRiskAnalysis(bool on) override {
    riskOn = on;
    calls.push_back(on ? "risk+" : "risk-");
  }
  void SetRiskTimings(const MiscRiskTimings &given) override {
    timings = given;
    calls.push_back("timings");
  }
  std::optional<std::string> ChooseBasketFolder(plat::WindowId) override { return folder; }
  std::optional<std::vector<std::string>> ChooseExportColumns(const std::vector<std::string> &available,
                                                              const std::vector<std::string> &chosen,
                                                              plat::WindowId) override {
    // Keeps both lists for the test to look at. The answer is whatever picked holds, which is no
    // choice until a test sets it.
    offered = {available, chosen};
    return picked;
  }

  bool riskOn = true;
  // The order is the one MiscSettingsStation uses: catch-up timeout, then minimum, normal and
  // maximum for the prep queue, then the same three for the update queue. Index 0 is therefore the
  // catch-up timeout and index 6 the update maximum.
  MiscRiskTimings timings = {1000, 500, 10, 60000, 500, 10, 60000};
  std::pair<int, int> queues = {3, 7};
  MiscBasketValues basket;
  std::optional<std::string> folder;
  std::optional<std::vector<std::string>> picked;
  std::pair<std::vector<std::string>, std::vector<std::string>> offered;
  std::vector<std::string> calls;
};

class MiscPageTest : public ::testing::Test {
protected:
  // The loop has to be in place before a page opens, because the page's refresh of the queue
  // counts runs on it.
  MiscPageTest() { fakes.services.SetLoop(&loop); }
  // Points page and surface at the newly opened window, so after a second call they no longer
  // refer to the first one. The ASSERT macros need a function returning void, and on failure they
  // leave Open but not the test that called it.
  void Open() {
    page = MakeSettingsPage<MiscPageWindow>(context);
    ASSERT_NE(page, nullptr);
    surface = fakes.dialogs.OpenSurface(MiscPageWindow::kIdd);
    ASSERT_NE(surface, nullptr);
  }
  // Loading also writes: some keys are stored back with their defaults, so a test that needs other
  // settings stores them before this call.
  MiscFields Loaded() { return MiscPageModel::Load(station); }

  // Members are built in this order and depend on it: the loop takes the clock of env, the prompt
  // service takes the prompt of fakes, and the context takes both the services and the station's
  // address.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  plat::ScopedPromptService prompts{fakes.prompt};
  MiscFakeStation station;
  const WindowContext context = WindowContext(fakes.services).Offer<MiscPageView>(&station);
  plat::FakeSurface *surface = nullptr;
  MiscPageWindow *page = nullptr;
};

TEST_F(MiscPageTest, LoadShowsDefaultsAndWritesBackTheThreeKeptKeys) {
  const MiscFields f = Loaded();
  EXPECT_EQ(f.dollarLimit, "1000000");
  EXPECT_EQ(f.previousDays, "0");
  EXPECT_EQ(f.warnQuantity, "20");
  EXPECT_EQ(f.adjustedDecimals, "2");
  EXPECT_EQ(f.avgPriceDecimals, "4");
  EXPECT_EQ(f.flexInterval, "3000");
  EXPECT_EQ(f.quotesSpeed, "1");
  EXPECT_EQ(f.initialQuantity, "500");
  EXPECT_EQ(f.executionFile, "qelexec_%Y%m%d.csv");
  EXPECT_EQ(f.exportColumns, MiscPageModel::AllExportColumns());
  EXPECT_EQ(f.riskTimings[3], "60000");
  EXPECT_FALSE(f.supervisor);
  // These three keys were not stored by the test, so finding values under an empty default proves
  // that the load itself wrote them.
  EXPECT_EQ(dov::GetIniString("FlexPL", "TimerInterval", ""), "3000");
  EXPECT_EQ(dov::GetIniString("TimeAndSalesDlg", "RememberLastExchange", ""), "0");
  EXPECT_EQ(dov::GetIniString("COrderListView", "SaveExecSelectedCols", ""), MiscPageModel::AllExportColumns());
}

TEST(MiscPageRules, ColumnsCommandsAndExecutionFileNames) {
  // Pieces are trimmed and blank ones dropped, while repeated names and names outside the standard
  // set stay. Here " Symbol " becomes "Symbol", the lone blank vanishes, and the second "Symbol"
  // and "Mine" survive in their places.
  EXPECT_EQ(MiscPageModel::ChosenColumns(" Symbol | |Quan|Symbol|Mine"),
            (std::vector<std::string>{"Symbol", "Quan", "Symbol", "Mine"}));
  const std::vector<std::string> available = MiscPageModel::AvailableColumns({"OrderName", "CustExtra", "Mine"});
  EXPECT_EQ(available.size(), 31u);
  EXPECT_EQ(available.front(), "OrderID");
  EXPECT_EQ(available.back(), "ClOrdID");

  // Stored values 2 to 6 give the command 20250 plus the value, so 3 gives 20253. A value outside
  // that range, such as 1 or 7, falls back to four decimals and command 20254.
  const std::pair<int, std::pair<int, int>> commands[] = {
      {2, {20252, 2}}, {3, {20253, 3}}, {4, {20254, 4}}, {5, {20255, 5}},
      {6, {20256, 6}}, {7, {20254, 4}}, {1, {20254, 4}},
  };
  for (const auto &[stored, expected] : commands)
    EXPECT_EQ(MiscPageModel::AvgPriceCommand(stored), expected) << stored;

  testkit::TempDir dir(true);
  EXPECT_EQ(MiscPageModel::ExecutionFileError(dir.File("qelexec_%Y%m%d.csv")), std::nullopt);
  // Checking a name must not leave a file behind, or merely testing a setting would litter the
  // folder.
  EXPECT_FALSE(std::filesystem::exists(dir.File("qelexec_%Y%m%d.csv")));
  std::ofstream(dir.File("kept.csv")) << "rows";
  EXPECT_EQ(MiscPageModel::ExecutionFileError(dir.File("kept.csv")), std::nullopt);
  // A refusal is the path, a colon, the system's reason and a line break. The three cases differ
  // in the reason: a folder that does not exist, a path that is itself a folder, and a plain file
  // used as a folder.
  const std::string missing = dir.File("nofolder") + "/x.csv";
  EXPECT_EQ(MiscPageModel::ExecutionFileError(missing), missing + ": No such file or directory\n");
  EXPECT_EQ(MiscPageModel::ExecutionFileError(dir.path()), dir.path() + ": Is a directory\n");
  EXPECT_EQ(MiscPageModel::ExecutionFileError(dir.File("kept.csv") + "/x.csv"),
            dir.File("kept.csv") + "/x.csv: Not a directory\n");
}

TEST_F(MiscPageTest, ApplyWritesInOrderAndTellsTheStation) {
  // These are stored before the load, so that the fields carry them into the apply just as a
  // user's untouched settings would be.
  dov::WriteIniString("Basket", "FilesDirectory", "C:\\BASKETS\\*.BSK");
  dov::WriteIniString("Basket", "BasketDollarLimit", "-250");
  MiscFields f = Loaded();
  // The surrounding blanks are cut before storing, and the station gets the leading number: " 3
  // days " is kept as "3 days" and passed on as 3.
  f.previousDays = " 3 days ";
  f.avgPriceDecimals = "7";
  f.riskTimings[0] = "2500";
  f.executionFile = " " + env.File("exec_%Y.csv") + " ";
  const MiscPageModel::ApplyResult result = MiscPageModel::Apply(f, station);
  ASSERT_FALSE(result.refusal);
  // The full list fixes the order of writing. Moving a key changes what a refused apply leaves
  // behind, and with it the lastKey values in the next test.
  EXPECT_EQ(result.keysWritten, (std::vector<std::string>{"Basket/IndexArb",
                                                          "Basket/DisallowAboveLimit",
                                                          "Basket/ConfirmOrderTransmit",
                                                          "Basket/FilesDirectory",
                                                          "Basket/BasketDollarLimit",
                                                          "Basket/NumberOfPreviousDaysToShow",
                                                          "Basket/DefaultBasket",
                                                          "Basket/WarnAboveQuantity",
                                                          "Basket/DisallowAboveQuantity",
                                                          "BasketOrderBar/AlwaysOnTop",
                                                          "Basket/DontResetBasketPrice",
                                                          "StockOrderBar/AlwaysOnTop",
                                                          "StockOrderBar/InitialQuantity",
                                                          "FlexPL/TimerInterval",
                                                          "Basket/DecimalPlaces",
                                                          "PLWindow/RoundAvgPriceTo",
                                                          "StreamingQuoteTemplate/TempSQInterval2",
                                                          "TimeAndSalesDlg/RememberLastExchange",
                                                          "PMA/EnablePMA",
                                                          "PMA/CatchUpTimeout",
                                                          "PMA/PrepMinTime",
                                                          "PMA/PrepTime",
                                                          "PMA/PrepMaxTime",
                                                          "PMA/UpdateMinTime",
                                                          "PMA/UpdateTime",
                                                          "PMA/UpdateMaxTime",
                                                          "COrderListView/SaveExecSelectedCols",
                                                          "Rir/ExecutionOutputFile"}));
  // The 4 comes from the fallback for a stored 7, which the settings still keep as 7. "risk+"
  // follows from the fake starting with risk analysis on.
  EXPECT_EQ(station.calls,
            (std::vector<std::string>{"basket", "basketbars-", "stockbars-", "avg20254/4", "risk+", "timings"}));
  // The file keeps the pattern and the negative limit; the document gets the folder and 0.
  EXPECT_EQ(dov::GetIniString("Basket", "FilesDirectory", ""), "C:\\BASKETS\\*.BSK");
  EXPECT_EQ(station.basket.filesFolder, "C:\\BASKETS\\");
  EXPECT_EQ(dov::GetIniString("Basket", "BasketDollarLimit", ""), "-250");
  EXPECT_EQ(station.basket.dollarLimit, 0);
  EXPECT_EQ(dov::GetIniString("Basket", "NumberOfPreviousDaysToShow", ""), "3 days");
  EXPECT_EQ(station.basket.previousDays, 3);
  EXPECT_EQ(dov::GetIniString("PLWindow", "RoundAvgPriceTo", ""), "7");
  EXPECT_EQ(station.timings[0], 2500);
  EXPECT_EQ(dov::GetIniString("Rir", "ExecutionOutputFile", ""), env.File("exec_%Y.csv"));
  EXPECT_FALSE(std::filesystem::exists(env.File("exec_%Y.csv")));
}

// Apply checks while it writes, so a refusal stops it midway and nothing is rolled back.
TEST_F(MiscPageTest, RefusedAppliesKeepWhatWasWrittenBeforeThem) {
  // A case spoils one field through change. The rest is what the refusal must carry: its text, the
  // control to focus, the text to put back (none leaves the control alone), and the last key
  // written before it.
  struct Case {
    std::function<void(MiscFields &)> change;
    std::string text;
    int focus;
    std::optional<std::string> reset;
    const char *lastKey;
  };
  const std::string missing = env.File("nofolder") + "/exec.csv";
  // lastKey follows from the order in the test above: the flex interval is refused just before
  // FlexPL/TimerInterval, so StockOrderBar/InitialQuantity is last. The seventh timing is refused
  // before even PMA/EnablePMA is written, which shows that the timings are checked before the
  // first PMA key. Its 9999999999 is a well-formed number but exceeds a 32-bit int.
  const Case cases[] = {
      {[](MiscFields &f) { f.flexInterval = "499"; },
       "Flex P/L Timer Interval must be greater than or equal to 500 milliseconds.", MiscPageWindow::kFlexInterval,
       "500", "StockOrderBar/InitialQuantity"},
      {[](MiscFields &f) { f.flexInterval = ""; },
       "Flex P/L Timer Interval must be greater than or equal to 500 milliseconds.", MiscPageWindow::kFlexInterval,
       "500", "StockOrderBar/InitialQuantity"},
      {[&missing](MiscFields &f) { f.executionFile = missing; }, missing + ": No such file or directory\n",
       MiscPageWindow::kExecutionFile, "qelexec_%Y%m%d.csv", "COrderListView/SaveExecSelectedCols"},
      {[](MiscFields &f) { f.dollarLimit = "99999999999999999999999999999999999999e"; },
       "\"$ Limit :\" must be a number.", MiscPageWindow::kDollarLimit, std::nullopt, "Basket/FilesDirectory"},
      {[](MiscFields &f) { f.previousDays = "many"; }, "\"Prev Days to Show :\" must be a number.",
       MiscPageWindow::kPreviousDays, std::nullopt, "Basket/BasketDollarLimit"},
      {[](MiscFields &f) { f.riskTimings[6] = "9999999999"; }, "\"UpdateMaxTime\" must be a number.",
       MiscPageWindow::kUpdateMaxTime, std::nullopt, "TimeAndSalesDlg/RememberLastExchange"},
  };
  for (const Case &c : cases) {
    // Fields are loaded afresh for each case, so the value spoiled in one round does not carry
    // into the next.
    MiscFields f = Loaded();
    c.change(f);
    const MiscPageModel::ApplyResult result = MiscPageModel::Apply(f, station);
    // Has to stop the test here, as the lines below read through the refusal.
    ASSERT_TRUE(result.refusal) << c.text;
    EXPECT_EQ(result.refusal->text, c.text);
    EXPECT_EQ(result.refusal->focus, c.focus) << c.text;
    EXPECT_EQ(result.refusal->reset, c.reset) << c.text;
    EXPECT_EQ(result.keysWritten.back(), c.lastKey) << c.text;
  }
  MiscFields f = Loaded();
  // The lowest accepted interval; 499 is refused in the table above.
  f.flexInterval = "500";
  EXPECT_FALSE(MiscPageModel::Apply(f, station).refusal);
}

TEST_F(MiscPageTest, TheWindowShowsTheStationAndAppliesThroughItsControls) {
  // Stored ahead of Open, because the page reads its settings while it opens.
  dov::WriteIniString("Basket", "DefaultBasket", "tech");
  dov::WriteIniString("Admin", "Supervisor", "1");
  Open();
  EXPECT_EQ(surface->GetTitle(), "Misc");
  EXPECT_TRUE(surface->IsVisible(MiscPageWindow::kDisallowAboveLimit));
  // The list starts with a blank entry, ahead of the template names.
  EXPECT_EQ(surface->GetItemText(MiscPageWindow::kDefaultBasket, 0), "");
  EXPECT_EQ(surface->GetItemText(MiscPageWindow::kDefaultBasket, surface->GetCurSel(MiscPageWindow::kDefaultBasket)),
            "TECH");
  EXPECT_EQ(surface->GetText(MiscPageWindow::kQueueCounts), "PrepQ: 3    UpdateQ: 7");
  station.queues = {1, 2};
  // The station's new counts reach the label through the page's timer, so the loop has to run
  // first.
  loop.AdvanceMs(1000);
  EXPECT_EQ(surface->GetText(MiscPageWindow::kQueueCounts), "PrepQ: 1    UpdateQ: 2");
  // The click works the queues and refreshes the label at once, without the loop advancing. It
  // does not mark the page as modified.
  surface->Click(MiscPageWindow::kUpdateRiskAnalysis);
  EXPECT_EQ(surface->GetText(MiscPageWindow::kQueueCounts), "PrepQ: 0    UpdateQ: 0");
  EXPECT_FALSE(page->IsModified());

  // Folder: a chosen path, then a choice without one appends another "\".
  station.folder = "/data/baskets";
  surface->Click(MiscPageWindow::kDirectory);
  station.folder = "";
  surface->Click(MiscPageWindow::kDirectory);
  // The four backslashes in the literal are two characters, one added by each click.
  EXPECT_EQ(surface->GetText(MiscPageWindow::kDirectoryText), "/data/baskets\\\\");

  dov::WriteIniString("COrderListView", "SaveExecSelectedCols", "");
  station.picked = std::vector<std::string>{"Symbol", "Quan"};
  surface->Click(MiscPageWindow::kSelectColumns);
  // With the stored list cleared, the chooser still gets the full set as chosen and has nothing
  // left to offer.
  EXPECT_EQ(station.offered.second, MiscPageModel::ChosenColumns(MiscPageModel::AllExportColumns()));
  EXPECT_TRUE(station.offered.first.empty());
  // The page holds the choice joined with "|"; the ini setting gets it later, when an apply
  // succeeds.
  EXPECT_EQ(page->ExportColumns(), "Symbol|Quan");

  // This apply stops at the flex interval, ahead of the export columns. The control is set back to
  // 500, which is why the OK further down goes through without more typing.
  surface->Type(MiscPageWindow::kFlexInterval, "200");
  surface->Click(MiscPageWindow::kApply);
  EXPECT_EQ(fakes.prompt.last().text, "Flex P/L Timer Interval must be greater than or equal to 500 milliseconds.");
  EXPECT_EQ(surface->GetText(MiscPageWindow::kFlexInterval), "500");
  EXPECT_EQ(surface->GetFocus(), MiscPageWindow::kFlexInterval);
  // One step up takes the default of 4 decimals to 5.
  surface->Spin(MiscPageWindow::kAvgPriceDecimalsSpin, true);
  surface->Click(plat::kIdOk);
  EXPECT_TRUE(surface->destroyed());
  EXPECT_EQ(dov::GetIniString("COrderListView", "SaveExecSelectedCols", ""), "Symbol|Quan");
  EXPECT_EQ(dov::GetIniString("Basket", "FilesDirectory", ""), "/data/baskets\\\\");
  EXPECT_EQ(dov::GetIniString("PLWindow", "RoundAvgPriceTo", ""), "5");
  EXPECT_EQ(station.calls.back(), "timings");

  // A second window must show what the first one stored, including the interval that replaced the
  // refused 200.
  Open();
  EXPECT_EQ(surface->GetText(MiscPageWindow::kAvgPriceDecimals), "5");
  EXPECT_EQ(surface->GetText(MiscPageWindow::kFlexInterval), "500");
  EXPECT_TRUE(OpenMiscPage(context));
}

} // namespace
} // namespace qel
