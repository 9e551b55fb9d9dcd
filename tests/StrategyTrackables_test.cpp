// What a VWAP strategy may follow, as the apply dialog and the adjust window
// are offered it from the document: its order lists, then its baskets (the
// current ones marked), then its driver orders; the adjust window's box
// keeps only the trader's branches and drivers with shares left, and finds
// the entry of a strategy's tracked id again.
#include "app/tools/windows/StrategyTrackables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/commands/ListCommands.h"
#include "app/document/commands/StrategyCommands.h"
#include "app/orders/DotOrder.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketCollection.h"
#include "app/tools/baskets/BasketEngineSource.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/DocumentBaskets.h"
#include "app/tools/lists/ListBooks.h"
#include "app/tools/lists/Lizt.h"
#include "app/tools/lists/LiztCollection.h"
#include "app/tools/strategy/StrategyManagerSource.h"
#include "app/tools/windows/VwapEditorViews.h"
#include "app/ui/frame/FrameDocumentRoles.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/document/DocumentFixture.h"
#include <fmt/printf.h>

namespace qel {
namespace {

// Fills a document with two lists, a basket and a driver order, then checks that each comes back
// as an entry with the right text, current mark and id. The constructor runs the module steps
// first, because the helpers look their books up in the document's modules. The test goes from
// objects to entries, from entries to tracked ids and from ids back to entries, then repeats the
// lookups through the adjust window's view. At the end it breaks the link between entry and object
// to see the id disappear.
class StrategyTrackablesTest : public testkit::DocumentFixture {
protected:
  StrategyTrackablesTest() {
    MakeDocument({.branch = "AB", .station = "ST1", .ports = false});
    m_doc->Modules().RunStep(FilesStep::kLizts, m_env.path());
    m_doc->Modules().RunStep(StartupStep::kStrategyManager);
    dov::WriteIniString("Basket", "FilesDirectory", m_env.path());
    // m_engine stays null when the module or its engine is absent, so the test asserts it before
    // use and the destructor checks it again.
    if (auto *baskets = m_doc->Modules().Find<BasketEngineSource>(); baskets && baskets->Engine()) {
      m_engine = baskets->Engine();
      m_engine->LoadTemplates(m_env.path());
      m_engine->MakeCollection(m_env.path());
    }
  }
  // This body runs before the members and the base fixture are destroyed, so the current basket is
  // cleared while the document is still there.
  ~StrategyTrackablesTest() override {
    if (m_engine)
      m_engine->Book().ClearCurrent();
  }

  // The branch is free while the station is fixed at ST1, which lets the test make a list of a
  // branch other than the document's AB. The caller must check the returned pointer for null.
  Lizt *AddList(const std::string &branch, const std::string &id) {
    LiztCollection *lists = m_doc->Modules().Find<ListBooks>()->Lizts();
    auto list = std::make_unique<Lizt>(lists, &lists->Station());
    list->m_Branch = branch;
    list->m_StationID = "ST1";
    list->m_ListID = id;
    return lists->Add(list);
  }

  // A parent order of 1,500 shares, assigned as a driver.
  MasterOrder &AddDriver(int32_t sequence) {
    auto record = std::make_unique<OrderData>();
    record->branch = "AB";
    record->sequence = sequence;
    record->orderYear = 26;
    record->orderMonth = 1;
    record->orderDay = 5;
    record->sideWord = "BUY";
    record->symbol = "IBM";
    record->quantity = 1500;
    record->priceText = "25.5";
    record->itemS = "ST1";
    record->targetLocation = "NYSE";
    DotOrder *order = m_doc->Desk().MainOrders().AddOrder(std::move(record));
    // The parent is built over the order that the document's main orders returned, so the record
    // has to be added there first.
    auto parent = std::make_unique<MasterOrder>(*order, nullptr);
    // The reference is taken before the move. Moving the unique_ptr hands over ownership but
    // leaves the object where it is, so the reference stays valid.
    MasterOrder &made = *parent;
    m_parents.push_back(std::move(parent));
    // The order's own name is the key here, and the test uses the same name to remove the driver
    // later.
    m_doc->Modules().Find<DriverOrderMap>()->Assign(made.GetName(), &made);
    return made;
  }

  DocumentBaskets *m_engine = nullptr;
  // Owns the parents. The driver map is given a plain pointer, so a parent has to stay here for as
  // long as the map may be asked for it.
  std::vector<std::unique_ptr<MasterOrder>> m_parents;
};

TEST_F(StrategyTrackablesTest, ListsThenBasketsThenDriversWithTheirTextsAndIds) {
  ASSERT_NE(m_engine, nullptr);
  ASSERT_NE(m_doc->GetStrategyManager(), nullptr);
  const FrameDocumentRoles roles = FindFrameDocumentRoles(*m_doc);
  Lizt *mine = AddList("AB", "NB");
  Lizt *other = AddList("XY", "NC");
  ASSERT_TRUE(mine && other);
  // Makes NB the current list, so of the two lists only NB is expected with the current mark.
  m_doc->Modules().Find<ListCommands>()->SetCurrentList({.branch = "AB", .station = "ST1", .listId = "NB"});
  auto basketTemplate = std::make_shared<BasketTemplate>();
  basketTemplate->m_name = "DAY.BSK";
  basketTemplate->AddItem("MSFT", 100);
  Basket *basket = m_engine->Collection()->CreateFromTemplate(basketTemplate, "AB", "ST1", 1);
  ASSERT_NE(basket, nullptr);
  m_engine->Book().SetCurrentBasket(basket);
  MasterOrder &driver = AddDriver(21);
  // Read back from the order because the expected text pads it to four characters: a three-letter
  // station gets one leading space.
  const std::string station = driver.GetOrder()->GetStationID();

  StrategyTrackables trackables(StrategyTrackableRoles(roles));
  const std::vector<StrategyTrackable> entries = trackables.Entries(trackables.DriverNames());
  struct Expected {
    StrategyTrackable::Kind kind;
    std::string text;
    bool current;
    std::string id;
  } expected[] = {
      {StrategyTrackable::Kind::kList, "AB    ST1 NB", true, mine->m_key},
      {StrategyTrackable::Kind::kList, "XY    ST1 NC", false, other->m_key},
      {StrategyTrackable::Kind::kBasket, "AB    ST1 " + basket->GetBasketId(), true, basket->GetKey()},
      {StrategyTrackable::Kind::kParent,
       "BUY 1,500 IBM " + driver.GetPriceText() + "     AB   " + fmt::sprintf("%4s", station) + " " + driver.GetName(),
       false, driver.GetName()},
  };
  // Fatal on purpose: the loop below indexes the expected table by entry number and would read
  // past its end if there were more entries than four.
  ASSERT_EQ(entries.size(), std::size(expected));
  for (size_t i = 0; i < entries.size(); ++i) {
    SCOPED_TRACE(expected[i].text);
    EXPECT_EQ(entries[i].kind, expected[i].kind);
    EXPECT_EQ(StrategyTrackableText(entries[i]), expected[i].text);
    EXPECT_EQ(entries[i].current, expected[i].current);
    EXPECT_EQ(trackables.TrackedId(entries[i]), expected[i].id);
    // The tracked id finds its entry again.
    const std::optional<StrategyTrackable> again = trackables.EntryOf(expected[i].id);
    ASSERT_TRUE(again);
    EXPECT_EQ(StrategyTrackableText(*again), expected[i].text);
  }

  // The adjust window's box: the trader's branch only (this trader may not
  // trade every account), in the same order; a strategy's id selects its
  // entry, an unknown one none.
  VwapEditorViews routes({.templates = m_doc->Modules().Find<StrategyTemplateSource>(),
                          .strategies = roles.strategies,
                          .appliers = roles.appliers,
                          .settings = roles.settings});
  VwapAdjustViews view(roles.strategies, StrategyTrackableRoles(roles), routes);
  const std::vector<VwapTrackedEntry> box = view.TrackedEntries();
  // Four entries become three because the XY list drops out. From there on the indexes shift by
  // one: box[1] is the basket of expected[2], and box[2] the driver of expected[3].
  ASSERT_EQ(box.size(), 3u);
  EXPECT_EQ(box[0].text, expected[0].text);
  EXPECT_EQ(box[0].liztId, mine->m_key);
  EXPECT_EQ(box[1].liztId, basket->GetKey());
  EXPECT_EQ(box[2].liztId, driver.GetName());
  EXPECT_EQ(view.TrackedEntryTextOf(basket->GetKey()), expected[2].text);
  EXPECT_EQ(view.TrackedEntryTextOf(driver.GetName()), expected[3].text);
  EXPECT_EQ(view.TrackedEntryTextOf("AB_ST1_ZZ"), "");
  EXPECT_EQ(view.TrackedEntryTextOf(""), "");

  // An entry whose object went carries no id: the window refuses it.
  StrategyTrackable gone = entries[0];
  gone.key = "AB_ST1_ZZ";
  EXPECT_EQ(trackables.TrackedId(gone), std::nullopt);
  // entries[3] was taken while the driver was assigned. Its id is gone after the removal although
  // the entry itself did not change, so TrackedId has to consult the live map.
  m_doc->Modules().Find<DriverOrderMap>()->Remove(driver.GetName());
  EXPECT_EQ(trackables.TrackedId(entries[3]), std::nullopt);
  // The view gathers its entries afresh on each call: without the driver, list NB and the basket
  // remain.
  EXPECT_EQ(view.TrackedEntries().size(), 2u);
}

} // namespace
} // namespace qel
