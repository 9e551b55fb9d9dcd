#pragma once
// The companions of the stock point-and-click windows as the windows reach
// them: a time-and-sales window, an option point-and-click window, a chart
// and the extended ticket that follow the symbol of the window whose linked
// id they carry. The document's linked companions module keeps the links.
#include <string>

#include "app/ui/context/CompanionWindows.h"

namespace qel {

class LinkedCompanions : public LinkedTicketRelease {
public:
  virtual ~LinkedCompanions() = default;
  // The stock window's extended ticket: prefilled when one is registered
  // under the id, else made and registered; always true (nothing for an
  // empty id, a failed creation is logged).
  virtual bool ShowStockOrderExtended(const std::string &linkedId, const ExtendedTicketFill &fill) = 0;
  virtual bool RefillStockOrderExtended(const std::string &linkedId, const ExtendedTicketFill &fill) = 0;
  // An unlinked window, with the symbol when one is given.
  virtual bool OpenTimeAndSalesWindow(const std::string &symbol) = 0;
  virtual bool OpenTimeAndSales(const std::string &linkedId, const std::string &symbol) = 0;
  virtual bool UpdateLinkedTimeAndSales(const std::string &linkedId, const std::string &symbol) = 0;
  // Every time-and-sales window calls it when it is destroyed.
  virtual void RemoveTimeAndSalesWindow(CompanionWindowId window) = 0;
  // The option point-and-click opener registers its new window's link.
  virtual void LinkOptionPointNClick(const std::string &linkedId, CompanionWindowId window) = 0;
  virtual bool UpdateLinkedOptionPointNClick(const std::string &linkedId, const std::string &symbol) = 0;
  virtual void RemoveOptionPointNClick(CompanionWindowId window) = 0;
  // With integrated charting the result is false even when a chart opened.
  virtual bool OpenLinkedChart(const std::string &linkedId, const std::string &symbol) = 0;
  virtual bool UpdateLinkedChart(const std::string &linkedId, const std::string &symbol) = 0;
};

} // namespace qel
