#include "app/foundation/windows/ExcelRange.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

using R = CExcelRange;

class ExcelRangeTest : public ::testing::Test {
protected:
  ExcelRangeTest() { fakes.services.SetLoop(&loop); }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
};

TEST_F(ExcelRangeTest, OkReturnsBothCellsAsTypedAndCancelKeepsThePreset) {
  struct Case {
    const char *name;
    std::string presetFirst, presetSecond;
    std::string typeFirst, typeSecond; // "-": left as shown
    int button;
    bool answered;
    std::string first, second;
  };
  const Case cases[] = {
      {"typed range, in upper case", "", "", "a2", "m40", plat::kIdOk, true, "A2", "M40"},
      {"preset cells taken unchanged", "A2", "Q25", "-", "-", plat::kIdOk, true, "A2", "Q25"},
      // The dialog checks nothing: the importers refuse empty or equal cells.
      {"empty cells still answered", "A2", "Q25", "", "", plat::kIdOk, true, "", ""},
      {"cancel leaves the preset", "A2", "Q25", "B1", "B9", plat::kIdCancel, false, "A2", "Q25"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    std::string first = c.presetFirst;
    std::string second = c.presetSecond;
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      EXPECT_EQ(s.GetText(R::kFirstCell), c.presetFirst);
      EXPECT_EQ(s.GetText(R::kSecondCell), c.presetSecond);
      EXPECT_EQ(s.GetText(R::kFirstCaption), "Start Cell : ");
      EXPECT_EQ(s.GetText(R::kSecondCaption), "End Cell : ");
      EXPECT_EQ(s.GetText(R::kInstruction), R::kInstructionText);
      EXPECT_EQ(s.GetFocus(), R::kFirstCell);
      if (c.typeFirst != "-")
        s.Type(R::kFirstCell, c.typeFirst);
      if (c.typeSecond != "-")
        s.Type(R::kSecondCell, c.typeSecond);
      s.Click(c.button);
    });
    EXPECT_EQ(AskExcelRange(fakes.services, 0, first, second), c.answered);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(second, c.second);
  }
}

TEST_F(ExcelRangeTest, BidAndAskModeRenamesTheCellsAndTheInstruction) {
  CExcelRange dialog(fakes.services, true);
  dialog.m_strFirstCell = "B2";
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetText(R::kInstruction), R::kBidAskInstruction);
    EXPECT_EQ(s.GetText(R::kFirstCaption), "Bid Cell");
    EXPECT_EQ(s.GetText(R::kSecondCaption), "Ask Cell");
    EXPECT_EQ(s.GetText(R::kFirstCell), "B2");
    s.Type(R::kSecondCell, "c2");
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(dialog.DoModal(), plat::kIdOk);
  EXPECT_EQ(dialog.m_strFirstCell, "B2");
  EXPECT_EQ(dialog.m_strSecondCell, "C2");
}

} // namespace
} // namespace qel
