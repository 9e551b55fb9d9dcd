#include "app/foundation/windows/WindowList.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace qel {
namespace {

class SelfListedTestList;

// A window of the list as the list sees it: it enters the list it is made
// with and leaves it when it goes.
class SelfListedTestWindow {
public:
  explicit SelfListedTestWindow(SelfListedTestList *open = nullptr, bool creates = true);
  ~SelfListedTestWindow();
  bool Create(int) { return m_creates; }
  void SetAutoDelete(bool on) { autoDelete = on; }
  void ShowWindow(int) { shown = true; }
  SelfListedTestList *List() const { return m_open; }

  bool autoDelete = false;
  bool shown = false;

private:
  friend class SelfListedWindows<SelfListedTestWindow, SelfListedTestList>;
  void JoinList(SelfListedTestList *open) { m_open = open; }
  void ForgetList() { m_open = nullptr; }

  SelfListedTestList *m_open;
  bool m_creates;
};

class SelfListedTestList final : public SelfListedWindows<SelfListedTestWindow, SelfListedTestList> {
public:
  SelfListedTestWindow *Add(std::unique_ptr<SelfListedTestWindow> window) { return AddListed(std::move(window)); }
};

SelfListedTestWindow::SelfListedTestWindow(SelfListedTestList *open, bool creates) : m_open(open), m_creates(creates) {
  if (m_open)
    m_open->Enter(this);
}

SelfListedTestWindow::~SelfListedTestWindow() {
  if (SelfListedTestList *open = std::exchange(m_open, nullptr))
    open->Leave(this);
}

TEST(SelfListedWindows, WindowsEnterOnceInOrderAndLeaveWhenTheyGo) {
  SelfListedTestList list;
  auto first = std::make_unique<SelfListedTestWindow>(&list);
  // Made with the list and added to it: listed once.
  SelfListedTestWindow *second = list.Add(std::make_unique<SelfListedTestWindow>(&list));
  // Made alone and added: it learns its list.
  SelfListedTestWindow *third = list.Add(std::make_unique<SelfListedTestWindow>());
  ASSERT_NE(second, nullptr);
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(list.Windows(), (std::vector<SelfListedTestWindow *>{first.get(), second, third}));
  EXPECT_EQ(third->List(), &list);
  EXPECT_TRUE(second->autoDelete && second->shown);

  delete second;
  EXPECT_EQ(list.Windows(), (std::vector<SelfListedTestWindow *>{first.get(), third}));
  first.reset();
  EXPECT_EQ(list.Windows(), (std::vector<SelfListedTestWindow *>{third}));
  delete third;
  EXPECT_TRUE(list.Windows().empty());
}

TEST(SelfListedWindows, WindowsStillOpenForgetAListThatGoesFirst) {
  std::unique_ptr<SelfListedTestWindow> window;
  {
    SelfListedTestList list;
    window = std::make_unique<SelfListedTestWindow>(&list);
    EXPECT_EQ(window->List(), &list);
  }
  EXPECT_EQ(window->List(), nullptr);
  // Its end no longer reaches the list that went.
  window.reset();
}

TEST(SelfListedWindows, AWindowThatCannotBeMadeIsNotAnswered) {
  SelfListedTestList list;
  // A real window deletes itself when its creation fails; this one is kept
  // here to look at it afterwards.
  auto kept = std::make_unique<SelfListedTestWindow>(nullptr, false);
  SelfListedTestWindow *raw = kept.get();
  EXPECT_EQ(list.Add(std::move(kept)), nullptr);
  EXPECT_TRUE(raw->autoDelete);
  EXPECT_FALSE(raw->shown);
  delete raw;
  EXPECT_TRUE(list.Windows().empty());
}

} // namespace
} // namespace qel
