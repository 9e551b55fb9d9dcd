/*
 * Checks which rows take a text, in what order, and which rows the table refuses. Takers walks
 * Find to its end as the intake's loop can, and its list is compared either with names written out
 * by hand or with TakersByWholePrefix, which reads the rows directly and knows nothing of the
 * packed heads. The last test also calls the handler of the row it finds, to show that a refused
 * row left nothing behind.
 */
#include "app/document/RouterElementTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"

namespace qel {
namespace {

// The names of the rows that take the text, in the order the intake tries
// them.
std::vector<std::string> Takers(const RouterElementTable &table, std::string_view text) {
  std::vector<std::string> names;
  // Find moves next past each row it returns, which is what ends this loop; a fresh index on each
  // call would return the first row again and again.
  size_t next = 0;
  while (const RouterElementRow *row = table.Find(text, next))
    names.emplace_back(row->name);
  return names;
}

TEST(RouterElementTableTest, RowsTakeTheirTagsInTheOrderAddedIgnoringCase) {
  RouterElementTable table;
  ASSERT_TRUE(table.Add({.prefix = "<Position", .name = "Position"}));
  ASSERT_TRUE(table.Add({.prefix = "<CreditLimit ", .name = "CreditLimit"}));
  ASSERT_TRUE(table.Add({.prefix = "<CreditLimitControlOverride ", .name = "Override"}));
  // Accepted although "<Position" is there, since the lengths differ. Being added later, it comes
  // second whenever both take a text.
  ASSERT_TRUE(table.Add({.prefix = "<Pos", .name = "Pos"}));
  struct Case {
    const char *text;
    std::vector<std::string> takers;
  } cases[] = {
      {"<POSITION Acct=1/>", {"Position", "Pos"}}, // the longer row was added first
      {"<creditlimit Acct=1/>", {"CreditLimit"}},
      {"<CreditLimitControlOverride Acct=1/>", {"Override"}}, // no blank after "CreditLimit"
      {"<CreditLimit", {}},                                   // shorter than the tag
      {"<Posture/>", {"Pos"}},
      {"<Unknown/>", {}},
      {"", {}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(Takers(table, c.text), c.takers) << c.text;
}

// The rows that take a text, found by a compare of every row's whole prefix
// (the table's look-up before it compared the first bytes at once).
std::vector<std::string> TakersByWholePrefix(const RouterElementTable &table, std::string_view text) {
  std::vector<std::string> names;
  for (const RouterElementRow &row : table.Rows()) {
    if (RouterElementTable::StartsWithNoCase(text, row.prefix))
      names.emplace_back(row.name);
  }
  return names;
}

// Prefixes shorter than, as long as and longer than the bytes compared at
// once, against texts that differ from them at every place.
TEST(RouterElementTableTest, TheFirstBytesComparedAtOnceTakeWhatTheWholePrefixTakes) {
  RouterElementTable table;
  // The lengths run from 1 to 17 bytes. "<Abcdefg" has exactly eight and is settled by the head
  // alone, while "<Abcdefgh" has nine and needs the compare of the tail as well.
  const char *prefixes[] = {"<",       "<A",     "<Abcdefg", "<Abcdefgh", "<AbcdefgH ",        "<ABCDEFGHIJKLMNOP",
                            "<Spread", "<Cross", "<CUSTCHG", "<DovFix ",  "\xc3\xa9t\xc3\xa9", "Z",
                            "<Q<e[l]@"};
  for (const char *prefix : prefixes)
    ASSERT_TRUE(table.Add({.prefix = prefix, .name = prefix}));
  // Some texts sit at the edges of the folding. The bytes c3 89 and c3 a9 are one accented letter
  // in two cases and must stay different, and '{' is '[' plus 0x20, the same distance as between
  // 'A' and 'a', yet must not match it. The text with a zero byte is built with its length, as the
  // constructor would otherwise stop at that byte.
  std::vector<std::string> texts = {"",
                                    "<",
                                    "<a",
                                    "<A",
                                    "<B",
                                    "<abcdefg",
                                    "<ABCDEFG",
                                    "<abcdefgh",
                                    "<abcdefgh ",
                                    "<abcdefgh  x",
                                    "<abcdefghijklmnop",
                                    "<ABCDEFGHIJKLMNOQ",
                                    "<abcdefghijklmno",
                                    "<spread x",
                                    "<SPREAD",
                                    "<Spre",
                                    "<cross/>",
                                    "<custchg a",
                                    "<DOVFIX 8=FIX",
                                    "<dovfix",
                                    "\xc3\xa9t\xc3\xa9 ok",
                                    "\xc3\x89t\xc3\xa9",
                                    "z",
                                    "Z",
                                    "zz",
                                    "<q<E[L]@",
                                    "<q<e{l]@",
                                    std::string("<A\0bcdefgh", 10),
                                    "[abcdefgh"};
  for (const std::string &text : texts)
    EXPECT_EQ(Takers(table, text), TakersByWholePrefix(table, text)) << text;
  // Every cut of a long text, and every byte changed in turn.
  const std::string whole = "<ABCDEFGHIJKLMNOP rest";
  // The end is included, so the cuts run from the empty text to the whole one.
  for (size_t cut = 0; cut <= whole.size(); ++cut)
    EXPECT_EQ(Takers(table, whole.substr(0, cut)), TakersByWholePrefix(table, whole.substr(0, cut))) << cut;
  for (size_t at = 0; at < whole.size(); ++at) {
    std::string changed = whole;
    // Flipping the lowest bit turns 'A' into '@', just below the folded range, and 'B' into 'C',
    // another letter.
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    EXPECT_EQ(Takers(table, changed), TakersByWholePrefix(table, changed)) << changed;
  }
}

TEST(RouterElementTableTest, ASecondRowForATagIsRefusedAndTheFirstKeepsIt) {
  dov::ScopedBugOut bugOut;
  RouterElementTable table;
  int first = 0;
  int second = 0;
  ASSERT_TRUE(table.Add({.prefix = "<QelNotice", .name = "first", .handler = [&first](const RouterMessage &) {
                           ++first;
                           return true;
                         }}));
  // Differs from the first tag in case only, so it counts as the same tag.
  EXPECT_FALSE(table.Add({.prefix = "<QELNOTICE", .name = "second", .handler = [&second](const RouterMessage &) {
                            ++second;
                            return true;
                          }}));
  EXPECT_FALSE(table.Add({.prefix = "", .name = "no tag"}));
  EXPECT_FALSE(table.Add({.prefix = nullptr, .name = "no tag either"}));
  ASSERT_EQ(table.Rows().size(), 1u);

  dov::RouterMessageHeader header;
  // The message holds the header by reference, so the header must outlive it.
  const RouterMessage message{"<QelNotice/>", "<QelNotice/>", header};
  size_t next = 0;
  const RouterElementRow *row = table.Find(message.copy, next);
  ASSERT_NE(row, nullptr);
  EXPECT_TRUE(row->handler(message));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

} // namespace
} // namespace qel
