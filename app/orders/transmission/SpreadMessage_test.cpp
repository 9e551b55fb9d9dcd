/*
 * Pins the exact text of each spread form, the refusal of values that would break the element, and
 * the folding of legs into the header. Fields returns a set of values that passes every check, so
 * each test spoils or changes its own copy and any refusal comes from that change. The embedding
 * tests feed a built header to EmbedSpreadLegs and parse the result again, which ties the
 * builders' output to what the parser accepts.
 */
#include "app/orders/transmission/SpreadMessage.h"

#include <gtest/gtest.h>

#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

NewSpreadFields Fields() {
  return {.quantity = 10,
          .price = "-1.25",
          .branch = "ABC",
          .account = "ACCT_1",
          .trader = "TR1",
          .station = "ST9",
          .group = "BAAC",
          .allOrNone = true,
          .timeInForce = "DAY",
          .legCount = 2,
          .symbol = "IBM"};
}

// Whole strings are compared, so attribute order, the trailing "x" and the blank before "/>",
// which the plain form lacks, are all fixed by this test.
TEST(SpreadMessageTest, EachFormWritesItsAttributesInTheRoutersOrder) {
  EXPECT_EQ(
      BuildPlainSpreadMessage(Fields()).text,
      "<Spread MTy=\"N\" Qty=\"10\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"ACCT_1\" Trd=\"TR1\" Sta=\"ST9\" Grp=\"BAAC\" "
      "Aon=\"Y\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\"/>x");
  EXPECT_EQ(
      BuildTicketSpreadMessage(Fields(), "5").text,
      "<Spread MTy=\"N\" Qty=\"10\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"ACCT_1\" Trd=\"TR1\" Sta=\"ST9\" Grp=\"BAAC\" "
      "Aon=\"Y\" Tif=\"DAY\" Cnt=\"2\" Sym=\"IBM\" MaxShow=\"5\" />x");
  NewSpreadFields cross = Fields();
  // Both values differ from the shared ones, so Cnt="4" and Aon="N" can only come from the fields
  // passed in.
  cross.legCount = 4;
  cross.allOrNone = false;
  EXPECT_EQ(BuildCrossSpreadMessage(cross, {.type = "2", .contraBranch = "XYZ", .contraAccount = "FAC"}).text,
            "<Spread MTy=\"N\" XTy=\"2\" Qty=\"10\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"ACCT_1\" XBrn=\"XYZ\" XCus=\"FAC\" "
            "Trd=\"TR1\" Sta=\"ST9\" Grp=\"BAAC\" Aon=\"N\" Tif=\"DAY\" Cnt=\"4\" Sym=\"IBM\" />x");
  // With a stock quantity the text gains SQ after Sym; the case before shows that the attribute is
  // absent without one.
  EXPECT_EQ(BuildCrossSpreadMessage(
                cross, {.type = "1", .contraBranch = "ABC", .contraAccount = "FAC", .stockQuantity = "500"})
                .text,
            "<Spread MTy=\"N\" XTy=\"1\" Qty=\"10\" Prc=\"-1.25\" Brn=\"ABC\" Cus=\"ACCT_1\" XBrn=\"ABC\" XCus=\"FAC\" "
            "Trd=\"TR1\" Sta=\"ST9\" Grp=\"BAAC\" Aon=\"N\" Tif=\"DAY\" Cnt=\"4\" Sym=\"IBM\" SQ=\"500\" />x");
}

TEST(SpreadMessageTest, AValueThatWouldBreakTheElementIsRefusedByItsFieldAndNothingIsBuilt) {
  struct Case {
    const char *field;
    // Takes both structs so that one table covers common and cross fields; lambdas without
    // captures convert to this pointer type.
    void (*spoil)(NewSpreadFields &, SpreadCrossFields &);
  };
  // Each row spoils one field with a different kind of byte: markup characters, control bytes,
  // 0x7f just past the limit, and a two-byte UTF-8 letter. The symbol is given its length of 4,
  // since a plain literal would stop at the zero byte and leave "IB", which passes.
  const Case cases[] = {
      {"Price", [](NewSpreadFields &f, SpreadCrossFields &) { f.price = "1\" Qty=\"999"; }},
      {"Branch", [](NewSpreadFields &f, SpreadCrossFields &) { f.branch = "A<B"; }},
      {"Customer", [](NewSpreadFields &f, SpreadCrossFields &) { f.account = "A&B"; }},
      {"Trader", [](NewSpreadFields &f, SpreadCrossFields &) { f.trader = "T>"; }},
      {"Station", [](NewSpreadFields &f, SpreadCrossFields &) { f.station = std::string("S\x01", 2); }},
      {"Spread ID", [](NewSpreadFields &f, SpreadCrossFields &) { f.group = "B\x7f"; }},
      {"TIF", [](NewSpreadFields &f, SpreadCrossFields &) { f.timeInForce = "D\xc3\xa9"; }},
      {"Symbol", [](NewSpreadFields &f, SpreadCrossFields &) { f.symbol = std::string("IB\0M", 4); }},
      {"Contra Customer", [](NewSpreadFields &, SpreadCrossFields &c) { c.contraAccount = "F\""; }},
      {"Contra Branch", [](NewSpreadFields &, SpreadCrossFields &c) { c.contraBranch = "\n"; }},
      {"Stock Qty for Hedge", [](NewSpreadFields &, SpreadCrossFields &c) { c.stockQuantity = "5<"; }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.field);
    NewSpreadFields fields = Fields();
    // Built anew for each row, so one row's damage can't be reported under the next row's name.
    SpreadCrossFields cross{.type = "1", .contraBranch = "ABC", .contraAccount = "FAC", .stockQuantity = "500"};
    c.spoil(fields, cross);
    const SpreadMessageText built = BuildCrossSpreadMessage(fields, cross);
    EXPECT_EQ(built.refusedField, c.field);
    EXPECT_TRUE(built.text.empty());
    // The plain and ticket forms take no cross attributes, so they refuse only a bad common field.
    // A bad "Contra Branch" gives false here, and both forms are then expected to build.
    const bool common =
        std::string(c.field).find("Contra") == std::string::npos && std::string(c.field) != "Stock Qty for Hedge";
    EXPECT_EQ(BuildPlainSpreadMessage(fields).ok(), !common);
    EXPECT_EQ(BuildTicketSpreadMessage(fields, "").ok(), !common);
  }
  // The common fields are all good, so the check gets as far as max show.
  EXPECT_EQ(BuildTicketSpreadMessage(Fields(), "1&").refusedField, "Max Show");
  EXPECT_EQ(SpreadFieldRefusal("Customer"), "Invalid character in Customer.  Spread NOT SENT.");
  // Blanks, dashes and a debit sign are what real fields hold.
  EXPECT_TRUE(IsSpreadSafeValue("-1.25 MKT_A-B ~"));
}

TEST(SpreadMessageTest, ASpreadRouteCarriesEveryLegInsideTheHeaderInOrder) {
  const std::string header = BuildPlainSpreadMessage(Fields()).text;
  // The legs differ only in attribute 54, which is how the order is told apart below.
  const auto text = EmbedSpreadLegs(header, {"<DOVFIX 55=\"IBM\" 54=\"1\"/>", "<DOVFIX 55=\"IBM\" 54=\"2\"/>"});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find("/>x"), std::string::npos) << "the trailing marker is not part of the element";
  // Read back through the parser, so the test does not depend on how the writer spaces or quotes
  // the element.
  const auto element = dov::XmlElement::Parse(*text);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetName(), "Spread");
  EXPECT_EQ(*element->GetAttribute("Grp"), "BAAC");
  const dov::XmlElement *legs = element->FindNthChild("Legs", 0);
  ASSERT_TRUE(legs);
  ASSERT_EQ(legs->CountChildren("DOVFIX"), 2u);
  EXPECT_EQ(*legs->FindNthChild("DOVFIX", 0)->GetAttribute("54"), "1");
  EXPECT_EQ(*legs->FindNthChild("DOVFIX", 1)->GetAttribute("54"), "2");
}

// In turn: a header that is no markup, an element with another name, a good leg followed by a bad
// one, and a header with a lone 0xC3 byte. The last goes straight to the embedding, so it is the
// parse that refuses it and not the value check.
TEST(SpreadMessageTest, AHeaderOrLegThatIsNoElementSendsNothing) {
  const std::string header = BuildPlainSpreadMessage(Fields()).text;
  EXPECT_FALSE(EmbedSpreadLegs("Spread MTy=N", {}));
  EXPECT_FALSE(EmbedSpreadLegs("<Cross MTy=\"N\"/>", {}));
  EXPECT_FALSE(EmbedSpreadLegs(header, {"<DOVFIX 55=\"IBM\"/>", "35=D\x01"}));
  EXPECT_FALSE(EmbedSpreadLegs(std::string("<Spread Sym=\"I\xc3\"/>"), {}));
}

} // namespace

} // namespace qel
