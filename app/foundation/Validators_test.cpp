/*
 * Checks the answers and exact box texts of the validators by running each against a scripted
 * prompt service in place of real message boxes. Most tests are tables: a row gives the text,
 * whether it is a search, the expected answer and the expected message, and MessageOf turns one
 * call into that message. Limits are probed from both sides where a length rule matters, so moving
 * a limit by one breaks a row. The last two tests leave the texts aside and check who owns the
 * box, and that nothing is shown when errors are switched off.
 */
#include "app/foundation/Validators.h"

#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/kernel/Prompt.h"
#include "platform/ui/testing/ScriptedPrompt.h"

namespace qel {

namespace {

// A non-zero id stands for a field with a window; 0 selects the ownerless system-modal box checked
// further down.
constexpr plat::WindowId kField = 42;
// Starts with two spaces because it is joined directly to the end of a refusal that already closes
// with a full stop.
const std::string kWildCardSentence = "  And you may use a comma, asterisk, or question mark for wild card searches.";

// Each test gets a fresh prompt service, installed for the length of the test, so boxes recorded
// by one test cannot show up in another.
class ValidatorsTest : public ::testing::Test {
protected:
  // Runs a check with errors shown and returns the message ("" when none).
  std::string MessageOf(const std::function<bool()> &check, bool expected) {
    // Boxes add up in the service, so without this a check that shows nothing would return the
    // text of the row before it.
    m_prompt.Clear();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function without a
    // value and this one returns a string.
    EXPECT_EQ(check(), expected);
    return m_prompt.shown().empty() ? "" : m_prompt.last().text;
  }

  plat::ScriptedPromptService m_prompt;
  // Declared after m_prompt because it is built from it; members are destroyed in reverse order,
  // so the scope ends while the service still exists.
  plat::ScopedPromptService m_scope{m_prompt};
};

// Filled by position, so a new field must go last or all the tables below change meaning.
struct Case {
  std::string text;
  bool searching;
  bool ok;
  std::string message;
};

// A dash is what turns a symbol into a foreign one: BRK.B is refused, but RY-T.TO passes with the
// same dot. The dash also chooses the message, so RY-T,TO gets the foreign sentence and IB# does
// not; in a search the wild card sentence follows last. Typing 19 characters passes and 20 is
// refused, yet 20 pass in a search. An empty symbol is refused in both modes.
TEST_F(ValidatorsTest, Symbol) {
  const std::string invalid = "Invalid Symbol is entered.  Symbol may only contain letters, numbers, and spaces.";
  const std::string foreign = "  Foreign symbols may also contain a dash, dot, asterisk or ampersand.";
  const Case cases[] = {
      {"IBM", false, true, ""},
      {"BRK B", false, true, ""},
      {"BRK.B", false, false, invalid},
      {"RY-T.TO", false, true, ""},
      {"A-B&C*D/E", false, true, ""},
      {"RY-T,TO", false, false, invalid + foreign},
      {"IB*", false, false, invalid},
      {"IB*", true, true, ""},
      {"I?M,MS*", true, true, ""},
      {"IB#", true, false, invalid + kWildCardSentence},
      {"I-B#", true, false, invalid + foreign + kWildCardSentence},
      {std::string(19, 'A'), false, true, ""},
      {std::string(20, 'A'), false, false, "Maximum Symbol length exceeded."},
      {std::string(20, 'A'), true, true, ""},
      {"", false, false, "Missing Symbol."},
      {"", true, false, "Missing Symbol."},
  };
  for (const auto &c : cases) {
    // The row's text is streamed out so that a failure tells which row it was; the lambda may
    // capture by reference as MessageOf runs it at once.
    EXPECT_EQ(MessageOf([&] { return ValidateSymbol(c.text, true, kField, c.searching); }, c.ok), c.message) << c.text;
  }
}

// The length limit is 20 here, one more than for a symbol, and a search lifts it in the same way.
// Spaces are refused although symbols allow them.
TEST_F(ValidatorsTest, Customer) {
  const std::string invalid =
      "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.";
  const Case cases[] = {
      {"ACCT_1-A", false, true, ""},
      {std::string(20, 'C'), false, true, ""},
      {std::string(21, 'C'), false, false, "Maximum Customer length exceeded."},
      {std::string(21, 'C'), true, true, ""},
      {"", false, false, "Missing Customer."},
      {"AC CT", false, false, invalid},
      {"AC*", false, false, invalid},
      {"AC*", true, true, ""},
      {"AC.", true, false, invalid + kWildCardSentence},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MessageOf([&] { return ValidateCustomer(c.text, true, kField, c.searching); }, c.ok), c.message)
        << c.text;
  }
}

// Unlike symbol and customer, an empty branch passes, so a caller that needs one must ask for it
// first. Four characters pass, five are refused, and five pass again in a search.
TEST_F(ValidatorsTest, Branch) {
  const std::string invalid = "Invalid Branch is entered.  Branch may only contain letters and numbers.";
  const Case cases[] = {
      {"", false, true, ""},
      {"ABCD", false, true, ""},
      {"ABCDE", false, false, "Maximum Branch length exceeded."},
      {"ABCDE", true, true, ""},
      {"A*", true, true, ""},
      {"A*", false, false, invalid},
      {"A-", true, false, invalid + kWildCardSentence},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MessageOf([&] { return ValidateBranch(c.text, true, kField, c.searching); }, c.ok), c.message) << c.text;
  }
}

// ValidateTrader takes no search flag, so the wild card sentence belongs to its one refusal text
// and the searching column has no effect here. Forty characters pass.
TEST_F(ValidatorsTest, TraderAdmitsWildCardsAlways) {
  const std::string invalid =
      "Invalid Trader is entered.  Trader may only contain letters and numbers." + kWildCardSentence;
  const Case cases[] = {
      {"J?N*", false, true, ""},       {"", false, true, ""},           {std::string(40, 'T'), false, true, ""},
      {"JO N", false, false, invalid}, {"JO_N", false, false, invalid},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MessageOf([&] { return ValidateTrader(c.text, true, kField); }, c.ok), c.message) << c.text;
  }
}

// Reserved opening words match as a bare prefix and by case: MMIDX is refused without a separator,
// while cmta 1 in small letters passes. The reserved setting is found in the middle of the text
// too, as in X A-SELFLOC. The length limit lies between 64 and 65.
TEST_F(ValidatorsTest, CustomerExtra) {
  const std::string invalid =
      "Invalid Customer Extra is entered.  Customer Extra may only contain letters, numbers, spaces, underscores, "
      "period, and dashes.";
  const Case cases[] = {
      {"CMTA 123", false, false, "Customer Extra cannot begin with a reserved word."},
      {"MMIDX", false, false, "Customer Extra cannot begin with a reserved word."},
      {"X A-SELFLOC", false, false, "Customer Extra cannot contain reserved setting."},
      {"cmta 1", false, true, ""},
      {"D-10:30", false, true, ""},
      {"A_B. c-d", false, true, ""},
      {"A,B", false, false, invalid},
      {"", false, true, ""},
      {std::string(64, 'x'), false, true, ""},
      {std::string(65, 'x'), false, false, "Maximum Customer Extra length exceeded."},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MessageOf([&] { return ValidateCustomerExtra(c.text, true, kField); }, c.ok), c.message) << c.text;
  }
}

// The rule looks at characters, not at the value: an empty text, a lone minus and 1.2.3 all pass,
// so a caller that needs a real number must still parse it. A minus is accepted only in front. The
// last two rows show that 31 characters are looked at: an x in place 32 goes unseen, one in place
// 31 is refused.
TEST_F(ValidatorsTest, Number) {
  const std::string invalid =
      "Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.";
  const Case cases[] = {
      {"-12.5", false, true, ""},
      {"1.2.3", false, true, ""},
      {"", false, true, ""},
      {"-", false, true, ""},
      {"1-2", false, false, invalid},
      {"+5", false, false, invalid},
      {"1e5", false, false, invalid},
      {"--1", false, false, invalid},
      // Only what the field can hold is checked.
      {std::string(31, '1') + "x", false, true, ""},
      {std::string(30, '1') + "x", false, false, invalid},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MessageOf([&] { return ValidateNumber(c.text, true, kField); }, c.ok), c.message) << c.text;
  }
}

// These two take no show_error argument, so a refusal brings up the box on each call.
TEST_F(ValidatorsTest, ClOrdIdAndRouteNameAlwaysTell) {
  EXPECT_EQ(MessageOf([] { return ValidateClOrdId("ABC-123", kField); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateClOrdId("ABCDEFGHIJK", kField); }, false),
            "Maximum ClOrdID length exceeded.");
  EXPECT_EQ(MessageOf([] { return ValidateClOrdId("AB_1", kField); }, false),
            "Invalid ClOrdID is entered.  ClOrdID may only contain letters, numbers, and dashes.");

  EXPECT_EQ(MessageOf([] { return ValidateRouteName("My Route_1-A", kField); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateRouteName(std::string(22, 'R'), kField); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateRouteName(std::string(23, 'R'), kField); }, false),
            "Maximum name length of 22 exceeded.");
  EXPECT_EQ(MessageOf([] { return ValidateRouteName("R.1", kField); }, false),
            "Invalid route name.  Name may only contain letters, numbers, spaces, underscores, and dashes.");
}

// A basket id or currency has one message for a wrong length and another for a wrong character, so
// each refused text here breaks just one of the two rules: A1 has the right length, ABC only
// letters.
TEST_F(ValidatorsTest, MachineBasketAndCurrency) {
  EXPECT_EQ(MessageOf([] { return ValidateMachineName("srv_01-a", true); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateMachineName(std::string(12, 'm'), true); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateMachineName(std::string(13, 'm'), true); }, false),
            "Maximum machine name length exceeded.");
  EXPECT_EQ(MessageOf([] { return ValidateMachineName("srv.01", true); }, false),
            "Invalid machine name is entered.  Machine name may only contain letters, numbers, and dashes.");

  EXPECT_EQ(MessageOf([] { return ValidateBasketId("AB"); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateBasketId("A1"); }, false),
            "Invalid BasketID is entered.  BasketID may only contain letters.");
  EXPECT_EQ(MessageOf([] { return ValidateBasketId("ABC"); }, false), "Invalid BasketID length.");

  EXPECT_EQ(MessageOf([] { return ValidateCurrency("EUR"); }, true), "");
  EXPECT_EQ(MessageOf([] { return ValidateCurrency("EU"); }, false), "Currency must be 3 characters long.");
  EXPECT_EQ(MessageOf([] { return ValidateCurrency("EU1"); }, false),
            "Invalid currency is entered.  Currency may only contain letters.");
}

// With an owner the box carries the program's caption and a plain OK; with owner 0 it becomes a
// system-modal error box, since no window of the program would be blocked by it.
TEST_F(ValidatorsTest, BoxIsOwnedByTheFieldsWindowOrSystemModal) {
  const uint32_t system_error = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
  struct BoxCase {
    std::function<bool()> check;
    plat::WindowId owner;
    const char *caption;
    uint32_t kind;
  } cases[] = {
      {[] { return ValidateSymbol("", true, kField, false); }, kField, "QEL", plat::kMbOk},
      {[] { return ValidateSymbol("", true, 0, false); }, 0, "Error", system_error},
      {[] { return ValidateClOrdId("#", kField); }, kField, "QEL", plat::kMbOk},
      {[] { return ValidateRouteName("#", 0); }, 0, "Error", system_error},
      // These have no window to own the box even when the field has one.
      {[] { return ValidateMachineName("#", true); }, 0, "Error", system_error},
      {[] { return ValidateBasketId("#"); }, 0, "Error", system_error},
      {[] { return ValidateCurrency("#"); }, 0, "Error", system_error},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    m_prompt.Clear();
    EXPECT_FALSE(cases[i].check());
    // ASSERT stops the test before last() is read from an empty list, and the count of one also
    // proves that a refusal does not show two boxes in a row.
    ASSERT_EQ(m_prompt.shown().size(), 1u) << i;
    EXPECT_EQ(m_prompt.last().owner, cases[i].owner) << i;
    EXPECT_EQ(m_prompt.last().caption, cases[i].caption) << i;
    EXPECT_EQ(m_prompt.last().kind, cases[i].kind) << i;
  }
}

// Covers the validators that take show_error, each with a text it refuses. Nothing is cleared
// between the calls, so the single check at the end speaks for all of them.
TEST_F(ValidatorsTest, WithoutShowErrorOnlyAnswers) {
  EXPECT_FALSE(ValidateSymbol("", false, kField, false));
  EXPECT_FALSE(ValidateCustomer("A B", false, kField, false));
  EXPECT_FALSE(ValidateBranch("ABCDEF", false, 0, false));
  EXPECT_FALSE(ValidateTrader("A B", false, kField));
  EXPECT_FALSE(ValidateCustomerExtra("CMTA", false, kField));
  EXPECT_FALSE(ValidateNumber("x", false, kField));
  EXPECT_FALSE(ValidateMachineName("a.b", false));
  EXPECT_TRUE(m_prompt.shown().empty());
}

} // namespace

} // namespace qel
