/*
 * Checks FindUnknownCapacity through whole messages of both kinds, so the parsers run along with
 * the judgement, and ShowCapacity on single bytes. Two helpers build an order around the part
 * under test, and the fixture resets the dialect's process-wide tables before and after each test.
 */
#include "app/orders/transmission/OrderCapacity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "libdov/dialect/testing/DialectTables.h"

namespace qel {
namespace {

class OrderCapacityTest : public ::testing::Test {
protected:
  void SetUp() override { dov::dialect_testing::ResetProcessTables(); }
  void TearDown() override { dov::dialect_testing::ResetProcessTables(); }
};

// The instructions are the sixth line and the change the seventh. An empty change still leaves its
// line, so the account line stays the eighth.
std::string TextOrder(const std::string &instructions, const std::string &change = "") {
  return "DOV\nABC !SEQ!\n\nBUY\n100 IBM 10.45\n" + instructions + "\n" + change + "\nACCT1.TR1 S-STA1\n";
}

// Tag 47 carries the order's capacity and 10024 the change's; a case passes either, both or none
// in the fields.
std::string DialectOrder(const std::string &fields) {
  return "<DOVFIX 35=\"D\" 54=\"1\" 55=\"IBM\" 38=\"100\" 40=\"2\" 44=\"10.45\" " + fields + "/>";
}

TEST_F(OrderCapacityTest, OnlyTheRule80ALettersPass) {
  // The change rows keep a known A in tag 47, so the answer V can only come from tag 10024. The
  // last two rows give none without a judgement: HELLO does not parse as an order, and type L is
  // turned away before its Q is read.
  const struct {
    const char *what;
    std::string message;
    char type;
    std::optional<std::string> unknown;
  } cases[] = {
      {"text agency", TextOrder("DAY A"), 'O', std::nullopt},
      {"text principal", TextOrder("DAY DNR P"), 'O', std::nullopt},
      {"text without capacity", TextOrder("DAY"), 'O', std::nullopt},
      {"text unknown letter", TextOrder("DAY Q"), 'O', "Q"},
      {"text lower case", TextOrder("DAY a"), 'O', "a"},
      {"text digit", TextOrder("DAY 1"), 'O', "1"},
      {"text off-floor mark", TextOrder("DAY *"), 'O', "*"},
      {"dialect agency", DialectOrder("47=\"A\""), 'X', std::nullopt},
      {"dialect market maker", DialectOrder("47=\"Z\""), 'X', std::nullopt},
      {"dialect without capacity", DialectOrder(""), 'X', std::nullopt},
      {"dialect unknown letter", DialectOrder("47=\"G\""), 'X', "G"},
      {"dialect two letters", DialectOrder("47=\"AB\""), 'X', "AB"},
      {"dialect change unknown", DialectOrder("47=\"A\" 10024=\"V\""), 'X', "V"},
      {"dialect change known", DialectOrder("47=\"A\" 10024=\"P\""), 'X', std::nullopt},
      {"not an order", "HELLO", 'O', std::nullopt},
      {"other type", TextOrder("DAY Q"), 'L', std::nullopt},
  };
  for (const auto &c : cases)
    EXPECT_EQ(FindUnknownCapacity(c.message, c.type), c.unknown) << c.what << "\n" << c.message;
}

TEST_F(OrderCapacityTest, ShownPrintably) {
  EXPECT_EQ(ShowCapacity("Q"), "Q");
  EXPECT_EQ(ShowCapacity(std::string("\x01", 1)), "\\x01");
  // A byte above 0x7F shows that the value is widened unsigned: two digits, not eight.
  EXPECT_EQ(ShowCapacity("\xC3"), "\\xC3");
}

} // namespace
} // namespace qel
