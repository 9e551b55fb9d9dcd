/*
 * Draws a date/time control with Qt widgets while a separate control model keeps the value. User
 * input arrives through widget signals and goes into the model; Render then copies the model's
 * state back into the widgets, and the window is notified last. Render changes the same widgets
 * whose signals start that path, so m_rendering marks its run and the edit and calendar-page
 * handlers ignore what it causes. The calendar sits in a pop-up whose hide event is the one place
 * that reports the close-up.
 */
#include "platform/qt/QtDateTimeControl.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace plat {

namespace {

QDateTime ToQt(const SystemTime &v) {
  return QDateTime(QDate(v.wYear, v.wMonth, v.wDay), QTime(v.wHour, v.wMinute, v.wSecond));
}

SystemTime FromQt(const QDateTime &q) {
  // Six fields cross over, down to whole seconds; a fraction of a second in the Qt value is
  // dropped.
  SystemTime v;
  v.wYear = static_cast<uint16_t>(q.date().year());
  v.wMonth = static_cast<uint16_t>(q.date().month());
  v.wDay = static_cast<uint16_t>(q.date().day());
  v.wHour = static_cast<uint16_t>(q.time().hour());
  v.wMinute = static_cast<uint16_t>(q.time().minute());
  v.wSecond = static_cast<uint16_t>(q.time().second());
  return v;
}

} // namespace

QString QtDateTimeFormat(const std::string &picture) {
  // The letters agree but for the AM/PM marker ("t" is Qt's time zone) and
  // the short year runs.
  QString out;
  for (size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    if (c == '\'') {
      // A doubled quote inside a literal stands for one quote, so the search steps over it: in
      // 'it''s' the pair at 3 and 4 is passed and the literal ends at 6. The quotes are copied
      // too, since Qt marks literals the same way. Without a closing quote the rest of the picture
      // is taken as literal.
      size_t end = picture.find('\'', i + 1);
      while (end != std::string::npos && end + 1 < picture.size() && picture[end + 1] == '\'')
        end = picture.find('\'', end + 2);
      end = end == std::string::npos ? picture.size() : end + 1;
      out += QString::fromStdString(picture.substr(i, end - i));
      i = end;
      continue;
    }
    // The length of a run decides its meaning, so a run is converted as a whole: "tt" gives "AP",
    // "yyy" gives "yyyy", "hhh" is cut to "hh". Runs of other characters, such as "MMM" or a
    // slash, pass unchanged.
    size_t run = 1;
    while (i + run < picture.size() && picture[i + run] == c)
      ++run;
    if (c == 't')
      out += run == 1 ? QStringLiteral("A") : QStringLiteral("AP");
    else if (c == 'y')
      out += run <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
    else if (c == 'h' || c == 'H' || c == 'm' || c == 's')
      out += QString(static_cast<int>(std::min<size_t>(run, 2)), QChar(c));
    else
      out += QString(static_cast<int>(run), QChar(c));
    i += run;
  }
  return out;
}

// The calendar drops as a pop-up; it closes on a pick, Escape or a click
// elsewhere, and the control hears each way.
class DateTimeControl::Popup : public QFrame {
public:
  Popup(QWidget *owner, std::function<void()> closed) : QFrame(owner, Qt::Popup), m_closed(std::move(closed)) {
    setFrameShape(QFrame::Box);
  }

protected:
  // Runs for a hide() after a pick as well as when Qt itself closes the pop-up, so one callback
  // covers both.
  void hideEvent(QHideEvent *event) override {
    QFrame::hideEvent(event);
    if (m_closed)
      m_closed();
  }

private:
  std::function<void()> m_closed;
};

// Builds only the widgets the model calls for. m_check stays null without a "none" state, and
// m_drop, m_popup and m_calendar stay null together for a time picker, which is why the other
// methods test these pointers.
DateTimeControl::DateTimeControl(const ControlTemplate &tmpl, const SystemTime &now, QWidget *parent,
                                 std::function<void(LParam)> notify)
    : QWidget(parent), m_model(tmpl, now), m_id(tmpl.id), m_notify(std::move(notify)) {
  if (m_model.ShowsNone()) {
    m_check = new QCheckBox(this);
    m_check->setObjectName(QStringLiteral("none"));
    // The clicked signal is not raised by setChecked, so Render can set the box without coming
    // back here and no m_rendering test is needed.
    QObject::connect(m_check, &QCheckBox::clicked, [this](bool checked) {
      const auto notice = m_model.UserCheck(checked);
      Render();
      Notify(notice);
    });
  }
  m_edit = new QDateTimeEdit(this);
  m_edit->setAlignment(tmpl.style & kCsRight ? Qt::AlignRight : Qt::AlignLeft);
  QObject::connect(m_edit, &QDateTimeEdit::dateTimeChanged, [this](const QDateTime &value) {
    if (m_rendering)
      return;
    const auto notice = m_model.UserSet(FromQt(value));
    Render(); // a value the model refused goes back to the kept one
    Notify(notice);
  });
  if (!m_model.IsTimePicker()) {
    // A date picker drops its calendar; only a time picker spins.
    m_edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_drop = new QToolButton(this);
    m_drop->setObjectName(QStringLiteral("calendar"));
    m_drop->setArrowType(Qt::DownArrow);
    m_drop->setFocusPolicy(Qt::NoFocus);
    QObject::connect(m_drop, &QToolButton::clicked, [this] { OpenCalendar(); });
    m_popup = new Popup(this, [this] { CalendarClosed(); });
    auto *column = new QVBoxLayout(m_popup);
    column->setContentsMargins(1, 1, 1, 1);
    m_calendar = new QCalendarWidget(m_popup);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_calendar->setFirstDayOfWeek(Qt::Sunday);
    column->addWidget(m_calendar);
    QObject::connect(m_calendar, &QCalendarWidget::currentPageChanged, [this](int year, int month) {
      if (m_rendering)
        return;
      // Both months become running month numbers so that the step is right across a year end: from
      // December 2026 to January 2027 it is 24325 - 24324 = 1.
      m_model.ShowMonth((year * 12 + month) - (m_model.CalendarYear() * 12 + m_model.CalendarMonth()));
    });
    QObject::connect(m_calendar, &QCalendarWidget::clicked, [this](const QDate &date) {
      const auto notice = m_model.PickDay(date.year(), date.month(), date.day());
      Render();
      Notify(notice);
      // Hiding comes after Notify, so the window hears of the new value before the close-up.
      if (!m_model.CalendarOpen())
        m_popup->hide(); // tells of the close-up
    });
  }
  Render();
}

DateTimeControl::~DateTimeControl() {
  // The window may be gone: the pop-up closes telling nobody, and goes while
  // the model it reports to is still here.
  m_notify = nullptr;
  delete m_popup;
  m_popup = nullptr;
}

void DateTimeControl::Layout() {
  const int h = height();
  int x = 0;
  if (m_check) {
    const int box = std::min(h, m_check->sizeHint().width());
    m_check->setGeometry(0, 0, box, h);
    x = box + 2;
  }
  // The button is square up to 20 pixels and the edit takes what is left, never below zero. At 100
  // by 20 without a check box the edit gets 80 and the button starts at 80.
  const int button = m_drop ? std::min(h, 20) : 0;
  m_edit->setGeometry(x, 0, std::max(0, width() - x - button), h);
  if (m_drop)
    m_drop->setGeometry(width() - button, 0, button, h);
}

void DateTimeControl::resizeEvent(QResizeEvent *event) {
  QWidget::resizeEvent(event);
  Layout();
}

void DateTimeControl::Render() {
  // Every path from here must reach the reset at the end; a return in between would leave the edit
  // deaf to the user.
  m_rendering = true;
  m_edit->setDisplayFormat(QtDateTimeFormat(m_model.Format()));
  const QDateTime lowest(QDate(1601, 1, 1), QTime(0, 0, 0));
  const QDateTime highest(QDate(9999, 12, 31), QTime(23, 59, 59)); // the edit's own end
  // The range goes in before the value because the edit forces a value into the range it has at
  // that moment.
  m_edit->setDateTimeRange(m_model.Lower() ? ToQt(*m_model.Lower()) : lowest,
                           m_model.Upper() ? ToQt(*m_model.Upper()) : highest);
  m_edit->setDateTime(ToQt(m_model.Shown()));
  // "None" shows the kept value greyed beside the cleared box.
  m_edit->setEnabled(m_model.HasValue());
  if (m_check)
    m_check->setChecked(m_model.HasValue());
  if (m_calendar) {
    m_calendar->setDateRange(m_model.Lower() ? ToQt(*m_model.Lower()).date() : lowest.date(),
                             m_model.Upper() ? ToQt(*m_model.Upper()).date() : highest.date());
    m_calendar->setSelectedDate(ToQt(m_model.Shown()).date());
    // The month being browsed can differ from the month of the selected date, so the page is set
    // from the model separately and last.
    if (m_model.CalendarOpen())
      m_calendar->setCurrentPage(m_model.CalendarYear(), m_model.CalendarMonth());
  }
  m_rendering = false;
}

bool DateTimeControl::OpenCalendar() {
  // The model is asked last because its answer also opens its calendar; a missing pop-up or a
  // disabled control has to be ruled out first.
  if (!m_popup || !isEnabled() || !m_model.OpenCalendar())
    return false;
  Render();
  // The placement below uses the pop-up's width and height, so its size must be settled here.
  m_popup->adjustSize();
  QPoint at = mapToGlobal(QPoint(0, height()));
  if (const QScreen *screen = this->screen()) { // keep it on the screen
    const QRect avail = screen->availableGeometry();
    // On a screen spanning 0 to 1919, a pop-up 250 wide under a control at 1800 moves to 1669. If
    // it is wider than the screen, the left edge wins.
    at.setX(std::max(avail.left(), std::min(at.x(), avail.right() - m_popup->width())));
    if (at.y() + m_popup->height() > avail.bottom())
      at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
  }
  m_popup->move(at);
  NotifyCode(kDtnDropDown);
  m_popup->show();
  m_calendar->setFocus();
  return true;
}

void DateTimeControl::CalendarClosed() {
  // A pick has shut the model's calendar already; Escape or a click
  // elsewhere shuts it here.
  m_model.CloseCalendar();
  NotifyCode(kDtnCloseUp);
}

void DateTimeControl::Notify(const std::optional<NmDateTimeChange> &notice) {
  // The lparam is the address of the caller's local notice and is good only during this call; a
  // receiver that wants to keep it must copy it. An empty notice sends nothing.
  if (notice && m_notify)
    m_notify(reinterpret_cast<LParam>(&*notice));
}

void DateTimeControl::NotifyCode(int code) {
  NotifyHeader header{m_id, code};
  if (m_notify)
    m_notify(reinterpret_cast<LParam>(&header));
}

} // namespace plat
