/*
 * Runs the strategy menu commands on the blotter's orders and keeps the map of parent orders the
 * user has named as drivers. A static table gives each command its menu, enable rule, refusal
 * text, verb and argument; IsEnabled and Run both look a command up there, so menu state and
 * behaviour come from one row. Run handles the manager dialog and the pause of all strategies
 * itself, then acts either on the selected rows or on the orders of the selected lists. The apply
 * verbs pass a gate and a template dialog before they reach the blotter. Connect shares the driver
 * map through callbacks, and TearDown takes those callbacks back.
 */
#include "app/document/commands/StrategyCommands.h"

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "app/blotter/document/BlotterDriverOrders.h"
#include "app/document/DocumentPorts.h"
#include "app/document/DocumentServices.h"
#include "app/document/DocumentWindows.h"
#include "app/foundation/DocumentRoles.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/DotOrder.h"
#include "app/orders/MasterOrder.h"
#include "app/orders/transmission/OrderCommandPorts.h"
#include "app/orders/transmission/OrderCommands.h"
#include "app/orders/transmission/OrderEntryDialogs.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/tools/strategy/StrategiesModule.h"
#include "app/tools/strategy/StrategyManager.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kStrategyCommandsSource = "BarDoc.cpp";
// A security without a round lot trades in lots of 100.
constexpr int32_t kDefaultLot = 100;
// Fills the quantity or percent argument that a command does not use; a plain apply passes it for
// both.
constexpr int32_t kNotPartial = -1;

using StrategyMenu = StrategyCommands::Menu;
using StrategyEnable = StrategyCommands::Enable;
using StrategyVerb = StrategyCommands::Verb;

// Applies the template the user chose (with the driver, if any) to orders
// (null: the selection); no choice, nothing applied.
void ApplyChoice(OrderBlotter &blotter, const std::optional<StrategyApplyChoice> &choice, bool run,
                 const OrderBlotter::OrderSet *orders, int32_t quantity, int32_t percent) {
  if (!choice)
    return;
  // The pointer leads into the caller's choice, which may be a temporary, so it is good only for
  // the duration of the call below.
  const std::string *driver = choice->driver ? &*choice->driver : nullptr;
  blotter.ApplyStrategyToSelectedOrders(choice->strategyTemplate, run, orders, driver, quantity, percent);
}

} // namespace

// The first parent under a name wins: assigning the same name again leaves the stored pointer as
// it was and returns false. To replace an entry, remove it first. The map stores the bare pointer
// and does not own the order.
bool DriverOrderMap::Assign(const std::string &name, MasterOrder *parent) {
  return m_orders.emplace(name, parent).second;
}

// Works by name alone, so the parent order need not exist any more; false means there was no such
// entry.
bool DriverOrderMap::Remove(const std::string &name) { return m_orders.erase(name) != 0; }

// Null means that no driver has this name. Callers get the pointer exactly as it was assigned, so
// an entry should not outlast its order.
MasterOrder *DriverOrderMap::Find(const std::string &name) const {
  const auto found = m_orders.find(name);
  return found == m_orders.end() ? nullptr : found->second;
}

// Returns copies, so a list handed to a dialog does not change if drivers are assigned or removed
// meanwhile.
std::vector<std::string> DriverOrderMap::Names() const {
  std::vector<std::string> names;
  names.reserve(m_orders.size());
  for (const auto &entry : m_orders)
    names.push_back(entry.first);
  return names;
}

// Built once on first use and then unchanged, which is why Find may hand out pointers to rows and
// Connect may walk it by reference. A row needs a unique id, because Find stops at the first
// match.
const std::vector<StrategyCommands::Command> &StrategyCommands::Table() {
  // The last number is read by the verb. For the apply verbs and kSetState, 1 means run and 0
  // means pause. For kReset, 1 also marks the strategy complete; for kRemove, 1 also cancels open
  // orders; for kManualChild, 1 sends on the street. A null refusal text means that Gate lets the
  // command through unasked. List rows are marked kAlways because RunOnListOrders itself stops
  // when the lists hold no orders.
  static const std::vector<Command> table = {
      {kCmdStrategyManager, "Strategy &Manager...", StrategyMenu::kMain, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kManagerDialog, 0},
      {kCmdPauseAllStrategies, "&Pause All Strategies", StrategyMenu::kMain, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kPauseAll, 0},
      {kCmdStrategyCommentary, "Strategy &Commentary...", StrategyMenu::kMain, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kCommentary, 0},
      {kCmdStrategyAnalysis, "Strategy &Analysis...", StrategyMenu::kMain, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kAnalysis, 0},
      {kCmdApplyExecuteStrategy, "Apply && Execute Strategy...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsReady, kStrategyRefused, StrategyVerb::kApply, 1},
      {kCmdApplyPauseStrategy, "Apply && Pause Strategy...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsReady, kStrategyRefused, StrategyVerb::kApply, 0},
      {kCmdApplyExecutePartialQuantity, "Apply && Execute Strategy for Partial Quantity...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsReady, kStrategyRefused, StrategyVerb::kApplyPartialQuantity, 1},
      {kCmdApplyPausePartialQuantity, "Apply && Pause Strategy for Partial Quantity...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsReady, kStrategyRefused, StrategyVerb::kApplyPartialQuantity, 0},
      {kCmdApplyExecutePartialPercent, "Apply && Execute Strategy for Partial Percent...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsReady, kStrategyRefused, StrategyVerb::kApplyPartialPercent, 1},
      {kCmdApplyPausePartialPercent, "Apply && Pause Strategy for Partial Percent...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsReady, kStrategyRefused, StrategyVerb::kApplyPartialPercent, 0},
      {kCmdExecuteStrategy, "Execute Strategy", StrategyMenu::kParentRows, StrategyEnable::kParentRowsWithStrategy,
       nullptr, StrategyVerb::kSetState, 1},
      {kCmdPauseStrategy, "Pause Strategy", StrategyMenu::kParentRows, StrategyEnable::kParentRowsWithStrategy, nullptr,
       StrategyVerb::kSetState, 0},
      {kCmdCancelOpenOrders, "Cancel Open Orders", StrategyMenu::kParentRows, StrategyEnable::kParentRowsNotAllRunning,
       nullptr, StrategyVerb::kReset, 0},
      {kCmdCancelAndRemoveStrategy, "Cancel Open Orders && Remove Strategy", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsWithStrategy, nullptr, StrategyVerb::kRemove, 1},
      {kCmdCancelAndMarkComplete, "Cancel Open Orders && Mark Strategy Complete", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsWithStrategy, nullptr, StrategyVerb::kReset, 1},
      {kCmdCancelAndPauseStrategy, "Cancel Open Orders && Pause Strategy", StrategyMenu::kParentRows,
       StrategyEnable::kParentRowsWithStrategy, nullptr, StrategyVerb::kPauseThenReset, 0},
      {kCmdAdjustStrategy, "Adjust Strategy...", StrategyMenu::kParentRows, StrategyEnable::kParentRowsWithStrategy,
       nullptr, StrategyVerb::kAdjust, 0},
      {kCmdRemoveStrategy, "Remove Strategy", StrategyMenu::kParentRows, StrategyEnable::kParentRowsWithStrategy,
       nullptr, StrategyVerb::kRemove, 0},
      {kCmdSendManualChild, "Send Manual Child Order...", StrategyMenu::kParentRows, StrategyEnable::kParentRows,
       kOrderRefused, StrategyVerb::kManualChild, 0},
      {kCmdSendManualChildOnStreet, "Send Manual Child Order on the Street...", StrategyMenu::kParentRows,
       StrategyEnable::kParentRows, kOrderRefused, StrategyVerb::kManualChild, 1},
      {kCmdAssignAsDriver, "Assign as Driver...", StrategyMenu::kParentRows, StrategyEnable::kParentRows, nullptr,
       StrategyVerb::kAssignDriver, 0},
      {kCmdRemoveAsDriver, "Remove as Driver...", StrategyMenu::kParentRows, StrategyEnable::kParentRows, nullptr,
       StrategyVerb::kRemoveDriver, 0},
      {kCmdListApplyExecuteStrategy, "Apply && Execute Strategy...", StrategyMenu::kListRows, StrategyEnable::kAlways,
       kStrategyRefused, StrategyVerb::kApply, 1},
      {kCmdListApplyPauseStrategy, "Apply && Pause Strategy...", StrategyMenu::kListRows, StrategyEnable::kAlways,
       kStrategyRefused, StrategyVerb::kApply, 0},
      {kCmdListExecuteStrategy, "Execute Strategy", StrategyMenu::kListRows, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kSetState, 1},
      {kCmdListPauseStrategy, "Pause Strategy", StrategyMenu::kListRows, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kSetState, 0},
      {kCmdListCancelOpenOrders, "Cancel Open Orders", StrategyMenu::kListRows, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kReset, 0},
      {kCmdListCancelAndRemoveStrategy, "Cancel Open Orders && Remove Strategy", StrategyMenu::kListRows,
       StrategyEnable::kAlways, nullptr, StrategyVerb::kRemove, 1},
      {kCmdListCancelAndMarkComplete, "Cancel Open Orders  && Mark Strategy Complete", StrategyMenu::kListRows,
       StrategyEnable::kAlways, nullptr, StrategyVerb::kReset, 1},
      {kCmdListCancelAndPauseStrategy, "Cancel Open Orders && Pause Strategy", StrategyMenu::kListRows,
       StrategyEnable::kAlways, nullptr, StrategyVerb::kPauseThenReset, 0},
      {kCmdListRemoveStrategy, "Remove Strategy", StrategyMenu::kListRows, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kRemove, 0},
      {kCmdListSendManualChild, "Send Manual Child Order...", StrategyMenu::kListRows, StrategyEnable::kAlways, nullptr,
       StrategyVerb::kManualChild, 0},
      {kCmdListSendManualChildOnStreet, "Send Manual Child Order on the Street...", StrategyMenu::kListRows,
       StrategyEnable::kAlways, nullptr, StrategyVerb::kManualChild, 1},
  };
  return table;
}

const StrategyCommands::Command *StrategyCommands::Find(int id) {
  const std::vector<Command> &table = Table();
  // A linear search is enough for a table this small; an unknown id gives null, which IsEnabled
  // and Run treat as "do nothing".
  const auto found = std::find_if(table.begin(), table.end(), [id](const Command &c) { return c.id == id; });
  return found == table.end() ? nullptr : &*found;
}

// Asks whether the frame could open the dialog, without opening it. A missing window port counts
// as no.
bool StrategyCommands::HasDialog(DocumentDialog dialog) const {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  return windows && windows->HasKind(DialogKind(dialog));
}

// The row count is tested first, so an empty selection does not qualify whatever the all-parent
// test would say about it.
bool StrategyCommands::ParentRows(OrderBlotter &blotter) {
  return blotter.GetSelection().selectedRows > 0 && blotter.IsSelectionAllParent();
}

// The checks run from the least to the most demanding: known command, dialog present, then the
// blotter and its selection. The order matters for kPauseAll, which must be answered before the
// blotter is asked for, as it works without one.
bool StrategyCommands::IsEnabled(int id) {
  const Command *command = Find(id);
  if (!command)
    return false;
  // A command whose dialog the frame does not have stays greyed.
  if (command->verb == StrategyVerb::kManagerDialog)
    return HasDialog(DocumentDialog::kStrategyManager);
  // All three apply verbs end in the template dialog, so they are greyed together when the frame
  // lacks it.
  const bool applies = command->verb == StrategyVerb::kApply || command->verb == StrategyVerb::kApplyPartialQuantity ||
                       command->verb == StrategyVerb::kApplyPartialPercent;
  if (applies && !HasDialog(DocumentDialog::kStrategyTemplateApply))
    return false;
  if (command->verb == StrategyVerb::kPauseAll)
    return true;
  OrderBlotter *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  // Every other verb is the blotter's.
  if (!blotter)
    return false;
  // Even kAlways gets here only with a blotter present. The other rules all start from ParentRows,
  // so the blotter's strategy questions are not asked for an empty or mixed selection. The null
  // argument stands for the current selection.
  switch (command->enable) {
  case StrategyEnable::kAlways:
    return true;
  case StrategyEnable::kParentRows:
    return ParentRows(*blotter);
  case StrategyEnable::kParentRowsReady:
    return ParentRows(*blotter) && blotter->CanApplyStrategy(nullptr);
  case StrategyEnable::kParentRowsWithStrategy:
    return ParentRows(*blotter) && blotter->AllOrdersHaveStrategy(nullptr);
  // This rule is negated: the command is offered as long as the blotter does not report every
  // selected strategy as running.
  case StrategyEnable::kParentRowsNotAllRunning:
    return ParentRows(*blotter) && !blotter->AllStrategiesRunning(nullptr);
  }
  return false;
}

// Commands with a refusal text need the service to be available. A missing availability callback
// counts as down, so such a command is refused, and the user is told through the report callback
// with the row's own text.
bool StrategyCommands::Gate(const Command &command) {
  if (!command.refusal || (m_reads.tarv6Available && m_reads.tarv6Available()))
    return true;
  if (m_reads.reportTarv6Down)
    m_reads.reportTarv6Down(command.refusal);
  return false;
}

// The text is logged before the box is shown, so it is on record even when there is no notifier to
// show it.
void StrategyCommands::ErrorBox(const std::string &text) {
  BugOutLog(1, kStrategyCommandsSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", text.c_str());
  if (UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr)
    notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// An empty result covers every way of not applying: no dialog in the frame, a dialog that did not
// open, a cancel, no template, or an unknown driver. ApplyChoice does nothing with it, so callers
// can pass it straight on.
std::optional<StrategyApplyChoice> StrategyCommands::ChooseTemplate() {
  DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr;
  if (!windows || !windows->HasKind(kStrategyTemplateApplyKind.text))
    return std::nullopt;
  // The dialog is given the driver names as they stand now; the answer is compared with the live
  // map afterwards.
  const auto result = windows->Open(kStrategyTemplateApplyKind, m_drivers.Names());
  if (!result.opened)
    return std::nullopt;
  StrategyApplyChoice choice = result.output;
  if (!choice.ok || !choice.strategyTemplate)
    return std::nullopt;
  // Only a driver the dialog was offered is passed on; a list or basket is
  // found by its key when the strategy starts.
  if (choice.driver && !choice.tracksCollection && !m_drivers.Contains(*choice.driver)) {
    // The whole choice is refused here. Dropping just the driver would start the strategy without
    // the driver the user picked.
    BugOutLog(1, kStrategyCommandsSource, __LINE__, "CBarDoc strategy apply: driver '%s' is not a driver order",
              choice.driver->c_str());
    return std::nullopt;
  }
  return choice;
}

// Returns the typed text and not a number, because the limits are only passed to the prompt; each
// caller parses the text and checks its range. A cancel and an empty entry both come back as no
// value.
std::optional<std::string> StrategyCommands::AskNumber(const char *prompt, double maximum, int step) {
  OrderEntryDialogs *dialogs = m_reads.dialogs ? m_reads.dialogs() : nullptr;
  if (!dialogs)
    return std::nullopt;
  UserNumberResult typed = dialogs->RunUserNumberInput(kPromptTitle, prompt, "", maximum, step);
  if (!typed.Ok() || typed.text.empty())
    return std::nullopt;
  return typed.text;
}

void StrategyCommands::Run(int id) {
  const Command *command = Find(id);
  // The enable rule is checked again at run time, since the selection or the blotter may have
  // changed after the menu was drawn.
  if (!command || !IsEnabled(id))
    return;
  // These two verbs are settled before a blotter is required; all others go on to the code below.
  switch (command->verb) {
  case StrategyVerb::kManagerDialog:
    if (DocumentWindows *windows = m_reads.windows ? m_reads.windows() : nullptr)
      windows->Open(kStrategyManagerKind);
    return;
  case StrategyVerb::kPauseAll: {
    // A missing callback and a missing strategy manager are logged alike.
    if (!(m_reads.pauseAllRunningStrategies && m_reads.pauseAllRunningStrategies()))
      BugOutLog(2, kStrategyCommandsSource, __LINE__, "CBarDoc pause all strategies: no strategy manager");
    // The blotter is repainted whether or not anything was paused, and its absence does not stop
    // the pause.
    if (OrderBlotter *blotter = m_reads.blotter ? m_reads.blotter() : nullptr)
      blotter->Invalidate(true);
    return;
  }
  default:
    break;
  }
  OrderBlotter *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  if (!blotter)
    return;
  // The row's menu decides where the orders come from. Main menu rows such as commentary and
  // analysis take the selection path too.
  if (command->menu == StrategyMenu::kListRows)
    RunOnListOrders(*command, *blotter);
  else
    RunOnSelection(*command, *blotter);
}

// Passes null as the order set throughout, which the blotter calls take as the current selection.
void StrategyCommands::RunOnSelection(const Command &command, OrderBlotter &blotter) {
  switch (command.verb) {
  case StrategyVerb::kCommentary:
    blotter.ShowStrategyCommentary();
    return;
  case StrategyVerb::kAnalysis:
    blotter.ShowStrategyAnalysis();
    return;
  case StrategyVerb::kApply: {
    // The gate comes before the dialog, so the user is not asked to pick a template for a command
    // that would then be refused.
    if (!Gate(command))
      return;
    ApplyChoice(blotter, ChooseTemplate(), command.arg != 0, nullptr, kNotPartial, kNotPartial);
    return;
  }
  case StrategyVerb::kApplyPartialQuantity:
    ApplyPartialQuantity(command, blotter);
    return;
  case StrategyVerb::kApplyPartialPercent:
    ApplyPartialPercent(command, blotter);
    return;
  case StrategyVerb::kSetState:
    blotter.SetStateOfStrategyOnSelectedOrders(command.arg != 0, nullptr);
    return;
  case StrategyVerb::kReset:
    blotter.ResetStrategyOnSelectedOrders(command.arg != 0, nullptr);
    return;
  case StrategyVerb::kRemove:
    blotter.RemoveStrategyFromSelectedOrders(command.arg != 0, nullptr);
    return;
  case StrategyVerb::kPauseThenReset:
    // The pause comes first, so the reset meets strategies that have already been told to stop.
    // The false in the reset leaves out marking them complete, as for plain Cancel Open Orders.
    blotter.SetStateOfStrategyOnSelectedOrders(false, nullptr);
    blotter.ResetStrategyOnSelectedOrders(false, nullptr);
    return;
  case StrategyVerb::kAdjust:
    blotter.AdjustStrategyOnSelectedOrders(nullptr);
    return;
  case StrategyVerb::kManualChild:
    if (Gate(command))
      blotter.SendManualSlaveOnSelectedOrders(command.arg != 0, nullptr, 0);
    return;
  case StrategyVerb::kAssignDriver:
    // Several selected rows may share one parent; the repeats do no harm, because Assign keeps the
    // first entry. The two branches of the conditional must have the same type, hence the empty
    // vector when there is no callback.
    for (const SelectedParent &parent :
         m_reads.selectedParents ? m_reads.selectedParents() : std::vector<SelectedParent>{})
      if (parent.parent)
        m_drivers.Assign(parent.name, parent.parent);
    return;
  case StrategyVerb::kRemoveDriver:
    // The menu does not check that the selected parents are drivers, so a name missing from the
    // map is simply passed over.
    for (const SelectedParent &parent :
         m_reads.selectedParents ? m_reads.selectedParents() : std::vector<SelectedParent>{})
      if (parent.parent)
        m_drivers.Remove(parent.name);
    return;
  // The manager dialog and pause-all verbs do not get this far, because Run has already handled
  // them.
  default:
    return;
  }
}

// Gathers the orders once and hands the same set to each blotter call, so a pause followed by a
// reset covers the same orders both times.
void StrategyCommands::RunOnListOrders(const Command &command, OrderBlotter &blotter) {
  // A set, so an order reached through two selected lists is acted on once.
  std::set<DotOrder *> collected;
  blotter.GetOrdersOfSelectedLists(collected);
  // Null is removed before the emptiness test; otherwise a set holding only null would pass as
  // having orders.
  collected.erase(nullptr);
  // An early return matters here: a null set means the selection to the blotter, and an empty one
  // would still open the template dialog for nothing.
  if (collected.empty())
    return;
  const OrderBlotter::OrderSet orders(collected.begin(), collected.end());
  switch (command.verb) {
  case StrategyVerb::kApply: {
    if (!Gate(command))
      return;
    // Unlike the selection path, the orders are named explicitly, so what is selected when the
    // dialog closes has no bearing on which orders get the strategy.
    ApplyChoice(blotter, ChooseTemplate(), command.arg != 0, &orders, kNotPartial, kNotPartial);
    return;
  }
  case StrategyVerb::kSetState:
    blotter.SetStateOfStrategyOnSelectedOrders(command.arg != 0, &orders);
    return;
  case StrategyVerb::kReset:
    blotter.ResetStrategyOnSelectedOrders(command.arg != 0, &orders);
    return;
  case StrategyVerb::kRemove:
    blotter.RemoveStrategyFromSelectedOrders(command.arg != 0, &orders);
    return;
  case StrategyVerb::kPauseThenReset:
    blotter.SetStateOfStrategyOnSelectedOrders(false, &orders);
    blotter.ResetStrategyOnSelectedOrders(false, &orders);
    return;
  case StrategyVerb::kManualChild:
    // The list's child orders go without the credit-server gate, as the
    // list menu always sent them.
    blotter.SendManualSlaveOnSelectedOrders(command.arg != 0, &orders, 0);
    return;
  // The partial, adjust and driver verbs have no list rows in the table, so a new list row with
  // one of them would need a case here.
  default:
    return;
  }
}

// One quantity is applied to all selected parents, so its limit is the smallest amount any of them
// has free. With parents that have 500 free in lots of 100 and 300 free in lots of 10, the prompt
// allows up to 300 in steps of 10; 250 is accepted and 301 is refused.
void StrategyCommands::ApplyPartialQuantity(const Command &command, OrderBlotter &blotter) {
  if (!Gate(command))
    return;
  // Both start at the largest value, so the first parent's figures replace them whatever they are.
  int32_t smallestFree = std::numeric_limits<int32_t>::max();
  int32_t smallestLot = std::numeric_limits<int32_t>::max();
  for (const SelectedParent &parent :
       m_reads.selectedParents ? m_reads.selectedParents() : std::vector<SelectedParent>{}) {
    if (!parent.parent)
      continue;
    smallestFree = std::min(smallestFree, parent.available);
    // A lot size of 0 or less means unknown and counts as 100 here, so it cannot turn the prompt's
    // step into 0.
    smallestLot = std::min(smallestLot, parent.lotSize > 0 ? parent.lotSize : kDefaultLot);
  }
  // The lot serves only as the prompt's step; the check below looks at the range and not at
  // multiples of the lot.
  const std::optional<std::string> typed = AskNumber(kQuantityPrompt, smallestFree, smallestLot);
  if (!typed)
    return;
  // The prompt's spin keeps to 0..free, but the text is typed: a quantity
  // of none, or more than every parent has free, is no partial quantity.
  const dov::NumberOr<int32_t> quantity = dov::ReadInt32InRange(*typed, "Partial Quantity", 1, smallestFree);
  // A refused quantity is logged without a box, and the command ends before the template dialog
  // opens. The log text comes from the reader's own error, so it says why the entry failed.
  if (!quantity) {
    BugOutLog(1, kStrategyCommandsSource, __LINE__, "CBarDoc partial quantity refused: %s",
              quantity.error().Describe().c_str());
    return;
  }
  // The number is settled before the template is chosen. The percent slot is marked unused, so the
  // blotter sees one kind of partial amount.
  ApplyChoice(blotter, ChooseTemplate(), command.arg != 0, nullptr, *quantity, kNotPartial);
}

// Follows the same steps as the partial quantity, but the limits are fixed, so the selected
// parents need not be read.
void StrategyCommands::ApplyPartialPercent(const Command &command, OrderBlotter &blotter) {
  if (!Gate(command))
    return;
  const std::optional<std::string> typed = AskNumber(kPercentPrompt, 100, 1);
  if (!typed)
    return;
  // The typed text is checked again from 1 to 100: 0 and 101 are both refused, while 100 is
  // accepted and goes through as a percent, not as a plain apply.
  const dov::NumberOr<int32_t> percent = dov::ReadInt32InRange(*typed, "Partial Percent", 1, 100);
  if (!percent) {
    BugOutLog(2, kStrategyCommandsSource, __LINE__, "CBarDoc partial percent refused: %s",
              percent.error().Describe().c_str());
    // A bad percent is shown to the user as well as logged, which a bad quantity is not.
    ErrorBox(kPercentRefused);
    return;
  }
  ApplyChoice(blotter, ChooseTemplate(), command.arg != 0, nullptr, kNotPartial, *percent);
}

// The three offers match the three Provide calls in Connect; an interface added to one should be
// added to the other.
ModuleDeclaration StrategyCommandsModule::Declare() const {
  return {.needs = Interfaces<StationRole, SendRole, BlotterDriverOrders, OrderCommands, CreditServerState>(),
          .optional = {},
          .offers = Interfaces<StrategyCommandsModule, DriverOrderMap, DriverOrderNames>()};
}

// Builds the commands first, then registers, provides and hooks up, because each later step
// reaches into m_commands. On a missing module it returns early with none of that done.
// BlotterDriverOrders is not part of the check; it is looked up at the end and used if found.
void StrategyCommandsModule::Connect(ModuleContext &context) {
  StationRole *station = context.Find<StationRole>();
  SendRole *send = context.Find<SendRole>();
  OrderCommands *commands = context.Find<OrderCommands>();
  CreditServerState *services = context.Find<CreditServerState>();
  if (!station || !send || !commands || !services) {
    BugOutLog(1, kStrategyCommandsSource, __LINE__, "StrategyCommandsModule::Connect() a module it needs is missing");
    return;
  }
  OrderCommands &orders = *commands;
  // The reads below keep references to the order commands and this host, so both must outlive
  // m_commands.
  TransmissionHost &host = send->Host();
  // The blotter is asked for on every call and not stored, so commands work with whichever blotter
  // is open at the time.
  auto blotter = [&orders] { return orders.Ports().blotter; };
  m_commands.emplace(
      StrategyCommandReads{.tarv6Available = [services] { return services->IsTarv6Available(); },
                           .reportTarv6Down = [services](const std::string &text) { services->ReportTarv6Down(text); },
                           .blotter = blotter,
                           .windows = [station] { return station->Ports().windows; },
                           .dialogs = [&host] { return host.GetOrderEntryDialogs(); },
                           .notifier = [station] { return station->Ports().notifier; },
                           .selectedParents =
                               [blotter] {
                                 // Takes a snapshot of the selection: name, free quantity and lot
                                 // size are copied as they stand now, while the parent itself is
                                 // kept as a pointer. Callers should use the result at once and
                                 // not store it.
                                 std::vector<SelectedParent> parents;
                                 OrderBlotter *view = blotter();
                                 if (!view)
                                   return parents;
                                 for (DotOrder *order : view->GetSelectedOrders()) {
                                   // Null orders and orders without a master order are left out,
                                   // so the result can be shorter than the selection.
                                   MasterOrder *parent = order ? order->GetMasterOrder() : nullptr;
                                   if (!parent)
                                     continue;
                                   const Security *security = order->GetSecurity();
                                   // The lot size comes from the selected order's security and is
                                   // 0 when there is none, which ApplyPartialQuantity then reads
                                   // as 100.
                                   parents.push_back(SelectedParent{.name = parent->GetName(),
                                                                    .parent = parent,
                                                                    .available = parent->GetAvailableQuantity(),
                                                                    .lotSize = security ? security->GetLotSize() : 0});
                                 }
                                 return parents;
                               },
                           .pauseAllRunningStrategies =
                               [this] {
                                 // The strategies module is fetched when the command runs, so it
                                 // may come up after this Connect. False tells Run that there was
                                 // no manager to pause.
                                 StrategiesModule *strategies = m_strategies ? m_strategies() : nullptr;
                                 StrategyManager *manager = strategies ? strategies->Manager() : nullptr;
                                 if (!manager)
                                   return false;
                                 manager->PauseAllRunningStrategies();
                                 return true;
                               }});
  for (const StrategyCommands::Command &command : StrategyCommands::Table()) {
    // The id is copied into the handlers, which look the row up again on each call. They go
    // through this module's m_commands, so the module must stay alive and in place while they are
    // registered.
    const int id = command.id;
    context.AddCommand(
        id, [this, id] { m_commands->Run(id); }, [this, id] { return m_commands->IsEnabled(id); });
  }
  // Provided only after m_commands is filled. The driver map offered next lives inside that object
  // and is shared by reference, so filling m_commands again would leave its users with a dead map.
  context.Provide<StrategyCommandsModule>(*this);
  // What the windows offer to track among parent orders.
  context.Provide<DriverOrderMap>(m_commands->Drivers());
  // The same map under a second interface, so users of either one see the same drivers.
  context.Provide<DriverOrderNames>(m_commands->Drivers());
  // The engine's strategies and the blotter's strategy menus ask the map
  // kept here for the drivers the user assigned.
  if (StrategiesModule *strategies = m_strategies ? m_strategies() : nullptr)
    strategies->Side().SetDriverOrders(
        [this](const std::string &name) { return m_commands ? m_commands->Drivers().Find(name) : nullptr; });
  // Kept in a member so that TearDown can clear the callback set here. The blotter only needs to
  // know whether a name is a driver, while the strategies side is given the parent order itself.
  m_blotterLogic = context.Find<BlotterDriverOrders>();
  if (m_blotterLogic)
    m_blotterLogic->SetDriverOrders(
        [this](const std::string &name) { return m_commands && m_commands->Drivers().Contains(name); });
}

// Both callbacks capture this module, so they are replaced with empty ones before it goes away;
// otherwise a later driver lookup would call into a destroyed object. The strategies module is
// fetched again, as it may already be gone.
void StrategyCommandsModule::TearDown() {
  if (StrategiesModule *strategies = m_strategies ? m_strategies() : nullptr)
    strategies->Side().SetDriverOrders({});
  if (m_blotterLogic)
    m_blotterLogic->SetDriverOrders({});
  // Cleared so that a second TearDown does not touch the blotter logic again.
  m_blotterLogic = nullptr;
}

} // namespace qel
