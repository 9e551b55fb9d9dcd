#pragma once
// The whole program (CBarApp) started over the test platform: its main frame
// on a fake surface, the window services faked over a manual loop, the
// second-copy channel and the splash recorded, the logon's password from the
// environment and the day's replay stood in for. Header only: the programs
// that use it link the frame and define QEL_SAMPLE_DAY_DIR (the demo day's
// folder) themselves. A test includes it first: the main window's tab names
// (through BarApp.h) shadow the blotter rows' when the blotter's headers come
// before it.
//
// BarAppTest starts the station; BarAppDayTest replays the demo day into it;
// BarAppBookTest makes it a desk whose book window takes branch requests.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/document/DocumentSide.h"
#include "app/document/UserSession.h"
#include "app/foundation/OptionUtil.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/OrderDesk.h"
#include "app/tools/deskbook/BookOrder.h"
#include "app/tools/deskbook/BookOrdersModel.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookOrders.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "app/ui/frame/testing/FakeFramePlatform.h"
#include "app/ui/windows/InputPage.h"
#include "app/ui/windows/SplashWnd.h"
#include "libdov/session/RouterClient.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/loop/ManualLoop.h"
#include "platform/loop/MessageLoop.h"
#include "platform/ui/testing/FakeListPointer.h"
#include "platform/ui/testing/FakeSurface.h"
#include "platform/ui/testing/FakeWindowServices.h"
#include "tests/testkit/StationEnv.h"
#include "tests/testkit/document/DebugDay.h"
#include "tests/testkit/program/ProgramWindows.h"

namespace qel {

// The second-copy channel: whether another copy runs, and what the program
// asked of it.
class BarAppTestInstance : public SingleInstance {
public:
  bool ActivatePreviousInstance() override {
    ++activations;
    return other_copy;
  }
  bool Listen(Handler h) override {
    handler = std::move(h);
    return true;
  }
  void Close() override { ++closes; }
  bool other_copy = false;
  int activations = 0;
  int closes = 0;
  Handler handler;
};

class BarAppTestSplash : public SplashHost {
public:
  bool Create(int bitmap_id, plat::Size &size) override {
    bitmap = bitmap_id;
    size = {10, 10};
    return true;
  }
  bool CanFade() const override { return true; }
  bool SetOpacity(int) override { return true; }
  void Destroy() override { ++destroyed; }
  int bitmap = 0;
  int destroyed = 0;
};

class BarAppTest : public ::testing::Test {
protected:
  BarAppTest() {
    // The program's loop is the process's, as the program's main installs
    // it (the loop uninstalls itself as it goes, after the program).
    plat::SetLoop(&loop);
    dov::WriteIniInt("Rir", "NewUserSettingsShown", 1);
    dov::WriteIniString("Rir", "Branch", "NY1");
    dov::WriteIniString("Debug", "DebugFile", "day.txt");
    UseFakeFramePlatform(platform, fakes, loop, surface);
    platform.splash = &splash;
    platform.instance = &instance;
    platform.init_from_debug_file = [this](CBarDoc &, const std::string &file) { replayed = file; };
    platform.logon_password_from_environment = [this] { return env_password; };
  }
  ~BarAppTest() override {
    if (app)
      app->ExitInstance();
  }
  bool Start(std::vector<std::string> args = {}) {
    app = std::make_unique<CBarApp>(platform);
    return app->InitInstance(args);
  }
  // The Input settings page, opened from the frame's menu; null when it
  // did not open.
  plat::FakeSurface *OpenInputPage() {
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdInputSettings, 0), 0);
    return fakes.dialogs.OpenSurface(CPageInput::kIdd);
  }

  testkit::StationEnv env;
  plat::ManualLoop loop{env.clock};
  plat::FakeWindowServices fakes;
  BarAppTestInstance instance;
  BarAppTestSplash splash;
  AppPlatform platform;
  std::unique_ptr<plat::FakeSurface> surface;
  std::unique_ptr<CBarApp> app;
  std::string env_password;
  std::string replayed;
};

// The station started over the demo day, replayed from a debug file as
// today's by the real document, with the rows laid out by its timer.
class BarAppDayTest : public BarAppTest {
protected:
  bool StartOnTheDemoDay() {
    env_password = "pw";
    if (!ReplayDayOnStart(env, platform, QEL_SAMPLE_DAY_DIR "/day.txt") || !Start())
      return false;
    loop.AdvanceMs(1000);
    return true;
  }
  static std::string ReadFile(const std::string &path) { return ReadWholeFile(path); }
};

// A desk station over the program's frame: branch requests come in over
// the book router's intake and the desk's acceptances come back from the
// book, as on the day.
class BarAppBookTest : public BarAppTest {
protected:
  void StartDesk() {
    dov::WriteIniString("Rir", "Branch", "BQZ");
    platform.init_from_debug_file = [](CBarDoc &doc, const std::string &) {
      doc.SetHomeBranch("BQZ");
      // The station's appliers, as the router's logon installs them.
      doc.Side().InstallAppliers();
    };
    dov::WriteIniString("Debug", "Trader", "jdoe");
    env_password = "pw";
    ASSERT_TRUE(Start());
    slots = app->Document()->Modules().Find<DeskBookWindowSlots>();
    ASSERT_NE(slots, nullptr);
    ASSERT_NE(slots->Model(), nullptr);
  }
  std::string Name(int sequence) const {
    CBarDoc &doc = *app->Document();
    return EncodeDateCode(20000000 + doc.Desk().DeskBookOrders().GetTradeDate()) + "-ABC-" + std::to_string(sequence);
  }
  // A branch's new order (fields: its tags beside the key, 35 and 528) and
  // the desk's acceptance with the capacity letter, back from the book.
  BookOrder *Accept(int sequence, const std::string &fields, const char *capacity = "A") {
    const std::string name = Name(sequence);
    plat::SystemTime now{};
    dov::GetNewYorkSystemTime(now);
    dov::RouterMessageHeader header;
    header.queue_name = "BRANCHQ";
    header.sender_name = "STA1BOOK";
    header.number = ++m_message;
    header.year = now.wYear % 100;
    header.month = now.wMonth;
    header.day = now.wDay;
    header.type = 'X';
    CBarDoc &doc = *app->Document();
    doc.OnBookData("<DOVFIX 11=\"" + name + "\" 35=\"D\" " + fields + " 528=\"" + capacity + "\" />", header);
    header.number = ++m_message;
    doc.OnBookData("<BookUpdate>\r\n<DOVFIX 11=\"" + name + "\" 35=\"8\" 39=\"0\" 150=\"0\" " + fields + " 528=\"" +
                       capacity + "\" 5358=\"JDOE_BQZ\" />\r\n</BookUpdate>",
                   header);
    return slots->Model()->FindOrder(name);
  }
  CBookOrders *OpenBook() {
    app->Frame()->Dispatch(plat::kWmCommand, plat::MakeWParam(kCmdBookQueue, 0), 0);
    book = fakes.dialogs.OpenSurface(CBookOrders::kIdd);
    return book ? dynamic_cast<CBookOrders *>(book->model()) : nullptr;
  }
  // The order current and its row alone selected, as the trader's click
  // leaves them.
  void SelectOnly(CBookOrders &window, BookOrder &order) {
    window.SelectOrder(order);
    const int row = window.Orders().FindName(order.Name());
    ASSERT_GE(row, 0) << order.Name();
    plat::PressRow(*book, CBookOrders::kOrders, row);
    ASSERT_EQ(window.Orders().SelectedRows().size(), 1u);
    ASSERT_EQ(window.CurrentOrder(), &order);
  }

  DeskBookWindowSlots *slots = nullptr;
  plat::FakeSurface *book = nullptr;

private:
  int m_message = 0;
};

} // namespace qel
