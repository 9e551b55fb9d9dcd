#pragma once
// Qt-side private header of the window host: the date/time control drawn
// with Qt widgets over the shared control model. A date/time edit shows the
// value in the control's picture; a check box in front of it stands for
// "none"; a date picker's button drops a month calendar. Every change the
// user makes goes through the model first, so the window hears exactly what
// the test surface would tell it.
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QToolButton>

#include <functional>

#include "platform/ui/controls/DateTimePicker.h"

namespace plat {

// The display format Qt's date/time edit takes for a picture the Parts write.
QString QtDateTimeFormat(const std::string &picture);

class DateTimeControl : public QWidget {
public:
  // Each notification goes to `notify` as the lparam of a WM_NOTIFY.
  DateTimeControl(const ControlTemplate &tmpl, const SystemTime &now, QWidget *parent,
                  std::function<void(LParam)> notify);
  ~DateTimeControl() override;

  DateTimePicker &Model() { return m_model; }
  const DateTimePicker &Model() const { return m_model; }
  // Shows the model's state (after the window changed it).
  void Render();
  // Drops the month calendar as the button does; false for a time picker.
  bool OpenCalendar();

  QCheckBox *CheckBox() const { return m_check; }
  QDateTimeEdit *Edit() const { return m_edit; }
  QToolButton *DropButton() const { return m_drop; }
  QCalendarWidget *Calendar() const { return m_calendar; }
  QFrame *CalendarPopup() const { return m_popup; }

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  class Popup;
  void Notify(const std::optional<NmDateTimeChange> &notice);
  void NotifyCode(int code);
  void CalendarClosed();
  void Layout();

  DateTimePicker m_model;
  int m_id;
  std::function<void(LParam)> m_notify;
  QCheckBox *m_check = nullptr;
  QDateTimeEdit *m_edit = nullptr;
  QToolButton *m_drop = nullptr;
  QFrame *m_popup = nullptr;
  QCalendarWidget *m_calendar = nullptr;
  bool m_rendering = false;
};

} // namespace plat
