#pragma once
// The quote watches' window area: the views the quote watches' family of
// windows read, built from the roles of the document's modules at connect.
// Today it holds the time-and-sales windows' station (their feed, their
// securities, their hot-key orders and their open list), which is also the
// quote processors' requery after a failover.
#include <memory>

#include "app/ui/context/WindowArea.h"

namespace qel {

class TimeAndSalesWindowsRequerySlot;
class TimeAndSalesWindowsStation;

class QuoteWatchWindowArea final : public WindowArea {
public:
  QuoteWatchWindowArea();
  ~QuoteWatchWindowArea() override;

  const char *Name() const override { return "QuoteWatches"; }
  WindowAreaDeclaration Declare() const override;
  void Connect(WindowAreaContext &context) override;
  // The processors stop telling the windows, and the open windows close
  // (keeping their records) while their station is there.
  void Close() override;

private:
  TimeAndSalesWindowsRequerySlot *m_requery = nullptr;
  std::unique_ptr<TimeAndSalesWindowsStation> m_timeAndSales;
};

} // namespace qel
