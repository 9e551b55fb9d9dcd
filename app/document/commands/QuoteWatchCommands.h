#pragma once
// The menu's stock quote watches: "&Stock Quote Watch..." (command 20143)
// brings the visible quote watch manager to the top or opens one, through
// the frame's window port by kind; a frame without the kind leaves the
// command greyed.
#include <functional>
#include <optional>

#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;

enum : int { kCmdStockQuoteWatchManager = 20143 };

inline constexpr const char *kStockQuoteWatchManagerKind = "StockQuoteWatchManager";

class QuoteWatchCommands {
public:
  explicit QuoteWatchCommands(std::function<DocumentWindows *()> windows) : m_windows(std::move(windows)) {}

  // True when the manager opened (or came to the front).
  bool OpenManager();
  bool IsEnabled() const;

private:
  DocumentWindows *Windows() const { return m_windows ? m_windows() : nullptr; }

  std::function<DocumentWindows *()> m_windows;
};

class QuoteWatchCommandsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Quote watch commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

private:
  std::optional<QuoteWatchCommands> m_commands;
};

} // namespace qel
