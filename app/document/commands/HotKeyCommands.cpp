/*
 * Opens the hot-key window on command, or brings the one already showing to the top. The module's
 * Connect binds the command to the station and the credit-server state through small callbacks,
 * then registers its handler and its menu state. Menu state depends on the window slot alone; the
 * credit-server gate is applied when the command runs, so a refused trader gets a message instead
 * of a greyed item.
 */
#include "app/document/commands/HotKeyCommands.h"

#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

constexpr const char *kHotKeyCommandSource = "BarDoc.cpp";

} // namespace

DocumentWindows *HotKeyOrderCommand::Windows() const { return m_reads.windows ? m_reads.windows() : nullptr; }

bool HotKeyOrderCommand::IsEnabled() const {
  const DocumentWindows *windows = Windows();
  return windows && windows->HasKind(DialogKind(DocumentDialog::kHotKeyOrder));
}

void HotKeyOrderCommand::OnHotKeyOrder() {
  if (!IsEnabled())
    return;
  // A callback that is not set counts as the server being down, so the gate stays shut. It comes
  // before the title check, so an open window is not brought forward either.
  if (!(m_reads.tarv6Available && m_reads.tarv6Available())) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down(kRefused);
    return;
  }
  DocumentWindows &windows = *Windows();
  // A hidden window, or one that could not be raised, falls through to Open.
  if (windows.IsTitleVisible(kWindowTitle) && windows.BringToTopByTitle(kWindowTitle))
    return;
  if (!windows.Open(kHotKeyOrderKind).opened)
    BugOutLog(1, kHotKeyCommandSource, __LINE__, "CBarDoc::OnHotKeyOrder() the hot-key window could not be opened");
}

ModuleDeclaration HotKeyOrderCommandModule::Declare() const {
  return {.needs = Interfaces<StationRole, CreditServerState>(),
          .optional = {},
          .offers = Interfaces<HotKeyOrderCommandModule>()};
}

void HotKeyOrderCommandModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  CreditServerState *services = context.Find<CreditServerState>();
  // With nothing registered, Command() stays null.
  if (!station || !services) {
    BugOutLog(1, kHotKeyCommandSource, __LINE__, "HotKeyOrderCommandModule::Connect() a module it needs is missing");
    return;
  }
  // Filled before AddCommand, whose handlers dereference m_command unchecked.
  m_command.emplace(HotKeyOrderCommandReads{
      .tarv6Available = [services] { return services->IsTarv6Available(); },
      .reportTarv6Down = [services](const std::string &text) { services->ReportTarv6Down(text); },
      .windows = [station] { return station->Ports().windows; }});
  context.AddCommand(
      kCmdHotKeyOrder, [this] { m_command->OnHotKeyOrder(); }, [this] { return m_command->IsEnabled(); });
  context.Provide<HotKeyOrderCommandModule>(*this);
}

} // namespace qel
