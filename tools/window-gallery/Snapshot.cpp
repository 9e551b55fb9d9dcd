#include "tools/window-gallery/Snapshot.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <vector>

#include "app/foundation/windows/MagDialog.h"
#include "platform/qt/QtSurface.h"
#include "tools/window-gallery/Gallery.h"

namespace qel::gallery {

namespace {

// The dialog's picture, with the windows that belong in it where they stand
// on the screen: the followers docked to it and its open pop-ups (a dropped
// calendar).
QPixmap Picture(plat::CDialogModel &dialog, plat::QtSurface &surface) {
  std::vector<QWidget *> windows = {surface.dialog()};
  if (auto *mag = dynamic_cast<CMagDialog *>(&dialog))
    for (const CMagDialog::Follower &f : mag->Followers())
      if (f.wnd && f.wnd->HasSurface())
        if (auto *follower = dynamic_cast<plat::QtSurface *>(&f.wnd->Surface());
            follower && follower->dialog()->isVisible())
          windows.push_back(follower->dialog());
  for (QWidget *child : surface.dialog()->findChildren<QWidget *>())
    if (child->isWindow() && child->isVisible())
      windows.push_back(child);
  if (windows.size() == 1)
    return surface.dialog()->grab();
  QRect all;
  for (QWidget *w : windows)
    all |= QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
  QPixmap picture(all.size());
  picture.fill(Qt::white);
  QPainter painter(&picture);
  for (QWidget *w : windows)
    painter.drawPixmap(w->mapToGlobal(QPoint(0, 0)) - all.topLeft(), w->grab());
  return picture;
}

} // namespace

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
      saved = Picture(*dialog, *surface).save(QString::fromStdString(file), "PNG");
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
