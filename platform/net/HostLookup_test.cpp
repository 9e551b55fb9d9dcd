#include "platform/net/HostLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "platform/net/Sockets.h"
#include "platform/net/WinSock.h"

namespace plat {
namespace {

constexpr uint32_t kHostMessage = 1412;

struct Answer {
  LookupHandle handle;
  int error;
};

class HostLookupTest : public ::testing::Test {
protected:
  HostLookupTest() {
    SetLoop(&m_loop);
    m_window = m_loop.CreateWindow([this](WindowId, uint32_t message, WParam wp, LParam lp) -> LResult {
      if (message == kHostMessage)
        m_answers.push_back(Answer{static_cast<LookupHandle>(wp), SelectError(lp)});
      return 0;
    });
  }
  ~HostLookupTest() override { ClearLoop(&m_loop); }

  bool WaitForAnswers(size_t count) {
    return m_loop.RunUntil([&] { return m_answers.size() >= count; }, 600'000);
  }

  ManualLoop m_loop;
  WindowId m_window = 0;
  std::vector<Answer> m_answers;
};

TEST_F(HostLookupTest, DottedAddressAnswersItself) {
  const LookupHandle h = AsyncGetHostByName(m_window, kHostMessage, "127.0.0.1");
  ASSERT_NE(0u, h);
  ASSERT_TRUE(WaitForAnswers(1));
  EXPECT_EQ(h, m_answers[0].handle);
  EXPECT_EQ(0, m_answers[0].error);
  HostEntry entry;
  ASSERT_TRUE(TakeHostLookupResult(h, entry));
  ASSERT_FALSE(entry.addresses.empty());
  EXPECT_EQ(kInaddrLoopback, entry.addresses[0]);
  EXPECT_EQ("127.0.0.1", entry.name) << "no resolver asked for a canonical name";
  EXPECT_FALSE(TakeHostLookupResult(h, entry)); // taken once
}

TEST_F(HostLookupTest, LocalhostResolvesToLoopback) {
  const LookupHandle h = AsyncGetHostByName(m_window, kHostMessage, "localhost");
  ASSERT_NE(0u, h);
  ASSERT_TRUE(WaitForAnswers(1));
  ASSERT_EQ(0, m_answers[0].error);
  HostEntry entry;
  ASSERT_TRUE(TakeHostLookupResult(h, entry));
  EXPECT_NE(entry.addresses.end(), std::find(entry.addresses.begin(), entry.addresses.end(), kInaddrLoopback));
}

TEST_F(HostLookupTest, UnknownNameAnswersWithAResolverError) {
  const LookupHandle h = AsyncGetHostByName(m_window, kHostMessage, "nonexistent.invalid");
  ASSERT_NE(0u, h);
  ASSERT_TRUE(WaitForAnswers(1));
  EXPECT_EQ(h, m_answers[0].handle);
  EXPECT_GE(m_answers[0].error, kWsaHostNotFound);
  EXPECT_LE(m_answers[0].error, kWsaNoData);
  HostEntry entry;
  EXPECT_FALSE(TakeHostLookupResult(h, entry));
}

TEST_F(HostLookupTest, CancelledLookupPostsNothing) {
  const LookupHandle cancelled = AsyncGetHostByName(m_window, kHostMessage, "127.0.0.1");
  const LookupHandle kept = AsyncGetHostByName(m_window, kHostMessage, "127.0.0.1");
  ASSERT_EQ(0, CancelAsyncRequest(cancelled));
  ASSERT_TRUE(WaitForAnswers(1));
  // Give the cancelled one every chance to answer as well.
  m_loop.RunUntil([] { return false; }, 200);
  ASSERT_EQ(1u, m_answers.size());
  EXPECT_EQ(kept, m_answers[0].handle);
  EXPECT_EQ(kSocketError, CancelAsyncRequest(cancelled));
  EXPECT_EQ(kWsaEInval, WsaGetLastError());
  EXPECT_EQ(0, CancelAsyncRequest(kept)); // forgets the untaken answer
}

TEST_F(HostLookupTest, ReverseLookupOfLoopbackGivesAName) {
  const LookupHandle h = AsyncGetHostByAddr(m_window, kHostMessage, kInaddrLoopback);
  ASSERT_NE(0u, h);
  ASSERT_TRUE(WaitForAnswers(1));
  if (m_answers[0].error != 0)
    GTEST_SKIP() << "no name for 127.0.0.1 on this machine";
  HostEntry entry;
  ASSERT_TRUE(TakeHostLookupResult(h, entry));
  EXPECT_FALSE(entry.name.empty());
}

TEST_F(HostLookupTest, ReverseLookupOfAnyLoopbackAddressAnswersLocally) {
  // 127.0.0.2 is in no hosts file; the answer must not depend on a name server.
  const LookupHandle h = AsyncGetHostByAddr(m_window, kHostMessage, kInaddrLoopback + 1);
  ASSERT_NE(0u, h);
  ASSERT_TRUE(WaitForAnswers(1));
  ASSERT_EQ(0, m_answers[0].error);
  HostEntry entry;
  ASSERT_TRUE(TakeHostLookupResult(h, entry));
  EXPECT_EQ("localhost", entry.name);
  EXPECT_EQ(std::vector<uint32_t>{kInaddrLoopback + 1}, entry.addresses);
}

TEST_F(HostLookupTest, NeedsALiveWindow) {
  EXPECT_EQ(0u, AsyncGetHostByName(999999, kHostMessage, "127.0.0.1"));
  EXPECT_EQ(kWsaEInval, WsaGetLastError());
}

TEST(GetHostByNameTest, AnswersAtOnce) {
  HostEntry entry;
  ASSERT_EQ(0, GetHostByName("127.0.0.1", entry));
  EXPECT_EQ(kInaddrLoopback, entry.addresses.at(0));
  const int error = GetHostByName("nonexistent.invalid", entry);
  EXPECT_GE(error, kWsaHostNotFound);
  EXPECT_LE(error, kWsaNoData);
  EXPECT_EQ(kWsaHostNotFound, GetHostByName("", entry));
}

} // namespace
} // namespace plat
