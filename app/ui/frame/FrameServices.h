#pragma once
// What the main frame asks of the document and of the subsystems that keep
// work alive in the program (alerts, pairs, strategies, conditional orders,
// streaming quotes, the Excel link, the chart link, tool windows). Each
// subsystem is one narrow interface; until a subsystem is built the frame
// uses its "none" answer, and tests drive every check with fakes.
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>

#include "app/ui/windows/StatusPanes.h"

namespace qel {
// The status bar's totals of the blotter tab in view.
struct BlotterTotals {
  uint32_t orders = 0;
  std::string traded;
  std::string open;
};
} // namespace qel

namespace dov {
class NoticeMessage;
} // namespace dov

namespace qel {

class ControlKitView;

// The security the quote line shows.
struct QuoteLineFacts {
  std::string symbol;
  char kind = 'S';                 // 'S' stock, 'O' option, 'C' currency, other: anything else
  bool stock_quotes_shown = false; // one of the stock level-1 show flags is on
  bool option_quotes_on = false;   // option quotes entitled and shown
  bool option_fx_index_feed = false;
};

// The frame asks the document through small roles, so a caller or a test
// takes only the role it uses; BarDocFrame answers them all as one
// FrameDocument.

// Who the station is, what the status bar shows, and whose accounts the
// notices are for.
class FrameStationFacts {
public:
  virtual ~FrameStationFacts() = default;
  virtual bool IsStartupMode() const = 0;
  virtual bool IsOptionsOnly() const = 0;
  virtual std::string Trader() const = 0;
  virtual std::string StationId() const = 0;
  virtual std::string Branch() const = 0;
  virtual std::string QueToView() const = 0;
  virtual bool UseBookQueue() const = 0;
  virtual StatusFacts GetStatusFacts() const = 0;
  // The blotter tab's order count and its traded and open share texts for
  // the status bar; nullopt: the panes keep the view's own summaries.
  virtual std::optional<BlotterTotals> CurrentShareTotals() { return std::nullopt; }

  // Notices: whether an account is the trader's.
  virtual bool IsMyCustomer(const std::string &account) const = 0;
  virtual bool IsMyAllocationAccount(const std::string &account) const = 0;
};

// The order router: whether the client exists, and a notice to it.
class FrameRouterLink {
public:
  virtual ~FrameRouterLink() = default;
  virtual bool HasRouterClient() const = 0;
  virtual bool SendNotice(dov::NoticeMessage &notice) = 0;
  virtual void SetServersChanged() = 0;
  // Acknowledges the held-back router message when asynchronous processing
  // is on.
  virtual void AckRouterMessage() = 0;
};

// The frame's life: its timer, the clock, the layout restore and the close.
class FrameDocumentLife {
public:
  virtual ~FrameDocumentLife() = default;
  virtual void OnTimer(uintptr_t id) = 0;
  // The computer's clock moved; the document notes it.
  virtual void SetTimeChanged() = 0;
  // The reopening step of a window-layout restore.
  virtual void RestoreWindows() = 0;
  // Closing: the flag, then the settings upload the close allows.
  virtual void SetClosing() = 0;
  virtual void UploadIniOnClose() = 0;
};

// Work the exit checks ask about.
class FrameExitWork {
public:
  virtual ~FrameExitWork() = default;
  virtual bool AnyOpenCustomTif() const = 0;    // an entry whose order has leaves above 0
  virtual bool AnyOpenCustomChange() const = 0; // the same over custom changes
  virtual bool AnyPingRouteOrders() const = 0;
  virtual bool AnyCrosses() const = 0;
};

// The quote line and the hot keys.
class FrameQuoteLine {
public:
  virtual ~FrameQuoteLine() = default;
  virtual void SendHotKeyOrder(const std::string &key, const std::string &symbol) = 0;
  // The quote line's current security; nullopt without one.
  virtual std::optional<QuoteLineFacts> CurrentSecurity() const = 0;
  // Whether the security at this index of the securities list is the
  // current one (false outside the list).
  virtual bool IsCurrentSecurityIndex(int index) const = 0;
  // What the quote line and the kit's other controls read of the document;
  // null: the quote line shows no quote.
  virtual ControlKitView *ControlKit() { return nullptr; }
};

// The whole of what the frame asks of the document; the roles are virtual
// bases, so a test's document can be put together from fakes of single
// roles.
class FrameDocument : public virtual FrameStationFacts,
                      public virtual FrameRouterLink,
                      public virtual FrameDocumentLife,
                      public virtual FrameExitWork,
                      public virtual FrameQuoteLine {};

// The document's roles the main frame asks, each kept apart; all null
// while there is no document.
struct MainFrameDocument {
  FrameStationFacts *facts = nullptr;
  FrameRouterLink *router = nullptr;
  FrameDocumentLife *life = nullptr;
  FrameExitWork *exitWork = nullptr;
  FrameQuoteLine *quoteLine = nullptr;

  // Each role from the one document; null gives no document.
  static MainFrameDocument Of(FrameDocument *whole) {
    if (!whole)
      return {};
    return {whole, whole, whole, whole, whole};
  }
  explicit operator bool() const { return facts != nullptr; }
};

class PriceAlerts {
public:
  virtual ~PriceAlerts() = default;
  virtual int ActiveCount() const = 0;
};

class PairsCollection {
public:
  virtual ~PairsCollection() = default;
  virtual int PairCount() const = 0;
};

// The exit check's view of the strategy manager (the manager itself,
// qel::StrategyManager, lives below the document; StrategyExit.h adapts it).
class StrategyExitCheck {
public:
  virtual ~StrategyExitCheck() = default;
  virtual bool Exists() const = 0;
  virtual bool AnyRunning() const = 0; // a strategy in state 2
  virtual void PauseAllRunningStrategies() = 0;
};

// The exit check's view of the conditional-order manager (the manager
// itself, qel::ConditionalOrderManager, lives below the document;
// ConditionalOrderExit.h adapts it).
class ConditionalOrderExitCheck {
public:
  virtual ~ConditionalOrderExitCheck() = default;
  virtual bool Exists() const = 0;
  // An order whose state is neither cancelled (1) nor done (2).
  virtual bool AnyLive() const = 0;
};

class StreamingQuotes {
public:
  virtual ~StreamingQuotes() = default;
  virtual bool AnyActive() const = 0; // a quote in state 3, 4 or 5
};

class ExcelRtdManager {
public:
  virtual ~ExcelRtdManager() = default;
  virtual bool Exists() const = 0;
  virtual int ConnectionCount() const = 0;
  virtual void Disconnect() = 0;
};

// The chart link's queue: its listener thread pushes, the frame pops.
class ChartLinkQueue {
public:
  void Push(std::string message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(message));
  }
  bool Pop(std::string &message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_queue.empty())
      return false;
    message = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
  }

private:
  std::mutex m_mutex;
  std::deque<std::string> m_queue;
};

class ChartLink {
public:
  virtual ~ChartLink() = default;
  virtual bool Exists() const = 0;
  virtual bool IsEnabled() const = 0;
  virtual void Start() = 0;
  virtual ChartLinkQueue &Queue() = 0;
};

// The tool windows that draw with the user's colours.
class ToolWindowColours {
public:
  virtual ~ToolWindowColours() = default;
  // Point-and-click and customer P/L windows re-apply their colours; the
  // desk book takes its three list backgrounds.
  virtual void ReapplyColours() = 0;
};

// The subsystems, each null until built.
struct FrameSubsystems {
  PriceAlerts *price_alerts = nullptr;
  PairsCollection *pairs = nullptr;
  StrategyExitCheck *strategies = nullptr;
  ConditionalOrderExitCheck *conditional_orders = nullptr;
  StreamingQuotes *streaming_quotes = nullptr;
  ExcelRtdManager *rtd = nullptr;
  ChartLink *chart_link = nullptr;
  ToolWindowColours *tool_windows = nullptr;
};

} // namespace qel
