#pragma once
// The main frame's exit check over the document's price alerts: the
// application installs it in FrameSubsystems::price_alerts. The alerts are
// made during the document's start-up and go with its teardown, so the
// module is asked at each call.
#include "app/document/BarDoc.h"
#include "app/document/DocumentModules.h"
#include "app/marketdata/alerts/StockAlertsModule.h"
#include "app/ui/frame/FrameServices.h"

namespace qel {

class PriceAlertsExit final : public PriceAlerts {
public:
  // doc may be null (none yet); it must outlive this adapter or be taken
  // back with SetDocument(nullptr).
  explicit PriceAlertsExit(CBarDoc *doc) : m_doc(doc) {}
  void SetDocument(CBarDoc *doc) { m_doc = doc; }

  // The enabled alerts, also those made by a lookup and never saved.
  int ActiveCount() const override {
    const PriceAlertCount *alerts = m_doc ? m_doc->Modules().Find<PriceAlertCount>() : nullptr;
    return alerts ? alerts->ActiveCount() : 0;
  }

private:
  CBarDoc *m_doc;
};

} // namespace qel
