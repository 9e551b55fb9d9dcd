#pragma once
// The import of option spreads from a workbook (command 20406): the
// credit-server gate, then the import window, a slot of the frame's window
// port. A frame without that window leaves the command greyed, as does a
// trader who may not trade options.
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;

enum : int { kCmdImportOptionSpreads = 20406 };

// The import window (CImportOptionSpreads), run modally; a frame whose
// DocumentWindows also implements this interface fills the slot.
class ImportOptionSpreadsWindow {
public:
  virtual ~ImportOptionSpreadsWindow() = default;
  virtual void RunImportOptionSpreads() = 0;
};

// What the command reads and calls, each asked afresh.
struct ImportSpreadsReads {
  std::function<bool()> noOptionsTrader; // the trader change said "NoOpt" Y
  std::function<bool()> houseDesk;       // the user's branch is an in-house desk branch
  std::function<bool()> creditServerUp;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<DocumentWindows *()> windows;
};

class ImportSpreadsCommand {
public:
  static constexpr const char *kRefusedText = "Tarv6 connection is down.  Import not allowed.";

  explicit ImportSpreadsCommand(ImportSpreadsReads reads) : m_reads(std::move(reads)) {}

  // True when the window ran.
  bool OnImportOptionSpreads();
  bool OnUpdateImportOptionSpreads();

private:
  ImportSpreadsReads m_reads;
};

class ImportSpreadsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Option spread import command"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  ImportSpreadsCommand *Command() { return m_command ? &*m_command : nullptr; }

private:
  std::optional<ImportSpreadsCommand> m_command;
};

} // namespace qel
