/*
 * Runs the document's pair commands over a set of callbacks, each of which may be unset and is
 * asked anew on every command. Changing a pair's customer passes a chain of gates: an open window,
 * a live credit server, the user's choice, a customer check, a fresh pair lookup and a field
 * check. Only when the router has accepted the group message is the window told to move the
 * orders. The update handlers and the commands test their conditions separately, so a command that
 * arrives after the state changed does nothing.
 */
#include "app/document/commands/PairCommands.h"

#include "app/document/DocumentPorts.h"
#include "app/orders/transmission/ListChangeCustomer.h"
#include "app/orders/transmission/OrderMessages.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {
constexpr const char *kPairCommandsSource = "BarDoc.cpp";
} // namespace

// The text is logged before the notifier is asked for, so a refusal leaves a trace even when there
// is no notifier to show the box.
void PairCommands::ErrBox(const std::string &text) {
  BugOutLog(1, kPairCommandsSource, __LINE__, "ErrBox: %s", text.c_str());
  if (UserNotifier *notifier = m_reads.notifier ? m_reads.notifier() : nullptr)
    notifier->MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool PairCommands::OnUpdateChangePairAccount() {
  return FindWindowView<ArbChangeCustWindow>(m_reads.windows ? m_reads.windows() : nullptr) != nullptr;
}

PairCommands::Outcome PairCommands::OnChangePairAccount() {
  auto *window = FindWindowView<ArbChangeCustWindow>(m_reads.windows ? m_reads.windows() : nullptr);
  if (!window)
    return Outcome::kNothing;
  // An unset gate counts as a server that is down. The check comes before the dialog, so the user
  // is not asked for a choice that could not be carried out.
  if (!(m_reads.creditServerUp && m_reads.creditServerUp())) {
    if (m_reads.reportTarv6Down)
      m_reads.reportTarv6Down("Tarv6 connection is down.  Pairs change account not allowed.");
    return Outcome::kNothing;
  }
  const PairCustomerChoice choice = window->RunArbChangeCust();
  if (!choice.ok)
    return Outcome::kNothing;
  if (const std::string refusal = CheckNewCustomer(choice.customer); !refusal.empty()) {
    ErrBox(refusal);
    return Outcome::kRefused;
  }
  // The choice carries only branch, station and id, so the pair is looked up again after the
  // dialog closes. It may have gone in the meantime, and its creation time is known only from this
  // lookup.
  const std::optional<PairFacts> pair =
      m_reads.findPair ? m_reads.findPair(choice.branch, choice.station, choice.pairId) : std::nullopt;
  if (!pair) {
    ErrBox("Pair " + choice.pairId + " " + choice.station + " is no longer known.  Change Customer not sent.");
    return Outcome::kRefused;
  }
  if (!IsSendableField(pair->branch) || !IsSendableField(pair->station) || !IsSendableField(pair->pairId)) {
    ErrBox(kRefusedText);
    return Outcome::kRefused;
  }
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  // Without a router session the pair's orders stay where they are: the
  // router must hear of the pair before any of them moves.
  RouterOutbox *outbox = m_reads.outbox ? m_reads.outbox() : nullptr;
  // A missing outbox and every result other than kSent end the same way, with the box and
  // kSendFailed. The identifying fields come from the looked-up pair, the customer from the user's
  // choice.
  if (!outbox || outbox->GroupCustomerChange({.names = RouterGroupCustomerChange::Names::kPair,
                                              .stamp = m_reads.stamp ? m_reads.stamp() : std::string(),
                                              .branch = pair->branch,
                                              .groupId = pair->pairId,
                                              .station = pair->station,
                                              .created = pair->created,
                                              .customer = choice.customer,
                                              .newYork = now}) != RouterOutbox::kSent) {
    ErrBox(kNotHookedUpChangeCustomer);
    return Outcome::kSendFailed;
  }
  BugOutLog(2, kPairCommandsSource, __LINE__, "CBarDoc::OnChangePairAccount() pair %s_%s moved to %s",
            pair->pairId.c_str(), pair->station.c_str(), choice.customer.c_str());
  // Reached only after kSent, which keeps the rule that the router knows of the move before an
  // order is touched.
  window->ChangePairAccount(choice);
  return Outcome::kDone;
}

bool PairCommands::OnUpdatePairsManager() {
  return !(m_reads.optionsOnly && m_reads.optionsOnly()) &&
         FindWindowView<PairsManagerWindow>(m_reads.windows ? m_reads.windows() : nullptr) != nullptr;
}

void PairCommands::OnPairsManager() {
  if (auto *window = FindWindowView<PairsManagerWindow>(m_reads.windows ? m_reads.windows() : nullptr))
    window->ShowPairsManager();
}

bool PairCommands::OnUpdatePairAction(PairActionKind action) {
  BlotterOperations *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  if (!blotter)
    return false;
  const PairSelection selection = blotter->GetPairSelection();
  if (!selection.hasSelection || !selection.allPairRows)
    return false;
  return action == PairActionKind::kShowDetail || selection.oneActivated;
}

void PairCommands::OnPairAction(PairActionKind action) {
  BlotterOperations *blotter = m_reads.blotter ? m_reads.blotter() : nullptr;
  if (!blotter)
    return;
  const PairSelection selection = blotter->GetPairSelection();
  if (selection.hasSelection && selection.allPairRows && selection.oneActivated)
    blotter->PairAction(action);
}

} // namespace qel
