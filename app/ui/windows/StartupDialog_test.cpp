#include "app/ui/windows/StartupDialog.h"

#include <gtest/gtest.h>

#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The order router replaying the day, as its view shows it.
class ReplayingRouter : public dov::RouterLinksView {
public:
  bool InStartupMode() const override { return applying.has_value(); }
  std::optional<dov::RouterMessageTime> ReplayedMessageTime() const override { return applying; }
  bool FirstMessageArrived() const override { return true; }
  dov::RouterLinkState OrderRouter() const override { return {}; }
  dov::RouterLinkState BookRouter() const override { return {}; }
  std::vector<std::string> RouterHosts() const override { return {}; }
  void ChangeServers(bool) override {}

  std::optional<dov::RouterMessageTime> applying;
};

// Each second the dots move on and the clock shows the message being
// applied; once the replay is over (or without the router's view) the
// clock keeps what it showed.
TEST(StartupDialog, TheClockFollowsTheReplayedMessage) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  ReplayingRouter router;
  router.applying = dov::RouterMessageTime{.hour = 13, .minute = 5, .second = 9};
  dov::RouterLinksView *const views[] = {&router, nullptr};
  for (dov::RouterLinksView *routers : views) {
    auto *box = new CStartupDialog(WindowContext(fakes.services).Offer<dov::RouterLinksView>(routers));
    box->SetAutoDelete(true);
    ASSERT_TRUE(box->Create());
    plat::FakeSurface *s = fakes.dialogs.OpenSurface(CStartupDialog::kIdd);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->GetText(CStartupDialog::kClock), "N/A");
    loop.AdvanceMs(1000);
    EXPECT_EQ(s->GetText(CStartupDialog::kLoading), "Please Wait, Loading QEL Trades..");
    EXPECT_EQ(s->GetText(CStartupDialog::kClock), routers ? ":  01:05:09 PM" : "N/A");
    const std::string shown = s->GetText(CStartupDialog::kClock);
    router.applying.reset();
    loop.AdvanceMs(1000);
    EXPECT_EQ(s->GetText(CStartupDialog::kClock), shown);
    EXPECT_TRUE(s->PressKey(plat::kVkEscape)); // the box stays
    EXPECT_FALSE(s->destroyed());
    box->DestroyWindow();
    router.applying = dov::RouterMessageTime{.hour = 13, .minute = 5, .second = 9};
  }
}

} // namespace
} // namespace qel
