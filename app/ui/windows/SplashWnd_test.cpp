/*
 * Checks the splash's fade curve and lifetime with a fake host that records what it is asked to
 * do. The curve is tested by passing times straight to the alpha calculation; the lifetime tests
 * advance a manual loop so the fade timer runs without real waiting.
 */
#include "app/ui/windows/SplashWnd.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// A millisecond in file-time units of 100 nanoseconds.
constexpr plat::FileTime kMs = 10'000;

class FakeSplash : public SplashHost {
public:
  bool Create(int bitmap_id, plat::Size &size) override {
    created = bitmap_id;
    size = {300, 200};
    // Picture 999 plays the missing one; any other number loads.
    return bitmap_id != 999;
  }
  bool CanFade() const override { return can_fade; }
  bool SetOpacity(int alpha) override {
    alphas.push_back(alpha);
    return true;
  }
  void Destroy() override { ++destroyed; }
  int created = 0;
  bool can_fade = true;
  std::vector<int> alphas;
  int destroyed = 0;
};

TEST(CSplashWnd, OpaqueForHalfTheTimeThenFadingToZero) {
  testkit::StationEnv env;
  FakeSplash host;
  struct Case {
    int delay;
    int ms;
    int alpha;
  };
  // The span is the delay plus one second, so a delay of 0 still reaches half time at 500 ms and
  // 128 at 750 ms.
  for (const Case &c : {Case{4, 0, 255}, Case{4, 2500, 255}, Case{4, 3750, 128}, Case{4, 4999, 0}, Case{4, 5000, 0},
                        Case{0, 500, 255}, Case{0, 750, 128}}) {
    SCOPED_TRACE(testing::Message() << c.delay << "s at " << c.ms << "ms");
    CSplashWnd splash(host, 152, c.delay);
    EXPECT_EQ(splash.GetFadeAlpha(splash.Start() + c.ms * kMs), c.alpha);
  }
}

TEST(CSplashWnd, ClosesItselfAfterTheEndTime) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeSplash host;
  bool showing = false;
  CSplashWnd splash(host, 152, 4, &showing, &loop);
  ASSERT_TRUE(splash.LoadBitmapResource());
  EXPECT_TRUE(showing);
  // Still inside the opaque half, which ends at 2500 ms.
  loop.AdvanceMs(2400);
  ASSERT_FALSE(host.alphas.empty());
  EXPECT_EQ(host.alphas.back(), 255);
  // Now 3700 ms in: x is 1.48, so the alpha is about 133, strictly between the two ends.
  loop.AdvanceMs(1300);
  EXPECT_LT(host.alphas.back(), 255);
  EXPECT_GT(host.alphas.back(), 0);
  // This passes 5000 ms; closing needs a tick later than the end, not one exactly on it.
  loop.AdvanceMs(1400);
  EXPECT_FALSE(showing);
  EXPECT_EQ(host.destroyed, 1);
}

TEST(CSplashWnd, WithoutTranslucencyThePictureStaysOpaque) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeSplash host;
  host.can_fade = false;
  CSplashWnd splash(host, 152, 0, nullptr, &loop);
  splash.LoadBitmapResource();
  loop.AdvanceMs(1100);
  EXPECT_TRUE(host.alphas.empty());
  EXPECT_EQ(host.destroyed, 1);
}

TEST(CSplashWnd, AMissingPictureShowsNoWindowAndDestroyingEarlyCloses) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  FakeSplash host;
  bool showing = true;
  {
    CSplashWnd missing(host, 999, 4, &showing);
    EXPECT_FALSE(missing.LoadBitmapResource());
    EXPECT_FALSE(showing);
  }
  // A failed load never marks the window open, so closing leaves the host alone.
  EXPECT_EQ(host.destroyed, 0);
  {
    CSplashWnd splash(host, 152, 4, &showing, &loop);
    splash.LoadBitmapResource();
    loop.AdvanceMs(100);
  }
  // The destructor closes the picture long before its end time.
  EXPECT_EQ(host.destroyed, 1);
  EXPECT_FALSE(showing);
}

} // namespace
} // namespace qel
