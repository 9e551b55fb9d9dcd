/*
 * Builds two gallery pages from dialog templates that are made once and kept in function statics.
 * The date/time page fills its pickers with fixed dates while it initialises, then posts itself a
 * message when it is shown, and that message runs the callback that drops the calendar. The
 * docking page creates a second dialog, links the two in both directions and passes its own show,
 * hide and destroy on to it. The entries at the end hand out factories that make a new page on the
 * given window services.
 */
#include "tools/window-gallery/ControlPages.h"

#include <functional>

#include "app/foundation/windows/MagDialog.h"
#include "platform/qt/QtDateTimeControl.h"
#include "platform/qt/QtSurface.h"
#include "platform/ui/controls/DateTimePicker.h"

namespace qel::gallery {

namespace {

using plat::ControlKind;
using plat::Ctl;

// Parts of the time left out count as zero, so At(2026, 4, 17) is midnight at the start of April
// 17. The values are narrowed to 16 bits without a range check.
plat::SystemTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
  plat::SystemTime t;
  t.wYear = static_cast<uint16_t>(year);
  t.wMonth = static_cast<uint16_t>(month);
  t.wDay = static_cast<uint16_t>(day);
  t.wHour = static_cast<uint16_t>(hour);
  t.wMinute = static_cast<uint16_t>(minute);
  t.wSecond = static_cast<uint16_t>(second);
  return t;
}

// ---- The date/time control: a time, a time picker without a time, a long
// date and a date with its calendar dropped.

enum { kTradeDate = 9001, kGoodTill = 9002, kStartTime = 9003, kExpiration = 9004 };

// The lambda runs on the first call only; later pages get a reference to the same template, which
// lives until the program ends.
const plat::DialogTemplate &DateTimeTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9000;
    t.caption = "Date/Time Control";
    t.cx = 210;
    t.cy = 76;
    // The labels share the id -1 because no code addresses them, while each picker needs its own
    // id for OnInitDialog. Rows stand 17 units apart (7, 24, 41, 58), with each label 2 units
    // below the top of its picker.
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Good till (NYC):", 7, 9, 60, 8),
        Ctl(kGoodTill, ControlKind::kDateTime, "", 70, 7, 80, 13, plat::kCsDtTime | plat::kCsDtShowNone),
        Ctl(-1, ControlKind::kStatic, "Start Time:", 7, 26, 60, 8),
        Ctl(kStartTime, ControlKind::kDateTime, "", 70, 24, 80, 13, plat::kCsDtTime | plat::kCsDtShowNone),
        Ctl(-1, ControlKind::kStatic, "Expiration:", 7, 43, 60, 8),
        Ctl(kExpiration, ControlKind::kDateTime, "", 70, 41, 130, 13, plat::kCsDtLongDate),
        Ctl(-1, ControlKind::kStatic, "Trade date:", 7, 60, 60, 8),
        Ctl(kTradeDate, ControlKind::kDateTime, "", 70, 58, 80, 13),
    };
    return t;
  }();
  return tmpl;
}

class DateTimePage : public plat::CDialogModel {
public:
  // An empty callback is allowed: nothing is posted then, and the page just shows its pickers.
  DateTimePage(plat::WindowServices &services, std::function<void(plat::CDialogModel &)> on_shown)
      : CDialogModel(services, DateTimeTemplate()), m_onShown(std::move(on_shown)) {
    // The window is told it is shown before the host places it: what
    // stands beside it (a dropped calendar) waits until it stands.
    OnMessage(plat::kWmShowWindow, [this](plat::WParam shown, plat::LParam) {
      // Hiding arrives with shown equal to 0 and posts nothing. Each later show posts again, so
      // the callback has to bear being run more than once.
      if (shown && m_onShown)
        PostMessage(kMsgShown);
      return plat::LResult{0};
    });
    OnMessage(kMsgShown, [this](plat::WParam, plat::LParam) {
      if (m_onShown)
        m_onShown(*this);
      return plat::LResult{0};
    });
  }

protected:
  bool OnInitDialog() override {
    const bool result = CDialogModel::OnInitDialog();
    const plat::SystemTime trade = At(2026, 3, 20), good_till = At(2026, 3, 20, 14, 5, 9);
    const plat::SystemTime expiration = At(2026, 4, 17);
    // The upper bound is the last second of April 24, which keeps that whole day selectable; the
    // trade date of March 20 lies inside the range.
    const plat::SystemTime lower = At(2026, 3, 2), upper = At(2026, 4, 24, 23, 59, 59);
    Surface().SetDateTimeRange(kTradeDate, &lower, &upper);
    Surface().SetDateTime(kTradeDate, &trade);
    Surface().SetDateTime(kGoodTill, &good_till);
    Surface().SetDateTimeFormat(kGoodTill, plat::kTimePicture);
    Surface().SetDateTime(kStartTime, &good_till);
    // Null clears the 14:05:09 set just before. The template gives this picker kCsDtShowNone, the
    // style for a picker that may stand without a value.
    Surface().SetDateTime(kStartTime, nullptr); // starts without a time
    Surface().SetDateTime(kExpiration, &expiration);
    return result;
  }

private:
  // Private to this class, in the range from kWmApp up that is left to applications.
  static constexpr uint32_t kMsgShown = plat::kWmApp + 0x0E01;
  std::function<void(plat::CDialogModel &)> m_onShown;
};

// Drops the trade date's calendar once the page stands on the screen.
void DropCalendar(plat::CDialogModel &page) {
  // With another kind of surface, or no date/time control under that id, the page simply stays
  // without an open calendar.
  if (auto *surface = dynamic_cast<plat::QtSurface *>(&page.Surface()))
    if (plat::DateTimeControl *control = surface->DateTime(kTradeDate))
      control->OpenCalendar();
}

// ---- The docking base: a stock window with its hot-key row snapped to its
// right side.

enum { kSymbol = 9130 };

const plat::DialogTemplate &MasterTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9125;
    t.caption = "IBM - Point and Click";
    t.cx = 200;
    t.cy = 110;
    t.controls = {
        Ctl(-1, ControlKind::kStatic, "Symbol:", 7, 9, 30, 8),
        Ctl(kSymbol, ControlKind::kEdit, "", 40, 7, 50, 12),
        Ctl(-1, ControlKind::kStatic, "Bid 187.25   Ask 187.30   Last 187.27", 7, 26, 186, 8),
        Ctl(-1, ControlKind::kGroup, "Depth", 7, 40, 186, 62),
        Ctl(-1, ControlKind::kStatic, "ARCA  187.25  500     NSDQ  187.30  300", 14, 54, 170, 8),
        Ctl(-1, ControlKind::kStatic, "NSDQ  187.24  1,200   ARCA  187.31  900", 14, 66, 170, 8),
        Ctl(-1, ControlKind::kStatic, "BATS  187.23  800     BATS  187.32  400", 14, 78, 170, 8),
    };
    return t;
  }();
  return tmpl;
}

// As high as the master's template (110 units), so that the two windows line up when docked side
// by side.
const plat::DialogTemplate &HotKeyRowTemplate() {
  static const plat::DialogTemplate tmpl = [] {
    plat::DialogTemplate t;
    t.id = 9126;
    t.caption = "Hot Keys";
    t.cx = 60;
    t.cy = 110;
    t.controls = {
        Ctl(9131, ControlKind::kButton, "Buy 100", 5, 5, 50, 14),
        Ctl(9132, ControlKind::kButton, "Sell 100", 5, 23, 50, 14),
        Ctl(9133, ControlKind::kButton, "Join Bid", 5, 41, 50, 14),
        Ctl(9134, ControlKind::kButton, "Cancel All", 5, 59, 50, 14),
    };
    return t;
  }();
  return tmpl;
}

// The master owns its row: it makes it with itself, shows it docked and
// takes it along when it closes.
class MagMasterPage : public CMagDialog {
public:
  explicit MagMasterPage(plat::WindowServices &services) : CMagDialog(services, MasterTemplate()) {}

protected:
  bool OnInitDialog() override {
    const bool result = CMagDialog::OnInitDialog();
    Surface().SetText(kSymbol, "IBM");
    auto *row = new CMagDialog(Services(), HotKeyRowTemplate());
    // From a successful Create on, the row deletes itself when its window is destroyed. If Create
    // fails there is no window to do that, so it is deleted by hand and the page opens without a
    // row.
    row->SetAutoDelete(true);
    if (!row->Create(0)) {
      delete row;
      return result;
    }
    // Both directions of the link are set here: the master knows its follower, the row its master.
    // m_row comes last, so the handlers below see only a row that was created.
    AddFollower(row, kRight);
    row->m_pMaster = this;
    m_row = row;
    return result;
  }
  void OnShowWindow(bool show) override {
    CMagDialog::OnShowWindow(show);
    // m_row is null before the row exists and once destruction has begun.
    if (m_row)
      m_row->ShowWindow(show ? plat::kSwShowNormal : plat::kSwHide);
  }
  void OnDestroy() override {
    // The member is cleared before the base class runs, so a show or hide arriving meanwhile no
    // longer reaches the row; the local copy keeps the pointer for the last step.
    CMagDialog *row = m_row;
    m_row = nullptr;
    CMagDialog::OnDestroy();
    if (row)
      row->DestroyWindow(); // deletes itself
  }

private:
  CMagDialog *m_row = nullptr;
};

} // namespace

// The ids repeat those of the templates, 9125 and 9000. The hot-key row has no entry because the
// master page makes it.
std::vector<Entry> ControlPageEntries() {
  return {
      {"mag-dialog", 9125, "CMagDialog",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new MagMasterPage(s); }},
      {"date-time-picker", 9000, "DateTimePicker",
       [](plat::WindowServices &s) -> plat::CDialogModel * { return new DateTimePage(s, DropCalendar); }},
  };
}

} // namespace qel::gallery
