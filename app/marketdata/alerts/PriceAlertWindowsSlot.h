#pragma once
// The price alerts as their windows reach them: the document's collection,
// and the notification window the check reports to, which the window side
// hands in (until then, and after it takes it back, triggered alerts go to
// the trace).
namespace qel {

class PriceAlertNotification;
class StockAlertManager;

class PriceAlertWindowsSlot {
public:
  virtual ~PriceAlertWindowsSlot() = default;
  // Null before logon and after the document closed the alerts.
  virtual StockAlertManager *PriceAlerts() = 0;
  // Not owned; null takes it back.
  virtual void SetPriceAlertNotification(PriceAlertNotification *window) = 0;
  virtual bool HasPriceAlertNotification() const = 0;
};

} // namespace qel
