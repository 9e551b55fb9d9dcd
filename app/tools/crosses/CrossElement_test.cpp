#include "app/tools/crosses/CrossElement.h"

#include <string>

#include <gtest/gtest.h>

#include "libdov/log/testing/ScopedTraceLines.h"

namespace qel {
namespace {

NewCrossFields StockCross() {
  return {.quantity = 500,
          .priceText = "10.25",
          .buyBranch = "ABC",
          .sellBranch = "ABD",
          .buyCustomer = "A100",
          .sellCustomer = "B200",
          .trader = "TR1",
          .station = "ST1",
          .group = "CAAB",
          .timeInForce = "DAY",
          .symbol = "XYZ",
          .crossType = {}};
}

TEST(CrossElement, WritesTheNewCrossLayoutsByteForByte) {
  EXPECT_EQ(WriteNewCrossElement(StockCross()).text,
            "<Cross MTy=\"N\" Qty=\"500\" Prc=\"10.25\" BrnBuy=\"ABC\" BrnSl=\"ABD\" CusBuy=\"A100\" CusSl=\"B200\" "
            "Trd=\"TR1\" Sta=\"ST1\" Grp=\"CAAB\" Tif=\"DAY\" Cnt=\"2\" Sym=\"XYZ\"/>x");
  NewCrossFields option = StockCross();
  option.symbol = "XYZ 26A15";
  option.crossType = 3;
  EXPECT_EQ(WriteNewCrossElement(option).text,
            "<Cross MTy=\"N\" Qty=\"500\" Prc=\"10.25\" BrnBuy=\"ABC\" BrnSl=\"ABD\" CusBuy=\"A100\" CusSl=\"B200\" "
            "Trd=\"TR1\" Sta=\"ST1\" Grp=\"CAAB\" Tif=\"DAY\" Cnt=\"2\" Sym=\"XYZ 26A15\" XTy=\"3\"/>x");
  EXPECT_EQ(WriteCancelCrossElement({"ABC", "ST1", "CAAB"}).text,
            "<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" /> x");
}

TEST(CrossElement, RefusesValuesThatCouldBreakTheElementAndLogsThem) {
  struct Case {
    const char *value;
    bool taken;
  };
  const Case cases[] = {
      {"A\"B", false},  {"A<B", false}, {"A>B", false}, {"A\nB", false},   {"A\tB", false},
      {"A\x7f", false}, {"A&B", true},  {"", true},     {"A B-1_2", true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value);
    dov::ScopedTraceLines trace;
    NewCrossFields fields = StockCross();
    fields.sellCustomer = c.value;
    const CrossElementText written = WriteNewCrossElement(fields);
    EXPECT_EQ(written.Ok(), c.taken);
    if (c.taken) {
      EXPECT_NE(written.text.find(std::string("CusSl=\"") + c.value + "\""), std::string::npos);
    } else {
      EXPECT_TRUE(written.text.empty());
      EXPECT_EQ(written.refusedField, "CusSl");
      EXPECT_TRUE(trace.Has("CusSl"));
    }
    const CrossElementText cancel = WriteCancelCrossElement({"ABC", "ST1", c.value});
    EXPECT_EQ(cancel.Ok(), c.taken);
  }
}

TEST(CrossElement, ReadsTheFieldsTheModelUses) {
  const std::optional<InboundCross> cross = ReadCrossElement(
      "<Cross MTy=\"N\" Qty=\"500\" Prc=\"10.25\" BrnBuy=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" Tif=\"DAY\" Cnt=\"2\"/>x");
  ASSERT_TRUE(cross);
  EXPECT_EQ(cross->type, 'N');
  EXPECT_EQ(cross->station, "ST1");
  EXPECT_EQ(cross->group, "CAAB");
  EXPECT_EQ(cross->quantity, 500);
  EXPECT_EQ(cross->priceText, "10.25");
  EXPECT_EQ(cross->timeInForce, "DAY");

  const std::optional<InboundCross> cancel =
      ReadCrossElement("<Cross MTy=\"X\" Brn=\"ABC\" Sta=\"ST1\" Grp=\"CAAB\" /> x");
  ASSERT_TRUE(cancel);
  EXPECT_EQ(cancel->type, 'X');
  EXPECT_FALSE(cancel->quantity);
  EXPECT_FALSE(cancel->priceText);
}

TEST(CrossElement, DropsElementsTheModelCannotTake) {
  const char *dropped[] = {
      "",
      "<Cross MTy=\"N\" Sta=\"ST1\"/>",              // no group
      "<Cross MTy=\"N\" Grp=\"CAAB\"/>",             // no station
      "<Cross Sta=\"ST1\" Grp=\"CAAB\"/>",           // no type
      "<Cross MTy=\"Q\" Sta=\"ST1\" Grp=\"CAAB\"/>", // neither new nor cancel
      "<Cross MTy=\"\" Sta=\"ST1\" Grp=\"CAAB\"/>",
      "<Cross MTy=\"N\" Sta=\"\" Grp=\"CAAB\"/>", // an empty station names no cross
      "<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"\"/>",
      "<Spread MTy=\"N\" Sta=\"ST1\" Grp=\"CAAB\"/> Cross", // another element
      "<Cross MTy=\"N\" Sta=\"ST1\" Grp=\"CA\xc3\xa9\"/>",  // outside 7-bit text
      "Cross",
  };
  for (const char *text : dropped) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(ReadCrossElement(text));
  }
}

TEST(CrossElement, AQuantityOutOfRangeIsLoggedAndLeftOutButTheElementIsTaken) {
  for (const char *quantity : {"-5", "12x", "99999999999", ""}) {
    SCOPED_TRACE(quantity);
    dov::ScopedTraceLines trace;
    const std::optional<InboundCross> cross = ReadCrossElement(std::string("<Cross MTy=\"N\" Qty=\"") + quantity +
                                                               "\" Prc=\"10\" Sta=\"ST1\" Grp=\"CAAB\"/>");
    ASSERT_TRUE(cross);
    EXPECT_FALSE(cross->quantity);
    EXPECT_EQ(cross->priceText, "10");
    EXPECT_TRUE(trace.Has("Qty"));
  }
}

} // namespace
} // namespace qel
