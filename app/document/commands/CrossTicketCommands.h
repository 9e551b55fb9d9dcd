#pragma once
// The menu's cross tickets: "Stock Cross Order..." (command 20057) and
// "Option Cross Order..." (20272). Each passes the credit-server gate and
// opens its ticket through the frame's window port by kind (an open ticket
// is brought to the front); a frame without the kind leaves it greyed.
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;

enum : int {
  kCmdStockCrossOrder = 20057,
  kCmdOptionCrossOrder = 20272,
};

// What the commands read and call, each asked afresh.
struct CrossTicketCommandReads {
  std::function<bool()> tarv6Available; // the credit-server gate (a house desk always passes)
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
};

class CrossTicketCommands {
public:
  static constexpr const char *kGateText = "Tarv6 connection is down.  Order not allowed.";

  explicit CrossTicketCommands(CrossTicketCommandReads reads) : m_reads(std::move(reads)) {}

  // The command's ticket kind; none for another command.
  static const char *KindOf(int command);
  // True when the ticket opened (or came to the front).
  bool Open(int command);
  bool IsEnabled(int command) const;

private:
  DocumentWindows *Windows() const { return m_reads.windows ? m_reads.windows() : nullptr; }

  CrossTicketCommandReads m_reads;
};

class CrossTicketCommandsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Cross ticket commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

private:
  std::optional<CrossTicketCommands> m_commands;
};

} // namespace qel
