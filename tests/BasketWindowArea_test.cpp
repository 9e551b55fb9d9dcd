// The baskets' window area on a document: connected through the window
// areas' lifecycle with the roles the program's start-up finds, its
// stations read the day's baskets, follow the base currency through the
// switch's slots, keep what the analysis window leaves for the index
// position command, and close their windows (references given back) when
// the area closes.
#include "app/tools/windows/BasketWindowArea.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/BaseCurrencySwitch.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/foundation/DocumentSettingsValue.h"
#include "app/foundation/FoundationHost.h"
#include "app/orders/transmission/BasketModel.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketManagerWindow.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/windows/BasketAnalysis.h"
#include "app/tools/windows/BasketCreateModify.h"
#include "app/tools/windows/BasketManager.h"
#include "app/tools/windows/BasketMoneyWindows.h"
#include "app/tools/windows/BasketNetDeltas.h"
#include "app/tools/windows/BasketOrder.h"
#include "app/tools/windows/BasketOrderBar.h"
#include "app/tools/windows/BasketPL.h"
#include "app/tools/windows/BasketRepriceDialogs.h"
#include "app/tools/windows/BasketWindowLinks.h"
#include "app/tools/windows/Basket_PL_Select.h"
#include "app/tools/windows/IndexPositionStation.h"
#include "app/tools/windows/QuickBasketOrder.h"
#include "app/trading/windows/testing/FakeStockOrderBar.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowKinds.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "app/ui/frame/ProgramWindowAreas.h"
#include "app/ui/frame/testing/AreaHostOverPort.h"
#include "libdov/settings/IniSettings.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// The day's collection in a folder of its own with one basket of DAY.BSK
// for branch AB; null when the document has no baskets.
Basket *BasketWindowAreaDay(testkit::StationEnv &env, CBarDoc &doc) {
  const std::string folder = env.File("baskets") + "/";
  std::filesystem::create_directories(folder);
  dov::WriteIniString("Basket", "FilesDirectory", folder);
  doc.Session().SetBranch("AB");
  const FrameDocumentRoles roles = FindFrameDocumentRoles(doc);
  if (!roles.baskets)
    return nullptr;
  DocumentBaskets &engine = *roles.baskets->Engine();
  engine.LoadTemplates(folder);
  engine.MakeCollection(folder);
  if (!engine.Collection())
    return nullptr;
  auto tmpl = std::make_shared<BasketTemplate>();
  tmpl->m_name = "DAY.BSK";
  tmpl->AddItem("IBM", 100);
  return engine.Collection()->CreateFromTemplate(tmpl, "AB", roles.foundation.GetStationId(), 1);
}

// A stored template of the day's folder, written before the day loads.
void BasketWindowAreaStoredTemplate(testkit::StationEnv &env) {
  std::filesystem::create_directories(env.File("baskets"));
  std::ofstream(env.File("baskets") + "/TECH.BSK", std::ios::binary)
      << "CUSTOMER=ACC1\r\nUNDERLYING=NDX\r\n100 IBM\r\n";
}

// The document's day seen through the area's station: the list shows the
// collection's baskets, hears of the base currency through the switch's
// slot, starts basket commands with the basket current, and the area's
// close closes the list (its references given back) and leaves the slots.
TEST(BasketWindowAreaTest, TheListReadsTheDayAndClosesWithTheArea) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  CBarDoc doc;
  Basket *basket = BasketWindowAreaDay(env, doc);
  ASSERT_NE(basket, nullptr);
  DocumentBaskets &engine = *FindFrameDocumentRoles(doc).baskets->Engine();
  const int32_t held = basket->GetRefCount();

  FakeDocumentWindows port;
  AreaHostOverPort host(FindWindowAreaRoles(doc), port);
  host.fakes.services.SetLoop(&loop);
  WindowAreas areas;
  areas.Add(std::make_unique<BasketWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  auto *sent = host.views.Find<SentBasketsView>();
  auto *analysis = host.views.Find<BasketAnalysisView>();
  auto *open = host.views.Find<BasketMoneyWindows>();
  ASSERT_NE(sent, nullptr);
  ASSERT_NE(analysis, nullptr);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(sent->SentBaskets(), (std::vector<Basket *>{basket}));
  EXPECT_EQ(analysis->FindTemplate("NONE.BSK"), nullptr);
  WindowContext context(host.fakes.services);
  context.Offer<SentBasketsView>(sent).Offer<BasketMoneyWindows>(open);
  ASSERT_TRUE(CBasket_PL_Select::Open(context));
  CBasket_PL_Select *list = open->SentBaskets();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->Rows().size(), 1u);
  EXPECT_EQ(basket->GetRefCount(), held + 1);

  BaseCurrencyListener *slot = doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPLSelection);
  ASSERT_NE(slot, nullptr);
  slot->OnBaseCurrencyChanged("EUR");
  EXPECT_EQ(list->DisplayCurrency(), "EUR");

  list->SelectRows({0});
  list->OnChangeBasket();
  EXPECT_EQ(engine.Book().GetCurrentBasket(), basket);
  engine.Book().ClearCurrent();

  areas.Close();
  EXPECT_EQ(host.fakes.dialogs.OpenCount(), 0u);
  EXPECT_EQ(basket->GetRefCount(), held);
  EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPLSelection), nullptr);
  EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketAnalysis), nullptr);
  EXPECT_EQ(host.views.Find<SentBasketsView>(), nullptr);
  EXPECT_EQ(host.views.Find<BasketMoneyWindows>(), nullptr);
}

// The list's OK opens the basket's P&L window through the station, once:
// a second OK raises it. The window follows the base currency through its
// slot, and the area's close closes it (reference given back).
TEST(BasketWindowAreaTest, TheListOpensOneBasketPLWindowThatFollowsTheBaseCurrency) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  CBarDoc doc;
  Basket *basket = BasketWindowAreaDay(env, doc);
  ASSERT_NE(basket, nullptr);
  basket->SetSideCode('B');
  const int32_t held = basket->GetRefCount();

  FakeDocumentWindows port;
  AreaHostOverPort host(FindWindowAreaRoles(doc), port);
  host.fakes.services.SetLoop(&loop);
  WindowAreas areas;
  areas.Add(std::make_unique<BasketWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  auto *open = host.views.Find<BasketMoneyWindows>();
  auto *pl = host.views.Find<BasketPLView>();
  ASSERT_NE(open, nullptr);
  ASSERT_NE(pl, nullptr);
  WindowContext context(host.fakes.services);
  context.Offer<SentBasketsView>(host.views.Find<SentBasketsView>()).Offer<BasketMoneyWindows>(open);
  ASSERT_TRUE(CBasket_PL_Select::Open(context));
  CBasket_PL_Select *list = open->SentBaskets();
  ASSERT_NE(list, nullptr);
  list->SelectRows({0});
  list->OnOpenPL();
  list->OnOpenPL();
  ASSERT_EQ(open->BasketPLs().size(), 1u);
  CBasketPL *window = open->BasketPLs().front();
  EXPECT_EQ(window->GetBasket(), basket);
  EXPECT_EQ(basket->GetRefCount(), held + 2) << "the list and the P&L window hold one each";

  BaseCurrencyListener *slot = doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPL);
  ASSERT_NE(slot, nullptr);
  slot->OnBaseCurrencyChanged("EUR");
  EXPECT_EQ(window->DisplayCurrency(), "EUR");

  // A basket without a side is defined through the basket definition dialog.
  host.fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) {
    s.Click(CBasketDefinition::kSell);
    s.Click(plat::kIdOk);
  });
  EXPECT_EQ(pl->AskBasketSide(*basket), 'S');
  EXPECT_EQ(host.fakes.dialogs.runs().back().template_id, CBasketDefinition::kIdd);

  areas.Close();
  EXPECT_EQ(host.fakes.dialogs.OpenCount(), 0u);
  EXPECT_EQ(basket->GetRefCount(), held);
  EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kBasketPL), nullptr);
}

// The analysis window's "Index Position" leaves its account (the default
// customer when it names none) for the main window's command, which the
// area answers; the command takes it once. The index position windows'
// views are offered until the area closes.
TEST(BasketWindowAreaTest, TheIndexPositionCommandTakesTheAccountTheAnalysisWindowLeftOnce) {
  testkit::StationEnv env;
  CBarDoc doc;
  ASSERT_NE(BasketWindowAreaDay(env, doc), nullptr);
  FindFrameDocumentRoles(doc).settings.defaultCustomer = "DEF1";

  FakeDocumentWindows port;
  AreaHostOverPort host(FindWindowAreaRoles(doc), port);
  WindowAreas areas;
  areas.Add(std::make_unique<BasketWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  EXPECT_TRUE(host.commands[IndexPositionStation::kCommand]);
  EXPECT_NE(host.views.Find<BasketNetDeltasView>(), nullptr);
  EXPECT_NE(host.views.Find<CBasketNetDeltasVector>(), nullptr);
  auto *analysis = host.views.Find<BasketAnalysisView>();
  auto *links = host.views.Find<BasketWindowLinks>();
  ASSERT_NE(analysis, nullptr);
  ASSERT_NE(links, nullptr);

  const struct {
    std::string account;
    std::string left;
  } cases[] = {{"ACC7", "ACC7"}, {"", "DEF1"}};
  for (const auto &c : cases) {
    analysis->ShowIndexPosition(c.account);
    EXPECT_EQ(links->TakeIndexPositionAccount(), c.left) << c.account;
    EXPECT_EQ(links->TakeIndexPositionAccount(), "") << c.account;
  }

  // The template the analysis window marks for change waits for the manager.
  analysis->ModifyTemplate("DAY.BSK");
  EXPECT_EQ(links->TemplateToModify(), "DAY.BSK");
  links->ClearTemplateToModify();
  EXPECT_EQ(links->TemplateToModify(), "");

  areas.Close();
  EXPECT_FALSE(host.commands[IndexPositionStation::kCommand]);
  EXPECT_EQ(host.views.Find<BasketNetDeltasView>(), nullptr);
  EXPECT_EQ(host.views.Find<BasketWindowLinks>(), nullptr);
}

// An import's save with benchmarks makes the basket in the document's day
// through the area's template editor station: the rows' targets and
// benchmarks on its lines, its bench file in the basket files folder, and
// the basket current in place of the template.
TEST(BasketWindowAreaTest, TheBenchmarkedBasketJoinsTheDayAsTheCurrentBasket) {
  testkit::StationEnv env;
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
  FakeDocumentWindows port;
  AreaHostOverPort host(FindWindowAreaRoles(doc), port);
  WindowAreas areas;
  areas.Add(std::make_unique<BasketWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  auto *editor = host.views.Find<BasketTemplateEditorView>();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->BasketFilesFolder(), folder);

  auto saved = std::make_shared<BasketTemplate>();
  saved->m_name = "BENCH.BSK";
  saved->m_description = "Benchmarked";
  saved->AddItem("IBM", 100);
  saved->AddItem("MSFT", 200);
  const std::optional<BenchmarkedBasket> made =
      editor->MakeBenchmarkedBasket(saved, {{"IBM", 150, 120.5}, {"MSFT", 200, 31.25}, {"GONE", 5, 1}});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->description, "Benchmarked");
  Basket *basket = engine.Book().GetCurrentBasket();
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetBasketId(), made->basketId);
  EXPECT_EQ(basket->GetBranch(), "AB");
  EXPECT_TRUE(basket->IsOriginatedHere());
  EXPECT_EQ(engine.Book().GetCurrentTemplate(), nullptr);
  BasketItem *ibm = basket->FindItem("IBM");
  ASSERT_NE(ibm, nullptr);
  EXPECT_EQ(ibm->GetTargetQuantity(), 150);
  EXPECT_EQ(ibm->GetBenchmarkPrice(), 120.5);
  EXPECT_EQ(basket->FindItem("GONE"), nullptr);
  bool benchFile = false;
  for (const auto &entry : std::filesystem::directory_iterator(folder))
    benchFile = benchFile || entry.path().extension() == ".Bch";
  EXPECT_TRUE(benchFile);
  engine.Book().ClearCurrent();
  areas.Close();
  EXPECT_EQ(host.views.Find<BasketTemplateEditorView>(), nullptr);
}

// The basket manager, the basket commands' dialogs and the basket order
// ticket run through the program's area over the document's day: the
// manager is modal over the stored templates, the change dialog lists the
// day's basket (held while listed, given back on Cancel), and while the
// ticket is open the analysis window's Send reloads it instead of running a
// second one. The views go with the area.
TEST(BasketWindowAreaTest, TheManagerTheDialogsAndTheTicketRunThroughTheArea) {
  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  BasketWindowAreaStoredTemplate(env);
  CBarDoc doc;
  Basket *basket = BasketWindowAreaDay(env, doc);
  ASSERT_NE(basket, nullptr);
  basket->SetOriginatedHere(true);
  const int32_t held = basket->GetRefCount();

  FakeDocumentWindows port;
  AreaHostOverPort host(FindWindowAreaRoles(doc), port);
  host.fakes.services.SetLoop(&loop);
  WindowAreas areas;
  areas.Add(std::make_unique<BasketWindowArea>());
  ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
  auto *manager = host.views.Find<BasketManagerWindow>();
  auto *dialogs = host.views.Find<BasketDialogs>();
  auto *analysis = host.views.Find<BasketAnalysisView>();
  ASSERT_NE(manager, nullptr);
  ASSERT_NE(dialogs, nullptr);
  ASSERT_NE(analysis, nullptr);

  host.fakes.dialogs.QueueScript([](plat::FakeSurface &s, plat::CDialogModel &) { s.Click(plat::kIdCancel); });
  const BasketManagerChoice choice = manager->RunBasketManager();
  EXPECT_FALSE(choice.ok);
  ASSERT_FALSE(host.fakes.dialogs.runs().empty());
  EXPECT_EQ(host.fakes.dialogs.runs().back().template_id, CBasketManager::kIdd);

  bool listed = false;
  host.fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    listed = s.GetTitle() == "Change A Basket" && s.GetCount(BasketRepriceDialog::kBasketList) == 1;
    EXPECT_EQ(basket->GetRefCount(), held + 1) << "held while listed";
    s.Click(plat::kIdCancel);
  });
  EXPECT_FALSE(dialogs->RunChangeBasket().basket);
  EXPECT_TRUE(listed);
  EXPECT_EQ(basket->GetRefCount(), held);

  size_t runsWhileOpen = 0;
  size_t runsAfterSend = 0;
  host.fakes.dialogs.QueueScript([&](plat::FakeSurface &s, plat::CDialogModel &) {
    EXPECT_EQ(s.GetTitle(), CBasketOrder::kTitle);
    runsWhileOpen = host.fakes.dialogs.runs().size();
    analysis->OpenBasketTicket();
    runsAfterSend = host.fakes.dialogs.runs().size();
  });
  // The script leaves the ticket open: the run ends as a closed window.
  EXPECT_FALSE(dialogs->RunBasketOrder().Ok());
  EXPECT_GT(runsWhileOpen, 0u);
  EXPECT_EQ(runsAfterSend, runsWhileOpen) << "the open ticket reloaded, no second one run";
  EXPECT_EQ(basket->GetRefCount(), held);

  areas.Close();
  EXPECT_EQ(host.views.Find<BasketManagerWindow>(), nullptr);
  EXPECT_EQ(host.views.Find<BasketDialogs>(), nullptr);
}

// The quick basket order window and the basket order bars come with the
// order bar's view: with it the area answers both menu commands and offers
// the window's view and sets, and the window opens through them following
// the base currency; without it neither command nor view is there. The
// area's close closes the window and leaves the slot.
TEST(BasketWindowAreaTest, TheQuickBasketComesWithTheOrderBarsView) {
  constexpr int kQuickBasketCommand = 20324;
  constexpr int kOrderBarCommand = 20335;
  for (const bool withBar : {true, false}) {
    SCOPED_TRACE(withBar ? "with the order bar's view" : "without it");
    testkit::StationEnv env;
    plat::ManualLoop loop{env.clock};
    BasketWindowAreaStoredTemplate(env);
    CBarDoc doc;
    ASSERT_NE(BasketWindowAreaDay(env, doc), nullptr);
    FakeDocumentWindows port;
    AreaHostOverPort host(FindWindowAreaRoles(doc), port);
    host.fakes.services.SetLoop(&loop);
    FakeStockOrderBar bar;
    if (withBar)
      host.views.Offer<OrderEntryView>(&bar);
    WindowAreas areas;
    areas.Add(std::make_unique<BasketWindowArea>());
    ASSERT_TRUE(areas.Connect(host)) << areas.Fault();
    EXPECT_EQ(host.commands[kQuickBasketCommand], withBar);
    EXPECT_EQ(host.commands[kOrderBarCommand], withBar);
    auto *view = host.views.Find<QuickBasketOrderView>();
    auto *windows = host.views.Find<QuickBasketWindows>();
    EXPECT_EQ(host.views.Find<CBasketOrderBarVector>() != nullptr, withBar);
    if (!withBar) {
      EXPECT_EQ(view, nullptr);
      EXPECT_EQ(windows, nullptr);
      areas.Close();
      continue;
    }
    ASSERT_NE(view, nullptr);
    ASSERT_NE(windows, nullptr);
    WindowKinds kinds;
    RegisterQuickBasketOrderWindow(kinds);
    WindowContext context(host.fakes.services);
    context.Offer<QuickBasketOrderView>(view).Offer<QuickBasketWindows>(windows);
    EXPECT_TRUE(kinds.Open(kQuickBasketOrderKind, context, std::string()).opened);
    CQuickBasketOrder *open = windows->Open();
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(view->Templates().size(), 1u) << "the day's one stored template";
    EXPECT_NE(doc.BaseCurrency().GetListener(BaseCurrencySlot::kQuickBasketOrder), nullptr);

    areas.Close();
    EXPECT_FALSE(host.commands[kQuickBasketCommand]);
    EXPECT_FALSE(host.commands[kOrderBarCommand]);
    EXPECT_EQ(doc.BaseCurrency().GetListener(BaseCurrencySlot::kQuickBasketOrder), nullptr);
    EXPECT_EQ(host.views.Find<QuickBasketOrderView>(), nullptr);
    EXPECT_EQ(host.views.Find<QuickBasketWindows>(), nullptr);
  }
}

} // namespace
} // namespace qel
