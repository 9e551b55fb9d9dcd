/*
 * Checks the collection against real files in a temporary folder, with the settings held by a fake
 * station and a clock the tests move by hand. The fixture's helpers store a series, file a list or
 * write a list file with a chosen write time. The tests go from the making of ids to the lists of
 * received orders, the start-up read, the autosave and the rescan. The clock starts on 5 January
 * 2026, so the stored day "01/05/26" counts as today.
 */
#include "app/tools/lists/LiztCollection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fcntl.h>

#include <memory>
#include <string>

#include "app/foundation/LetterCodes.h"
#include "app/orders/MasterOrder.h"
#include "app/tools/lists/testing/FakeListStation.h"
#include "libdov/log/testing/ScopedTraceLines.h"
#include "platform/core/Clock.h"
#include "platform/core/File.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

constexpr plat::FileTime kSecond = 10'000'000;

void SetWriteTime(const std::string &path, plat::FileTime utc) {
  const int64_t seconds = plat::UnixSecondsFromFileTime(utc);
  struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

class LiztCollectionTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Set before the collection is made, as its constructor reads the folder from this setting.
    m_station.settings[{"Basket", "FilesDirectory"}] = m_dir.path();
    m_lists = std::make_unique<LiztCollection>(m_station);
    m_lists->SetSecurities(&m_station.securities);
  }
  void SetStored(const std::string &day, const std::string &id) {
    m_station.settings[{"Basket", "BasketDate"}] = day;
    m_station.settings[{"Basket", "ListID"}] = id;
  }
  std::string Stored() { return m_station.settings[{"Basket", "ListID"}]; }
  // Without an id the collection makes one. When the key is taken, the list returned is the one
  // already held and the new one is destroyed here.
  Lizt *AddList(const std::string &branch, const std::string &station, const std::string &id = {}) {
    auto list = std::make_unique<Lizt>(m_lists.get(), &m_station);
    list->m_Branch = branch;
    list->m_StationID = station;
    list->m_ListID = id;
    return m_lists->Add(list);
  }
  // The file's name and the id inside it are given apart, so a file can carry the id of another
  // list.
  void WriteListFile(const std::string &name, const std::string &id, plat::FileTime written) {
    testkit::WriteAll(m_dir.File(name),
                      "ListName=" + name + "\r\nBranch=BR1\r\nStationID=ST1\r\nListID=" + id + "\r\nIBM; B;100\r\n");
    // Done last, as writing the file would replace the time.
    SetWriteTime(m_dir.File(name), written);
  }

  // Members are destroyed in reverse order, so the collection goes before the station and folder
  // it uses, and the scoped clock before m_clock.
  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  testkit::TempDir m_dir;
  FakeListStation m_station;
  std::unique_ptr<LiztCollection> m_lists;
};

TEST_F(LiztCollectionTest, ListIdsFromTheStoredSeries) {
  // The first case goes on from the stored id, the second restarts because the stored day is
  // older, the third wraps from "ZZ" to "NA", and the fourth restarts because 'A' is no first
  // letter of the series.
  struct Case {
    const char *day;
    const char *stored;
    const char *id;
    const char *next;
  } const kCases[] = {
      {"01/05/26", "NC", "NC", "ND"}, {"01/04/26", "NC", "NA", "NB"}, {"01/05/26", "ZZ", "ZZ", "NA"},
      {"01/05/26", "AB", "NA", "NB"}, {"01/05/26", "", "NA", "NB"},
  };
  for (const Case &c : kCases) {
    SetStored(c.day, c.stored);
    Lizt list(nullptr, &m_station);
    list.m_Branch = "NEW";
    EXPECT_EQ(list.MakeLiztID(), c.id) << c.day << " " << c.stored;
    EXPECT_EQ(Stored(), c.next);
    EXPECT_EQ(m_station.ReadSetting("Basket", "BasketDate", ""), "01/05/26");
    EXPECT_EQ(list.m_ListDate, 20260105);
  }
}

TEST_F(LiztCollectionTest, HeldIdsArePassedOverAndTheSeriesGoesOnAfterARestartAndANewDay) {
  SetStored("01/05/26", "NA");
  AddList("BR1", "ST1", "NA");
  AddList("BR1", "ST1", "NB");
  // This "NC" belongs to another branch, so it does not keep BR1 from getting "NC" below.
  AddList("BR2", "ST1", "NC");
  Lizt *made = AddList("BR1", "ST1");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_ListID, "NC");
  EXPECT_EQ(made->m_key, "BR1_ST1_NC");
  EXPECT_EQ(Stored(), "ND");
  // A restart reads the stored series on.
  m_lists = std::make_unique<LiztCollection>(m_station);
  EXPECT_EQ(AddList("BR1", "ST1")->m_ListID, "ND");
  // A new day starts again at NA, past the lists kept from yesterday.
  m_clock.AdvanceMs(24ULL * 3600 * 1000);
  // An id given by hand leaves the settings alone, so the stored day is still yesterday's; the
  // next list restarts at "NA", finds it held and gets "NB".
  AddList("BR1", "ST1", "NA");
  EXPECT_EQ(AddList("BR1", "ST1")->m_ListID, "NB");
  EXPECT_EQ(m_station.ReadSetting("Basket", "BasketDate", ""), "01/06/26");
}

TEST_F(LiztCollectionTest, WhenEveryIdIsTakenNoneIsMadeAndTheListIsNotSaved) {
  dov::ScopedTraceLines trace;
  SetStored("01/05/26", "NA");
  for (int32_t number = 1; number <= kLiztIdsInCycle; ++number)
    AddList("BR1", "ST1", LiztIdOfListNumber(number));
  auto list = std::make_unique<Lizt>(m_lists.get(), &m_station);
  list->m_Branch = "BR1";
  list->m_StationID = "ST1";
  EXPECT_EQ(list->MakeLiztID(), "");
  EXPECT_TRUE(trace.Has("every list id of branch 'BR1' station 'ST1' is taken"));
  EXPECT_EQ(list->Save(m_dir.path()), -1);
  EXPECT_EQ(m_lists->Add(list), nullptr);
}

TEST_F(LiztCollectionTest, ListNumbersAreTheGeneratorsPlaces) {
  // The ids come from the letter increment itself, which ties both conversions to its order; after
  // 338 steps it is back at "NA".
  std::string id = "NA";
  for (int32_t number = 1; number <= kLiztIdsInCycle; ++number) {
    EXPECT_EQ(LiztIdOfListNumber(number), id) << number;
    EXPECT_EQ(ListNumberOfLiztId(id), number) << id;
    id = IncrementLetterSuffix(id, false).value();
  }
  EXPECT_EQ(id, "NA");
  for (int32_t outside : {0, -1, kLiztIdsInCycle + 1})
    EXPECT_EQ(LiztIdOfListNumber(outside), "") << outside;
  for (const char *notAnId : {"AB", "N", "NAA", "na", ""})
    EXPECT_EQ(ListNumberOfLiztId(notAnId), 0) << notAnId;
}

TEST_F(LiztCollectionTest, AccountChangeOfAListByNumber) {
  dov::ScopedTraceLines trace;
  Lizt *list = AddList("BR1", "ST1", "OA");
  // The 26 ids "NA" to "NZ" come first, so number 27 is "OA". The two calls that follow fail, one
  // on the station and one on a number past 338.
  EXPECT_TRUE(m_lists->SetListAccount("BR1", 27, "ST1", "NEWACC"));
  EXPECT_EQ(list->m_Customer, "NEWACC");
  EXPECT_FALSE(m_lists->SetListAccount("BR1", 27, "ST2", "OTHER"));
  EXPECT_FALSE(m_lists->SetListAccount("BR1", 339, "ST1", "OTHER"));
  EXPECT_TRUE(trace.Has("list number 339 of branch 'BR1' is no list id"));
  EXPECT_EQ(list->m_Customer, "NEWACC");
}

TEST_F(LiztCollectionTest, AnOrdersFirstListWithoutAFile) {
  ListTestOrder noList("IBM", "BUY", 100);
  EXPECT_EQ(m_lists->FindOrLoadForOrder(noList.order), nullptr);
  ListTestOrder order("IBM", "BUY", 100);
  // The account alone brings the id "NB" here; the order above, without it, gets no list.
  order.record->account = "ACC1.TR.NB";
  order.record->itemU = "EXTRA";
  Lizt *list = m_lists->FindOrLoadForOrder(order.order);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_key, "BR1_ST1_NB");
  EXPECT_EQ(list->m_Description, "BR1_ST1_NB");
  EXPECT_EQ(list->m_Customer, "ACC1.TR.NB");
  EXPECT_EQ(list->m_ListName, "BR1_ST1_NB.Lst");
  EXPECT_EQ(list->m_ListDate, 20260105);
  EXPECT_EQ(list->m_orderExtra, "EXTRA");
  EXPECT_FALSE(list->m_IOriginatedThisList);
  ASSERT_NE(list->FindItem("IBM"), nullptr);
  EXPECT_DOUBLE_EQ(list->FindItem("IBM")->m_targetQuantity, 100);
  EXPECT_TRUE(m_lists->HasListID("BR1", "ST1", "NB"));
  EXPECT_EQ(m_lists->FindByName("BR1_ST1_NB.LST"), list);
  ListTestOrder second("IBM", "BUY", 50);
  second.record->account = "ACC1.TR.NB";
  EXPECT_EQ(m_lists->FindOrLoadForOrder(second.order), list);
  EXPECT_DOUBLE_EQ(list->FindItem("IBM")->m_targetQuantity, 150);
}

TEST_F(LiztCollectionTest, AnOrdersListIsReadFromItsFileWhateverTheLetterCase) {
  WriteListFile("br1_st1_nb.lst", "NB", m_clock.UtcNow());
  ListTestOrder order("MSFT", "SL", 10);
  order.record->thirdIdentityPart = "NB";
  Lizt *list = m_lists->FindOrLoadForOrder(order.order);
  ASSERT_NE(list, nullptr);
  // The name built from the order is "BR1_ST1_NB.Lst"; the path shows that the file was opened
  // under its own spelling. The list then holds both the file's IBM and the order's MSFT.
  EXPECT_EQ(list->m_path, m_dir.File("br1_st1_nb.lst"));
  EXPECT_NE(list->FindItem("IBM"), nullptr);
  EXPECT_NE(list->FindItem("MSFT"), nullptr);
}

TEST_F(LiztCollectionTest, AFileOfAnotherDayLendsAnOrdersListNothing) {
  // The ListDate is one day before the clock's, so the load fails and a fresh list is filled from
  // the order. FindOrLoadForOrder itself does not look at the file's write time.
  testkit::WriteAll(m_dir.File("BR1_ST1_NB.Lst"), "ListName=X\r\nBranch=BR1\r\nStationID=ST1\r\nListID=NB\r\n"
                                                  "ListDate=20260104\r\nCustomer=OLD\r\nIBM; B;100;0;900\r\n");
  ListTestOrder order("MSFT", "BUY", 10);
  order.record->thirdIdentityPart = "NB";
  order.record->account = "ACC1";
  Lizt *list = m_lists->FindOrLoadForOrder(order.order);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->FindItem("IBM"), nullptr);
  EXPECT_EQ(list->m_Customer, "ACC1");
  EXPECT_EQ(list->m_ListDate, 20260105);
}

TEST_F(LiztCollectionTest, OrderTextsThatNameNoFileReadNone) {
  ListTestOrder order("IBM", "BUY", 10);
  // This text becomes the station part, and its slash keeps the name from being opened as a file.
  // The list is still made and filed under its key.
  order.record->itemS = "../..";
  order.record->thirdIdentityPart = "NB";
  Lizt *list = m_lists->FindOrLoadForOrder(order.order);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_key, "BR1_../.._NB");
  EXPECT_TRUE(list->m_path.empty());
}

TEST_F(LiztCollectionTest, ChildOrdersJoinTheirParentsList) {
  MasterOrder parent("BR1-123", "IBM", "BUY");
  ListTestOrder childOrder("IBM", "BUY", 10);
  childOrder.record->branch = "OTHER";
  childOrder.record->thirdIdentityPart = "NB";
  childOrder.record->customerExtra = "Y-BR1-123.1";
  SlaveOrder *child = parent.FindOrAddSlave(childOrder.order);
  ASSERT_NE(child, nullptr);
  // Without this link the key would take the order's own branch, "OTHER", instead of the "BR1" cut
  // from the parent's name.
  childOrder.order.SetSlaveOrder(child);
  Lizt *list = m_lists->FindOrLoadForOrder(childOrder.order);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_key, "BR1_ST1_NB");
  // The child is attached but counted only through its parent.
  EXPECT_EQ(list->FindItem("IBM")->m_netOrderedQuan, 0);
}

TEST_F(LiztCollectionTest, StartUpReadsTodaysFilesAndDeletesTheStationsOlderOnes) {
  dov::ScopedTraceLines trace;
  const plat::FileTime now = m_clock.UtcNow();
  WriteListFile("BR1_ST1_NA.LST", "NA", now - 3600 * kSecond);
  // This file and the next are both a day old: the first has the form of branch, station and id
  // and is deleted, the second has no underscore and is kept.
  WriteListFile("BR1_ST1_NB.Lst", "NB", now - 24 * 3600 * kSecond);
  WriteListFile("KEEP.LST", "NC", now - 24 * 3600 * kSecond);
  // The content gives the same key as BR1_ST1_NA.LST, so whichever of the two is read first is
  // held and the other is left alone; the count is 1 either way.
  WriteListFile("COPY_OF_NA.LST", "NA", now);
  EXPECT_EQ(m_lists->LoadTodaysFiles(m_dir.path()), 1);
  EXPECT_NE(m_lists->Find("BR1", "ST1", "NA"), nullptr);
  EXPECT_FALSE(plat::FileExists(m_dir.File("BR1_ST1_NB.Lst")));
  EXPECT_TRUE(plat::FileExists(m_dir.File("KEEP.LST")));
  EXPECT_TRUE(plat::FileExists(m_dir.File("COPY_OF_NA.LST")));
  EXPECT_TRUE(trace.Has("KEEP.LST' is of another day but not a list file of the station: kept"));
  EXPECT_NE(m_lists->Find("BR1", "ST1", "NA")->FindItem("IBM")->m_security, nullptr);
}

TEST_F(LiztCollectionTest, TheAutosaveRunsEveryTenSecondsForListsSavedBefore) {
  Lizt *loaded = AddList("BR1", "ST1", "NA");
  loaded->AddItem("IBM", 10);
  Lizt *saved = AddList("BR1", "ST1", "NB");
  LiztItem *item = saved->AddItem("IBM", 10);
  ASSERT_EQ(saved->Save({}), 0);
  // This first call starts the 10 seconds. The change made at second 1 is passed over at second 6
  // and written at exactly 10.
  m_lists->OnTimer();
  const std::string path = saved->m_path;
  const plat::FileTime firstSave = saved->m_lastSaved;
  m_clock.AdvanceMs(1000);
  item->m_lastChange = m_clock.UtcNow();
  m_clock.AdvanceMs(5000);
  m_lists->OnTimer();
  EXPECT_EQ(saved->m_lastSaved, firstSave);
  m_clock.AdvanceMs(4000);
  m_lists->OnTimer();
  EXPECT_GT(saved->m_lastSaved, firstSave);
  EXPECT_EQ(loaded->m_lastSaved, 0);
  EXPECT_FALSE(plat::FileExists(m_dir.File("BR1_ST1_NA.LST")));
  // A change within the clock tick of the save is written too.
  const plat::FileTime secondSave = saved->m_lastSaved;
  item->m_lastChange = secondSave;
  m_clock.AdvanceMs(10000);
  m_lists->OnTimer();
  EXPECT_GT(saved->m_lastSaved, secondSave);
  // The item's change time is that of the second save, now 10 seconds behind the third, so the
  // next pass writes nothing.
  const plat::FileTime thirdSave = saved->m_lastSaved;
  m_clock.AdvanceMs(10000);
  m_lists->OnTimer();
  EXPECT_EQ(saved->m_lastSaved, thirdSave) << "nothing changed since";
}

TEST_F(LiztCollectionTest, TheRescanMergesChangedFilesAndAddsNewOnes) {
  WriteListFile("BR1_ST1_NA.LST", "NA", m_clock.UtcNow());
  ASSERT_EQ(m_lists->LoadTodaysFiles(m_dir.path()), 1);
  Lizt *list = m_lists->Find("BR1", "ST1", "NA");
  testkit::WriteAll(m_dir.File("BR1_ST1_NA.LST"),
                    "ListName=X\r\nBranch=BR1\r\nStationID=ST1\r\nListID=NA\r\nIBM; S;500\r\nMSFT; B;5\r\n");
  // One second later than the time noted at start-up; an equal time would make the rescan skip the
  // file.
  SetWriteTime(m_dir.File("BR1_ST1_NA.LST"), m_clock.UtcNow() + kSecond);
  WriteListFile("BR1_ST1_NB.LST", "NB", m_clock.UtcNow());
  m_lists->ReloadFiles(&m_station.securities);
  // The pointer taken before the rescan still serves, as a changed file is read into the list
  // already held.
  EXPECT_DOUBLE_EQ(list->FindItem("IBM")->m_targetQuantity, 500);
  EXPECT_NE(list->FindItem("MSFT"), nullptr);
  ASSERT_NE(m_lists->Find("BR1", "ST1", "NB"), nullptr);
  EXPECT_EQ(m_lists->Find("BR1", "ST1", "NB")->m_ListName, "BR1_ST1_NB.LST");
}

} // namespace

} // namespace qel
