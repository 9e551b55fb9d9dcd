/*
 * Checks how router messages become notices: folding of repeats, lookup by key, the kind, and
 * where branch, symbol, account, date and time come from. Most tests send made-up headers of one
 * queue through the fixture's Add, so the number alone decides whether a message is known. Because
 * repeated texts fold to null, messages meant to give separate notices carry different texts or
 * none. The last two tests build their own collections, one for a host with known accounts and one
 * for desks.
 */
#include "app/orders/DotNoticeCollection.h"

#include <gtest/gtest.h>

#include <string>

#include "app/orders/OrderDesk.h"
#include "app/orders/testing/FakeOrderDocument.h"
#include "app/orders/testing/NullOrderHost.h"
#include "libdov/dialect/ZovevOrder.h"
#include "libdov/session/RouterClient.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

// Number and type vary; the fixed date and time give 240115 and 93005 wherever a notice falls back
// on the header.
dov::RouterMessageHeader Header(int32_t number, char type) {
  dov::RouterMessageHeader h;
  h.queue_name = "RTR1";
  h.number = number;
  h.type = type;
  h.year = 24;
  h.month = 1;
  h.day = 15;
  h.hour = 9;
  h.minute = 30;
  h.second = 5;
  h.millisecond = 120;
  return h;
}

class DotNoticeCollectionTest : public ::testing::Test {
protected:
  // With both records left null, the facts can come only from the header, the text and the
  // message.
  DotNotice *Add(int32_t number, char type, const std::string &message, const char *text,
                 const dov::ZovevOrder *order = nullptr, const dov::ZovevAdmin *admin = nullptr) {
    return m_notices.FindOrAddNotice(Header(number, type), message, text, order, admin);
  }

  plat::FakeClock m_clock;
  plat::ScopedClock m_scoped{m_clock};
  // Declared before m_notices, which keeps a reference to it and so must be destroyed first.
  NullOrderHost m_host;
  DotNoticeCollectionImpl m_notices{m_host};
};

TEST_F(DotNoticeCollectionTest, RepeatedTextsFoldIntoOneNotice) {
  // Carriage return and line feed each become a blank, hence the two blanks expected below.
  DotNotice *first = Add(1, 'A', "m1", "Order\r\nBusted");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->noticeText, "Order  Busted");
  // The new number misses the key lookup, and the text equals the last notice's stored form, so it
  // only counts as a repeat.
  EXPECT_EQ(Add(2, 'A', "m2", "Order  Busted"), nullptr);
  EXPECT_EQ(first->repeatCount, 2);
  EXPECT_EQ(m_notices.GetNoticeCount(), 1);
  EXPECT_NE(Add(3, 'A', "m3", "Too Late"), nullptr);
  // "Too Late" now stands last, so the earlier text is not matched and a third notice appears.
  EXPECT_NE(Add(4, 'A', "m4", "Order  Busted"), nullptr);
  EXPECT_EQ(m_notices.GetNoticeCount(), 3);
  // A null text folds nothing.
  EXPECT_NE(Add(5, 'A', "m5", nullptr), nullptr);
  // The last notice has no text either, yet two missing texts are not a repeat.
  EXPECT_NE(Add(6, 'A', "m6", nullptr), nullptr);
}

TEST_F(DotNoticeCollectionTest, AKnownMessageKeyGivesTheNoticeBack) {
  DotNotice *first = Add(1, 'J', "HELLO", "hello");
  // Same number and same text: the key decides first, so the notice comes back instead of null and
  // its count stays 1.
  EXPECT_EQ(Add(1, 'J', "HELLO", "hello"), first);
  EXPECT_EQ(first->repeatCount, 1);
  EXPECT_EQ(m_notices.FindNotice("RTR1", 1), first);
  EXPECT_EQ(m_notices.FindNotice("RTR1", 2), nullptr);
  EXPECT_EQ(m_notices.FindNotice(nullptr, 1), nullptr);
  EXPECT_EQ(m_notices.GetNoticeAt(0), first);
  // With one notice, 1 is the first index past the end.
  EXPECT_EQ(m_notices.GetNotice(1), nullptr);
  EXPECT_EQ(m_notices.GetNoticeAt(-1), nullptr);
}

TEST_F(DotNoticeCollectionTest, KindsFromTheTypeLetterAndTheText) {
  dov::ZovevAdmin admin;
  // The branch keeps the final 'R' case at kNoticeOther; the 'R' case without a record has no
  // branch and becomes kNoticeSystem.
  admin.branch = "ABC";
  struct Case {
    char type;
    const char *text;
    const dov::ZovevAdmin *admin;
    int32_t kind;
  } const kCases[] = {
      {'J', "station", nullptr, kNoticeStation},
      {'L', "list", nullptr, kNoticeTypeL},
      {'A', "Busted and Corrected Price", nullptr, kNoticeBust},
      {'A', "Too Late", nullptr, kNoticeTooLate},
      {'A', "Corrected Price", nullptr, kNoticeCorrectedPrice},
      {'A', "Poss Dupe", nullptr, kNoticePossDupe},
      {'A', "Something else", nullptr, kNoticeAdminText},
      {'A', "Something other", &admin, kNoticeAdminUnknown},
      {'R', "report", nullptr, kNoticeSystem},
      {'R', "report with order", &admin, kNoticeOther},
  };
  int32_t number = 1;
  for (const Case &c : kCases) {
    // Each case takes a fresh number and a text unlike the one before; otherwise the call would
    // return an old notice or null.
    DotNotice *notice = Add(number++, c.type, "", c.text, nullptr, c.admin);
    ASSERT_NE(notice, nullptr) << c.text;
    EXPECT_EQ(notice->kind, c.kind) << c.text;
  }
}

TEST_F(DotNoticeCollectionTest, StationMessagesNameTheirBranch) {
  // The word between the first and second blank is the branch.
  EXPECT_EQ(Add(1, 'J', "ALERT BR01 PLEASE CALL", "a")->branch, "BR01");
  EXPECT_EQ(Add(2, 'J', "ALERT", "b")->branch, "SYSTEM");
  // No blank follows "BR01", so the second word does not count as a branch.
  EXPECT_EQ(Add(3, 'J', "ALERT BR01", "c")->branch, "SYSTEM");
  // The 40-letter word is cut to 31.
  EXPECT_EQ(Add(4, 'J', "A " + std::string(40, 'B') + " C", "d")->branch.size(), 31u);
}

TEST_F(DotNoticeCollectionTest, HeaderTextDateAndTime) {
  DotNotice *notice = Add(42, 'J', "X", "x");
  // The hour is padded to two places with a blank, which makes two blanks after the comma.
  EXPECT_EQ(notice->headerText, "RTR HDR:  RTR1-42,  9:30:05.120");
  EXPECT_EQ(notice->queue, "RTR1");
  EXPECT_EQ(notice->routerSequence, 42);
  EXPECT_EQ(notice->date, 240115);
  EXPECT_EQ(notice->time, 93005);
}

TEST_F(DotNoticeCollectionTest, OrderAndAdminRecordsNameTheOrder) {
  dov::ZovevOrder order;
  order.branch = "ABC";
  order.sequence = 12;
  // One day after the header's 240115, so the check shows that the record's date wins.
  order.date = 240116;
  order.time = 101010;
  order.replacedBranch = "XYZ";
  order.replacedSequence = 7;
  order.onBehalfOfCompId = "ACC1";
  order.symbol = "IBM";
  // The call bit adds the option description to the symbol; the cancel bit only sets the notice's
  // cancel mark.
  order.flags = dov::kOrdCall | dov::kOrdCxl;
  order.maturityDay = 19;
  order.maturityMonth = 1;
  order.maturityYear = 24;
  order.strike = 150;
  DotNotice *n = Add(1, 'S', "m", "t", &order);
  EXPECT_EQ(n->branch, "ABC");
  EXPECT_EQ(n->orderSequence, 12);
  EXPECT_EQ(n->date, 240116);
  EXPECT_EQ(n->time, 101010);
  EXPECT_EQ(n->replacedBranch, "XYZ");
  EXPECT_EQ(n->replacedSequence, 7);
  EXPECT_EQ(n->account, "ACC1");
  EXPECT_EQ(n->symbol, "IBM CALL 19JAN24 150");
  EXPECT_EQ(n->cancel, 1);

  dov::ZovevAdmin admin;
  admin.branch = "DEF";
  admin.sequence = 3;
  admin.symbol = "IBM";
  // Date and expiry day are not set here: the notice takes the header's date, and the description
  // shows month and year only.
  admin.flags = dov::kAdmPut;
  admin.maturityMonth = 2;
  admin.maturityYear = 24;
  admin.strike = 140;
  DotNotice *a = Add(2, 'A', "m", "Busted", nullptr, &admin);
  EXPECT_EQ(a->branch, "DEF");
  EXPECT_EQ(a->symbol, "IBM PUT FEB24 140");
  EXPECT_EQ(a->date, 240115); // from the header
  EXPECT_EQ(a->kind, kNoticeBust);
}

TEST_F(DotNoticeCollectionTest, NoticeElementsNameTheirSender) {
  // No "CustGrp" is given, so the text keeps its part after " - ".
  DotNotice *n =
      Add(1, 'N', "<QelNotice Br=\"BR2\" Sym=\"IBM\" Acct=\"ACC9\" StaID=\"ST1\" Tr=\"TR1\" Tm=\"101500\" />",
          "Please call - desk");
  EXPECT_EQ(n->branch, "BR2");
  EXPECT_EQ(n->symbol, "IBM");
  EXPECT_EQ(n->account, "ACC9");
  EXPECT_EQ(n->station, "ST1");
  EXPECT_EQ(n->trader, "TR1");
  EXPECT_EQ(n->time, 101500);
  EXPECT_EQ(n->noticeText, "Please call - desk");

  // The lower-case name passes the prefix test but not the exact comparison, so neither account is
  // read.
  DotNotice *both = Add(2, 'N', "<qelnotice Cust=\"C1\" Acct=\"A1\" />", "b");
  EXPECT_EQ(both->account, "") << "the element name is compared exactly";
  // Both attributes are present and "Cust" wins.
  DotNotice *cust = Add(3, 'N', "<QelNotice Cust=\"C1\" Acct=\"A1\" />", "c");
  EXPECT_EQ(cust->account, "C1");
  // The element is never closed, so parsing fails and even the readable "Br" is not used.
  DotNotice *broken = Add(4, 'N', "<QelNotice Br=\"BR2\"", "d");
  EXPECT_EQ(broken->branch, "SYSTEM");
}

TEST_F(DotNoticeCollectionTest, AnotherTradersGroupSeesOnlyTheHeadOfTheText) {
  FakeOrderDocument doc;
  doc.hooks->knownAccounts.insert("MINE");
  // The fixture's collection is bound to m_host, so this one is built over the document that knows
  // "MINE".
  DotNoticeCollectionImpl notices(doc);
  const std::string theirs = "<QelNotice Br=\"B\" CustGrp=\"THEIRS\" />";
  const std::string mine = "<QelNotice Br=\"B\" CustGrp=\"MINE\" />";
  // "THEIRS" is not a known account, so the text ends before " - ".
  EXPECT_EQ(notices.FindOrAddNotice(Header(1, 'N'), theirs, "Filled - at 25.50", nullptr, nullptr)->noticeText,
            "Filled");
  // The known group keeps the whole text.
  EXPECT_EQ(notices.FindOrAddNotice(Header(2, 'N'), mine, "Filled - at 25.60", nullptr, nullptr)->noticeText,
            "Filled - at 25.60");
}

TEST_F(DotNoticeCollectionTest, EachDeskHasItsOwnNotices) {
  auto desk = std::make_unique<OrderDesk>(m_host);
  desk->Notices().FindOrAddNotice(Header(1, 'J'), "X", "x", nullptr, nullptr);
  EXPECT_EQ(desk->Notices().GetNoticeCount(), 1);
  // The new desk is built while the old one still exists, so a count of 0 shows that the two share
  // no notices.
  desk = std::make_unique<OrderDesk>(m_host);
  EXPECT_EQ(desk->Notices().GetNoticeCount(), 0);
}

} // namespace

} // namespace qel
