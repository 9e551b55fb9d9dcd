/*
 * Answers what the time-and-sales windows ask by passing it on to the quote sources, the hot-key
 * orders or a path prompt, and opens, finds and steers the windows themselves. Calls that steer a
 * window come in with a window id or a link id, which is first turned into an open window; when
 * none matches, the call does nothing or returns false. Opened windows go into one list, which the
 * destructor closes.
 */
#include "app/marketdata/windows/TimeAndSalesWindowsStation.h"

#include "app/foundation/HotKeyOrders.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/QuoteSources.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/marketdata/timesales/TimeAndSalesEngine.h"
#include "app/marketdata/windows/QuoteWatchKindsViews.h"
#include "app/ui/windows/AskLineDialog.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

// The document's service of the moment; without one, a service that is not
// connected and sends nothing.
class TimeAndSalesWindowsFeed final : public TimeAndSalesFeed {
public:
  explicit TimeAndSalesWindowsFeed(QuoteSources &quotes) : m_quotes(quotes) {}
  bool IsConnected() override {
    // The processor is fetched anew and never kept, so it may be null now and present at the next
    // call. The adapter around it is a temporary that lives for this one expression.
    CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
    return processor && ProcessorTimeAndSalesFeed(*processor).IsConnected();
  }
  bool IsServerListedSymbol(const std::string &symbol) override {
    CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
    return processor && ProcessorTimeAndSalesFeed(*processor).IsServerListedSymbol(symbol);
  }
  int SubscribeTrades(const std::string &symbol, uint32_t mask, dov::CTimeAndSalesClient *client) override {
    CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
    // Without a processor the client is registered nowhere, and the caller learns it from the -1.
    return processor ? ProcessorTimeAndSalesFeed(*processor).SubscribeTrades(symbol, mask, client) : -1;
  }
  int RequestHistoricalTrades(std::string &requestId, const std::string &symbol, uint32_t mask,
                              const plat::SystemTime &start, const plat::SystemTime &end,
                              dov::CTimeAndSalesClient *client, unsigned long flags) override {
    // requestId goes through by reference; with no processor it keeps the caller's text and the
    // result is -1.
    CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales();
    return processor ? ProcessorTimeAndSalesFeed(*processor)
                           .RequestHistoricalTrades(requestId, symbol, mask, start, end, client, flags)
                     : -1;
  }
  void RemoveClient(dov::CTimeAndSalesClient *client) override {
    if (CTimeAndSalesProcessor *processor = m_quotes.TimeAndSales())
      ProcessorTimeAndSalesFeed(*processor).RemoveClient(client);
  }

private:
  QuoteSources &m_quotes;
};

} // namespace

// The services, quotes and windows are kept by reference and hotKeys as a bare pointer, so they
// must outlive the station. The feed is made once here, so the pointer the windows get stays the
// same however often the processor changes.
TimeAndSalesWindowsStation::TimeAndSalesWindowsStation(plat::WindowServices &services, HotKeyOrders *hotKeys,
                                                       QuoteSources &quotes, AreaWindows &windows)
    : m_services(services), m_hotKeys(hotKeys), m_quotes(quotes), m_windows(windows),
      m_feed(std::make_unique<TimeAndSalesWindowsFeed>(quotes)) {}

// Closing happens in the destructor's body, while the feed and the other members are still whole,
// because the windows were given this station and may call it as they close.
TimeAndSalesWindowsStation::~TimeAndSalesWindowsStation() { m_open.CloseAll(); }

// Not null here, although the interface allows it: a missing processor shows as a feed that is not
// connected.
TimeAndSalesFeed *TimeAndSalesWindowsStation::TimeAndSalesService() { return m_feed.get(); }

Securities *TimeAndSalesWindowsStation::TimeAndSalesSecurities() { return m_quotes.GetSecurities(); }

std::string TimeAndSalesWindowsStation::TimeAndSalesUnderlying(const std::string &option) {
  Securities *securities = m_quotes.GetSecurities();
  // Both the collection and the option in it can be missing; either way the answer is the empty
  // text.
  Security *security = securities ? securities->Find(option, kKindOption) : nullptr;
  return security ? security->GetUnderlyingSymbol() : std::string();
}

void TimeAndSalesWindowsStation::SendTimeAndSalesHotKey(const std::string &key, const std::string &symbol) {
  if (m_hotKeys)
    m_hotKeys->SendHotKeyOrder(key, symbol);
}

std::optional<std::string> TimeAndSalesWindowsStation::ChooseTimeAndSalesExportFile(const std::string &defaultName,
                                                                                    plat::WindowId owner) {
  // The platform has no file dialog: the path is asked as a line, offering
  // the default name; an empty answer is a cancel.
  return AskPathLine(m_services, "Save As", "File to save the rows in:", defaultName, owner);
}

void TimeAndSalesWindowsStation::RequeryTimeAndSalesWindows() {
  m_windows.NotifyKind(CTimeAndSalesDlg::kKind, WindowNote::kTimeAndSalesRequery);
}

// Id 0 is what OpenWindow returns when nothing opened, so it must not match a window whose own
// handle is 0.
CTimeAndSalesDlg *TimeAndSalesWindowsStation::Find(CompanionWindowId window) const {
  for (CTimeAndSalesDlg *open : m_open.Windows())
    if (window != 0 && open->GetSafeHwnd() == window)
      return open;
  return nullptr;
}

std::vector<std::string> TimeAndSalesWindowsStation::OpenKeys() const {
  std::vector<std::string> keys;
  for (const CTimeAndSalesDlg *open : m_open.Windows())
    keys.push_back(open->Key());
  return keys;
}

// The key identifies a window in the list, so an empty one opens nothing. Neither does one already
// open: a second call with "TS1" returns 0, not the id of the first window.
CompanionWindowId TimeAndSalesWindowsStation::OpenWindow(const std::string &key) {
  if (key.empty() || m_open.FindByKey(key))
    return 0;
  TimeAndSalesSetup setup;
  setup.key = key;
  CTimeAndSalesDlg *open = m_open.OpenWindow(std::make_unique<CTimeAndSalesDlg>(
      m_services, *this, m_windows.FindOffered<QuoteWatchKindsDialogs>(), m_open, std::move(setup)));
  return open ? open->GetSafeHwnd() : 0;
}

void TimeAndSalesWindowsStation::ShowSymbol(CompanionWindowId window, const std::string &symbol) {
  if (CTimeAndSalesDlg *open = Find(window))
    open->ShowSymbol(symbol);
}

void TimeAndSalesWindowsStation::ShowSymbolEx(CompanionWindowId window, const std::string &linkedId,
                                              const std::string &symbol) {
  if (CTimeAndSalesDlg *open = Find(window))
    open->ShowSymbolEx(linkedId, symbol);
}

void TimeAndSalesWindowsStation::ClearLink(CompanionWindowId window) {
  if (CTimeAndSalesDlg *open = Find(window))
    open->Unlink();
}

// False means either that the window is no longer open or that it did not take the symbol; the
// caller cannot tell which.
bool TimeAndSalesWindowsStation::FollowSymbol(CompanionWindowId window, const std::string &symbol) {
  CTimeAndSalesDlg *open = Find(window);
  return open && open->ShowLinkedSymbol(symbol);
}

bool TimeAndSalesWindowsStation::FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) {
  CTimeAndSalesDlg *linked = m_open.FindByLinkId(linkId);
  return linked && linked->ShowLinkedSymbol(symbol);
}

} // namespace qel
