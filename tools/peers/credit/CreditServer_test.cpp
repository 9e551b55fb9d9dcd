#include "tools/peers/credit/CreditServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "libdov/pubsub/common/BinaryMessage.h"
#include "tests/testkit/TempDir.h"

namespace qel::tools {
namespace {

constexpr dov::CreditLogonConstants kConstants{0x11111111u, 0x22222222u, 0x33333333u};
constexpr uint32_t kKeyWordB = 202612141;

// The station's side of the logon, written out with raw sockets.
class Client {
public:
  explicit Client(uint16_t port) {
    m_socket = plat::CreateTcpSocket();
    EXPECT_EQ(0, plat::Connect(m_socket, plat::SockAddrIn{plat::kInaddrLoopback, port}));
  }
  ~Client() { plat::CloseSocket(m_socket); }

  // The next frame's payload; false when the server closed or nothing came.
  bool ReadFrame(std::string &payload) {
    while (true) {
      if (m_in.size() >= 4) {
        const uint32_t n = static_cast<uint8_t>(m_in[0]) | (static_cast<uint8_t>(m_in[1]) << 8) |
                           (static_cast<uint8_t>(m_in[2]) << 16) |
                           (static_cast<uint32_t>(static_cast<uint8_t>(m_in[3])) << 24);
        if (m_in.size() >= 4 + n) {
          payload = m_in.substr(4, n);
          m_in.erase(0, 4 + n);
          return true;
        }
      }
      std::vector<plat::SelectItem> items{{m_socket, true}};
      if (plat::Select(items, 5000) <= 0)
        return false;
      char buffer[4096];
      const int got = plat::Recv(m_socket, buffer, sizeof buffer);
      if (got <= 0)
        return false;
      m_in.append(buffer, static_cast<size_t>(got));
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
    const std::string block =
        dov::BuildLogonBlock(user, dov::MakeLogonDigest(cipher, password + challenge), "Tarv6Client " + user);
    std::string enciphered;
    ASSERT_TRUE(cipher.Encrypt(block, enciphered));
    std::string message(1, '\x02');
    dov::AppendLengthPrefixed(message, enciphered);
    std::string frame;
    dov::AppendInt32(frame, static_cast<uint32_t>(message.size()));
    frame += message;
    ASSERT_EQ(static_cast<int>(frame.size()), plat::Send(m_socket, frame.data(), frame.size()));
  }

  // A topic subscription (type 0: counted name, 32-bit mask).
  void Subscribe(const std::string &name) {
    std::string message(1, '\0');
    dov::AppendLengthPrefixed(message, name);
    dov::AppendInt32(message, 7);
    std::string frame;
    dov::AppendInt32(frame, static_cast<uint32_t>(message.size()));
    frame += message;
    ASSERT_EQ(static_cast<int>(frame.size()), plat::Send(m_socket, frame.data(), frame.size()));
  }

private:
  plat::Socket m_socket;
  std::string m_in;
};

class CreditServerTest : public ::testing::Test {
protected:
  void SetUp() override {
    m_server.AddUser("trader1", "pw-1");
    ASSERT_EQ(0, m_server.Start(0));
  }
  CreditServer m_server{CreditServerOptions{kConstants, kKeyWordB}};
  const dov::ps6LogonCipher m_cipher{kConstants, kKeyWordB};
};

TEST_F(CreditServerTest, RightLogonIsAcceptedAndANewChallengeLogsOnAgain) {
  Client client(m_server.GetPort());
  const std::string challenge = client.ReadChallenge();
  EXPECT_EQ(32u, challenge.size());
  client.SendLogon(m_cipher, "TRADER1", "pw-1", challenge);
  std::string payload;
  ASSERT_TRUE(client.ReadFrame(payload));
  EXPECT_EQ(std::string("\x02", 1), payload);

  m_server.NewChallenge();
  const std::string second = client.ReadChallenge();
  EXPECT_NE(challenge, second);
  client.SendLogon(m_cipher, "TRADER1", "pw-1", second);
  ASSERT_TRUE(client.ReadFrame(payload));
  EXPECT_EQ(std::string("\x02", 1), payload);
  EXPECT_EQ(1u, m_server.LoggedOnCount());

  m_server.DropAll();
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
  const Case cases[] = {
      {"wrong password", "TRADER1", "pw-2", kConstants, kKeyWordB, false},
      {"unknown user", "TRADER9", "pw-1", kConstants, kKeyWordB, false},
      {"other key word A", "TRADER1", "pw-1", {0x11111111u, 0x22222222u, 0x33333334u}, kKeyWordB, false},
      {"other date", "TRADER1", "pw-1", kConstants, kKeyWordB + 10, false},
      {"other start value", "TRADER1", "pw-1", {0x11111112u, 0x22222222u, 0x33333333u}, kKeyWordB, false},
      {"another connection's challenge", "TRADER1", "pw-1", kConstants, kKeyWordB, true},
  };
  Client earlier(m_server.GetPort());
  const std::string earlier_challenge = earlier.ReadChallenge();
  for (const Case &c : cases) {
    Client client(m_server.GetPort());
    const std::string challenge = client.ReadChallenge();
    const dov::ps6LogonCipher cipher(c.constants, c.key_word_b);
    client.SendLogon(cipher, c.user, c.password, c.old_challenge ? earlier_challenge : challenge);
    std::string payload;
    EXPECT_FALSE(client.ReadFrame(payload)) << c.name;
  }
  EXPECT_EQ(0u, m_server.LoggedOnCount());
  for (const std::string &event : m_server.Events()) {
    EXPECT_EQ(std::string::npos, event.find("pw-")) << event;
  }
}

TEST(CreditServerUsersTest, UsersFileMustBeOwnerOnlyAndWellFormed) {
  testkit::TempDir dir;
  const std::string path = dir.File("users.txt");
  {
    std::ofstream out(path);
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
    out << "trader1 pw 1\n";
  }
  EXPECT_EQ(-1, server.LoadUsersFile(path, error));
  EXPECT_EQ(-1, server.LoadUsersFile(dir.File("missing.txt"), error));
}

std::string Counted(const std::string &text) {
  std::string s;
  return dov::AppendLengthPrefixed(s, text);
}
std::string Num(double v) {
  std::string s;
  return dov::AppendNumberValue(s, v);
}

TEST(CreditServerDataTest, ItemsBecomeTheMessagesAndPayloadsTheyName) {
  CreditServerData data;
  std::string error;
  ASSERT_TRUE(ReadCreditServerData("# costs\n"
                                   "cost 31 250\n"
                                   "download 9 value F IBM 1.5\n"
                                   "download 9 text B IBM New York\n"
                                   "download 10 batch A IBM=1 MSFT=2\n"
                                   "download 10 textbatch A IBM=x\n"
                                   "download 10 map remove IBM=Ibm\n"
                                   "download 11 set add IBM MSFT\n"
                                   "account ACC1 text 113 PARENT 1\n"
                                   "account ACC1 position IBM integer 2 100\n"
                                   "account ACC1 string AAPL\n"
                                   "account ACC1 number 102 1.5\n"
                                   "change 2 ACC1 integer 107 5000\n"
                                   "change 1 ACC1 position IBM integer 2 200\n"
                                   "clock 0.5\n",
                                   data, error))
      << error;
  EXPECT_EQ(0.5, data.clock_seconds);
  EXPECT_EQ(250, data.costs[31]);
  EXPECT_EQ(100, data.costs[0]);
  const std::vector<std::string> code9 = {"\x0b" + Counted("IBM") + Num(1.5),
                                          "\x09" + Counted("IBM") + Counted("New York")};
  EXPECT_EQ(code9, data.downloads[9]);
  const std::vector<std::string> code10 = {"\x0c" + Counted("IBM") + Num(1) + Counted("MSFT") + Num(2),
                                           "\x12" + Counted("IBM") + Counted("x"),
                                           std::string("\x14\x03", 2) + Counted("IBM") + Counted("Ibm")};
  EXPECT_EQ(code10, data.downloads[10]);
  EXPECT_EQ(std::string("\x14\x00", 2) + Counted("IBM") + Counted("MSFT"), data.downloads[11].at(0));

  std::string integer100, integer200, integer5000;
  dov::AppendInt64Value(integer100, 100);
  dov::AppendInt64Value(integer200, 200);
  dov::AppendInt64Value(integer5000, 5000);
  const std::string positions = std::string(1, '\0') + Counted("\x01" + Counted("IBM") + "\x02" + integer100);
  const std::string values = "\x65" + Counted("\x71" + Counted("PARENT 1") + "\x66" + Num(1.5));
  std::string list;
  dov::AppendUnsignedValue(list, 1);
  list = "\xc8" + Counted(list + Counted("AAPL"));
  const CreditServerData::Account &account = data.accounts.at("ACC1");
  EXPECT_EQ(positions + values + list, account.payload);
  // Changes in the order they are due.
  ASSERT_EQ(2u, account.changes.size());
  EXPECT_EQ(1.0, account.changes[0].seconds);
  EXPECT_EQ(std::string(1, '\0') + Counted("\x01" + Counted("IBM") + "\x02" + integer200), account.changes[0].payload);
  EXPECT_EQ("\x65" + Counted("\x6b" + integer5000), account.changes[1].payload);
}

// Stress steps: one entry per step, a step given again replaces its entry
// where it stood; the step is the raw 32-bit number, negative ones too.
TEST(CreditServerDataTest, ScenarioEntriesAreKeptOnePerStepAndQuotedSymbolsKeepTheirBlanks) {
  CreditServerData data;
  std::string error;
  ASSERT_TRUE(ReadCreditServerData("account ACC1 scenario 124 -1 5.5\n"
                                   "account ACC1 scenario 124 1 6\n"
                                   "account ACC1 scenario 124 -1 7\n"
                                   "account ACC1 position IBM scenario 24 -10 95 -500 100\n"
                                   "account ACC1 position IBM scenario 24 0 100 0 100\n"
                                   "account ACC2 position \"IBM  CALL JAN26 150\" number 15 100\n"
                                   "change 1 ACC2 position \"IBM  CALL JAN26 150\" number 15 10\n",
                                   data, error))
      << error;
  // A quoted symbol keeps its blanks, in the image and in a change.
  EXPECT_EQ(std::string(1, '\0') + Counted("\x01" + Counted("IBM  CALL JAN26 150") + "\x0f" + Num(100)),
            data.accounts.at("ACC2").payload);
  EXPECT_EQ(std::string(1, '\0') + Counted("\x01" + Counted("IBM  CALL JAN26 150") + "\x0f" + Num(10)),
            data.accounts.at("ACC2").changes.at(0).payload);
  std::string minusOne, one, minusTen, zero, quantity;
  dov::AppendInt32(minusOne, 0xFFFFFFFFu);
  dov::AppendInt32(one, 1);
  dov::AppendInt32(minusTen, static_cast<uint32_t>(-10));
  dov::AppendInt32(zero, 0);
  dov::AppendInt64Value(quantity, 100);
  const std::string positions =
      std::string(1, '\0') + Counted("\x01" + Counted("IBM") + "\x18" + minusTen + Num(95) + Num(-500) + quantity +
                                     "\x18" + zero + Num(100) + Num(0) + quantity);
  const std::string values = "\x65" + Counted("\x7c" + minusOne + Num(7) + "\x7c" + one + Num(6));
  EXPECT_EQ(positions + values, data.accounts.at("ACC1").payload);
}

TEST(CreditServerDataTest, ABadLineIsNamedAndNothingIsTaken) {
  const char *bad[] = {
      "cost 32 1",
      "download 8 value A IBM 1",
      "download 9 value G IBM 1",
      "download 9 value A IBM x",
      "download 9 batch A IBM",
      "download 9 map add IBM",
      "account ACC1 number 300 1",
      "account ACC1 position IBM",
      "account ACC1 scenario 124 x 1",
      "account ACC1 scenario 124 4294967296 1",
      "account ACC1 position IBM scenario 24 1 2 3",
      "account ACC1 position \"IBM CALL number 15 100",
      "change x ACC1 integer 107 1",
      "clock 0",
      "clock -1",
      "clock soon",
      "something else",
  };
  for (const char *line : bad) {
    CreditServerData data;
    data.costs[0] = 7;
    std::string error;
    EXPECT_FALSE(ReadCreditServerData(std::string("cost 0 50\n") + line + "\n", data, error)) << line;
    EXPECT_EQ("line 2: not an item of the data file", error) << line;
    EXPECT_EQ(7, data.costs[0]) << line;
  }
}

} // namespace
} // namespace qel::tools

namespace qel::tools {
namespace {

// The server's own changes: a published limit and a stop join the account's
// image, so a station that subscribes after them (a restarted one) starts
// from the account as it stands; the clock ticks on request; only account
// messages are counted.
TEST(CreditServerChangesTest, ChangesJoinTheImageOfALaterSubscriberAndTheClockTicksOnRequest) {
  CreditServer server{CreditServerOptions{kConstants, kKeyWordB}};
  server.AddUser("trader1", "pw-1");
  CreditServerData data;
  std::string error;
  ASSERT_TRUE(ReadCreditServerData("account ACC1 integer 107 500\naccount ACC1 word 119 1\n", data, error)) << error;
  server.SetData(std::move(data));
  ASSERT_EQ(0, server.Start(0));
  ASSERT_TRUE(server.PublishAccount("ACC1", {"integer 107 900"}, error)) << error;
  EXPECT_FALSE(server.PublishAccount("ACC1", {"integer 999 1"}, error));
  server.StopAccount("ACC1", true);
  server.StopAccount("NEW1", true); // an account the file did not name
  const uint64_t passes = server.LoopPasses();
  for (int i = 0; i < 500 && server.LoopPasses() < passes + 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));

  Client client(server.GetPort());
  const std::string challenge = client.ReadChallenge();
  client.SendLogon(dov::ps6LogonCipher{kConstants, kKeyWordB}, "TRADER1", "pw-1", challenge);
  std::string payload;
  ASSERT_TRUE(client.ReadFrame(payload));
  client.Subscribe("ACC1");
  ASSERT_TRUE(client.ReadFrame(payload));
  std::string integer900, word801, word800;
  dov::AppendInt64Value(integer900, 900);
  dov::AppendUnsignedValue(word801, 0x801);
  dov::AppendUnsignedValue(word800, 0x800);
  // The values in the file's order, each as it stands now.
  EXPECT_EQ(std::string(1, '\0') + Counted("ACC1") + "\x65" + Counted("\x6b" + integer900 + "\x77" + word801), payload);
  client.Subscribe("NEW1");
  ASSERT_TRUE(client.ReadFrame(payload));
  EXPECT_EQ(std::string(1, '\0') + Counted("NEW1") + "\x65" + Counted("\x77" + word800), payload);

  // Lifting the stop reaches the subscriber and keeps the other bits.
  server.StopAccount("ACC1", false);
  ASSERT_TRUE(client.ReadFrame(payload));
  std::string word1;
  dov::AppendUnsignedValue(word1, 1);
  EXPECT_EQ(std::string(1, '\0') + Counted("ACC1") + "\x65" + Counted("\x77" + word1), payload);

  client.Subscribe("NYCTIME");
  server.TickClock();
  ASSERT_TRUE(client.ReadFrame(payload));
  std::string one;
  dov::AppendInt64Value(one, 1);
  EXPECT_EQ(std::string(1, '\0') + Counted("NYCTIME") + "\x65" + Counted("\x6a" + one), payload);
  EXPECT_EQ(1u, server.ClockValue());
  EXPECT_EQ(3u, server.AccountMessages());
}

} // namespace
} // namespace qel::tools
