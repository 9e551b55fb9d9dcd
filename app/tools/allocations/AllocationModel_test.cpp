/*
 * Checks share line reading through a table of lines and expected fields, and part tracking
 * through one single and one split allocation. The refused lines also pin down which fields were
 * filled before reading stopped.
 */
#include "app/tools/allocations/AllocationModel.h"

#include <string>

#include <gtest/gtest.h>

namespace qel {
namespace {

TEST(CustomerShareTest, ShareLinesReadAsTheSendersWriteThem) {
  struct Case {
    const char *line;
    int valid;
    const char *account;
    double share;
    double commission;
    const char *rep;
    int type;
    const char *extra;
  };
  // One character over kMaxLine, so even the account is expected empty.
  const std::string longLine(64, 'A');
  const Case cases[] = {
      {"ACCT9 25.5 0.01 REP1 1 NOEX", 1, "ACCT9", 25.5, 0.01, "REP1", 1, ""},
      {"ACCT9 100 00 JSMITH 0 STEPOUT;O-TR1", 1, "ACCT9", 100, 0, "JSMITH", 0, "STEPOUT;O-TR1"},
      {"ACCT 50", 1, "ACCT", 50, 0, "", 0, ""},
      {"ACCT 50 -2.5", 1, "ACCT", 50, 0, "", 0, ""}, // a negative commission is none
      {"ACCT", 0, "ACCT", 0, 0, "", 0, ""},
      {longLine.c_str(), 0, "", 0, 0, "", 0, ""},
      // Numbers that do not read make the share invalid instead of zero.
      {"ACCT abc", 0, "ACCT", 0, 0, "", 0, ""},
      {"ACCT -10", 0, "ACCT", 0, 0, "", 0, ""},
      {"ACCT 10 x1", 0, "ACCT", 10, 0, "", 0, ""},
      {"ACCT 10 1 REP 7", 0, "ACCT", 10, 1, "REP", 0, ""},
      {"A23456789012345678901234567890 1", 1, "A23456789012345678901234567", 1, 0, "", 0, ""},
  };
  for (const Case &c : cases) {
    // Names the failing line in the output, as the expectations below are shared by the whole
    // table.
    SCOPED_TRACE(c.line);
    const CCustomerShare share(c.line);
    EXPECT_EQ(share.m_valid, c.valid);
    EXPECT_EQ(share.m_account, c.account);
    EXPECT_DOUBLE_EQ(share.m_share, c.share);
    EXPECT_DOUBLE_EQ(share.m_commission, c.commission);
    EXPECT_EQ(share.m_rep, c.rep);
    EXPECT_EQ(share.m_commissionType, c.type);
    EXPECT_EQ(share.m_extra, c.extra);
  }
  // The rep has 24 characters and loses its last one to kMaxRep.
  EXPECT_EQ(CCustomerShare("A 1 1 R23456789012345678901234 1").m_rep, "R2345678901234567890123");
}

TEST(TypeXAllocationTest, PartsAreMarkedOnceAndCompleteTheAllocation) {
  // Without ExpectParts there is no room for marks, yet the allocation counts as one part and
  // complete.
  TypeXAllocation single;
  EXPECT_FALSE(single.MarkPart(0)) << "a single message has no parts";
  EXPECT_FALSE(single.IsIncomplete());
  EXPECT_EQ(single.GetPartCount(), 1);

  TypeXAllocation split;
  split.ExpectParts(3);
  EXPECT_EQ(split.GetPartCount(), 3);
  EXPECT_FALSE(split.MarkPart(0));
  EXPECT_FALSE(split.MarkPart(4));
  // False here means newly marked, while the two calls above get false for being out of range.
  EXPECT_FALSE(split.MarkPart(3));
  EXPECT_TRUE(split.MarkPart(3)) << "a repeat is reported";
  EXPECT_TRUE(split.IsIncomplete());
  EXPECT_FALSE(split.MarkPart(1));
  EXPECT_FALSE(split.MarkPart(2));
  // This call finds all three marks and clears the pending flag, which the next line relies on.
  EXPECT_FALSE(split.IsIncomplete());
  EXPECT_FALSE(split.m_pending);
}

} // namespace
} // namespace qel
