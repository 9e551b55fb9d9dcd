/*
 * Opens the gallery entries one after another, saves a PNG of each and closes it before the next
 * is opened. File names are worked out for the whole list first, because a name depends on those
 * already taken by earlier entries. Bars save themselves through their host, while dialogs are
 * drawn together with their visible side windows. The first failure ends the run with its reason,
 * and pictures already written stay.
 */
#include "tools/window-gallery/Snapshot.h"

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QPixmap>

#include <cctype>
#include <set>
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
  // The union of the global rectangles sets the picture size, and its top left corner is
  // subtracted when painting. With the dialog at (100, 100) and a follower at (50, 100), the
  // dialog is drawn at (50, 0).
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

// Letters and digits of a name, every other run of characters one dash.
std::string FileWord(const std::string &name) {
  std::string word;
  for (const char c : name) {
    // The cast is needed because isalnum is undefined for a negative char. "(lite) form 2" becomes
    // "lite-form-2": leading and trailing dashes are dropped.
    if (std::isalnum(static_cast<unsigned char>(c)))
      word += c;
    else if (!word.empty() && word.back() != '-')
      word += '-';
  }
  while (!word.empty() && word.back() == '-')
    word.pop_back();
  return word;
}

} // namespace

std::vector<std::string> SnapshotFileNames(const std::vector<Entry> &entries) {
  std::vector<std::string> names;
  std::set<std::string> taken;
  for (const Entry &entry : entries) {
    // Three entries with id 120, class CFoo and name "lite" give 120-CFoo, 120-CFoo-lite and
    // 120-CFoo-lite-2.
    const std::string plain = std::to_string(entry.template_id) + "-" + entry.class_name;
    std::string name = plain;
    if (taken.count(name) != 0)
      name = plain + "-" + FileWord(entry.name);
    // Two variants with one name still get a picture each.
    for (int n = 2; taken.count(name) != 0; ++n)
      name = plain + "-" + FileWord(entry.name) + "-" + std::to_string(n);
    taken.insert(name);
    names.push_back(name);
  }
  return names;
}

bool SnapshotAll(plat::WindowServices &services, const std::string &dir, std::string &error) {
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    error = "cannot create " + dir;
    return false;
  }
  const std::vector<std::string> names = SnapshotFileNames(Entries());
  for (size_t n = 0; n < Entries().size(); ++n) {
    const Entry &entry = Entries()[n];
    const std::string file = dir + "/" + names[n] + ".png";
    bool saved = false;
    if (entry.IsBar()) {
      std::unique_ptr<BarWindow> bar = OpenBar(entry, services);
      if (!bar) {
        error = "cannot open " + entry.name;
        return false;
      }
      // Lets pending layout and paint events run, so the picture shows a finished window.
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
      // Closed before the save result is checked, so a failed write leaves no dialog open.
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
