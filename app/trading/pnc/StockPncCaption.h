#pragma once
// The texts a stock point-and-click window keeps beside its book, built
// without the window: the caption (security name, listing band, halt state,
// market tier and link number), the position line of the status bar and the
// three boxes of the position panel.
#include <cstdint>
#include <optional>
#include <string>

namespace qel {

// What the caption is made of, read from the symbol's quote record and its
// security.
struct StockPncCaptionFacts {
  std::string name;         // the record's "Snm"
  std::string recordSymbol; // its "Sym"
  std::string symbol;       // the window's symbol
  std::string bbc;          // the security's "BBc"
  double high = 0.0;        // upper price band "Hi"
  double low = 0.0;         // lower price band "Lo"
  int32_t bandIndicator = 0;
  // The "MDX1" exchange status: its code, its name and how long ago it was
  // stamped (100 ns units; none when the stamp cannot be read).
  uint32_t status = 0;
  std::string statusName;
  std::optional<int64_t> statusAge;
  bool beforeOpen = false;
  // Every stock security gives a tier tag, possibly an empty one.
  std::optional<std::string> tierTag;
  bool linked = false; // any of the window's four links
  std::string key;     // "Window<n>"
};

constexpr uint32_t kStockPncStatusHalt = 50;
constexpr uint32_t kStockPncStatusResume = 51;
// A resume is shown for this long after its stamp (15 minutes).
constexpr int64_t kStockPncResumeShown100ns = 9'000'000'000;

std::string BuildStockPncCaption(const StockPncCaptionFacts &facts);

// The account's position in the symbol, as the position line and panel show
// it.
struct StockPncPosition {
  int64_t todayQuantity = 0;
  double todayAverage = 0.0;
  int64_t startQuantity = 0;
  double startMoney = 0.0;
  double todayMoney = 0.0;
  double todayProfitLoss = 0.0;
  double netProfitLoss = 0.0;
};

// The master order a window is linked to.
struct StockPncMasterLink {
  std::string name;
  int64_t number = 0;
};

constexpr size_t kStockPncPositionLineMax = 127;

// "<qty> <symbol> @ $<avg> for <account>" while the window shows its orders
// and the account holds the symbol, then the master link; at most 127
// characters.
std::string BuildStockPncPositionLine(bool showOrders, const StockPncPosition *position, const std::string &symbol,
                                      const std::string &account, const StockPncMasterLink *master);

// The texts of the boxes "Start", "Intraday" and "Net"; no position reads as
// all zero.
struct StockPncPanelTexts {
  std::string start, intraday, net;
  bool operator==(const StockPncPanelTexts &) const = default;
};
StockPncPanelTexts BuildStockPncPositionPanel(const StockPncPosition *position);

} // namespace qel
