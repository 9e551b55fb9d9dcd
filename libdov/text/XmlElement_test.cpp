/*
 * Pins the small XML dialect from three sides: what Parse accepts, cuts or refuses, what ToString
 * writes, and how SplitXmlIntoChunks divides a long element. Many tests compare whole strings, so
 * attribute order, tabs and line breaks are part of what is checked. Round trips feed written text
 * back to Parse and expect the same text again. Nested builds deep messages and Allocation builds
 * children of an exact written length, which makes the depth and size limits countable.
 */
#include "libdov/text/XmlElement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dov {
namespace {

// Each message's element written back at depth 0, or "" when Parse refuses it.
struct ParseCase {
  const char *label;
  std::string message;
  std::string written;
};

// An accepted element is written with at least its tag, so an empty result can only mean that
// Parse returned null.
std::string Reparsed(const std::string &message) {
  auto element = XmlElement::Parse(message);
  return element ? element->ToString() : std::string();
}

TEST(XmlElementParse, ReadsMessagesAsTheServersWriteThem) {
  // Attributes are kept in a sorted map, which is why Acct comes out before Limit whatever the
  // order read. In "<r>hi <3</r>" the text stops at '<', then "<3" has no valid end of tag and
  // gives no child; without children the text is not trimmed and keeps its blank.
  const std::vector<ParseCase> cases = {
      {"empty element", "<a/>", "<a />"},
      {"leading junk ignored", "junk\r\n< Credit Limit=\"5\" Acct=\"X1\"/>", "<Credit Acct=\"X1\" Limit=\"5\" />"},
      {"text with leading blanks skipped", "<a>  hi there </a>", "<a>hi there </a>"},
      // Read as two quote characters, which now go out as entities.
      {"doubled quote kept", "<a v=\"a\"\"b\"/>", "<a v=\"a&quot;&quot;b\" />"},
      {"quote entity in a value", "<a v=\"say &quot;hi&quot;\" w=x&quot; />",
       "<a v=\"say &quot;hi&quot;\" w=\"x&quot;\" />"},
      {"other entities stay as written", "<a v=\"&amp;&lt;&quot\"/>", "<a v=\"&amp;&lt;&quot\" />"},
      {"layout before a child is not text", "<r>hi \r\n\t <c/></r>", "<r>hi\n\t<c /></r>"},
      {"trailing blanks kept without children", "<r>hi <3</r>", "<r>hi </r>"},
      {"unquoted value runs to white space", "<a v=12 w=\"x\"/>", "<a v=\"12\" w=\"x\" />"},
      {"repeated attribute replaces", "<a v=\"1\" v=\"2\"/>", "<a v=\"2\" />"},
      {"'=' then '>' ends the attributes", "<a v=>text</a>", "<a>text</a>"},
      {"name may start with a digit", "<1st_x/>", "<1st_x />"},
      {"other closing tag", "<r k=\"v\"><c/></x>", "<r k=\"v\">\n\t<c /></r>"},
      {"no closing tag", "<r><c>t</c>", "<r>\n\t<c>t</c></r>"},
      {"text with nothing after it dropped", "<a>hello", "<a />"},
      {"unreadable child ends the children", "<r><c/><d ?/><e/></r>", "<r>\n\t<c /></r>"},
      {"junk between children skipped", "<r><c/> , <d/></r>", "<r>\n\t<c />\n\t<d /></r>"},
      {"byte 127", "<a v=\"\x7f\"/>", ""},
      {"byte above 127 in a value", "<a v=\"caf\xc3\xa9\"/>", ""},
      {"byte above 127 before the element", "\x80<a/>", ""},
      {"byte above 127 after the element", "<a/>\xff", ""},
      {"byte above 127 deep in a child", "<r><c><d>\xe9</d></c></r>", ""},
      {"no element", "just text", ""},
      {"closing tag first", "</a><b/>", ""},
      {"no name", "< =\"x\"/>", ""},
      {"bad end of opening tag", "<a b=\"1\" ?>", ""},
      {"empty text", "", ""},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(Reparsed(c.message), c.written) << c.label;
  }
}

// The reader consumes all 70 name characters and keeps 63, so the rest is not taken for an
// attribute. The closing name is cut the same way and therefore still matches.
TEST(XmlElementParse, CutsLongNamesAndTexts) {
  std::string name(70, 'n');
  std::string text(300, 't');
  auto element = XmlElement::Parse("<" + name + " " + name + "=\"v\">" + text + "</" + name + ">");
  ASSERT_TRUE(element);
  EXPECT_EQ(element->GetName(), std::string(63, 'n'));
  EXPECT_EQ(element->GetText(), std::string(255, 't'));
  ASSERT_TRUE(element->GetAttribute(std::string(63, 'n')));
}

// The scan steps over a doubled quote and keeps both characters. The w value shows that an empty
// quoted value read from a message stays present, whereas SetAttribute with an empty value removes
// the attribute.
TEST(XmlElementParse, DoubledQuoteReadsAsFourCharacters) {
  auto element = XmlElement::Parse("<a v=\"a\"\"b\" w=\"\"/>");
  ASSERT_TRUE(element);
  const std::string *value = element->GetAttribute("v");
  ASSERT_TRUE(value);
  EXPECT_EQ(*value, "a\"\"b");
  ASSERT_TRUE(element->GetAttribute("w"));
  EXPECT_EQ(*element->GetAttribute("w"), "");
}

// The closing name is read whole before it is compared, so "Crossed" does not pass as "Cross". The
// element then stands with the attributes and legs already read.
TEST(XmlElementParse, MismatchedClosingTagKeepsWhatWasRead) {
  auto element = XmlElement::Parse("<Cross Id=\"7\" Side=\"B\"><Leg Qty=\"100\"/><Leg Qty=\"200\"/></Crossed>");
  ASSERT_TRUE(element);
  EXPECT_EQ(*element->GetAttribute("Id"), "7");
  EXPECT_EQ(*element->GetAttribute("Side"), "B");
  ASSERT_EQ(element->CountChildren("Leg"), 2u);
  EXPECT_EQ(*element->FindNthChild("Leg", 1)->GetAttribute("Qty"), "200");
}

// The closing tag names r, so a does not consume it: a ends at offset 10 with its child b, and r
// takes the four characters of "</r>", giving 14. The tail element is not read.
TEST(XmlElementParse, UnclosedChildLeavesTheParentsClosingTagToTheParent) {
  size_t end = 0;
  auto element = XmlElement::Parse("<r><a><b/></r><tail/>", &end);
  ASSERT_TRUE(element);
  ASSERT_TRUE(element->FindNthChild("a", 0));
  EXPECT_TRUE(element->FindNthChild("a", 0)->HasChild("b"));
  EXPECT_EQ(end, 14u);
}

// The offset counts from the start of the message, leading blanks included: 2 + 3 + 4 + 1 + 5 =
// 15. The blank inside "</r >" is allowed.
TEST(XmlElementParse, ReportsTheEndOfTheElement) {
  const std::string message = "  <r><c/>\n</r >next";
  size_t end = 0;
  ASSERT_TRUE(XmlElement::Parse(message, &end));
  EXPECT_EQ(message.substr(end), "next");

  size_t untouched = 99;
  EXPECT_FALSE(XmlElement::Parse("no element", &untouched));
  EXPECT_EQ(untouched, 99u);
}

TEST(XmlElementParse, TextEndsAtNulByte) {
  // The explicit length of 6 carries the NUL and the byte 0xff into the string; a plain literal
  // would stop at the NUL. Parse cuts there before its 7-bit check, so the last byte does no harm.
  const std::string message("<a/>\0\xff", 6);
  EXPECT_TRUE(XmlElement::Parse(message));
}

// The innermost element sits at exactly the given level: 3 levels give two "<e>" around it.
std::string Nested(int levels, const std::string &innermost) {
  std::string message;
  for (int i = 0; i < levels - 1; ++i)
    message += "<e>";
  message += innermost;
  for (int i = 0; i < levels - 1; ++i)
    message += "</e>";
  return message;
}

// A childless element counts as 1, the same way kMaxDepth counts, so the two can be compared
// directly.
int Depth(const XmlElement &element) {
  int deepest = 0;
  for (const auto &child : element.GetChildren())
    deepest = std::max(deepest, Depth(*child));
  return deepest + 1;
}

// Level 64 is accepted and level 65 refuses the whole message, not just the deep part, because the
// too-deep result is passed up through every parent. The limit is tested before the content is
// read, so an empty leaf and one with text are treated alike.
TEST(XmlElementParse, RefusesNestingBeyondTheLimit) {
  auto deepest = XmlElement::Parse(Nested(XmlElement::kMaxDepth, "<leaf/>"));
  ASSERT_TRUE(deepest);
  EXPECT_EQ(Depth(*deepest), XmlElement::kMaxDepth);

  EXPECT_FALSE(XmlElement::Parse(Nested(XmlElement::kMaxDepth + 1, "<leaf/>")));
  EXPECT_FALSE(XmlElement::Parse(Nested(XmlElement::kMaxDepth + 1, "<leaf>text</leaf>")));
  // A hostile message must be refused, not run the stack out.
  EXPECT_FALSE(XmlElement::Parse(Nested(200000, "<leaf/>")));
  // Without closing tags the refusal must come on the way down, at level 65, so the recursion
  // never reaches the remaining tags.
  std::string unclosed;
  for (int i = 0; i < 200000; ++i)
    unclosed += "<e>";
  EXPECT_FALSE(XmlElement::Parse(unclosed));
}

// The end of the opening tag is checked before the depth. "<leaf ?>" at level 65 therefore counts
// as no element and just ends the children of level 64.
TEST(XmlElementParse, UnreadableTagPastTheLimitIsNoLevel) {
  // What lies past the limit is no element at all, so the tree stays within it.
  auto element = XmlElement::Parse(Nested(XmlElement::kMaxDepth + 1, "<leaf ?>"));
  ASSERT_TRUE(element);
  EXPECT_EQ(Depth(*element), XmlElement::kMaxDepth);
}

TEST(XmlElementWrite, IndentsChildrenAndEscapesText) {
  XmlElement message("Alloc");
  message.SetAttribute("Id", "A\"1");
  message.SetAttribute("Acct", "X");
  message.SetText("a<b>c");
  message.AddChild("Item")->SetAttribute("Qty", "5");
  XmlElement *second = message.AddChild("Item");
  second->SetText("t");
  second->AddChild("Sub");
  // The closing tag of Alloc follows its last child directly because depth 0 has no indent, while
  // Item at depth 1 puts its closing tag on its own line.
  EXPECT_EQ(message.ToString(), "<Alloc Acct=\"X\" Id=\"A&quot;1\">a[b]c"
                                "\n\t<Item Qty=\"5\" />"
                                "\n\t<Item>t\n\t\t<Sub />\n\t</Item>"
                                "</Alloc>");
  EXPECT_EQ(XmlElement("e").ToString(2), "\n\t\t<e />");
}

TEST(XmlElementWrite, NestedElementSurvivesARoundTrip) {
  XmlElement root("Strategy");
  root.SetAttribute("Name", "VWAP");
  root.SetAttribute("Start", "09:30:00");
  XmlElement *params = root.AddChild("Params");
  for (int i = 0; i < 3; ++i) {
    XmlElement *param = params->AddChild("Param");
    param->SetAttribute("Key", FormatShort("K%d", i));
    param->SetText(FormatShort("value %d", i * 10));
  }
  params->AddChild("Limits")->AddChild("Max")->SetAttribute("Qty", "1000");
  // Escaping cannot be undone: '>' is written as ']' and reads back as ']'. The test therefore
  // compares the written forms, not the texts first set.
  root.AddChild("Note")->SetText("x > y");

  const std::string written = root.ToString();
  auto parsed = XmlElement::Parse(written);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->ToString(), written);
  EXPECT_EQ(parsed->FindNthChild("Params", 0)->FindNthChild("Param", 2)->GetText(), "value 20");
  EXPECT_EQ(parsed->FindNthChild("Note", 0)->GetText(), "x ] y");
}

// "&quot" without its semicolon is not an entity and must come back unchanged, and angle brackets
// inside a value are not escaped. Z sorts after Text, so reading it proves that the value before
// it ended at the right quote.
TEST(XmlElementWrite, QuotesInValuesReadBack) {
  const std::vector<std::string> values = {"\"", "a\"b", "\"\"", "say \"hi\" <now>", "&\"", "&quot", "x=\"1\" y"};
  for (const auto &value : values) {
    XmlElement element("Note");
    element.SetAttribute("Text", value);
    element.SetAttribute("Z", "after");
    auto parsed = XmlElement::Parse(element.ToString());
    ASSERT_TRUE(parsed) << value;
    ASSERT_TRUE(parsed->GetAttribute("Text")) << value;
    EXPECT_EQ(*parsed->GetAttribute("Text"), value);
    ASSERT_TRUE(parsed->GetAttribute("Z")) << value;
    EXPECT_EQ(*parsed->GetAttribute("Z"), "after") << value;
  }
  // The split messages carry the same opening tag.
  XmlElement alloc("Alloc");
  alloc.SetAttribute("Id", "A\"1");
  alloc.AddChild("Account");
  std::vector<std::string> chunks;
  // One part alone carries no Append marker.
  ASSERT_EQ(SplitXmlIntoChunks(alloc, chunks), 1u);
  EXPECT_EQ(chunks[0], "<Alloc Id=\"A&quot;1\">\n\t<Account /></Alloc>");
}

// Were the layout before Sub kept as text, "t" would read back as "t" plus a line break and a tab,
// and each rewrite would add another pair.
TEST(XmlElementWrite, TextBeforeChildrenKeepsItsShapeOverRewrites) {
  XmlElement root("Item");
  root.SetText("t");
  root.AddChild("Sub")->SetText("s");
  std::string written = root.ToString();
  for (int i = 0; i < 3; ++i) {
    auto parsed = XmlElement::Parse(written);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->GetText(), "t");
    EXPECT_EQ(parsed->ToString(), written);
    written = parsed->ToString();
  }
}

TEST(XmlElementWrite, AValidFileReadsAndWritesBackByteForByte) {
  // As the station writes it: nested children under texts, tabs, quotes as
  // entities, other entities and brackets as written.
  const std::string file = "<Strategy Name=\"VWAP &quot;A&quot;\" Note=\"R&amp;D\" Start=\"09:30:00\">header"
                           "\n\t<Params>p"
                           "\n\t\t<Param Key=\"K0\">value 0</Param>"
                           "\n\t\t<Param Key=\"K1\">value [10]</Param>"
                           "\n\t\t<Limits>"
                           "\n\t\t\t<Max Qty=\"1000\" />"
                           "\n\t\t</Limits>"
                           "\n\t</Params>"
                           "\n\t<Note>x ] y &amp; z</Note>"
                           "\n\t<Empty />"
                           "</Strategy>";
  // Byte equality also needs the attributes of the file in sorted order, as Name, Note, Start are
  // here; another order would parse but be written back sorted.
  auto parsed = XmlElement::Parse(file);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(*parsed->GetAttribute("Name"), "VWAP \"A\"");
  EXPECT_EQ(parsed->GetText(), "header");
  EXPECT_EQ(parsed->FindNthChild("Params", 0)->GetText(), "p");
  EXPECT_EQ(parsed->ToString(), file);
}

TEST(XmlElementAccess, SetAttributeWithEmptyValueRemovesIt) {
  XmlElement element("a");
  element.SetAttribute("k", "v");
  element.SetAttribute("k", "w");
  ASSERT_TRUE(element.GetAttribute("k"));
  EXPECT_EQ(*element.GetAttribute("k"), "w");
  element.SetAttribute("k", "");
  EXPECT_EQ(element.GetAttribute("k"), nullptr);

  // The null pointer overload turns null into an empty view, so it takes the same removal path.
  element.SetAttribute("n", "v");
  element.SetAttribute("n", static_cast<const char *>(nullptr));
  EXPECT_EQ(element.GetAttribute("n"), nullptr);
  EXPECT_TRUE(element.GetAttributes().empty());
}

// Names are compared with case. Children are held by pointer, so first stays valid when a later
// child makes the vector grow.
TEST(XmlElementAccess, ChildLookupsByNameAndIndex) {
  XmlElement element("r");
  XmlElement *first = element.AddChild("Acct");
  element.AddChild("Other");
  EXPECT_EQ(element.FindOrAddChild("Acct"), first);
  EXPECT_EQ(element.FindNthChild("acct", 0), nullptr);

  // Only index 0 exists, so a new child is appended, and here it does land at index 1.
  XmlElement *second = element.FindOrAddChild("Acct", 1);
  ASSERT_NE(second, first);
  EXPECT_EQ(element.CountChildren("Acct"), 2u);
  EXPECT_EQ(element.GetChildren().back().get(), second);
  EXPECT_EQ(element.FindNthChild("Acct", 1), second);
  EXPECT_EQ(element.FindNthChild("Acct", 2), nullptr);
  EXPECT_TRUE(element.HasChild("Other"));
  EXPECT_FALSE(element.HasChild("Missing"));
}

TEST(XmlText, EscapeAndShortFormats) {
  EXPECT_EQ(XmlEscapeText("<a> b <<>>"), "[a] b [[]]");
  EXPECT_EQ(FormatShort("%ld", 123456789L), "123456789");
  EXPECT_EQ(FormatShort("%.2f", 1.5), "1.50");
  // The buffer of 32 leaves room for 31 characters and the terminator; longer output is cut.
  EXPECT_EQ(FormatShort("%s", std::string(40, 'x').c_str()), std::string(31, 'x'));
}

// An allocation with account children of exactly the given written length.
XmlElement Allocation(int accounts, size_t child_length, const std::string &text) {
  XmlElement element("Allocation");
  element.SetAttribute("Id", "ALC1");
  element.SetAttribute("Symbol", "IBM");
  element.SetText(text);
  // The frame is 21 characters, so a child length of 100 leaves 79 for the value. The length must
  // not be below the frame, or the unsigned subtraction wraps.
  const size_t frame = std::string("\n\t<Account Data=\"\" />").size();
  for (int i = 0; i < accounts; ++i) {
    std::string value = FormatShort("%04d", i);
    value.resize(child_length - frame, '.');
    element.AddChild("Account")->SetAttribute("Data", value);
  }
  return element;
}

TEST(XmlSplit, LongAllocationGoesOutInNumberedParts) {
  XmlElement element = Allocation(300, 100, "header");
  std::vector<std::string> chunks;
  // The opening tag takes 34 characters, the marker budget 17, the closing tag 13 and the text 6.
  // That leaves 9729 in the first part and 9735 in later ones, 97 children of 100 each, so 300
  // children split as 97, 97, 97 and 9.
  ASSERT_EQ(SplitXmlIntoChunks(element, chunks), 4u);
  ASSERT_EQ(chunks.size(), 4u);

  std::string children;
  for (size_t i = 0; i < chunks.size(); ++i) {
    const std::string &chunk = chunks[i];
    const std::string head = "<Allocation Id=\"ALC1\" Symbol=\"IBM\"" + FormatShort(" Append=\"%zuOF4\">", i + 1);
    ASSERT_EQ(chunk.rfind(head, 0), 0u) << chunk.substr(0, 60);
    EXPECT_LE(chunk.size(), kXmlChunkLimit);
    EXPECT_EQ(chunk.substr(chunk.size() - 13), "</Allocation>");
    std::string body = chunk.substr(head.size(), chunk.size() - head.size() - 13);
    if (i == 0) {
      ASSERT_EQ(body.rfind("header\n\t<Account", 0), 0u);
      // Dropping the 6 characters of "header" leaves children only, so the joined bodies can show
      // that none was lost, repeated or moved.
      body.erase(0, 6);
    } else {
      EXPECT_EQ(body.rfind("\n\t<Account", 0), 0u);
    }
    children += body;
  }
  std::string expected;
  for (const auto &child : element.GetChildren())
    expected += child->ToString(1);
  EXPECT_EQ(children, expected);
}

// Both calls share one vector, which shows that messages are appended after those already there.
TEST(XmlSplit, ShortElementsGoOutWhole) {
  std::vector<std::string> chunks;
  XmlElement element = Allocation(3, 40, "t");
  EXPECT_EQ(SplitXmlIntoChunks(element, chunks), 1u);
  XmlElement empty("Ping");
  empty.SetAttribute("Seq", "1");
  EXPECT_EQ(SplitXmlIntoChunks(empty, chunks), 1u);
  ASSERT_EQ(chunks.size(), 2u);
  EXPECT_EQ(chunks[0], element.ToString());
  EXPECT_EQ(chunks[1], "<Ping Seq=\"1\" />");
}

TEST(XmlSplit, RefusesWhenTheFixedPartsDoNotFit) {
  std::vector<std::string> chunks;
  XmlElement empty("Big");
  empty.SetAttribute("v", std::string(kXmlChunkLimit, 'x'));
  EXPECT_EQ(SplitXmlIntoChunks(empty, chunks), 0u);

  // Opening tag and marker fit; adding the closing tag does not.
  XmlElement with_child = Allocation(2, 40, "");
  const size_t unpadded = with_child.OpeningTag().size() + std::string(" Pad=\"\"").size();
  // The padded opening tag is 9799 - 17 - 5 = 9777 long. With the marker budget that makes 9794,
  // which fits; the 13 of the closing tag bring it to 9807, which does not.
  with_child.SetAttribute("Pad", std::string(kXmlChunkLimit - 17 - 5 - unpadded, 'x'));
  EXPECT_EQ(SplitXmlIntoChunks(with_child, chunks), 0u);
  EXPECT_TRUE(chunks.empty());
}

// The long child does not fit behind the text, so the text goes out first by itself; the small
// child does not fit behind the long one, which makes three parts.
TEST(XmlSplit, OversizedChildGoesOutAlone) {
  XmlElement element = Allocation(1, 12000, "text");
  element.AddChild("Account")->SetAttribute("Data", "small");
  std::vector<std::string> chunks;
  ASSERT_EQ(SplitXmlIntoChunks(element, chunks), 3u);
  EXPECT_EQ(chunks[0], "<Allocation Id=\"ALC1\" Symbol=\"IBM\" Append=\"1OF3\">text</Allocation>");
  EXPECT_GT(chunks[1].size(), kXmlChunkLimit);
  EXPECT_NE(chunks[2].find("Data=\"small\""), std::string::npos);
}

} // namespace
} // namespace dov
