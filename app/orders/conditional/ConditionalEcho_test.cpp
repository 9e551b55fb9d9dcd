#include "app/orders/conditional/ConditionalEcho.h"

#include <gtest/gtest.h>

#include <string>

#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

// The echo of a "Percent" trailing stop of 2 from station S1 as GAAB: the
// names go out in byte order whatever order they were given in, an empty
// value is written empty, and the text reads back to the same attributes.
TEST(ConditionalEchoTest, WritesNamesInByteOrderAndReadsBack) {
  const EchoAttributes attributes = {
      {"Ty", "TS"},       {"Trigger", FormatEchoPrice(2)},
      {"Tr", "T01"},      {"TIF", "DAY"},
      {"Sym", "IBM"},     {"SubTy", "Percent"},
      {"Sta", "S1"},      {"Sd", "SL"},
      {"Route", "X25"},   {"Quant", "100"},
      {"OpenClose", "0"}, {"Grp", "GAAB"},
      {"Br", "BR1"},      {"Acct", ""},
  };
  const std::optional<std::string> text = WriteConditionalEcho(attributes);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, "<Conditional Acct=\"\" Br=\"BR1\" Grp=\"GAAB\" OpenClose=\"0\" Quant=\"100\" Route=\"X25\" "
                   "Sd=\"SL\" Sta=\"S1\" SubTy=\"Percent\" Sym=\"IBM\" TIF=\"DAY\" Tr=\"T01\" Trigger=\"2.000000\" "
                   "Ty=\"TS\" />");

  const auto element = dov::XmlElement::Parse(*text);
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetName(), "Conditional");
  for (const auto &[name, value] : attributes) {
    if (value.empty())
      continue; // the element keeps no empty attribute
    const std::string *read = element->GetAttribute(name);
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(*read, value) << name;
  }
  // Every printable byte but the four refused ones goes out unchanged.
  std::string printable;
  for (int c = 1; c <= 126; ++c)
    if (c != '"' && c != '<' && c != '>' && c != '&')
      printable += static_cast<char>(c);
  EXPECT_EQ(WriteConditionalEcho({{"Acct", printable}}), "<Conditional Acct=\"" + printable + "\" />");
}

// A value that would have to be escaped, or that the reader refuses, is never
// written; nor is a name that would split or close the element.
TEST(ConditionalEchoTest, RefusesWhatCannotBeWrittenAsIs) {
  const std::string refusedValues[] = {"A\"B",  "A<B",  "A>B",        "R&D", std::string("A\0B", 3),
                                       "A\x7f", "\x80", "caf\xc3\xa9"};
  for (const std::string &value : refusedValues) {
    EXPECT_FALSE(IsEchoTextWritable(value)) << value;
    EXPECT_FALSE(WriteConditionalEcho({{"Sta", "S1"}, {"Acct", value}})) << value;
  }
  const std::string refusedNames[] = {"", "A B", "A=B", "A/B", "A\"", "A>"};
  for (const std::string &name : refusedNames)
    EXPECT_FALSE(WriteConditionalEcho({{name, "1"}})) << name;
  EXPECT_EQ(WriteConditionalEcho({}), "<Conditional />");
}

TEST(ConditionalEchoTest, SixDecimalPriceForm) {
  const struct {
    double value;
    const char *text;
  } cases[] = {
      {0, "_"},
      {1.5, "1.500000"},
      {2, "2.000000"},
      {1234.5, "1,234.500000"},
      {-3, "(3.000000)"},
      {-1234567.25, "(1,234,567.250000)"},
      {0.1234567, "0.123457"}, // half a millionth up, then cut
      {0.0000004, "0.000000"}, // below half a millionth
      {19.99, "19.990000"},    // no binary tail shows
  };
  for (const auto &c : cases)
    EXPECT_EQ(FormatEchoPrice(c.value), c.text) << c.value;
}

} // namespace

} // namespace qel
