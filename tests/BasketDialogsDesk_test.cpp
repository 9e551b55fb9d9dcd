/*
 * Drives the basket dialogs desk and the document's basket commands with fake window services in
 * place of real windows. Each test queues a script, which plays the trader once the desk opens its
 * dialog, and then checks the answer returned by the run. The fixture's document has loaded one
 * template file, from which the tests make a basket when they need one. Reference counts taken
 * before and after a dialog show whether the desk released what it listed.
 */
#include "app/tools/windows/BasketDialogsDesk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/trading/windows/RejectPriceDialogs.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/BasketDeskRolesOf.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The document's basket commands over the baskets' dialogs on a day of one
// basket of the house desk's branch (no credit-limit server needed).
class BasketDialogsDeskTest : public ::testing::Test {
protected:
  BasketDialogsDeskTest() {
    // The temporary stream closes at the end of this statement, so the template is complete on
    // disk before the file steps below read the folder. Binary mode keeps the written CR LF pairs
    // as they are on every platform.
    std::ofstream(env.File("TECH.BSK"), std::ios::binary) << "CUSTOMER=ACC1\r\nUNDERLYING=NDX\r\n100 IBM\r\n";
    doc.Session().SetBranch("BQZ");
    doc.Session().SetStationId("ST1");
    const std::string folder = env.File("");
    doc.Modules().RunStep(FilesStep::kBasketTemplates, folder);
    doc.Modules().RunStep(FilesStep::kBaskets, folder);
    fakes.services.SetLoop(&loop);
    doc.Side().SetPorts(DocumentPorts{.windows = &windows});
  }
  // The ports point at the windows member, which is destroyed before doc, so they are cleared
  // while both still exist.
  ~BasketDialogsDeskTest() override { doc.Side().SetPorts(DocumentPorts{}); }

  // Calls the entry's enabled() afresh each time, so a test can ask again after offering or
  // withdrawing the dialogs.
  bool Enabled(int id) {
    for (const DocumentCommandEntry &e : doc.Side().OrderCommandEntries())
      if (e.id == id)
        return e.enabled();
    // An unknown id fails the test here; the false alone would satisfy an EXPECT_FALSE on a
    // command that is not in the table.
    ADD_FAILURE() << "no command " << id;
    return false;
  }

  // Returns null when the engine, its collection or its templates are absent, so callers assert on
  // the result. The branch and station passed are those the constructor set on the session.
  Basket *MakeBasket() {
    BasketEngineSource *baskets = doc.Modules().Find<BasketEngineSource>();
    DocumentBaskets *engine = baskets ? baskets->Engine() : nullptr;
    if (!engine || !engine->Collection() || !engine->Templates())
      return nullptr;
    return engine->Collection()->CreateFromTemplate(engine->Templates()->Find("TECH.BSK"), "BQZ", "ST1", 1);
  }

  // Declaration order matters: the loop takes env's clock, and dialogs, built last, takes both the
  // fake services and the roles found in doc.
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  CBarDoc doc;
  plat::FakeWindowServices fakes;
  FakeDocumentWindows windows;
  BasketDialogsDesk dialogs{fakes.services, BasketDeskRolesOf(doc), [] { return plat::WindowId(0); }};
};

TEST_F(BasketDialogsDeskTest, TheCommandsAreLiveWithTheBasketDialogsAndGiveTheBasketBack) {
  const int ids[] = {DocumentSide::kCmdBasketOrder, DocumentSide::kCmdChangeBasket, DocumentSide::kCmdBasketsBackout};
  for (int id : ids)
    EXPECT_FALSE(Enabled(id)) << id << ": greyed without the dialogs";
  windows.views.Offer<BasketDialogs>(&dialogs);
  for (int id : ids)
    EXPECT_TRUE(Enabled(id)) << id;

  Basket *basket = MakeBasket();
  ASSERT_NE(basket, nullptr);
  // The baseline is read rather than assumed to be 1, because only the change made by the dialog
  // matters.
  const int32_t held = basket->GetRefCount();
  struct Case {
    const char *name;
    bool change;
    int button;
  };
  const Case cases[] = {
      {"change, OK", true, plat::kIdOk},
      {"change, Cancel", true, plat::kIdCancel},
      {"back-out, OK", false, plat::kIdOk},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    bool ran = false;
    // The script runs inside the command call below, so capturing the loop's locals by reference
    // is sound. A failed ASSERT in it leaves just the lambda, not the test.
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      ran = true;
      EXPECT_EQ(s.GetTitle(), c.change ? "Change A Basket" : "Back Out Basket");
      ASSERT_EQ(s.GetCount(BasketRepriceDialog::kBasketList), 1);
      EXPECT_EQ(basket->GetRefCount(), held + 1) << "held while listed";
      s.SetCurSel(BasketRepriceDialog::kBasketList, 0);
      s.Click(BasketRepriceDialog::kMarket);
      s.Click(c.button);
    });
    if (c.change)
      doc.OnChangeBasket();
    else
      doc.OnBasketsBackout();
    // Without this flag a command that opened no dialog would pass, since the script's own checks
    // would not have run.
    EXPECT_TRUE(ran);
    EXPECT_EQ(basket->GetRefCount(), held) << "the command gave the chosen basket's reference back";
  }
  // Offering null withdraws the dialogs, and the commands must grey again.
  windows.views.Offer<BasketDialogs>(nullptr);
  for (int id : ids)
    EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(BasketDialogsDeskTest, TheTicketRunsOnceAndAClosedTicketSendsNothing) {
  EXPECT_FALSE(dialogs.RaiseBasketOrdersWindow()) << "no ticket open";
  Basket *basket = MakeBasket();
  ASSERT_NE(basket, nullptr);
  basket->SetOriginatedHere(true);
  const int32_t held = basket->GetRefCount();
  bool raised = false;
  fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), "Basket Orders");
    EXPECT_EQ(basket->GetRefCount(), held + 1) << "listed and held";
    // Asked from within the running dialog, the one time a ticket is open; the same call returned
    // false before the run.
    raised = dialogs.RaiseBasketOrdersWindow();
    EXPECT_TRUE(dialogs.Tickets().ReloadVisible());
  });
  // The script leaves the ticket open: the run ends as a closed window.
  EXPECT_FALSE(dialogs.RunBasketOrder().Ok());
  EXPECT_TRUE(raised) << "a visible ticket is brought up instead of a second";
  EXPECT_EQ(basket->GetRefCount(), held) << "given back";
  EXPECT_EQ(dialogs.Tickets().Open(), nullptr);
}

TEST_F(BasketDialogsDeskTest, AMissingPriceIsTakenOnlyAsAPrice) {
  struct Case {
    std::string typed;
    std::string taken; // empty: nothing is sent
  };
  // Trailing text, a negative number, 1e999 (beyond the range of a double) and an empty field each
  // come back as an empty price.
  const Case cases[] = {{"12.5", "12.5"}, {"12.5x", ""}, {"-3", ""}, {"1e999", ""}, {"", ""}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed);
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      // The field opens with the suggested price, so the empty case really erases 10.25 and shows
      // that the suggestion is not used as a fallback.
      EXPECT_EQ(s.GetText(CMissingPrice::kPrice), "10.25");
      s.SetText(CMissingPrice::kPrice, c.typed);
      s.Click(plat::kIdOk);
    });
    EXPECT_EQ(dialogs.RunMissingPrice("Error! I have no real time Price for IBM", "10.25").priceText, c.taken);
  }
}

TEST_F(BasketDialogsDeskTest, TheBackoutInstructionAnswersTheSideAndLocated) {
  struct Case {
    bool allowed;
    int click;
    bool sellShort;
    bool located;
  };
  // Located comes back true just for a short sale with the first argument true: the second row
  // sells short without it, and the third has it but is a plain sale.
  const Case cases[] = {{true, CBasketBackoutInstruction::kSellShort, true, true},
                        {false, CBasketBackoutInstruction::kSellShort, true, false},
                        {true, CBasketBackoutInstruction::kSell, false, false}};
  for (const Case &c : cases) {
    fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
      s.Click(c.click);
      s.Click(plat::kIdOk);
    });
    const BackoutInstructionResult answer = dialogs.RunBasketBackoutInstruction(c.allowed, true);
    EXPECT_EQ(answer.sellShort, c.sellShort);
    EXPECT_EQ(answer.located, c.located);
  }
}

} // namespace
} // namespace qel
