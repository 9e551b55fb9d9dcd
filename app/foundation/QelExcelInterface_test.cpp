/*
 * Calls Init three times with one text left empty and once with all three given, and checks that
 * it fails each time, that both values read 0, and that only the complete call leaves a trace
 * line.
 */
#include "app/foundation/QelExcelInterface.h"

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

TEST(QelExcelInterface, NothingIsEverLinkedAndTheValuesReadZero) {
  struct Case {
    const char *workbook, *bid, *ask;
    bool logged; // empty texts are refused before any attempt
  };
  const Case cases[] = {{"", "A1", "B1", false},
                        {"book.xlsx", "", "B1", false},
                        {"book.xlsx", "A1", "", false},
                        {"book.xlsx", "A1", "B1", true}};
  for (const Case &c : cases) {
    SCOPED_TRACE(::testing::Message() << c.workbook << "|" << c.bid << "|" << c.ask);
    // Made anew for each case, so a line traced by one case cannot count in the next.
    dov::ScopedTraceLines trace;
    CQelExcel_Interface link;
    EXPECT_FALSE(link.Init(c.workbook, c.bid, c.ask));
    EXPECT_FALSE(link.IsLinked());
    EXPECT_EQ(link.GetBidValue(), 0);
    EXPECT_EQ(link.GetAskValue(), 0);
    EXPECT_EQ(trace.Has("CQelExcel_Interface::Init("), c.logged);
  }
}

} // namespace
} // namespace qel
