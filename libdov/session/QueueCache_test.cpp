#include "libdov/session/QueueCache.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace dov {
namespace {

using ::testing::HasSubstr;

class QueueCacheTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetBugOutTraceLevel(4);
    CreateBugFileIfMissing();
  }
  std::string Log() { return testkit::ReadAll(GetBugFilePath()); }
  static void Fill(QueueCache &journal, int count) {
    for (int i = 1; i <= count; ++i) {
      const std::string msg = "Q S " + std::to_string(i) + " A 031226 093000\nbody " + std::to_string(i);
      ASSERT_EQ(journal.Append(msg.data(), static_cast<int>(msg.size())), i);
    }
  }
  static std::vector<std::string> ReadAllMessages(QueueCache &journal) {
    std::vector<std::string> out;
    std::string msg;
    while (!journal.AtEnd()) {
      const int n = journal.Read(msg);
      if (n <= 0)
        break;
      out.push_back(msg);
    }
    return out;
  }
  int64_t OnDisk() const { return static_cast<int64_t>(std::filesystem::file_size(m_path)); }
  testkit::StationEnv m_env;
  std::string m_path = m_env.File("qel_host_2_QUE_RtrQueueMsgs.0AB");
};

TEST_F(QueueCacheTest, HeaderTextIsPaddedToA16ByteRecord) {
  struct Case {
    size_t in;
    size_t out;
  } cases[] = {{44, 44}, {48, 44}, {49, 60}, {12, 12}, {16, 12}};
  for (const Case &c : cases) {
    EXPECT_EQ(QueueCache::PadHeaderText(std::string(c.in, 'x')).size(), c.out) << c.in;
  }
  const std::string header = QueueCache::MakeHeaderText(true);
  EXPECT_EQ((header.size() + 4) % 16, 0u);
  EXPECT_EQ(header.rfind("QueueCache.v2 ", 0), 0u);
  EXPECT_THAT(header, HasSubstr("Created by trader on TESTPC\r\n"));
  EXPECT_LT(header.size(), 512u);
}

TEST_F(QueueCacheTest, NewJournalHoldsOnlyItsHeaderAndIsOwnerOnly) {
  QueueCache journal;
  EXPECT_EQ(journal.Open(nullptr), QueueCache::kErrorNoName);
  ASSERT_EQ(journal.Open(m_path.c_str()), 0);
  EXPECT_EQ(journal.GetRecordCount(), 0);
  EXPECT_TRUE(journal.AtEnd());
  EXPECT_EQ(journal.GetFileSize() % 16, 0);
  struct stat st {};
  ASSERT_EQ(stat(m_path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Fill(journal, 1);
  EXPECT_EQ(journal.GetRecordCount(), 1);
}

TEST_F(QueueCacheTest, Version2RecordsAreCipheredAndReadBack) {
  {
    QueueCache journal;
    ASSERT_EQ(journal.Open(m_path.c_str()), 0);
    Fill(journal, 3);
  }
  EXPECT_THAT(testkit::ReadAll(m_path), ::testing::Not(HasSubstr("body 2")));
  QueueCache journal;
  ASSERT_EQ(journal.Open(m_path.c_str()), 0);
  EXPECT_FALSE(journal.AtEnd());
  const std::vector<std::string> messages = ReadAllMessages(journal);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[1], "Q S 2 A 031226 093000\nbody 2");
  EXPECT_TRUE(journal.AtEnd());
  EXPECT_EQ(journal.GetRecordCount(), 3);
  EXPECT_THAT(Log(), HasSubstr("restart complete, reProcessed 3 Msgs"));
  // Appending continues the numbering.
  const std::string next = "Q S 4 A 031226 093001\nbody 4";
  EXPECT_EQ(journal.Append(next.data(), static_cast<int>(next.size())), 4);
}

TEST_F(QueueCacheTest, Version1HeaderIsReadAndAppendedPlainEvenWhenSetForVersion2) {
  {
    QueueCache journal;
    journal.SetVersion2(false);
    ASSERT_EQ(journal.Open(m_path.c_str()), 0);
    Fill(journal, 2);
  }
  EXPECT_THAT(testkit::ReadAll(m_path), HasSubstr("body 2"));
  QueueCache journal;
  ASSERT_TRUE(journal.IsVersion2());
  ASSERT_EQ(journal.Open(m_path.c_str()), 0);
  EXPECT_FALSE(journal.IsVersion2());
  EXPECT_EQ(ReadAllMessages(journal).size(), 2u);
  Fill(journal, 0);
  const std::string next = "Q S 3 A 031226 093001\nbody 3";
  EXPECT_EQ(journal.Append(next.data(), static_cast<int>(next.size())), 3);
  EXPECT_THAT(testkit::ReadAll(m_path), HasSubstr("body 3"));
}

TEST_F(QueueCacheTest, DamagedJournalsEndTheReplayWithoutLosingNumbering) {
  {
    QueueCache journal;
    ASSERT_EQ(journal.Open(m_path.c_str()), 0);
    Fill(journal, 3);
  }
  std::string bytes = testkit::ReadAll(m_path);
  struct Case {
    const char *what;
    std::string content;
    size_t readable;
  };
  std::string huge = bytes;
  const size_t header = static_cast<uint8_t>(bytes[0]) | (static_cast<uint8_t>(bytes[1]) << 8);
  huge[header + 0] = '\xFF';
  huge[header + 1] = '\xFF';
  huge[header + 2] = '\xFF';
  huge[header + 3] = '\x7F';
  // One altered byte gets past the cipher's check byte one time in 256 (the
  // salt is random); alter it until the record no longer deciphers, which a
  // second or third try all but always gives.
  std::string flipped = bytes;
  for (int mask = 1; mask < 256; ++mask) {
    flipped = bytes;
    flipped[flipped.size() - 3] = static_cast<char>(flipped[flipped.size() - 3] ^ mask);
    testkit::WriteAll(m_path, flipped);
    QueueCache probe;
    ASSERT_EQ(probe.Open(m_path.c_str()), 0);
    if (ReadAllMessages(probe).size() == 2)
      break;
  }
  const Case cases[] = {
      {"cut mid-record", bytes.substr(0, bytes.size() - 5), 2},
      {"record length beyond a frame", huge, 0},
      {"altered ciphertext", flipped, 2},
  };
  for (const Case &c : cases) {
    testkit::WriteAll(m_path, c.content);
    QueueCache journal;
    ASSERT_EQ(journal.Open(m_path.c_str()), 0) << c.what;
    EXPECT_EQ(ReadAllMessages(journal).size(), c.readable) << c.what;
    EXPECT_FALSE(journal.AtEnd()) << c.what;
    // Not at its end, the journal takes no more records.
    EXPECT_EQ(journal.Append("x", 1), -1) << c.what;
  }
}

TEST_F(QueueCacheTest, JournalWithoutValidHeaderStartsAgain) {
  testkit::WriteAll(m_path, "");
  {
    QueueCache journal;
    ASSERT_EQ(journal.Open(m_path.c_str()), 0);
    EXPECT_TRUE(journal.AtEnd());
    EXPECT_EQ(journal.GetRecordCount(), 0);
    Fill(journal, 1);
  }
  QueueCache again;
  ASSERT_EQ(again.Open(m_path.c_str()), 0);
  EXPECT_EQ(ReadAllMessages(again).size(), 1u);
}

TEST_F(QueueCacheTest, AnotherStationCannotReadTheJournal) {
  // A record's check byte lets a wrong key through once in 256 records (the
  // salt differs each run), so the journal has enough records that another
  // station's key is refused before the end but once in 2^64 runs.
  constexpr int kRecords = 8;
  {
    QueueCache journal;
    ASSERT_EQ(journal.Open(m_path.c_str()), 0);
    Fill(journal, kRecords);
  }
  WriteIniString("Security", "JournalKeyWordA", "0x12345678");
  QueueCache other;
  ASSERT_EQ(other.Open(m_path.c_str()), 0);
  std::string msg;
  int read = 0;
  int rc = 0;
  while ((rc = other.Read(msg)) > 0)
    ++read;
  EXPECT_EQ(rc, -1);
  EXPECT_LT(read, kRecords);
  EXPECT_TRUE(msg.empty());
}

TEST_F(QueueCacheTest, HeldRecordsReachTheFileTogetherAndInOrder) {
  {
    QueueCache journal;
    ASSERT_EQ(journal.Open(m_path.c_str()), 0);
    const int64_t header = OnDisk();
    journal.HoldWrites();
    Fill(journal, 3);
    EXPECT_EQ(journal.GetRecordCount(), 3);
    EXPECT_EQ(OnDisk(), header);
    EXPECT_EQ(journal.WriteHeld(), 0);
    EXPECT_EQ(OnDisk(), journal.GetFileSize());
    // Held again, and written when the journal closes.
    journal.HoldWrites();
    const std::string next = "Q S 4 A 031226 093001\nbody 4";
    EXPECT_EQ(journal.Append(next.data(), static_cast<int>(next.size())), 4);
  }
  QueueCache journal;
  ASSERT_EQ(journal.Open(m_path.c_str()), 0);
  const std::vector<std::string> messages = ReadAllMessages(journal);
  ASSERT_EQ(messages.size(), 4u);
  EXPECT_EQ(messages[0], "Q S 1 A 031226 093000\nbody 1");
  EXPECT_EQ(messages[3], "Q S 4 A 031226 093001\nbody 4");
}

TEST_F(QueueCacheTest, HeldRecordsPastTheirRoomAreWrittenAtOnce) {
  QueueCache journal;
  ASSERT_EQ(journal.Open(m_path.c_str()), 0);
  journal.HoldWrites();
  const std::string message(1000, 'm');
  int count = 0;
  while (static_cast<size_t>(journal.GetFileSize()) < QueueCache::kHeldBytes + 1000)
    ASSERT_EQ(journal.Append(message.data(), static_cast<int>(message.size())), ++count);
  EXPECT_GT(OnDisk(), static_cast<int64_t>(QueueCache::kHeldBytes));
  EXPECT_EQ(journal.WriteHeld(), 0);
  EXPECT_EQ(OnDisk(), journal.GetFileSize());
}

TEST_F(QueueCacheTest, HeldRecordsThatCannotBeWrittenLeaveTheJournalAsItWas) {
  QueueCache journal;
  ASSERT_EQ(journal.Open(m_path.c_str()), 0);
  Fill(journal, 2);
  const int64_t before = OnDisk();
  journal.HoldWrites();
  for (int i = 3; i <= 5; ++i) {
    const std::string msg = "Q S " + std::to_string(i) + " A 031226 093000\nbody " + std::to_string(i);
    ASSERT_EQ(journal.Append(msg.data(), static_cast<int>(msg.size())), i);
  }
  // The disk takes a few bytes more, not the three records (nor the trace
  // log's line, which is longer).
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = static_cast<rlim_t>(before + 10);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int rc = journal.WriteHeld();
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(OnDisk(), before);
  EXPECT_EQ(journal.GetRecordCount(), 2);
  EXPECT_EQ(journal.GetFileSize(), before);
  // The numbering goes on from what the file holds.
  const std::string next = "Q S 3 A 031226 093001\nbody 3";
  EXPECT_EQ(journal.Append(next.data(), static_cast<int>(next.size())), 3);
  journal.Close();
  QueueCache again;
  ASSERT_EQ(again.Open(m_path.c_str()), 0);
  const std::vector<std::string> messages = ReadAllMessages(again);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2], next);
}

// After its own write the journal writes the next records where the file's
// offset already is, without seeking there again. Whatever comes between two
// writes (a replay after a restart, a lot too big to hold, a write the disk
// refused, a station that died with a lot held), the file must hold its
// header and every record written, in order, and nothing else: byte for
// byte in plain form, and record for record in enciphered form (the salts
// differ, the sizes do not).
TEST_F(QueueCacheTest, TheFileIsItsHeaderAndRecordsWhateverCameBetweenTheWrites) {
  for (const bool version2 : {false, true}) {
    SCOPED_TRACE(version2 ? "version 2" : "version 1");
    std::filesystem::remove(m_path);
    std::string expected;             // the plain form's bytes
    std::vector<std::string> written; // the messages the file must hold
    int64_t size = 0;
    int n = 0;
    auto next = [&](size_t length) {
      std::string msg = "Q S " + std::to_string(++n) + " A 031226 093000\n";
      msg.resize(std::max(msg.size(), length), static_cast<char>('a' + n % 26));
      return msg;
    };
    auto wrote = [&](const std::string &msg) {
      const size_t record = msg.size() + (version2 ? 5 : 0) + 4;
      for (int i = 0; i < 4; ++i)
        expected.push_back(static_cast<char>((record >> (8 * i)) & 0xFF));
      expected += msg;
      size += static_cast<int64_t>(record);
      written.push_back(msg);
    };
    auto check = [&](const char *after) {
      EXPECT_EQ(OnDisk(), size) << after;
      if (!version2)
        EXPECT_EQ(testkit::ReadAll(m_path), expected) << after;
      QueueCache replay;
      replay.SetVersion2(version2);
      ASSERT_EQ(replay.Open(m_path.c_str()), 0) << after;
      EXPECT_EQ(ReadAllMessages(replay), written) << after;
    };
    auto lot = [&](QueueCache &journal, int count, size_t length) {
      journal.HoldWrites();
      for (int i = 0; i < count; ++i) {
        const std::string msg = next(length);
        ASSERT_EQ(journal.Append(msg.data(), static_cast<int>(msg.size())), n);
        wrote(msg);
      }
      ASSERT_EQ(journal.WriteHeld(), 0);
    };

    auto open = [&] {
      auto journal = std::make_unique<QueueCache>();
      journal->SetVersion2(version2);
      EXPECT_EQ(journal->Open(m_path.c_str()), 0);
      return journal;
    };

    auto journal = open();
    expected = testkit::ReadAll(m_path);
    size = OnDisk();
    for (int count : {1, 3, 1, 7})
      lot(*journal, count, 40);
    for (int i = 0; i < 2; ++i) {
      const std::string msg = next(60);
      ASSERT_EQ(journal->Append(msg.data(), static_cast<int>(msg.size())), n);
      wrote(msg);
    }
    journal.reset();
    check("lots and single records");

    // A restart: the replay reads to the end, then the day goes on, with a
    // lot past the held room (written in parts) and a lot the disk refuses
    // (taken back: the next goes where it stood).
    journal = open();
    EXPECT_EQ(ReadAllMessages(*journal), written);
    lot(*journal, 2, 40);
    lot(*journal, 70, 1000);
    journal->HoldWrites();
    for (int i = 0; i < 2; ++i) {
      const std::string msg = "refused " + std::to_string(i);
      ASSERT_GT(journal->Append(msg.data(), static_cast<int>(msg.size())), 0);
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(size + 10);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const int rc = journal->WriteHeld();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, handler);
    EXPECT_NE(rc, 0);
    lot(*journal, 2, 40);
    journal.reset();
    check("a replay, a lot past the held room and a refused lot");

    // A station that dies with a lot held keeps every lot written before.
    journal = open();
    EXPECT_EQ(ReadAllMessages(*journal), written);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
          lot(*journal, 3, 40);
          journal->HoldWrites();
          const std::string held = next(40);
          journal->Append(held.data(), static_cast<int>(held.size()));
          std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    journal.reset();
    for (int i = 0; i < 3; ++i)
      wrote(next(40));
    check("a crash with a lot held");

    journal = open();
    EXPECT_EQ(ReadAllMessages(*journal), written);
    lot(*journal, 1, 40);
    EXPECT_EQ(journal->GetRecordCount(), static_cast<int32_t>(written.size()));
    journal.reset();
    check("the day after the crash goes on");
  }
}

} // namespace
} // namespace dov
