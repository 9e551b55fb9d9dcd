#pragma once
// The execution export among the document's modules: the "Save
// Executions..." command (20121) over the main order collection. The command
// chooses its orders by what the blotter's current tab shows, so it stays
// greyed until the blotter's window hands its view in.
#include <memory>

#include "app/blotter/ExecutionExports.h"
#include "app/foundation/DocumentModule.h"

namespace qel {

class BlotterTabView;
class ExecutionExport;

class ExecutionExportModule final : public DocumentModule, public ExecutionExports {
public:
  static constexpr int kCmdSaveExecutions = 20121;

  ExecutionExportModule();
  ~ExecutionExportModule() override;
  ExecutionExportModule(const ExecutionExportModule &) = delete;
  ExecutionExportModule &operator=(const ExecutionExportModule &) = delete;

  const char *Name() const override { return "Execution export"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  void TearDown() override;

  // The blotter's view (not owned; null when its window goes).
  void SetBlotter(BlotterTabView *blotter) override { m_blotter = blotter; }
  BlotterTabView *Blotter() const override { return m_blotter; }
  bool CanSaveExecutions() const { return m_export && m_blotter; }
  void SaveExecutions() override;

private:
  std::unique_ptr<ExecutionExport> m_export;
  BlotterTabView *m_blotter = nullptr;
};

} // namespace qel
