#pragma once
// What a chart window reads of the station and hands to it, answered by the
// frame (FrameChart). The securities and the recent symbols come from the
// control kit's view.
#include <string>

namespace qel {

class ChartFeed;

class QelChartStation {
public:
  virtual ~QelChartStation() = default;
  // The time-and-sales service the charts ask for bars and trades; null
  // when the station has none (nothing is requested then).
  virtual ChartFeed *ChartDataFeed() = 0;
  virtual bool IsNasdaqSymbol(const std::string &symbol) = 0;
  // The document's recent symbols take the symbol (forced to the front).
  virtual void AddToSymbolHistory(const std::string &symbol) = 0;
  // A hot-key order of the key name ("ALTB") for the symbol.
  virtual void SendHotKeyOrder(const std::string &key, const std::string &symbol) = 0;
  // Every stock point-and-click window of the link id takes the symbol,
  // subscribes it and refreshes from its master order when linked to one.
  virtual void FollowLinkedSymbol(const std::string &linkId, const std::string &symbol) = 0;
};

} // namespace qel
