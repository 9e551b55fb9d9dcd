/*
 * Runs the collection against a fake clock, a temporary folder and settings held in a map, so ids,
 * file ages and the timer's interval come out the same on each run. The fixture's helpers either
 * file a basket with a chosen id or draw one from the counter without filing it. Tests then check
 * the stored settings, the files on disk and the trace lines as well as return values. Several
 * tests build on their own earlier steps, so the order of statements within them matters.
 */
#include "app/tools/baskets/BasketCollection.h"

#include <chrono>
#include <filesystem>

#include <gtest/gtest.h>

#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/BenchFile.h"
#include "app/tools/baskets/testing/FakeBasketServices.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// One day in file-time units: 86,400 seconds times 10,000,000 units a second.
constexpr plat::FileTime kCollectionDay = 864'000'000'000LL;

// The map is public so that tests can plant a stored counter and read back what was written.
// Reading an absent key returns the default and does not insert it.
class MapSettings : public BasketSettingsPort {
public:
  std::string Read(const std::string &key, const std::string &defaultValue) override {
    const auto found = values.find(key);
    return found == values.end() ? defaultValue : found->second;
  }
  void Write(const std::string &key, const std::string &value) override { values[key] = value; }
  std::map<std::string, std::string> values;
};

// The fake clock's day: Monday 2026-01-05, local time as UTC.
class BasketCollectionTest : public ::testing::Test {
protected:
  // The folder setting sends saved files to the temporary directory even in tests that run no
  // start-up scan.
  BasketCollectionTest() : m_scoped(m_clock) { m_settings.values["FilesDirectory"] = m_dir.path(); }

  // Sets the id directly, so Add does not touch the counter. For a key already held it returns the
  // basket held, not the new one.
  Basket *AddBasket(const std::string &id, const std::string &branch = "NY", const std::string &station = "ST1") {
    std::unique_ptr<Basket> basket = m_baskets.MakeBasket();
    basket->SetBranch(branch);
    basket->SetStationId(station);
    basket->SetBasketDate(20260105);
    basket->SetBasketId(id);
    return m_baskets.Add(std::move(basket));
  }
  // The basket dies on return without being filed, so its id counts as free again; just the stored
  // counter has moved on.
  std::string NewId() {
    std::unique_ptr<Basket> basket = m_baskets.MakeBasket();
    basket->SetBranch("NY");
    basket->SetStationId("ST1");
    return m_baskets.MakeBasketID(*basket);
  }

  // Members are built in this order and destroyed in reverse: the clock before the scope that
  // refers to it, and the services and settings before the collection that keeps references to
  // them.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped;
  testkit::TempDir m_dir;
  FakeBasketServices m_services;
  MapSettings m_settings;
  BasketCollection m_baskets{m_services, m_settings};
};

// Follows one counter through a new day, held ids, the wrap after "MZ", a malformed value and
// finally a full set of held ids.
TEST_F(BasketCollectionTest, IdsRestartEachDaySkipHeldOnesAndStopAfterAFullCycle) {
  m_settings.values = {{"BasketID", "KQ"}, {"BasketDate", "01/04/26"}};
  EXPECT_EQ(NewId(), "AA") << "a new day starts again";
  EXPECT_EQ(m_settings.values["BasketID"], "AB");
  EXPECT_EQ(m_settings.values["BasketDate"], "01/05/26");

  // With "AA" given, the search for the next id passes "AB" and "AC" and stops at "AD". The "AE"
  // of the other station has no part in it.
  AddBasket("AB");
  AddBasket("AC");
  AddBasket("AE", "NY", "ST2"); // another station's
  m_settings.values["BasketID"] = "AA";
  EXPECT_EQ(NewId(), "AA");
  EXPECT_EQ(m_settings.values["BasketID"], "AD");

  m_settings.values["BasketID"] = "MZ";
  EXPECT_EQ(NewId(), "MZ");
  EXPECT_EQ(m_settings.values["BasketID"], "AA") << "after MZ comes AA";

  m_settings.values["BasketID"] = "Q1";
  EXPECT_EQ(NewId(), "AA") << "a stored id that is no basket id starts again";

  // Every id of the day held: none is given and the counter is left alone.
  for (char first = 'A'; first <= 'M'; ++first)
    for (char second = 'A'; second <= 'Z'; ++second)
      AddBasket(std::string{first, second});
  // Starting in the middle makes the search run from "CC" to "MZ" and on from "AA" to "CB" before
  // it gives up.
  m_settings.values["BasketID"] = "CC";
  dov::ScopedTraceLines trace;
  std::unique_ptr<Basket> late = m_baskets.MakeBasket();
  late->SetBranch("NY");
  late->SetStationId("ST1");
  EXPECT_EQ(m_baskets.MakeBasketID(*late), "");
  EXPECT_EQ(late->GetBasketId(), "");
  EXPECT_EQ(m_settings.values["BasketID"], "CC");
  EXPECT_TRUE(trace.Has("every basket id of the day is held"));
  // Add asks for an id once more through GetBasketKey, gets none, and drops the basket.
  EXPECT_EQ(m_baskets.Add(std::move(late)), nullptr);
}

// The rows cover a plain step back, an id that is not the last one given, a borrow from the first
// letter, the start of the cycle, and a malformed counter that must stay as it is.
TEST_F(BasketCollectionTest, OnlyTheLastIdGivenGoesBack) {
  struct Case {
    const char *stored;
    const char *given;
    const char *after;
  };
  const Case cases[] = {
      {"AD", "AC", "AC"}, {"AD", "AB", "AD"}, {"BA", "AZ", "AZ"}, {"AA", "MZ", "AA"}, {"X", "AB", "X"},
  };
  for (const Case &c : cases) {
    m_settings.values["BasketID"] = c.stored;
    std::unique_ptr<Basket> basket = m_baskets.MakeBasket();
    basket->SetBasketId(c.given);
    m_baskets.RollBackBasketID(*basket);
    EXPECT_EQ(m_settings.values["BasketID"], c.after) << c.stored << " " << c.given;
  }
}

// The key is branch, date, station, an underscore and the two id letters. A third letter does not
// change it, which is how a back-out order reaches its basket.
TEST_F(BasketCollectionTest, KeysFindingAndARepeatedKey) {
  Basket *basket = AddBasket("AB");
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetKey(), "NY20260105ST1_AB");
  EXPECT_EQ(basket->GetRefCount(), 1);
  EXPECT_EQ(m_baskets.FindByParts("NY", 20260105, "ST1", "ABB"), basket) << "a back-out order's id";
  EXPECT_TRUE(m_baskets.ExistsByParts("NY", "ST1", "AB"));
  EXPECT_FALSE(m_baskets.ExistsByParts("NY", "ST2", "AB"));
  EXPECT_EQ(AddBasket("AB"), basket) << "the held basket stands";
  EXPECT_EQ(m_baskets.Count(), 1u);
  // One release is enough although "AB" was added twice, because the second Add took no reference.
  // The pointer must not be used after this.
  basket->Release();
  EXPECT_EQ(m_baskets.Count(), 0u);
}

// Time runs from 0 here: the timer runs at second 0, is held back at second 1, runs at 11, is held
// back at 12 and runs again at 22.
TEST_F(BasketCollectionTest, TemplateBasketsAreSavedAndChangedOnesWrittenAgainByTheTimer) {
  auto t = std::make_shared<BasketTemplate>();
  t->m_name = "TECH.BSK";
  t->m_description = "Tech";
  t->m_customer = "ACC1";
  t->m_underlying = "NDX";
  t->m_weighting = kCapWeighted;
  t->AddItem("IBM", 100);
  t->AddItem("MSFT", 50);
  t->AddItem("IBM", 7);
  Basket *basket = m_baskets.CreateFromTemplate(t, "NY", "ST1", 3);
  ASSERT_NE(basket, nullptr);
  EXPECT_EQ(basket->GetBasketId(), "AA");
  EXPECT_EQ(basket->GetShares(), 3);
  ASSERT_EQ(basket->GetItemCount(), 2u);
  // 3 units times the first line's 100; the later line of 7 adds neither to the quantity nor to
  // the item count.
  EXPECT_EQ(basket->FindItem("IBM")->GetTargetQuantity(), 300) << "a repeated symbol keeps its first line";

  // This run writes nothing but still starts the 10-second interval that the next calls are
  // measured against.
  m_baskets.OnTimer();
  EXPECT_FALSE(plat::FileExists(m_dir.File("NY20260105ST1_AA.Bch"))) << "never written: nothing to write again";
  ASSERT_EQ(basket->SaveBenchFile(), 0);
  const std::string path = m_dir.File("NY20260105ST1_AA.Bch");
  ASSERT_TRUE(plat::FileExists(path));
  plat::DeleteFile(path);
  m_clock.AdvanceMs(1000);
  m_baskets.OnTimer();
  EXPECT_FALSE(plat::FileExists(path)) << "unchanged since its write";
  // Brings the clock to 11 seconds after the first run, so the interval no longer stands in the
  // way.
  m_clock.AdvanceMs(10'000);
  basket->FindItem("MSFT")->SetBenchmarkPrice(20);
  basket->FindItem("MSFT")->AddSentQuantity(50);
  m_baskets.OnTimer();
  EXPECT_TRUE(plat::FileExists(path)) << "changed since its write";
  plat::DeleteFile(path);
  m_clock.AdvanceMs(1000);
  // Changed at second 12, after the write at 11. The timer skips it now, yet finds it at second 22
  // because 12 is later than the save time.
  basket->FindItem("IBM")->AddSentQuantity(100);
  m_baskets.OnTimer();
  EXPECT_FALSE(plat::FileExists(path)) << "at most once in 10 seconds";
  m_clock.AdvanceMs(10'000);
  m_baskets.OnTimer();
  EXPECT_TRUE(plat::FileExists(path));
}

// The clock reads the same for a write and for a fill applied right after
// it: the fill still reaches the file at the next run, and only once.
TEST_F(BasketCollectionTest, AChangeInTheSameClockReadingAsTheWriteIsWrittenAgain) {
  auto t = std::make_shared<BasketTemplate>();
  t->m_name = "TECH.BSK";
  t->AddItem("IBM", 100);
  Basket *basket = m_baskets.CreateFromTemplate(t, "NY", "ST1", 1);
  ASSERT_NE(basket, nullptr);
  m_baskets.OnTimer();
  ASSERT_EQ(basket->SaveBenchFile(), 0);
  const std::string path = m_dir.File("NY20260105ST1_AA.Bch");
  basket->FindItem("IBM")->AddSentQuantity(100);
  // Exactly 10 seconds is enough, since the timer holds back only for less than the interval.
  m_clock.AdvanceMs(10'000);
  m_baskets.OnTimer();
  EXPECT_NE(testkit::ReadAll(path).find("IBM;100;100;0;0;0;0;"), std::string::npos) << testkit::ReadAll(path);
  plat::DeleteFile(path);
  // The previous write brought the two change counts level, so this run, though due, finds nothing
  // to save.
  m_clock.AdvanceMs(10'000);
  m_baskets.OnTimer();
  EXPECT_FALSE(plat::FileExists(path)) << "nothing changed since";
}

TEST_F(BasketCollectionTest, StartUpScanLoadsRecentFilesAndDeletesOnlyOldBaskets) {
  // Takes the id from the name: the last six characters of "NY20260105ST1_AA.Bch" are "AA.Bch",
  // and the first two of those are the id. This needs a three-letter extension.
  const auto write = [this](const std::string &name, int32_t date, plat::FileTime age) {
    testkit::WriteAll(m_dir.File(name),
                      "BasketName=X\r\nBranch=NY\r\nStationID=ST1\r\nBasketID=" + name.substr(name.size() - 6, 2) +
                          "\r\nBasketDate=" + std::to_string(date) + "\r\nIBM;10;10;0;100;5;500;\r\n");
    // The file's time is set by hand after writing, because the system stamps it with the real
    // clock while the collection judges age by the fake one.
    const int64_t seconds = plat::UnixSecondsFromFileTime(plat::GetSystemTimeAsFileTime() - age);
    const auto when = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    std::filesystem::last_write_time(m_dir.File(name), std::chrono::file_clock::from_sys(when));
  };
  write("NY20260105ST1_AA.Bch", 20260105, 0);
  write("NY20260105ST1_AB.BCH", 20260105, 0);
  write("NY20260104ST1_AC.bch", 20260104, kCollectionDay);
  // File and basket are both five days old, so this is the one file the scan deletes.
  write("NY20251231ST1_AD.Bch", 20251231, 5 * kCollectionDay);
  write("NY20260104ST1_AE.Bch", 20260104, 5 * kCollectionDay); // copied late: the basket is recent
  // The space makes the name no bench key, so the file is skipped without being read, though it
  // does hold a basket id.
  testkit::WriteAll(m_dir.File("bad name.Bch"), "BasketID=AF\r\n");
  dov::ScopedTraceLines trace;
  // The two are "AA" and "AB". The one-day-old "AC" is not loaded with a day count of 0, but not
  // deleted either.
  EXPECT_EQ(m_baskets.LoadTodaysBenchFiles(m_dir.path() + "\\", nullptr, 0), 2);
  EXPECT_EQ(m_baskets.FindByParts("NY", 20260105, "ST1", "AA")->FindItem("IBM")->GetExecutedQuantity(), 5);
  EXPECT_NE(m_baskets.FindByParts("NY", 20260105, "ST1", "AB"), nullptr);
  EXPECT_TRUE(plat::FileExists(m_dir.File("NY20260104ST1_AC.bch")));
  EXPECT_FALSE(plat::FileExists(m_dir.File("NY20251231ST1_AD.Bch")));
  EXPECT_TRUE(plat::FileExists(m_dir.File("NY20260104ST1_AE.Bch")));
  EXPECT_TRUE(trace.Has("deleting old bench file"));
  EXPECT_TRUE(trace.Has("bad name.Bch' skipped"));
  // Loading records no save time, so the timer will not rewrite a file that was merely read.
  EXPECT_EQ(m_baskets.FindByParts("NY", 20260105, "ST1", "AA")->GetSaveTime(), 0);
}

// Sends a basket's own definition back through the message handler, then tries messages for a
// sparse basket and messages that must be refused.
TEST_F(BasketCollectionTest, DefinitionMessageBuiltAndItsEchoApplied) {
  Basket *basket = AddBasket("AB");
  basket->SetBasketName("TECH");
  basket->SetUnderlying("NDX");
  basket->SetCustomer("ACC1");
  basket->SetSideCode('H');
  basket->SetDelta(1.5);
  basket->SetWeighting(kCapWeighted);
  basket->SetShares(4);
  // With 4 shares, 50 percent makes the quantity 2 in the message; times delta 1.5 on side "T" it
  // becomes the net of -3 checked below.
  basket->SetLastPercentSent(50);
  basket->SetDescription("Tech & more");
  basket->AddItem("IBM", 100);
  const std::string text = BuildBasketTypeXMessage(basket);
  EXPECT_NE(text.find("Sd=\"T\""), std::string::npos) << text;
  EXPECT_NE(text.find("Qu=\"2\""), std::string::npos) << text;
  EXPECT_NE(text.find("Des=\"Tech & more\""), std::string::npos) << text;
  EXPECT_NE(text.find("Dt=\"20260105\""), std::string::npos) << text;
  EXPECT_EQ(text.rfind("<BASKET ", 0), 0u) << text;
  EXPECT_EQ(BuildBasketTypeXMessage(nullptr), "");

  m_baskets.OnBasketEchoMessage(text, "ECHO");
  EXPECT_EQ(m_baskets.FindPosition("NDX", "ACC1"), nullptr) << "our own echo";
  m_baskets.OnBasketEchoMessage(text, "NYQ");
  // Looked up with stray blanks and small letters to show that FindPosition normalizes its
  // arguments.
  const BasketPosition *position = m_baskets.FindPosition(" ndx", "acc1 ");
  ASSERT_NE(position, nullptr);
  EXPECT_EQ(position->net, -3) << "sell side: 2 units of delta 1.5";
  // The full target quantity of the line, negative because the held basket is on the sell side.
  EXPECT_EQ(position->quantities.at("IBM"), -100);

  // A basket without shares and description takes them from the message.
  Basket *other = AddBasket("AC");
  // Without "Ty" no defaults apply, and without "Dl" the delta stays 0. The position is therefore
  // created, but its net remains 0.
  m_baskets.OnBasketEchoMessage(
      "<BASKET Br=\"NY\" SID=\"ST1\" Id=\"AC\" Dt=\"20260105\" Qu=\"3\" Sd=\"B\" Acct=\"ACC2\" Des=\"D\" Sym=\"SPX\"/>",
      "NYQ");
  EXPECT_EQ(other->GetShares(), 3);
  EXPECT_EQ(other->GetDescription(), "D");
  EXPECT_EQ(other->GetWeighting(), kWeightingNone);
  EXPECT_EQ(other->GetDivisor(), 0) << "no weighting: no divisor default";
  EXPECT_EQ(m_baskets.FindPosition("SPX", "ACC2")->net, 0) << "delta 0";

  struct Refused {
    const char *text;
    const char *why;
  };
  // The rows share an account that no accepted message uses, so a position appearing for it would
  // mean that one of them got through.
  const Refused refused[] = {
      {"<BASKET Br=\"NY\" SID=\"ST1\" Id=\"AD\" Qu=\"2\" Sd=\"B\" Acct=\"ACC3\" Sym=\"NDX\"/>", "no Des"},
      {"<BASKET Br=\"NY\" SID=\"ST1\" Id=\"AD\" Qu=\"lots\" Sd=\"B\" Acct=\"ACC3\" Des=\"x\" Sym=\"NDX\"/>", "Qu"},
      {"<BASKET Br=\"NY\" SID=\"ST1\" Id=\"AD\" Qu=\"1\" Dl=\"1e999\" Sd=\"B\" Acct=\"ACC3\" Des=\"x\" Sym=\"NDX\"/>",
       "Dl"},
      {"<BASKET Br=\"NY\" SID=\"ST1\" Id=\"AD\" Qu=\"1\" Dt=\"-4\" Sd=\"B\" Acct=\"ACC3\" Des=\"x\" Sym=\"NDX\"/>",
       "Dt"},
      {"<BASKET Br=\"NY\" SID=\"ST1\" Id=\"AD\" Qu=\"1\" Sd=\"B\" Acct=\"ACC3\" Des=\"a&quot;b\" Sym=\"NDX\"/>",
       "quote"},
      {"<BASKET Br=\"NY\"", "broken"},
  };
  for (const Refused &r : refused) {
    m_baskets.OnBasketEchoMessage(r.text, "NYQ");
    EXPECT_EQ(m_baskets.FindPosition("NDX", "ACC3"), nullptr) << r.why;
  }

  // The message builder refuses these values instead of escaping them, and the refusal shows as
  // empty text.
  basket->SetDescription("a \"quoted\" name");
  EXPECT_EQ(BuildBasketTypeXMessage(basket), "");
  basket->SetDescription("tab\there");
  EXPECT_EQ(BuildBasketTypeXMessage(basket), "");
}

// Goes through the three sources in turn: a bench file, the order itself, and a basket already in
// memory.
TEST_F(BasketCollectionTest, OrdersFindTheirBasketFromMemoryFileOrThemselves) {
  QuotedSecurities securities;
  m_baskets.SetSecurities(&securities);
  // Run on the empty folder just to set where files are looked for. The file is written
  // afterwards, so only the order lookup can find it.
  ASSERT_EQ(m_baskets.LoadTodaysBenchFiles(m_dir.path(), nullptr, 0), 0);
  testkit::WriteAll(m_dir.File("NY20260105ST1_AC.Bch"), "BasketName=TECH\r\nBranch=NY\r\nStationID=ST1\r\n"
                                                        "BasketID=AC\r\nBasketDate=20260105\r\nCustomer=FILE\r\n"
                                                        "IBM;100;0;0;0;0;0;\r\n");
  const BasketOrderParts fromFile{
      .branch = "NY", .date = 20260105, .station = "ST1", .basketId = "AC", .account = "ACC1", .underlying = "NDX"};
  FakeBasketOrder order;
  order.basketId = "AC";
  Basket *read = m_baskets.FindOrLoadForOrder(fromFile, order, nullptr);
  ASSERT_NE(read, nullptr);
  // The file's customer stands against the order's "ACC1"; the name, in contrast, gives way to the
  // key although the file says "TECH".
  EXPECT_EQ(read->GetCustomer(), "FILE");
  EXPECT_EQ(read->GetName(), "NY20260105ST1_AC");
  EXPECT_EQ(read->GetItemCount(), 1u);

  // No file: made from the order; a back-out order finds the same basket.
  BasketOrderParts parts = fromFile;
  parts.basketId = "AD";
  Basket *made = m_baskets.FindOrLoadForOrder(parts, order, nullptr);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->GetKey(), "NY20260105ST1_AD");
  EXPECT_EQ(made->GetBasketId(), "AD");
  EXPECT_EQ(made->GetCustomer(), "ACC1");
  EXPECT_EQ(made->GetUnderlying(), "NDX");
  EXPECT_EQ(made->GetSideCode(), 'B') << "the order was attached";
  parts.basketId = "ADB";
  // "ADB" is cut to the same key as "AD", so the basket made a moment ago is found in memory.
  EXPECT_EQ(m_baskets.FindOrLoadForOrder(parts, order, nullptr), made);
  parts.basketId = "";
  EXPECT_EQ(m_baskets.FindOrLoadForOrder(parts, order, nullptr), nullptr);

  // A key that cannot name a file is never looked for on disk.
  parts = fromFile;
  // Dots and a slash are not allowed in a bench key, so the disk is left out and the order's
  // fields fill the basket.
  parts.branch = "../x";
  Basket *odd = m_baskets.FindOrLoadForOrder(parts, order, nullptr);
  ASSERT_NE(odd, nullptr);
  EXPECT_EQ(odd->GetCustomer(), "ACC1");
}

TEST_F(BasketCollectionTest, PositionsFollowTheTradersFilter) {
  m_baskets.SetPositionFilter([](const std::string &branch, const std::string &) { return branch == "NY"; });
  // The filter refuses this branch before a position is created, hence the null result and not a
  // net of 0.
  m_baskets.UpdatePosition("LN", "ST1", "NDX", "B", 1, 2, "ACC1", "AB", 20260105);
  EXPECT_EQ(m_baskets.FindPosition("NDX", "ACC1"), nullptr);
  // 'M' counts as buying: +2 here, then 0.5 x 2 = 1 is taken off by the sale. The second call's
  // different spelling lands in the same position.
  m_baskets.UpdatePosition("NY", "ST1", "NDX", "M", 1, 2, "ACC1", "AB", 20260105);
  m_baskets.UpdatePosition("NY", "ST1", "ndx ", "S", 0.5, 2, "acc1", "AB", 20260105);
  EXPECT_EQ(m_baskets.FindPosition("NDX", "ACC1")->net, 1);
  m_baskets.UpdatePosition("NY", "ST1", "NDX", "", 1, 2, "ACC1", "AB", 20260105);
  EXPECT_EQ(m_baskets.FindPosition("NDX", "ACC1")->net, 1) << "no side";
}

} // namespace
} // namespace qel
