// The P/L windows' option exercise: the credit-server gate (the in-house desk
// passes it), the dialog run only past it, and the exercise ids of this
// station's own orders kept as used.
#include "app/document/commands/OptionExercise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/document/testing/FakeDocumentPorts.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"

namespace qel {
namespace {

struct OptionExerciseTestRun {
  std::string account;
  std::string symbol;
  int32_t maxContracts = 0;
  // Compares all three members, which lets EXPECT_EQ match whole vectors of runs.
  bool operator==(const OptionExerciseTestRun &) const = default;
};

class OptionExerciseTestWindows : public FakeDocumentWindows, public OptionExerciseWindow {
public:
  // Offers the object as its own exercise dialog, so the window lookup under test finds it through
  // the port.
  OptionExerciseTestWindows() { OfferSelf<OptionExerciseWindow>(this); }
  void RunOptionExercise(const std::string &account, const std::string &symbol, int32_t maxContracts) override {
    runs.push_back({account, symbol, maxContracts});
  }
  std::vector<OptionExerciseTestRun> runs;
};

TEST(OptionExerciseCommandTest, TheGateAndTheFrameDecide) {
  struct Case {
    const char *name;
    bool withWindow;
    bool houseDesk;
    bool creditUp;
    bool ran;
    std::vector<std::string> refusals;
  };
  // Row two stops at the gate, before the window lookup, and leaves one refusal. Row four passes
  // the gate and stops at the missing dialog, so it returns false with no refusal text.
  const Case cases[] = {
      {"credit server up", true, false, true, true, {}},
      {"credit server down", true, false, false, false, {OptionExercises::kRefusedText}},
      {"in-house desk with the server down", true, true, false, true, {}},
      {"no dialog in the frame", false, false, true, false, {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    OptionExerciseTestWindows withWindow;
    FakeDocumentWindows without;
    DocumentWindows *windows = c.withWindow ? static_cast<DocumentWindows *>(&withWindow) : &without;
    std::vector<std::string> refusals;
    // The readers refer to the locals above, which are declared first and so outlive this object.
    OptionExercises exercises(
        OptionExercisesReads{.houseDesk = [&] { return c.houseDesk; },
                             .creditServerUp = [&] { return c.creditUp; },
                             .reportTarv6Down = [&](const std::string &text) { refusals.push_back(text); },
                             .windows = [&] { return windows; },
                             .stationId = [] { return std::string("ST1"); }});
    // Depends on the dialog alone: in row two it is true although the exercise is then refused.
    EXPECT_EQ(exercises.CanExerciseOptions(), c.withWindow);
    EXPECT_EQ(exercises.ExerciseOptions("ACC1", "IBM_CALL_18JAN19_150", 7), c.ran);
    const std::vector<OptionExerciseTestRun> expected =
        c.ran ? std::vector<OptionExerciseTestRun>{{"ACC1", "IBM_CALL_18JAN19_150", 7}}
              : std::vector<OptionExerciseTestRun>{};
    // Checked in the no-dialog row too, where the unused fake must have stayed empty.
    EXPECT_EQ(withWindow.runs, expected);
    EXPECT_EQ(refusals, c.refusals);
  }
}

TEST(OptionExerciseCommandTest, OnlyThisStationsOrdersMarkTheirGroupIdUsed) {
  // Recording reads only stationId, so the other readers can stay empty.
  OptionExercises exercises(OptionExercisesReads{
      .houseDesk = {}, .creditServerUp = {}, .reportTarv6Down = {}, .windows = {}, .stationId = [] {
        return std::string("ST1");
      }});
  struct Case {
    const char *station;
    const char *group;
  };
  // "EAAB" from ST1 is inserted, "EAAC" from ST2 fails the station comparison, and the empty id
  // returns before that comparison, so it never enters the set.
  for (const Case &c : {Case{"ST1", "EAAB"}, Case{"ST2", "EAAC"}, Case{"ST1", ""}}) {
    // A new record for each round keeps one case's station and group out of the next.
    OrderData record;
    DotOrderImpl order(&record);
    order.SetExtraItemS(c.station);
    order.SetExtraItemG(c.group);
    exercises.RecordOptionExerciseOrder(order);
  }
  EXPECT_TRUE(exercises.IsExerciseIdUsed("EAAB"));
  EXPECT_FALSE(exercises.IsExerciseIdUsed("EAAC"));
  EXPECT_FALSE(exercises.IsExerciseIdUsed(""));
  // Ids added directly skip the station check, so no order is needed for "EAAD" to count as used.
  exercises.AddExerciseId("EAAD");
  EXPECT_TRUE(exercises.IsExerciseIdUsed("EAAD"));
}

} // namespace
} // namespace qel
