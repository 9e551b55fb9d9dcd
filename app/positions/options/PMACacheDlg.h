#pragma once
// The schedule of the portfolio-margin cache: five timers of a hidden window
// on the program's loop. Timer 4 starts the schedule (one prep pass every 5 s
// while the router replays the day, then it arms the others and stops);
// timer 0 drains the prep queue, 1 the update queue, 2 watches the cached
// last prices and 3 the cached volatilities. Each timer is re-armed when its
// work is done, so a period counts from the end of the work. Nothing runs
// while "EnablePMA" is off, nor for an in-house desk user who views all
// queues. One per document, made after logon, owned by the option
// positions module. User-interface thread only.
#include <cstdint>
#include <string>

#include "platform/loop/MessageLoop.h"

namespace qel {

class PMACacheTables;

// Section "PMA", milliseconds.
struct PMASettings {
  bool enablePMA = true;         // "EnablePMA"
  int32_t prepTime = 10;         // "PrepTime"
  int32_t prepMinTime = 500;     // "PrepMinTime"
  int32_t prepMaxTime = 60000;   // "PrepMaxTime"
  int32_t updateTime = 10;       // "UpdateTime"
  int32_t updateMinTime = 500;   // "UpdateMinTime"
  int32_t updateMaxTime = 60000; // "UpdateMaxTime"
  int32_t catchUpTimeout = 1000; // "CatchUpTimeout"
};

// What the schedule asks of the station.
class PMACacheDlgHost {
public:
  virtual ~PMACacheDlgHost() = default;
  virtual bool IsStartupMode() const = 0;
  virtual bool IsHouseDeskBranch() const = 0;
  // "QueToView" of section "Rir" is "ALL".
  virtual bool IsViewingAllQueues() const = 0;
};

class PMACacheDlg {
public:
  static constexpr uintptr_t kPrepTimer = 0;
  static constexpr uintptr_t kUpdateTimer = 1;
  static constexpr uintptr_t kPriceWatchTimer = 2;
  static constexpr uintptr_t kVolatilityWatchTimer = 3;
  static constexpr uintptr_t kStartTimer = 4;
  static constexpr uint32_t kStartPeriodMs = 5000;
  static constexpr uint32_t kWatchPeriodMs = 1000;

  PMACacheDlg(PMACacheTables &tables, PMACacheDlgHost &host, const PMASettings &settings, plat::MessageLoop *loop);
  virtual ~PMACacheDlg();
  PMACacheDlg(const PMACacheDlg &) = delete;
  PMACacheDlg &operator=(const PMACacheDlg &) = delete;

  // Makes the hidden window and, when the schedule may run, arms timer 4.
  // False without a loop or window.
  bool Create();
  virtual void OnTimer(uintptr_t id);
  // The settings page's catch-up: both queues worked for "CatchUpTimeout";
  // returns "PrepQ: %i    UpdateQ: %i" with what is left.
  std::string CatchUp();

  plat::WindowId GetWindow() const { return m_window; }
  bool MayRun() const;

private:
  void Arm(uintptr_t id, int32_t periodMs);

  PMACacheTables &m_tables;
  PMACacheDlgHost &m_host;
  PMASettings m_settings;
  plat::MessageLoop *m_loop;
  plat::WindowId m_window = 0;
};

} // namespace qel
