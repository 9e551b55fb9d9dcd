/*
 * Checks that a hidden window brings its owner pointer to the procedure with a message and with a
 * timer tick, and that names and failures come out as a caller needs them. The fixture installs
 * its own loop for the length of a test, and the tests drive it by SendMessage and AdvanceMs.
 * RecordingProc writes what arrives into the Recorder behind the owner pointer, so the Recorder
 * must still exist whenever a message is delivered.
 */
#include "app/foundation/HiddenWindow.h"

#include <gtest/gtest.h>

#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/log/testing/ScopedBugOut.h"
#include "platform/core/Process.h"
#include "platform/core/testing/ScopedProcessFacts.h"
#include "platform/loop/ManualLoop.h"
#include "tests/testkit/TempDir.h"

namespace qel {

namespace {

struct Delivery {
  void *owner;
  plat::WindowId window;
  uint32_t message;
  plat::WParam wparam;
};
// An owner that keeps what its window was given.
struct Recorder {
  std::vector<Delivery> deliveries;
};

// The fixed result 7 lets a test see that the procedure's return value travels back to the sender
// of the message.
plat::LResult RecordingProc(void *owner, plat::WindowId window, uint32_t message, plat::WParam wparam, plat::LParam) {
  static_cast<Recorder *>(owner)->deliveries.push_back({owner, window, message, wparam});
  return 7;
}

class HiddenWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    dov::ScopedBugOut::Restart();
    plat::SetLoop(&m_loop);
  }
  void TearDown() override {
    // The installed loop is a member of the fixture, so it is taken out before the members are
    // destroyed.
    plat::SetLoop(nullptr);
    dov::ScopedBugOut::Restart();
  }

  // Declaration order matters here: m_program is built from a path inside m_dir, and members are
  // destroyed in reverse.
  testkit::TempDir m_dir{true};
  plat::ScopedModuleFileName m_program{m_dir.File("qel")}; // the trace log stays in the scratch folder
  plat::ManualLoop m_loop;
  MyWindowClass m_class;
};

TEST_F(HiddenWindowTest, WindowBringsItsOwnerWithEveryMessageAndTimer) {
  Recorder owner;
  plat::WindowId window = 0;
  ASSERT_EQ(CreateMyWindow(m_class, "ConditionalOrderManager", &owner, RecordingProc, &window), 0);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(m_loop.FindWindow(MakeMyWindowName("ConditionalOrderManager", &owner)), window);

  EXPECT_EQ(m_loop.SendMessage(window, 0x802A, 3, 0), 7);
  ASSERT_TRUE(m_loop.SetTimer(window, 55, 100));
  m_loop.AdvanceMs(100);
  // One sent message and one tick, as the clock moved by exactly one 100 ms period; creating the
  // window recorded nothing.
  ASSERT_EQ(owner.deliveries.size(), 2u);
  EXPECT_EQ(owner.deliveries[0].owner, &owner);
  EXPECT_EQ(owner.deliveries[0].window, window);
  EXPECT_EQ(owner.deliveries[0].message, 0x802Au);
  EXPECT_EQ(owner.deliveries[1].owner, &owner);
  EXPECT_EQ(owner.deliveries[1].message, plat::kWmTimer);
  EXPECT_EQ(owner.deliveries[1].wparam, 55u);
}

TEST_F(HiddenWindowTest, TwoOwnersShareTheClassButNotTheName) {
  Recorder first;
  Recorder second;
  plat::WindowId a = 0;
  plat::WindowId b = 0;
  ASSERT_EQ(CreateMyWindow(m_class, "ConditionalOrderManager", &first, RecordingProc, &a), 0);
  const std::string class_name = m_class.GetName();
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  EXPECT_EQ(class_name.rfind("ConditionalOrderManager_WindowClass_", 0), 0u);
  ASSERT_EQ(CreateMyWindow(m_class, "Other", &second, RecordingProc, &b), 0);
  EXPECT_EQ(m_class.GetName(), class_name); // built once per run
  EXPECT_NE(a, b);
  EXPECT_NE(MakeMyWindowName("ConditionalOrderManager", &first), MakeMyWindowName("ConditionalOrderManager", &second));
}

TEST_F(HiddenWindowTest, WindowNameCarriesTheOwnerInBase32) {
  // Digits run from 0 to 9, then a to v: 31 is "v", 32 is "10", and 32 set bits give a 3 for the
  // top two bits and six v's for the other thirty.
  struct Case {
    uintptr_t address;
    const char *name;
  } cases[] = {
      {0x0, "M_WindowName-0"},
      {0x1F, "M_WindowName-v"},
      {0x20, "M_WindowName-10"},
      {0xFFFFFFFF, "M_WindowName-3vvvvvv"},
      {static_cast<uintptr_t>(0x1234500000020ULL), "M_WindowName-10"}, // low 32 bits only
  };
  for (const auto &c : cases) {
    EXPECT_EQ(MakeMyWindowName("M", reinterpret_cast<const void *>(c.address)), c.name);
  }
}

TEST_F(HiddenWindowTest, FailsWithoutALoopOrAProcedure) {
  Recorder owner;
  // The 99 stands for a leftover value, which a failed call must replace with 0.
  plat::WindowId window = 99;
  EXPECT_EQ(CreateMyWindow(m_class, "X", &owner, nullptr, &window), -1);
  EXPECT_EQ(window, 0u);
  EXPECT_EQ(CreateMyWindow(m_class, "X", &owner, RecordingProc, nullptr), -1);

  plat::SetLoop(nullptr);
  window = 99;
  EXPECT_EQ(CreateMyWindow(m_class, "X", &owner, RecordingProc, &window), -1);
  EXPECT_EQ(window, 0u);
}

} // namespace

} // namespace qel
