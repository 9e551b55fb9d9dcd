#pragma once
// The document's commands on the orders selected in the blotter: account
// changes and allocations, street fills and busts, order details and the
// cancel-replace chain, short locate codes, marking and moving orders, the
// trading windows opened for the selection, and the order imports and
// allocation tools of the same menus. Most are the credit-server gate and
// one verb of the blotter. A command that needs a selection does nothing
// without one, also when reached by its accelerator. The dialogs are slots
// of the frame's window port: an empty slot greys its command.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/DocumentModule.h"

namespace qel {

class DocumentWindows;
class OrderBlotter;

enum : int {
  kCmdAllocateOrders = 20029,
  kCmdAllocationManager = 20141,
  kCmdImportBatchAllocation = 21062,
  kCmdChangeAccount = 20077,
  kCmdFillOrderOnTheStreet = 20084,
  kCmdBustOrderOnTheStreet = 20083,
  kCmdOrderDetails = 20359,
  kCmdCancelReplaceChain = 20259,
  kCmdApplyShortLocateCode = 20381,
  kCmdMarkOrder = 21157,
  kCmdMoveOrder = 20035,
  kCmdLaunchPointNClick = 20312,
  kCmdLaunchOptionPointNClickLite = 21070,
  kCmdLaunchStockOrderBar = 20302,
  kCmdMakeSpread = 21078,
  kCmdImportOrders = 20315,
  kCmdImportCrossOrders = 21251,
};

// What the commands read and call, each asked afresh.
struct BlotterSelectionReads {
  std::function<bool()> tarv6Available;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<OrderBlotter *()> blotter;
  std::function<DocumentWindows *()> windows;
  std::function<bool()> optionsOnly;
  // The session's allocation store holds an allocation of either form.
  std::function<bool()> anyAllocation;
  // "Input" "AllowChangeCustomer" (default 1), written back as read on every
  // enable test; nullopt when the value is no number (the item greys).
  std::function<std::optional<int>()> allowChangeCustomer;
};

class BlotterSelectionCommands {
public:
  static constexpr const char *kAllocationRefused = "Tarv6 connection is down.  Allocation not allowed.";
  static constexpr const char *kChangeAccountRefused = "Tarv6 connection is down.  Change account not allowed.";
  static constexpr const char *kOrderRefused = "Tarv6 connection is down.  Order not allowed.";
  static constexpr const char *kImportRefused = "Tarv6 connection is down.  Import not allowed.";

  enum class Enable {
    kAlways,
    kAllocationStore, // the store holds an allocation
    kChangeAccount,   // blotter active, a selection, and the setting allows it
    kStreetFill,      // blotter active, a selection, all manual and fillable
    kStreetBust,      // blotter active, a selection, all manual and executed
    kSelection,       // a selection
    kReplaceChain,    // a selection in a cancel-replace chain
    kShortLocate,     // a selection of parent orders, all short sales
    kActiveSelection, // blotter active and a selection
    kNotOptionsOnly,  // not started options-only
  };
  struct Command {
    int id;
    const char *label;
    Enable enable;
    const char *refusal; // the gate's text; null: not gated here
    // The verb acts on the selection only: without one it does nothing.
    bool needsSelection;
  };
  static const std::vector<Command> &Table();
  static const Command *Find(int id);

  explicit BlotterSelectionCommands(BlotterSelectionReads reads) : m_reads(std::move(reads)) {}

  void Run(int id);
  bool IsEnabled(int id);

  // "Input" "AllowChangeCustomer" (default 1), written back as read; a
  // value that is no number is refused with a log line (nullopt), and the
  // file keeps it.
  static std::optional<int> ReadAllowChangeCustomer();

private:
  bool HasSelection(OrderBlotter &blotter);
  bool HasDialog(int id) const;
  bool Gate(const Command &command);
  void Act(int id, OrderBlotter *blotter, DocumentWindows *windows);

  BlotterSelectionReads m_reads;
};

class BlotterSelectionCommandsModule final : public DocumentModule {
public:
  const char *Name() const override { return "Blotter selection commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  BlotterSelectionCommands *Commands() { return m_commands ? &*m_commands : nullptr; }

private:
  std::optional<BlotterSelectionCommands> m_commands;
};

} // namespace qel
