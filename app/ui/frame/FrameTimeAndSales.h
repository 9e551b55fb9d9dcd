#pragma once
// The time-and-sales windows' view of the station: the document's
// time-and-sales service (as the windows' feed), the securities of their
// quote lines, an option's underlying, the document's hot-key orders and the
// export file's path; and the document's list of open windows, which it
// keeps (they close when the frame lets go). It is also the quote
// processors' requery after a failover, which reaches the open windows
// through the window port.
#include <memory>
#include <optional>
#include <string>

#include "app/marketdata/TimeAndSalesWindowsRequery.h"
#include "app/marketdata/windows/TimeAndSalesDlg.h"
#include "app/marketdata/windows/TimeAndSalesViews.h"
#include "app/ui/context/CompanionWindows.h"
#include "platform/ui/kernel/WindowServices.h"

namespace qel {

class CBarDoc;
class DocumentWindows;
class QuoteSources;

class FrameTimeAndSales final : public TimeAndSalesStation,
                                public TimeAndSalesWindowsRequery,
                                public TimeAndSalesCompanions {
public:
  FrameTimeAndSales(plat::WindowServices &services, CBarDoc &doc, QuoteSources &quotes, DocumentWindows &windows);
  // Every open window closes (keeping its record for the next start).
  ~FrameTimeAndSales() override;
  FrameTimeAndSales(const FrameTimeAndSales &) = delete;
  FrameTimeAndSales &operator=(const FrameTimeAndSales &) = delete;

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

private:
  CTimeAndSalesDlg *Find(CompanionWindowId window) const;

  plat::WindowServices &m_services;
  CBarDoc &m_doc;
  QuoteSources &m_quotes;
  DocumentWindows &m_windows;
  // The windows' one feed: it asks the service the document has at each
  // call, so a window outlives a service the document made again.
  std::unique_ptr<TimeAndSalesFeed> m_feed;
  CTimeAndSalesDlgVector m_open;
};

} // namespace qel
