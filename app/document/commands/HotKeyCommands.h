#pragma once
// The document's command that opens the hot-key window, in which the trader
// programs the order templates the hot keys send. Hot-key orders go out
// without a second look, so the window is refused while the credit-limit
// server is down (an in-house desk branch excepted, as for every gated
// order action), and there is never more than one: an open window is
// brought to the top. The window is a slot of the frame's window port; an
// empty slot greys the command.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;

enum : int {
  kCmdHotKeyOrder = 20264,
};

// What the command reads and calls, each asked afresh.
struct HotKeyOrderCommandReads {
  // True when orders may go out: the credit-limit server is connected or
  // the branch is an in-house desk.
  std::function<bool()> tarv6Available;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
};

class HotKeyOrderCommand {
public:
  static constexpr const char *kLabel = "&Hot Key Order...";
  static constexpr const char *kRefused = "Tarv6 connection is down.  Hot key order not allowed.";
  static constexpr const char *kWindowTitle = "Hot Keys";

  explicit HotKeyOrderCommand(HotKeyOrderCommandReads reads) : m_reads(std::move(reads)) {}

  // CBarDoc::OnHotKeyOrder; nothing while the command is greyed (also when
  // reached by its accelerator).
  void OnHotKeyOrder();
  bool IsEnabled() const;

private:
  DocumentWindows *Windows() const;

  HotKeyOrderCommandReads m_reads;
};

class HotKeyOrderCommandModule final : public DocumentModule {
public:
  const char *Name() const override { return "Hot-key order command"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  HotKeyOrderCommand *Command() { return m_command ? &*m_command : nullptr; }

private:
  std::optional<HotKeyOrderCommand> m_command;
};

} // namespace qel
