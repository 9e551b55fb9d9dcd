#pragma once
// The time-and-sales service connected to a quote server again (after a
// failover): the open time-and-sales windows query again. The quote
// processors' module offers the slot; the window side fills it.
namespace qel {

class TimeAndSalesWindowsRequery {
public:
  virtual ~TimeAndSalesWindowsRequery() = default;
  virtual void RequeryTimeAndSalesWindows() = 0;
};

class TimeAndSalesWindowsRequerySlot {
public:
  virtual ~TimeAndSalesWindowsRequerySlot() = default;
  // Not owned; null: no windows to tell.
  virtual void SetTimeAndSalesWindowsRequery(TimeAndSalesWindowsRequery *requery) = 0;
  virtual bool HasTimeAndSalesWindowsRequery() const = 0;
};

} // namespace qel
