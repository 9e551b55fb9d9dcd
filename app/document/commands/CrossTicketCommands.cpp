/*
 * Opens the ticket window for a stock or an option cross, provided the credit server state reports
 * Tarv6 as available. Connect registers both commands, and KindOf maps each to its window kind for
 * opening and enabling alike. Availability is tested only in Open, so an enabled command may still
 * decline to open.
 */
#include "app/document/commands/CrossTicketCommands.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/crosses/CrossTicketOpening.h"
#include "libdov/log/BugOut.h"

namespace qel {

const char *CrossTicketCommands::KindOf(int command) {
  switch (command) {
  case kCmdStockCrossOrder:
    return kStockCrossOrderKind.text;
  case kCmdOptionCrossOrder:
    return kOptionCrossOrderKind.text;
  default:
    // Both callers test for null, so another command number is neither enabled nor opened.
    return nullptr;
  }
}

bool CrossTicketCommands::IsEnabled(int command) const {
  const char *kind = KindOf(command);
  DocumentWindows *windows = Windows();
  return kind && windows && windows->HasKind(kind);
}

bool CrossTicketCommands::Open(int command) {
  const char *kind = KindOf(command);
  DocumentWindows *windows = Windows();
  if (!kind || !windows)
    return false;
  // An unset callback counts as unavailable; the window is not opened in either case.
  if (!m_reads.tarv6Available || !m_reads.tarv6Available()) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down(kGateText);
    return false;
  }
  // KindOf has already ruled out other commands, so whatever is not the stock cross is the option
  // cross.
  return windows->Open(command == kCmdStockCrossOrder ? kStockCrossOrderKind : kOptionCrossOrderKind, std::string())
      .opened;
}

ModuleDeclaration CrossTicketCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState>(),
          .optional = {},
          .offers = Interfaces<CrossTicketCommandsModule>()};
}

void CrossTicketCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *credit = context.Find<CreditServerState>();
  if (!station || !credit) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "CrossTicketCommandsModule::Connect() a module it needs is missing");
    return;
  }
  m_commands.emplace(
      CrossTicketCommandReads{.tarv6Available = [credit] { return credit->IsTarv6Available(); },
                              .reportTarv6Down = [credit](const std::string &text) { credit->ReportTarv6Down(text); },
                              .windows = [station] { return station->Ports().windows; }});
  // The handlers refer to the object inside m_commands, so it must be filled first and not be
  // reset later. command is captured by value because the loop variable ends with each pass.
  CrossTicketCommands &commands = *m_commands;
  for (const int command : {kCmdStockCrossOrder, kCmdOptionCrossOrder})
    context.AddCommand(
        command, [&commands, command] { commands.Open(command); },
        [&commands, command] { return commands.IsEnabled(command); });
  context.Provide<CrossTicketCommandsModule>(*this);
}

} // namespace qel
