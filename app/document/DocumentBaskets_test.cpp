// The document's basket engine alone, over small stand-ins for the station
// (the trader's branch and accounts, a router that records, the scratch
// settings file and folder), and wired into a headless document: the
// start-up steps load templates and bench files, a "<BASKET " message and the
// fan-out's orders reach the collection, the 250-ms timer writes a changed
// basket, the account change of a basket, and the order as its basket reads
// it.
#include "app/tools/baskets/DocumentBaskets.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/printf.h>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/marketdata/securities/Securities.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/DotOrderImpl.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/OrderData.h"
#include "app/orders/OrderDesk.h"
#include "app/orders/appliers/CustomersModule.h"
#include "app/orders/appliers/OrderAppliers.h"
#include "app/orders/transmission/BasketSends.h"
#include "app/orders/transmission/testing/FakeBaskets.h"
#include "app/tools/baskets/Basket.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/File.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// One order over its own record, outside any collection.
struct LoneOrder {
  LoneOrder() : order(&record) {}
  // Declared before the order so that it is built first and destroyed last, since the order is
  // handed its address. The order reads this record rather than a copy, so a test may change the
  // record at any moment and see the change through the order.
  OrderData record;
  DotOrderImpl order;
};

// Fills in the identity a basket is found by: branch NY, date 2026-01-05, station ST1 and basket
// id AA, the id the first basket made from the template gets. It overwrites those fields, so a
// test that wants other values sets them after this call. Executed, cancelled and average price
// are left as they are in the record.
void FillBasketOrder(OrderData &d, const char *symbol, int32_t quantity) {
  d.branch = "NY";
  d.sequence = 7;
  d.orderYear = 26;
  d.orderMonth = 1;
  d.orderDay = 5;
  d.time = 93000;
  d.sideWord = "BUY";
  d.symbol = symbol;
  d.quantity = quantity;
  d.account = "ACC1";
  d.thirdIdentityPart = "AA";
  d.itemS = "ST1";
  d.itemU = "NDX";
}

// Reads in binary so that line ends come back as they were written. A file that cannot be opened
// gives an empty text, so a search for some text in it then fails the test instead of passing
// unnoticed.
std::string ReadFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DocumentBasketsTest : public ::testing::Test {
protected:
  DocumentBasketsTest() { WriteTemplate(); }

  // The callbacks hold a pointer to the fixture, so an engine made from this station must not
  // outlive the test. The facts are deliberately narrow: one branch, NY, and one account, ACC1, so
  // any other name in a message or an order is a stranger's. The rate is 1 between equal
  // currencies and 0 for any other pair.
  BasketStation Station() {
    BasketStation s;
    s.currencyRate = [](const std::string &from, const std::string &to) { return from == to ? 1.0 : 0.0; };
    s.sharedText = [] { return std::string("USD"); };
    s.securities = [this] { return &m_securities; };
    s.isMyBranch = [](const std::string &branch) { return branch == "NY"; };
    s.isKnownAccount = [](const std::string &account) { return account == "ACC1"; };
    s.isMyCustomer = [](const std::string &account) { return account == "ACC1"; };
    // The definition as the router's door writes it.
    s.sendEcho = [this](const RouterBasketEcho &echo) {
      // An echo that has no text leaves no trace in m_sent, yet the caller still gets the router's
      // answer. Tests therefore judge what was announced by the size of m_sent and not by a
      // result.
      if (const std::optional<std::string> text = BasketEchoText(echo))
        m_sent.push_back("ECHO X " + *text);
      return m_routerAnswer;
    };
    return s;
  }
  std::unique_ptr<DocumentBaskets> MakeEngine() {
    return std::make_unique<DocumentBaskets>(Station(), m_basketSettings, m_quoteSettings);
  }
  // The steps as the document takes them at start-up.
  void StartUp(DocumentBaskets &engine, const char *days = "0") {
    // The order matters: a basket read back from a bench file is tied to a template of the store,
    // so the templates come first, and the files are read into the collection, so that must exist
    // before them.
    engine.LoadTemplates(m_folder);
    engine.MakeCollection(m_folder);
    engine.LoadBenchFiles(days);
  }
  void WriteTemplate() const {
    // Two lines of 100 IBM and 50 MSFT per basket share. The stream is a temporary that closes at
    // the end of the statement, so the whole file is on disk before any engine looks for it.
    std::ofstream(m_env.File("TECH.BSK"), std::ios::binary)
        << "Description=Tech\r\nCUSTOMER=ACC1\r\nUNDERLYING=NDX\r\nBASKETTYPE=CapWeighted\r\n100 IBM\r\n50 MSFT\r\n";
  }
  Basket *FromTemplate(DocumentBaskets &engine) {
    // Needs StartUp first, because both the collection and the templates are null until then. The
    // last argument is the number of basket shares: with 2, the template's 100 IBM becomes a
    // target of 200.
    return engine.Collection()->CreateFromTemplate(engine.Templates()->Find("TECH.BSK"), "NY", "ST1", 2);
  }

  testkit::StationEnv m_env;
  plat::ScriptedPromptService m_prompts;
  // Refers to m_prompts and so is declared after it, which also makes it go first when the fixture
  // is torn down.
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  // Built from m_env, so it has to stay below it. The engine takes the folder with its closing
  // slash.
  const std::string m_folder = m_env.path() + "/";
  Securities m_securities;
  IniBasketSettings m_basketSettings;
  IniStreamingQuoteTemplateSettings m_quoteSettings;
  std::vector<std::string> m_sent;
  int m_routerAnswer = 0;
};

TEST_F(DocumentBasketsTest, TheStartUpStepsLoadTheTemplatesAndTheDaysBenchFiles) {
  std::string key;
  {
    // This engine lives in a block of its own. It is gone before the next one is made, so the
    // basket found at the end can only have come from the bench file and not from memory.
    auto engine = MakeEngine();
    StartUp(*engine);
    ASSERT_NE(engine->Templates()->Find("TECH.BSK"), nullptr);
    Basket *basket = FromTemplate(*engine);
    ASSERT_NE(basket, nullptr);
    key = basket->GetKey();
    ASSERT_EQ(basket->SaveBenchFile(), 0);
  }
  ASSERT_TRUE(plat::FileExists(m_env.File(key + ".Bch")));
  // The number of days comes as the settings row wrote it; a text that is no
  // number reads nothing, and deletes nothing.
  for (const char *days : {"x", "", "99999999999", "1.5"}) {
    auto engine = MakeEngine();
    StartUp(*engine, days);
    EXPECT_EQ(engine->Collection()->Count(), 0u) << days;
  }
  // The file is still there after the four unreadable day counts, which proves that none of them
  // deleted it. With \"0\" the same file is read, and the IBM target comes back as 100 x 2 = 200.
  auto engine = MakeEngine();
  StartUp(*engine);
  Basket *read = engine->Collection()->Find(key);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetTemplate(), engine->Templates()->Find("TECH.BSK")) << "the template of the store";
  EXPECT_EQ(read->FindItem("IBM")->GetTargetQuantity(), 200);
}

TEST_F(DocumentBasketsTest, ABasketMessageReachesTheCollectionForTheTradersBranchAndAccounts) {
  auto engine = MakeEngine();
  const char *message = R"(<BASKET Br="%s" Sym="NDX" Acct="%s" Id="AB" Dl="1.5" SID="ST2" Des="Tech" Qu="2" Sd="S"/>)";
  auto text = [&](const char *branch, const char *account) { return fmt::sprintf(message, branch, account); };
  EXPECT_FALSE(engine->OnBasketEchoMessage(text("NY", "ACC1"), "QUE1")) << "no collection yet: not taken";
  StartUp(*engine);
  // Each message sells 2 baskets at a delta of 1.5, which moves the net by -3. The same text sent
  // twice counts twice, hence -3 and then -6. The last two rows carry a foreign branch and a
  // foreign account and leave the net at -6.
  const struct {
    const char *branch;
    const char *account;
    double net; // after the message
  } cases[] = {{"NY", "ACC1", -3}, {"NY", "ACC1", -6}, {"LN", "ACC1", -6}, {"NY", "ACC9", -6}};
  for (const auto &c : cases) {
    // True for the foreign rows as well: the result says that the message was taken, not that it
    // changed a position. Only a missing collection makes the engine decline this message.
    EXPECT_TRUE(engine->OnBasketEchoMessage(text(c.branch, c.account), "QUE1"));
    const BasketPosition *position = engine->Collection()->FindPosition("NDX", "ACC1");
    ASSERT_NE(position, nullptr);
    EXPECT_EQ(position->net, c.net) << c.branch << " " << c.account;
  }
  EXPECT_EQ(engine->Collection()->FindPosition("NDX", "ACC9"), nullptr) << "not the trader's account";
}

TEST_F(DocumentBasketsTest, TheFanOutsOrdersReachTheirBasketAndTheTimerWritesTheChange) {
  auto engine = MakeEngine();
  StartUp(*engine);
  Basket *basket = FromTemplate(*engine);
  ASSERT_NE(basket, nullptr);
  ASSERT_EQ(basket->GetBasketId(), "AA");
  ASSERT_EQ(basket->SaveBenchFile(), 0);
  const std::string path = m_env.File(basket->GetKey() + ".Bch");
  // Removing the file just saved makes its mere existence the sign of a new write by the timer.
  plat::DeleteFile(path);

  LoneOrder ibm;
  FillBasketOrder(ibm.record, "IBM", 200);
  ibm.record.executed = 80;
  ibm.record.averagePrice = 25;
  // The order must carry the basket's own date, or it would not match the held basket. The date is
  // one number, year, month and day: 20260105 gives 20260105 / 10000 = 2026, 20260105 / 100 % 100
  // = 1 and 20260105 % 100 = 5. The year here has four digits, where FillBasketOrder sets two.
  ibm.record.orderYear = static_cast<int16_t>(basket->GetBasketDate() / 10000);
  ibm.record.orderMonth = static_cast<int16_t>(basket->GetBasketDate() / 100 % 100);
  ibm.record.orderDay = static_cast<int16_t>(basket->GetBasketDate() % 100);
  m_env.clock.AdvanceMs(1'000);
  engine->CollectionPort().FindOrLoadForOrder(ibm.order);
  EXPECT_EQ(engine->Collection()->Count(), 1u) << "the order found the held basket";
  EXPECT_EQ(basket->FindItem("IBM")->GetExecutedQuantity(), 80);

  engine->OnTimer();
  EXPECT_TRUE(plat::FileExists(path)) << "changed since its write";
  plat::DeleteFile(path);
  // Time moves on but no order arrives, so the file would return only if the timer wrote a basket
  // that had not changed.
  m_env.clock.AdvanceMs(11'000);
  engine->OnTimer();
  EXPECT_FALSE(plat::FileExists(path)) << "nothing changed since";
}

TEST_F(DocumentBasketsTest, BasketIdsAreHeldByTheCollectionsBaskets) {
  auto engine = MakeEngine();
  // The port is taken before the collection exists and used again after start-up. It belongs to
  // the engine and looks for the collection at each question, so a holder need not fetch it again.
  BasketCollectionPort &port = engine->CollectionPort();
  EXPECT_FALSE(port.HasBasketID("NY", "ST1", "AA")) << "no collection yet";
  StartUp(*engine);
  ASSERT_NE(FromTemplate(*engine), nullptr);
  EXPECT_TRUE(port.HasBasketID("NY", "ST1", "AA"));
  EXPECT_FALSE(port.HasBasketID("NY", "ST2", "AA"));
  EXPECT_FALSE(port.HasBasketID("NY", "ST1", "AB"));
  EXPECT_TRUE(engine->AnyBasket());
}

TEST_F(DocumentBasketsTest, AnAccountChangeMovesTheBasketOfItsPlaceAndStation) {
  auto engine = MakeEngine();
  StartUp(*engine);
  Basket *first = FromTemplate(*engine);
  Basket *second = FromTemplate(*engine);
  ASSERT_TRUE(first && second);
  ASSERT_EQ(second->GetBasketId(), "AB");
  // Only the second basket gets a bench file. The checks at the end rely on this difference: an
  // account change rewrites an existing file but does not create one.
  ASSERT_EQ(second->SaveBenchFile(), 0);
  const int32_t date = second->GetBasketDate();
  // A place stands for a basket id, 1 for AA and 2 for AB, so the first two rows hit the second
  // and the first basket. The others fail on a place without a basket (3), a place outside the ids
  // (0, 339, -1), another station or date, or an account that is empty or holds a line break. They
  // come last and all but the empty one use NEW3, so a wrongly accepted row would show in the
  // customers checked below.
  const struct {
    int32_t place;
    const char *station;
    int32_t date;
    const char *account;
    bool found;
  } cases[] = {
      {2, "ST1", date, "NEW1", true},    {1, "ST1", date, "NEW2", true},      {3, "ST1", date, "NEW3", false},
      {2, "ST2", date, "NEW3", false},   {2, "ST1", date - 1, "NEW3", false}, {0, "ST1", date, "NEW3", false},
      {339, "ST1", date, "NEW3", false}, {-1, "ST1", date, "NEW3", false},    {2, "ST1", date, "", false},
      {2, "ST1", date, "NE\nW3", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(engine->Accounts().SetBasketAccount("NY", c.date, c.place, c.station, c.account), c.found)
        << c.place << " " << c.station << " " << c.account;
  EXPECT_EQ(second->GetCustomer(), "NEW1");
  EXPECT_EQ(first->GetCustomer(), "NEW2");
  EXPECT_NE(ReadFile(m_env.File(second->GetKey() + ".Bch")).find("Customer=NEW1"), std::string::npos)
      << "a basket with a bench file keeps its account";
  EXPECT_FALSE(plat::FileExists(m_env.File(first->GetKey() + ".Bch"))) << "none written for a basket without one";
}

TEST(BasketIdAtPlaceTest, PlacesRunThroughTheDaysIds) {
  // The second letter runs fastest: 26 is AZ and 27 starts over at BA. The first letter goes from
  // A to M, which gives 13 x 26 = 338 ids, so 338 is MZ and 339 has none. Places outside 1 to 338
  // give an empty id.
  const struct {
    int32_t place;
    const char *id;
  } cases[] = {{1, "AA"}, {2, "AB"}, {26, "AZ"}, {27, "BA"}, {338, "MZ"}, {0, ""}, {339, ""}, {-5, ""}};
  for (const auto &c : cases)
    EXPECT_EQ(BasketIdAtPlace(c.place), c.id) << c.place;
}

TEST_F(DocumentBasketsTest, TheDefinitionGoesToTheEchoQueueThroughTheBook) {
  auto engine = MakeEngine();
  StartUp(*engine);
  Basket *basket = FromTemplate(*engine);
  ASSERT_NE(basket, nullptr);
  // A null basket is accepted and sends nothing, so callers need not check for one.
  engine->SendBasketTypeXMessage(nullptr);
  EXPECT_TRUE(m_sent.empty());
  engine->Book().SendBasketTypeXMessage(*basket);
  ASSERT_EQ(m_sent.size(), 1u);
  EXPECT_EQ(m_sent[0], "ECHO X " + BuildBasketTypeXMessage(basket));
  // Only a basket of the collection has a definition.
  FakeBasketOfLines other;
  // This basket is not one the collection made, so the book drops it silently and the count stays
  // at 1.
  engine->Book().SendBasketTypeXMessage(other);
  EXPECT_EQ(m_sent.size(), 1u);
  // A description the element cannot hold is not announced.
  basket->SetDescription("say \"hi\"");
  engine->SendBasketTypeXMessage(basket);
  EXPECT_EQ(m_sent.size(), 1u);
}

TEST_F(DocumentBasketsTest, TheBookSelectsStoredTemplatesAndHoldsTheCurrentBasket) {
  auto engine = MakeEngine();
  DocumentBasketBook &book = engine->Book();
  EXPECT_FALSE(book.SelectTemplate("TECH.BSK")) << "no templates yet";
  StartUp(*engine);
  EXPECT_FALSE(book.SelectTemplate("OTHER.BSK"));
  EXPECT_TRUE(book.SelectTemplate("TECH.BSK"));
  EXPECT_EQ(book.GetCurrentTemplate(), engine->Templates()->Find("TECH.BSK"));
  Basket *basket = FromTemplate(*engine);
  ASSERT_NE(basket, nullptr);
  book.SetCurrentBasket(basket);
  // One reference was there when the basket was made, and the book adds its own for as long as the
  // basket is current. ClearCurrent gives that one back and drops the selected template too.
  EXPECT_EQ(basket->GetRefCount(), 2);
  book.ClearCurrent();
  EXPECT_EQ(basket->GetRefCount(), 1);
  EXPECT_EQ(book.GetCurrentTemplate(), nullptr);
}

TEST_F(DocumentBasketsTest, ClosedPartsAnswerNothingAndAreNotMadeAgain) {
  auto engine = MakeEngine();
  StartUp(*engine);
  Basket *basket = FromTemplate(*engine);
  ASSERT_NE(basket, nullptr);
  engine->Book().SetCurrentBasket(basket);
  const auto madeFrom = basket->GetTemplate();
  // The templates close while the basket still lives, to show that the basket does not depend on
  // the store for its template. The basket pointer is not used once the collection has been closed
  // below.
  engine->Close(ClosingPart::kBasketTemplates);
  EXPECT_EQ(engine->Templates(), nullptr);
  EXPECT_EQ(basket->GetTemplate(), madeFrom) << "a basket keeps its template";
  engine->Close(ClosingPart::kBaskets);
  EXPECT_EQ(engine->Collection(), nullptr);
  EXPECT_EQ(engine->Book().GetCurrentBasket(), nullptr);
  LoneOrder order;
  FillBasketOrder(order.record, "IBM", 100);
  // Nothing is checked after this call because there is nothing to see: the point is that an order
  // arriving after the close is ignored without a crash.
  engine->CollectionPort().FindOrLoadForOrder(order.order);
  EXPECT_FALSE(engine->CollectionPort().HasBasketID("NY", "ST1", "AA"));
  EXPECT_FALSE(engine->OnBasketEchoMessage("<BASKET Br=\"NY\"/>", "QUE1"));
  StartUp(*engine);
  EXPECT_EQ(engine->Collection(), nullptr) << "a closing document makes nothing again";
}

// The appliers' changed orders reach the register's quotes; a quote's basket
// is the collection's making, so the collection stays until the quotes go.
TEST_F(DocumentBasketsTest, StreamingQuotesFollowOrdersAndTheCollectionWaitsForThem) {
  auto engine = MakeEngine();
  // Asked too early this makes nothing, but it does not use up the step: the same call succeeds
  // below once the collection exists.
  engine->MakeStreamingQuotes();
  EXPECT_EQ(engine->Quotes(), nullptr) << "no collection yet";
  StartUp(*engine);
  engine->LoadQuoteTemplates();
  ASSERT_NE(engine->QuoteTemplates(), nullptr);
  EXPECT_EQ(engine->QuoteTemplates()->Count(), 0u) << "an empty section reads no template";
  engine->MakeStreamingQuotes();
  StreamingQuoteCollection *quotes = engine->Quotes();
  ASSERT_NE(quotes, nullptr);
  StreamingQuote *quote = quotes->Add(
      std::make_unique<StreamingQuote>(*quotes, engine->Templates()->Find("TECH.BSK"), "NY", "ST1", "TR1", "INET"));
  ASSERT_NE(quote, nullptr);
  quote->SetAccount("ACC1");

  LoneOrder order;
  FillBasketOrder(order.record, "NDX", 300);
  // Clears the basket id set by FillBasketOrder, so that this is a plain order in the underlying
  // NDX. The quote then counts what was done and not what was ordered: 100 bought of 300 gives a
  // position of 100.
  order.record.thirdIdentityPart = "";
  order.record.executed = 100;
  engine->QuoteFollower().OnOrderUpdate(order.order);
  EXPECT_EQ(quote->GetPosition(), 100);

  engine->Close(ClosingPart::kBaskets);
  EXPECT_NE(engine->Collection(), nullptr) << "the quotes still price from its baskets";
  EXPECT_FALSE(engine->CollectionPort().HasBasketID("NY", "ST1", "AA")) << "no basket of the day was made";
  engine->Close(ClosingPart::kStreamingQuoteTemplates);
  EXPECT_EQ(engine->QuoteTemplates(), nullptr);
  // The close of the baskets was put off above while quotes were present. Closing the quotes
  // completes it, so the collection goes in this same step.
  engine->Close(ClosingPart::kStreamingQuotes);
  EXPECT_EQ(engine->Quotes(), nullptr);
  EXPECT_EQ(engine->Collection(), nullptr);
  engine->QuoteFollower().OnOrderUpdate(order.order); // nobody left to tell
}

// ---- the order as its basket reads it

TEST(DotOrderBasketViewTest, TheViewReadsTheOrdersOwnFigures) {
  LoneOrder o;
  FillBasketOrder(o.record, "IBM", 500);
  o.record.executed = 120;
  o.record.cancelled = 80;
  o.record.averagePrice = 25.5;
  DotOrderBasketView view(o.order);
  EXPECT_EQ(view.GetSideText(), "BUY");
  EXPECT_EQ(view.GetSymbol(), "IBM");
  EXPECT_EQ(view.GetQuantity(), 500);
  EXPECT_EQ(view.GetTotalQuantity(), 500);
  EXPECT_EQ(view.GetExecutedTotal(), 120);
  EXPECT_EQ(view.GetCancelledQuantity(), 80);
  // Open is what was ordered less what is done or cancelled: 500 - 120 - 80 = 300.
  EXPECT_EQ(view.GetOpenQuantity(), 300);
  EXPECT_EQ(view.GetRemainingQuantity(), 300);
  EXPECT_EQ(view.GetAveragePrice(), 25.5);
  EXPECT_EQ(view.GetYear(), 2026) << "a two-digit year is this century's";
  EXPECT_EQ(view.GetMonth(), 1);
  EXPECT_EQ(view.GetDay(), 5);
  EXPECT_EQ(view.GetOrderTime(), 93000);
  EXPECT_FALSE(view.IsChildOrder());
  EXPECT_EQ(view.GetMasterOrder(), std::nullopt);
  EXPECT_FALSE(view.IsExcludedFromTarget());
  EXPECT_EQ(view.GetLinkedObject(), 0);
  EXPECT_FALSE(view.IsOpen());
  // The view made earlier sees this change, since it reads the order at each question and keeps no
  // figures of its own.
  o.record.answeredByRouter = true;
  EXPECT_TRUE(view.IsOpen()) << "acknowledged by the router";
}

TEST(DotOrderBasketViewTest, MarksOfTheCustomerExtraAndTheAccountLine) {
  // The basket id is the identity part or, when that is empty, the text after \".X.\" in the
  // account, so ACC1.X.AC gives AC and a bare ACC1 gives none. A Y- item marks a child wherever it
  // stands in the extra. An R- item counts only with a value behind it: the bare \"R-\" is no
  // mark.
  const struct {
    const char *account;
    const char *identityPart;
    const char *extra;
    const char *basketId;
    bool itemR;
    bool child;
  } cases[] = {
      {"ACC1", "AB", "S-ST1", "AB", false, false},           {"ACC1", "ABB", "S-ST1 R-NY-12", "ABB", true, false},
      {"ACC1.X.AC", "", "R-", "AC", false, false},           {"ACC1", "", "Y-PARENT.3 S-ST1", "", false, true},
      {"ACC1", "AB", "S-ST1 Y-PARENT.1", "AB", false, true},
  };
  for (const auto &c : cases) {
    LoneOrder o;
    o.record.account = c.account;
    o.record.thirdIdentityPart = c.identityPart;
    o.record.customerExtra = c.extra;
    DotOrderBasketView view(o.order);
    EXPECT_EQ(view.GetBasketID(), c.basketId) << c.account << " " << c.extra;
    EXPECT_EQ(view.HasCustomerExtraR(), c.itemR) << c.extra;
    EXPECT_EQ(view.IsChildOrder(), c.child) << c.extra;
  }
}

TEST(DotOrderBasketViewTest, AParentOrderCountsWhatItsChildrenDo) {
  LoneOrder parentOrder;
  LoneOrder childOrder;
  MasterOrder parent("P1", "IBM", "BUY");
  FillBasketOrder(parentOrder.record, "IBM", 1000);
  parentOrder.record.cancelled = 100;
  parent.SetOrder(&parentOrder.order);
  // The link is set from both ends, parent to order and order to parent, as the view starts from
  // the order. The child gets the same treatment below.
  parentOrder.order.SetMasterOrder(&parent);
  FillBasketOrder(childOrder.record, "IBM", 250);
  childOrder.record.executed = 50;
  childOrder.record.timeInForce = "DAY";
  // P1 is the key the parent was made with; the figure after the dot tells the children apart.
  childOrder.record.customerExtra = "Y-P1.1";
  SlaveOrder *child = parent.FindOrAddSlave(childOrder.order);
  ASSERT_NE(child, nullptr);
  childOrder.order.SetSlaveOrder(child);

  const std::optional<BasketParentFigures> figures = DotOrderBasketView(parentOrder.order).GetMasterOrder();
  ASSERT_TRUE(figures);
  EXPECT_EQ(figures->executed, 50);
  EXPECT_EQ(figures->openIntraday, 200);
  EXPECT_EQ(figures->cancelled, 100);
  // Of the parent's 1000, 100 are cancelled, which leaves 900. The child has done 50 of its 250
  // and still works 200, so 900 - 50 - 200 = 650 can still be given out.
  EXPECT_EQ(figures->available, 650) << "open 900 less executed 50 and 200 working";
  EXPECT_TRUE(DotOrderBasketView(childOrder.order).IsChildOrder());
  // The parent is declared after the orders and so is destroyed before them, while they still
  // point to it. The links are therefore released before any of the three goes.
  parent.ReleaseOrderLinks();
}

TEST(BasketOrderPartsTest, TheKeyPartsOfARoutedOrder) {
  LoneOrder o;
  FillBasketOrder(o.record, "IBM", 100);
  // With no identity part, this one text supplies two parts of the key: the id AC and the customer
  // ACC1. The station comes from the override, ST9, in place of the order's own ST1.
  o.record.account = "ACC1.X.AC";
  o.record.thirdIdentityPart = "";
  o.record.stationOverride = "ST9";
  const BasketOrderParts parts = BasketOrderPartsOf(o.order);
  EXPECT_EQ(parts.branch, "NY");
  EXPECT_EQ(parts.date, 20260105);
  EXPECT_EQ(parts.station, "ST9") << "a child is keyed under its parent's station";
  EXPECT_EQ(parts.basketId, "AC");
  EXPECT_EQ(parts.account, "ACC1") << "the customer, without the basket suffix";
  EXPECT_EQ(parts.underlying, "NDX");
}

// ---- wired into the document

class DocumentBasketsWiringTest : public ::testing::Test {
protected:
  DocumentBasketsWiringTest() {
    std::ofstream(m_env.File("TECH.BSK"), std::ios::binary) << "CUSTOMER=ACC1\r\nUNDERLYING=NDX\r\n100 IBM\r\n";
    m_doc.Session().SetBranch("NY");
    m_doc.Session().SetStationId("ST1");
  }
  void StartUp() {
    m_doc.Modules().RunStep(FilesStep::kBasketTemplates, m_folder);
    m_doc.Modules().RunStep(FilesStep::kBaskets, m_folder);
    m_doc.Modules().SetBenchDays(0);
    // The quote steps follow the basket steps because the quotes are not made without a
    // collection.
    m_doc.Modules().RunStep(StartupStep::kStreamingQuoteTemplates);
    m_doc.Modules().RunStep(StartupStep::kStreamingQuotes);
  }
  // The handler of the first element row that takes the text.
  bool Dispatch(const std::string &text) {
    size_t from = 0;
    const RouterElementRow *row = m_doc.Modules().Elements().Find(text, from);
    dov::RouterMessageHeader header;
    header.queue_name = "QUE1";
    // False has three causes that a caller cannot tell apart: no row takes the text, the row has
    // no handler, or the handler declined. The message refers to the local text and header, which
    // live until the handler returns.
    return row && row->handler && row->handler(RouterMessage{.full = text, .copy = text, .header = header});
  }

  testkit::StationEnv m_env;
  plat::ScriptedPromptService m_prompts;
  plat::ScopedPromptService m_scopedPrompts{m_prompts};
  const std::string m_folder = m_env.path() + "/";
  // Declared last, so the document is built when the environment and prompts are in place and is
  // torn down before them.
  CBarDoc m_doc;
};

TEST_F(DocumentBasketsWiringTest, TheStepsTheRowTheTimerAndTheFanOutReachTheEngine) {
  const std::string definition =
      R"(<BASKET Br="NY" Sym="NDX" Acct="ACC1" Id="AA" SID="ST1" Des="From the router" Qu="4" Sd="B" Dt="20260105"/>)";
  EXPECT_FALSE(Dispatch(definition)) << "not taken before the collection is made";
  StartUp();
  ASSERT_NE(m_doc.GetBasketTemplates(), nullptr);
  ASSERT_NE(m_doc.GetBasketTemplates()->Find("TECH.BSK"), nullptr);
  BasketCollection *collection = m_doc.GetBasketCollection();
  ASSERT_NE(collection, nullptr);
  ASSERT_NE(m_doc.GetStreamingQuoteTemplates(), nullptr);
  EXPECT_EQ(m_doc.GetStreamingQuoteTemplates()->Count(), 0u);
  EXPECT_NE(m_doc.GetStreamingQuotes(), nullptr);

  // A routed basket order makes its basket through the fan-out.
  auto record = std::make_unique<OrderData>();
  FillBasketOrder(*record, "IBM", 300);
  DotOrder *order = m_doc.Desk().MainOrders().AddOrder(std::move(record));
  ASSERT_NE(order, nullptr);
  // Adding the order to the desk does not by itself tell the baskets; this call starts the
  // fan-out. The basket it makes has the order's branch, date, station and id, which is why the
  // definition dispatched below finds this basket and adds no second one.
  m_doc.NotifyOrderUpdate(order, nullptr, nullptr);
  ASSERT_EQ(collection->Count(), 1u);
  Basket *basket = collection->FindByParts("NY", 20260105, "ST1", "AA");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->FindItem("IBM")->GetTargetQuantity(), 300);

  // Its definition from the router fills in what the order could not say.
  EXPECT_TRUE(Dispatch(definition));
  EXPECT_EQ(basket->GetDescription(), "From the router");
  EXPECT_EQ(basket->GetShares(), 4);

  // The document's 250-ms timer writes a changed basket's bench file.
  ASSERT_EQ(basket->SaveBenchFile(), 0);
  const std::string path = m_env.File(basket->GetKey() + ".Bch");
  plat::DeleteFile(path);
  m_env.clock.AdvanceMs(11'000);
  // The new quantity reaches the basket only through the notification that follows, and that
  // change is what gives the timer a reason to write.
  order->SetExecutedQuantity(100);
  m_doc.NotifyOrderUpdate(order, nullptr, nullptr);
  m_doc.OnTimer(DocumentRouter::kRouterTimer);
  EXPECT_TRUE(plat::FileExists(path));

  // The other stations' hooks into the baskets.
  EXPECT_NE(m_doc.Customers().Groups().baskets, nullptr);
  ASSERT_TRUE(m_doc.Customers().Groups().anyBasket);
  EXPECT_TRUE(m_doc.Customers().Groups().anyBasket());
  EXPECT_NE(m_doc.Appliers().GetOrderGroupHooks().streamingQuotes, nullptr);
  EXPECT_FALSE(m_doc.Baskets().HasDialogs()) << "the basket commands wait for their windows";

  // The baskets close before the quotes, so the collection outlives its own step. It is checked
  // for null only after the whole loop.
  for (ClosingPart part : {ClosingPart::kBasketTemplates, ClosingPart::kBaskets, ClosingPart::kStreamingQuoteTemplates,
                           ClosingPart::kStreamingQuotes})
    m_doc.Modules().Close(part);
  EXPECT_EQ(m_doc.GetBasketCollection(), nullptr);
  EXPECT_EQ(m_doc.GetStreamingQuotes(), nullptr);
  EXPECT_FALSE(Dispatch(definition));
}

// The basket commands take the basket windows' dialogs from the window side
// at each use: greyed while it offers none, live while it does.
TEST_F(DocumentBasketsWiringTest, TheBasketCommandsTakeTheWindowSidesDialogs) {
  StartUp();
  // Fetches the entries anew at each call so that the answer is the current one. An unknown id is
  // reported as a failure, because a plain false would look like a greyed command.
  auto enabled = [&](int id) {
    for (const DocumentCommandEntry &e : m_doc.Side().OrderCommandEntries())
      if (e.id == id)
        return e.enabled();
    ADD_FAILURE() << "no command " << id;
    return false;
  };
  const int ids[] = {DocumentSide::kCmdBasketOrder, DocumentSide::kCmdChangeBasket, DocumentSide::kCmdBasketsBackout};
  FakeDocumentWindows windows;
  ScriptedBasketDialogs dialogs;
  m_doc.Side().SetPorts(DocumentPorts{.windows = &windows});
  for (int id : ids)
    EXPECT_FALSE(enabled(id)) << id << ": a window side without the basket dialogs";

  // The dialogs are offered after the ports were set and the ports are not set again, so the
  // commands can only turn live by asking the window side at each use.
  windows.views.Offer<BasketDialogs>(&dialogs);
  EXPECT_TRUE(m_doc.Baskets().HasDialogs());
  for (int id : ids)
    EXPECT_TRUE(enabled(id)) << id;

  // Also needed for the teardown: the windows and dialogs are locals of this test and go before
  // the document, which must not keep pointing to them.
  m_doc.Side().SetPorts(DocumentPorts{});
  EXPECT_FALSE(m_doc.Baskets().HasDialogs()) << "the window side went";
  for (int id : ids)
    EXPECT_FALSE(enabled(id)) << id;
}

} // namespace
} // namespace qel
