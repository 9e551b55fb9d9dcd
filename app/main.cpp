// The station's program entry: the Qt application and loop, the window host
// and the main frame's Qt side, then the application object's start-up, the
// loop, and its shut-down. Without a display the station runs offscreen: once
// start-up mode ends it saves a picture of the main window in the run folder
// and closes as the program's own close does (with "--stay" it runs on).
// SIGTERM and SIGINT close it as File/Exit does, without questions.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/document/BarDoc.h"
#include "app/document/DocumentRouter.h"
#include "app/document/DocumentSide.h"
#include "app/foundation/Foundation.h"
#include "app/station/EndSignalClose.h"
#include "app/station/QtStation.h"
#include "app/ui/frame/BarApp.h"
#include "app/ui/frame/MainFrame.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/HomeOffice.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Process.h"
#include "platform/qt/QtFrameHost.h"
#include "platform/qt/QtLoop.h"
#include "platform/qt/QtWindowHost.h"

namespace {

bool WithoutDisplay() {
  const char *platform = std::getenv("QT_QPA_PLATFORM");
  if (platform && std::string(platform) == "offscreen")
    return true;
  return !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !platform;
}

} // namespace

int main(int argc, char **argv) {
  const bool offscreen = WithoutDisplay();
  if (offscreen)
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  // The number parsers read with strtod: the point is the decimal mark
  // whatever the desktop's language.
  std::setlocale(LC_NUMERIC, "C");

  plat::VersionInfo version;
  version.product_name = "QEL Trading Station";
  version.product_version = QEL_VERSION;
  version.file_version = QEL_VERSION;
  version.file_description = "QEL trading station";
  plat::SetVersionInfo(version);
  // The upload service lives for the whole run; starting it gives the trace
  // log and the crash reports their hooks, before the foundation logs.
  dov::HomeOffice home_office;
  home_office.SendFileToHomeOffice_initialization();
  qel::StartFoundation();
  BugOutLog(2, "QEL", __LINE__, "main() QEL station starting");

  int code = 0;
  {
    plat::QtLoop loop;
    plat::SetLoop(&loop);
    plat::QtWindowHost window_host(&loop);
    plat::WindowServices &services = window_host.services();
    services.SetErrorReporter([](const std::string &text) { BugOutLog(1, "QEL", __LINE__, "%s", text.c_str()); });
    plat::PromptService *previous_prompt = plat::SetPromptService(&window_host.prompt());
    const std::string limits = plat::QtWindowHost::PlatformLimits();
    BugOutLog(2, "QEL", __LINE__, "main() platform limits: %s", limits.empty() ? "none" : limits.c_str());

    const std::string unattended_problem = offscreen ? qel::UnattendedStartProblem() : std::string();
    if (!unattended_problem.empty()) {
      // The trace file is the last place a newcomer looks: the reason goes
      // to standard error too.
      BugOutLog(1, "QEL", __LINE__, "main() cannot start without a display: %s", unattended_problem.c_str());
      std::fprintf(stderr,
                   "qel: without a display the station starts only unattended, and %s. It needs \"Trader\" of "
                   "section \"Debug\", \"NewUserSettingsShown\" 1 of section \"Rir\", and QEL_LOGON_PASSWORD.\n",
                   unattended_problem.c_str());
      code = 2;
    } else {
      qel::QtStation station(loop, window_host);
      plat::QtFrameHost &frame_host = station.FrameHost();
      qel::AppPlatform platform = station.Platform();
      platform.headless = offscreen;
      qel::CBarApp app(platform);
      qel::EndSignalClose end_signals(app);
      std::vector<std::string> args;
      bool stay = false;
      for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--stay")
          stay = true;
        else
          args.emplace_back(argv[i]);
      }
      if (app.InitInstance(args)) {
        end_signals.Started();
        if (qel::CBarDoc *doc = app.Document())
          doc->SetStrategyUploadService(&home_office);
        QTimer offscreen_watch;
        QTimer ready_watch;
        QTimer quote_watch_timer;
        // Up to 20 seconds for a shown stock quote watch's first quotes.
        constexpr int kQuoteWatchPictureTicks = 80;
        int quote_watch_ticks = 0;
        QTimer chart_timer;
        constexpr int kChartPictureTicks = 12;
        int chart_ticks = 0;
        QTimer prints_timer;
        // Up to 15 seconds more for the time-and-sales window's prints and the
        // point-and-click windows' books.
        constexpr int kPrintsPictureTicks = 60;
        int prints_ticks = 0;
        int ready_ticks = 0;
        int offscreen_ticks = 0;
        bool offscreen_failed = false;
        if (offscreen) {
          // Once start-up mode ends: the picture, then the program's own close.
          // A run that never leaves start-up mode (a question nobody can
          // answer without a display) gives up with the picture as it is.
          const char *limit_text = std::getenv("QEL_OFFSCREEN_SECONDS");
          const int limit_ticks = (limit_text && std::atoi(limit_text) > 0 ? std::atoi(limit_text) : 120) * 4;
          QObject::connect(&offscreen_watch, &QTimer::timeout, &offscreen_watch, [&, limit_ticks] {
            qel::CBarDoc *doc = app.Document();
            qel::CMainFrame *frame = app.Frame();
            if (!doc || !frame)
              return;
            if (doc->Router().IsStartupMode() && ++offscreen_ticks < limit_ticks)
              return;
            if (doc->Router().IsStartupMode()) {
              BugOutLog(1, "QEL", __LINE__, "main() start-up mode did not end offscreen; closing");
              offscreen_failed = true;
            }
            offscreen_watch.stop();
            if (!frame_host.SaveSnapshot("main-window.png"))
              BugOutLog(1, "QEL", __LINE__, "main() could not save main-window.png");
            // The messages tab, then the report window, as a trader would
            // look at them after the blotter.
            frame->SelectTab(4);
            if (!frame_host.SaveSnapshot("messages.png"))
              BugOutLog(1, "QEL", __LINE__, "main() could not save messages.png");
            frame->SelectTab(1);
            bool reporter_saved = false;
            for (QWidget *window : QApplication::topLevelWidgets())
              if (!reporter_saved && window->windowTitle().startsWith(QStringLiteral("Reporter")))
                reporter_saved = window->grab().save(QStringLiteral("reporter.png"), "PNG");
            if (!reporter_saved)
              BugOutLog(1, "QEL", __LINE__, "main() could not save reporter.png");
            // Then the first open stock quote watch, once its quotes came in
            // (the quote servers are reached after start-up mode).
            quote_watch_timer.start(250);
          });
          QObject::connect(&quote_watch_timer, &QTimer::timeout, &quote_watch_timer, [&] {
            qel::CMainFrame *frame = app.Frame();
            if (!frame)
              return;
            if (!app.ShownStockQuoteWatchHasQuotes() && ++quote_watch_ticks < kQuoteWatchPictureTicks)
              return;
            quote_watch_timer.stop();
            const std::string watch_title = app.ShownStockQuoteWatchTitle();
            bool watch_saved = false;
            for (QWidget *window : QApplication::topLevelWidgets())
              if (!watch_saved && !watch_title.empty() && window->isVisible() &&
                  window->windowTitle() == QString::fromStdString(watch_title))
                watch_saved = window->grab().save(QStringLiteral("quote-watch.png"), "PNG");
            if (!watch_saved)
              BugOutLog(1, "QEL", __LINE__, "main() could not save quote-watch.png");
            // And the first open chart beside it, once its bars had time to
            // come from the time-and-sales service.
            chart_timer.start(250);
          });
          QObject::connect(&chart_timer, &QTimer::timeout, &chart_timer, [&] {
            qel::CMainFrame *frame = app.Frame();
            if (!frame || ++chart_ticks < kChartPictureTicks)
              return;
            chart_timer.stop();
            bool chart_saved = false;
            for (QWidget *window : QApplication::topLevelWidgets())
              if (!chart_saved && window->isVisible() && window->windowTitle().endsWith(QStringLiteral(" - Chart")))
                chart_saved = window->grab().save(QStringLiteral("chart.png"), "PNG");
            if (!chart_saved)
              BugOutLog(1, "QEL", __LINE__, "main() could not save chart.png");
            prints_timer.start(250);
          });
          QObject::connect(&prints_timer, &QTimer::timeout, &prints_timer, [&] {
            qel::CMainFrame *frame = app.Frame();
            if (!frame)
              return;
            // And the first time-and-sales window once its prints came (a
            // window opened before its service was up asks again only at its
            // next five-second tick after the service connects), and the
            // point-and-click windows' books.
            const bool filled = app.TimeAndSalesWindowsHaveRows() && app.StockPointNClickWindowsHaveBook();
            if (!filled && ++prints_ticks < kPrintsPictureTicks)
              return;
            prints_timer.stop();
            bool prints_saved = false;
            for (QWidget *window : QApplication::topLevelWidgets())
              if (!prints_saved && window->isVisible() &&
                  window->windowTitle().contains(QStringLiteral(" - Time And Sales")))
                prints_saved = window->grab().save(QStringLiteral("time-and-sales.png"), "PNG");
            if (!prints_saved)
              BugOutLog(1, "QEL", __LINE__, "main() could not save time-and-sales.png");
            // And the first option chain and stock point-and-click windows and
            // the index and currency watches, whose quotes came in the same
            // time. Each picture is of a window of its own, should two
            // captions be the same.
            const auto save = [&](const std::string &title, const QString &file, QWidget *besides) -> QWidget * {
              for (QWidget *window : QApplication::topLevelWidgets())
                if (!title.empty() && window != besides && window->isVisible() &&
                    window->windowTitle() == QString::fromStdString(title) && window->grab().save(file, "PNG"))
                  return window;
              BugOutLog(1, "QEL", __LINE__, "main() could not save %s", file.toStdString().c_str());
              return nullptr;
            };
            QWidget *chain = save(app.OptionChainTitle(), QStringLiteral("option-chain.png"), nullptr);
            save(app.StockPointNClickTitle(), QStringLiteral("point-and-click.png"), chain);
            save("Index Quote Watch", QStringLiteral("index-watch.png"), nullptr);
            save("Currency Quote Watch", QStringLiteral("currency-watch.png"), nullptr);
            if (stay) {
              // Kept running for other programs: the typed-entry socket and
              // the script socket serve until SIGTERM closes it. They are
              // told once orders can go out: the credit-limit server, which
              // every send needs, is reached only after start-up mode.
              ready_watch.start(250);
              return;
            }
            frame->PostMessage(qel::kMsgCloseProgramFrame, 0, 0);
          });
          QObject::connect(&ready_watch, &QTimer::timeout, &ready_watch, [&, limit_ticks] {
            qel::CBarDoc *doc = app.Document();
            const bool live = doc && doc->IsTarv6Available();
            if (!live && ++ready_ticks < limit_ticks)
              return;
            ready_watch.stop();
            const char *said = live ? "pictures saved; the credit-limit server is live; staying until SIGTERM (--stay)"
                                    : "pictures saved; the credit-limit server is not live, so orders are "
                                      "refused; staying until SIGTERM (--stay)";
            BugOutLog(2, "QEL", __LINE__, "main() %s", said);
            std::printf("qel: %s\n", said);
            std::fflush(stdout);
          });
          offscreen_watch.start(250);
        }
        loop.Run();
        offscreen_watch.stop();
        quote_watch_timer.stop();
        chart_timer.stop();
        prints_timer.stop();
        ready_watch.stop();
        code = app.ExitInstance();
        if (offscreen_failed && code == 0)
          code = 3;
      } else {
        code = app.ExitCode();
        app.ExitInstance();
      }
    }
    plat::SetPromptService(previous_prompt);
    plat::SetLoop(nullptr);
  }

  BugOutLog(2, "QEL", __LINE__, "main() QEL station ending");
  qel::StopFoundation();
  home_office.SendFileToHomeOffice_shutdown();
  return code;
}
