/*
 * Logs on to a running server over real loopback sockets and checks which answers it accepts.
 * Client does the station's half: ReadChallenge takes the text the server sends on connecting, and
 * SendLogon returns a digest of the password joined with it, enciphered. The fixture starts the
 * server with one user for the logon tests; the users file is tested on a server that is never
 * started.
 */
#include "tools/CreditServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "tests/testkit/TempDir.h"

namespace qeltools {
namespace {

constexpr dov::CreditLogonConstants kConstants{0x11111111u, 0x22222222u, 0x33333333u};
constexpr uint32_t kKeyWordB = 202612141;

// The station's side of the logon, written out with raw sockets.
class Client {
public:
  explicit Client(uint16_t port) {
    socket_ = plat::CreateTcpSocket();
    EXPECT_EQ(0, plat::Connect(socket_, plat::SockAddrIn{plat::kInaddrLoopback, port}));
  }
  ~Client() { plat::CloseSocket(socket_); }

  // The next frame's payload; false when the server closed or nothing came.
  bool ReadFrame(std::string &payload) {
    while (true) {
      // Buffered bytes come first, since one Recv may have brought more than one frame or only
      // part of one.
      if (in_.size() >= 4) {
        const uint32_t n = static_cast<uint8_t>(in_[0]) | (static_cast<uint8_t>(in_[1]) << 8) |
                           (static_cast<uint8_t>(in_[2]) << 16) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(in_[3])) << 24);
        if (in_.size() >= 4 + n) {
          payload = in_.substr(4, n);
          in_.erase(0, 4 + n);
          return true;
        }
      }
      std::vector<plat::SelectItem> items{{socket_, true}};
      // A server that stays silent fails the read after five seconds instead of hanging the test.
      if (plat::Select(items, 5000) <= 0)
        return false;
      char buffer[4096];
      const int got = plat::Recv(socket_, buffer, sizeof buffer);
      if (got <= 0)
        return false;
      in_.append(buffer, static_cast<size_t>(got));
    }
  }

  std::string ReadChallenge() {
    std::string payload, challenge;
    EXPECT_TRUE(ReadFrame(payload));
    dov::BinaryMessageReader reader(payload);
    uint8_t type = 0;
    EXPECT_TRUE(reader.ReadByte(type) && type == 3 && reader.ReadString(challenge));
    return challenge;
  }

  void SendLogon(const dov::ps6LogonCipher &cipher, const std::string &user, const std::string &password,
                 const std::string &challenge) {
    // The same cipher goes into the digest and the enciphering of the block, so a wrong constant
    // affects both.
    const std::string block =
        dov::BuildLogonBlock(user, dov::MakeLogonDigest(cipher, password + challenge), "Tarv6Client " + user);
    std::string enciphered;
    ASSERT_TRUE(cipher.Encrypt(block, enciphered));
    std::string message(1, '\x02');
    dov::AppendLengthPrefixed(message, enciphered);
    std::string frame;
    dov::AppendInt32(frame, static_cast<uint32_t>(message.size()));
    frame += message;
    ASSERT_EQ(static_cast<int>(frame.size()), plat::Send(socket_, frame.data(), frame.size()));
  }

private:
  plat::Socket socket_;
  std::string in_;
};

class CreditServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    server_.AddUser("trader1", "pw-1");
    // Port 0 takes any free port, so tests do not collide; clients ask GetPort for it.
    ASSERT_EQ(0, server_.Start(0));
  }
  CreditServer server_{CreditServerOptions{kConstants, kKeyWordB}};
  const dov::ps6LogonCipher cipher_{kConstants, kKeyWordB};
};

TEST_F(CreditServerTest, RightLogonIsAcceptedAndANewChallengeLogsOnAgain) {
  Client client(server_.GetPort());
  const std::string challenge = client.ReadChallenge();
  EXPECT_EQ(32u, challenge.size());
  client.SendLogon(cipher_, "TRADER1", "pw-1", challenge);
  std::string payload;
  ASSERT_TRUE(client.ReadFrame(payload));
  EXPECT_EQ(std::string("\x02", 1), payload);

  // The connection stays logged on while the new challenge is out, so the second logon must leave
  // the count at 1.
  server_.NewChallenge();
  const std::string second = client.ReadChallenge();
  EXPECT_NE(challenge, second);
  client.SendLogon(cipher_, "TRADER1", "pw-1", second);
  ASSERT_TRUE(client.ReadFrame(payload));
  EXPECT_EQ(std::string("\x02", 1), payload);
  // The server raises the count before it sends the acceptance, so the value is settled once the
  // frame has been read.
  EXPECT_EQ(1u, server_.LoggedOnCount());

  server_.DropAll();
  EXPECT_FALSE(client.ReadFrame(payload));
}

TEST_F(CreditServerTest, AnyWrongPartClosesWithoutAcceptance) {
  struct Case {
    const char *name;
    std::string user, password;
    dov::CreditLogonConstants constants;
    uint32_t key_word_b;
    bool old_challenge;
  };
  // Each case changes one part of a right logon, so a refusal points to that part.
  const Case cases[] = {
      {"wrong password", "TRADER1", "pw-2", kConstants, kKeyWordB, false},
      {"unknown user", "TRADER9", "pw-1", kConstants, kKeyWordB, false},
      {"other key word A", "TRADER1", "pw-1", {0x11111111u, 0x22222222u, 0x33333334u}, kKeyWordB, false},
      {"other date", "TRADER1", "pw-1", kConstants, kKeyWordB + 10, false},
      {"other start value", "TRADER1", "pw-1", {0x11111112u, 0x22222222u, 0x33333333u}, kKeyWordB, false},
      {"another connection's challenge", "TRADER1", "pw-1", kConstants, kKeyWordB, true},
  };
  // Kept open through the loop, so its challenge is still live on its own connection and fails
  // only because it belongs to another one.
  Client earlier(server_.GetPort());
  const std::string earlier_challenge = earlier.ReadChallenge();
  for (const Case &c : cases) {
    Client client(server_.GetPort());
    const std::string challenge = client.ReadChallenge();
    const dov::ps6LogonCipher cipher(c.constants, c.key_word_b);
    client.SendLogon(cipher, c.user, c.password, c.old_challenge ? earlier_challenge : challenge);
    std::string payload;
    EXPECT_FALSE(client.ReadFrame(payload)) << c.name;
  }
  EXPECT_EQ(0u, server_.LoggedOnCount());
  // Both test passwords start with pw-, so this finds either one showing up in an event.
  for (const std::string &event : server_.Events()) {
    EXPECT_EQ(std::string::npos, event.find("pw-")) << event;
  }
}

TEST(CreditServerUsersTest, UsersFileMustBeOwnerOnlyAndWellFormed) {
  testkit::TempDir dir;
  const std::string path = dir.File("users.txt");
  {
    std::ofstream out(path);
    // The comment, the blank line and the CR LF ending must be accepted, leaving two users for the
    // count below.
    out << "# desk users\ntrader1 pw-1\r\n\ntrader2 pw-2\n";
  }
  CreditServer server{CreditServerOptions{kConstants, kKeyWordB}};
  std::string error;
  chmod(path.c_str(), 0644);
  EXPECT_EQ(-1, server.LoadUsersFile(path, error));
  EXPECT_NE(std::string::npos, error.find("owner only"));
  chmod(path.c_str(), 0600);
  EXPECT_EQ(2, server.LoadUsersFile(path, error)) << error;
  {
    std::ofstream out(path);
    // A space inside the password makes the line malformed. Rewriting the file keeps its 0600
    // mode, so the failure comes from the text and not the permissions.
    out << "trader1 pw 1\n";
  }
  EXPECT_EQ(-1, server.LoadUsersFile(path, error));
  EXPECT_EQ(-1, server.LoadUsersFile(dir.File("missing.txt"), error));
}

} // namespace
} // namespace qeltools
