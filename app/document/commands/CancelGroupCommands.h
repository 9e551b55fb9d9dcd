#pragma once
// Cancels of a whole group the station sent together: a spread, by one cancel
// element to the order router, and a basket, by one order cancel per open
// order of the basket. The user picks the group in a window the frame opens;
// a frame without that window leaves the command greyed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/foundation/DocumentModule.h"
#include "app/ui/context/CommandWindows.h"
#include "app/ui/context/OrderDialogRequests.h"

namespace qel {

class DocumentWindows;
class RouterOutbox;
class SpreadBook;
class UserNotifier;

enum : int {
  kCmdCancelSpreadOrder = 20350,
  kCmdCancelBasket = 20044,
};

// What the basket cancel reads of one order of the collection.
struct CancelCandidate {
  std::string branch;
  std::string station;
  std::string basketId;
  int64_t open = 0;   // ordered less executed and cancelled; a parent's unworked part
  bool child = false; // a child order of a parent order
};

// What the commands read and call, each asked afresh.
struct CancelGroupReads {
  std::function<bool()> confirmTransmit; // "Rir" "ConfirmOrderTransmit"
  std::function<UserNotifier *()> notifier;
  std::function<DocumentWindows *()> windows;
  std::function<SpreadBook *()> spreads;
  std::function<RouterOutbox *()> outbox; // the router's door
  std::function<int32_t()> orderCount;
  // Null for an index the collection no longer has.
  std::function<std::optional<CancelCandidate>(int32_t index)> orderAt;
  // The document's single cancel of the order at the index.
  std::function<void(int32_t index, bool askFirst)> cancelOrder;
};

class CancelGroupCommands {
public:
  static constexpr const char *kSendError =
      "You are not hooked up to the server.  Error sending Cancel for Spread Order.";
  static constexpr const char *kRefusedText =
      "The branch, station or group id holds a character that may not be sent.  Cancel not sent.";

  explicit CancelGroupCommands(CancelGroupReads reads) : m_reads(std::move(reads)) {}

  // What the command did.
  enum class Outcome { kNothing, kRefused, kSendFailed, kSent };
  Outcome OnCancelSpreadOrder();
  bool OnUpdateCancelSpreadOrder();
  // Through the window kind kCancelBasketKind. kSent once the basket's open
  // orders were handed to the single cancel (each reports its own refusals).
  Outcome OnCancelBasket();
  bool OnUpdateCancelBasket();

private:
  bool Confirm(const std::string &what);
  void ErrBox(const std::string &text);

  CancelGroupReads m_reads;
};

class CancelGroupModule final : public DocumentModule {
public:
  const char *Name() const override { return "Cancel group commands"; }
  ModuleDeclaration Declare() const override;
  void Connect(ModuleContext &context) override;
  CancelGroupCommands *Commands() { return m_commands ? &*m_commands : nullptr; }

private:
  std::optional<CancelGroupCommands> m_commands;
};

} // namespace qel
