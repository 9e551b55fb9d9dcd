/*
 * Drives a DocumentModules registry with small test modules and compares what they wrote down or
 * were handed. JournalModule writes its life steps and callbacks into a vector owned by the test,
 * so the order of calls becomes plain data. LateModule and FixedGreeter test how an interface
 * offered by one module, or put in its place by a test, gets to a module connected earlier. The
 * path is Add, Connect, then HandOver or Logon, then timers and commands, and at the end TearDown
 * or the registry's destructor.
 */
#include "app/document/DocumentModules.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace qel {
namespace {

struct Greeter {
  virtual ~Greeter() = default;
  virtual std::string Greet() const = 0;
};

// A module that records its steps in a shared journal, offers a Greeter,
// asks for one, and answers a timer and a command.
class JournalModule final : public DocumentModule, public Greeter {
public:
  JournalModule(std::string name, std::vector<std::string> &journal, uintptr_t timer, int command)
      : m_name(std::move(name)), m_journal(journal), m_timer(timer), m_command(command) {}
  // Writes to the journal during destruction, so the vector has to outlive the module.
  ~JournalModule() override { m_journal.push_back("free " + m_name); }

  const char *Name() const override { return m_name.c_str(); }
  void Connect(ModuleContext &context) override {
    // Looks before offering: the first module connected finds nothing and provides itself, and a
    // later one finds that Greeter and records its name instead of offering a second.
    const Greeter *before = context.Find<Greeter>();
    m_journal.push_back("connect " + m_name + (before ? " after " + before->Greet() : std::string()));
    if (!before)
      context.Provide<Greeter>(*this);
    context.AddTimer(m_timer, [this] { m_journal.push_back("tick " + m_name); });
    // The last callback reads m_enabled when the registry asks, so a test can switch the command
    // off after Connect.
    context.AddCommand(
        m_command, [this] { m_journal.push_back("command " + m_name); }, [this] { return m_enabled; });
  }
  void Logon() override { m_journal.push_back("logon " + m_name); }
  void TearDown() override { m_journal.push_back("teardown " + m_name); }
  std::string Greet() const override { return m_name; }

  bool m_enabled = true;

private:
  std::string m_name;
  std::vector<std::string> &m_journal;
  uintptr_t m_timer;
  int m_command;
};

TEST(DocumentModulesTest, StartUpInOrderTeardownAndFreeingInReverse) {
  // Stands outside the inner block: the registry ends with that block, so its teardown and free
  // entries are in the journal before the comparison.
  std::vector<std::string> journal;
  {
    DocumentModules modules;
    modules.Add(std::make_unique<JournalModule>("desk", journal, 1, 10));
    JournalModule &sends = modules.Add(std::make_unique<JournalModule>("sends", journal, 2, 20));
    ASSERT_TRUE(modules.Connect());
    modules.Logon();
    EXPECT_EQ(modules.Names(), (std::vector<std::string>{"desk", "sends"}));

    EXPECT_TRUE(modules.OnTimer(2));
    EXPECT_FALSE(modules.OnTimer(3)) << "no module answers it";
    EXPECT_TRUE(modules.OnCommand(10));
    // A command nobody registered is not taken, yet IsCommandEnabled answers true for the same id
    // further down.
    EXPECT_FALSE(modules.OnCommand(30));
    sends.m_enabled = false;
    EXPECT_FALSE(modules.IsCommandEnabled(20));
    EXPECT_TRUE(modules.IsCommandEnabled(10));
    EXPECT_TRUE(modules.IsCommandEnabled(30)) << "not the modules' to decide";
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"connect desk", "connect sends after desk", "logon desk", "logon sends",
                                               "tick sends", "command desk", "teardown sends", "teardown desk",
                                               "free sends", "free desk"}));
}

TEST(DocumentModulesTest, ATakenCommandStaysWithTheFirstModuleAndATimerTicksEachInTurn) {
  std::vector<std::string> journal;
  DocumentModules modules;
  modules.Add(std::make_unique<JournalModule>("first", journal, 5, 50));
  modules.Add(std::make_unique<JournalModule>("second", journal, 5, 50));
  // Registered on the registry itself before Connect, while the modules add their timers during
  // Connect. The three ticks expected below show that a throwing handler does not stop the others
  // on the same id.
  modules.AddTimer(5, [] { throw std::runtime_error("bad file"); });
  modules.Add(std::make_unique<JournalModule>("third", journal, 5, 60));
  ASSERT_TRUE(modules.Connect());
  journal.clear();
  modules.OnTimer(5);
  modules.OnCommand(50);
  // Timer 5 reaches three modules, but command 50, registered by two, stops at the one added
  // first.
  EXPECT_EQ(journal, (std::vector<std::string>{"tick first", "tick second", "tick third", "command first"}));
}

TEST(DocumentModulesTest, ATimerThatThrowsIsCaughtAndAnEndedRegistryAnswersNothing) {
  DocumentModules modules;
  modules.AddTimer(7, [] { throw std::runtime_error("bad quote"); });
  // True although the handler threw: the id had a handler, and that counts as answered.
  EXPECT_TRUE(modules.OnTimer(7));
  std::vector<std::string> journal;
  modules.Add(std::make_unique<JournalModule>("desk", journal, 1, 10));
  modules.TearDown();
  EXPECT_FALSE(modules.OnTimer(1));
  EXPECT_FALSE(modules.OnCommand(10));
  EXPECT_EQ(modules.Find<Greeter>(), nullptr);
  EXPECT_TRUE(modules.Names().empty());
  modules.TearDown(); // again: nothing left to do
}

// A module that works with what a module connected after it offers: it
// takes the offer at the hand-over.
class LateModule final : public DocumentModule {
public:
  const char *Name() const override { return "late"; }
  void Connect(ModuleContext &context) override { m_greeter = context.Find<Greeter>(); }
  void HandOver(const ModuleContext &context) override {
    // Looks up again instead of keeping the pointer from Connect, which is how a replaced Greeter
    // gets through.
    m_greeter = context.Find<Greeter>();
    ++m_handOvers;
  }
  std::string Heard() const { return m_greeter ? m_greeter->Greet() : "nobody"; }

  const Greeter *m_greeter = nullptr;
  int m_handOvers = 0;
};

struct FixedGreeter final : Greeter {
  explicit FixedGreeter(std::string name) : m_name(std::move(name)) {}
  std::string Greet() const override { return m_name; }
  std::string m_name;
};

TEST(DocumentModulesTest, TheHandOverReachesModulesConnectedBeforeTheirProvidersAndStandInsReachThemAgain) {
  std::vector<std::string> journal;
  DocumentModules modules;
  LateModule &late = modules.Add(std::make_unique<LateModule>());
  modules.Add(std::make_unique<JournalModule>("desk", journal, 1, 10));
  modules.Connect();
  // Connected first, it has nothing until every module is there.
  EXPECT_EQ(late.Heard(), "nobody");
  EXPECT_EQ(late.m_handOvers, 0);
  modules.HandOver();
  EXPECT_EQ(late.Heard(), "desk");
  EXPECT_EQ(late.m_handOvers, 1);
  // A test's stand-in reaches the module that took the interface.
  FixedGreeter standIn("stand-in");
  modules.Replace<Greeter>(standIn);
  EXPECT_EQ(late.Heard(), "stand-in");
  // So does a module added afterwards, and every module is handed over again.
  modules.Add(std::make_unique<JournalModule>("sends", journal, 2, 20));
  // One hand-over came from HandOver, one from Replace and one from the late Add, which makes 3.
  EXPECT_EQ(late.m_handOvers, 3);
  EXPECT_EQ(late.Heard(), "stand-in");
}

} // namespace
} // namespace qel
