// What the local peers share: the replay's pauses on the timer window, the
// timers themselves, and the options that take a value.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/loop/ManualLoop.h"
#include "tools/peers/common/PeerMain.h"
#include "tools/peers/common/PeerReplay.h"
#include "tools/peers/common/TimerWindow.h"

namespace qel::tools {
namespace {

class PeerReplayTest : public ::testing::Test {
protected:
  PeerReplayTest() { plat::SetLoop(&m_loop); }
  plat::ManualLoop m_loop;
  TimerWindow m_window;
  std::vector<std::string> m_played;
  PeerReplay m_replay{m_window, 1, [this](const std::string &line) { m_played.push_back(line); }};
};

TEST_F(PeerReplayTest, PlaysUpToEachPauseAndWaitsItOut) {
  ASSERT_TRUE(m_window.Open("replay"));
  std::vector<ReplayStep> steps;
  AddReplayPause(steps, 100); // before any line: a step of its own
  steps.push_back({"a", 0});
  AddReplayPause(steps, 200);
  AddReplayPause(steps, 300); // pauses after one line add up
  steps.push_back({"b", 0});
  ASSERT_EQ(3u, steps.size());
  EXPECT_EQ(100u, steps[0].pause_ms);
  EXPECT_EQ(500u, steps[1].pause_ms);

  m_replay.Append(steps); // running and idle: starts at once
  EXPECT_TRUE(m_played.empty());
  EXPECT_FALSE(m_replay.Done());
  m_loop.AdvanceMs(100);
  EXPECT_EQ(std::vector<std::string>{"a"}, m_played);
  m_loop.AdvanceMs(499);
  EXPECT_EQ(1u, m_played.size());
  // Steps added while it waits join the queue; they do not jump the pause.
  m_replay.Append({{"c", 0}});
  EXPECT_EQ(1u, m_played.size());
  m_loop.AdvanceMs(1);
  EXPECT_EQ((std::vector<std::string>{"a", "b", "c"}), m_played);
  EXPECT_TRUE(m_replay.Done());
  m_replay.Append({{"d", 0}});
  EXPECT_EQ(4u, m_played.size()) << "an idle replay plays what comes at once";
}

TEST_F(PeerReplayTest, WaitsForPlayBeforeTheWindowOpens) {
  m_replay.Append({{"a", 0}, {"b", 0}});
  EXPECT_TRUE(m_played.empty());
  EXPECT_FALSE(m_replay.Done());
  ASSERT_TRUE(m_window.Open("replay"));
  m_replay.Play();
  EXPECT_EQ((std::vector<std::string>{"a", "b"}), m_played);
  EXPECT_TRUE(m_replay.Done());
}

TEST(TimerWindowTest, OnceRepeatingKillAndClose) {
  plat::ManualLoop loop;
  plat::SetLoop(&loop);
  TimerWindow window;
  int once = 0, repeating = 0;
  window.SetOnce(1, 10, [&] { ++once; });
  loop.AdvanceMs(50);
  EXPECT_EQ(0, once) << "nothing is set without the window";

  ASSERT_TRUE(window.Open("timers"));
  window.SetOnce(1, 10, [&] { ++once; });
  window.SetRepeating(2, 20, [&] { ++repeating; });
  loop.AdvanceMs(100);
  EXPECT_EQ(1, once);
  EXPECT_EQ(5, repeating);
  window.Kill(2);
  loop.AdvanceMs(100);
  EXPECT_EQ(5, repeating);
  window.SetRepeating(2, 20, [&] { ++repeating; });
  window.Close();
  loop.AdvanceMs(100);
  EXPECT_EQ(5, repeating);
  EXPECT_FALSE(window.IsOpen());
}

TEST(ReadValueOptionsTest, ReadsValuesInOrderAndRefusesTheRest) {
  struct Case {
    std::vector<std::string> args;
    OptionsRead read;
    std::string users;
    int port;
  };
  const Case cases[] = {
      {{}, OptionsRead::kOk, "", 0},
      {{"--users", "u.txt", "--port", "2460"}, OptionsRead::kOk, "u.txt", 2460},
      {{"--port", "1", "--port", "2"}, OptionsRead::kOk, "", 2},
      {{"--port", "x"}, OptionsRead::kBad, "", 0}, // refused, see the table below
      {{"--users", "u.txt", "--help"}, OptionsRead::kHelp, "u.txt", 0},
      {{"-h", "--users", "u.txt"}, OptionsRead::kHelp, "", 0},
      {{"--users", "--help"}, OptionsRead::kOk, "--help", 0}, // a value, not an option
      {{"--users"}, OptionsRead::kBad, "", 0},
      {{"--bogus", "1", "--users", "u.txt"}, OptionsRead::kBad, "", 0},
  };
  for (const Case &c : cases) {
    std::string users;
    int port = 0;
    const OptionsRead read =
        ReadValueOptions(c.args, {{"--users", TextOption(users)}, {"--port", IntOption(port, 0, 65535)}}, "peer-test");
    const std::string where = ::testing::PrintToString(c.args);
    EXPECT_EQ(c.read, read) << where;
    EXPECT_EQ(c.users, users) << where;
    EXPECT_EQ(c.port, port) << where;
  }
}

// A number on the command line goes through the range-checked readers: it is
// taken whole and within the option's range, or refused with the option
// named, the run stopped as a usage error and the variable left as it was.
TEST(ReadValueOptionsTest, NumbersAreRangeCheckedNeverClampedOrWrapped) {
  struct Case {
    std::string option;
    std::string value;
    long expected; // the variable after the read (it starts at 7)
    std::string refusal;
  };
  const Case cases[] = {
      {"--port", "2460", 2460, ""},
      {"--port", " 0 ", 0, ""},
      {"--port", "-1", 7, "--port \"-1\" refused: negative (0 to 65535)"},
      {"--port", "65536", 7, "--port \"65536\" refused: out of range (0 to 65535)"},
      {"--port", "x", 7, "--port \"x\" refused: not a number (0 to 65535)"},
      {"--port", "80x", 7, "--port \"80x\" refused: characters after the number (0 to 65535)"},
      {"--port", "", 7, "--port \"\" refused: empty (0 to 65535)"},
      // Past int: what atoi wrapped to 1 is refused.
      {"--port", "4294967297", 7, "--port \"4294967297\" refused: out of range (0 to 65535)"},
      {"--limit", "1000000", 1000000, ""},
      {"--limit", "-5", 7, "--limit \"-5\" refused: negative (0 to 1000000)"},
      {"--limit", "99999999999999999999", 7, "--limit \"99999999999999999999\" refused: out of range (0 to 1000000)"},
  };
  for (const Case &c : cases) {
    int port = 7;
    long limit = 7;
    const std::map<std::string, OptionSetter> options = {{"--port", IntOption(port, 0, 65535)},
                                                         {"--limit", LongOption(limit, 0, 1000000)}};
    const std::string where = c.option + " " + c.value;
    EXPECT_EQ(options.at(c.option)(c.option, c.value), c.refusal) << where;
    EXPECT_EQ(c.option == "--port" ? port : limit, c.expected) << where;
    EXPECT_EQ(ReadValueOptions({c.option, c.value}, options, "peer-test"),
              c.refusal.empty() ? OptionsRead::kOk : OptionsRead::kBad)
        << where;
  }
}

// A backup machine is a second loopback address: only 127.x.x.x is taken,
// each part whole and within 0-255, and a refused address leaves the
// variable as it was.
TEST(ReadValueOptionsTest, AddressesAreLoopbackOnly) {
  struct Case {
    std::string value;
    uint32_t expected; // the variable after the read (it starts at 7)
    bool taken;
  };
  const Case cases[] = {
      {"127.0.0.2", 0x7F000002, true}, {"127.255.1.254", 0x7FFF01FE, true},
      {"10.0.0.1", 7, false},          {"0.0.0.0", 7, false},
      {"127.0.0.256", 7, false},       {"127.0.0", 7, false},
      {"127.0.0.1.5", 7, false},       {"127.-1.0.1", 7, false},
      {"127..0.1", 7, false},          {"localhost", 7, false},
  };
  for (const Case &c : cases) {
    uint32_t address = 7;
    const std::string refusal = LoopbackAddressOption(address)("--address", c.value);
    EXPECT_EQ(refusal.empty(), c.taken) << c.value << ": " << refusal;
    EXPECT_EQ(address, c.expected) << c.value;
    if (!c.taken)
      EXPECT_NE(refusal.find("--address"), std::string::npos) << c.value;
  }
}

} // namespace
} // namespace qel::tools
