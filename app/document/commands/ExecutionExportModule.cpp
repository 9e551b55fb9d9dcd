/*
 * Joins the execution export to the station's services and puts it behind a menu command. Connect
 * looks up the order book and the station, wraps settings, message box and wait cursor as
 * callbacks, and hands them to the exporter it owns. The blotter's view arrives separately through
 * SetBlotter, and the command stays disabled until exporter and view both exist. TearDown drops
 * both and so disables it again.
 */
#include "app/document/commands/ExecutionExportModule.h"

#include "app/document/DocumentPorts.h"
#include "app/document/commands/ExecutionExport.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/MessageBoxes.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/DotOrderCollection.h"
#include "app/orders/MainOrderBook.h"
#include "app/orders/OrderDesk.h"
#include "libdov/log/QelAssert.h"

namespace qel {

// Defined here, not in the header, because the unique_ptr member needs the complete
// ExecutionExport type to delete it.
ExecutionExportModule::ExecutionExportModule() = default;
ExecutionExportModule::~ExecutionExportModule() = default;

ModuleDeclaration ExecutionExportModule::Declare() const {
  return {.needs = Interfaces<StationRole, MainOrderBook>(),
          .optional = {},
          .offers = Interfaces<ExecutionExportModule, ExecutionExports>()};
}

void ExecutionExportModule::Connect(ModuleContext &context) {
  auto *desk = context.Find<MainOrderBook>();
  auto *station = context.Find<StationRole>();
  // Without both roles nothing is registered, and m_export stays null.
  QEL_ASSERT(desk && station, return );
  m_export = std::make_unique<ExecutionExport>(
      desk->MainOrders(), ExecutionExport::Services{
                              // Read at every export: the settings pages change the pattern and
                              // the columns while the station runs.
                              .readSetting =
                                  [](const char *section, const char *key, const std::string &fallback) {
                                    return ReadSettingValue(section, key, SettingType::kText, fallback).text;
                                  },
                              .writeSetting = [](const char *section, const char *key,
                                                 const std::string &text) { WriteSettingText(section, key, text); },
                              .box =
                                  [station](const std::string &text, uint32_t kind) {
                                    // The ports are asked at each call, so a station without a
                                    // notifier shows no box and the save goes on.
                                    if (UserNotifier *notifier = station->Ports().notifier)
                                      notifier->MessageBox(text, kProgramTitle, kind);
                                  },
                              .beginWait =
                                  [station] {
                                    if (MainFrameSink *frame = station->Ports().frame)
                                      frame->BeginWaitCursor();
                                  },
                          });
  context.AddCommand(
      kCmdSaveExecutions, [this] { SaveExecutions(); }, [this] { return CanSaveExecutions(); });
  context.Provide<ExecutionExportModule>(*this);
  context.Provide<ExecutionExports>(*this);
}

void ExecutionExportModule::TearDown() {
  m_blotter = nullptr;
  m_export.reset();
}

void ExecutionExportModule::SaveExecutions() {
  // Checked again because callers can also arrive through the ExecutionExports interface, past the
  // command's enabled state; m_export may be null then.
  if (CanSaveExecutions())
    m_export->SaveExecutions(m_blotter);
}

} // namespace qel
