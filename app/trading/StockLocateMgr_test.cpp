/*
 * Feeds literal router elements to the locate manager and checks the status, the kept attributes
 * and the rows the window is told to show. The fixture's manager reads its clock from m_now, so a
 * test ages records by moving that field between OnLocateMessage and ExpireRequests. The id tests
 * work on stored settings instead: they plant a date and an id, ask for the next one and look at
 * the answer and at what was stored. Time text and branch checks are tried on their own, without a
 * manager.
 */
#include "app/trading/StockLocateMgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// FileTime counts 100-ns units, so 15 of these make 150000000, which is kStockLocateExpiry.
constexpr plat::FileTime kStockLocateSecond = 10000000;

class StockLocateRowsRecorder final : public StockLocateRows {
public:
  // Keeps one entry per call in call order, so showing a row twice leaves two entries. Tests clear
  // the list before the step they measure.
  void ShowRequest(const std::string &clOrdId, const StockLocateRequest &request) override {
    shown.push_back(clOrdId + " " + StockLocateStatusName(request.status));
  }
  std::vector<std::string> shown;
};

class StockLocateMgrTest : public ::testing::Test {
protected:
  StockLocateMgrTest() { m_manager.SetWindow(&m_rows); }
  // -1 means no record. It lies outside StockLocateStatus, so it can't be mistaken for
  // kLocateRequestSent, which is 0.
  int Status(const char *clOrdId) const {
    const StockLocateRequest *request = m_manager.FindRequest(clOrdId);
    return request ? request->status : -1;
  }

  // Starts at 1000 s, which leaves room for stamps in the past.
  plat::FileTime m_now = 1000 * kStockLocateSecond;
  // The callback reads m_now at each call, so moving the field moves the manager's clock at once.
  StockLocateMgr m_manager{[this] { return m_now; }};
  StockLocateRowsRecorder m_rows;
};

// The three messages share one ClOrdID, so played in sequence they move a single record from sent
// to reserved to confirmed.
constexpr const char *kStockLocateReq =
    R"(<StockLocate Acct="ACC1" ClOrdID="S1LAAA" Qty="500" Sym="IBM" Tr="ABC.JD" Type="REQ" />)";
constexpr const char *kStockLocateResp =
    R"(<StockLocate ClOrdID="S1LAAA" LocCode="R7" ExecTyp="0" LastQty="500" Pr="0.05" Type="RESP" />)";
constexpr const char *kStockLocateConf =
    R"(<StockLocate ClOrdID="S1LAAA" Sym="IBM" Qty="500" Pr="0.05" CumQty="500" Type="CONF" />)";

TEST_F(StockLocateMgrTest, MessagesMoveTheStatus) {
  const plat::FileTime now = m_now;
  // One second past the 15 s limit, so a message stamped with it is stale on arrival: 984 s
  // against a clock at 1000 s.
  const plat::FileTime old = now - 16 * kStockLocateSecond;
  // Two rules meet here, the age of a message against the clock and its order against the record.
  // An answer stamped 984 s cannot move a record stamped 1000 s, but one stamped 1000 s revives a
  // request that expired at 984 s. Equal stamps count as in order, as the reserved and confirmed
  // cases show. The second echo is newer than the record by one unit and still must not take the
  // status back to sent.
  const struct {
    const char *name;
    std::vector<std::pair<plat::FileTime, std::string>> messages;
    int status; // -1: no record
  } cases[] = {
      {"request echoed", {{now, kStockLocateReq}}, kLocateRequestSent},
      {"replayed echo", {{old, kStockLocateReq}}, kLocateExpired},
      {"reserved", {{now, kStockLocateReq}, {now, kStockLocateResp}}, kLocateQuantityReserved},
      {"confirmed", {{now, kStockLocateReq}, {now, kStockLocateResp}, {now, kStockLocateConf}}, kLocateConfirmed},
      {"rejected whatever its age",
       {{old, kStockLocateReq}, {old, R"(<StockLocate ClOrdID="S1LAAA" LocCode="R" ExecTyp="8" Type="RESP" />)"}},
       kLocateRejected},
      {"old answer is older than the record", {{now, kStockLocateReq}, {old, kStockLocateResp}}, kLocateRequestSent},
      {"late answer to an expired request", {{old, kStockLocateReq}, {now, kStockLocateResp}}, kLocateQuantityReserved},
      {"answer with neither quantity nor price",
       {{now, kStockLocateReq}, {now, R"(<StockLocate ClOrdID="S1LAAA" LocCode="R" ExecTyp="0" Type="RESP" />)"}},
       kLocateRequestSent},
      {"confirmation alone", {{now, kStockLocateConf}}, kLocateConfirmed},
      {"answer alone", {{now, kStockLocateResp}}, kLocateQuantityReserved},
      {"echo without Qty", {{now, R"(<StockLocate Acct="A" ClOrdID="S1LAAA" Sym="IBM" Tr="T" Type="REQ" />)"}}, -1},
      {"acceptance echo", {{now, R"(<StockLocate Sym="IBM" Qty="5" Pr="1" Category="X" Type="ACCPT" />)"}}, -1},
      {"no type", {{now, R"(<StockLocate Acct="A" ClOrdID="S1LAAA" Qty="1" Sym="IBM" Tr="T" />)"}}, -1},
      {"not an element", {{now, "<StockLocate Acct="}}, -1},
      {"value too long",
       {{now, R"(<StockLocate Acct=")" + std::string(64, 'A') +
                  R"(" ClOrdID="S1LAAA" Qty="1" Sym="I" Tr="T" Type="REQ" />)"}},
       -1},
      {"second echo ignored",
       {{now, kStockLocateReq},
        {now, kStockLocateResp},
        {now + 1, R"(<StockLocate Acct="X" ClOrdID="S1LAAA" Qty="1" Sym="I" Tr="T" Type="REQ" />)"}},
       kLocateQuantityReserved},
  };
  for (const auto &c : cases) {
    // A new manager for each case keeps records from leaking between them, as nearly all cases use
    // the same ClOrdID. No window is set, so this also runs the manager without one.
    StockLocateMgr manager([now] { return now; });
    for (const auto &[time, text] : c.messages)
      manager.OnLocateMessage(time, text);
    const StockLocateRequest *request = manager.FindRequest("S1LAAA");
    // The case name is printed on failure because every case reports from this same line.
    EXPECT_EQ(request ? request->status : -1, c.status) << c.name;
  }
}

TEST_F(StockLocateMgrTest, TheRecordKeepsTheLatestMessagesAttributes) {
  m_manager.OnLocateMessage(m_now, kStockLocateReq);
  m_manager.OnLocateMessage(m_now, kStockLocateResp);
  const StockLocateRequest *request = m_manager.FindRequest("S1LAAA");
  ASSERT_NE(request, nullptr);
  ASSERT_NE(request->Find("LocCode"), nullptr);
  EXPECT_EQ(*request->Find("LocCode"), "R7");
  // Acct came with the echo only. The answer replaces the whole attribute map and merges nothing,
  // so code that needs an earlier attribute can't rely on the record for it.
  EXPECT_EQ(request->Find("Acct"), nullptr) << "the answer names no account";
  EXPECT_EQ(m_rows.shown, (std::vector<std::string>{"S1LAAA Request sent", "S1LAAA Quantity Reserved"}));
}

TEST_F(StockLocateMgrTest, WaitingRequestsExpireAfterFifteenSeconds) {
  m_manager.OnLocateMessage(m_now, kStockLocateReq);
  m_manager.OnLocateMessage(m_now, R"(<StockLocate Acct="A" ClOrdID="S1LAAB" Qty="1" Sym="I" Tr="T" Type="REQ" />)");
  m_manager.OnLocateMessage(m_now, R"(<StockLocate ClOrdID="S1LAAB" LocCode="R" ExecTyp="8" Type="RESP" />)");
  // No request came before this confirmation, which creates its record itself.
  m_manager.OnLocateMessage(m_now, R"(<StockLocate ClOrdID="S1LAAC" Sym="I" Qty="1" Pr="1" CumQty="1" Type="CONF" />)");
  m_rows.shown.clear();

  // The age is now exactly 150000000 units, and the limit is passed only by a greater age.
  m_now += 15 * kStockLocateSecond;
  m_manager.ExpireRequests(false);
  EXPECT_EQ(Status("S1LAAA"), kLocateRequestSent) << "15 s exactly is not yet more than 15 s";
  EXPECT_TRUE(m_rows.shown.empty());

  // One more 100-ns unit is enough to expire the waiting request.
  m_now += 1;
  m_manager.ExpireRequests(false);
  EXPECT_EQ(Status("S1LAAA"), kLocateExpired);
  EXPECT_EQ(Status("S1LAAB"), kLocateRejected);
  EXPECT_EQ(Status("S1LAAC"), kLocateConfirmed);
  // Without refresh only the record that changed is shown. Rejected and confirmed are final, so
  // those two neither expire nor reach the window.
  EXPECT_EQ(m_rows.shown, (std::vector<std::string>{"S1LAAA Expired"}));

  m_rows.shown.clear();
  m_manager.ExpireRequests(true);
  // With refresh the unchanged rows come too, in ClOrdID order because the book is a sorted map.
  EXPECT_EQ(m_rows.shown, (std::vector<std::string>{"S1LAAA Expired", "S1LAAB Rejected", "S1LAAC Confirmed"}));
}

// Single-digit fields must be padded with zeros: 25 ms is written "025", since ".25" would read as
// a quarter of a second.
TEST(StockLocateMessageTest, TimesAreWrittenToTheMillisecond) {
  plat::SystemTime time;
  time.wYear = 2026;
  time.wMonth = 1;
  time.wDay = 5;
  time.wHour = 9;
  time.wMinute = 3;
  time.wSecond = 7;
  time.wMilliseconds = 25;
  EXPECT_EQ(FormatStockLocateTime(time), "2026-01-05_09-03-07.025");
}

// Four characters pass and five do not. The caller has already trimmed the text, so the blank in
// "AB C" is an inner one and is refused like any other sign.
TEST(StockLocateMessageTest, BranchRules) {
  const struct {
    const char *branch;
    const char *text; // null: accepted
    bool errorBox;
  } cases[] = {
      {"", "No Branch.", false},
      {"ABCDE", "Maximum Branch length exceeded.", true},
      {"AB-C", "Invalid Branch is entered.  Branch may only contain letters and numbers.", true},
      {"AB C", "Invalid Branch is entered.  Branch may only contain letters and numbers.", true},
      {"AB12", nullptr, false},
      {"a", nullptr, false},
  };
  for (const auto &c : cases) {
    const auto fault = CheckStockLocateBranch(c.branch);
    // Stops the test on a mismatch, so the text is compared only where a fault was expected.
    ASSERT_EQ(fault.has_value(), c.text != nullptr) << c.branch;
    if (fault) {
      EXPECT_STREQ(fault->text, c.text);
      EXPECT_EQ(fault->errorBox, c.errorBox) << c.branch;
    }
  }
}

class StockLocateIdTest : public ::testing::Test {
protected:
  // Leaves the settings as an earlier request would have: the day of the last id and the next id
  // to hand out.
  static void Store(const std::string &date, const std::string &id) {
    dov::WriteIniString("StockLocate", "GroupIDDate", date);
    dov::WriteIniString("StockLocate", "GroupID", id);
  }
  testkit::TempDir m_dir{true};
  plat::FakeClock m_clock; // local date 01/05/26
  // Built from m_clock, so it has to be declared after it; it is then also destroyed first.
  plat::ScopedClock m_scoped{m_clock};
};

TEST_F(StockLocateIdTest, TheDaysIdsRunFromLAAAAndStoreTheNext) {
  std::set<std::string> used;
  EXPECT_EQ(GenerateStockLocateId(used), "LAAA");
  EXPECT_EQ(dov::GetIniString("StockLocate", "GroupID", ""), "LAAB");
  EXPECT_EQ(dov::GetIniString("StockLocate", "GroupIDDate", ""), "01/05/26");
  // Ids this window handed out are passed over even when the stored id
  // points back at them.
  Store("01/05/26", "LAAA");
  // The first call put LAAA into used, so the search steps from the stored LAAA to LAAB.
  EXPECT_EQ(GenerateStockLocateId(used), "LAAB");
  // A stored id of another day starts again.
  Store("01/04/26", "LQQQ");
  // A new set is needed because used now holds LAAA and LAAB, which would hide the restart at
  // LAAA.
  std::set<std::string> fresh;
  EXPECT_EQ(GenerateStockLocateId(fresh), "LAAA");
  // The last ids of the day: the search ends and the request is refused.
  Store("01/05/26", "LZZY");
  // LZZY is taken and the step to LZZZ ends the search, so LZZZ itself is not handed out.
  std::set<std::string> late{"LZZY"};
  EXPECT_EQ(GenerateStockLocateId(late), "");
  Store("01/05/26", "LZZZ");
  // Here the set holds only LAAA, so it is the stored LZZZ alone that causes the refusal.
  EXPECT_EQ(GenerateStockLocateId(fresh), "");
}

} // namespace
} // namespace qel
