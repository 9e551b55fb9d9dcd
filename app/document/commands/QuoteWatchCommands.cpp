/*
 * Connects the stock quote watch manager's menu command to the window port: the command object
 * asks the station for its current port each time, both to decide whether the command is enabled
 * and to open the manager.
 */
#include "app/document/commands/QuoteWatchCommands.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "libdov/log/BugOut.h"

namespace qel {

bool QuoteWatchCommands::IsEnabled() const {
  DocumentWindows *windows = Windows();
  return windows && windows->HasKind(kStockQuoteWatchManagerKind);
}

bool QuoteWatchCommands::OpenManager() {
  DocumentWindows *windows = Windows();
  // No port and a manager that does not open are logged and answered alike.
  if (!windows || !windows->OpenByKind(kStockQuoteWatchManagerKind, "")) {
    BugOutLog(2, "BarDoc.cpp", __LINE__, "CBarDoc::OnStockQuoteWatchManager() no manager window in this station");
    return false;
  }
  return true;
}

ModuleDeclaration QuoteWatchCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole>(), .optional = {}, .offers = Interfaces<QuoteWatchCommandsModule>()};
}

void QuoteWatchCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  if (!station) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "QuoteWatchCommandsModule::Connect() a module it needs is missing");
    return;
  }
  // The handlers below hold a reference to the object inside this optional, so it must stay filled
  // for as long as the commands can run.
  m_commands.emplace([station] { return station->Ports().windows; });
  QuoteWatchCommands &commands = *m_commands;
  context.AddCommand(
      kCmdStockQuoteWatchManager, [&commands] { commands.OpenManager(); },
      [&commands] { return commands.IsEnabled(); });
  context.Provide<QuoteWatchCommandsModule>(*this);
}

} // namespace qel
