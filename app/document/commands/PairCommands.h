#pragma once
// The document's commands on pairs: moving a pair to another customer (the
// router hears of the pair first, then its orders move one at a time), the
// pairs manager, and the blotter's pause, unpause, stop and P&L of the
// selected pair rows. The windows are slots of the frame's window port, as
// for the list commands; the blotter's verbs go through its operations, and
// without them the verbs are greyed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "app/orders/transmission/BlotterOperations.h"
#include "app/ui/context/CommandWindows.h"
#include "platform/core/Types.h"

namespace qel {

class DocumentWindows;
class RouterOutbox;
class UserNotifier;

enum : int {
  kCmdChangePairAccount = 20420,
  kCmdPairsManager = 20179,
  kCmdPairPause = 20416,
  kCmdPairUnpause = 20417,
  kCmdPairStop = 20418,
  kCmdPairDetail = 20419,
};

// A pair as the command reads it.
struct PairFacts {
  std::string branch;
  std::string station;
  std::string pairId;
  plat::FileTime created = 0; // 0: not set
};

// What the list and the pair commands both read and call, each asked
// afresh.
struct SharedCommandReads {
  std::function<bool()> optionsOnly;
  // The credit-server gate and its one refusal report.
  std::function<bool()> creditServerUp;
  std::function<void(const std::string &text)> reportTarv6Down;
  std::function<UserNotifier *()> notifier;
  std::function<DocumentWindows *()> windows;
  std::function<RouterOutbox *()> outbox; // the router's door
  // The ticket stamp line of the user's branch with the letter 'R'.
  std::function<std::string()> stamp;
};

// What only the pair commands read.
struct PairOwnReads {
  std::function<std::optional<PairFacts>(const std::string &branch, const std::string &station,
                                         const std::string &pairId)>
      findPair;
  // The blotter's business logic; null until the blotter offers it.
  std::function<BlotterOperations *()> blotter;
};

struct PairCommandReads : SharedCommandReads, PairOwnReads {
  PairCommandReads(SharedCommandReads shared, PairOwnReads own)
      : SharedCommandReads(std::move(shared)), PairOwnReads(std::move(own)) {}
};

// How a command that sends to the router ended: nothing chosen or allowed,
// refused before anything went, stopped by a send that failed, or done.
enum class CommandOutcome { kNothing, kRefused, kSendFailed, kDone };

class PairCommands {
public:
  static constexpr const char *kRefusedText =
      "The pair's branch, station or id holds a character that may not be sent.  Change Customer not sent.";

  explicit PairCommands(PairCommandReads reads) : m_reads(std::move(reads)) {}

  using Outcome = CommandOutcome;
  // 20420.
  Outcome OnChangePairAccount();
  bool OnUpdateChangePairAccount();
  // 20179.
  void OnPairsManager();
  bool OnUpdatePairsManager();
  // 20416 to 20419 on the blotter's selected pair rows: each acts only when
  // every selected row is a pair row and one of those pairs was activated;
  // the pause, unpause and stop are enabled on that too, the P&L already
  // when every selected row is a pair row.
  void OnPairAction(PairActionKind action);
  bool OnUpdatePairAction(PairActionKind action);

private:
  void ErrBox(const std::string &text);

  PairCommandReads m_reads;
};

} // namespace qel
