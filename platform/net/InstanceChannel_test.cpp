#include "platform/net/InstanceChannel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"

namespace plat {
namespace {

// The runtime folder points at a fresh private folder for the test's life.
class InstanceChannelTest : public ::testing::Test {
protected:
  InstanceChannelTest() {
    char pattern[] = "/tmp/qel-instance-XXXXXX";
    m_folder = mkdtemp(pattern);
    const char *old = std::getenv("XDG_RUNTIME_DIR");
    m_had = old != nullptr;
    if (m_had)
      m_old = old;
    setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    SetLoop(&m_loop);
  }
  ~InstanceChannelTest() override {
    ClearLoop(&m_loop);
    if (m_had)
      setenv("XDG_RUNTIME_DIR", m_old.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
    std::filesystem::remove_all(m_folder);
  }

  // A raw connection that writes the bytes given.
  int RawConnect() {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = InstanceChannel::SocketPath(kName);
    std::memcpy(address.sun_path, path.c_str(), path.size());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    EXPECT_EQ(connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    return fd;
  }
  void Pump() {
    for (int i = 0; i < 20; ++i)
      m_loop.PollSockets(5);
  }

  static constexpr const char *kName = "ZRVBAR32";
  std::string m_folder, m_old;
  bool m_had = false;
  ManualLoop m_loop;
};

TEST_F(InstanceChannelTest, RecordsAreThreeLittleEndianNumbersAndOnlyTheKnownOnesAreTaken) {
  unsigned char bytes[kInstanceRecordSize];
  EncodeInstanceRecord({0x81F6, 2, 0xFFFFFFFFu}, bytes);
  const unsigned char want[] = {0xF6, 0x81, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_EQ(std::memcmp(bytes, want, sizeof want), 0);
  EXPECT_EQ(DecodeInstanceRecord(bytes), (InstanceRecord{0x81F6, 2, 0xFFFFFFFFu}));

  struct Case {
    InstanceRecord record;
    bool accepted;
  };
  const Case cases[] = {
      {{0x81F4, 0, 0}, false},     {{0x81F5, 0, 0}, true},       {{0x81FA, 7, 9}, true},       {{0x81FB, 0, 0}, false},
      {{0x0112, 0xF120, 0}, true}, {{0x0112, 0xF120, 1}, false}, {{0x0112, 0xF060, 0}, false}, {{0x0010, 0, 0}, false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(IsAcceptedInstanceRecord(c.record), c.accepted) << std::hex << c.record.message;
}

TEST_F(InstanceChannelTest, SecondCopyFindsTheFirstAndItsRecordsArriveInOrder) {
  std::vector<InstanceRecord> got;
  InstanceChannel first;
  ASSERT_TRUE(first.Listen(kName, [&](const InstanceRecord &r) { got.push_back(r); })) << first.LastError();
  struct stat st;
  ASSERT_EQ(stat(InstanceChannel::SocketPath(kName).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  InstanceChannel second;
  EXPECT_FALSE(second.Listen(kName, {}));
  EXPECT_TRUE(second.LastError().empty());
  EXPECT_TRUE(InstanceChannel::ActivatePreviousInstance(kName));
  EXPECT_TRUE(InstanceChannel::Send(kName, {0x81F6, 3, static_cast<uint32_t>(-5)}));
  Pump();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0], (InstanceRecord{0x0112, 0xF120, 0}));
  EXPECT_EQ(static_cast<int32_t>(got[1].lparam), -5);
  // A typed entry goes over one connection and arrives in order.
  const std::vector<InstanceRecord> typed = {{0x81F7, 'I', 1}, {0x81F7, 'B', 1}, {0x81F7, 'M', 1}, {0x81F9, 0, 0}};
  got.clear();
  EXPECT_TRUE(InstanceChannel::Send(kName, typed));
  Pump();
  EXPECT_EQ(got, typed);

  first.Close();
  EXPECT_FALSE(InstanceChannel::ActivatePreviousInstance(kName));
  EXPECT_FALSE(std::filesystem::exists(InstanceChannel::SocketPath(kName)));
}

TEST_F(InstanceChannelTest, UnknownRecordClosesOnlyThatConnectionAndSplitRecordsJoin) {
  std::vector<InstanceRecord> got;
  InstanceChannel channel;
  std::vector<std::string> logs;
  channel.SetLogger([&](int level, const std::string &text) { logs.push_back(std::to_string(level) + text); });
  ASSERT_TRUE(channel.Listen(kName, [&](const InstanceRecord &r) {
    got.push_back(r);
    throw std::runtime_error("a handler fault stays in the handler");
  }));

  const int bad = RawConnect();
  unsigned char bytes[2 * kInstanceRecordSize];
  EncodeInstanceRecord({0x0010, 0, 0}, bytes);
  EncodeInstanceRecord({0x81F5, 1, 1}, bytes + kInstanceRecordSize);
  ASSERT_EQ(write(bad, bytes, sizeof bytes), static_cast<ssize_t>(sizeof bytes));
  Pump();
  char c;
  EXPECT_EQ(read(bad, &c, 1), 0); // closed by the channel
  close(bad);
  EXPECT_TRUE(got.empty());
  ASSERT_FALSE(logs.empty());
  EXPECT_EQ(logs.back().substr(0, 1), "3");

  const int good = RawConnect();
  EncodeInstanceRecord({0x81F9, 4, 5}, bytes);
  ASSERT_EQ(write(good, bytes, 5), 5);
  Pump();
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(write(good, bytes + 5, kInstanceRecordSize - 5), static_cast<ssize_t>(kInstanceRecordSize - 5));
  Pump();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], (InstanceRecord{0x81F9, 4, 5}));
  close(good);
  EXPECT_TRUE(channel.IsListening());
}

TEST_F(InstanceChannelTest, SocketFileNobodyAnswersIsReplacedAndUnsafeFoldersAreNotUsed) {
  const std::string path = InstanceChannel::SocketPath(kName);
  {
    // A copy that died leaves its socket file behind.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    close(fd);
  }
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_FALSE(InstanceChannel::ActivatePreviousInstance(kName));
  InstanceChannel channel;
  EXPECT_TRUE(channel.Listen(kName, {})) << channel.LastError();
  EXPECT_TRUE(InstanceChannel::ActivatePreviousInstance(kName));
  channel.Close();

  // A runtime folder others may enter is passed over for a private one.
  chmod(m_folder.c_str(), 0755);
  EXPECT_NE(InstanceChannel::SocketPath(kName).rfind(m_folder, 0), 0u);
  chmod(m_folder.c_str(), 0700);
  EXPECT_EQ(InstanceChannel::SocketPath("../x"), "");
}

} // namespace
} // namespace plat

namespace plat {
namespace {

// The news link's record: 0x004A, kind 2 and the byte count, then the text;
// taken only while the gate is open, at most 512 bytes, the text ended at
// its first zero byte by the channel. Anything else closes the connection.
TEST_F(InstanceChannelTest, NewsRecordsCarryTheirTextOnlyWhileTheGateIsOpen) {
  std::vector<InstanceRecord> got;
  bool open = true;
  InstanceChannel channel;
  channel.SetCopyDataGate([&] { return open; });
  ASSERT_TRUE(channel.Listen(kName, [&](const InstanceRecord &r) { got.push_back(r); }));

  struct Case {
    InstanceRecord record;
    bool gate;
    bool taken;
    std::string text; // as it arrives
  };
  const Case cases[] = {
      {MakeCopyDataRecord(2, "NewsEdgev8,IBM"), true, true, "NewsEdgev8,IBM"},
      {MakeCopyDataRecord(2, ""), true, true, ""},
      {MakeCopyDataRecord(2, std::string("ABC\0DEF", 7)), true, true, "ABC"},
      {MakeCopyDataRecord(2, std::string(512, 'x')), true, true, std::string(512, 'x')},
      {MakeCopyDataRecord(2, std::string(513, 'x')), true, false, ""},
      {MakeCopyDataRecord(1, "NewsEdgev8,IBM"), true, false, ""},
      {MakeCopyDataRecord(2, "NewsEdgev8,IBM"), false, false, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.record.data.size());
    got.clear();
    open = c.gate;
    // The record, then a restore request on the same connection: it comes
    // through only when the connection stayed open.
    EXPECT_TRUE(InstanceChannel::Send(kName, {c.record, {kInstanceSysCommand, kInstanceRestore, 0}}));
    Pump();
    if (c.taken) {
      ASSERT_EQ(got.size(), 2u);
      EXPECT_EQ(got[0].message, kInstanceCopyData);
      EXPECT_EQ(got[0].data, c.text);
    } else {
      EXPECT_TRUE(got.empty());
    }
  }
  // Without a gate nobody takes the news.
  InstanceChannel closed;
  channel.Close();
  got.clear();
  ASSERT_TRUE(closed.Listen(kName, [&](const InstanceRecord &r) { got.push_back(r); }));
  EXPECT_TRUE(InstanceChannel::Send(kName, MakeCopyDataRecord(2, "NewsEdgev8,IBM")));
  Pump();
  EXPECT_TRUE(got.empty());
}

} // namespace
} // namespace plat
