#pragma once
// The document's price alerts: one alert per symbol in symbol order, read
// from section "StockAlerts" of the settings file when made, written back by
// the operations the alert windows run, and checked every second during
// market hours. The windows are ports the manager calls back through.
// User-interface thread only.
#include <map>
#include <memory>
#include <string>

#include "app/marketdata/alerts/StockAlert.h"

namespace qel {

class Security;

// Section "StockAlerts" of the settings file.
class StockAlertStore {
public:
  virtual ~StockAlertStore() = default;
  // Every "key=value" entry of the section, each followed by '\0', whole.
  virtual std::string ReadSection() = 0;
  // The alert's line under its symbol; an empty line blanks the entry.
  virtual bool WriteLine(const std::string &symbol, const std::string &line) = 0;
  // The section rewritten with no entries.
  virtual bool ClearSection() = 0;
};

// What the manager asks of the document.
class StockAlertHost {
public:
  virtual ~StockAlertHost() = default;
  // The symbol's quote object, found or added (and so subscribed); null for
  // a symbol the collection refuses.
  virtual Security *FindOrAddSecurity(const std::string &symbol) = 0;
  // While the router replays the day no alert is reported.
  virtual bool IsStartupMode() = 0;
};

// The notification window ("Price Alert Notification"), which the alert
// windows' issue builds.
class PriceAlertNotification {
public:
  virtual ~PriceAlertNotification() = default;
  // When the window is open: shown in its normal state (a minimised one is
  // restored) and repainted; false when there is none.
  virtual bool ShowOpenWindow() = 0;
  // Makes the window, shown in its normal state.
  virtual void OpenWindow() = 0;
  // The system message beep (type value 1).
  virtual void Beep() = 0;
  // The row of the symbol (case ignored) set to the symbol and the text, or
  // appended.
  virtual void AddAlertRow(const std::string &symbol, const std::string &text) = 0;
};

class StockAlertManager {
public:
  using AlertMap = std::map<std::string, std::unique_ptr<StockAlert>>;

  // Reads the whole section: an entry with a key and a value gets its alert;
  // an entry whose line does not load is logged and its entry blanked.
  StockAlertManager(StockAlertHost &host, StockAlertStore &store);
  StockAlertManager(const StockAlertManager &) = delete;
  StockAlertManager &operator=(const StockAlertManager &) = delete;

  StockAlert *FindAlert(const std::string &symbol) const;
  // The symbol's alert, made (enabled, empty, with its quote object) when
  // missing; nothing is written to the settings.
  StockAlert *FindOrAddAlert(const std::string &symbol);
  // The alert deleted and its entry blanked; an unknown symbol changes
  // nothing.
  void DeleteAlert(const std::string &symbol);
  // Every alert deleted and the section emptied.
  void DeleteAllAlerts();
  // Every alert enabled (1) or disabled (0), each line written.
  void SetAllEnabled(int32_t value);
  // The alert's line written under its symbol (Save, Enable, Disable).
  bool SaveAlert(const StockAlert &alert);
  int GetEnabledCount() const;
  size_t Count() const { return m_alerts.size(); }
  const AlertMap &Alerts() const { return m_alerts; }

  // The once-a-second check: outside market hours and in start-up mode it
  // does nothing; else every enabled alert not snoozed that the quote
  // triggers gets its row in the notification window, which is shown (and
  // made, with the beep, when not open).
  void CheckAlerts(PriceAlertNotification &window);

private:
  void Load();

  StockAlertHost &m_host;
  StockAlertStore &m_store;
  AlertMap m_alerts;
};

} // namespace qel
