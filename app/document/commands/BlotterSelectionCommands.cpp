/*
 * Serves the commands on the orders selected in the blotter from one table, whose rows pair an id
 * with its label, enable rule, refusal text and need for a selection. The module's Connect binds
 * the reads to the document's ports and services, then registers a run and an enable callback for
 * each row. Run repeats the enable test, checks the selection, passes the credit-server gate and
 * only then acts, by opening a dialog or calling one blotter verb. Ports and settings are read
 * again on each call, so no state is kept here between an enable test and a run.
 */
#include "app/document/commands/BlotterSelectionCommands.h"

#include <algorithm>
#include <utility>

#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/foundation/SettingsTable.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/allocations/AllocationStoreSource.h"
#include "app/tools/allocations/Allocations.h"
#include "libdov/log/BugOut.h"

namespace qel {
namespace {

// Whether the trader may change an order's customer; read at each test, and
// written back as read so that the default stands in the file from the first
// test on.
constexpr NumberSettingRow kAllowChangeCustomerRow =
    NumberRow("Input", "AllowChangeCustomer", "1", std::numeric_limits<int32_t>::min(),
              std::numeric_limits<int32_t>::max(), WriteBack::kValue);

constexpr const char *kSelectionCommandsSource = "BarDoc.cpp";

using SelectionEnable = BlotterSelectionCommands::Enable;
using SelectionCommands = BlotterSelectionCommands;

// The dialog each command runs; nullopt for a blotter verb.
std::optional<DocumentDialog> DialogOf(int id) {
  // This switch also decides how IsEnabled and Act treat an id. A dialog command without a case
  // here would count as a blotter verb, and Act would then drop it in its default branch.
  switch (id) {
  case kCmdAllocationManager:
    return DocumentDialog::kAllocationManager;
  case kCmdImportBatchAllocation:
    return DocumentDialog::kAllocationImport;
  case kCmdImportOrders:
    return DocumentDialog::kImportOrder;
  case kCmdImportCrossOrders:
    return DocumentDialog::kImportCross;
  default:
    return std::nullopt;
  }
}

} // namespace

const std::vector<BlotterSelectionCommands::Command> &BlotterSelectionCommands::Table() {
  // Built once on first use and never changed, so the pointers Find hands out stay valid. Connect
  // registers the commands in this order.
  static const std::vector<Command> table = {
      {kCmdAllocateOrders, "Allocate &Orders...", SelectionEnable::kAlways, SelectionCommands::kAllocationRefused,
       false},
      {kCmdAllocationManager, "Allocation &Manager...", SelectionEnable::kAllocationStore, nullptr, false},
      {kCmdImportBatchAllocation, "Import &Batch Allocation...", SelectionEnable::kAlways,
       SelectionCommands::kAllocationRefused, false},
      {kCmdChangeAccount, "&Change Account...", SelectionEnable::kChangeAccount,
       SelectionCommands::kChangeAccountRefused, true},
      {kCmdFillOrderOnTheStreet, "Fi&ll Order on the Street...", SelectionEnable::kStreetFill, nullptr, true},
      {kCmdBustOrderOnTheStreet, "&Bust Order on the Street...", SelectionEnable::kStreetBust, nullptr, true},
      {kCmdOrderDetails, "Order &Details...", SelectionEnable::kSelection, nullptr, true},
      {kCmdCancelReplaceChain, "Cancel Replace C&hain...", SelectionEnable::kReplaceChain, nullptr, true},
      {kCmdApplyShortLocateCode, "&Apply Short Locate Code...", SelectionEnable::kShortLocate, nullptr, true},
      {kCmdMarkOrder, "Mark Order", SelectionEnable::kAlways, nullptr, true},
      {kCmdMoveOrder, "&Move an order to the other window", SelectionEnable::kActiveSelection, nullptr, true},
      {kCmdLaunchPointNClick, "Launch PNC...", SelectionEnable::kAlways, SelectionCommands::kOrderRefused, true},
      {kCmdLaunchOptionPointNClickLite, "Launch Option PNC Lite...", SelectionEnable::kAlways,
       SelectionCommands::kOrderRefused, true},
      {kCmdLaunchStockOrderBar, "Launch Stock Order Bar...", SelectionEnable::kAlways, SelectionCommands::kOrderRefused,
       true},
      {kCmdMakeSpread, "Make Spread...", SelectionEnable::kAlways, nullptr, true},
      {kCmdImportOrders, "I&mport Orders from Excel...", SelectionEnable::kNotOptionsOnly,
       SelectionCommands::kImportRefused, false},
      {kCmdImportCrossOrders, "Import Stock &Cross Orders from Excel...", SelectionEnable::kAlways,
       SelectionCommands::kImportRefused, false},
  };
  return table;
}

// Null for an unknown id, which IsEnabled answers with false and Run with no action. The first
// match wins, so a second row with the same id would never be reached.
const BlotterSelectionCommands::Command *BlotterSelectionCommands::Find(int id) {
  const std::vector<Command> &table = Table();
  const auto found = std::find_if(table.begin(), table.end(), [id](const Command &c) { return c.id == id; });
  return found == table.end() ? nullptr : &*found;
}

// The row's limits span all of int32_t, so a number such as 2 is within range here; IsEnabled
// still greys the item for it, because it asks for exactly 1.
std::optional<int> BlotterSelectionCommands::ReadAllowChangeCustomer() {
  return ReadCheckedSetting(kAllowChangeCustomerRow);
}

// Counts rows whichever view is active; rules that also need the blotter in front test
// isActiveView separately.
bool BlotterSelectionCommands::HasSelection(OrderBlotter &blotter) { return blotter.GetSelection().selectedRows > 0; }

// Also false for a blotter verb, since DialogOf gives nullopt there. Callers must therefore ask
// DialogOf first, or each verb would look like a dialog without a slot.
bool BlotterSelectionCommands::HasDialog(int id) const {
  const std::optional<DocumentDialog> dialog = DialogOf(id);
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  return dialog && windows && windows->HasKind(DialogKind(*dialog));
}

bool BlotterSelectionCommands::IsEnabled(int id) {
  const Command *command = Find(id);
  if (!command)
    return false;
  // Comes before the enable rule, so an import whose rule is kAlways still greys when its slot is
  // empty.
  if (DialogOf(id))
    if (!HasDialog(id))
      return false;
  // May stay null for a dialog command, which can be enabled without a blotter.
  OrderBlotter *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  // The blotter's verbs need the blotter.
  if (!DialogOf(id) && !blotter)
    return false;
  // Both lambdas give false for a null blotter. In the cases below they stand left of the && so
  // that blotter-> is reached only with a blotter present.
  auto active = [&] { return blotter && blotter->GetSelection().isActiveView; };
  auto selection = [&] { return blotter && HasSelection(*blotter); };
  switch (command->enable) {
  case SelectionEnable::kAlways:
    return true;
  case SelectionEnable::kAllocationStore:
    // An unset read greys the item here, whereas an unset allowChangeCustomer counts as 1 and an
    // unset optionsOnly as false, both of which allow the command.
    return m_reads.anyAllocation && m_reads.anyAllocation();
  case SelectionEnable::kChangeAccount: {
    // The setting is read (and written back) on every test, even when the
    // blotter alone would grey the item.
    const std::optional<int> allow =
        m_reads.allowChangeCustomer ? m_reads.allowChangeCustomer() : std::optional<int>{1};
    // An empty optional compares unequal to 1, so an unreadable setting greys the item just as 0
    // does.
    return active() && selection() && allow == 1;
  }
  case SelectionEnable::kStreetFill:
    return active() && selection() && blotter->IsSelectionAllManual() && blotter->IsSelectionAllOpen();
  case SelectionEnable::kStreetBust:
    return active() && selection() && blotter->IsSelectionAllManual() && blotter->IsSelectionAllExecuted();
  case SelectionEnable::kSelection:
    return selection();
  case SelectionEnable::kReplaceChain:
    return selection() && blotter->IsSelectionAllInChain();
  case SelectionEnable::kShortLocate:
    return selection() && blotter->IsSelectionAllParent() && blotter->IsSelectionAllShortSale();
  case SelectionEnable::kActiveSelection:
    return active() && selection();
  case SelectionEnable::kNotOptionsOnly:
    return !(m_reads.optionsOnly && m_reads.optionsOnly());
  }
  // Reached only by an Enable value without a case above; such a command stays grey.
  return false;
}

// True means go ahead. A row without refusal text passes without asking for the server state; for
// the others an unset tarv6Available counts as down.
bool BlotterSelectionCommands::Gate(const Command &command) {
  if (!command.refusal || (m_reads.tarv6Available && m_reads.tarv6Available()))
    return true;
  // The reporter is optional, but the command is refused with or without it.
  if (m_reads.reportTarv6Down)
    m_reads.reportTarv6Down(command.refusal);
  return false;
}

void BlotterSelectionCommands::Run(int id) {
  const Command *command = Find(id);
  // The enable test is repeated because a command can arrive by its accelerator, without the menu
  // having greyed it.
  if (!command || !IsEnabled(id))
    return;
  OrderBlotter *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  // Checked before the gate: with nothing selected there is nothing to
  // refuse either.
  if (command->needsSelection && !(blotter && HasSelection(*blotter)))
    return;
  // Last check before acting, because it reports to the user: a command stopped earlier must not
  // produce a refusal.
  if (!Gate(*command))
    return;
  Act(id, blotter, m_reads.windows ? m_reads.windows() : nullptr);
}

// Expects Run's checks to have passed and tests only for the null pointers that would break its
// own calls.
void BlotterSelectionCommands::Act(int id, OrderBlotter *blotter, DocumentWindows *windows) {
  if (DialogOf(id)) {
    if (!windows)
      return;
    // The dereference holds because DialogOf depends on the id alone and was non-empty for it just
    // above.
    windows->Open(PlainDialogKind(*DialogOf(id)));
    return;
  }
  if (!blotter)
    return;
  switch (id) {
  case kCmdAllocateOrders:
    blotter->AllocateSelectedOrders();
    return;
  case kCmdChangeAccount:
    blotter->ChangeCustomerOnSelectedOrders(nullptr, nullptr);
    return;
  case kCmdFillOrderOnTheStreet:
    blotter->FillSelectedOrdersOnTheStreet();
    return;
  case kCmdBustOrderOnTheStreet:
    blotter->BustSelectedOrdersOnTheStreet();
    return;
  case kCmdOrderDetails:
    blotter->ShowSelectedOrderDetails();
    return;
  case kCmdCancelReplaceChain:
    blotter->ShowCancelReplaceChain();
    return;
  case kCmdApplyShortLocateCode:
    blotter->ApplyShortLocateCodeToSelectedOrders();
    return;
  case kCmdMarkOrder:
    blotter->MarkSelectedOrders();
    return;
  case kCmdMoveOrder:
    blotter->MoveSelectedOrders();
    return;
  case kCmdLaunchPointNClick:
    blotter->LaunchPointNClickForSelection();
    return;
  case kCmdLaunchOptionPointNClickLite:
    blotter->LaunchOptionPointNClickLiteForSelection();
    return;
  case kCmdLaunchStockOrderBar:
    blotter->LaunchStockOrderBarForSelection();
    return;
  case kCmdMakeSpread:
    blotter->MakeSpreadOfSelectedOrders();
    return;
  default:
    // A table row without a case here would show in the menu and do nothing.
    return;
  }
}

ModuleDeclaration BlotterSelectionCommandsModule::Declare() const {
  return {.needs =
              Interfaces<StationRole, OrderCommands, CreditServerState, DocumentCommandState, AllocationStoreSource>(),
          .optional = {},
          .offers = Interfaces<BlotterSelectionCommandsModule>()};
}

void BlotterSelectionCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  OrderCommands *commands = context.Find<OrderCommands>();
  CreditServerState *services = context.Find<CreditServerState>();
  DocumentCommandState *commandState = context.Find<DocumentCommandState>();
  AllocationStoreSource *allocations = context.Find<AllocationStoreSource>();
  // The allocation source is left out of this test: without it only the allocation manager greys.
  // If one of the four is missing, nothing is registered or provided and Commands() stays null.
  if (!station || !commands || !services || !commandState) {
    BugOutLog(1, kSelectionCommandsSource, __LINE__,
              "BlotterSelectionCommandsModule::Connect() a module it needs is missing");
    return;
  }
  OrderCommands &orders = *commands;
  // The closures keep pointers and a reference to the modules found above, so those must outlive
  // m_commands. The ports themselves are fetched at each call, so a blotter or window port set
  // later is still seen.
  m_commands.emplace(BlotterSelectionReads{
      .tarv6Available = [services] { return services->IsTarv6Available(); },
      .reportTarv6Down = [services](const std::string &text) { services->ReportTarv6Down(text); },
      .blotter = [&orders] { return orders.Ports().blotter; },
      .windows = [station] { return station->Ports().windows; },
      .optionsOnly = [commandState] { return commandState->EnableState().optionsOnly; },
      .anyAllocation =
          [allocations] {
            // Asked at each test, since the store may be absent; one entry in either list is
            // enough to enable the manager.
            CAllocations *store = allocations ? allocations->Store() : nullptr;
            return store && (!store->TextAllocations().empty() || !store->TypeXAllocations().empty());
          },
      .allowChangeCustomer = [] { return BlotterSelectionCommands::ReadAllowChangeCustomer(); }});
  for (const BlotterSelectionCommands::Command &command : BlotterSelectionCommands::Table()) {
    const int id = command.id;
    // Captures this and dereferences m_commands unchecked, so the emplace must come first and the
    // module must stay at its address while the commands are registered.
    context.AddCommand(
        id, [this, id] { m_commands->Run(id); }, [this, id] { return m_commands->IsEnabled(id); });
  }
  context.Provide<BlotterSelectionCommandsModule>(*this);
}

} // namespace qel
