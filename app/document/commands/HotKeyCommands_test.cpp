// The hot-key window's command on a real document over a fake window port:
// the credit-server gate with its in-house desk exception, the greyed
// command of a frame without the window, and never a second window.
#include "app/document/commands/HotKeyCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/document/testing/FakeDocumentPorts.h"
#include "app/positions/CreditSessionModule.h"
#include "app/positions/testing/FakeCreditLimitSession.h"
#include "platform/ui/testing/ScriptedPrompt.h"
#include "tests/testkit/document/DocumentFixture.h"

namespace qel {
namespace {

class HotKeyOrderCommandTest : public testkit::DocumentFixture {
protected:
  HotKeyOrderCommandTest() {
    MakeDocument({.trader = "TR1", .station = "STA1"});
    auto session = std::make_unique<FakeCreditLimitSession>();
    credit = session.get();
    m_doc->Credit().AdoptSession(std::move(session));
    m_ports.windows.dialogs.insert(DocumentDialog::kHotKeyOrder);
  }
  // The document goes while the scripted prompts are still in force.
  ~HotKeyOrderCommandTest() override { m_doc.reset(); }

  void Run() { EXPECT_TRUE(m_doc->Modules().OnCommand(kCmdHotKeyOrder)); }
  std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const plat::ShownPrompt &box : prompts.shown())
      texts.push_back(box.text);
    prompts.Clear();
    return texts;
  }

  plat::ScriptedPromptService prompts;
  plat::ScopedPromptService scopedPrompts{prompts};
  FakeCreditLimitSession *credit = nullptr; // the document's
};

TEST_F(HotKeyOrderCommandTest, RefusedWhileTheCreditServerIsDownUnlessTheBranchIsAnInHouseDesk) {
  struct Case {
    const char *branch;
    bool connected;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"AB", false, false},
      {"AB", true, true},
      {"BQZ", false, true},
      {"QWD", false, true},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::string(c.branch) + (c.connected ? " connected" : " down"));
    m_ports.windows.titles.clear();
    m_ports.windows.hotKeyOrderOpens = 0;
    m_doc->Session().SetBranch(c.branch);
    credit->connected = c.connected;
    EXPECT_TRUE(m_doc->Modules().IsCommandEnabled(kCmdHotKeyOrder)) << "the gate refuses when run, it does not grey";
    Run();
    EXPECT_EQ(m_ports.windows.hotKeyOrderOpens, c.opens ? 1 : 0);
    const std::vector<std::string> boxes = Boxes();
    if (c.opens)
      EXPECT_TRUE(boxes.empty());
    else
      EXPECT_EQ(boxes, std::vector<std::string>{"Tarv6 connection is down.  Hot key order not allowed."});
  }
}

TEST_F(HotKeyOrderCommandTest, AFrameWithoutTheWindowGreysTheCommandAndItDoesNothing) {
  m_ports.windows.dialogs.clear();
  m_doc->Session().SetBranch("AB");
  credit->connected = false;
  EXPECT_FALSE(m_doc->Modules().IsCommandEnabled(kCmdHotKeyOrder));
  Run();
  EXPECT_EQ(m_ports.windows.hotKeyOrderOpens, 0);
  EXPECT_TRUE(Boxes().empty()) << "a greyed command reached by its key asks nothing";
}

TEST_F(HotKeyOrderCommandTest, AnOpenWindowIsBroughtToTheTopInsteadOfASecondOne) {
  m_doc->Session().SetBranch("AB");
  credit->connected = true;
  Run();
  Run();
  EXPECT_EQ(m_ports.windows.hotKeyOrderOpens, 1);
  EXPECT_EQ(m_ports.windows.broughtToTop, std::vector<std::string>{"Hot Keys"});
  // A hidden one is the frame's to show: the port is asked to open, and it
  // keeps its one window.
  m_ports.windows.hidden.insert("Hot Keys");
  Run();
  EXPECT_EQ(m_ports.windows.hotKeyOrderOpens, 2);
  EXPECT_EQ(m_ports.windows.broughtToTop.size(), 1u);
  // While the server is down even the open window is not brought forward.
  credit->connected = false;
  Run();
  EXPECT_EQ(m_ports.windows.hotKeyOrderOpens, 2);
  EXPECT_EQ(m_ports.windows.broughtToTop.size(), 1u);
  EXPECT_EQ(Boxes().size(), 1u);
}

} // namespace
} // namespace qel
