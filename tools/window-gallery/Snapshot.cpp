#include "tools/window-gallery/Snapshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>

#include "platform/qt/QtSurface.h"
#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

bool SnapshotAll(plat::WindowServices &services, const std::string &dir, std::string &error) {
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    error = "cannot create " + dir;
    return false;
  }
  for (const Entry &entry : Entries()) {
    const std::string file = dir + "/" + std::to_string(entry.template_id) + "-" + entry.class_name + ".png";
    bool saved = false;
    if (entry.IsBar()) {
      std::unique_ptr<BarWindow> bar = OpenBar(entry, services);
      if (!bar) {
        error = "cannot open " + entry.name;
        return false;
      }
      QApplication::processEvents();
      saved = bar->Host().SaveSnapshot(file);
      bar.reset();
    } else {
      plat::CDialogModel *dialog = Open(entry, services);
      auto *surface = dialog ? dynamic_cast<plat::QtSurface *>(&dialog->Surface()) : nullptr;
      if (!surface) {
        error = "cannot open " + entry.name;
        return false;
      }
      QApplication::processEvents();
      saved = surface->dialog()->grab().save(QString::fromStdString(file), "PNG");
      dialog->DestroyWindow();
    }
    QApplication::processEvents();
    if (!saved) {
      error = "cannot write " + file;
      return false;
    }
  }
  return true;
}

} // namespace qel::gallery
