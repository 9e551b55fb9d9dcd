/*
 * Checks the errno and resolver translations, the packing of the event word and the per-thread
 * last error. The translation and packing tests compare plain return values; the last one needs a
 * second thread.
 */
#include "platform/net/WinSock.h"

#include <netdb.h>

#include <cerrno>
#include <thread>

#include <gtest/gtest.h>

namespace plat {
namespace {

TEST(WsaErrorFromErrnoTest, MapsTheErrorsSocketOwnersCompare) {
  const struct {
    int err;
    int wsa;
  } cases[] = {
      {0, 0},
      {ECONNREFUSED, kWsaEConnRefused},
      {ECONNRESET, kWsaEConnReset},
      {EPIPE, kWsaEConnReset},
      {ECONNABORTED, kWsaEConnAborted},
      {EWOULDBLOCK, kWsaEWouldBlock},
      {EAGAIN, kWsaEWouldBlock},
      {EINPROGRESS, kWsaEWouldBlock},
      {ETIMEDOUT, kWsaETimedOut},
      {EHOSTUNREACH, kWsaEHostUnreach},
      {ENETUNREACH, kWsaENetUnreach},
      {ENOTCONN, kWsaENotConn},
      {EADDRINUSE, kWsaEAddrInUse},
      {EMFILE, kWsaEMFile},
      {ENOTSOCK, kWsaENotSock},
      {EDOM, kWsaEInval}, // no counterpart
  };
  for (const auto &c : cases)
    EXPECT_EQ(c.wsa, WsaErrorFromErrno(c.err)) << "errno " << c.err;
}

// The second argument matters only in the EAI_SYSTEM row, where the errno decides the code.
TEST(WsaErrorFromAddrInfoTest, MapsResolverAnswers) {
  EXPECT_EQ(0, WsaErrorFromAddrInfo(0, 0));
  EXPECT_EQ(kWsaHostNotFound, WsaErrorFromAddrInfo(EAI_NONAME, 0));
  EXPECT_EQ(kWsaTryAgain, WsaErrorFromAddrInfo(EAI_AGAIN, 0));
  EXPECT_EQ(kWsaNoRecovery, WsaErrorFromAddrInfo(EAI_FAIL, 0));
  EXPECT_EQ(kWsaEConnRefused, WsaErrorFromAddrInfo(EAI_SYSTEM, ECONNREFUSED));
}

TEST(SelectReplyTest, PacksEventLowAndErrorHigh) {
  const intptr_t word = MakeSelectReply(kFdClose, kWsaEConnReset);
  EXPECT_EQ(kFdClose, SelectEvent(word));
  EXPECT_EQ(kWsaEConnReset, SelectError(word));
  // The whole word is compared here, so swapped halves would fail even if packing and unpacking
  // agreed: 10061 * 65536 + 16 = 659357712.
  EXPECT_EQ((10061 << 16) | 16, MakeSelectReply(kFdConnect, kWsaEConnRefused));
  EXPECT_EQ(0, SelectError(MakeSelectReply(kFdRead, 0)));
}

TEST(WsaLastErrorTest, IsPerThread) {
  WsaSetLastError(kWsaEWouldBlock);
  // The new thread has set nothing and reads 0; join ends it before the value of this thread is
  // read again.
  std::thread([] { EXPECT_EQ(0, WsaGetLastError()); }).join();
  EXPECT_EQ(kWsaEWouldBlock, WsaGetLastError());
}

} // namespace
} // namespace plat
