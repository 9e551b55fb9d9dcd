#pragma once
// The menu commands that open one window of a kind: the order tickets and
// bars, the point-and-click windows, the quote watches, the P/L and tool
// windows. Each is a row: its enable condition, the credit-server gate's
// refusal text (order windows only), the title of the one window it brings
// forward instead of opening another, and the window kind it opens through
// the frame's window port. A frame that has no window of the kind leaves
// the command greyed; opening it anyway is refused by the port (logged).
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"
#include "app/foundation/WindowOpener.h"

namespace qel {

class DocumentWindows;

enum : int {
  kCmdStockOrder = 20014,
  kCmdOptionOrder = 20032,
  kCmdAccountDetail = 20066,
  kCmdBasketPL = 20095,
  kCmdOptionPointNClick = 20128,
  kCmdOptionQuoteWatch = 20131,
  kCmdStockQuoteWatch = 20143,
  kCmdScaleOrder = 20144,
  kCmdStockPointNClick = 20153,
  kCmdIndexQuoteWatch = 20180,
  kCmdStockOrderBar = 20185,
  kCmdFlexPL = 20329,
  kCmdPriceAlerts = 20333,
  kCmdSecurityStatusAlerts = 20407,
  kCmdBookFxTrade = 20433,
  kCmdFx = 21025,
  kCmdTradeInForeignCurrency = 21027,
  kCmdOptionPointNClickLite = 21102,
  kCmdStockLocate = 21257,
  kCmdTimeAndSales = 255,
  kCmdCharts = 266,
};

// When a command is enabled (besides its kind being there).
enum class OpenerEnable {
  kAlways,
  kNotOptionsOnly,
  kNotNoOptionsTrader,
  kFxEnabled,
  kOptionQuotesShown,
  kAnyQuotesShown,
  kStockQuotesNotOptionsOnly, // stock quotes shown and not options-only
  kHouseDeskOrCap,            // a house-desk branch, or the branch "CAP"
};

// How a command treats a window of its title that is already open.
enum class OpenerReuse {
  kNone,         // always a new window (or the kind's own rule)
  kVisibleTitle, // a visible window of the title comes forward instead
  kAnyTitle,     // the one window of the title, shown even when hidden
};

struct WindowOpenerReads;

struct WindowOpenerRow {
  int command = 0;
  // The text of the row's typed kind.
  const char *kind = "";
  OpenerEnable enable = OpenerEnable::kAlways;
  const char *gateText = nullptr; // none: no credit-server gate
  OpenerReuse reuse = OpenerReuse::kNone;
  const char *title = nullptr;
  // Opens the kind with what the command gives it (nothing, a new bar's
  // empty fill, the followed security's chart); true when it opened.
  bool (*open)(WindowOpener &windows, const WindowOpenerReads &reads) = nullptr;
};

// The rows, in menu order.
const std::vector<WindowOpenerRow> &WindowOpenerRows();

// What the commands read and call, each asked afresh.
struct WindowOpenerReads {
  std::function<bool()> optionsOnly;     // started with "-optionsonly"
  std::function<bool()> noOptionsTrader; // the trader change said "NoOpt" Y
  std::function<bool()> fxEnabled;       // the out-queue update named "FXTRADE"
  std::function<bool()> stockQuotesShown;
  std::function<bool()> optionQuotesShown;
  std::function<bool()> anyQuotesShown;
  std::function<std::string()> branch;
  std::function<bool()> tarv6Available; // the credit-server gate (a house desk always passes)
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
  // The symbol a new chart opens on: the current security's when it is a
  // stock, else empty (an empty chart).
  std::function<std::string()> chartSymbol;
};

class WindowOpenerCommands {
public:
  static constexpr const char *kOrderGateText = "Tarv6 connection is down.  Order not allowed.";

  explicit WindowOpenerCommands(WindowOpenerReads reads) : m_reads(std::move(reads)) {}

  static const WindowOpenerRow *Find(int command);
  // True when a window opened or came forward.
  bool Open(int command);
  bool IsEnabled(int command) const;

private:
  bool Is(const std::function<bool()> &read) const { return read && read(); }
  bool Allows(OpenerEnable enable) const;
  DocumentWindows *Windows() const { return m_reads.windows ? m_reads.windows() : nullptr; }

  WindowOpenerReads m_reads;
};

class WindowOpenerCommandsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Window opener commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

private:
  std::optional<WindowOpenerCommands> m_commands;
};

} // namespace qel
