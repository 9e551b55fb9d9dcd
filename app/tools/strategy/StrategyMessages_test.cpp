#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/StrategyTemplateManager.h"
#include "app/tools/testing/FakeStrategyHost.h"
#include "app/tools/testing/StrategyEngineTest.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A kind that writes down what the message handlers did to it.
class FollowedStrategy : public Strategy {
public:
  explicit FollowedStrategy(StrategyTemplate &source) : Strategy(source) {}
  void Start() override {}
  void OnTimer() override {}
  void SettingAdjustment(const std::string &key) override { adjusted.push_back(key); }
  void SetStartingData(int32_t secondsPastMidnight) override {
    startingData.push_back(secondsPastMidnight);
    Strategy::SetStartingData(secondsPastMidnight);
  }
  void MarkStateFromMinute(int32_t minute, char state) override { marks.emplace_back(minute, state); }
  void ChangeStateAsOf(int32_t newState, int32_t secondsPastMidnight) override {
    statesAsOf.emplace_back(newState, secondsPastMidnight);
    Strategy::ChangeStateAsOf(newState, secondsPastMidnight);
  }

  std::vector<std::string> adjusted;
  std::vector<int32_t> startingData;
  std::vector<std::pair<int32_t, char>> marks;
  std::vector<std::pair<int32_t, int32_t>> statesAsOf;
};

class FollowedTemplate : public StrategyTemplate {
public:
  using StrategyTemplate::StrategyTemplate;
  std::unique_ptr<Strategy> CreateStrategy() override { return std::make_unique<FollowedStrategy>(*this); }
};

// A parent order of the station.
struct HeldParent {
  explicit HeldParent(int32_t sequence) : record(std::make_unique<OrderData>()), order(record.get()) {
    record->branch = "BRA";
    record->sequence = sequence;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 5000;
    record->priceText = "25.10";
    record->account = "ACC1";
    parent = std::make_unique<MasterOrder>(order, nullptr);
    order.SetMasterOrder(parent.get());
  }
  FollowedStrategy *StrategyOf() const { return dynamic_cast<FollowedStrategy *>(parent->zget_pStrategy()); }

  std::unique_ptr<OrderData> record;
  DotOrderImpl order;
  std::unique_ptr<MasterOrder> parent;
};

class StrategyMessagesTest : public StrategyEngineTest {
protected:
  StrategyMessagesTest() : StrategyEngineTest("QWD", "ME") {}
  // The strategies end before the orders they work.
  ~StrategyMessagesTest() override { manager->DestroyMembers(); }

  FollowedTemplate &AddTemplate(const std::string &name) {
    auto made = std::make_unique<FollowedTemplate>(templates.get());
    made->SetName(name);
    FollowedTemplate &added = *made;
    templates->AddTemplate(std::move(made));
    return added;
  }
  HeldParent &AddParent() {
    parents.push_back(std::make_unique<HeldParent>(static_cast<int32_t>(parents.size()) + 1));
    HeldParent &held = *parents.back();
    host.masterOrders[held.parent->GetName()] = held.parent.get();
    return held;
  }
  // A strategy already working the parent, as a template start leaves it.
  FollowedStrategy &Attach(HeldParent &held, FollowedTemplate &source) {
    Strategy *strategy = manager->Adopt(source.CreateStrategy());
    held.parent->AddStrategy(*strategy);
    strategy->AssignMasterOrder(*held.parent);
    return static_cast<FollowedStrategy &>(*strategy);
  }
  std::string LogFile(const std::string &name) {
    const std::string path = manager->GetLogFolder() + name;
    std::ofstream(path) << "log\n";
    return path;
  }

  std::vector<std::unique_ptr<HeldParent>> parents;
};

// ---------------------------------------------------------------- time texts and dispatch

TEST(StrategyMessagesTimeTest, TimeTextsBecomeSecondsWithinTheDay) {
  const struct {
    const char *text;
    int seconds;
  } cases[] = {
      {"09:30:00", 34200},
      {"9:30", 34200}, // missing parts are 0
      {"16", 57600},
      {"25:61:75", 23 * 3600 + 59 * 60 + 59},
      {"-1:-5:-9", 0},
      {"10:xx:30", 36000},      // a read stops at the first part that is no number
      {"99999999999:00:00", 0}, // past an int: refused, not wrapped
      {"", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(ParseTimeToSeconds(c.text), c.seconds) << c.text;
  EXPECT_EQ(ParseTimeToSeconds(nullptr), 0);
}

TEST_F(StrategyMessagesTest, TextsThatAreNoElementOrHoldNoKnownChildAreNotTaken) {
  for (const char *text : {"", "<Strategy_VWAP", "Strategy_VWAP Name=\"x\"", "<Strategy_VWAP Name=\"A\"><Other/>",
                           "<Strategy_VWAP Name=\"A\" Br=\"ABC\" Tr=\"T1\"/>"})
    EXPECT_FALSE(manager->OnRecvMessageTypeX(text)) << text;
  EXPECT_TRUE(templates->Templates().empty());
}

// ---------------------------------------------------------------- settings

TEST_F(StrategyMessagesTest, DeskStationImportsAnotherBranchsSettingsAsItsOwnTemplateFile) {
  ASSERT_TRUE(manager->OnRecvMessageTypeX(
      "<Strategy_VWAP Name=\"Fast 50%\" Br=\"ABC\" Tr=\"T1\"><Settings Opn=\"12.5\" Du=\"12.5\" Ts=\"Y\" Tl=\"N\" "
      "ToMKT=\"N\" Agr=\"More\" Rt=\"ARCA;NSDQ*;\" RQ=\"Y\" PartQ=\"300\" Bogus=\"1\"/><Desc>half the day</Desc>"
      "</Strategy_VWAP>"));

  // The "%" of the name arrives as "@"; the template carries the sender's branch.
  StrategyTemplate *imported = templates->FindTemplate("abc__fast 50@");
  ASSERT_NE(imported, nullptr);
  EXPECT_TRUE(imported->IsGoAlongKind());
  EXPECT_EQ(imported->GetAuthoredBy(), "ABC_T1");
  EXPECT_EQ(imported->GetDescription(), "half the day");
  StrategyPropertyMap &p = imported->m_Properties;
  EXPECT_DOUBLE_EQ(p.GetProperty("PercentMarketOnOpen").GetDouble(), 12.5);
  EXPECT_EQ(p.GetProperty("DurationMinutes").GetInt(), 12);
  EXPECT_TRUE(IsYes(p.GetProperty("TimeSlice")));
  EXPECT_FALSE(IsYes(p.GetProperty("TrackLizt")));
  EXPECT_TRUE(IsYes(p.GetProperty("Convert2MktOrCxl_MKT"))); // presence alone turns it on
  EXPECT_EQ(p.GetProperty("Price_MoreOrLessAgressive").Value, "M");
  EXPECT_EQ(imported->GetDestination(), "ARCA;NSDQ*;");
  // Attributes only a running strategy takes leave the template's defaults.
  StrategyTemplate_VWAP defaults(nullptr);
  for (const char *key : {"Convert2MktOrCxl_CXL", "RandomizeQuantity", "PartialQuantityForMaster"})
    EXPECT_EQ(p.GetProperty(key).Value, defaults.m_Properties.GetProperty(key).Value) << key;

  // Written as a file: a fresh manager loads it back.
  StrategyTemplateManager reloaded(manager.get(), m_dir.File("StrategyTemplates/"));
  reloaded.LoadAllTemplates();
  StrategyTemplate *again = reloaded.FindTemplate("ABC__FAST 50@");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->m_Properties.GetProperty("DurationMinutes").GetInt(), 12);

  // A later message updates the same template; without "Desc" its description goes.
  ASSERT_TRUE(manager->OnRecvMessageTypeX(
      "<Strategy_VWAP Name=\"Fast 50%\" Br=\"ABC\" Tr=\"T2\"><Settings Du=\"30\"/></Strategy_VWAP>"));
  EXPECT_EQ(templates->Templates().size(), 1u);
  EXPECT_EQ(imported->m_Properties.GetProperty("DurationMinutes").GetInt(), 30);
  EXPECT_EQ(imported->GetAuthoredBy(), "ABC_T1");
  EXPECT_EQ(imported->GetDescription(), "");
}

TEST_F(StrategyMessagesTest, SettingsAreImportedOnlyByDeskStationsFromOthers) {
  const struct {
    const char *branch;
    const char *trader;
    const char *message;
    bool result;
    bool imported;
  } cases[] = {
      {"QWD", "ME", "<Strategy_VWAP Name=\"S\" Br=\"ABC\" Tr=\"T1\"><Settings Du=\"5\"/></Strategy_VWAP>", true, true},
      {"cwr", "ME", "<Strategy_VWAP Name=\"S\" Br=\"ABC\" Tr=\"T1\"><Settings Du=\"5\"/></Strategy_VWAP>", true, true},
      {"ABX", "ME", "<Strategy_VWAP Name=\"S\" Br=\"ABC\" Tr=\"T1\"><Settings Du=\"5\"/></Strategy_VWAP>", true, false},
      // own message, echoed back
      {"QWD", "ME", "<Strategy_VWAP Name=\"S\" Br=\"QWD\" Tr=\"ME\"><Settings Du=\"5\"/></Strategy_VWAP>", true, false},
      {"QWD", "ME", "<Strategy_VWAP Name=\"S\" Br=\"ABC\" Tr=\"T1\"><Settings/></Strategy_VWAP>", false, false},
      {"QWD", "ME", "<Strategy_MaxShow Name=\"S\" Br=\"ABC\" Tr=\"T1\"><Settings Du=\"5\"/></Strategy_MaxShow>", false,
       false},
      // a name the template files cannot hold writes nothing
      {"QWD", "ME", "<Strategy_VWAP Name=\"S|*?\" Br=\"ABC\" Tr=\"T1\"><Settings Du=\"5\"/></Strategy_VWAP>", false,
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    host.branch = c.branch;
    host.trader = c.trader;
    auto fresh = std::make_unique<StrategyManager>(RolesOf(host));
    auto freshTemplates = std::make_unique<StrategyTemplateManager>(fresh.get(), m_dir.File("Case/"));
    fresh->SetTemplateManager(freshTemplates.get());
    EXPECT_EQ(fresh->OnRecvMessageTypeX(c.message), c.result);
    EXPECT_EQ(freshTemplates->Templates().size(), c.imported ? 1u : 0u);
    EXPECT_EQ(plat::FindFiles(m_dir.File("Case/*")).size(), c.imported ? 1u : 0u);
    fresh->DestroyMembers();
    freshTemplates.reset();
    fresh.reset();
    for (const plat::FindData &file : plat::FindFiles(m_dir.File("Case/*")))
      plat::DeleteFile(m_dir.File("Case/" + file.name));
  }
}

TEST_F(StrategyMessagesTest, PriceAndRefusedNumbersInImportedSettings) {
  StrategyTemplate_VWAP defaults(nullptr);
  const int defaultBidAskLastMid = defaults.m_Properties.GetProperty("Price_BidAskLastMid").GetInt();
  const struct {
    const char *pr;
    int mktBasedOrPegged;
    int bidAskLastMid; // -1: left at its default
  } cases[] = {
      {"Ask", 1, 1}, {"Bid", 1, 0}, {"Last", 1, 2}, {"Mid", 1, 3}, {"MKT", 0, -1}, {"Peg", 2, -1}, {"ask", 1, -1},
  };
  int number = 0;
  for (const auto &c : cases) {
    SCOPED_TRACE(c.pr);
    const std::string name = "P" + std::to_string(++number);
    ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=\"" + name +
                                            "\" Br=\"ABC\" Tr=\"T1\"><Settings Pr=\"" + c.pr + "\"/></Strategy_VWAP>"));
    StrategyTemplate *imported = templates->FindTemplate("ABC__" + name);
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->m_Properties.GetProperty("Price_Mkt_Based_or_Pegged").GetInt(), c.mktBasedOrPegged);
    EXPECT_EQ(imported->m_Properties.GetProperty("Price_BidAskLastMid").GetInt(),
              c.bidAskLastMid < 0 ? defaultBidAskLastMid : c.bidAskLastMid);
  }

  // Numbers the readers refuse leave their settings as they were.
  const std::string huge(400, '9');
  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=\"N\" Br=\"ABC\" Tr=\"T1\"><Settings Opn=\"5\" "
                                          "Du=\"7\" Clo=\"3\"/></Strategy_VWAP>"));
  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=\"N\" Br=\"ABC\" Tr=\"T1\"><Settings Opn=\"" + huge +
                                          "\" Du=\"99999999999\" Clo=\"abc\" Sw=\"7.5x\"/></Strategy_VWAP>"));
  StrategyPropertyMap &p = templates->FindTemplate("ABC__N")->m_Properties;
  EXPECT_DOUBLE_EQ(p.GetProperty("PercentMarketOnOpen").GetDouble(), 5);
  EXPECT_EQ(p.GetProperty("DurationMinutes").GetInt(), 7);
  EXPECT_DOUBLE_EQ(p.GetProperty("PercentMarketOnClose").GetDouble(), 3);
  EXPECT_DOUBLE_EQ(p.GetProperty("PercentMaxShow").GetDouble(), 7.5); // the leading number
}

// ---------------------------------------------------------------- state

TEST_F(StrategyMessagesTest, AnotherStationsRunMakesAForeignStrategyThatItsDoneFinishes) {
  HeldParent &held = AddParent();
  AddTemplate("ABC__FAST");
  const std::string order = held.parent->GetName();

  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + order +
                                          "\"><NewState ST=\"Run\" STold=\"Never Started\" Tm=\"09:45:10\" BS=\"B\" "
                                          "Sym=\"IBM\" Qty=\"5000\"/></Strategy_VWAP>"));
  FollowedStrategy *strategy = held.StrategyOf();
  ASSERT_NE(strategy, nullptr);
  EXPECT_EQ(strategy->GetState(), Strategy::kForeignState);
  EXPECT_EQ(strategy->GetMasterOrder(), held.parent.get());
  EXPECT_EQ(strategy->m_RunStartSeconds, 35110);
  EXPECT_EQ(strategy->startingData, std::vector<int32_t>{35110});
  EXPECT_EQ(held.parent->GetStrategyHost(), "T1_ABC");
  EXPECT_EQ(strategy->marks, (std::vector<std::pair<int32_t, char>>{{585, 'R'}}));

  // In the writer's form: side and symbol on the root, no quantity.
  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + order +
                                          "\" BS=\"B\" Sym=\"IBM\"><NewState ST=\"Done\" Tm=\"15:59:00\"/>"
                                          "</Strategy_VWAP>"));
  EXPECT_EQ(held.StrategyOf(), strategy);
  EXPECT_EQ(strategy->GetState(), Strategy::kDoneState);
  EXPECT_EQ(strategy->m_RunFinishSeconds, 57540);
  EXPECT_EQ(strategy->statesAsOf.back(), std::make_pair(int32_t{Strategy::kDoneState}, int32_t{57540}));
  EXPECT_EQ(held.parent->GetStrategyHost(), "");
  EXPECT_EQ(strategy->marks.back(), std::make_pair(int32_t{959}, 'D'));
}

TEST_F(StrategyMessagesTest, TheStationsOwnReplayedStatesComeBackPausedOrDone) {
  AddTemplate("FAST");
  const struct {
    const char *st;
    int32_t state;
    int32_t runStart;
    int32_t runFinish;
  } cases[] = {
      {"Run", Strategy::kPausedState, 36000, 0},
      {"Paused", Strategy::kPausedState, 0, 0},
      {"Done", Strategy::kDoneState, 0, 36000},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.st);
    HeldParent &held = AddParent();
    held.parent->SetStrategyHost("kept");
    ASSERT_TRUE(manager->OnRecvMessageTypeX(std::string("<Strategy_VWAP Name=\"Fast\" Br=\"QWD\" Tr=\"ME\" Ord=\"") +
                                            held.parent->GetName() + "\"><NewState ST=\"" + c.st +
                                            "\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\" Qty=\"100\"/></Strategy_VWAP>"));
    FollowedStrategy *strategy = held.StrategyOf();
    ASSERT_NE(strategy, nullptr);
    EXPECT_EQ(strategy->GetState(), c.state);
    EXPECT_EQ(strategy->m_RunStartSeconds, c.runStart);
    EXPECT_EQ(strategy->m_RunFinishSeconds, c.runFinish);
    EXPECT_EQ(held.parent->GetStrategyHost(), "kept"); // only other stations run it elsewhere
  }
}

TEST_F(StrategyMessagesTest, StateRecordsThatMakeNoStrategy) {
  HeldParent &held = AddParent();
  AddTemplate("ABC__FAST");
  const std::string ord = held.parent->GetName();
  const struct {
    std::string message;
    bool result;
  } cases[] = {
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Removed\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\" Qty=\"1\"/></Strategy_VWAP>",
       true},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Run\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\" Qty=\"0\"/></Strategy_VWAP>",
       true},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Run\" Tm=\"10:00:00\" Sym=\"IBM\"/></Strategy_VWAP>",
       true},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Run\" BS=\"B\" Sym=\"IBM\" Qty=\"1\"/></Strategy_VWAP>",
       false},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Run\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\" Qty=\"-100\"/></Strategy_VWAP>",
       false},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Run\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\" Qty=\"99999999999\"/></Strategy_VWAP>",
       false},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"NOT-HELD\"><NewState ST=\"Run\" Tm=\"10:00:00\" "
       "BS=\"B\" Sym=\"IBM\"/></Strategy_VWAP>",
       false},
      {"<Strategy_VWAP Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord + "\"><NewState/></Strategy_VWAP>", false},
      {"<Strategy_MaxShow Name=\"Fast\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
           "\"><NewState ST=\"Run\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\"/></Strategy_MaxShow>",
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(manager->OnRecvMessageTypeX(c.message), c.result);
    EXPECT_EQ(held.StrategyOf(), nullptr);
  }

  // Without the template the rest of the record still applies.
  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=\"Other\" Br=\"ABC\" Tr=\"T1\" Ord=\"" + ord +
                                          "\"><NewState ST=\"Run\" Tm=\"10:00:00\" BS=\"B\" Sym=\"IBM\"/>"
                                          "</Strategy_VWAP>"));
  EXPECT_EQ(held.StrategyOf(), nullptr);
  EXPECT_EQ(held.parent->GetStrategyHost(), "T1_ABC");
}

// ---------------------------------------------------------------- adjustments

TEST_F(StrategyMessagesTest, AdjustmentsOfOtherStationsChangeTheRunningStrategy) {
  HeldParent &held = AddParent();
  FollowedStrategy &strategy = Attach(held, AddTemplate("FAST"));
  strategy.Properties().SetProperty("DurationMinutes", "30");
  const std::string ord = held.parent->GetName();

  // The station's own adjustment, echoed back, changes nothing.
  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Br=\"QWD\" Tr=\"ME\" Ord=\"" + ord +
                                          "\"><Adjust Du=\"45\"/></Strategy_VWAP>"));
  EXPECT_EQ(strategy.Properties().GetProperty("DurationMinutes").Value, "30");
  EXPECT_TRUE(strategy.adjusted.empty());

  const std::string huge(400, '9');
  ASSERT_TRUE(manager->OnRecvMessageTypeX(
      "<AnyKind Br=\"ABC\" Tr=\"T1\"><Adjust Ord=\"" + ord +
      "\" Du=\"30\" Alg=\"12.5\" ToCXL=\"x\" RanQ=\"Y\" RQ=\"N\" nQ=\"200\" Pr=\"Mid\" Bm=\"VWAP\" Rt=\"ARCA;\" "
      "Sw=\"" +
      huge + "\" Opn=\"20\"/></AnyKind>"));
  StrategyPropertyMap &p = strategy.Properties();
  EXPECT_DOUBLE_EQ(p.GetProperty("PercentGoAlong").GetDouble(), 12.5);
  EXPECT_EQ(p.GetProperty("Convert2MktOrCxl_CXL").Value, "Y");
  EXPECT_EQ(p.GetProperty("RandomizeQuantity").Value, "N");
  EXPECT_EQ(p.GetProperty("QuantityMinimumPerOrder").GetInt(), 200);
  EXPECT_EQ(p.GetProperty("Price_BidAskLastMid").GetInt(), 3);
  EXPECT_EQ(strategy.m_Benchmark, "VWAP");
  EXPECT_EQ(strategy.m_Destination, "ARCA;");
  EXPECT_EQ(p.Items().count("PercentMaxShow"), 0u);      // refused number
  EXPECT_EQ(p.Items().count("PercentMarketOnOpen"), 0u); // not a running setting
  // Only changed settings are announced (duration was 30 already), in table order.
  EXPECT_EQ(strategy.adjusted,
            (std::vector<std::string>{"PercentGoAlong", "Price_Mkt_Based_or_Pegged", "Price_BidAskLastMid",
                                      "Convert2MktOrCxl_CXL", "RandomizeQuantity", "QuantityMinimumPerOrder",
                                      "Benchmark", "Destination"}));

  EXPECT_FALSE(manager->OnRecvMessageTypeX(
      "<Strategy_VWAP Br=\"ABC\" Tr=\"T1\" Ord=\"NOT-HELD\"><Adjust Du=\"5\"/></Strategy_VWAP>"));
}

// The adjust records a strategy writes carry "RanQ": the station that
// mirrors the strategy takes it, unless the record also says "RQ".
TEST_F(StrategyMessagesTest, AdjustTakesRandomizeQuantityFromEitherAttribute) {
  HeldParent &held = AddParent();
  FollowedStrategy &strategy = Attach(held, AddTemplate("FAST"));
  const std::string ord = held.parent->GetName();
  struct Case {
    const char *attributes;
    const char *before;
    const char *after;
  };
  const Case cases[] = {
      {"RanQ=Y", "N", "Y"},      {"RanQ=N", "Y", "N"},      {"RQ=Y", "N", "Y"},
      {"RanQ=Y RQ=N", "N", "N"}, {"RQ=Y RanQ=N", "N", "Y"},
  };
  for (const Case &c : cases) {
    strategy.Properties().SetProperty("RandomizeQuantity", c.before);
    ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Name=FAST Rev=295 Ord=" + ord +
                                            " Br=ABC Tr=T1 >\n\t<Adjust " + c.attributes + " />\n</Strategy_VWAP>\n"))
        << c.attributes;
    EXPECT_EQ(strategy.Properties().GetProperty("RandomizeQuantity").Value, c.after) << c.attributes;
  }
}

// ---------------------------------------------------------------- control

TEST_F(StrategyMessagesTest, SendLogHomeUploadsOnlyThatOrdersFiles) {
  const std::vector<std::string> wanted = {LogFile("BRA-7__StrategyLog__26-01-06.txt"),
                                           LogFile("BRA-7__StrategyCommentary_for_B_100_IBM.txt")};
  LogFile("BRA-7_X__StrategyLog__26-01-06.txt"); // order BRA-7_X
  LogFile("BRA-7___StrategyLog__26-01-06.txt");  // order BRA-7_
  LogFile("BRA-70__StrategyLog__26-01-06.txt");

  ASSERT_TRUE(manager->OnRecvMessageTypeX("<Strategy_VWAP Ord=\"BRA-7\"><Control SendLogHome=\"Y\" "
                                          "TargetHost=\"evil.example\" SendBug=\"y\"/></Strategy_VWAP>"));
  std::vector<std::string> uploaded = host.uploads;
  std::sort(uploaded.begin(), uploaded.end());
  std::vector<std::string> expected = wanted;
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(uploaded, expected);
  EXPECT_TRUE(host.traceUploadAtExit);
  EXPECT_EQ(host.traceUploads, 1);
  EXPECT_TRUE(Notices().empty());
}

TEST_F(StrategyMessagesTest, FailedOrRefusedUploadsSendALevelOneNotice) {
  LogFile("BRA-8__StrategyLog__26-01-06.txt");
  const struct {
    const char *order;
    const char *uploadError;
    const char *noticeText;
    size_t uploads;
  } cases[] = {
      {"BRA-9", "", "no log files found for order BRA-9", 0},
      {"BRA-8", "Upload host not configured", "Upload host not configured", 1},
      {"../BRA-8", "", "order name not valid for an upload", 0},
      {"BRA*", "", "order name not valid for an upload", 0},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ123456", "", "order name not valid for an upload", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.order);
    host.uploads.clear();
    host.uploadError = c.uploadError;
    while (manager->SendTypeXmsg_fromQueue()) {
    }
    manager->OnRecvMessageTypeX(std::string("<Strategy_VWAP Ord=\"") + c.order +
                                "\"><Control SendLogHome=\"Y\"/></Strategy_VWAP>");
    EXPECT_EQ(host.uploads.size(), c.uploads);
    const std::vector<std::string> notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find("ErrLvl=\"1\""), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find(c.noticeText), std::string::npos) << notices[0];
    EXPECT_NE(notices[0].find("Br=\"QWD\""), std::string::npos) << notices[0];
  }
}

TEST_F(StrategyMessagesTest, ControlsThatExpiredOrAskNoUploadDoNone) {
  LogFile("BRA-7__StrategyLog__26-01-06.txt");
  // 10:00:00 in New York now.
  EXPECT_TRUE(manager->OnRecvMessageTypeX(
      "<Strategy_VWAP Ord=\"BRA-7\"><Control ValidUntil=\"9:30:00\" SendLogHome=\"Y\" SendLogHomeDefault=\"N\"/>"
      "</Strategy_VWAP>"));
  EXPECT_EQ(dov::GetIniString("Strategy", "SendLog", "<none>"), "<none>");
  EXPECT_FALSE(manager->OnRecvMessageTypeX("<Strategy_VWAP><Control SendLogHome=\"Y\"/></Strategy_VWAP>")); // no order

  EXPECT_FALSE(manager->OnRecvMessageTypeX(
      "<Strategy_VWAP Ord=\"BRA-7\"><Control ValidUntil=\"10:30:00\" SendLogHome=\"No\" SendLogHomeDefault=\"N\"/>"
      "</Strategy_VWAP>"));
  EXPECT_EQ(dov::GetIniString("Strategy", "SendLog", "<none>"), "0");
  EXPECT_TRUE(manager->OnRecvMessageTypeX(
      "<Strategy_VWAP Ord=\"BRA-7\"><Control ValidUntil=\"junk\" SendLogHomeDefault=\"Y\" SendLogHome=\"Y\"/>"
      "</Strategy_VWAP>"));
  EXPECT_EQ(dov::GetIniString("Strategy", "SendLog", "<none>"), "1");
  EXPECT_EQ(host.uploads.size(), 1u);
  EXPECT_EQ(host.traceUploads, 0);
}

// ---------------------------------------------------------------- the outgoing queue

TEST_F(StrategyMessagesTest, ARecordDroppedAfterItsRetriesIsNotedInItsStrategysCommentary) {
  HeldParent &held = AddParent();
  FollowedStrategy &strategy = Attach(held, AddTemplate("FAST"));
  const size_t before = strategy.GetCommentary().size();
  manager->SendTypeXmsg("VWAPDEST",
                        "<Strategy_VWAP Ord=\"" + held.parent->GetName() + "\"><NewState ST=\"Run\"/></Strategy_VWAP>");
  manager->SendTypeXmsg("NOTICE", "<Notice Ord=\"SOMEONE-ELSE\" />");
  host.routerOpen = false;
  for (int tick = 0; tick < 51; ++tick)
    EXPECT_FALSE(manager->SendTypeXmsg_fromQueue());
  EXPECT_EQ(manager->GetTypeXQueue().size(), 1u);
  ASSERT_EQ(strategy.GetCommentary().size(), before + 1);
  EXPECT_NE(strategy.GetCommentary().back().find("VWAPDEST"), std::string::npos);
  for (int tick = 0; tick < 51; ++tick)
    EXPECT_FALSE(manager->SendTypeXmsg_fromQueue());
  EXPECT_TRUE(manager->GetTypeXQueue().empty());
  EXPECT_EQ(strategy.GetCommentary().size(), before + 1);
}

} // namespace
} // namespace qel
