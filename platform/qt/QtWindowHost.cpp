#include "platform/qt/QtWindowHost.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QCursor>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFontDialog>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#if __has_include(<X11/XKBlib.h>) && defined(QEL_HAVE_X11)
#include <X11/XKBlib.h>
#define QEL_CAPS_FROM_X11 1
#endif

#include <map>
#include <memory>

#include "platform/loop/HandlerRuns.h"
#include "platform/qt/QtPrinter.h"
#include "platform/qt/QtSurface.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

// Named, not anonymous: QtWindowHost::Impl holds these services as members.
namespace window_host {

class QtDialogRunner : public DialogRunner {
public:
  ~QtDialogRunner() override {
    // Windows still open at the end are closed, so their models go too.
    while (!m_modeless.empty()) {
      QtSurface *surface = m_modeless.begin()->first;
      surface->SetOnDestroyed(nullptr);
      surface->DestroyWindow();
      m_modeless.erase(surface);
    }
  }

  int RunModal(CDialogModel &dialog, WindowId parent) override {
    QtSurface surface(dialog, dialog.Template(), nullptr);
    dialog.SetModal(true);
    dialog.AttachSurface(&surface, parent);
    dialog.RunInitDialog();
    int result = dialog.Ended() ? dialog.Result() : surface.dialog()->exec();
    // The dialog's own controls ran beside the loop core's handlers: whoever
    // keeps a copy of state across the dialog takes it again.
    plat::CountHandlerRun();
    if (dialog.Ended())
      result = dialog.Result();
    surface.DestroyWindow();
    return result;
  }

  bool CreateModeless(CDialogModel &dialog, WindowId parent) override {
    auto surface = std::make_unique<QtSurface>(dialog, dialog.Template(), nullptr);
    QtSurface *raw = surface.get();
    raw->SetOnDestroyed([this](QtSurface *gone) {
      // The surface may be deep in its own call stack: let it go later.
      QTimer::singleShot(0, &m_context, [this, gone] { m_modeless.erase(gone); });
    });
    m_modeless[raw] = std::move(surface);
    dialog.SetModal(false);
    dialog.AttachSurface(raw, parent);
    dialog.RunInitDialog();
    return true;
  }

  QtSurface *Find(const CWndModel *model) const {
    for (const auto &[raw, owned] : m_modeless)
      if (raw->model() == model)
        return raw;
    return nullptr;
  }

private:
  std::map<QtSurface *, std::unique_ptr<QtSurface>> m_modeless;
  QObject m_context; // cancels the pending releases when the runner goes
};

QMessageBox::StandardButton StandardOf(int answer) {
  switch (answer) {
  case kIdOk:
    return QMessageBox::Ok;
  case kIdCancel:
    return QMessageBox::Cancel;
  case kIdAbort:
    return QMessageBox::Abort;
  case kIdRetry:
    return QMessageBox::Retry;
  case kIdIgnore:
    return QMessageBox::Ignore;
  case kIdYes:
    return QMessageBox::Yes;
  case kIdNo:
    return QMessageBox::No;
  case kIdTryAgain:
    return QMessageBox::Retry;
  default:
    return QMessageBox::Ignore;
  }
}

// The answer a box gives when it is closed from outside: Cancel if it has
// one, else OK for an OK-only box, No for Yes/No.
int CloseAnswer(const std::vector<int> &buttons) {
  for (int b : buttons)
    if (b == kIdCancel)
      return kIdCancel;
  for (int b : buttons)
    if (b == kIdNo)
      return kIdNo;
  return buttons.front();
}

class QtPrompt : public PromptService {
public:
  QtPrompt(WindowRegistry &windows, MessageLoop *loop) : m_windows(windows), m_loop(loop) {}

  int MessageBox(WindowId owner, const std::string &text, const std::string &caption, uint32_t kind) override {
    return MessageBoxWithCaptions(owner, text, caption, kind, {});
  }

  int MessageBoxWithCaptions(WindowId, const std::string &text, const std::string &caption, uint32_t kind,
                             const ButtonCaptions &captions) override {
    QMessageBox box;
    box.setTextFormat(Qt::PlainText); // router texts reach boxes
    box.setText(QString::fromStdString(text));
    box.setWindowTitle(QString::fromStdString(caption));
    switch (kind & kMbIconMask) {
    case kMbIconError:
      box.setIcon(QMessageBox::Critical);
      break;
    case kMbIconQuestion:
      box.setIcon(QMessageBox::Question);
      break;
    case kMbIconWarning:
      box.setIcon(QMessageBox::Warning);
      break;
    case kMbIconInformation:
      box.setIcon(QMessageBox::Information);
      break;
    default:
      break;
    }
    const std::vector<int> ids = ButtonsOfKind(kind);
    std::map<QAbstractButton *, int> answers;
    std::map<int, QAbstractButton *> buttons;
    for (int id : ids) {
      QAbstractButton *b = box.addButton(StandardOf(id));
      if (id == kIdTryAgain)
        b->setText(QStringLiteral("&Try Again"));
      if (id == kIdContinue)
        b->setText(QStringLiteral("&Continue"));
      if (const auto renamed = captions.find(id); renamed != captions.end())
        b->setText(QString::fromStdString(renamed->second));
      answers[b] = id;
      buttons[id] = b;
    }
    if (auto *def = qobject_cast<QPushButton *>(buttons[DefaultAnswer(kind)]))
      box.setDefaultButton(def);
    const int close_answer = CloseAnswer(ids);
    box.setEscapeButton(buttons[close_answer]);
    if (kind & (kMbSystemModal | kMbTopmost | kMbSetForeground)) {
      // System-modal becomes application-modal and on top.
      box.setWindowModality(Qt::ApplicationModal);
      box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    }
    WindowId id =
        m_loop ? m_loop->CreateWindow([](WindowId, uint32_t, WParam, LParam) { return LResult{0}; }, "#32770") : 0;
    if (id != 0) {
      RegisteredWindow entry;
      entry.id = id;
      entry.class_name = "#32770";
      entry.title = [&box] { return box.windowTitle().toStdString(); };
      entry.visible = [&box] { return box.isVisible(); };
      entry.close = [&buttons, close_answer] { buttons[close_answer]->click(); };
      m_windows.Add(std::move(entry));
    }
    box.exec();
    plat::CountHandlerRun();
    if (id != 0) {
      m_windows.Remove(id);
      m_loop->DestroyWindow(id);
    }
    const auto it = answers.find(box.clickedButton());
    return it == answers.end() ? close_answer : it->second;
  }

private:
  WindowRegistry &m_windows;
  MessageLoop *m_loop;
};

class QtClipboard : public ClipboardService {
public:
  bool SetText(const std::string &text) override {
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
      return false;
    clipboard->setText(QString::fromStdString(text));
    return true;
  }
  bool GetText(std::string &text) override {
    QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data || !data->hasText())
      return false;
    text = data->text().toStdString();
    return true;
  }
};

class QtShell : public ShellService {
public:
  int Open(const std::string &target, WindowId) override {
    const QUrl url = QUrl::fromUserInput(QString::fromStdString(target));
    if (!url.isValid())
      return 2;
    return QDesktopServices::openUrl(url) ? 42 : 31; // 31: no program for it
  }
  void SetProgramIcon(int resource, const std::string &desktop_name) override {
    QGuiApplication::setWindowIcon(ResourcePixmap(resource, 64));
    QGuiApplication::setDesktopFileName(QString::fromStdString(desktop_name));
  }
};

// Wave files need an audio back end the build may not have; without one the
// station stays silent and says so once to whoever reports errors.
class QtSound : public SoundService {
public:
  bool PlayWave(const std::string &) override { return false; }
  void MessageBeep(uint32_t) override { QApplication::beep(); }
};

// The wait cursor over every window of the program.
class QtCursor : public CursorService {
public:
  void BeginWait() override { QApplication::setOverrideCursor(Qt::WaitCursor); }
  void EndWait() override { QApplication::restoreOverrideCursor(); }
};

// The dialog's font as the windows keep it: bold only at the bold weight
// itself (700), as the windows' settings store a weight of 700 or 400.
void TakeFontChoice(const QFont &chosen, FontChoice &font) {
  font.face = chosen.family().toStdString();
  font.points = chosen.pointSize() > 0 ? chosen.pointSize() : font.points;
  font.bold = chosen.weight() == QFont::Bold;
  font.italic = chosen.italic();
}

// The platform's font dialog, opened on the font with its style; a
// cancelled dialog changes nothing.
class QtFonts : public FontService {
public:
  bool ChooseFont(FontChoice &font, WindowId) override {
    bool ok = false;
    QFont initial(QString::fromStdString(font.face), font.points);
    initial.setBold(font.bold);
    initial.setItalic(font.italic);
    const QFont chosen = QFontDialog::getFont(&ok, initial);
    if (!ok)
      return false;
    TakeFontChoice(chosen, font);
    return true;
  }
};

// The platform's colour dialog, opened on the colour (0x00BBGGRR); a
// cancelled dialog changes nothing.
class QtColors : public ColorService {
public:
  bool ChooseColor(ColorRef &color, WindowId) override {
    const QColor chosen = QColorDialog::getColor(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    if (!chosen.isValid())
      return false;
    color = Rgb(static_cast<uint8_t>(chosen.red()), static_cast<uint8_t>(chosen.green()),
                static_cast<uint8_t>(chosen.blue()));
    return true;
  }
};

// The platform's file and folder choosers. The windows' filters name their
// patterns twice ("Comma delimited (*.csv)|*.csv"): Qt reads the patterns
// from the label's brackets, so each label carries them once.
class QtFiles : public FileDialogService {
public:
  std::optional<std::string> AskOpenFile(const OpenFileRequest &request, WindowId) override {
    QFileDialog dialog(nullptr, QString::fromStdString(request.title), QString::fromStdString(request.initial_folder));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    std::string suffix = request.default_extension;
    suffix.erase(0, suffix.find_first_not_of("*."));
    if (!suffix.empty())
      dialog.setDefaultSuffix(QString::fromStdString(suffix));
    QStringList filters;
    for (const auto &[description, patterns] : SplitFileFilter(request.filter))
      filters << FilterLabel(description, patterns);
    if (!filters.isEmpty())
      dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
      return std::nullopt;
    return dialog.selectedFiles().front().toStdString();
  }
  std::optional<std::string> ChooseFolder(const std::string &title, WindowId) override {
    const QString chosen =
        QFileDialog::getExistingDirectory(nullptr, QString::fromStdString(title), QString(), QFileDialog::ShowDirsOnly);
    if (chosen.isEmpty())
      return std::nullopt;
    return chosen.toStdString();
  }

private:
  static QString FilterLabel(std::string description, std::string patterns) {
    if (const size_t open = description.rfind('('); open != std::string::npos && description.back() == ')')
      description.erase(open);
    while (!description.empty() && description.back() == ' ')
      description.pop_back();
    for (char &c : patterns)
      if (c == ';')
        c = ' ';
    return QString::fromStdString(description + " (" + patterns + ")");
  }
};

// Plain lines, paged by the font's height; to the printer the user picks,
// or to a file (which Qt writes as PDF). Jobs that lay out their own pages
// take the page form.
class QtPrinter : public QtPagePrinter {
public:
  bool Print(const PrintJob &job, WindowId) override {
    QPrinter printer;
    printer.setDocName(QString::fromStdString(job.document_name));
    if (!job.output_file.empty()) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(QString::fromStdString(job.output_file));
    } else {
      QPrintDialog dialog(&printer);
      if (dialog.exec() != QDialog::Accepted)
        return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
      return false;
    const int line_height = painter.fontMetrics().lineSpacing();
    const int page_height = painter.viewport().height();
    int y = line_height;
    for (const std::string &line : job.lines) {
      if (y > page_height && !printer.newPage())
        return false;
      if (y > page_height)
        y = line_height;
      painter.drawText(0, y, QString::fromStdString(line));
      y += line_height;
    }
    return painter.end();
  }
};

class QtKeyboard : public KeyboardState {
public:
  bool IsToggled(int virtual_key) const override {
    if (virtual_key != kVkCapital)
      return false;
#ifdef QEL_CAPS_FROM_X11
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
      if (auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) {
        unsigned int state = 0;
        if (XkbGetIndicatorState(x11->display(), XkbUseCoreKbd, &state) == 0)
          return (state & 1u) != 0;
      }
    }
#endif
    // Offscreen and Wayland report it off.
    return false;
  }
  bool IsDown(int virtual_key) const override {
    const Qt::KeyboardModifiers held = QGuiApplication::queryKeyboardModifiers();
    return virtual_key == kVkControl ? (held & Qt::ControlModifier) != 0
           : virtual_key == kVkShift ? (held & Qt::ShiftModifier) != 0
                                     : false;
  }
};

// The system locale as Qt reads it: first characters of the separators, the
// short and long date patterns (Qt's notation matches the system's for the
// letters the controls read: d, M, y).
class QtLocale : public LocaleService {
public:
  LocaleFormats Formats() const override {
    const QLocale system = QLocale::system();
    LocaleFormats formats;
    const QString decimal = system.decimalPoint();
    const QString group = system.groupSeparator();
    if (!decimal.isEmpty() && decimal.at(0).unicode() < 0x80)
      formats.decimal = static_cast<char>(decimal.at(0).unicode());
    // A non-ASCII group separator (a narrow blank) has no one-byte form.
    formats.thousands =
        !group.isEmpty() && group.at(0).unicode() < 0x80 ? static_cast<char>(group.at(0).unicode()) : '\0';
    formats.short_date = system.dateFormat(QLocale::ShortFormat).toStdString();
    formats.long_date = system.dateFormat(QLocale::LongFormat).toStdString();
    return formats;
  }
};

// The primary screen. Native Wayland places no window by coordinates: a
// window shows where the compositor puts it.
class QtDesktop : public DesktopService {
public:
  DesktopArea Desktop() const override {
    DesktopArea area;
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
      const QRect full = screen->geometry();
      const QRect work = screen->availableGeometry();
      area.screen = {full.left(), full.top(), full.left() + full.width(), full.top() + full.height()};
      area.work = {work.left(), work.top(), work.left() + work.width(), work.top() + work.height()};
    }
    area.can_place = !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    return area;
  }
};

// A menu shown with QMenu under the pointer, waiting for the pick: the
// point callers give is often in their list's own coordinates, and every
// caller opens its menu where the pointer is.
class QtPopupMenus : public PopupMenuService {
public:
  int TrackPopupMenu(const std::vector<PopupMenuItem> &menu, int, int, WindowId) override {
    QMenu popup;
    Fill(popup, menu);
    QAction *picked = popup.exec(QCursor::pos());
    return picked ? picked->data().toInt() : 0;
  }
  int TrackPopupMenuBelow(const std::vector<PopupMenuItem> &menu, const Rect &control, WindowId) override {
    QMenu popup;
    Fill(popup, menu);
    QAction *picked = popup.exec(QPoint(control.left, control.bottom));
    return picked ? picked->data().toInt() : 0;
  }

private:
  static void Fill(QMenu &menu, const std::vector<PopupMenuItem> &items) {
    for (const PopupMenuItem &item : items) {
      // Windows menus mark the accelerator letter with '&', as Qt does.
      const QString label = QString::fromStdString(item.label);
      if (!item.popup.empty()) {
        QMenu *sub = menu.addMenu(label);
        sub->setEnabled(!item.grayed);
        Fill(*sub, item.popup);
      } else if (item.id == 0) {
        menu.addSeparator();
      } else {
        QAction *action = menu.addAction(label);
        action->setData(item.id);
        action->setEnabled(!item.grayed);
        action->setCheckable(item.checked);
        action->setChecked(item.checked);
      }
    }
  }
};

} // namespace window_host

struct QtWindowHost::Impl {
  Impl(WindowRegistry &windows, MessageLoop *loop) : prompt(windows, loop) {}
  window_host::QtDialogRunner dialogs;
  window_host::QtPrompt prompt;
  window_host::QtClipboard clipboard;
  window_host::QtShell shell;
  window_host::QtSound sound;
  window_host::QtPrinter printer;
  window_host::QtKeyboard keyboard;
  window_host::QtLocale locale;
  window_host::QtDesktop desktop;
  window_host::QtFonts fonts;
  window_host::QtColors colors;
  window_host::QtFiles files;
  window_host::QtCursor cursor;
  window_host::QtPopupMenus menus;
};

QtWindowHost::QtWindowHost(MessageLoop *loop) : m_impl(std::make_unique<Impl>(m_windows, loop)) {
  m_services.SetLoop(loop);
  m_services.SetPrompt(&m_impl->prompt);
  m_services.SetClipboard(&m_impl->clipboard);
  m_services.SetDialogs(&m_impl->dialogs);
  m_services.SetWindows(&m_windows);
  m_services.SetShell(&m_impl->shell);
  m_services.SetSound(&m_impl->sound);
  m_services.SetKeyboard(&m_impl->keyboard);
  m_services.SetLocale(&m_impl->locale);
  m_services.SetPrint(&m_impl->printer);
  m_services.SetDesktop(&m_impl->desktop);
  m_services.SetFonts(&m_impl->fonts);
  m_services.SetColors(&m_impl->colors);
  m_services.SetFiles(&m_impl->files);
  m_services.SetCursor(&m_impl->cursor);
  // Flashes stay with the alert service's default: each window's surface asks
  // the desktop for attention on its own widget.
  m_services.SetMenus(&m_impl->menus);
}

QtWindowHost::~QtWindowHost() = default;

DialogRunner &QtWindowHost::dialogs() { return m_impl->dialogs; }
PromptService &QtWindowHost::prompt() { return m_impl->prompt; }

std::string QtWindowHost::PlatformLimits() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
    return {};
  return "native Wayland: restored window positions, centring over a window, top-most boxes, placing by "
         "coordinates and docking windows to each other are not available";
}

} // namespace plat
