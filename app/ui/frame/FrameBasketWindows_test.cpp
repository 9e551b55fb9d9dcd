/*
 * Drives the basket windows' station with a real document and fake window services, one test for
 * the sent-basket list and one for the P&L window opened from it. Each makes a single basket in
 * the day's collection, notes its reference count, opens windows through a context that offers the
 * station, and compares the count again once the station is destroyed. Currency changes are sent
 * straight to the listeners found in the document's slots.
 */
#include "app/ui/frame/FrameBasketWindows.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/document/BarDoc.h"
#include "app/document/UserSession.h"
#include "app/foundation/FoundationHost.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketRepriceDialogs.h"
#include "app/ui/context/WindowContext.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The document's day seen through the windows' station: the list shows the
// collection's baskets, hears of the base currency through the switch's
// slot, starts basket commands with the basket current, and the station
// closes the list (its references given back) before it goes.
TEST(FrameBasketWindowsTest, TheListReadsTheDayAndClosesWithTheStation) {
  testkit::StationEnv env;
  // The loop runs on the environment's clock, so it is declared after env and destroyed before it.
  plat::ManualLoop loop{env.clock};
  const std::string folder = env.File("baskets") + "/";
  std::filesystem::create_directories(folder);
  dov::WriteIniString("Basket", "FilesDirectory", folder);
  CBarDoc doc;
  doc.Session().SetBranch("AB");
  const FrameDocumentRoles roles = FindFrameDocumentRoles(doc);
  ASSERT_NE(roles.baskets, nullptr);
  DocumentBaskets &engine = *roles.baskets->Engine();
  engine.LoadTemplates(folder);
  engine.MakeCollection(folder);
  ASSERT_NE(engine.Collection(), nullptr);
  auto tmpl = std::make_shared<BasketTemplate>();
  tmpl->m_name = "DAY.BSK";
  tmpl->AddItem("IBM", 100);
  Basket *basket = engine.Collection()->CreateFromTemplate(tmpl, "AB", roles.foundation.GetStationId(), 1);
  ASSERT_NE(basket, nullptr);
  // The starting count is noted and later checks are relative to it, so the test does not depend
  // on how many references the engine itself holds.
  const int32_t held = basket->GetRefCount();

  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  // Held by pointer so that the station can be destroyed in mid-test while the document lives on.
  // The main window is 0, meaning none yet, so the basket command below is judged by the book and
  // not by a command arriving.
  auto station = std::make_unique<FrameBasketWindows>(fakes.services, doc, roles, [] { return plat::WindowId(0); });
  EXPECT_EQ(station->SentBaskets(), (std::vector<Basket *>{basket}));
  EXPECT_EQ(station->FindTemplate("NONE.BSK"), nullptr);
  WindowContext context(fakes.services);
  // Two things are offered: the view the list reads its baskets from, and the register of open
  // windows, where the test then finds the list.
  context.Offer<SentBasketsView>(station.get()).Offer<BasketMoneyWindows>(&station->OpenWindows());
  ASSERT_TRUE(CBasket_PL_Select::Open(context));
  CBasket_PL_Select *list = station->OpenWindows().SentBaskets();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Rows().size(), 1u);
  // The open list holds one reference for the basket in its single row.
  EXPECT_EQ(basket->GetRefCount(), held + 1);

  BaseCurrencyListener *slot = doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPLSelection);
  ASSERT_NE(slot, nullptr);
  // Calling the slot directly checks the path from listener to window without touching the
  // document's own base currency.
  slot->OnBaseCurrencyChanged("EUR");
  EXPECT_EQ(list->DisplayCurrency(), "EUR");

  list->SelectRows({0});
  list->OnChangeBasket();
  EXPECT_EQ(engine.Book().GetCurrentBasket(), basket);
  // The book lets go of the basket before the count is compared with its starting value.
  engine.Book().ClearCurrent();

  // This closes the list as well, so the list pointer must not be used from here on.
  station.reset();
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
  EXPECT_EQ(basket->GetRefCount(), held);
  // The listeners are members of the station and the document outlives it, so a slot still filled
  // here would point at a destroyed object.
  EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPLSelection), nullptr);
  EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketAnalysis), nullptr);
}

// The list's OK opens the basket's P&L window through the station, once:
// a second OK raises it. The window follows the base currency through its
// slot, and the station closes it (reference given back) before it goes.
TEST(FrameBasketWindowsTest, TheListOpensOneBasketPLWindowThatFollowsTheBaseCurrency) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  const std::string folder = env.File("baskets") + "/";
  std::filesystem::create_directories(folder);
  dov::WriteIniString("Basket", "FilesDirectory", folder);
  CBarDoc doc;
  doc.Session().SetBranch("AB");
  const FrameDocumentRoles roles = FindFrameDocumentRoles(doc);
  ASSERT_NE(roles.baskets, nullptr);
  DocumentBaskets &engine = *roles.baskets->Engine();
  engine.LoadTemplates(folder);
  engine.MakeCollection(folder);
  ASSERT_NE(engine.Collection(), nullptr);
  auto tmpl = std::make_shared<BasketTemplate>();
  tmpl->m_name = "DAY.BSK";
  tmpl->AddItem("IBM", 100);
  Basket *basket = engine.Collection()->CreateFromTemplate(tmpl, "AB", roles.foundation.GetStationId(), 1);
  ASSERT_NE(basket, nullptr);
  // The basket has a side from the start; the dialog that asks for one is scripted only further
  // down.
  basket->SetSideCode('B');
  const int32_t held = basket->GetRefCount();

  plat::FakeWindowServices fakes;
  fakes.services.SetLoop(&loop);
  auto station = std::make_unique<FrameBasketWindows>(fakes.services, doc, roles, [] { return plat::WindowId(0); });
  WindowContext context(fakes.services);
  context.Offer<SentBasketsView>(station.get()).Offer<BasketMoneyWindows>(&station->OpenWindows());
  ASSERT_TRUE(CBasket_PL_Select::Open(context));
  CBasket_PL_Select *list = station->OpenWindows().SentBaskets();
  ASSERT_NE(list, nullptr);
  list->SelectRows({0});
  list->OnOpenPL();
  // The second call must find the window of the first, which the count of one below confirms.
  list->OnOpenPL();
  ASSERT_EQ(station->OpenWindows().BasketPLs().size(), 1u);
  CBasketPL *window = station->OpenWindows().BasketPLs().front();
  EXPECT_EQ(window->GetBasket(), basket);
  EXPECT_EQ(basket->GetRefCount(), held + 2) << "the list and the P&L window hold one each";

  BaseCurrencyListener *slot = doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPL);
  ASSERT_NE(slot, nullptr);
  slot->OnBaseCurrencyChanged("EUR");
  EXPECT_EQ(window->DisplayCurrency(), "EUR");

  // A basket without a side is defined through the basket definition dialog.
  fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    // The clicks are queued ahead because the dialog is modal and AskBasketSide returns only once
    // it has closed. The basket itself carries B, so the S expected below can only come from the
    // click on Sell.
    s.Click(CBasketDefinition::kSell);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(station->AskBasketSide(*basket), 'S');
  // The last run's template id shows that the answer came from the basket definition dialog and
  // not from another one.
  EXPECT_EQ(fakes.dialogs.runs().back().template_id, CBasketDefinition::kIdd);

  station.reset();
  EXPECT_EQ(fakes.dialogs.OpenCount(), 0u);
  // With both windows closed the count falls from held + 2 back to held.
  EXPECT_EQ(basket->GetRefCount(), held);
  EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPL), nullptr);
}

} // namespace
} // namespace qel
