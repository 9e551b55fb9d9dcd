/*
 * Works the portfolio-margin queues in small slices on the user-interface thread, so that a long
 * queue does not hold up the program. Create makes the window whose timer messages reach OnTimer;
 * OnTimer does one slice through the tables and has Arm set the next run. The chain feeds itself:
 * a timer that is not armed again at the end of its run stays silent. CatchUp goes round the
 * timers and works both queues on demand.
 */
#include "app/positions/options/PMACacheDlg.h"

#include <fmt/printf.h>

#include "app/positions/options/PMACacheTables.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kPMACacheDlgSource = "PMA";

} // namespace

// The settings are copied, so a later change to the caller's structure does not reach a running
// schedule.
PMACacheDlg::PMACacheDlg(PMACacheTables &tables, PMACacheDlgHost &host, const PMASettings &settings,
                         plat::MessageLoop *loop)
    : m_tables(tables), m_host(host), m_settings(settings), m_loop(loop) {}

// The window's procedure captures this object, so the window must not outlive it.
PMACacheDlg::~PMACacheDlg() {
  if (m_loop && m_window != 0)
    m_loop->DestroyWindow(m_window);
}

bool PMACacheDlg::MayRun() const {
  return m_settings.enablePMA && !(m_host.IsHouseDeskBranch() && m_host.IsViewingAllQueues());
}

bool PMACacheDlg::Create() {
  if (!m_loop) {
    BugOutLog(1, kPMACacheDlgSource, __LINE__, "PMACacheDlg::Create: %s", "no message loop");
    return false;
  }
  // A second call keeps the existing window and only arms the start timer again.
  if (m_window == 0)
    m_window = m_loop->CreateWindow(
        [this](plat::WindowId, uint32_t message, plat::WParam wparam, plat::LParam) -> plat::LResult {
          if (message == plat::kWmTimer)
            OnTimer(static_cast<uintptr_t>(wparam));
          return 0;
        },
        "PMA Cache");
  if (m_window == 0) {
    BugOutLog(1, kPMACacheDlgSource, __LINE__, "PMACacheDlg::Create: %s", "the loop made no window");
    return false;
  }
  // Nothing else starts the schedule: without this the queues would only be
  // worked by the settings page's catch-up.
  if (MayRun())
    Arm(kStartTimer, static_cast<int32_t>(kStartPeriodMs));
  return true;
}

void PMACacheDlg::Arm(uintptr_t id, int32_t periodMs) {
  // A period of 0 switches a timer off without a log entry: with prepMinTime at 0, the prep timer
  // ends after the first pass that finds work.
  if (periodMs == 0 || !m_loop || m_window == 0)
    return;
  if (periodMs < 0) {
    BugOutLog(1, kPMACacheDlgSource, __LINE__, "PMACacheDlg::OnTimer: timer %d not armed: period %d ms",
              static_cast<int>(id), periodMs);
    return;
  }
  m_loop->SetTimer(m_window, id, static_cast<uint32_t>(periodMs));
}

void PMACacheDlg::OnTimer(uintptr_t id) {
  // The timer is stopped before the work, which makes each run a single shot.
  if (m_loop && m_window != 0)
    m_loop->KillTimer(m_window, id);
  // Returning here leaves the timer stopped. If permission comes back later, the schedule resumes
  // only through another Create.
  if (!MayRun())
    return;
  try {
    switch (id) {
    case kPrepTimer:
      if (m_tables.PrepQueue().empty()) {
        Arm(kPrepTimer, m_settings.prepMaxTime);
      } else {
        // The settings are in milliseconds and the tables count in seconds: 10 becomes 0.01. A
        // queue with work is visited again after the short pause, an empty one after the long
        // pause, by default 500 and 60000 ms.
        m_tables.ProcessPrepQueue(m_settings.prepTime / 1000.0);
        Arm(kPrepTimer, m_settings.prepMinTime);
      }
      break;
    case kUpdateTimer:
      if (m_tables.UpdateQueue().empty()) {
        Arm(kUpdateTimer, m_settings.updateMaxTime);
      } else {
        m_tables.ProcessUpdateQueue(m_settings.updateTime / 1000.0);
        Arm(kUpdateTimer, m_settings.updateMinTime);
      }
      break;
    case kPriceWatchTimer:
      // An empty table is watched again later: prices are cached only as
      // items get ready, which may be well after the schedule started.
      m_tables.WatchPrice();
      Arm(kPriceWatchTimer, static_cast<int32_t>(kWatchPeriodMs));
      break;
    case kVolatilityWatchTimer:
      m_tables.WatchVolatility();
      Arm(kVolatilityWatchTimer, static_cast<int32_t>(kWatchPeriodMs));
      break;
    case kStartTimer:
      m_tables.ProcessPrepQueue(1.0);
      if (m_host.IsStartupMode()) {
        Arm(kStartTimer, static_cast<int32_t>(kStartPeriodMs));
      } else {
        // The first runs are set one second apart, so the four jobs do not all fall due together.
        Arm(kPrepTimer, 1000);
        Arm(kUpdateTimer, 2000);
        Arm(kPriceWatchTimer, 3000);
        Arm(kVolatilityWatchTimer, 4000);
      }
      break;
    default:
      break;
    }
  } catch (const std::exception &e) {
    BugOutLog(1, kPMACacheDlgSource, __LINE__, "PMACacheDlg::OnTimer(%d): %s", static_cast<int>(id), e.what());
    // The timer was killed above: arm it again so one bad item does not
    // stop the schedule for the rest of the day.
    const int32_t again[] = {m_settings.prepMinTime, m_settings.updateMinTime, static_cast<int32_t>(kWatchPeriodMs),
                             static_cast<int32_t>(kWatchPeriodMs), static_cast<int32_t>(kStartPeriodMs)};
    // The array is indexed by timer id, in the order 0 to 4; the test keeps a foreign id from
    // reading past its end. A new timer needs its entry here as well.
    if (id <= kStartTimer)
      Arm(id, again[id]);
  }
}

std::string PMACacheDlg::CatchUp() {
  // Each queue gets the whole budget, so the default 1000 ms can take about two seconds in all.
  // The prep queue goes first because items it finds ready move to the update queue and can be
  // worked in the same call.
  const double budget = m_settings.catchUpTimeout / 1000.0;
  m_tables.ProcessPrepQueue(budget);
  m_tables.ProcessUpdateQueue(budget);
  return fmt::sprintf("PrepQ: %i    UpdateQ: %i", static_cast<int>(m_tables.PrepQueue().size()),
                      static_cast<int>(m_tables.UpdateQueue().size()));
}

} // namespace qel
