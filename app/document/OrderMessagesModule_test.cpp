// The order messages module's own check of the station's new orders: a
// routed basket or list order moves the next id in the settings file past
// its own, as the router's text reports the id (the third part of the
// account line), and a back-out order never does.
#include "app/document/OrderMessagesModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/orders/DotOrderImpl.h"
#include "app/orders/OrderData.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

TEST(OrderMessagesModuleTest, AStationsRoutedBasketOrderMovesTheNextId) {
  testkit::StationEnv env;
  dov::WriteIniString("Basket", "BasketID", "AC");
  dov::WriteIniString("Basket", "ListID", "NA");
  OrderMessagesModule module{OrderMessageSettings{}};
  const struct {
    const char *account;
    const char *thirdPart;
    const char *basketId;
    const char *listId;
  } cases[] = {
      {"ACC1", "AD", "AE", "NA"},     // routed: "ACC1.TR.AD" as the router's text splits it
      {"ACC1", "ADB", "AE", "NA"},    // a back-out order leaves the ids
      {"ACC1", "NB", "AE", "NC"},     // a list order
      {"ACC1.TR.AF", "", "AG", "NC"}, // an account text of the old form
      {"ACC1", "", "AG", "NC"},       // no basket
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(std::string(c.account) + " " + c.thirdPart);
    OrderData record;
    record.branch = "ABC";
    record.sequence = 12;
    record.account = c.account;
    record.thirdIdentityPart = c.thirdPart;
    record.itemS = "STA1";
    DotOrderImpl order(&record);
    module.OnOwnOrderApplied(order);
    EXPECT_EQ(dov::GetIniString("Basket", "BasketID", ""), c.basketId);
    EXPECT_EQ(dov::GetIniString("Basket", "ListID", ""), c.listId);
  }
}

} // namespace
} // namespace qel
