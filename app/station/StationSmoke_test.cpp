// The station on Qt without a display: start-up through the splash and the
// logon dialog to the main window, then the user's close with its question,
// and what the close leaves in the settings for the next start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "app/document/BarDoc.h"
#include "app/document/UserSession.h"
#include "app/station/EndSignalClose.h"
#include "app/station/QtStation.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"
#include "tests/testkit/ScopedRuntimeFolder.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

// Widgets need a QApplication, and a process can hold only one at a time. GoogleTest sets this
// environment up before the first test and tears it down after the last, so the tests of the
// binary share the one instance.
class QtApplicationEnvironment : public ::testing::Environment {
public:
  void SetUp() override {
    // Has to be set before the QApplication is constructed, which is when Qt chooses its platform
    // plugin; the 1 overrides a value from the shell.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // QApplication keeps referring to argc and argv for its whole life, so they are static and not
    // locals of SetUp.
    static int argc = 1;
    static char name[] = "qel_station_tests";
    static char *argv[] = {name, nullptr};
    m_app = std::make_unique<QApplication>(argc, argv);
  }
  // Destroyed here, while main still runs, and not among the static objects at exit.
  void TearDown() override { m_app.reset(); }

private:
  std::unique_ptr<QApplication> m_app;
};

// The variable exists only so that the registration runs during static initialisation, before the
// tests start.
[[maybe_unused]] const auto *const kQtEnvironment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment); // owned by GoogleTest

// Gives the first visible window of type W that match accepts, or null. W must be named at the
// call, because a lambda does not let the compiler deduce it through std::function. Hidden windows
// are passed over, so a dialog is found only once it is on the screen.
template <typename W> W *FindTopLevel(const std::function<bool(W *)> &match) {
  for (QWidget *w : QApplication::topLevelWidgets())
    if (auto *typed = qobject_cast<W *>(w); typed && typed->isVisible() && match(typed))
      return typed;
  return nullptr;
}

// The text has to match exactly, with its ampersand; without a match nothing happens.
void ClickButton(QWidget *parent, const QString &text) {
  for (QPushButton *button : parent->findChildren<QPushButton *>())
    if (button->text() == text) {
      // Leaves straight after the click, since the click may close the dialog and the remaining
      // buttons should not be touched.
      button->click();
      return;
    }
}

// Runs a whole session with a timer in the user's place: the logon dialog appears inside
// InitInstance, the exit question inside loop.Run, and the same timer answers both.
TEST(StationSmoke, StartsThroughTheLogonAndClosesWithTheUsersYes) {
  testkit::ScopedRuntimeFolder runtime;
  testkit::StationEnv env;
  // The real loop's timers run on the system clock.
  plat::SetClock(nullptr);
  // Marks the first-run settings as already shown, so the logon is the dialog that the timer
  // meets.
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
  dov::WriteIniString("Rir", "Branch", "NY1");
  dov::WriteIniInt("Rir", "Splash_Delay", 0);
  // The file need not exist: the replay callback below only records the name it is given.
  dov::WriteIniString("Debug", "DebugFile", "day.txt");

  plat::QtLoop loop;
  plat::SetLoop(&loop);
  plat::QtWindowHost host(&loop);
  QtStation station(loop, host);
  std::string replayed;
  station.Platform().init_from_debug_file = [&](CBarDoc &, const std::string &file) { replayed = file; };
  // An empty password, with no trader in the settings, leaves the signing on to the dialog; the
  // later tests supply both and need no dialog.
  station.Platform().logon_password_from_environment = [] { return std::string(); };

  // The user: signs on in the logon dialog, later answers Yes to "Exit QEL?".
  std::string logon_title;
  std::string exit_question;
  // Started before InitInstance, because that call does not return until somebody has answered the
  // logon.
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, &user, [&] {
    // A QMessageBox is a QDialog too, so the title is what tells the logon apart.
    if (QDialog *logon = FindTopLevel<QDialog>([](QDialog *d) { return d->windowTitle().startsWith("QEL Logon"); })) {
      logon_title = logon->windowTitle().toStdString();
      // The edit that hides its input gets the password and the other writable ones the name;
      // read-only edits stay as they are.
      for (QLineEdit *edit : logon->findChildren<QLineEdit *>()) {
        if (edit->echoMode() == QLineEdit::Password)
          edit->setText("pw");
        else if (!edit->isReadOnly())
          edit->setText("jdoe");
      }
      ClickButton(logon, "&OK");
      return;
    }
    if (QMessageBox *box = FindTopLevel<QMessageBox>([](QMessageBox *) { return true; })) {
      // Taken before the click, which closes the box.
      exit_question = box->text().toStdString();
      for (QAbstractButton *button : box->buttons())
        if (box->buttonRole(button) == QMessageBox::YesRole)
          button->click();
    }
  });
  user.start(50);

  CBarApp app(station.Platform());
  ASSERT_TRUE(app.InitInstance({}));
  EXPECT_EQ(logon_title.rfind("QEL Logon", 0), 0u);
  // Typed as "jdoe", the name comes back in capitals.
  EXPECT_EQ(app.Document()->Session().GetTraderName(), "JDOE");
  EXPECT_EQ(replayed, "day.txt");
  QMainWindow *window = FindTopLevel<QMainWindow>([](QMainWindow *) { return true; });
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->windowTitle().startsWith(QString::fromUtf8("QEL \u2014\u2014>")));

  // Delayed so that the close arrives while loop.Run is running.
  QTimer::singleShot(200, window, [window] { window->close(); });
  // Turns a hang into a failure: after 20 seconds the loop ends with -1, where a proper close
  // gives 0.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &guard, [&] { loop.Quit(-1); });
  guard.start(20000);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(exit_question, "Exit QEL?");
  EXPECT_EQ(app.ExitInstance(), 0);
  user.stop();
  // The loop is a local of this test, so the global pointer to it must not outlive it.
  plat::SetLoop(nullptr);

  // What the next start finds.
  EXPECT_NE(dov::GetIniString("Input", "WndWidth", ""), "");
  // The default of -1 tells a value that was written from a key that is absent.
  EXPECT_EQ(dov::GetIniInt("ToolBarOrderEntry", "Show", -1), 1);
  // The password typed at the logon must not turn up in the settings.
  EXPECT_EQ(dov::GetIniString("Debug", "Password", ""), "");
}

// Where the user left the window and which tool bar was hidden come back at
// the next start.
TEST(StationSmoke, TheNextStartRestoresPlacementAndToolBars) {
  // The environment stands outside the loop below, so both runs share one settings file; it is
  // what carries the placement from the first run to the second.
  testkit::ScopedRuntimeFolder runtime;
  testkit::StationEnv env;
  plat::SetClock(nullptr);
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
  dov::WriteIniString("Rir", "Branch", "NY1");
  dov::WriteIniInt("Rir", "Splash_Delay", 0);
  dov::WriteIniString("Debug", "DebugFile", "day.txt");
  dov::WriteIniString("Debug", "Trader", "jdoe");

  const QRect placed(60, 70, 900, 620);
  QString hidden_bar;
  // Each run builds and destroys the loop, host, station and application, as two starts of the
  // program would. Run 0 arranges the window and closes, run 1 only looks at what came back.
  for (int run = 0; run < 2; ++run) {
    plat::QtLoop loop;
    plat::SetLoop(&loop);
    plat::QtWindowHost host(&loop);
    QtStation station(loop, host);
    station.Platform().init_from_debug_file = [](CBarDoc &, const std::string &) {};
    station.Platform().logon_password_from_environment = [] { return std::string("pw"); };
    QTimer user;
    QObject::connect(&user, &QTimer::timeout, &user, [&] {
      if (QMessageBox *box = FindTopLevel<QMessageBox>([](QMessageBox *) { return true; }))
        for (QAbstractButton *button : box->buttons())
          if (box->buttonRole(button) == QMessageBox::YesRole)
            button->click();
    });
    user.start(50);

    CBarApp app(station.Platform());
    ASSERT_TRUE(app.InitInstance({}));
    QMainWindow *window = FindTopLevel<QMainWindow>([](QMainWindow *) { return true; });
    ASSERT_NE(window, nullptr);
    if (run == 0) {
      window->setGeometry(placed);
      // Takes the first visible bar that has a title, since the title is how the second run finds
      // it again.
      for (QToolBar *bar : window->findChildren<QToolBar *>())
        if (bar->isVisible() && !bar->windowTitle().isEmpty()) {
          hidden_bar = bar->windowTitle();
          bar->hide();
          break;
        }
      // Without a hidden bar the second run would have nothing to check.
      ASSERT_FALSE(hidden_bar.isEmpty());
    } else {
      EXPECT_EQ(window->geometry().size(), placed.size());
      EXPECT_EQ(window->geometry().topLeft(), placed.topLeft());
      int found = 0;
      for (QToolBar *bar : window->findChildren<QToolBar *>()) {
        if (bar->windowTitle() == hidden_bar) {
          ++found;
          // isHidden asks about the bar itself, whereas isVisible would also be false under a
          // parent that is not shown.
          EXPECT_TRUE(bar->isHidden()) << hidden_bar.toStdString();
        }
      }
      // Exactly one bar must bear the title; with none, the check inside the loop would never have
      // run.
      EXPECT_EQ(found, 1);
    }
    QTimer::singleShot(200, window, [window] { window->close(); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&] { loop.Quit(-1); });
    guard.start(20000);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(app.ExitInstance(), 0);
    user.stop();
    plat::SetLoop(nullptr);
  }
}

// SIGTERM ends a running station as File/Exit does, with no question: the
// placement and the tool bars are written, and the trace says why it closed.
TEST(StationSmoke, SigtermClosesAsFileExitWithoutAsking) {
  testkit::ScopedRuntimeFolder runtime;
  testkit::StationEnv env;
  plat::SetClock(nullptr);
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
  dov::WriteIniString("Rir", "Branch", "NY1");
  dov::WriteIniInt("Rir", "Splash_Delay", 0);
  dov::WriteIniString("Debug", "DebugFile", "day.txt");
  dov::WriteIniString("Debug", "Trader", "jdoe");

  plat::QtLoop loop;
  plat::SetLoop(&loop);
  plat::QtWindowHost host(&loop);
  QtStation station(loop, host);
  station.Platform().init_from_debug_file = [](CBarDoc &, const std::string &) {};
  station.Platform().logon_password_from_environment = [] { return std::string("pw"); };
  CBarApp app(station.Platform());
  // This timer answers nothing, it only counts. A box left open is counted again at each tick, so
  // the number means something only when it is 0.
  int questions = 0;
  QTimer user;
  QObject::connect(&user, &QTimer::timeout, &user, [&] {
    if (FindTopLevel<QMessageBox>([](QMessageBox *) { return true; }))
      ++questions;
  });
  user.start(20);
  {
    // Set up before InitInstance so that a signal during the start is caught as well. The inner
    // scope brings the earlier handlers back before ExitInstance and while app still exists.
    EndSignalClose end_signals(app);
    // Without the handlers the signal raised below would kill the test process.
    ASSERT_TRUE(end_signals.IsWatching());
    ASSERT_TRUE(app.InitInstance({}));
    // Must follow a successful InitInstance: until then a signal only cancels an open dialog and
    // is remembered.
    end_signals.Started();
    // The handler writes the signal's number to the pipe; the loop's notifier reads it and calls
    // OnSignal, which closes the frame because the start is over.
    QTimer::singleShot(200, [] { raise(SIGTERM); });
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &guard, [&] { loop.Quit(-1); });
    guard.start(20000);
    EXPECT_EQ(loop.Run(), 0);
    EXPECT_EQ(end_signals.Taken(), "SIGTERM");
  }
  EXPECT_EQ(app.ExitInstance(), 0);
  user.stop();
  plat::SetLoop(nullptr);
  EXPECT_EQ(questions, 0);

  // The same entries that the user's own close leaves behind.
  EXPECT_NE(dov::GetIniString("Input", "WndWidth", ""), "");
  EXPECT_EQ(dov::GetIniInt("ToolBarOrderEntry", "Show", -1), 1);
  std::ifstream trace(dov::GetBugFilePath());
  const std::string text((std::istreambuf_iterator<char>(trace)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("CMainFrame::CloseWithoutQuestions() SIGTERM: closing as File/Exit does"), std::string::npos);
}

// The menus that once stood empty hold their commands; each item is greyed
// by its command's enabler (a command no window serves yet stays grey).
TEST(StationSmoke, MenusHoldTheirCommandsGreyedByTheirEnablers) {
  const std::vector<plat::FrameMenu> menus = StationMenus();
  // Command 0 is the separator and may repeat; for the others insert reports false when an id was
  // already there, even in a different menu.
  std::set<int> ids;
  for (const plat::FrameMenu &menu : menus) {
    SCOPED_TRACE(menu.title);
    EXPECT_FALSE(menu.items.empty());
    for (const plat::FrameMenuItem &item : menu.items)
      if (item.command != 0)
        EXPECT_TRUE(ids.insert(item.command).second) << item.text << " twice";
  }

  testkit::ScopedRuntimeFolder runtime;
  testkit::StationEnv env;
  plat::SetClock(nullptr);
  dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
  dov::WriteIniString("Rir", "Branch", "NY1");
  dov::WriteIniInt("Rir", "Splash_Delay", 0);
  dov::WriteIniString("Debug", "DebugFile", "day.txt");
  dov::WriteIniString("Debug", "Trader", "jdoe");
  plat::QtLoop loop;
  plat::SetLoop(&loop);
  plat::QtWindowHost host(&loop);
  QtStation station(loop, host);
  station.Platform().init_from_debug_file = [](CBarDoc &, const std::string &) {};
  station.Platform().logon_password_from_environment = [] { return std::string("pw"); };
  CBarApp app(station.Platform());
  ASSERT_TRUE(app.InitInstance({}));
  QMainWindow *window = FindTopLevel<QMainWindow>([](QMainWindow *) { return true; });
  ASSERT_NE(window, nullptr);
  int greyed = 0;
  int served = 0;
  for (const char *title : {"&Strategies", "&Baskets", "&Lists", "&Quotes", "&Reports", "&P/L", "&View"}) {
    SCOPED_TRACE(title);
    const auto spec = std::find_if(menus.begin(), menus.end(), [&](const auto &m) { return m.title == title; });
    ASSERT_NE(spec, menus.end());
    QMenu *menu = nullptr;
    for (QMenu *candidate : window->menuBar()->findChildren<QMenu *>())
      if (candidate->title() == QString::fromUtf8(title))
        menu = candidate;
    ASSERT_NE(menu, nullptr);
    // Stands in for opening the menu, so whatever the frame host does at that moment is done
    // before the items are looked at.
    Q_EMIT menu->aboutToShow();
    // Separators are dropped on both sides, so that the same index means the same item.
    std::vector<QAction *> actions;
    for (QAction *action : menu->actions())
      if (!action->isSeparator())
        actions.push_back(action);
    std::vector<const plat::FrameMenuItem *> items;
    for (const plat::FrameMenuItem &item : spec->items)
      if (item.command != 0)
        items.push_back(&item);
    // An assertion that stops the test, since the loop below uses one index for both lists.
    ASSERT_EQ(actions.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(items[i]->text);
      EXPECT_EQ(actions[i]->text().toStdString(), items[i]->text);
      // Asks the same enabler the station gave the host in SetMenus.
      const bool enabled = app.Frame()->IsCommandEnabled(items[i]->command);
      EXPECT_EQ(actions[i]->isEnabled(), enabled);
      // The condition picks which of the two counters is incremented.
      ++(enabled ? served : greyed);
    }
  }
  // Some are served in this build, some wait for their windows.
  EXPECT_GT(served, 0);
  // With both counters above 0, the comparison has been made for enabled items and for greyed
  // ones.
  EXPECT_GT(greyed, 0);
  EXPECT_TRUE(app.Frame()->IsCommandEnabled(20153)); // the stock point-and-click window opens
  // Asked for before the loop runs; Run must still come back with 0.
  app.Frame()->CloseWithoutQuestions("test");
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, &guard, [&] { loop.Quit(-1); });
  guard.start(20000);
  EXPECT_EQ(loop.Run(), 0);
  EXPECT_EQ(app.ExitInstance(), 0);
  plat::SetLoop(nullptr);
}

// Without a display the reason a start cannot sign on unattended is said
// plainly, the settings file's own state first.
TEST(StationSmoke, UnattendedStartNamesWhatIsMissing) {
  testkit::StationEnv env;
  // Copied into a string, because the pointer from getenv may go stale once the variable is
  // changed.
  std::optional<std::string> old_password;
  if (const char *old = std::getenv("QEL_LOGON_PASSWORD"))
    old_password = old;
  const std::string path = dov::GetIniPath();
  struct Case {
    const char *name;
    std::optional<std::string> file; // none: no settings file
    bool password;
    std::string want;
  };
  // The smallest file that passes: a section, the first-run mark and a trader.
  const std::string demo = "[Rir]\nNewUserSettingsShown=1\n[Debug]\nTrader=DEMO\n";
  // The cases follow the order of the checks. "first run" lacks two things and expects both in one
  // text joined by "; ", while "no section" names only the damage although no trader can be read
  // from it either.
  const std::vector<Case> cases = {
      {"no file", std::nullopt, true, "the settings file " + path + " is missing or cannot be read"},
      {"empty", "", true, "the settings file " + path + " is empty"},
      {"blank lines", " \r\n\n", true, "the settings file " + path + " is empty"},
      {"no section", std::string("\x01\xff garbage\nTrader=DEMO\n"), true,
       "the settings file " + path + " is damaged: it holds no section"},
      {"no trader", "[Rir]\nNewUserSettingsShown=1\n", true, "\"Trader\" of section \"Debug\" is not set"},
      {"first run", "[Debug]\nTrader=DEMO\n", false,
       "\"NewUserSettingsShown\" of section \"Rir\" is not 1; QEL_LOGON_PASSWORD is not set"},
      {"ready", demo, true, ""},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Clears away the previous case's file; for "no file" it stays that way.
    std::filesystem::remove(path);
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read.
    if (c.file)
      std::ofstream(path, std::ios::binary) << *c.file;
    if (c.password)
      setenv("QEL_LOGON_PASSWORD", "pw", 1);
    else
      unsetenv("QEL_LOGON_PASSWORD");
    EXPECT_EQ(UnattendedStartProblem(), c.want);
  }
  // Puts the variable back as it was, unset included, so that later tests see the environment they
  // started with.
  if (old_password)
    setenv("QEL_LOGON_PASSWORD", old_password->c_str(), 1);
  else
    unsetenv("QEL_LOGON_PASSWORD");
}

} // namespace
} // namespace qel
