#pragma once
// The time-and-sales windows' view of the station: the quote processors'
// time-and-sales service (as the windows' feed), the securities of their
// quote lines, an option's underlying, the order commands' hot-key orders and
// the export file's path; and the list of open windows, which it keeps (they
// close when the quote watches' area closes). It is also the quote
// processors' requery after a failover, which reaches the open windows
// through the window port.
#include <memory>
#include <optional>
#include <string>

#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/CompanionWindows.h"
#include "app/ui/context/WindowArea.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class HotKeyOrders;
class QuoteSources;

class TimeAndSalesWindowsStation final : public TimeAndSalesStation,
                                         public TimeAndSalesWindowsRequery,
                                         public TimeAndSalesCompanions {
public:
  // hotKeys: null sends no hot-key order.
  TimeAndSalesWindowsStation(plat::WindowServices &services, HotKeyOrders *hotKeys, QuoteSources &quotes,
                             AreaWindows &windows);
  // Every open window closes (keeping its record for the next start).
  ~TimeAndSalesWindowsStation() override;
  TimeAndSalesWindowsStation(const TimeAndSalesWindowsStation &) = delete;
  TimeAndSalesWindowsStation &operator=(const TimeAndSalesWindowsStation &) = delete;

  CTimeAndSalesDlgVector &OpenWindows() { return m_open; }

  // TimeAndSalesStation
  TimeAndSalesFeed *TimeAndSalesService() override;
  Securities *TimeAndSalesSecurities() override;
  std::string TimeAndSalesUnderlying(const std::string &option) override;
  void SendTimeAndSalesHotKey(const std::string &key, const std::string &symbol) override;
  std::optional<std::string> ChooseTimeAndSalesExportFile(const std::string &defaultName,
                                                          plat::WindowId owner) override;
  // TimeAndSalesWindowsRequery
  void RequeryTimeAndSalesWindows() override;
  // TimeAndSalesCompanions: the document's link maps name a window by its
  // window id, looked up among the open windows at every call.
  std::vector<std::string> OpenKeys() const override;
  CompanionWindowId OpenWindow(const std::string &key) override;
  void ShowSymbol(CompanionWindowId window, const std::string &symbol) override;
  void ShowSymbolEx(CompanionWindowId window, const std::string &linkedId, const std::string &symbol) override;
  void ClearLink(CompanionWindowId window) override;
  bool FollowSymbol(CompanionWindowId window, const std::string &symbol) override;
  bool FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) override;

private:
  CTimeAndSalesDlg *Find(CompanionWindowId window) const;

  plat::WindowServices &m_services;
  HotKeyOrders *m_hotKeys;
  QuoteSources &m_quotes;
  AreaWindows &m_windows;
  // The windows' one feed: it asks the service the document has at each
  // call, so a window outlives a service the document made again.
  std::unique_ptr<TimeAndSalesFeed> m_feed;
  CTimeAndSalesDlgVector m_open;
};

} // namespace qel
