#pragma once
// The main frame's exit check over the document's price alerts: the
// application installs it in FrameSubsystems::price_alerts. The alerts are
// made during the document's start-up and go with its teardown, so their
// count is asked at each call.
#include "app/marketdata/alerts/PriceAlertCount.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class PriceAlertsExit final : public PriceAlerts {
public:
  // alerts may be null (no document yet); it must outlive this adapter or
  // be taken back with SetAlerts(nullptr).
  explicit PriceAlertsExit(const PriceAlertCount *alerts) : m_alerts(alerts) {}
  void SetAlerts(const PriceAlertCount *alerts) { m_alerts = alerts; }

  // The enabled alerts, also those made by a lookup and never saved.
  int ActiveCount() const override { return m_alerts ? m_alerts->ActiveCount() : 0; }

private:
  const PriceAlertCount *m_alerts;
};

} // namespace qel
