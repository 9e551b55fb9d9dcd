/*
 * Hands the import window's ports to the spreads' own send and reduces its outcome to what the
 * window reads: sent, no spread id, or failed with a text.
 */
#include "app/trading/windows/ImportSpreadSend.h"

#include "app/trading/spreads/ImportedSpreadSend.h"

namespace qel {

ImportSendResult SendImportedSpread(const SpreadData &spread, bool located, ImportSendPorts &ports) {
  ImportedSpreadPorts send{.station = ports.station,
                           .checks = ports.checks,
                           .engine = ports.engine,
                           .quotes = ports.quotes,
                           .sends = ports.sends,
                           .ids = ports.ids,
                           .underlyings = ports.underlyings};
  // The type of the third argument selects the other overload, so this is not a recursive call.
  const ImportedSpreadSend sent = SendImportedSpread(spread, located, send);
  switch (sent.outcome) {
  case ImportedSpreadOutcome::Sent:
    return {};
  case ImportedSpreadOutcome::NoSpreadId:
    return {.kind = ImportSendResult::kNoSpreadId};
  case ImportedSpreadOutcome::NotBuilt:
  case ImportedSpreadOutcome::NotSent:
  // Counts as failed too, so a failed result does not mean that nothing left.
  case ImportedSpreadOutcome::PartlySent:
    break;
  }
  return {.kind = ImportSendResult::kFailed, .error = sent.error};
}

} // namespace qel
