/*
 * Shows a dialog template as a Qt window and carries traffic between its widgets and a
 * CDialogModel. The constructor measures dialog units, makes the widgets and files them by control
 * id; calls from the model then look the widget up by that id. Input goes the other way:
 * HostDialog filters the widgets' events, and their signals go through Command, both ending in
 * calls on the model. Such a call may lead to DestroyWindow, which clears m_model, so the pointer
 * has to be read again after it. Setters block signals where the model's own change would
 * otherwise come back to it.
 */
#include "platform/qt/QtSurface.h"

#include "platform/qt/DrawListWidget.h"
#include "platform/qt/FontTable.h"
#include "platform/ui/controls/Pictures.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <functional>

#include "platform/core/Clock.h"
#include "platform/qt/CaptionFit.h"
#include "platform/qt/ListSourceModel.h"
#include "platform/qt/QtDateTimeControl.h"
#include "platform/ui/controls/UpDown.h"
#include "platform/ui/kernel/WndModel.h"

namespace plat {

namespace {

// A combo box that tells when its list opens and closes.
class QtSurfaceCombo final : public QComboBox {
public:
  using QComboBox::QComboBox;
  // The model is told before the list is shown, so entries it adds in answer are in the list when
  // it opens.
  void showPopup() override {
    if (onPopup)
      onPopup(true);
    QComboBox::showPopup();
  }
  void hidePopup() override {
    QComboBox::hidePopup();
    if (onPopup)
      onPopup(false);
  }
  std::function<void(bool)> onPopup;
};

// ColorRef keeps red in its lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue.
QColor ToSurfaceQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Translates a Qt key to a virtual key code, 0 when there is none; callers take 0 as "not to be
// offered". Qt reports the shifted symbol as a key of its own, so plus and equal, or minus and
// underscore, share one code as they share one key.
int VirtualKey(const QKeyEvent *event) {
  const int key = event->key();
  switch (key) {
  case Qt::Key_Return:
  case Qt::Key_Enter:
    return kVkReturn;
  case Qt::Key_Escape:
    return kVkEscape;
  case Qt::Key_CapsLock:
    return kVkCapital;
  case Qt::Key_Tab:
  case Qt::Key_Backtab:
    return kVkTab;
  case Qt::Key_Backspace:
    return kVkBack;
  case Qt::Key_Delete:
    return kVkDelete;
  case Qt::Key_Insert:
    return kVkInsert;
  case Qt::Key_Left:
    return kVkLeft;
  case Qt::Key_Right:
    return kVkRight;
  case Qt::Key_Up:
    return kVkUp;
  case Qt::Key_Down:
    return kVkDown;
  case Qt::Key_Home:
    return kVkHome;
  case Qt::Key_End:
    return kVkEnd;
  case Qt::Key_Space:
    return kVkSpace;
  case Qt::Key_Plus:
  case Qt::Key_Equal:
    return event->modifiers() & Qt::KeypadModifier ? kVkAdd : kVkOemPlus;
  case Qt::Key_Minus:
  case Qt::Key_Underscore:
    return event->modifiers() & Qt::KeypadModifier ? kVkSubtract : kVkOemMinus;
  case Qt::Key_Period:
    return event->modifiers() & Qt::KeypadModifier ? kVkDecimal : kVkOemPeriod;
  case Qt::Key_Comma:
    return kVkOemComma;
  default:
    break;
  }
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
    return key; // the same codes as the virtual keys
  // Both ranges run without gaps, so F5 becomes kVkF1 + 4.
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
    return kVkF1 + (key - Qt::Key_F1);
  return 0;
}

// The character a key gives (WM_CHAR), 0 for none. Backspace gives 8; the
// dialog keys (Tab, Enter, Escape) give none, as the dialog takes them.
uint32_t CharOf(const QKeyEvent *event, int virtual_key) {
  // Decided from the key, before the text is looked at, so the answer does not depend on what text
  // Qt attaches to Backspace.
  if (virtual_key == kVkBack)
    return 0x08;
  const QString text = event->text();
  // Ctrl with a letter gives its control character, as the keyboard does on
  // Windows, also where the window system leaves the text empty.
  if (text.isEmpty() && (event->modifiers() & Qt::ControlModifier) && event->key() >= Qt::Key_A &&
      event->key() <= Qt::Key_Z)
    return static_cast<uint32_t>(event->key() - Qt::Key_A + 1);
  if (text.isEmpty())
    return 0;
  // One UTF-16 unit is taken; anything the key adds after it is not reported.
  const uint32_t ch = text.at(0).unicode();
  return ch == '\t' || ch == '\r' || ch == '\n' || ch == 0x1B ? 0 : ch;
}

// The one-line edit of an edit or an editable combo; null for other kinds.
QLineEdit *LineEditOf(QWidget *w) {
  if (auto *edit = qobject_cast<QLineEdit *>(w))
    return edit;
  if (auto *combo = qobject_cast<QComboBox *>(w))
    return combo->lineEdit();
  return nullptr;
}

// The dialog font: the desktop's sans face at the template's points.
QFont DialogFont(const DialogTemplate &tmpl) {
  QFont font = QApplication::font();
  // A template that names no size gets 8 points.
  font.setPointSize(tmpl.font_points > 0 ? tmpl.font_points : 8);
  return font;
}

QRect ToQRect(const Rect &r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
// The right and bottom edges are one past the last pixel, while QRect::right() is the last pixel
// itself: x 10 with width 5 gives 15 here, not 14.
Rect FromQRect(const QRect &r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

} // namespace

// The horizontal unit is the average width of the 52 letters, rounded: a total of 364 gives (14 +
// 1) / 2 = 7, and 390 gives (15 + 1) / 2 = 8 for an average of 7.5. Both units are at least 1, so
// later sizes never collapse to nothing.
BaseUnits MeasureBaseUnits(const QFont &font) {
  const QFontMetrics fm(font);
  const int total = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  return {std::max(1, (total / 26 + 1) / 2), std::max(1, fm.height())};
}

// Removes the mnemonic marks for widgets that show text as it stands: "&Save && Exit" becomes
// "Save & Exit". A single mark at the very end is dropped too.
QString PlainCaption(const std::string &text) {
  QString out;
  const QString in = QString::fromStdString(text);
  for (qsizetype i = 0; i < in.size(); ++i) {
    if (in[i] == QLatin1Char('&')) {
      if (i + 1 < in.size() && in[i + 1] == QLatin1Char('&'))
        out += QLatin1Char('&'), ++i;
      continue;
    }
    out += in[i];
  }
  return out;
}

// Pictures are drawn or taken from the style by number. The icons are square, while the default
// panel is four times as wide as high: size 32 gives 128 by 32.
QPixmap ResourcePixmap(int resource, int size) {
  QStyle *style = QApplication::style();
  switch (resource) {
  case 252: // the caution icon of boxes and the Caps Lock warning
    return style->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(size, size);
  case 2:
  case 4: { // the program's icon
    QPixmap pixmap(size, size);
    pixmap.fill(QColor(0, 64, 128));
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size / 3);
    p.setFont(f);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("QEL"));
    return pixmap;
  }
  default: { // logos and other pictures: the program's name on a panel
    QPixmap pixmap(size * 4, size);
    pixmap.fill(resource == 462 ? QColor(90, 20, 60) : QColor(0, 64, 128));
    QPainter p(&pixmap);
    p.setPen(Qt::white);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("QEL Trading Station"));
    return pixmap;
  }
  }
}

QPixmap StripImage(int strip, int index, int size) {
  // A strip of the program's own pictures (the tick arrows...) is painted
  // as the painted controls paint it.
  if (strip == kPicTickStrip) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    PaintPicture(p, DrawPicture{.resource = strip, .index = index}, 0, 0);
    return pixmap;
  }
  // The connection states: waiting, up, down, error, refused.
  static const QColor kColors[] = {QColor(160, 160, 160), QColor(0, 170, 0), QColor(200, 0, 0), QColor(230, 140, 0),
                                   QColor(128, 0, 160)};
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // An index outside the table takes the nearest end, so -1 paints grey and 9 paints the last
  // colour.
  p.setBrush(kColors[std::clamp(index, 0, 4)]);
  p.setPen(Qt::NoPen);
  // The circle stays one pixel inside the pixmap, which leaves room for its smoothed edge.
  p.drawEllipse(1, 1, size - 2, size - 2);
  return pixmap;
}

// ---- The dialog.

HostDialog::HostDialog(QtSurface &surface) : QDialog(nullptr), m_surface(surface) {
  // The surface deletes the dialog in its own destructor, so closing must not delete it first.
  setAttribute(Qt::WA_DeleteOnClose, false);
}

// Offers an Alt combination or F10 to the model ahead of Qt's shortcuts and tells whether it was
// taken. Ctrl with Alt is left out, since that is how AltGr arrives on some keyboards. An id of 0
// or less means no known control, and the focused one is named instead.
bool HostDialog::OfferSystemKey(const QKeyEvent *event, int id) {
  const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
  const bool alt = (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier);
  const bool f10 = event->key() == Qt::Key_F10 && !(mods & Qt::ControlModifier);
  const int virtualKey = VirtualKey(event);
  CDialogModel *model = m_surface.model();
  if ((!alt && !f10) || virtualKey == 0 || !model)
    return false;
  // Qt may ask more than once for one press (the window, then the widget):
  // the window hears the key once.
  if (m_offeredKey == event->key() && m_offeredModifiers == static_cast<int>(event->modifiers()))
    return m_offeredTaken;
  constexpr uint32_t kWmSysKeyDown = 0x0104;
  KeyMessage message;
  message.message = kWmSysKeyDown;
  message.virtual_key = virtualKey;
  message.control_id = id > 0 ? id : m_surface.GetFocus();
  message.ctrl = mods & Qt::ControlModifier;
  message.alt = mods & Qt::AltModifier;
  message.shift = mods & Qt::ShiftModifier;
  // The key and its modifiers are remembered along with the answer, so HandleKey can recognise the
  // press that follows and not offer it again.
  m_offeredKey = event->key();
  m_offeredModifiers = static_cast<int>(event->modifiers());
  m_offeredTaken = model->PreTranslateMessage(message);
  return m_offeredTaken;
}

// Runs a key past its listeners in a fixed order: the control's model, the window, the Enter and
// Escape commands, then the control's key-down and character handlers. True means the widget must
// not see the key. An id of 0 means the key reached the dialog itself, and the steps that belong
// to a control are skipped.
bool HostDialog::HandleKey(QKeyEvent *event, int id) {
  CDialogModel *model = m_surface.model();
  if (!model)
    return false;
  // The press of a system key the window has already seen.
  const bool offered =
      m_offeredKey != 0 && event->key() == m_offeredKey && static_cast<int>(event->modifiers()) == m_offeredModifiers;
  // Cleared with the press, so the next one, a repeat of a held key included, is offered afresh.
  m_offeredKey = 0;
  if (offered && m_offeredTaken)
    return true;
  ControlKey key;
  key.virtual_key = VirtualKey(event);
  key.ctrl = event->modifiers() & Qt::ControlModifier;
  key.shift = event->modifiers() & Qt::ShiftModifier;
  // The control's own model sees the key first.
  if (id > 0 && key.virtual_key != 0 && model->ControlPreTranslateKey(id, key))
    return true;
  // The control's handler may have closed the window; the key then counts as used, so that nothing
  // more is done with it.
  if (!(model = m_surface.model()))
    return true;
  KeyMessage message;
  message.virtual_key = key.virtual_key;
  message.control_id = id > 0 ? id : m_surface.GetFocus();
  message.ctrl = key.ctrl;
  message.alt = event->modifiers() & Qt::AltModifier;
  message.shift = key.shift;
  // Zero stands for a key without a code, which is not offered; a system key the window has
  // already declined is not put to it a second time.
  if (message.virtual_key != 0 && !offered && model->PreTranslateMessage(message))
    return true;
  if (message.virtual_key == kVkReturn) {
    // A multi-line edit keeps its Enter.
    if (qobject_cast<QPlainTextEdit *>(QApplication::focusWidget()))
      return false;
    // Enter anywhere else presses the window's default command, whatever control has the focus.
    m_surface.Command(model->DefaultCommandId(), kBnClicked);
    return true;
  }
  if (message.virtual_key == kVkEscape) {
    m_surface.Command(kIdCancel, kBnClicked);
    return true;
  }
  // Tab is left to Qt, which moves the focus with it. The model is read again because the window
  // may have gone during the calls above.
  if (id <= 0 || message.virtual_key == kVkTab || !(model = m_surface.model()))
    return false;
  if (key.virtual_key != 0 && model->ControlKeyDown(id, key))
    return true;
  // The character goes to the control's model; what it takes the widget
  // never types.
  const uint32_t ch = CharOf(event, key.virtual_key);
  if (ch != 0 && (model = m_surface.model()) && model->ControlChar(id, ch, key.key_data))
    return true;
  // If the character handler closed the window, the key is reported as used so the widget does not
  // act on it.
  return !m_surface.model();
}

// Installed on the controls and on the edit inside an editable combo, so input is seen here before
// the widget gets it. Returning true keeps the event from the widget. The detached test is
// repeated for the later blocks because a model call in an earlier one may have ended the window.
bool HostDialog::eventFilter(QObject *watched, QEvent *event) {
  // Qt asks the focused control whether it wants a key before the window's
  // shortcuts (the mnemonics) take it; a system key the window takes is
  // claimed here, so no mnemonic fires and its press reaches the window.
  if (event->type() == QEvent::ShortcutOverride && !m_surface.detached() &&
      OfferSystemKey(static_cast<QKeyEvent *>(event), m_surface.IdOf(qobject_cast<QWidget *>(watched)))) {
    // Accepting the override makes Qt send the key as an ordinary press instead of firing a
    // shortcut.
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress && !m_surface.detached()) {
    // A key a combo's edit left comes to the combo next: told once.
    if (event == m_passedKey)
      return false;
    if (HandleKey(static_cast<QKeyEvent *>(event), m_surface.IdOf(qobject_cast<QWidget *>(watched))))
      return true;
    // The event's address is remembered and only compared, never read through: the same press
    // comes by again at the combo or in keyPressEvent.
    m_passedKey = event;
    return false;
  }
  // Releasing a key ends the memory of it, so pressing the same key again counts as new.
  if (event->type() == QEvent::KeyRelease) {
    m_passedKey = nullptr;
    m_offeredKey = 0;
  }
  if (!m_surface.detached() && (event->type() == QEvent::MouseButtonDblClick ||
                                event->type() == QEvent::MouseButtonPress || event->type() == QEvent::ContextMenu)) {
    uint32_t message = kWmContextMenu;
    if (event->type() != QEvent::ContextMenu) {
      const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
      // Stays 0 for clicks that have no plain message here, such as a left press; that one is
      // reported with its position further down.
      message = 0;
      if (event->type() == QEvent::MouseButtonDblClick && button == Qt::LeftButton)
        message = kWmLButtonDblClk;
      else if (event->type() == QEvent::MouseButtonDblClick && button == Qt::RightButton)
        message = kWmRButtonDblClk;
      else if (event->type() == QEvent::MouseButtonPress && button == Qt::RightButton)
        message = kWmRButtonDown;
    }
    const int id = m_surface.IdOf(qobject_cast<QWidget *>(watched));
    if (message != 0 && id > 0 && m_surface.model()->ControlMouse(id, message))
      return true;
    // A painted control acts where the left button went down.
    if (id > 0 && event->type() != QEvent::ContextMenu &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
      auto *from = qobject_cast<QWidget *>(watched);
      QWidget *control = m_surface.Widget(id);
      if (control && from) {
        // The event's position is relative to the widget that got it. For a combo's inner edit
        // placed at x 3, a click at 10 becomes 13 in the combo.
        const QPoint at = from->mapTo(control, static_cast<QMouseEvent *>(event)->position().toPoint());
        const uint32_t atMessage = event->type() == QEvent::MouseButtonDblClick ? kWmLButtonDblClk : kWmLButtonDown;
        if (m_surface.model()->ControlMouseAt(id, atMessage, at.x(), at.y()))
          return true;
      }
    }
  }
  if (!m_surface.detached() &&
      ((event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) ||
       event->type() == QEvent::MouseMove)) {
    // In the control's client coordinates: a combo's edit reports its own.
    auto *from = qobject_cast<QWidget *>(watched);
    const int id = m_surface.IdOf(from);
    QWidget *control = id > 0 ? m_surface.Widget(id) : nullptr;
    if (control && from) {
      const QPoint at = from->mapTo(control, static_cast<QMouseEvent *>(event)->position().toPoint());
      const uint32_t message = event->type() == QEvent::MouseMove ? kWmMouseMove : kWmLButtonUp;
      if (m_surface.model()->ControlMouseAt(id, message, at.x(), at.y()))
        return true;
    }
  }
  if (event->type() == QEvent::Leave && !m_surface.detached()) {
    const int id = m_surface.IdOf(qobject_cast<QWidget *>(watched));
    // Only the control's own widget counts: the pointer passing out of a combo's inner edit is not
    // a leave of the combo.
    if (id > 0 && m_surface.Widget(id) == watched)
      m_surface.model()->ControlMouseAt(id, kWmMouseLeave, 0, 0);
  }
  if ((event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) && !m_surface.detached()) {
    const int id = m_surface.IdOf(qobject_cast<QWidget *>(watched));
    if (id > 0 && m_surface.Widget(id) == watched)
      m_surface.model()->ControlFocus(id, event->type() == QEvent::FocusIn ? kWmSetFocus : kWmKillFocus);
  }
  if (event->type() == QEvent::FocusOut && !m_surface.detached()) {
    const int id = m_surface.IdOf(qobject_cast<QWidget *>(watched));
    // Here the inner edit of a combo does count, because IdOf gives it the combo's id; the combo
    // and the plain edit have separate notification codes.
    if (id > 0) {
      QWidget *w = m_surface.Widget(id);
      const bool combo = qobject_cast<QComboBox *>(w) != nullptr;
      if (combo || qobject_cast<QLineEdit *>(w))
        m_surface.Command(id, combo ? kCbnKillFocus : kEnKillFocus);
    }
  }
  return QDialog::eventFilter(watched, event);
}

bool HostDialog::event(QEvent *event) {
  // The window hears first; the frame's own handling (maximizing) follows.
  if (event->type() == QEvent::NonClientAreaMouseButtonDblClick)
    if (CDialogModel *model = m_surface.model(); model && !m_surface.destroying())
      model->Dispatch(kWmNcLButtonDblClk, kHtCaption, 0);
  return QDialog::event(event);
}

void HostDialog::keyPressEvent(QKeyEvent *event) {
  // A key a control left comes up here after the filter saw it at the
  // control: the window is not told twice.
  const bool seen = event == m_passedKey;
  m_passedKey = nullptr;
  // Id 0 marks the key as the dialog's own. One already seen at a control goes straight to Qt's
  // handling.
  if (seen || !HandleKey(event, 0))
    QDialog::keyPressEvent(event);
}

void HostDialog::closeEvent(QCloseEvent *event) {
  // The model decides: a dialog answers Cancel, a box closes.
  event->ignore();
  // While a model is in charge the close stays refused, and the window goes only if the model ends
  // it. Without one, or during destruction, Qt may close it.
  if (CDialogModel *model = m_surface.model(); model && !m_surface.destroying())
    model->Dispatch(kWmClose, 0, 0);
  else
    event->accept();
}

void HostDialog::resizeEvent(QResizeEvent *event) {
  QDialog::resizeEvent(event);
  // The bars are moved to the new edges before the model hears of the size, so what it does in
  // answer starts from a settled frame. The size sent leaves out shown bars: 400 pixels with a 16
  // pixel vertical bar are reported as 384.
  m_surface.PlaceScrollBars();
  if (CDialogModel *model = m_surface.model()) {
    const Size client = m_surface.GetClientSize();
    model->Dispatch(kWmSize, kSizeRestored, static_cast<LParam>(MakeWParam(client.cx, client.cy)));
  }
}

void HostDialog::moveEvent(QMoveEvent *event) {
  QDialog::moveEvent(event);
  if (CDialogModel *model = m_surface.model())
    model->Dispatch(kWmMove, 0, static_cast<LParam>(MakeWParam(x(), y())));
}

void HostDialog::showEvent(QShowEvent *event) {
  // The captions are measured once the window has set its controls' texts
  // and fonts, before it is first seen.
  if (!m_captionsFitted) {
    // Set before the work, so later showings do not widen the controls a second time. Only direct
    // children are measured; the parts inside a combo or list belong to that widget.
    m_captionsFitted = true;
    for (QWidget *control : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
      WidenToCaption(*control);
  }
  // A window coming back from the task bar is no new showing. The window
  // hears first, as on Windows: a window it places there is not centred
  // again by the dialog's own showing.
  if (CDialogModel *model = m_surface.model(); model && !event->spontaneous())
    model->Dispatch(kWmShowWindow, 1, 0);
  QDialog::showEvent(event);
}

// A spontaneous hide comes from the window system, such as minimizing, and is not reported as a
// hiding.
void HostDialog::hideEvent(QHideEvent *event) {
  QDialog::hideEvent(event);
  if (CDialogModel *model = m_surface.model(); model && !event->spontaneous())
    model->Dispatch(kWmShowWindow, 0, 0);
}

void HostDialog::wheelEvent(QWheelEvent *event) {
  CDialogModel *model = m_surface.model();
  const int delta = event->angleDelta().y();
  // The wheel step travels in the second half of the packed word, and a non-zero answer means the
  // model used it. A purely horizontal turn has delta 0 and goes to Qt.
  if (model && delta != 0 && model->Dispatch(kWmMouseWheel, MakeWParam(0, delta), 0) != 0) {
    event->accept();
    return;
  }
  QDialog::wheelEvent(event);
}

// Minimizing is reported from here with a size of 0; other sizes reach the model through
// resizeEvent.
void HostDialog::changeEvent(QEvent *event) {
  QDialog::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized))
    if (CDialogModel *model = m_surface.model())
      model->Dispatch(kWmSize, kSizeMinimized, 0);
}

// ---- The surface.

void QtSurface::PlaceControl(QWidget &w, const Rect &rect) {
  QRect geometry = ToQRect(rect);
  // A combo's template height is its drop-down list's; the box keeps its own.
  if (qobject_cast<QComboBox *>(&w))
    geometry.setHeight(std::min(geometry.height(), w.sizeHint().height()));
  // A combo with a template height of 120 and a natural height of 24 becomes 24 high, while one
  // lower than its natural height keeps the template's.
  w.setGeometry(geometry);
}

// The order matters: window flags first, then the font, the units measured from it, the client
// size in those units, and last the controls placed by them. Captions are checked once the whole
// set exists.
QtSurface::QtSurface(CDialogModel &model, const DialogTemplate &tmpl, QWidget *parent)
    : m_model(&model), m_dialog(new HostDialog(*this)) {
  // The flags are passed along because setParent without them would turn the dialog into a plain
  // child widget.
  if (parent)
    m_dialog->setParent(parent, m_dialog->windowFlags());
  Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  if (tmpl.style & kDsResizable)
    flags |= Qt::WindowMinMaxButtonsHint;
  // A system-modal template makes a top-most window; a modal run blocks its
  // owner by itself, and a modeless box must not block the station.
  if (tmpl.style & (kDsSystemModal | kDsSetForeground))
    flags |= Qt::WindowStaysOnTopHint;
  if (tmpl.style & kDsNoSysMenu)
    flags &= ~Qt::WindowCloseButtonHint;
  // A pop-up discards the flags gathered so far: it has no frame, stays on top and never takes the
  // focus from the window the user is working in.
  if (tmpl.style & kDsPopup) {
    flags = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus;
    m_dialog->setAttribute(Qt::WA_ShowWithoutActivating);
  }
  m_dialog->setWindowFlags(flags);
  m_dialog->setWindowTitle(QString::fromStdString(tmpl.caption));
  m_dialog->setFont(DialogFont(tmpl));
  // Taken from the dialog's own font, so it must follow setFont; the client size and the control
  // rectangles below are multiples of it.
  m_units = MeasureBaseUnits(m_dialog->font());
  const Size client = DialogClientSize(tmpl, m_units);
  m_dialog->resize(client.cx, client.cy);
  // Without the resizable style the smallest and largest size are the same, which MoveWindow later
  // uses to recognise such a window.
  if (!(tmpl.style & kDsResizable))
    m_dialog->setFixedSize(client.cx, client.cy);
  if (tmpl.icon)
    m_dialog->setWindowIcon(ResourcePixmap(tmpl.icon));
  const std::vector<int> groups = RadioGroups(tmpl.controls);
  // Pairs a template entry with its widget for the widening pass. The pointers lead into
  // tmpl.controls and are not kept beyond the constructor.
  std::vector<std::pair<const ControlTemplate *, QWidget *>> made;
  for (size_t i = 0; i < tmpl.controls.size(); ++i) {
    const ControlTemplate &c = tmpl.controls[i];
    QWidget *w = Make(c, DluRectToPixels(c.x, c.y, c.cx, c.cy, m_units));
    if (w)
      made.emplace_back(&c, w);
    // Radios are exclusive within their set only, not across the window.
    if (auto *radio = qobject_cast<QRadioButton *>(w)) {
      // A reference into the map: the first radio of a set finds null there, and the group made
      // for it is stored for the others.
      QButtonGroup *&set = m_radioSets[groups[i]];
      if (!set)
        set = new QButtonGroup(m_dialog);
      set->addButton(radio);
    }
    // A pop-up's controls hear the pointer rest on them (the hover look).
    if (w && (tmpl.style & kDsPopup))
      w->setMouseTracking(true);
  }
  WidenUnitsToCaptions(tmpl, made);
}

// The tables were drawn for a narrower face than the desktop's: when a
// caption of the table would be cut, the horizontal dialog unit grows (by a
// third at most) until the captions fit, and the window is laid out again
// with it, before the window sees its controls. What a wider unit cannot
// mend, a control's own widening at the first showing does.
void QtSurface::WidenUnitsToCaptions(const DialogTemplate &tmpl,
                                     const std::vector<std::pair<const ControlTemplate *, QWidget *>> &made) {
  // The ceiling is a third above the measured unit, so 6 may grow to 8 but no further.
  const int most = m_units.x + m_units.x / 3;
  int wanted = m_units.x;
  for (const auto &[c, w] : made) {
    // Entries without a width are passed over too, since the width is the divisor below.
    const int lack = CaptionShortfall(*w);
    if (lack == 0 || c->cx <= 0)
      continue;
    // Finds the smallest unit at which the caption fits, rounding up. With a unit of 6, a width of
    // 50 dialog units is 75 pixels; lacking 10, it needs 85, and (85 * 4 + 49) / 50 gives 7, at
    // which the control is 87 wide.
    const int width = w->width() + lack;
    wanted = std::max(wanted, std::min(most, (width * 4 + c->cx - 1) / c->cx));
  }
  if (wanted == m_units.x)
    return;
  // Only the horizontal unit grows; heights stay as they were, and the window widens in step with
  // its controls.
  m_units.x = wanted;
  const Size client = DialogClientSize(tmpl, m_units);
  m_dialog->resize(client.cx, client.cy);
  if (!(tmpl.style & kDsResizable))
    m_dialog->setFixedSize(client.cx, client.cy);
  for (const auto &[c, w] : made)
    PlaceControl(*w, DluRectToPixels(c->x, c->y, c->cx, c->cy, m_units));
}

QtSurface::~QtSurface() {
  // The list models go before the dialog whose views show them. Deleting the dialog then takes its
  // child widgets, radio sets and scroll bars along.
  m_lists.clear();
  delete m_dialog;
}

// Builds the widget for one template entry and wires its signals to Command; the steps after the
// switch (place, state, tip, filter, registration) are common to the kinds. The wiring comes
// first, yet the placing and state changes there raise no command.
QWidget *QtSurface::Make(const ControlTemplate &c, const Rect &rect) {
  QWidget *w = nullptr;
  const QString caption = QString::fromStdString(c.text);
  const int id = c.id;
  switch (c.kind) {
  case ControlKind::kStatic: {
    auto *label = new QLabel(PlainCaption(c.text), m_dialog);
    label->setTextFormat(Qt::PlainText); // router texts reach boxes: never rich text
    // Wraps only when the control is taller than one and a half lines. With a vertical unit and
    // line height of 16, cy 8 is 16 pixels and stays on one line, while cy 16 is 32 pixels, above
    // the limit of 24, and wraps.
    label->setWordWrap(c.cy * m_units.y / 8 > QFontMetrics(m_dialog->font()).height() * 3 / 2);
    label->setAlignment((c.style & kCsCenter  ? Qt::AlignHCenter
                         : c.style & kCsRight ? Qt::AlignRight
                                              : Qt::AlignLeft) |
                        Qt::AlignTop);
    w = label;
    break;
  }
  case ControlKind::kEdit:
    if (c.style & kCsMultiline) {
      auto *edit = new QPlainTextEdit(m_dialog);
      edit->setReadOnly(c.style & kCsReadOnly);
      edit->setLineWrapMode(c.style & kCsHScroll ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
      // textChanged also fires for text set by the program, so a change counts as the user's only
      // while the edit has the focus.
      QObject::connect(edit, &QPlainTextEdit::textChanged, [this, id, edit] {
        if (edit->hasFocus())
          Command(id, kEnChange);
      });
      w = edit;
    } else {
      auto *edit = new QLineEdit(m_dialog);
      edit->setReadOnly(c.style & kCsReadOnly);
      if (c.style & kCsPassword)
        edit->setEchoMode(QLineEdit::Password);
      if (c.limit > 0)
        edit->setMaxLength(c.limit);
      if (c.style & kCsRight)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const bool upper = c.style & kCsUpper;
      // textEdited fires for the user's editing and not for setText, so putting the capitals back
      // does not call this again. setText moves the cursor to the end, hence the saved position.
      QObject::connect(edit, &QLineEdit::textEdited, [this, id, edit, upper](const QString &text) {
        if (upper && text != text.toUpper()) {
          const int cursor = edit->cursorPosition();
          edit->setText(text.toUpper());
          edit->setCursorPosition(cursor);
        }
        Command(id, kEnChange);
      });
      w = edit;
    }
    break;
  case ControlKind::kButton:
  case ControlKind::kLink: {
    auto *button = new QPushButton(caption, m_dialog);
    // Otherwise Qt would make the focused button the default by itself; Enter is answered in
    // HandleKey with the model's default command.
    button->setAutoDefault(false);
    button->setDefault(c.style & kCsDefault);
    if (c.kind == ControlKind::kLink) {
      button->setFlat(true);
      QFont f = button->font();
      f.setUnderline(true);
      button->setFont(f);
      button->setCursor(Qt::PointingHandCursor);
    }
    QObject::connect(button, &QPushButton::clicked, [this, id] { Command(id, kBnClicked); });
    w = button;
    break;
  }
  case ControlKind::kCheck: {
    auto *box = new QCheckBox(caption, m_dialog);
    QObject::connect(box, &QCheckBox::clicked, [this, id] { Command(id, kBnClicked); });
    w = box;
    break;
  }
  case ControlKind::kRadio: {
    auto *radio = new QRadioButton(caption, m_dialog);
    QObject::connect(radio, &QRadioButton::clicked, [this, id] { Command(id, kBnClicked); });
    w = radio;
    break;
  }
  case ControlKind::kGroup:
    w = new QGroupBox(PlainCaption(c.text), m_dialog);
    // The group box goes beneath its siblings, so it does not cover the controls it surrounds or
    // catch their clicks.
    w->lower();
    break;
  case ControlKind::kCombo:
  case ControlKind::kDropList: {
    auto *combo = new QtSurfaceCombo(m_dialog);
    combo->onPopup = [this, id](bool open) { Command(id, open ? kCbnDropDown : kCbnCloseUp); };
    combo->setEditable(c.kind == ControlKind::kCombo);
    // Enter in the edit would otherwise add the typed text to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    // activated comes from the user's choice alone, also when the same entry is picked again; a
    // selection set by the program does not fire it.
    QObject::connect(combo, &QComboBox::activated, [this, id](int) { Command(id, kCbnSelChange); });
    if (QLineEdit *edit = combo->lineEdit()) {
      if (c.limit > 0)
        edit->setMaxLength(c.limit);
      if (c.style & kCsRight)
        edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      const bool upper = c.style & kCsUpper;
      QObject::connect(edit, &QLineEdit::textEdited, [this, id, edit, upper](const QString &text) {
        if (upper && text != text.toUpper()) {
          const int cursor = edit->cursorPosition();
          edit->setText(text.toUpper());
          edit->setCursorPosition(cursor);
        }
        Command(id, kCbnEditChange);
      });
    }
    // The drop-down height of the template is the list's, not the box's.
    w = combo;
    break;
  }
  case ControlKind::kListBox: {
    auto *list = new QListWidget(m_dialog);
    // A sorted list places new entries by itself, which is why AddString looks up the row it
    // reports.
    list->setSortingEnabled(c.style & kCsSorted);
    if (c.style & kCsExtendedSel)
      list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QObject::connect(list, &QListWidget::itemClicked, [this, id] { Command(id, kCbnSelChange); });
    w = list;
    break;
  }
  case ControlKind::kListView: {
    auto *view = new QTableView(m_dialog);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::DoubleClicked |
                          QAbstractItemView::EditKeyPressed);
    view->verticalHeader()->hide();
    view->setItemDelegate(new ListSourceDelegate(view));
    w = view;
    break;
  }
  case ControlKind::kPicture: {
    auto *label = new QLabel(m_dialog);
    label->setTextFormat(Qt::PlainText);
    if (c.style & kCsBorder)
      label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    if (c.image)
      label->setPixmap(ResourcePixmap(c.image, std::min(rect.Width(), rect.Height())));
    // The three icon pictures keep their shape; others are stretched over the whole label,
    // whatever size they were painted in.
    label->setScaledContents(c.image != 252 && c.image != 2 && c.image != 4);
    w = label;
    break;
  }
  case ControlKind::kSizeGrip:
    w = new QSizeGrip(m_dialog);
    break;
  case ControlKind::kDateTime: {
    SystemTime now;
    GetLocalTime(now);
    // The control outlives the model's attachment, so a notice that comes after DestroyWindow is
    // dropped.
    w = new DateTimeControl(c, now, m_dialog, [this, id](LParam notice) {
      if (m_model)
        m_model->Dispatch(kWmNotify, static_cast<WParam>(id), notice);
    });
    break;
  }
  case ControlKind::kUpDown: {
    // Two arrow buttons, named "up" and "down", that repeat while held as
    // the platform's spin does.
    auto *pair = new QWidget(m_dialog);
    auto *column = new QVBoxLayout(pair);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Up comes first, because the column stacks its buttons from the top.
    for (const bool up : {true, false}) {
      auto *arrow = new QToolButton(pair);
      arrow->setObjectName(up ? QStringLiteral("up") : QStringLiteral("down"));
      arrow->setArrowType(up ? Qt::UpArrow : Qt::DownArrow);
      arrow->setAutoRepeat(true);
      // Clicking an arrow leaves the focus where it was, for instance in the edit whose number is
      // being changed.
      arrow->setFocusPolicy(Qt::NoFocus);
      // The buttons' natural size is ignored, so the two share the template's height evenly
      // however small it is.
      arrow->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
      QObject::connect(arrow, &QToolButton::clicked, [this, id, up] { Spin(id, up); });
      column->addWidget(arrow);
    }
    // The pair of buttons holds no number of its own; the position lives here and Spin moves it
    // on.
    m_upDowns[id] = UpDownState{c, InitialUpDownPosition(c)};
    w = pair;
    break;
  }
  }
  // A kind the switch does not build ends here: nothing is registered, and the constructor leaves
  // it out of the widening.
  if (!w)
    return nullptr;
  PlaceControl(*w, rect);
  w->setVisible(!(c.style & kCsHidden));
  w->setEnabled(!(c.style & kCsDisabled));
  if (!c.tooltip.empty())
    w->setToolTip(QString::fromStdString(c.tooltip));
  // A combo's inner edit receives keys and clicks itself, so it needs the filter as well.
  w->installEventFilter(m_dialog);
  if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
    combo->lineEdit()->installEventFilter(m_dialog);
  // Edits and combos hear the pointer's moves without a button held (their
  // models show tips); painted controls from their first draw list.
  if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
    w->setMouseTracking(true);
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
      combo->lineEdit()->setMouseTracking(true);
  }
  // Entries with id -1 are shown but cannot be addressed afterwards. If an id occurs twice in a
  // template, the later widget is the one found by it.
  if (id != -1) {
    m_widgets[id] = w;
    m_kinds[id] = c.kind;
  }
  return w;
}

QWidget *QtSurface::Widget(int id) const {
  const auto it = m_widgets.find(id);
  return it == m_widgets.end() ? nullptr : it->second;
}

// For callers that require the control: an unknown id throws std::out_of_range, where Widget would
// return null.
QWidget *QtSurface::Need(int id) const {
  QWidget *w = Widget(id);
  if (!w)
    throw std::out_of_range("no control " + std::to_string(id));
  return w;
}

// Searches by widget, not by id, so the cost grows with the number of controls. The edit inside a
// combo answers with the combo's id, and a widget that is not registered gives 0.
int QtSurface::IdOf(const QWidget *widget) const {
  for (const auto &[id, w] : m_widgets) {
    if (w == widget)
      return id;
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit() == widget)
      return id;
  }
  return 0;
}

void QtSurface::Spin(int id, bool up) {
  const auto it = m_upDowns.find(id);
  // PressUpDown is handed the old position and its result becomes the new one; a press after the
  // model is gone changes nothing.
  if (it != m_upDowns.end() && m_model)
    it->second.position = PressUpDown(*m_model, *this, it->second.tmpl, it->second.position, up);
}

// The one way for control notifications to reach the model. After the surface is detached the call
// does nothing, so signals that arrive late need no test of their own.
void QtSurface::Command(int id, int code) {
  if (m_model)
    m_model->Dispatch(kWmCommand, MakeWParam(id, code), kFromControl);
}

bool QtSurface::HasControl(int id) const { return Widget(id) != nullptr; }

bool QtSurface::CreateControl(const ControlTemplate &control, const Rect &rect) {
  // Id -1 is refused because such a control could never be reached again, and a taken id because
  // it would hide the existing one.
  if (control.id == -1 || HasControl(control.id))
    return false;
  QWidget *w = Make(control, rect);
  // A control made later is put above its siblings, so it is not covered by what already lies
  // there.
  if (w)
    w->raise();
  return w != nullptr;
}

std::string QtSurface::GetText(int id) const {
  QWidget *w = Need(id);
  // Asked first because its text comes from the date model and not from a widget property. Kinds
  // without text fall through to the empty string.
  if (const DateTimeControl *d = DateTime(id))
    return d->Model().Text();
  if (auto *e = qobject_cast<QLineEdit *>(w))
    return e->text().toStdString();
  if (auto *e = qobject_cast<QPlainTextEdit *>(w))
    return e->toPlainText().toStdString();
  if (auto *c = qobject_cast<QComboBox *>(w))
    return c->currentText().toStdString();
  if (auto *l = qobject_cast<QLabel *>(w))
    return l->text().toStdString();
  if (auto *b = qobject_cast<QAbstractButton *>(w))
    return b->text().toStdString();
  if (auto *g = qobject_cast<QGroupBox *>(w))
    return g->title().toStdString();
  return {};
}

void QtSurface::SetText(int id, const std::string &text) {
  QWidget *w = Need(id);
  // Text set by the model must not come back to it as a change made by the user.
  const QSignalBlocker block(w);
  const QString q = QString::fromStdString(text);
  if (auto *e = qobject_cast<QLineEdit *>(w)) {
    e->setText(q);
    e->setCursorPosition(0); // as the platform's edit: the caret at the start
  } else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
    p->setPlainText(q);
  else if (auto *c = qobject_cast<QComboBox *>(w)) {
    // A combo selects the entry that equals the text. Without one, an editable combo takes the
    // text with no selection, and a drop list stays as it was.
    const int at = c->findText(q, Qt::MatchExactly);
    if (at >= 0)
      c->setCurrentIndex(at);
    else if (c->isEditable()) {
      c->setCurrentIndex(-1);
      c->setEditText(q);
    }
  } else if (auto *l = qobject_cast<QLabel *>(w))
    l->setText(q);
  else if (auto *b = qobject_cast<QAbstractButton *>(w))
    b->setText(q);
  else if (auto *g = qobject_cast<QGroupBox *>(w))
    g->setTitle(q);
}

void QtSurface::SetLimitText(int id, int limit) {
  QWidget *w = Need(id);
  QLineEdit *edit = qobject_cast<QLineEdit *>(w);
  if (auto *c = qobject_cast<QComboBox *>(w))
    edit = c->lineEdit();
  // A limit of 0 or less stands for "no limit" and restores 32767, the default of QLineEdit.
  if (edit)
    edit->setMaxLength(limit > 0 ? limit : 32767);
}

int QtSurface::GetCheck(int id) const {
  auto *b = qobject_cast<QAbstractButton *>(Need(id));
  // Controls that cannot be checked answer as unchecked.
  return b && b->isChecked() ? kBstChecked : kBstUnchecked;
}

void QtSurface::SetCheck(int id, int state) {
  if (auto *b = qobject_cast<QAbstractButton *>(Need(id))) {
    const QSignalBlocker block(b);
    // As on Windows, a check set from code leaves the other radios of the
    // set alone (an exclusive set would refuse to clear its checked one).
    QButtonGroup *set = b->group();
    if (set)
      set->setExclusive(false);
    // With the set's rule lifted, clearing the checked radio works, which leaves the set with none
    // checked until another is set.
    b->setChecked(state == kBstChecked);
    if (set)
      set->setExclusive(true);
  }
}

// Qt also answers false here while the window as a whole is disabled, not only for a control
// disabled by itself.
bool QtSurface::IsEnabled(int id) const { return Need(id)->isEnabled(); }
void QtSurface::Enable(int id, bool enable) { Need(id)->setEnabled(enable); }
// isHidden looks at the control's own state, so a control counts as visible even before its window
// is shown; isVisible would say no.
bool QtSurface::IsVisible(int id) const { return !Need(id)->isHidden(); }
void QtSurface::Show(int id, bool show) { Need(id)->setVisible(show); }
void QtSurface::SetFocus(int id) { Need(id)->setFocus(Qt::OtherFocusReason); }

int QtSurface::GetFocus() const {
  // The dialog remembers its focus child while another window is active, so this still names a
  // control then. 0 means none.
  QWidget *focus = m_dialog->focusWidget();
  return focus ? IdOf(focus) : 0;
}

Rect QtSurface::GetControlRect(int id) const { return FromQRect(Need(id)->geometry()); }
Rect QtSurface::GetControlScreenRect(int id) const {
  const QWidget *w = Need(id);
  return FromQRect(QRect(w->mapToGlobal(QPoint(0, 0)), w->size()));
}
// The rectangle is used as given; the height limit PlaceControl puts on combos does not apply
// here.
void QtSurface::MoveControl(int id, const Rect &rect) { Need(id)->setGeometry(ToQRect(rect)); }

void QtSurface::SetFont(int id, const FontSpec &spec) {
  QWidget *w = Need(id);
  QFont font = TableFont(spec, w->font());
  font.setUnderline(spec.underline);
  w->setFont(font);
}

void QtSurface::SetDrawList(int id, const DrawList &list) {
  QWidget *control = Need(id);
  control->setMouseTracking(true);
  DrawListWidget::For(control, true)->SetList(list);
}

// The position is in the control's coordinates and an empty text hides the tip. Passing the
// control's rectangle makes Qt drop the tip once the pointer leaves it.
void QtSurface::ShowTrackingTip(int id, const std::string &text, int x, int y) {
  QWidget *control = Need(id);
  if (text.empty())
    QToolTip::hideText();
  else
    QToolTip::showText(control->mapToGlobal(QPoint(x, y)), QString::fromStdString(text), control, control->rect());
}

void QtSurface::UpdateDrawItems(int id, const std::vector<DrawItem> &changed) {
  DrawListWidget::For(Need(id), true)->UpdateItems(changed);
}

void QtSurface::SetTextColor(int id, ColorRef color) {
  QWidget *w = Need(id);
  QPalette palette = w->palette();
  // Labels and buttons paint with different palette roles from edits and lists, so both text roles
  // are set.
  palette.setColor(QPalette::WindowText, ToSurfaceQColor(color));
  palette.setColor(QPalette::Text, ToSurfaceQColor(color));
  w->setPalette(palette);
}

void QtSurface::SetBackColor(ColorRef color) {
  QPalette palette = m_dialog->palette();
  palette.setColor(QPalette::Window, ToSurfaceQColor(color));
  m_dialog->setPalette(palette);
  m_dialog->setAutoFillBackground(true);
}

void QtSurface::SetImage(int id, int resource) {
  if (auto *l = qobject_cast<QLabel *>(Need(id)))
    l->setPixmap(ResourcePixmap(resource, std::min(l->width(), l->height())));
}

Size QtSurface::MeasureText(int id, const std::string &text, int width) const {
  const QFontMetrics fm(Need(id)->font());
  // The height of 100000 leaves only the width to limit the wrapping. A single word wider than
  // that still sticks out, so the width returned is capped: 130 measured for 100 asked gives 100.
  const QRect r = fm.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::TextWordWrap | Qt::AlignLeft,
                                  QString::fromStdString(text));
  return {std::min(width, r.width()), r.height()};
}

// Without a selection both ends are the cursor's position; three characters selected from position
// 2 give 2 and 5. Controls without a one-line edit give the default selection.
Selection QtSurface::GetSel(int id) const {
  const QLineEdit *edit = LineEditOf(Need(id));
  if (!edit)
    return {};
  if (!edit->hasSelectedText())
    return {edit->cursorPosition(), edit->cursorPosition()};
  const int start = edit->selectionStart();
  return {start, start + static_cast<int>(edit->selectedText().size())};
}

// A negative end means the end of the text, and a negative start means no selection. On five
// characters, 0 and -1 select everything, and -1 and -1 put the caret at 5. Larger values are cut
// to the length.
void QtSurface::SetSel(int id, int start, int end) {
  QLineEdit *edit = LineEditOf(Need(id));
  if (!edit)
    return;
  const int length = static_cast<int>(edit->text().size());
  const int caret = end < 0 ? length : std::min(end, length);
  const int anchor = start < 0 ? caret : std::min(start, length);
  // Equal ends only place the cursor, which also clears an old selection. With start 4 and end 1
  // the length is -3, and the selection runs backwards.
  if (anchor == caret)
    edit->setCursorPosition(caret);
  else
    edit->setSelection(anchor, caret - anchor); // the cursor ends at the caret
}

int QtSurface::GetCaret(int id) const {
  const QLineEdit *edit = LineEditOf(Need(id));
  return edit ? edit->cursorPosition() : 0;
}

// The rectangles are in the control's own coordinates. Inside the holes the control neither paints
// nor takes the mouse, so whatever lies beneath is seen and clicked.
void QtSurface::SetControlRegion(int id, const Rect &bounds, const std::vector<Rect> &holes) {
  QRegion region(ToQRect(bounds));
  for (const Rect &hole : holes)
    region -= QRegion(ToQRect(hole));
  Need(id)->setMask(region);
}

void QtSurface::SetControlBackColor(int id, ColorRef color) {
  QWidget *w = Need(id);
  QPalette palette = w->palette();
  // The default colour puts the application's own base colour back, and the last line then stops
  // filling the background.
  const QColor back = color == kDefaultColor ? QApplication::palette().color(QPalette::Base) : ToSurfaceQColor(color);
  palette.setColor(QPalette::Base, back);
  palette.setColor(QPalette::Window, back);
  w->setPalette(palette);
  w->setAutoFillBackground(color != kDefaultColor);
}

// Types as the user would, so the model hears of the change. Other control characters are dropped,
// as are codes above 0xFFFF, which do not fit one UTF-16 unit.
void QtSurface::TypeChar(int id, uint32_t ch) {
  QLineEdit *edit = LineEditOf(Need(id));
  if (!edit || edit->isReadOnly())
    return;
  // The edit's own editing tells the window of the change (textEdited).
  if (ch == 0x08)
    edit->backspace();
  else if (ch >= 0x20 && ch != 0x7F && ch <= 0xFFFF)
    edit->insert(QString(QChar(static_cast<char16_t>(ch))));
}

void QtSurface::ResetContent(int id) {
  QWidget *w = Need(id);
  const QSignalBlocker block(w);
  if (auto *c = qobject_cast<QComboBox *>(w))
    c->clear();
  else if (auto *l = qobject_cast<QListWidget *>(w))
    l->clear();
}

int QtSurface::AddString(int id, const std::string &text) {
  QWidget *w = Need(id);
  const QSignalBlocker block(w);
  const QString q = QString::fromStdString(text);
  if (auto *c = qobject_cast<QComboBox *>(w)) {
    // Text and selection are noted before adding, because Qt selects the first entry put into an
    // empty combo.
    const QString edit = c->currentText();
    const int before = c->currentIndex();
    c->addItem(q);
    // Adding an entry leaves the box's text alone, as on Windows.
    if (before < 0) {
      c->setCurrentIndex(-1);
      if (c->isEditable())
        c->setEditText(edit);
    }
    return c->count() - 1;
  }
  if (auto *l = qobject_cast<QListWidget *>(w)) {
    l->addItem(q);
    // In a sorted list the new entry is rarely the last one, so its row is looked up by text; with
    // equal entries the first match is reported.
    const auto found = l->findItems(q, Qt::MatchExactly);
    return found.isEmpty() ? l->count() - 1 : l->row(found.front());
  }
  return -1;
}

int QtSurface::GetCount(int id) const {
  QWidget *w = Need(id);
  if (auto *c = qobject_cast<QComboBox *>(w))
    return c->count();
  if (auto *l = qobject_cast<QListWidget *>(w))
    return l->count();
  return 0;
}

// An index outside the list gives an empty string, for combos and list boxes alike.
std::string QtSurface::GetItemText(int id, int index) const {
  QWidget *w = Need(id);
  if (auto *c = qobject_cast<QComboBox *>(w))
    return index >= 0 && index < c->count() ? c->itemText(index).toStdString() : std::string();
  if (auto *l = qobject_cast<QListWidget *>(w))
    return index >= 0 && index < l->count() ? l->item(index)->text().toStdString() : std::string();
  return {};
}

int QtSurface::GetCurSel(int id) const {
  QWidget *w = Need(id);
  if (auto *c = qobject_cast<QComboBox *>(w)) {
    // Typed text that is no entry selects nothing.
    const int index = c->currentIndex();
    // If the user picks "abc" and then shortens it to "ab", the combo may still hold the old
    // index; comparing the texts turns that into -1.
    return index >= 0 && c->itemText(index) == c->currentText() ? index : -1;
  }
  if (auto *l = qobject_cast<QListWidget *>(w))
    return l->currentRow();
  return -1;
}

std::vector<int> QtSurface::GetSelItems(int id) const {
  auto *l = qobject_cast<QListWidget *>(Need(id));
  if (!l || l->selectionMode() != QAbstractItemView::ExtendedSelection)
    return ControlSurface::GetSelItems(id);
  std::vector<int> rows;
  for (const QListWidgetItem *item : l->selectedItems())
    rows.push_back(l->row(item));
  // Qt does not promise the selected items in row order, so the rows are sorted for the caller.
  std::sort(rows.begin(), rows.end());
  return rows;
}

void QtSurface::SetCurSel(int id, int index) {
  QWidget *w = Need(id);
  const QSignalBlocker block(w);
  // An index outside the list clears the combo's selection instead of being ignored.
  if (auto *c = qobject_cast<QComboBox *>(w))
    c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1);
  else if (auto *l = qobject_cast<QListWidget *>(w))
    l->setCurrentRow(index);
}

// Picks the first entry that begins with the prefix, ignoring case, and searches from the top each
// time. An empty prefix matches the first entry. With no match it returns -1 and the selection is
// untouched.
int QtSurface::SelectString(int id, const std::string &prefix) {
  const int count = GetCount(id);
  const QString p = QString::fromStdString(prefix);
  for (int i = 0; i < count; ++i) {
    if (QString::fromStdString(GetItemText(id, i)).startsWith(p, Qt::CaseInsensitive)) {
      SetCurSel(id, i);
      return i;
    }
  }
  return -1;
}

void QtSurface::AttachList(int id, ListSource *source) {
  if (auto *view = qobject_cast<QTableView *>(Need(id)))
    AttachListSource(*view, id, source, m_lists);
}

ListSourceModel *QtSurface::ListModel(int id) const {
  const auto it = m_lists.find(id);
  return it == m_lists.end() ? nullptr : it->second.get();
}

// As Windows counts it: the window's own scroll bars, while shown, are not
// part of the client area.
Size QtSurface::GetClientSize() const {
  const int extent = m_dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const QScrollBar *v = m_bars[kSbVert];
  const QScrollBar *h = m_bars[kSbHorz];
  // isHidden also holds before the dialog is first shown, when isVisible would be false for every
  // bar.
  const int cx = m_dialog->width() - (v && !v->isHidden() ? extent : 0);
  const int cy = m_dialog->height() - (h && !h->isHidden() ? extent : 0);
  return {std::max(0, cx), std::max(0, cy)};
}
std::string QtSurface::GetTitle() const { return m_dialog->windowTitle().toStdString(); }
void QtSurface::SetTitle(const std::string &title) { m_dialog->setWindowTitle(QString::fromStdString(title)); }
void QtSurface::SetIcon(int resource) { m_dialog->setWindowIcon(ResourcePixmap(resource)); }

bool QtSurface::GetPlacement(WindowPlacement &placement) const {
  // The outer frame: the client geometry plus the frame margins the window
  // system reports (none before the window was first shown).
  const QRect frame = m_dialog->frameGeometry();
  const QRect client = m_dialog->geometry();
  // A maximized or minimized window reports the place it would return to. normalGeometry gives
  // that without the frame, so the present margins are added: with the frame at 92 and the client
  // at 100, a normal left of 300 becomes 292.
  const QRect normal = m_dialog->isMaximized() || m_dialog->isMinimized() ? m_dialog->normalGeometry() : client;
  placement.normal = {normal.left() - (client.left() - frame.left()), normal.top() - (client.top() - frame.top()),
                      normal.left() + normal.width() + (frame.right() - client.right()),
                      normal.top() + normal.height() + (frame.bottom() - client.bottom())};
  placement.show_cmd = m_dialog->isMinimized()   ? kSwShowMinimized
                       : m_dialog->isMaximized() ? kSwShowMaximized
                                                 : kSwShowNormal;
  return true;
}

void QtSurface::MoveWindow(const Rect &rect) {
  const QRect frame = m_dialog->frameGeometry();
  const QRect client = m_dialog->geometry();
  const int left = client.left() - frame.left();
  const int top = client.top() - frame.top();
  const int right = frame.right() - client.right();
  const int bottom = frame.bottom() - client.bottom();
  // rect is the outer frame while setGeometry wants the client area. With margins of 8, 30, 8 and
  // 8, an outer 416 by 338 at 0, 0 becomes 400 by 300 at 8, 30.
  QRect target(rect.left + left, rect.top + top, rect.Width() - left - right, rect.Height() - top - bottom);
  // A top-left on no screen moves onto the primary screen, as Windows does.
  if (!QGuiApplication::screenAt(QPoint(rect.left, rect.top)) && QGuiApplication::primaryScreen()) {
    const QRect avail = QGuiApplication::primaryScreen()->availableGeometry();
    target.moveTo(avail.topLeft() + QPoint(left, top));
  }
  // A dialog of fixed size may still be sized by its own code (the message
  // box sizes itself to its text).
  if (m_dialog->minimumSize() == m_dialog->maximumSize())
    m_dialog->setFixedSize(target.size());
  m_dialog->setGeometry(target);
}

bool QtSurface::SetPlacement(const WindowPlacement &placement) {
  // The normal place is set before the state, so a window shown maximized has the right place to
  // return to.
  MoveWindow(placement.normal);
  ShowWindow(placement.show_cmd);
  return true;
}

void QtSurface::SetTopMost(bool top_most) {
  // Changing a window flag makes Qt hide the window, so its visibility is read first and it is
  // shown again afterwards.
  const bool visible = m_dialog->isVisible();
  m_dialog->setWindowFlag(Qt::WindowStaysOnTopHint, top_most);
  if (visible)
    m_dialog->show();
}

void QtSurface::SetCaptionBar(bool shown) {
  const bool visible = m_dialog->isVisible();
  // The client area keeps its place and size when the caption comes or goes; only the frame around
  // it changes.
  const QRect frame = m_dialog->geometry();
  m_dialog->setWindowFlag(Qt::CustomizeWindowHint, !shown);
  m_dialog->setWindowFlag(Qt::WindowTitleHint, shown);
  m_dialog->setGeometry(frame);
  if (visible)
    m_dialog->show();
}

void QtSurface::ShowWindow(int show_cmd) {
  switch (show_cmd) {
  case kSwHide:
    m_dialog->hide();
    break;
  case kSwShowMinimized:
    m_dialog->showMinimized();
    break;
  case kSwShowMaximized:
    m_dialog->showMaximized();
    break;
  // Any other command, the plain show included, restores the window to its normal state.
  default:
    m_dialog->showNormal();
    break;
  }
}

bool QtSurface::IsWindowVisible() const { return m_dialog->isVisible(); }

void QtSurface::BringToTop() {
  m_dialog->raise();
  m_dialog->activateWindow();
}

// A duration of 0 keeps the alert going until the window is activated.
void QtSurface::FlashWindow() { QApplication::alert(m_dialog, 0); }

void QtSurface::SetToolTip(int id, const std::string &text) { Need(id)->setToolTip(QString::fromStdString(text)); }

void QtSurface::Invalidate() { m_dialog->update(); }

Rect QtSurface::GetWindowRect() const { return FromQRect(m_dialog->frameGeometry()); }

bool QtSurface::CanPlaceWindows() const {
  // Wayland gives a client no say in where its top-level windows stand.
  return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Turns an action of the Qt bar into a scroll message. Up and down codes serve the horizontal bar
// too, where they mean left and right, and an action without a code sends nothing.
void QtSurface::ScrollAction(int bar, int action) {
  QScrollBar *b = m_bars[bar];
  int code = -1;
  switch (action) {
  case QAbstractSlider::SliderSingleStepAdd:
    code = kSbLineDown;
    break;
  case QAbstractSlider::SliderSingleStepSub:
    code = kSbLineUp;
    break;
  case QAbstractSlider::SliderPageStepAdd:
    code = kSbPageDown;
    break;
  case QAbstractSlider::SliderPageStepSub:
    code = kSbPageUp;
    break;
  case QAbstractSlider::SliderToMinimum:
    code = kSbTop;
    break;
  case QAbstractSlider::SliderToMaximum:
    code = kSbBottom;
    break;
  case QAbstractSlider::SliderMove:
    code = kSbThumbTrack;
    break;
  default:
    return;
  }
  // While this signal runs the slider already stands at the proposed place but the value is still
  // the old one, so the thumb's position must come from sliderPosition.
  const int thumb = code == kSbThumbTrack ? b->sliderPosition() : 0;
  if (m_model)
    m_model->Dispatch(bar == kSbHorz ? kWmHScroll : kWmVScroll, MakeWParam(code, thumb), 0);
  // The window moves the bar itself; the step the bar proposed is dropped.
  if (m_bars[bar])
    m_bars[bar]->setSliderPosition(m_bars[bar]->value());
}

void QtSurface::SetScrollInfo(int bar, const ScrollInfo &info) {
  if (bar != kSbHorz && bar != kSbVert)
    return;
  QScrollBar *b = m_bars[bar];
  // A bar is made at its first use. It listens to actionTriggered, which fires for the user's
  // actions and not for a value set here.
  if (!b) {
    b = new QScrollBar(bar == kSbHorz ? Qt::Horizontal : Qt::Vertical, m_dialog);
    b->setObjectName(bar == kSbHorz ? QStringLiteral("hscroll") : QStringLiteral("vscroll"));
    QObject::connect(b, &QAbstractSlider::actionTriggered, [this, bar](int action) { ScrollAction(bar, action); });
    m_bars[bar] = b;
  }
  const QSignalBlocker block(b);
  // The range goes in before the position, because setValue cuts the value to the range then in
  // force. A maximum below the minimum is raised to it.
  b->setRange(info.min, std::max(info.min, info.max));
  b->setPageStep(info.page);
  // A line step is a hundredth of the range: 0 to 250 gives 2, and a range under 100 still gives
  // 1.
  b->setSingleStep(std::max(1, (info.max - info.min) / 100));
  b->setValue(info.pos);
  b->setSliderPosition(b->value());
  const bool scrolls = info.max > info.min;
  b->setEnabled(scrolls);
  // With nothing to scroll the bar vanishes, unless the caller asked to keep it, in which case it
  // stays but disabled.
  b->setVisible(scrolls || info.disable_no_scroll);
  // Called for both bars, as one appearing or going changes the length of the other.
  PlaceScrollBars();
}

ScrollInfo QtSurface::GetScrollInfo(int bar) const {
  const QScrollBar *b = ScrollBar(bar);
  if (!b)
    return {};
  return ScrollInfo{b->minimum(), b->maximum(), b->pageStep(), b->value(), true};
}

// Bars lie along the right and bottom edges and leave the corner free when both show. In a window
// of 400 by 300 with an extent of 16, the vertical one is 284 high at x 384 and the horizontal one
// 384 wide at y 284. Raising keeps them above the controls.
void QtSurface::PlaceScrollBars() {
  QScrollBar *v = m_bars[kSbVert];
  QScrollBar *h = m_bars[kSbHorz];
  const int extent = m_dialog->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const bool has_v = v && !v->isHidden();
  const bool has_h = h && !h->isHidden();
  const int w = m_dialog->width();
  const int ht = m_dialog->height();
  if (has_v) {
    v->setGeometry(w - extent, 0, extent, ht - (has_h ? extent : 0));
    v->raise();
  }
  if (has_h) {
    h->setGeometry(0, ht - extent, w - (has_v ? extent : 0), extent);
    h->raise();
  }
}

void QtSurface::ScrollWindow(int dx, int dy) {
  // Moves every child, the bars too: they go back to the edges after.
  m_dialog->scroll(dx, dy);
  PlaceScrollBars();
}

int QtSurface::GetWheelScrollLines() const { return QApplication::wheelScrollLines(); }

// Null for an unknown id as well as for another kind of control, so the date calls below answer
// false or do nothing where Need would throw.
DateTimeControl *QtSurface::DateTime(int id) const { return dynamic_cast<DateTimeControl *>(Widget(id)); }

bool QtSurface::GetDateTime(int id, SystemTime &value) const {
  const DateTimeControl *d = DateTime(id);
  // A date control may be set to no date at all; that also gives false, and value is left as it
  // was.
  if (!d || !d->Model().HasValue())
    return false;
  value = *d->Model().Get();
  return true;
}

bool QtSurface::SetDateTime(int id, const SystemTime *value) {
  DateTimeControl *d = DateTime(id);
  if (!d)
    return false;
  // A null value means "no date". The control is rendered even if the model refused, so the
  // display always follows what the model holds.
  const bool done = value ? d->Model().Set(*value) : d->Model().SetNone();
  d->Render();
  return done;
}

bool QtSurface::SetDateTimeRange(int id, const SystemTime *lower, const SystemTime *upper) {
  DateTimeControl *d = DateTime(id);
  if (!d)
    return false;
  // A null bound leaves that side of the range open.
  const bool done = d->Model().SetRange(lower ? std::optional<SystemTime>(*lower) : std::nullopt,
                                        upper ? std::optional<SystemTime>(*upper) : std::nullopt);
  d->Render();
  return done;
}

void QtSurface::SetDateTimeFormat(int id, const std::string &format) {
  if (DateTimeControl *d = DateTime(id)) {
    d->Model().SetFormat(format);
    d->Render();
  }
}

// Ends the dialog's modal loop with the result and hides it; the widgets live on until the surface
// is deleted.
void QtSurface::EndModal(int result) { m_dialog->done(result); }

// Runs once: the flag is raised before anything else, so a second call made from within these
// steps returns at the top. The hide comes while the model is still attached, so it hears of the
// hiding, but a close event is no longer passed to it.
void QtSurface::DestroyWindow() {
  if (m_destroying)
    return;
  m_destroying = true;
  m_dialog->hide();
  // The lists' sources may die with the model: let go of them first.
  for (auto &[id, list] : m_lists)
    if (auto *view = qobject_cast<QTableView *>(Widget(id)))
      view->setModel(nullptr);
  m_lists.clear();
  // The pointer is cleared before the model is told, so an event or call arriving during
  // DetachSurface finds the surface already detached.
  CDialogModel *model = m_model;
  m_model = nullptr;
  if (model)
    model->DetachSurface();
  // The callback comes last and nothing of the surface is used after it, so its owner may delete
  // the surface there.
  if (m_onDestroyed)
    m_onDestroyed(this);
}

} // namespace plat
