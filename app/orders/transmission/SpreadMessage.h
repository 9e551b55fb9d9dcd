#pragma once
// The new-spread message, the one text every spread sender writes (the
// ticket, the import, the re-pricing of a working spread), and the form it
// takes on routes that carry a spread and its legs as one element.
//
// The message is built by hand with fixed attribute order and no escaping,
// so a value that would end an attribute or open a tag would hand the router
// a different spread than the trader asked for. Every value is checked first;
// a refused value names its field and nothing is built.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

// The attributes every form carries.
struct NewSpreadFields {
  int quantity = 0;      // Qty: number of spreads
  std::string price{};   // Prc: "-" in front for a debit
  std::string branch{};  // Brn
  std::string account{}; // Cus
  std::string trader{};  // Trd
  std::string station{}; // Sta
  std::string group{};   // Grp: the spread id
  bool allOrNone = false;
  std::string timeInForce{}; // Tif
  int legCount = 0;          // Cnt
  std::string symbol{};      // Sym: the underlying
};

// The cross attributes of the ticket's cross form.
struct SpreadCrossFields {
  std::string type{}; // XTy: "1" cross, "2" facilitation
  std::string contraBranch{};
  std::string contraAccount{};
  // SQ, only for a qualified contingent cross; none leaves the attribute out.
  std::optional<std::string> stockQuantity{};
};

// The text, or the field whose value was refused.
struct SpreadMessageText {
  std::string text{};
  std::string refusedField{}; // "Customer", "Branch", ... (empty when built)
  bool ok() const { return refusedField.empty(); }
};

// True when the value can stand between an attribute's quotes and inside a
// tag=value leg: no '"', '<', '>' or '&', no control byte, no byte above 126.
bool IsSpreadSafeValue(std::string_view value);

// The box text for a refused field.
std::string SpreadFieldRefusal(const std::string &field);

// The plain form (the import and the re-pricing): no cross, no MaxShow.
SpreadMessageText BuildPlainSpreadMessage(const NewSpreadFields &fields);
// The ticket's form without a cross: MaxShow last (empty: no max show).
SpreadMessageText BuildTicketSpreadMessage(const NewSpreadFields &fields, const std::string &maxShow);
// The ticket's cross form.
SpreadMessageText BuildCrossSpreadMessage(const NewSpreadFields &fields, const SpreadCrossFields &cross);

// For a spread route: the header with its legs inside ("Legs" holding one
// element per leg text, in order), written as one element. None when the
// header is no "Spread" element or a leg text is no element: nothing of the
// spread may leave then.
std::optional<std::string> EmbedSpreadLegs(std::string_view header, const std::vector<std::string> &legTexts);

// The form a new spread's message takes.
enum class NewSpreadForm { kPlain, kTicket, kCross };

// A new spread to its destination (kind 'X'), as its sender knows it: the
// message of its form and, on a route that carries a spread and its legs as
// one element, the legs' dialect elements inside it. The router's outbox
// writes its text (RouterOutbox::NewSpread).
struct RouterNewSpread {
  std::string destination{};
  NewSpreadForm form = NewSpreadForm::kPlain;
  NewSpreadFields fields{};
  std::string maxShow{};     // the ticket's form: empty, no max show
  SpreadCrossFields cross{}; // the cross form's attributes
  // True on a spread route: the legs travel inside the message.
  bool embedLegs = false;
  std::vector<std::string> legTexts{};
};

// The text of the spread's message; none when a value is refused or, with
// the legs inside, when the header or a leg text is no element.
std::optional<std::string> NewSpreadText(const RouterNewSpread &spread);

} // namespace qel
