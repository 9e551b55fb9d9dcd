/*
 * Checks the stored form of router messages byte for byte, then the numbering and read-back of
 * records. Most tests call the static StoredText and MentionsGoodTillCancelled, which need no
 * store; the last one opens a real file store in a temporary directory and goes through
 * TraceRouterMessage and ReadBack. StoredText is held both against lines written out by hand and
 * against StoredTextAsBefore, a plain second implementation, over generated texts and header
 * values. A change to the header line's layout therefore has to be made in the expected strings
 * and in that second implementation too.
 */
#include "app/orders/appliers/RouterTraceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/DataFileStore.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "libdov/session/RouterClient.h"
#include "tests/testkit/TempDir.h"

namespace qel {
namespace {

// A header whose fields all lie in the clock range, so its line is built digit by digit and not by
// snprintf. The values are small on purpose of padding: hour 9 becomes " 9", minute 5 becomes "05"
// and millisecond 12 becomes "012".
dov::RouterMessageHeader Header() {
  dov::RouterMessageHeader h;
  h.queue_name = "QUE1";
  h.number = 42;
  h.hour = 9;
  h.minute = 5;
  h.second = 7;
  h.millisecond = 12;
  return h;
}

// Kinds 'A', 'K', 'O' and 'R' keep the line whatever the text says; 'X' keeps it only for certain
// tags. The two Allocation rows differ only in the character after the name: the tag includes a
// blank, so "<Allocation/>" is stored bare.
TEST(RouterTraceStoreTest, OrderKindsAndOrderElementsKeepTheRouterHeaderLine) {
  const std::string line = "RTR HDR:  QUE1-42,  9:05:07.012\r\n";
  struct Case {
    const char *text;
    char kind;
    bool withHeader;
  } cases[] = {
      {"ORDER x", 'O', true},        {"ACK", 'K', true},
      {"REPORT", 'R', true},         {"ADMIN", 'A', true},
      {"REJ", 'E', false},           {"<cross a=1/>", 'X', true},
      {"<DOVFIX 35=8/>", 'X', true}, {"<BASKET Id=1/>", 'X', false},
      {"<Allocation/>", 'X', false}, {"<Allocation a/>", 'X', true},
  };
  for (const Case &c : cases) {
    const std::string stored = RouterTraceStore::StoredText(c.text, c.kind, Header());
    EXPECT_EQ(stored, c.withHeader ? line + c.text : std::string(c.text)) << c.text;
  }
}

// Each element tag that keeps the header line, in any case, and texts that
// only begin like one, are shorter than one or are no element.
TEST(RouterTraceStoreTest, EachElementTagKeepsTheHeaderLineInAnyCase) {
  // Tags longer than eight bytes are compared as two overlapping words: "<qelnotice" has ten, so
  // the head covers bytes 0 to 7 and the tail bytes 2 to 9. "<QelNotic" has nine and is turned
  // down by its length before the tail is loaded. "<SPREADSHEET/>" matches because the Spread tag
  // has no closing blank, while "<Custom a/>" shares "<cust" with a tag and differs at the next
  // byte.
  const std::string line = "RTR HDR:  QUE1-42,  9:05:07.012\r\n";
  const struct {
    const char *text;
    bool withHeader;
  } cases[] = {
      {"<QelNotice a/>", true},
      {"<qelnotice", true},
      {"<QELNOTICE", true},
      {"<QelNotic", false},
      {"<DovFix 35=8/>", true},
      {"<dovfix ", true},
      {"<DovFix", false},
      {"<DovFix/>", false},
      {"<DOVFIXX 35=8/>", false},
      {"<ALLOCATION a", true},
      {"<Allocation", false},
      {"<CUSTCHG a/>", true},
      {"<custchg", true},
      {"<CUSTCH", false},
      {"<Spread a/>", true},
      {"<SPREADSHEET/>", true},
      {"<Sprea", false},
      {"<Cross a/>", true},
      {"<CROSS", true},
      {"<Cros", false},
      {"<Custom a/>", false},
      {"<", false},
      {"", false},
      {"QelNotice", false},
      {" <Cross a/>", false},
      {"<<Cross", false},
      {"<Basket a/>", false},
      {"<Quote a/>", false},
  };
  for (const auto &c : cases) {
    const std::string stored = RouterTraceStore::StoredText(c.text, 'X', Header());
    EXPECT_EQ(stored, c.withHeader ? line + c.text : std::string(c.text)) << c.text;
  }
}

// The first four rows stay inside the clock range and take the digit-by-digit path; the last two
// leave it and go through snprintf. The queue name is cut to 15 characters, so "SIXTEEN_CHARS_Q1"
// loses its "1", and it ends at an embedded NUL, so "AB\0CD" gives "AB". Widths are minimums in
// the printed path: millisecond -5 under %03d becomes "-05".
TEST(RouterTraceStoreTest, HeaderLinePadsAndCutsItsFields) {
  struct Case {
    std::string queue;
    int32_t number, hour, minute, second, millisecond;
    std::string line;
  } cases[] = {
      {"QUE1", 0, 0, 0, 0, 0, "RTR HDR:  QUE1-0,  0:00:00.000\r\n"},
      {"Q", -7, 23, 59, 59, 999, "RTR HDR:  Q--7, 23:59:59.999\r\n"},
      {"SIXTEEN_CHARS_Q1", 2147483647, 99, 9, 10, 100, "RTR HDR:  SIXTEEN_CHARS_Q-2147483647, 99:09:10.100\r\n"},
      {std::string("AB\0CD", 5), 1, 1, 2, 3, 4, "RTR HDR:  AB-1,  1:02:03.004\r\n"},
      // Out of their columns: as wide as they need, signs kept.
      {"QUE1", 1, 100, -1, 7, 1000, "RTR HDR:  QUE1-1, 100:-1:07.1000\r\n"},
      {"QUE1", 1, -3, 0, -12, -5, "RTR HDR:  QUE1-1, -3:00:-12.-05\r\n"},
  };
  for (const Case &c : cases) {
    dov::RouterMessageHeader h;
    h.queue_name = c.queue;
    h.number = c.number;
    h.hour = c.hour;
    h.minute = c.minute;
    h.second = c.second;
    h.millisecond = c.millisecond;
    EXPECT_EQ(RouterTraceStore::StoredText("ACK", 'K', h), c.line + "ACK") << c.line;
  }
}

// The stored text as it was made before the tags were compared a word at a
// time and the clock's digits taken from a table: each tag's letters folded
// one by one, and the line printed by its format.
std::string StoredTextAsBefore(std::string_view text, char kind, const dov::RouterMessageHeader &header) {
  const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  const auto startsWith = [&](std::string_view prefix) {
    // Must come before the loop, which indexes text up to the prefix's length.
    if (text.size() < prefix.size())
      return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
      if (fold(text[i]) != fold(prefix[i]))
        return false;
    }
    return true;
  };
  bool keeps = kind == 'A' || kind == 'K' || kind == 'O' || kind == 'R';
  if (kind == 'X' && text.size() >= 2 && text[0] == '<') {
    keeps = startsWith("<QelNotice") || startsWith("<DovFix ") || startsWith("<Allocation ") ||
            startsWith("<CUSTCHG") || startsWith("<Cross") || startsWith("<Spread");
  }
  if (!keeps)
    return std::string(text);
  char line[96];
  // With 32-bit fields the longest line is 88 characters: 15 of queue name, 11 for each of the
  // five numbers and 18 fixed ones. It therefore fits the 96 bytes with its terminator.
  const int written =
      snprintf(line, sizeof line, "RTR HDR:  %.15s-%ld, %2d:%02d:%02d.%03d\r\n", header.queue_name.c_str(),
               static_cast<long>(header.number), header.hour, header.minute, header.second, header.millisecond);
  // snprintf returns the length it wanted to write, even when it had to cut; the cap of 95 leaves
  // out the terminating NUL.
  return std::string(line, static_cast<size_t>(std::min<int>(written, sizeof line - 1))) + std::string(text);
}

// Every kind and tag, texts that differ from a tag at each of its places or
// end inside it, and header values at the ends of their columns and beyond:
// the same bytes as before.
TEST(RouterTraceStoreTest, StoredTextIsTheSameBytesAsBefore) {
  // Some of these guard the case bit. In "<DovFix\0 " a NUL stands where the tag has its blank:
  // setting 0x20 at that place would turn it into a blank and match, so the bit may be set only at
  // letters. In "<\xc4ovFix " the byte is 'D' with its high bit set, which must survive the
  // folding and fail the comparison.
  std::vector<std::string> texts = {"",
                                    "<",
                                    "<<",
                                    "x",
                                    "ORDER",
                                    "<DovFix/>",
                                    "<dovfix\t35=8",
                                    "<DOVFIX 35=8/>",
                                    "<Allocation\n",
                                    "<ALLOCATION  ",
                                    "<CustChg",
                                    "<CROSSING",
                                    "<spread",
                                    "<QelNoticeX",
                                    "<qelnotic",
                                    std::string("<DovFix\0 ", 9),
                                    "<\xc4ovFix ",
                                    "<dovfix \xff"};
  // For "<Cross" the whole text is the 11 characters "<Cross rest", which gives 12 cuts, from
  // empty to complete, and 44 changed texts. Cuts below eight bytes exercise the byte-by-byte
  // load, longer ones the eight-byte load.
  for (const char *tag : {"<QelNotice", "<DovFix ", "<Allocation ", "<CUSTCHG", "<Cross", "<Spread"}) {
    const std::string whole = std::string(tag) + " rest";
    for (size_t cut = 0; cut <= whole.size(); ++cut)
      texts.push_back(whole.substr(0, cut));
    for (size_t at = 0; at < whole.size(); ++at) {
      // 0x20 swaps the case of a letter, which must still match, but spoils '<' or a blank, which
      // must not. The other three bits alter the character itself: its lowest bit, the bit that
      // sets letters apart from control codes and digits, and the high bit.
      for (const char flip : {'\x20', '\x01', '\x40', '\x80'}) {
        std::string changed = whole;
        changed[at] = static_cast<char>(changed[at] ^ flip);
        texts.push_back(changed);
      }
    }
  }
  // The first four keep the line by kind alone and 'X' depends on the tag; the rest, zero
  // included, must leave even a matching tag's text bare.
  const char kinds[] = {'A', 'K', 'O', 'R', 'X', 'E', 'L', 't', 0};
  for (const std::string &text : texts) {
    for (const char kind : kinds) {
      EXPECT_EQ(RouterTraceStore::StoredText(text, kind, Header()), StoredTextAsBefore(text, kind, Header()))
          << kind << " " << text;
    }
  }
  // Rows with an hour, minute or second outside 0 to 99, or a millisecond outside 0 to 999, cross
  // into the snprintf path, one field at a time so that each bound is tested. The lowest 32-bit
  // number is written as a subtraction because 2147483648 does not fit an int.
  struct Values {
    int32_t number, hour, minute, second, millisecond;
  } values[] = {{0, 0, 0, 0, 0},
                {42, 9, 5, 7, 12},
                {-1, 10, 10, 10, 100},
                {2147483647, 23, 59, 59, 999},
                {-2147483647 - 1, 99, 99, 99, 999},
                {7, 100, 0, 0, 0},
                {7, -1, 0, 0, 0},
                {7, 9, 100, 0, 0},
                {7, 9, 0, -1, 0},
                {7, 9, 0, 0, 1000},
                {7, 9, 0, 0, -1},
                {123456, 1, 2, 3, 4},
                {99999, 9, 9, 9, 9},
                {100000, 0, 1, 10, 99},
                {5, 19, 50, 9, 90}};
  // Lengths 15, 16 and 40 lie at and beyond the cut; the empty name leaves the '-' directly after
  // the two blanks.
  const std::string queues[] = {"",
                                "Q",
                                "QUE1",
                                "ORDERS",
                                std::string(15, 'Q'),
                                std::string(16, 'R'),
                                std::string(40, 'S'),
                                std::string("AB\0CD", 5),
                                "\xff\x80 -"};
  for (const std::string &queue : queues) {
    for (const Values &v : values) {
      dov::RouterMessageHeader h;
      h.queue_name = queue;
      h.number = v.number;
      h.hour = v.hour;
      h.minute = v.minute;
      h.second = v.second;
      h.millisecond = v.millisecond;
      // One text keeps the line by its kind, the other by its tag.
      for (const char *text : {"ACK", "<DovFix 35=8/>"}) {
        const char kind = text[0] == '<' ? 'X' : 'K';
        EXPECT_EQ(RouterTraceStore::StoredText(text, kind, h), StoredTextAsBefore(text, kind, h))
            << queue << " " << v.number << " " << v.hour << ":" << v.minute << ":" << v.second << "." << v.millisecond;
      }
    }
  }
}

// Each "GTC" is tried in turn. In "GTCX GTC" the first is followed by 'X' and the second by
// nothing, so neither counts. In "GTCGTC " the search goes on one character after the first hit,
// finds the second at 3 and accepts it for the blank at 6.
TEST(RouterTraceStoreTest, GoodTillCancelledNeedsABlankOrLineEndAfterIt) {
  struct Case {
    const char *text;
    bool gtc;
  } cases[] = {{"BUY 100 GTC LMT", true}, {"GTC\r\n", true}, {"GTC\n", true},        {"GTCX GTC", false},
               {"ends GTC", false},       {"GTCGTC ", true}, {"no such word", false}};
  for (const Case &c : cases)
    EXPECT_EQ(RouterTraceStore::MentionsGoodTillCancelled(c.text), c.gtc) << c.text;
}

// The refused calls come first: they return before a number is taken, so the first stored record
// still gets 0.
TEST(RouterTraceStoreTest, RecordsAreNumberedAndReadBack) {
  dov::ScopedBugOut bugOut;
  testkit::TempDir dir(true);
  CDataFileStore files;
  ASSERT_TRUE(files.IsOpen() || files.Open());
  RouterTraceStore store(&files);
  const dov::RouterMessageHeader header = Header();
  EXPECT_EQ(store.TraceRouterMessage("ACK", 'K', &header), nullptr); // storing is off
  store.SetEnabled(true);
  EXPECT_EQ(store.TraceRouterMessage("ACK", 'K', nullptr), nullptr);
  const auto first = store.TraceRouterMessage("BUY 1 GTC\n", 'O', &header);
  // This tag keeps no header line, so the text reads back exactly as it was given.
  const auto second = store.TraceRouterMessage("<Ignores/>", 'X', &header);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(*first, (RouterTraceRecord{0, 'O', true}));
  EXPECT_EQ(*second, (RouterTraceRecord{1, 'X', false}));
  EXPECT_EQ(store.ReadBack(1), "<Ignores/>");
  // Number 7 was not given out, and a failed read yields an empty string.
  EXPECT_EQ(store.ReadBack(7), "");

  // Enabling is not enough without a store behind it.
  RouterTraceStore none(nullptr);
  none.SetEnabled(true);
  EXPECT_EQ(none.TraceRouterMessage("ACK", 'K', &header), nullptr);
}

} // namespace
} // namespace qel
