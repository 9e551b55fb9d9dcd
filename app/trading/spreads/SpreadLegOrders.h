#pragma once
// A spread's leg orders: one shared text order record, filled per spread and
// then per leg, rendered either as an ordinary order of kind "SPREAD" or, for
// spread routes, as the dialect text that travels inside the spread message.
// The ticket and the import build the same record and differ where the
// style says.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/trading/spreads/SpreadTicketViews.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {

struct SpreadCombinedOrder;

enum class SpreadLegStyle { Ticket, Import };

// What every leg of one spread shares.
struct SpreadLegHeader {
  std::string firm{};
  std::string branch{};
  std::string trader{};
  std::string account{};
  std::string timeInForce{}; // the table name (ticket) or the box text (import)
  std::string destination{};
  bool allOrNone = false;
  std::string spreadId{};
  std::string station{};
  std::string customerExtra{}; // the import's own items, applied after G, Z and S
};

struct SpreadLegInput {
  std::string side{}; // ticket: "B", "S", "T" or "X"; import: the side word
  int32_t quantity = 0;
  std::string displaySymbol{};
  std::string openClose{};                       // ticket: the "O/C" cell; import: "OPEN" or "CLOSE"
  std::string crossLetter{};                     // ticket crosses: the "SC" item ("1A", "2B"...)
  const SpreadCombinedOrder *combined = nullptr; // ticket: the order the leg came from
  // Short stock: the ticket's "Located" box and locate code; the import's
  // "Located" box with the customer's self-locate flag.
  bool located = false;
  std::string locateCode{};
};

// A leg ready to go: through the send path, or (spread routes) as its
// dialect text for the spread message.
struct BuiltSpreadLeg {
  SpreadLegSend send{};
  std::string dialect{};
};

class SpreadLegBuilder {
public:
  SpreadLegBuilder(SpreadLegStyle style, SpreadQuoteView &quotes, SpreadTicketCreditEngine &engine)
      : m_style(style), m_quotes(quotes), m_engine(engine) {}

  // Clears the record and fills what every leg shares.
  void StartSpread(const SpreadLegHeader &header);
  // The contra party's legs of a cross (firm and capacity stay the
  // originator's).
  void SetParty(const std::string &branch, const std::string &account);
  // The account's Rule 80A letter, which decides the legs' capacity.
  void SetRule80a(char letter) { m_rule80a = letter; }

  // The leg; none when it cannot be built (empty symbol, no quantity, a
  // symbol or locate code that no order may carry, a record the dialect
  // cannot carry on a spread route).
  std::optional<BuiltSpreadLeg> BuildLeg(const SpreadLegInput &leg);
  const dov::ZovevOrder &Record() const { return m_record; }
  // Codes the ticket remembered for "UserLocates" while building.
  const std::vector<std::string> &LocateCodes() const { return m_locateCodes; }

private:
  void FillOption(const SpreadLegInput &leg, const std::string &sideWord);

  SpreadLegStyle m_style;
  SpreadQuoteView &m_quotes;
  SpreadTicketCreditEngine &m_engine;
  dov::ZovevOrder m_record{};
  std::string m_account{};
  char m_rule80a = ' ';
  bool m_importOwnOd = false;
  bool m_spreadRoute = false;
  std::vector<std::string> m_locateCodes{};
};

// The ticket's side letter as a side word.
std::string SpreadLegSideWord(const std::string &letter);

// "UserLocates" after a code was used: the code moved to the end, at most
// the last 10 kept.
std::string RememberLocateCode(const std::string &userLocates, const std::string &code);

} // namespace qel
