// Wave files through Qt Multimedia: one sound effect per file, kept for the
// run so a repeated fill sound starts at once.
#include <QApplication>
#include <QFileInfo>
#include <QSoundEffect>
#include <QUrl>

#include <map>
#include <memory>

#include "platform/qt/QtFrameHost.h"

namespace plat {

namespace {

class QtMultimediaSound : public SoundService {
public:
  bool PlayWave(const std::string &path) override {
    const QString file = QString::fromStdString(path);
    if (!QFileInfo(file).isFile())
      return false;
    std::unique_ptr<QSoundEffect> &effect = m_effects[path];
    if (!effect) {
      effect = std::make_unique<QSoundEffect>();
      effect->setSource(QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()));
    }
    effect->play();
    return true;
  }
  void MessageBeep(uint32_t) override { QApplication::beep(); }

private:
  std::map<std::string, std::unique_ptr<QSoundEffect>> m_effects;
};

} // namespace

std::unique_ptr<SoundService> MakeQtMultimediaSound() { return std::make_unique<QtMultimediaSound>(); }

} // namespace plat
