/*
 * Enables and runs the menu commands for street tickets, and ties them to the document. The update
 * methods look at the station and trader flags and at the ticket kinds the window port knows,
 * while the handlers look at the credit-server gate and the port. So an enabled command can still
 * be refused when it runs. Connect builds the commands object out of callbacks, then registers
 * lambdas that refer to that object inside the module.
 */
#include "app/document/commands/StreetBookingCommands.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

// An unset callback and a null port both answer false, so the command is greyed in either case.
bool StreetBookingCommands::HasKind(const char *kind) const {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  return windows && windows->HasKind(kind);
}

bool StreetBookingCommands::OnUpdateStockOrderOnTheStreet() const {
  return !Is(m_reads.optionsOnly) && HasKind(kStockKind);
}

// Only noOptionsTrader counts here. With optionsOnly true and noOptionsTrader false, stock and
// bond are greyed while this ticket stays enabled.
bool StreetBookingCommands::OnUpdateOptionOrderOnTheStreet() const {
  return !Is(m_reads.noOptionsTrader) && HasKind(kOptionKind);
}

bool StreetBookingCommands::OnUpdateBondOrderOnTheStreet() const {
  return !Is(m_reads.optionsOnly) && HasKind(kBondKind);
}

DocumentWindows *StreetBookingCommands::OpenGate() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  if (!windows)
    return nullptr;
  // The port is tested first, so a station without one returns without a message. An unset
  // tarv6Available reads as false through Is and refuses like a closed gate.
  if (!Is(m_reads.tarv6Available)) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down(kRefusedText);
    return nullptr;
  }
  return windows;
}

bool StreetBookingCommands::OnStockOrderOnTheStreet() {
  DocumentWindows *windows = OpenGate();
  // False covers a missing port, a refusal and a window that did not open; the caller cannot tell
  // them apart.
  return windows && windows->Open(kStockOrderOnTheStreetKind, std::string()).opened;
}

bool StreetBookingCommands::OnOptionOrderOnTheStreet() {
  DocumentWindows *windows = OpenGate();
  return windows && windows->Open(kOptionOrderOnTheStreetKind, NoWindowRecord{}).opened;
}

bool StreetBookingCommands::OnBondOrderOnTheStreet() {
  DocumentWindows *windows = OpenGate();
  return windows && windows->Open(kBondOrderOnTheStreetKind).opened;
}

ModuleDeclaration StreetBookingModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState, DocumentCommandState>(),
          .optional = {},
          .offers = Interfaces<StreetBookingModule, StreetBookingCommands>()};
}

void StreetBookingModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *credit = context.Find<CreditServerState>();
  DocumentCommandState *commandState = context.Find<DocumentCommandState>();
  // Leaving before the emplace keeps Commands() null and registers no command.
  if (!station || !credit || !commandState) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "StreetBookingModule::Connect() a module it needs is missing");
    return;
  }
  m_commands.emplace(
      StreetBookingReads{.optionsOnly = [commandState] { return commandState->EnableState().optionsOnly; },
                         .noOptionsTrader = [commandState] { return commandState->EnableState().noOptionsTrader; },
                         .tarv6Available = [credit] { return credit->IsTarv6Available(); },
                         .reportTarv6Down = [credit](const std::string &text) { credit->ReportTarv6Down(text); },
                         .windows = [station] { return station->Ports().windows; }});
  // The lambdas below hold this reference into m_commands, so emplacing or resetting the optional
  // later would leave them dangling.
  StreetBookingCommands &commands = *m_commands;
  context.AddCommand(
      kCmdStockOrderOnTheStreet, [&commands] { commands.OnStockOrderOnTheStreet(); },
      [&commands] { return commands.OnUpdateStockOrderOnTheStreet(); });
  context.AddCommand(
      kCmdOptionOrderOnTheStreet, [&commands] { commands.OnOptionOrderOnTheStreet(); },
      [&commands] { return commands.OnUpdateOptionOrderOnTheStreet(); });
  context.AddCommand(
      kCmdBondOrderOnTheStreet, [&commands] { commands.OnBondOrderOnTheStreet(); },
      [&commands] { return commands.OnUpdateBondOrderOnTheStreet(); });
  context.Provide<StreetBookingModule>(*this);
  context.Provide<StreetBookingCommands>(*m_commands);
}

} // namespace qel
