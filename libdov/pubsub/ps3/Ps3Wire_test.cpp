/*
 * Checks the generation 3 wire functions by fixed examples, pairing builders with their parsers
 * where both exist. The cases concentrate on limits and refusals, so they also document which
 * inputs are dropped. No socket or session is needed, because the functions work on plain strings.
 */
#include "libdov/pubsub/ps3/Ps3Wire.h"

#include <gtest/gtest.h>

#include "libdov/pubsub/common/BinaryMessage.h"

namespace dov::ps3wire {
namespace {

TEST(Ps3WireTest, OptionFormsAreNeverServed) {
  for (const char *name : {"", "IBM PUT 100", "IBM_PUT_100", "X CALL Y", "A_CALL_B"})
    EXPECT_TRUE(IsOptionTopicName(name)) << name;
  // These hold the words without a matching delimiter on both sides: "XPUT Y" has the space after
  // PUT but none before it.
  for (const char *name : {"IBM", "PUTNAM", "CALLAWAY", "XPUT Y", "MSFT-T"})
    EXPECT_FALSE(IsOptionTopicName(name)) << name;
}

TEST(Ps3WireTest, QueryLinesParseOnlyWholeNumbers) {
  QueryLine q;
  // 4294967295 is the largest 32-bit mask; the list below has the value one higher, which must
  // fail.
  ASSERT_TRUE(ParseQuery("~~Query IBM,4294967295", false, q));
  EXPECT_EQ("IBM", q.topic);
  EXPECT_EQ(4294967295u, q.mask);
  ASSERT_TRUE(ParseQuery("~~Query !Quotes!*,4,250", true, q));
  EXPECT_EQ(250, q.cost);
  struct Bad {
    const char *line;
    bool want_cost;
  };
  // In order: zero mask, no mask, empty topic, sign, mask over 32 bits, unwanted cost, missing
  // cost, zero cost, cost above 32767, cost that is no number.
  const Bad bad[] = {
      {"~~Query IBM,0", false},          {"~~Query IBM", false},     {"~~Query ,4", false},   {"~~Query IBM,-4", false},
      {"~~Query IBM,4294967296", false}, {"~~Query IBM,4,5", false}, {"~~Query IBM,4", true}, {"~~Query IBM,4,0", true},
      {"~~Query IBM,4,40000", true},     {"~~Query IBM,4,x", true},
  };
  for (const Bad &b : bad)
    EXPECT_FALSE(ParseQuery(b.line, b.want_cost, q)) << b.line;
  // At most 127 bytes after the prefix.
  EXPECT_TRUE(ParseQuery("~~Query " + std::string(125, 'A') + ",1", false, q));
  // 126 letters and ",1" make 128 bytes, one too many; the line before has exactly 127.
  EXPECT_FALSE(ParseQuery("~~Query " + std::string(126, 'A') + ",1", false, q));
  EXPECT_EQ("~~Query IBM,5,9000", FormatQueryAnswer("IBM", 5, 12000));
}

TEST(Ps3WireTest, LogonMessageLayoutAndLimit) {
  const std::string letters(72, 'A');
  const std::string id = "qelID={An=Tarv3Client|Au=jdoe|Br=B1|}\r\n";
  const std::string v2 = BuildLogonMessage(letters, id, true);
  // 100 bytes of prefix and letters, then the identity, then a zero byte and the four-byte marker.
  ASSERT_EQ(100 + id.size() + 5, v2.size());
  EXPECT_EQ(0, v2.compare(0, 28, "~~CONNECTION_AUTHENTICATION "));
  EXPECT_EQ(id, v2.substr(100, id.size()));
  EXPECT_TRUE(IsVersion2Logon(v2));
  EXPECT_FALSE(IsVersion2Logon(BuildLogonMessage(letters, id, false)));
  // One byte over the identity limit here, one letter short in the next check; both give an empty
  // string instead of a cut message.
  EXPECT_TRUE(BuildLogonMessage(letters, std::string(301, 'x'), true).empty());
  EXPECT_TRUE(BuildLogonMessage(std::string(71, 'A'), id, true).empty());
}

TEST(Ps3WireTest, ResponseBlockRoundTrips) {
  std::string user, digest, id;
  // The digest consists of zero bytes to show that the counted strings do not end at a zero.
  ASSERT_TRUE(ParseLogonResponse(BuildLogonResponse("jdoe", std::string(16, '\0'), "qelID={}\r\n"), user, digest, id));
  EXPECT_EQ("jdoe", user);
  EXPECT_EQ(16u, digest.size());
  // An empty digest makes the block unreadable for the parser.
  EXPECT_FALSE(ParseLogonResponse(BuildLogonResponse("jdoe", "", "x"), user, digest, id));
}

TEST(Ps3WireTest, IdentityRules) {
  const ClientIdentity old = ParseIdentityText("qelID={An=ZaderEzaroz3|Au=QEL2000|Vfn=QEL.EXE|Vpn=QEL|Vp=8.1|}\r\n");
  EXPECT_TRUE(old.structured);
  EXPECT_TRUE(IsRefusedIdentity(old));
  // Vfn alone matches the refusal rule here; the other fields differ or are absent, so the
  // identity is let through.
  const ClientIdentity ok = ParseIdentityText("qelID={An=X|Au=jdoe|Vfn=QEL.EXE|Vp=10.7|Br=|}\r\n");
  EXPECT_FALSE(IsRefusedIdentity(ok));
  EXPECT_EQ("jdoe", ok.Au);
  EXPECT_FALSE(ParseIdentityText("hello").structured);

  struct Version {
    const char *text;
    bool at_least;
  };
  const Version versions[] = {{"10.6", false}, {"10.7", true}, {"11.0", true},
                              {"12", true},    {"9.9", false}, {"10..1", true}};
  for (const Version &v : versions)
    EXPECT_EQ(v.at_least, IsClientVersionAtLeast10_7(v.text)) << v.text;
}

TEST(Ps3WireTest, SessionFieldsAndRecord) {
  const std::string text = AddSessionFields("qelID={An=X|Au=jdoe|}\r\n", "HOST(12)", 7);
  EXPECT_EQ("qelID={An=X|Au=jdoe|Sn=HOST(12)|Si=7|}\r\n", text);
  // The second call finds "|Si=" and returns the text unchanged, so the first server name and
  // number stay.
  EXPECT_EQ(text, AddSessionFields(text, "OTHER", 9));

  EXPECT_EQ("PS", QuoteFeedLetters(18, false));
  EXPECT_EQ("qelID={An=X|Au=jdoe|Sn=HOST(12)|Si=7|QF=PS|STi=18|RHn=peer|}\r\n",
            BuildSessionRecord(text, 18, false, "peer", false, 0, 0, 0));
  // Mask 0 with the flag set leaves "J" as the sole letter, and 9, 30, 5 are padded to 093005.
  EXPECT_EQ("qelID={QF=J|STi=0|RHn=h|Lmdt=093005|}\r\n",
            BuildSessionRecord("qelID={}\r\n", 0, true, "h", true, 9, 30, 5));
  EXPECT_TRUE(BuildSessionRecord("no brace", 1, false, "h", false, 0, 0, 0).empty());
}

TEST(Ps3WireTest, RemoteDisconnectIs35Bytes) {
  const std::string m = MakeRemoteDisconnect("Account is already logged on.");
  // 4 bytes of envelope, 2 of count and 29 of text make 35.
  ASSERT_EQ(35u, m.size());
  uint8_t type = 0;
  std::string_view payload;
  ASSERT_TRUE(SplitServerBinary(m, type, payload));
  EXPECT_EQ(kTypeRemoteDisconnect, type);
  EXPECT_EQ(29, payload[1]);
}

} // namespace
} // namespace dov::ps3wire
