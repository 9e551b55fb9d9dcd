#include "libdov/crypto/StreamEncryption.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// A link that records what it delivers; a test may hook each delivery.
class RecordingLink : public CStreamEncryption {
public:
  RecordingLink() = default;
  explicit RecordingLink(KeyWords key) : CStreamEncryption(key) {}

  void OnReceive(const char *frame, size_t length) override {
    EXPECT_EQ(frame[length], '\0');
    frames.emplace_back(frame, length);
    if (on_frame)
      on_frame(frames.back());
  }

  bool Feed(std::string_view bytes) { return DecryptFrames(bytes.data(), bytes.size()); }

  std::vector<std::string> frames;
  std::function<void(const std::string &)> on_frame;
};

std::string Plain(std::string_view payload) {
  std::string frame;
  EXPECT_TRUE(CStreamEncryption::FrameMessage(payload, frame, false));
  return frame;
}

std::string Enciphered(CStreamEncryption &link, std::string_view payload) {
  std::string frame;
  EXPECT_TRUE(link.EncryptFrame(Plain(payload), frame));
  return frame;
}

std::string FromHex(std::string_view hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

class StreamEncryptionTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(3);
    CreateBugFileIfMissing();
    m_sender.EncryptLink("");
    m_receiver.EncryptLink("");
  }
  std::string Log() const { return testkit::ReadAll(GetBugFilePath()); }

  testkit::StationEnv m_env;
  RecordingLink m_sender;
  RecordingLink m_receiver;
};

TEST_F(StreamEncryptionTest, FramesCarryMarkerAndFourDigitTotalLength) {
  std::string frame;
  ASSERT_TRUE(CStreamEncryption::FrameMessage("PING", frame, false));
  EXPECT_EQ(frame, "#$FF0012PING");
  ASSERT_TRUE(CStreamEncryption::FrameMessage("x", frame, true));
  EXPECT_EQ(frame, "#$FE0009x");
  ASSERT_TRUE(CStreamEncryption::FrameMessage(std::string(9991, 'p'), frame, false));
  EXPECT_EQ(frame.substr(0, 8), "#$FF9999");
  frame = "kept";
  EXPECT_FALSE(CStreamEncryption::FrameMessage("", frame, false));
  EXPECT_FALSE(CStreamEncryption::FrameMessage(std::string(9992, 'p'), frame, false));
  EXPECT_EQ(frame, "kept");
}

TEST_F(StreamEncryptionTest, LengthFieldReadsOnlyAsFourDigits) {
  struct Case {
    const char *header;
    size_t length;
  } cases[] = {
      {"#$FF0012", 12}, {"#$FE9999", 9999}, {"#$FF0000", 0}, {"#$FF12ab", 0},
      {"#$FF-012", 0},  {"#$FF 012", 0},    {"#$FF+012", 0}, {"#$FF001", 0},
  };
  for (const auto &c : cases)
    EXPECT_EQ(CStreamEncryption::ReadFrameLength(c.header), c.length) << c.header;
}

TEST_F(StreamEncryptionTest, EncipheredFramesRoundTrip) {
  for (size_t n : {1u, 2u, 100u, 2043u, 2044u, 4000u, 9986u}) {
    const std::string payload(n, static_cast<char>('a' + n % 26));
    const std::string frame = Enciphered(m_sender, payload);
    ASSERT_EQ(frame.size(), n + 5 + 8) << n;
    EXPECT_EQ(frame.substr(0, 4), "#$FE");
    EXPECT_EQ(CStreamEncryption::ReadFrameLength(frame), frame.size());
    EXPECT_NE(frame.substr(8), payload);
    m_receiver.frames.clear();
    ASSERT_TRUE(m_receiver.Feed(frame)) << n;
    EXPECT_THAT(m_receiver.frames, ElementsAre(Plain(payload))) << n;
  }
}

// The router enciphers with the same cipher and key; this frame is what the
// default link key makes of "0\nhello" under the fixed salt.
TEST_F(StreamEncryptionTest, DefaultLinkKeyReadsAFrameFixedInAdvance) {
  RecordingLink fresh;
  std::string payload;
  ASSERT_TRUE(fresh.LinkCipher().Encrypt_Id_3_FixedSalt("0\nhello", payload));
  std::string frame;
  ASSERT_TRUE(CStreamEncryption::FrameMessage(payload, frame, true));
  EXPECT_EQ(frame, "#$FE0020" + FromHex("69af561ac12acd6150a53647"));

  fresh.EncryptLink("");
  ASSERT_TRUE(fresh.Feed(frame));
  EXPECT_THAT(fresh.frames, ElementsAre("#$FF00150\nhello"));
}

TEST_F(StreamEncryptionTest, LinkKeyComesFromTheSettings) {
  ASSERT_TRUE(WriteIniString("Security", "LinkKeyWordA", "0x11111111"));
  RecordingLink configured;
  configured.EncryptLink("");
  const std::string frame = Enciphered(configured, "0\nhello");
  // Under the wrong key the frame reads as noise: now and then that noise
  // passes as a frame, but never as the message.
  m_receiver.frames.clear();
  m_receiver.Feed(frame);
  EXPECT_THAT(m_receiver.frames, Not(Contains(Plain("0\nhello")))) << "default key cannot read it";
  RecordingLink same;
  same.EncryptLink("");
  ASSERT_TRUE(same.Feed(frame));
  EXPECT_THAT(same.frames, ElementsAre(Plain("0\nhello")));
}

TEST_F(StreamEncryptionTest, FramesSplitAtEveryByteBoundaryArriveWholeAndInOrder) {
  const std::vector<std::string> payloads = {"SIGNON RTR1", "1\nfirst message", "PING", std::string(300, 'z')};
  std::string stream;
  std::vector<std::string> expected;
  for (size_t i = 0; i < payloads.size(); ++i) {
    // A plain frame still passes on an encrypted link.
    stream += i == 2 ? Plain(payloads[i]) : Enciphered(m_sender, payloads[i]);
    expected.push_back(Plain(payloads[i]));
  }
  for (size_t cut = 0; cut <= stream.size(); ++cut) {
    RecordingLink link;
    link.EncryptLink("");
    ASSERT_TRUE(link.Feed(stream.substr(0, cut))) << cut;
    ASSERT_TRUE(link.Feed(stream.substr(cut))) << cut;
    ASSERT_THAT(link.frames, ElementsAreArray(expected)) << cut;
    EXPECT_EQ(link.GetBufferedSize(), 0u);
  }
  RecordingLink bytewise;
  bytewise.EncryptLink("");
  for (char c : stream)
    ASSERT_TRUE(bytewise.Feed(std::string_view(&c, 1)));
  EXPECT_THAT(bytewise.frames, ElementsAreArray(expected));
}

// Many frames of every length on one link, cut into reads at random points,
// arrive whole and in order, twice over, and a fresh link reads the same
// stream alike.
TEST_F(StreamEncryptionTest, ManyFramesOfEveryLengthSplitAcrossReadsArriveWhole) {
  std::mt19937 gen(77);
  std::string stream;
  std::vector<std::string> expected;
  for (int i = 0; i < 300; ++i) {
    const size_t n =
        i % 10 == 9 ? 2044 + gen() % (CStreamEncryption::kMaxEncipheredPayloadSize - 2043) : 1 + gen() % 2043;
    std::string payload(n, '\0');
    for (auto &c : payload)
      c = static_cast<char>(gen());
    stream += Enciphered(m_sender, payload);
    expected.push_back(Plain(payload));
  }
  for (int pass = 0; pass < 2; ++pass) {
    RecordingLink &link = m_receiver;
    link.frames.clear();
    for (size_t at = 0; at < stream.size();) {
      const size_t take = std::min<size_t>(stream.size() - at, 1 + gen() % 3000);
      ASSERT_TRUE(link.Feed(std::string_view(stream).substr(at, take))) << at;
      at += take;
    }
    ASSERT_THAT(link.frames, ElementsAreArray(expected)) << "pass " << pass;
    EXPECT_EQ(link.GetBufferedSize(), 0u);
  }
  RecordingLink fresh;
  fresh.EncryptLink("");
  ASSERT_TRUE(fresh.Feed(stream));
  EXPECT_THAT(fresh.frames, ElementsAreArray(expected));
}

TEST_F(StreamEncryptionTest, AFrameOverThreeReadsIsDeliveredOnceAfterTheThird) {
  const std::string frame = Enciphered(m_sender, "1\nsplit three ways");
  ASSERT_TRUE(m_receiver.Feed(frame.substr(0, 3)));
  ASSERT_TRUE(m_receiver.Feed(frame.substr(3, 10)));
  EXPECT_THAT(m_receiver.frames, IsEmpty());
  ASSERT_TRUE(m_receiver.Feed(frame.substr(13)));
  EXPECT_THAT(m_receiver.frames, ElementsAre(Plain("1\nsplit three ways")));
}

TEST_F(StreamEncryptionTest, BadStreamsAreRefused) {
  struct Case {
    const char *what;
    bool encrypted;
    std::string first;  // accepted (true) while the header or frame is incomplete
    std::string second; // refused
  } cases[] = {
      {"enciphered frame on a plain link", false, "", "#$FE0012PING"},
      {"enciphered payload that does not decipher", true, "", "#$FE0014garbag"},
  };
  for (const auto &c : cases) {
    RecordingLink link;
    if (c.encrypted)
      link.EncryptLink("");
    EXPECT_TRUE(link.Feed(c.first)) << c.what;
    EXPECT_FALSE(link.Feed(c.second)) << c.what;
    EXPECT_THAT(link.frames, IsEmpty()) << c.what;
  }
  EXPECT_THAT(Log(), HasSubstr("CStreamEncryption::DecryptFrames() enciphered frame on a plain link, frame length 12"));
}

// Bytes that start no frame (the rest of a message longer than the
// four-digit length can say, a length that is no number) are skipped to the
// next marker: the link keeps its place and takes the next frame.
TEST_F(StreamEncryptionTest, BytesThatStartNoFrameAreSkippedToTheNextFrame) {
  const std::string next = Plain("2\nnext");
  const struct {
    const char *what;
    std::string bytes;
  } cases[] = {
      {"no marker", "XXXX0012abcd"},
      {"length field not a number", "#$FFabcdPING"},
      {"length below the header", "#$FF0005PING"},
      {"rest of an overlong message", std::string(20000, 'x')},
      {"noise ending in a marker's first bytes", "junk#$"},
  };
  for (const auto &c : cases) {
    RecordingLink link;
    // Fed in two reads, so the marker can also arrive cut.
    const std::string stream = c.bytes + next;
    EXPECT_TRUE(link.Feed(std::string_view(stream).substr(0, c.bytes.size() + 1))) << c.what;
    EXPECT_TRUE(link.Feed(std::string_view(stream).substr(c.bytes.size() + 1))) << c.what;
    EXPECT_THAT(link.frames, ElementsAre(next)) << c.what;
  }
  EXPECT_THAT(Log(), HasSubstr("CStreamEncryption::DecryptFrames() bad length field, frame length 5, link not "
                               "encrypted: 10 bytes skipped to the next frame"));
}

TEST_F(StreamEncryptionTest, EmptyFramesPassOrDropByTheirMarker) {
  // An empty plain frame goes on (the session drops it as too short); an
  // empty enciphered one is dropped here.
  ASSERT_TRUE(m_receiver.Feed("#$FF0008#$FE0008" + Plain("PING")));
  EXPECT_THAT(m_receiver.frames, ElementsAre("#$FF0008", Plain("PING")));
}

TEST_F(StreamEncryptionTest, ACorruptedEncipheredFrameIsRefusedAndResetStartsClean) {
  std::string frame = Enciphered(m_sender, "1\nan order");
  frame[12] = static_cast<char>(frame[12] ^ 0x40);
  EXPECT_FALSE(m_receiver.Feed(frame + Plain("PING")));
  EXPECT_THAT(m_receiver.frames, IsEmpty());

  m_receiver.Reset("RTR1");
  EXPECT_FALSE(m_receiver.IsLinkEncrypted());
  EXPECT_EQ(m_receiver.GetBufferedSize(), 0u);
  ASSERT_TRUE(m_receiver.Feed(Plain("SIGNON RTR1")));
  EXPECT_THAT(m_receiver.frames, ElementsAre(Plain("SIGNON RTR1")));
  EXPECT_THAT(Log(), HasSubstr("CStreamEncryption::Reset() RemoteUserID 'RTR1', link was encrypted"));
}

TEST_F(StreamEncryptionTest, RandomBytesNeverCrashTheReceiver) {
  const std::string good = Enciphered(m_sender, "1\nvalid");
  for (uint32_t seed = 0; seed < 300; ++seed) {
    std::mt19937 gen(seed);
    std::string stream = good;
    // Headers that look right over bodies that are not, and plain noise.
    for (int i = 0; i < 6; ++i) {
      std::string junk(gen() % 40, '\0');
      for (auto &c : junk)
        c = static_cast<char>(gen());
      if (gen() % 2) {
        char header[9];
        std::snprintf(header, sizeof header, "%s%04u", gen() % 2 ? "#$FE" : "#$FF",
                      static_cast<unsigned>(junk.size() + 8));
        junk = header + junk;
      }
      stream += junk;
    }
    RecordingLink link;
    link.EncryptLink("");
    size_t at = 0;
    bool ok = true;
    while (ok && at < stream.size()) {
      const size_t n = std::min<size_t>(1 + gen() % 50, stream.size() - at);
      ok = link.Feed(std::string_view(stream).substr(at, n));
      at += n;
    }
    ASSERT_FALSE(link.frames.empty()) << seed;
    EXPECT_EQ(link.frames[0], Plain("1\nvalid")) << seed;
    for (const auto &f : link.frames)
      EXPECT_EQ(f.substr(0, 4), "#$FF") << seed;
  }
}

TEST_F(StreamEncryptionTest, OnlyPayloadsThatFitAnEncipheredFrameCanBeSent) {
  EXPECT_FALSE(CStreamEncryption::FitsEncipheredFrame(0));
  EXPECT_TRUE(CStreamEncryption::FitsEncipheredFrame(1));
  EXPECT_TRUE(CStreamEncryption::FitsEncipheredFrame(9986));
  EXPECT_FALSE(CStreamEncryption::FitsEncipheredFrame(9987));

  RecordingLink plain_link;
  EXPECT_TRUE(plain_link.FitsFrame(9991));
  EXPECT_FALSE(plain_link.FitsFrame(9992));
  EXPECT_FALSE(m_sender.FitsFrame(9987));

  std::string out = "kept";
  ASSERT_TRUE(m_sender.EncryptFrame(Plain(std::string(9986, 'm')), out));
  EXPECT_EQ(out.substr(0, 8), "#$FE9999");
  EXPECT_FALSE(m_sender.EncryptFrame(Plain(std::string(9987, 'm')), out));
  EXPECT_EQ(out.substr(0, 8), "#$FE9999");
}

TEST_F(StreamEncryptionTest, EncryptFrameRefusesFramesItCannotRead) {
  std::string out = "kept";
  struct Case {
    const char *what;
    std::string frame;
  } cases[] = {
      {"empty payload", "#$FF0008"},
      {"header only, bad length", "#$FFxxxx"},
      {"length beyond the bytes given", "#$FF0020short"},
      {"nothing", ""},
  };
  for (const auto &c : cases)
    EXPECT_FALSE(m_sender.EncryptFrame(c.frame, out)) << c.what;
  EXPECT_EQ(out, "kept");
  // Only the length field counts: bytes after it are not enciphered.
  ASSERT_TRUE(m_sender.EncryptFrame(Plain("PING") + "trailing", out));
  ASSERT_TRUE(m_receiver.Feed(out));
  EXPECT_THAT(m_receiver.frames, ElementsAre(Plain("PING")));
}

TEST_F(StreamEncryptionTest, AResetDuringDeliveryDropsTheRestOfThatRead) {
  m_receiver.on_frame = [this](const std::string &) { m_receiver.Reset("RTR1"); };
  ASSERT_TRUE(m_receiver.Feed(Enciphered(m_sender, "CLOSE 5") + Enciphered(m_sender, "1\nlost")));
  EXPECT_THAT(m_receiver.frames, ElementsAre(Plain("CLOSE 5")));
  EXPECT_EQ(m_receiver.GetBufferedSize(), 0u);
}

TEST_F(StreamEncryptionTest, BytesReadDuringDeliveryKeepTheirOrder) {
  const std::string later = Enciphered(m_sender, "3\nthird");
  bool fed = false;
  m_receiver.on_frame = [&](const std::string &) {
    if (fed)
      return;
    fed = true;
    EXPECT_TRUE(m_receiver.Feed(later));
  };
  ASSERT_TRUE(m_receiver.Feed(Enciphered(m_sender, "1\nfirst") + Enciphered(m_sender, "2\nsecond")));
  EXPECT_THAT(m_receiver.frames, ElementsAre(Plain("1\nfirst"), Plain("2\nsecond"), Plain("3\nthird")));
}

TEST_F(StreamEncryptionTest, OnReceiveHandsOnAZeroTerminatedCopy) {
  const char frame[] = {'#', '$', 'F', 'F', '0', '0', '1', '2', 'P', 'I', 'N', 'G', 'X'};
  ASSERT_TRUE(m_receiver.On_Receive(frame, 12));
  EXPECT_THAT(m_receiver.frames, ElementsAre("#$FF0012PING"));
}

TEST_F(StreamEncryptionTest, TheSessionLearnsWhichFramesCameInTheClearOnAnEncryptedLink) {
  std::vector<bool> in_clear;
  m_receiver.on_frame = [&](const std::string &) { in_clear.push_back(m_receiver.FrameArrivedInClear()); };
  ASSERT_TRUE(m_receiver.Feed(Plain("1\nplain") + Enciphered(m_sender, "2\nsealed") + Plain("PING")));
  EXPECT_EQ(in_clear, (std::vector<bool>{true, false, true}));
  EXPECT_FALSE(m_receiver.FrameArrivedInClear()); // only while the frame is handed over

  // A plain link has nothing to tell.
  RecordingLink plain_link;
  plain_link.on_frame = [&](const std::string &) { in_clear.push_back(plain_link.FrameArrivedInClear()); };
  in_clear.clear();
  ASSERT_TRUE(plain_link.Feed(Plain("1\nplain")));
  EXPECT_EQ(in_clear, std::vector<bool>{false});
}

TEST_F(StreamEncryptionTest, LinkDecisionIsLoggedWithThePeer) {
  RecordingLink link;
  EXPECT_FALSE(link.IsLinkEncrypted());
  link.EncryptLink("RTR1");
  EXPECT_TRUE(link.IsLinkEncrypted());
  link.Reset("");
  EXPECT_FALSE(link.IsLinkEncrypted());
  const std::string log = Log();
  EXPECT_THAT(log, HasSubstr("CStreamEncryption::EncryptLink() RemoteUserID 'RTR1'"));
  EXPECT_THAT(log, ::testing::Not(HasSubstr("link was")));
}

} // namespace
} // namespace dov
