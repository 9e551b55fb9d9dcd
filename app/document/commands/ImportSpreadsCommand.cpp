/*
 * Runs the import window for option spreads behind the credit-server gate. Connect supplies the
 * callbacks from the station, the credit-server state and the command state, and both the menu
 * state and the handler look the window up anew at each call. The menu state ignores the credit
 * server, so a refusal is reported when the command is run.
 */
#include "app/document/commands/ImportSpreadsCommand.h"

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/foundation/DocAccess.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {

bool ImportSpreadsCommand::OnUpdateImportOptionSpreads() {
  if (m_reads.noOptionsTrader && m_reads.noOptionsTrader())
    return false;
  return FindWindowView<ImportOptionSpreadsWindow>(m_reads.windows ? m_reads.windows() : nullptr) != nullptr;
}

// The options restriction is not asked again here: it only greys the menu item, and a direct call
// still runs the window. A missing window returns false without a message, before the gate is
// looked at.
bool ImportSpreadsCommand::OnImportOptionSpreads() {
  auto *window = FindWindowView<ImportOptionSpreadsWindow>(m_reads.windows ? m_reads.windows() : nullptr);
  if (!window)
    return false;
  const bool houseDesk = m_reads.houseDesk && m_reads.houseDesk();
  // An in-house desk passes without the server being asked. Unset callbacks count as no house desk
  // and server down, which refuses.
  if (!houseDesk && !(m_reads.creditServerUp && m_reads.creditServerUp())) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down(kRefusedText);
    return false;
  }
  window->RunImportOptionSpreads();
  return true;
}

ModuleDeclaration ImportSpreadsModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState, DocumentCommandState>(),
          .optional = {},
          .offers = Interfaces<ImportSpreadsModule, ImportSpreadsCommand>()};
}

void ImportSpreadsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *credit = context.Find<CreditServerState>();
  DocumentCommandState *commandState = context.Find<DocumentCommandState>();
  if (!station || !credit || !commandState) {
    BugOutLog(1, "BarDoc.cpp", __LINE__, "ImportSpreadsModule::Connect() a module it needs is missing");
    return;
  }
  // Must precede the registrations below, which dereference m_command.
  m_command.emplace(
      ImportSpreadsReads{.noOptionsTrader = [commandState] { return commandState->EnableState().noOptionsTrader; },
                         .houseDesk = [station] { return IsHouseDeskBranch(station->Branch()); },
                         .creditServerUp = [credit] { return credit->IsTarv6Available(); },
                         .reportTarv6Down = [credit](const std::string &text) { credit->ReportTarv6Down(text); },
                         .windows = [station] { return station->Ports().windows; }});
  context.AddCommand(
      kCmdImportOptionSpreads, [this] { m_command->OnImportOptionSpreads(); },
      [this] { return m_command->OnUpdateImportOptionSpreads(); });
  context.Provide<ImportSpreadsModule>(*this);
  context.Provide<ImportSpreadsCommand>(*m_command);
}

} // namespace qel
