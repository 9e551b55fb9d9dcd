#include "platform/ui/controls/UpDown.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace plat {
namespace {

enum { kValue = 1000, kSpin = 1818 };

// A buddy edit and one up-down over it; the window records each change it
// is told of and may refuse it.
class SpinDialog : public CDialogModel {
public:
  SpinDialog(WindowServices &services, const DialogTemplate &tmpl) : CDialogModel(services, tmpl) {
    OnNotify(kSpin, kUdnDeltaPos, [this](const NotifyHeader &, LParam l) {
      const auto &notice = *reinterpret_cast<const NmUpDown *>(l);
      told.push_back({notice.pos, notice.delta});
      return LResult{refuse ? 1 : 0};
    });
  }
  struct Told {
    int pos;
    int delta;
    bool operator==(const Told &) const = default;
  };
  std::vector<Told> told;
  bool refuse = false;
};

struct Case {
  const char *name;
  int lower, upper;
  uint32_t style;
  std::string buddy;         // the buddy's text before the presses
  std::vector<bool> presses; // true: the up arrow
  bool refuse;
  std::vector<SpinDialog::Told> told;
  int pos;
  std::string shown; // the buddy's text after
};

TEST(UpDown, ArrowsStepThePositionWithinTheRangeAndTellTheWindowFirst) {
  const Case cases[] = {
      // Windows' default range runs from 100 down to 0: up proposes -1, and
      // the window hears it even at the end of the range.
      {"default range up at its end", 100, 0, 0, "7", {true, true}, false, {{0, -1}, {0, -1}}, 0, "7"},
      {"default range down", 100, 0, 0, "", {false, false}, false, {{0, 1}, {1, 1}}, 2, ""},
      {"buddy shows the position", 0, 10, kCsSetBuddyInt, "9", {true, true}, false, {{9, 1}, {10, 1}}, 10, "10"},
      {"negative range, down at its end", -5, 5, kCsSetBuddyInt, "-5", {false}, false, {{-5, -1}}, -5, "-5"},
      {"buddy text no number", 0, 10, kCsSetBuddyInt, "abc", {true}, false, {{0, 1}}, 1, "1"},
      {"buddy number past an int", 0, 10, kCsSetBuddyInt, "99999999999", {true}, false, {{0, 1}}, 1, "1"},
      {"refused by the window", 0, 10, kCsSetBuddyInt, "4", {true}, true, {{4, 1}}, 4, "4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ManualLoop loop;
    FakeWindowServices fakes;
    fakes.services.SetLoop(&loop);
    DialogTemplate tmpl;
    tmpl.id = 901;
    tmpl.cx = 100;
    tmpl.cy = 30;
    tmpl.controls = {Ctl(kValue, ControlKind::kEdit, "", 5, 5, 40, 12),
                     UpDownCtl(kSpin, kValue, 45, 5, 8, 12, c.style, c.lower, c.upper)};
    auto *dialog = new SpinDialog(fakes.services, tmpl);
    dialog->SetAutoDelete(true);
    ASSERT_TRUE(dialog->Create());
    dialog->refuse = c.refuse;
    FakeSurface *s = fakes.dialogs.OpenSurface(tmpl.id);
    ASSERT_NE(s, nullptr);
    s->SetText(kValue, c.buddy);
    for (bool up : c.presses)
      s->Spin(kSpin, up);
    EXPECT_EQ(dialog->told, c.told);
    EXPECT_EQ(s->control(kSpin).pos, c.pos);
    EXPECT_EQ(s->GetText(kValue), c.shown);
    EXPECT_TRUE(fakes.errors.empty());
    dialog->DestroyWindow();
  }
}

} // namespace
} // namespace plat
