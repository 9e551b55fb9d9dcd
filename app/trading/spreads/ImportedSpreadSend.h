#pragma once
// One imported spread sent: the plain new-spread message and its leg orders,
// every text built before the first message leaves and every send's result
// checked, so the import can keep a spread that did not go with its error.
#include <string>

namespace qel {

class SpreadIdSource;
class SpreadQuoteView;
class SpreadTicketChecks;
class SpreadTicketCreditEngine;
class SpreadTicketSends;
class SpreadTicketStation;
class SpreadUnderlyingLookup;
struct SpreadData;

// What the import lists for a spread that could not go.
inline constexpr const char *kImportNotHookedUp = "You are not hooked up to the server.  Error sending Spread Order.";
inline constexpr const char *kImportLegError = "Error sending Leg Order.";

struct ImportedSpreadPorts {
  SpreadTicketStation &station;
  SpreadTicketChecks &checks;
  SpreadTicketCreditEngine &engine;
  SpreadQuoteView &quotes;
  SpreadTicketSends &sends;
  SpreadIdSource &ids;
  SpreadUnderlyingLookup *underlyings = nullptr; // none: the legs' own underlyings
};

enum class ImportedSpreadOutcome {
  Sent,
  NoSpreadId, // the day's ids are used up: nothing sent
  NotBuilt,   // a value or a leg that cannot go: nothing sent
  NotSent,    // the first message did not leave
  PartlySent, // a leg failed after the header left
};

struct ImportedSpreadSend {
  ImportedSpreadOutcome outcome = ImportedSpreadOutcome::NotBuilt;
  std::string spreadId{};
  std::string error{}; // the text the import shows and lists for the spread
};

// located: the import window's "Located" box; a short stock leg of a
// self-locating customer then carries the self-locate item.
ImportedSpreadSend SendImportedSpread(const SpreadData &spread, bool located, ImportedSpreadPorts &ports);

} // namespace qel
