// window-gallery: shows the kernel's dialogs and the main window's bars with
// stand-in views.
//   --list            the names
//   --show NAME       opens one and runs until it is closed
//   --snapshot DIR    renders all offscreen to DIR/<template id>-<class>.png
#include <QApplication>
#include <QDir>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/qt/QtLoop.h"
#include "platform/qt/QtSurface.h"
#include "platform/qt/QtWindowHost.h"
#include "tools/window-gallery/Gallery.h"
#include "tools/window-gallery/Snapshot.h"

namespace {

// Turns the first argument into one mode and an exit code. Help and list answer before any Qt
// object exists, while show and snapshot share an application, a registered loop and a window
// host, built in that order. Code 1 means a window or snapshot failed and 2 means bad usage or an
// unknown name; a shown window returns the loop's own result.
int Usage(FILE *out) {
  std::fputs("usage: window-gallery --list | --show NAME | --snapshot DIR | --help\n", out);
  return out == stdout ? 0 : 2;
}

} // namespace

int main(int argc, char **argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "--help" || command == "-h")
    return Usage(stdout);
  if (command == "--list") {
    for (const qel::gallery::Entry &entry : qel::gallery::Entries())
      std::printf("%s\t%d\t%s\n", entry.name.c_str(), entry.template_id, entry.class_name.c_str());
    return 0;
  }
  // A bare --show has argc 2 and exits with 2 here, so argv[2] is present in everything below.
  if ((command != "--show" && command != "--snapshot") || argc < 3)
    return Usage(stderr);
  // Must precede QApplication, which picks its platform plugin when constructed; a value already
  // in the environment wins.
  if (command == "--snapshot" && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  plat::QtLoop loop;
  plat::SetLoop(&loop);
  int rc = 0;
  {
    // The inner scope destroys the host while the loop is still registered and alive.
    plat::QtWindowHost host(&loop);
    if (command == "--snapshot") {
      std::string error;
      rc = qel::gallery::SnapshotAll(host.services(), argv[2], error) ? 0 : 1;
      if (rc != 0)
        std::fprintf(stderr, "window-gallery: %s\n", error.c_str());
    } else {
      const qel::gallery::Entry *entry = qel::gallery::FindEntry(argv[2]);
      if (!entry) {
        std::fprintf(stderr, "window-gallery: no window named %s (see --list)\n", argv[2]);
        rc = 2;
      } else if (entry->IsBar()) {
        std::unique_ptr<qel::gallery::BarWindow> bar = qel::gallery::OpenBar(*entry, host.services());
        if (!bar) {
          rc = 1;
        } else {
          // The local pointer owns the bar, so it has to outlive Run().
          bar->SetOnClose([&loop] { loop.Quit(0); });
          rc = loop.Run();
        }
      } else if (!qel::gallery::Open(*entry, host.services())) {
        rc = 1;
      } else {
        QObject::connect(&app, &QApplication::lastWindowClosed, [&loop] { loop.Quit(0); });
        rc = loop.Run();
      }
    }
  }
  plat::SetLoop(nullptr);
  return rc;
}
