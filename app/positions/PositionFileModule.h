#pragma once
// The document's positions file: the "Save Positions" and "Load
// Positions..." commands and the save the script object asks for.
#include <memory>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/positions/PositionsFileSave.h"

namespace qel {

class PositionFile;

class PositionFileModule final : public DocumentModule, public PositionsFileSave {
public:
  static constexpr int kCmdSavePositions = 20503;
  static constexpr int kCmdLoadPositions = 20504;

  PositionFileModule();
  ~PositionFileModule() override;
  PositionFileModule(const PositionFileModule &) = delete;
  PositionFileModule &operator=(const PositionFileModule &) = delete;

  const char *Name() const override { return "Position file"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;

  // 0 when written; -1 with the system's reason.
  int SavePositions(const std::string &name, std::string &error) override;
  int LoadPositionsFromFile();

private:
  std::unique_ptr<PositionFile> m_file;
};

} // namespace qel
