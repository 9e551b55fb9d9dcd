#pragma once
// The quote links as a window sees them: which feeds the station shows, the
// machine each processor uses and whether it is connected, and the switches a
// window may ask for. The owner of the processors implements it; a window
// never holds a processor.
#include <string>
#include <vector>

namespace qel {

// A window reads the links through small roles, so a window or a test takes
// only the role it uses; the station offers them all as one QuoteLinksView.

// The quote machines the station knows and the one each processor uses.
class QuoteLinkMachines {
public:
  virtual ~QuoteLinkMachines() = default;
  virtual std::vector<std::string> QuoteMachines() const = 0;
  virtual std::string StockQuoteMachine() const = 0;
  virtual bool HasOptionProcessor() const = 0;
  virtual std::string OptionQuoteMachine() const = 0;
  virtual bool HasTimeAndSales() const = 0;
  virtual std::string TimeAndSalesMachine() const = 0;
};

// The quote display settings and whether each processor is connected.
class QuoteLinkStates {
public:
  virtual ~QuoteLinkStates() = default;
  virtual bool AnyStockFeedShown() const = 0;
  virtual bool HasEnabledStockFeed() const = 0;
  virtual bool HasEnabledOptionFxIndexFeed() const = 0;
  // One of ShowOptionQuotes, ShowFXQuotes, ShowSpxIndexQuotes or
  // ShowNasdaqIndexQuotes is on.
  virtual bool AnyOptionFxIndexShown() const = 0;
  virtual bool StockQuoteConnected() const = 0;
  virtual bool OptionConnected() const = 0;
  virtual bool TimeAndSalesConnected() const = 0;
};

// The switches a window may ask of the processors.
class QuoteLinkSwitches {
public:
  virtual ~QuoteLinkSwitches() = default;
  virtual void SwitchQuoteMachine(const std::string &machine) = 0;
  virtual void ReconnectOption() = 0;
  // Closes the sessions, marks the processor for a new connection and
  // connects it again.
  virtual void RestartTimeAndSales() = 0;
};

// The outside quote gateway attached to the stock processor.
class QuoteGatewayLink {
public:
  virtual ~QuoteGatewayLink() = default;
  virtual bool HasActivGateway() const = 0;
  virtual std::vector<std::string> GatewayMachines() const = 0;
  virtual std::string ActivServer() const = 0;
  virtual bool IsActivConnected() const = 0;
  virtual int ActivStatus() const = 0;
  virtual void SwitchActivServer(const std::string &machine) = 0;
};

// The whole, as the station offers it to the windows; the roles are virtual
// bases, so a test's view can be put together from fakes of single roles.
class QuoteLinksView : public virtual QuoteLinkMachines,
                       public virtual QuoteLinkStates,
                       public virtual QuoteLinkSwitches,
                       public virtual QuoteGatewayLink {};

} // namespace qel
