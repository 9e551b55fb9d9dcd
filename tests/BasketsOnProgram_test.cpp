// The baskets' dialogs in the running program: the basket order, change and
// back-out commands are live once the station is up, and "Change A Basket"
// opens over the day's baskets.
#include "tests/testkit/program/ProgramOnTestPlatform.h"

#include <gtest/gtest.h>

#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/settings/IniSettings.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"

namespace qel {
namespace {

// The program's frame offers the basket commands' dialogs: the order, change
// and back-out commands are live on the menu once the station is up, and
// "Change A Basket" opens over the day's baskets.
TEST_F(BarAppTest, TheBasketCommandsAreLiveOverTheFramesDialogs) {
  dov::WriteIniString("Debug", "Trader", "jdoe");
  env_password = "pw";
  ASSERT_TRUE(Start());
  for (int id : {DocumentSide::kCmdBasketOrder, DocumentSide::kCmdChangeBasket, DocumentSide::kCmdBasketsBackout})
    EXPECT_TRUE(app->Frame()->IsCommandEnabled(id)) << id;
  app->Document()->Session().SetBranch("BQZ"); // the house desk needs no credit-limit server
  bool ran = false;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    ran = true;
    EXPECT_EQ(s.GetTitle(), "Change A Basket");
    s.Click(plat::kIdCancel);
  });
  app->Document()->OnChangeBasket();
  EXPECT_TRUE(ran);
}

} // namespace
} // namespace qel
