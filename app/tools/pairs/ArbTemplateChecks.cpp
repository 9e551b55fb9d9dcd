/*
 * Checks the entries of a two-leg pair template and turns them, together with the working pair,
 * into a stored template. ValidateArbTemplateEntries builds a short-lived ArbTemplateValidation
 * whose Run calls the Check methods in sequence; they read typed numbers through Number and Whole
 * and report refusals through Fail. The order matters, because later checks lean on earlier ones:
 * the entry-type check expects two different symbols and exactly one percentage leg. The checks
 * write results into the working pair, and FillArbTemplate later copies the spread, customers and
 * firms from there. StoreArbTemplate does not validate again, so it must be called with entries
 * that passed.
 */
#include "app/tools/pairs/ArbTemplateChecks.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "app/tools/pairs/PairServices.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {

namespace {

constexpr const char *kArbChecksSource = "ArbTemplate";

// Sides are character codes held in an int32_t, so the comparison is with '1' and not with the
// number 1. A side of 0 means none chosen and is neither a buy nor a sell.
bool ArbChecksIsBuy(int32_t side) { return side == '1' || side == '3'; }
bool ArbChecksIsSell(int32_t side) { return side == '2' || side == '4' || side == '5' || side == '6'; }

// Compares byte by byte, so only single-byte letters are folded. The cast to unsigned char is
// needed because std::toupper is undefined for negative values, which a plain char above 127 can
// become.
bool ArbChecksEqualNoCase(const std::string &a, const std::string &b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// One run of the checks: the entries, the pair and the window's answers.
class ArbTemplateValidation {
public:
  // Apart from the roles, which are copied, the arguments are held by reference and must outlive
  // the object. The entries are not const because some checks change them.
  ArbTemplateValidation(Arb &pair, ArbTemplateEntries &entries, const PairRoles &host,
                        const ArbTemplateCollection &templates, const std::string &editingKey,
                        const ArbTemplateCustomerTest &isMyCustomer, ArbTemplateCheckUi &ui)
      : m_pair(pair), m_entries(entries), m_host(host), m_templates(templates), m_editingKey(editingKey),
        m_isMyCustomer(isMyCustomer), m_ui(ui) {}

  bool Run();

private:
  // Returns false in every case, so a check can show its box and refuse in one return statement.
  // Without a focus entry the focus stays where it is, which suits refusals that no single control
  // can mend.
  bool Fail(const std::string &text, ArbEntry focus = ArbEntry::kNone, int leg = 0) {
    m_ui.ShowMessage(text);
    if (focus != ArbEntry::kNone)
      m_ui.Focus(focus, leg);
    return false;
  }
  // A typed number: blank is 0; a text that is no number is logged and
  // refused with the number rule's box (nullopt).
  std::optional<double> Number(const std::string &text, const char *field, ArbEntry focus, int leg) {
    const std::string trimmed = TrimmedCopy(text);
    // The text rule runs before the reader, so its own wording is what the user sees; the reader
    // below still catches a text that passes the rule but cannot be turned into a number.
    if (const std::optional<std::string> refusal = NumberRefusal(trimmed)) {
      Fail(*refusal, focus, leg);
      return std::nullopt;
    }
    // Because blank counts as 0, a caller for which blank must be refused has to test for it
    // first, as Run does for the required spread.
    if (trimmed.empty())
      return 0.0;
    const dov::NumberOr<double> read = dov::ReadPrice(trimmed, field);
    if (!read) {
      BugOutLog(1, kArbChecksSource, __LINE__, "CArbitrageTemplate::Validate() %s", read.error().Describe().c_str());
      Fail("Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.",
           focus, leg);
      return std::nullopt;
    }
    return *read;
  }
  // A whole number shown in a quantity edit (the number cut to an integer);
  // one past a leg's 32-bit figures is refused, never narrowed.
  std::optional<int64_t> Whole(const std::string &text, const char *field, ArbEntry focus, int leg) {
    const std::optional<double> value = Number(text, field, focus, leg);
    if (!value)
      return std::nullopt;
    // The range is tested on the double, before the cast below, since converting a double that
    // does not fit the integer type is undefined. The absolute value makes the limit hold for
    // negative numbers too.
    if (std::fabs(*value) > static_cast<double>(kArbQuantityMax)) {
      BugOutLog(1, kArbChecksSource, __LINE__, "CArbitrageTemplate::Validate() %s \"%s\" refused: out of range", field,
                text.c_str());
      Fail("Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.",
           focus, leg);
      return std::nullopt;
    }
    // The fraction is dropped, not rounded: 99.9 gives 99 and 0.5 gives 0, which the callers'
    // tests for a positive quantity then refuse.
    return static_cast<int64_t>(std::trunc(*value));
  }

  bool CheckSymbol(int leg);
  bool CheckLegCurrency(int leg);
  bool CheckMultipliers();
  // Step 14 (leg 1) and 16 (leg 2); zeroAccepted tells that a 0 % was taken.
  bool CheckQuantity(int leg, bool &zeroAccepted);
  bool CheckSideQuantityPrice(int leg);
  bool CheckEntryTypeLegs(bool bidFirst);
  bool CheckModifiers(int leg);
  bool CheckDescription();
  bool CheckAccountAndRoute(int leg);

  // Any value other than 1 selects item 2, so callers must pass only 1 or 2.
  ArbItem &Item(int leg) { return leg == 1 ? m_pair.m_item1 : m_pair.m_item2; }
  const ArbTemplateLegEntries &Entries(int leg) const { return m_entries.Leg(leg); }
  bool IsOptionLeg(int leg) const { return IsOptionSymbol(TrimmedCopy(Entries(leg).symbol).c_str()); }

  Arb &m_pair;
  ArbTemplateEntries &m_entries;
  PairRoles m_host;
  const ArbTemplateCollection &m_templates;
  const std::string &m_editingKey;
  const ArbTemplateCustomerTest &m_isMyCustomer;
  ArbTemplateCheckUi &m_ui;
  // Remembers that the user accepted a zero percentage for leg 1. It is a member because
  // CheckEntryTypeLegs needs it long after CheckQuantity set it; for leg 2 the entries'
  // doNotExecuteSecond plays that part.
  bool m_zeroPercent1 = false;
};

bool ArbTemplateValidation::CheckSymbol(int leg) {
  const std::string symbol = Entries(leg).symbol;
  if (symbol.empty())
    return Fail(leg == 1 ? "You forgot to enter Symbol 1." : "You forgot to enter Symbol 2.", ArbEntry::kSymbol, leg);
  // An option symbol is accepted here and never reaches SymbolRefusal, which judges the other
  // symbols.
  if (IsOptionSymbol(symbol.c_str()))
    return true;
  if (const std::optional<std::string> refusal = SymbolRefusal(symbol, false))
    return Fail(*refusal, ArbEntry::kSymbol, leg);
  return true;
}

bool ArbTemplateValidation::CheckLegCurrency(int leg) {
  const ArbTemplateLegEntries &e = Entries(leg);
  // A fixed rate must be readable and above 0. This test comes before the general number check, so
  // an unreadable fixed rate gets the "positive conversion rate" box instead of the number box.
  if (TrimmedCopy(e.rateType) == "Fixed") {
    const dov::NumberOr<double> rate = dov::ReadPrice(TrimmedCopy(e.rateText), "fixed rate");
    if (!rate || *rate <= 0)
      return Fail(leg == 1 ? "You must enter a positive conversion rate for Item 1."
                           : "You must enter a positive conversion rate for Item 2.",
                  ArbEntry::kRate, leg);
  }
  // The rate text is checked for the other rate types as well, where blank or 0 passes but a text
  // that is no number still refuses the template.
  if (!Number(e.rateText, "fixed rate", ArbEntry::kRate, leg))
    return false;
  if (e.autoFx && !e.spot && !e.tPlus3)
    return Fail("You must select SPOT or T Plus 3 for the FX settlement.", ArbEntry::kSpot, leg);
  return true;
}

// Reads both multipliers before testing the operator, as the last rule needs leg 2's value. Zero
// is allowed in general, but operator 2 divides by the second leg, so there a Multiplier 2 of 0 is
// refused.
bool ArbTemplateValidation::CheckMultipliers() {
  double multipliers[2] = {0, 0};
  for (int leg = 1; leg <= 2; ++leg) {
    const std::optional<double> value =
        Number(Entries(leg).multiplierText, leg == 1 ? "multiplier 1" : "multiplier 2", ArbEntry::kMultiplier, leg);
    if (!value)
      return false;
    if (*value < 0)
      return Fail(leg == 1 ? "Enter a positive value for Multiplier 1." : "Enter a positive value for Multiplier 2.",
                  ArbEntry::kMultiplier, leg);
    multipliers[leg - 1] = *value;
  }
  if (multipliers[1] == 0 && m_entries.op == 2)
    return Fail("Enter a value greater than zero for Multiplier 2 if you want to divide.", ArbEntry::kMultiplier, 2);
  return true;
}

// Tests only the fields that belong to the chosen quantity radio, so a leftover bad text in
// another quantity edit does not block the save. When no radio is chosen it passes, and
// CheckSideQuantityPrice refuses that later for a leg that has to be executed.
bool ArbTemplateValidation::CheckQuantity(int leg, bool &zeroAccepted) {
  const ArbTemplateLegEntries &e = Entries(leg);
  const std::string symbolWord = leg == 1 ? "Symbol 1" : "Symbol 2";
  const bool option = IsOptionLeg(leg);
  constexpr const char *kTooManyContracts = "Maximum number of contracts exceeded.";
  switch (e.quantity) {
  case ArbQuantityChoice::kBidSize:
  case ArbQuantityChoice::kAskSize: {
    const bool bid = e.quantity == ArbQuantityChoice::kBidSize;
    const std::optional<int64_t> n =
        Whole(bid ? e.bidQuantityText : e.askQuantityText, "quantity", ArbEntry::kQuantityEdit, leg);
    if (!n)
      return false;
    if (*n <= 0)
      return Fail(std::string("You must enter a valid maximum ") + (bid ? "Bid" : "Ask") + " Quantity for " +
                      symbolWord,
                  ArbEntry::kQuantityEdit, leg);
    // The contract limit is inclusive: 200 contracts pass and 201 are refused. It applies to
    // option legs only.
    if (option && *n > arbtpl::kOptionContractsMax)
      return Fail(kTooManyContracts, ArbEntry::kQuantityEdit, leg);
    return true;
  }
  case ArbQuantityChoice::kFixed: {
    const std::optional<int64_t> n = Whole(e.fixedQuantityText, "quantity", ArbEntry::kQuantityEdit, leg);
    if (!n)
      return false;
    if (*n <= 0)
      return Fail("You must enter a valid number of shares for " + symbolWord + ".", ArbEntry::kQuantityEdit, leg);
    // Round lots apply to legs that are not options. With a lot of 100, 300 passes and 250 leaves
    // 50 and is refused. The test for a lot above 0 must come first, since a remainder by 0 is
    // undefined.
    if (!option && e.roundLot > 0 && *n % e.roundLot != 0)
      return Fail("You must enter a round lot for " + symbolWord + ".", ArbEntry::kQuantityEdit, leg);
    if (option && *n > arbtpl::kOptionContractsMax)
      return Fail(kTooManyContracts, ArbEntry::kQuantityEdit, leg);
    return true;
  }
  case ArbQuantityChoice::kPercentOrder: {
    const std::optional<double> percent = Number(e.percentOrderText, "percentage", ArbEntry::kQuantityEdit, leg);
    if (!percent)
      return false;
    // A second leg already marked as not executed may have a percentage of 0 without a question.
    // zeroAccepted stays false on this path, because the user was not asked.
    if (*percent > 0 || (leg == 2 && m_entries.doNotExecuteSecond))
      return true;
    if (!m_ui.AskYesNo("You must enter a valid percentage, i.e. a number between 1 and 100.  If you accept a "
                       "percentage of 0, the 2nd leg will not execute.  Do you wish to continue?")) {
      m_ui.Focus(ArbEntry::kQuantityEdit, leg);
      return false;
    }
    zeroAccepted = true;
    // Accepting 0 for leg 2 is the same as not executing it, so the entry and the window's check
    // box are set together. Run reads the entry right afterwards to decide whether leg 2's side,
    // price, account and route are checked.
    if (leg == 2) {
      m_entries.doNotExecuteSecond = true;
      m_ui.CheckDoNotExecuteSecondSide();
    }
    return true;
  }
  case ArbQuantityChoice::kPercentSize: {
    // A percentage of a size means nothing until the bid or ask side is chosen, so this is tested
    // before the numbers. The maximum is then required as well, and it is the figure the contract
    // limit is applied to.
    if (e.sizeSide == 0)
      return Fail("You must select bid or ask size of the other side", ArbEntry::kSizeBid, leg);
    const std::optional<double> percent = Number(e.percentSizeText, "percentage", ArbEntry::kQuantityEdit, leg);
    if (!percent)
      return false;
    if (*percent <= 0)
      return Fail("You must enter a valid percentage, i.e. a number greater than 0.", ArbEntry::kQuantityEdit, leg);
    const std::optional<int64_t> max = Whole(e.maxText, "maximum", ArbEntry::kMaxEdit, leg);
    if (!max)
      return false;
    if (*max <= 0)
      return Fail("You must enter a maximum number of shares.", ArbEntry::kMaxEdit, leg);
    if (option && *max > arbtpl::kOptionContractsMax)
      return Fail(kTooManyContracts, ArbEntry::kMaxEdit, leg);
    if (TrimmedCopy(e.roundingText).empty())
      return Fail("You must enter a rounding selection.", ArbEntry::kRounding, leg);
    return true;
  }
  case ArbQuantityChoice::kNone:
    break;
  }
  return true;
}

// Checks that the leg has a side, a quantity choice and a price type. The side comes from the
// working pair and the other two from the entries, so both must describe the same window state.
// Run skips this for a leg that will not execute.
bool ArbTemplateValidation::CheckSideQuantityPrice(int leg) {
  const std::string symbolWord = leg == 1 ? "Symbol 1" : "Symbol 2";
  if (Item(leg).m_side == 0)
    return Fail("You need to select Buy/Sell for " + symbolWord, ArbEntry::kBuy, leg);
  if (Entries(leg).quantity == ArbQuantityChoice::kNone)
    return Fail("You need to select an Order Quantity for " + symbolWord);
  if (Entries(leg).priceType == 0)
    return Fail("You must select a limit for " + symbolWord, ArbEntry::kMarket, leg);
  return true;
}

bool ArbTemplateValidation::CheckEntryTypeLegs(bool bidFirst) {
  const bool ignoreSecond = m_entries.IgnoresSecondLeg();
  const int usedCode = bidFirst ? 1 : 2;
  const ArbEntry usedFocus = bidFirst ? ArbEntry::kPriceUsedBid : ArbEntry::kPriceUsedAsk;
  // Both legs should be evaluated on the side being traded: with bid first, leg 1 on Bid (1) and
  // leg 2 on Ask (2) raises the question. Yes goes on; No puts the focus on leg 1 and refuses.
  if (!ignoreSecond && (Entries(1).priceUsed != usedCode || Entries(2).priceUsed != usedCode)) {
    const char *question =
        bidFirst ? "If you are trading bid to bid, evaluating the spread other than on the bid for both symbols is "
                   "unusual.  Are you sure you want to continue?"
                 : "If you are trading offer to offer, evaluating the spread other than on the ask for both symbols "
                   "is unusual.  Are you sure you want to continue?";
    if (!m_ui.AskYesNo(question)) {
      m_ui.Focus(usedFocus, 1);
      return false;
    }
  }
  // The leg sized as a percentage of the other is sent second, so the other one leads. Quantity
  // type 4 on item 1 therefore makes leg 2 the lead; otherwise leg 1 leads.
  const int lead = m_pair.m_item1.m_quantityType == 4 ? 2 : 1;
  const std::string leadSymbol = Entries(lead).symbol;
  for (int leg = 1; leg <= 2; ++leg) {
    const ArbTemplateLegEntries &e = Entries(leg);
    // The lead leg is recognised by its symbol. This picks out one leg only because Run has
    // already refused two equal symbols.
    if (e.symbol == leadSymbol) {
      const int pricedAt = bidFirst ? 4 : 5;
      if (!ignoreSecond && e.priceType != pricedAt) {
        const char *question =
            bidFirst ? "If you are bidding first, pricing this leg at a price other the bid is unusual.  Are you sure "
                       "you want to continue?"
                     : "If you are offerring first, pricing this leg at a price other the ask is unusual.  Are you "
                       "sure you want to continue?";
        if (!m_ui.AskYesNo(question)) {
          m_ui.Focus(bidFirst ? ArbEntry::kPriceBid : ArbEntry::kPriceAsk, leg);
          return false;
        }
      }
      if (e.quantity == ArbQuantityChoice::kPercentOrder)
        return Fail("You cannot select a percentage for the side which will be sent first.");
      const int32_t side = Item(leg).m_side;
      if (bidFirst && !ArbChecksIsBuy(side))
        return Fail("The arb is not properly defined to send the Buy side first.");
      if (!bidFirst && !ArbChecksIsSell(side))
        return Fail("The arb is not properly defined to send the Sell side first.");
      continue;
    }
    if (e.quantity != ArbQuantityChoice::kPercentOrder)
      return Fail("You MUST select a percentage for the side which will be sent second.", ArbEntry::kPercentOrder, leg);
    // The warning is left out when the second-sent leg has an accepted zero percentage or is
    // marked as not executed, because no one-sided fill has to be feared there.
    const bool quiet = (leg == 1 && m_zeroPercent1) || (leg == 2 && m_entries.doNotExecuteSecond);
    // This is advice and not a refusal: the box appears and the focus moves to the market radio,
    // but the check still passes and the save goes on.
    if (e.priceType != 1 && !quiet) {
      m_ui.ShowMessage("You are at risk of being filled on only one leg.  Sending a Market Order for the side which "
                       "will be sent second is recommended.");
      m_ui.Focus(ArbEntry::kMarket, leg);
    }
  }
  return true;
}

// The amounts are read only when up or down is set, so texts left over from an unused modifier do
// no harm. Cents 5 with percent 0 passes, both at 0 are refused, and 5 with 2 is refused because
// only one unit may apply.
bool ArbTemplateValidation::CheckModifiers(int leg) {
  const ArbTemplateLegEntries &e = Entries(leg);
  if (!e.up && !e.down)
    return true;
  const std::optional<double> cents = Number(e.centsText, "cents", ArbEntry::kCents, leg);
  if (!cents)
    return false;
  const std::optional<double> percent = Number(e.percentText, "percent", ArbEntry::kCents, leg);
  if (!percent)
    return false;
  if (*cents == 0 && *percent == 0)
    return Fail("How Much Up or Down?");
  if (*cents > 0 && *percent > 0)
    return Fail("Please select Cents or Percent.", ArbEntry::kCents, leg);
  return true;
}

bool ArbTemplateValidation::CheckDescription() {
  const std::string description = TrimmedCopy(m_entries.description);
  // The trimmed text goes into the working pair before it is judged, so the pair keeps it even
  // when a test below refuses it.
  m_pair.m_description = description;
  if (description.empty())
    return Fail("Missing Description.", ArbEntry::kDescription);
  if (description.find(',') != std::string::npos)
    return Fail("Commas are not allowed in the Description.", ArbEntry::kDescription);
  if (description.size() > arbtpl::kDescriptionMax)
    return Fail(arbtpl::kDescriptionTooLong, ArbEntry::kDescription);
  // The template being edited is skipped by key, or saving it under its unchanged description
  // would clash with itself. Case is ignored, so "Spread A" and "SPREAD a" count as the same.
  for (const auto &[key, other] : m_templates.Templates())
    if (other && key != m_editingKey && ArbChecksEqualNoCase(other->m_description, description))
      return Fail("Arb Template Descriptions must be unique.", ArbEntry::kDescription);
  return true;
}

bool ArbTemplateValidation::CheckAccountAndRoute(int leg) {
  const ArbTemplateLegEntries &e = Entries(leg);
  std::string &customer = leg == 1 ? m_pair.m_customer1 : m_pair.m_customer2;
  // The account is written straight into the working pair through the reference, so a refusal
  // further down leaves it there. The identification code and firm below are likewise stored
  // before they are tested.
  customer = e.account;
  if (customer.empty())
    return Fail(leg == 1 ? "Missing Customer1." : "Missing Customer2.", ArbEntry::kAccount, leg);
  if (const std::optional<std::string> refusal = CustomerRefusal(customer, false))
    return Fail(*refusal, ArbEntry::kAccount, leg);
  // An empty test function refuses every account; calling an empty std::function would throw. The
  // test comes before the lookup, so an account that is not the trader's is neither looked up nor
  // added.
  if (!m_isMyCustomer || !m_isMyCustomer(customer))
    return Fail("You are not authorized to trade in this customer account.", ArbEntry::kAccount, leg);
  const std::optional<PairCustomer> record = m_host.customers.FindOrAddKtwCustomer(customer);
  if (!record)
    return Fail("Customer not added.");
  (leg == 1 ? m_pair.m_accountIdCode1 : m_pair.m_accountIdCode2) = static_cast<uint8_t>(record->accountIdCode);
  (leg == 1 ? m_pair.m_firm1 : m_pair.m_firm2) = record->firm;
  if (record->accountIdCode == 0)
    return Fail(leg == 1 ? "No Account Identification Code defined for Customer1."
                         : "No Account Identification Code defined for Customer2.");
  if (record->firm.empty())
    return Fail(leg == 1 ? "No Firm defined for Customer1." : "No Firm defined for Customer2.");
  const ArbItem &item = Item(leg);
  // The route is resolved with the pair item's root and option flag, so the same route text can be
  // judged per instrument. Nothing is stored from the result; an empty destination or one ending
  // in "MASTER" is refused.
  const std::string destination = m_host.router.ResolveDestination(e.route, item.m_root, item.IsOption(), true);
  if (destination.empty() || destination.ends_with("MASTER"))
    return Fail("Invalid destination.", ArbEntry::kRoute, leg);
  return true;
}

// Returns at the first refusal. Values written into the pair or the entries up to that point are
// not rolled back, so a refused run can leave them partly updated; the next run goes through the
// checks from the start.
bool ArbTemplateValidation::Run() {
  if (!CheckSymbol(1) || !CheckLegCurrency(1))
    return false;
  // Symbol 2 may be missing only when the operator ignores the second leg and leg 2's percentage
  // is unreadable or not above 0. With a percentage of 50 the leg would still be ordered, so its
  // symbol is checked.
  const bool symbol2Optional = m_entries.IgnoresSecondLeg() && [this] {
    const dov::NumberOr<double> percent = dov::ReadPrice(TrimmedCopy(Entries(2).percentOrderText), "percentage");
    return !percent || *percent <= 0;
  }();
  if (!symbol2Optional && !CheckSymbol(2))
    return false;
  // Symbol 1 is known to be non-empty here, so an optional, blank symbol 2 cannot count as equal
  // to it.
  if (Entries(1).symbol == Entries(2).symbol) {
    m_ui.ClearSymbol1();
    return Fail("Symbol 1 and Symbol 2 are the same.", ArbEntry::kSymbol, 1);
  }
  if (!CheckLegCurrency(2))
    return false;
  if (Entries(1).priceUsed == 0)
    return Fail("You need to select Bid, Ask, or Last for Symbol 1.", ArbEntry::kPriceUsedBid, 1);
  if (Entries(2).priceUsed == 0 && !m_entries.IgnoresSecondLeg())
    return Fail("You need to select Bid, Ask, or Last for Symbol 2.", ArbEntry::kPriceUsedBid, 2);
  if (!CheckMultipliers())
    return false;
  for (int leg = 1; leg <= 2; ++leg)
    if (!Number(Entries(leg).cashText, "cash component", ArbEntry::kCash, leg))
      return false;
  if (m_entries.op == 0)
    return Fail("You need to select an operator to calculate the spread", ArbEntry::kOperatorMinus);
  if (m_entries.comparison == 0)
    return Fail("You need to select a comparison to evaluate the spread", ArbEntry::kComparisonLess);
  // Blank has to be caught here, because Number would turn it into a required spread of 0.
  if (TrimmedCopy(m_entries.requiredSpreadText).empty())
    return Fail("You need to enter the Required Spread", ArbEntry::kRequiredSpread);
  const std::optional<double> required =
      Number(m_entries.requiredSpreadText, "required spread", ArbEntry::kRequiredSpread, 0);
  if (!required)
    return false;
  m_pair.m_requiredSpread = *required;

  if (!CheckQuantity(1, m_zeroPercent1))
    return false;
  // An accepted zero percentage for leg 1 waives its side and price type, since there is nothing
  // to order on it.
  if (!m_zeroPercent1 && !CheckSideQuantityPrice(1))
    return false;
  bool zeroPercent2 = false;
  if (!CheckQuantity(2, zeroPercent2))
    return false;
  // Must follow CheckQuantity for leg 2, which can set doNotExecuteSecond when the user accepts a
  // percentage of 0.
  if (!m_entries.doNotExecuteSecond && !CheckSideQuantityPrice(2))
    return false;
  if (!ConfirmArbFormulaLogic(m_pair, m_ui))
    return false;
  const bool percent1 = Entries(1).quantity == ArbQuantityChoice::kPercentOrder;
  const bool percent2 = Entries(2).quantity == ArbQuantityChoice::kPercentOrder;
  // Exactly one leg must be sized as a percentage of the other, so that the other has a size of
  // its own to start from. If both are, leg 1's choice is cleared in the entries and on screen,
  // and the next run asks for a new quantity.
  if (percent1 && percent2) {
    m_entries.legs[0].quantity = ArbQuantityChoice::kNone;
    m_ui.UncheckPercentOrder1();
    return Fail("You cannot select a percentage for both Symbol 1 and Symbol 2", ArbEntry::kPercentOrder, 1);
  }
  if (!percent1 && !percent2)
    return Fail("You must select a percentage for either Symbol 1 or Symbol 2", ArbEntry::kPercentOrder, 1);
  for (int leg = 1; leg <= 2; ++leg) {
    // A second side that is not executed has no side to check.
    if (leg == 2 && m_entries.doNotExecuteSecond)
      continue;
    const int32_t side = Item(leg).m_side;
    // Options take only '1' or '2', so a side such as '5' that passes for other symbols is
    // refused. It also catches an option on leg 1 without a side when an accepted zero percentage
    // skipped the earlier side check.
    if (IsOptionLeg(leg) && side != '1' && side != '2')
      return Fail(leg == 1 ? "You must select Buy or Sell for Option Symbol 1."
                           : "You must select Buy or Sell for Option Symbol 2.");
  }
  if ((m_entries.entryType == 2 || m_entries.entryType == 3) && !CheckEntryTypeLegs(m_entries.entryType == 2))
    return false;
  if (!CheckModifiers(1) || !CheckModifiers(2))
    return false;
  if (!CheckDescription())
    return false;
  if (!CheckAccountAndRoute(1))
    return false;
  if (!m_entries.doNotExecuteSecond && !CheckAccountAndRoute(2))
    return false;
  if (m_entries.entryType == 0)
    return Fail("Missing Entry Type.", ArbEntry::kEntryBoth);
  // A pair whose figures were never worked out is not defined either.
  if (m_pair.m_status <= kArbNotDefined)
    return Fail("Arb not fully defined.");
  // Missing quotes only warn; the template is still accepted.
  if (m_pair.m_noQuote)
    m_ui.ShowMessage("Warning:  Arb quote not available.");
  if (m_pair.m_noFxQuote)
    m_ui.ShowMessage("Warning:  Arb FX quote not available.");
  return true;
}

// Whether a leg's side or quantity type differs between the template and the
// pair's working copy.
bool ArbChecksOrderShapeChanged(const ArbTemplate &stored, const Arb &pair) {
  return stored.m_item1.m_side != pair.m_item1.m_side || stored.m_item2.m_side != pair.m_item2.m_side ||
         stored.m_item1.m_quantityType != pair.m_item1.m_quantityType ||
         stored.m_item2.m_quantityType != pair.m_item2.m_quantityType;
}

void ArbChecksFillItem(ArbTemplateItem &target, const ArbItem &leg) {
  target.SetSymbol(leg.m_symbol);
  target.m_fxSpot = leg.m_fxSpot;
  target.m_autoFx = leg.m_autoFx;
  target.m_forcedCurrency = leg.m_forcedCurrency;
  target.m_side = leg.m_side;
  target.m_quantityType = leg.m_quantityType;
  target.m_quantityAmount = leg.m_quantityAmount;
  target.m_priceType = leg.m_priceType;
  target.m_centsUpOrDown = leg.m_centsUpOrDown;
  target.m_percentUpOrDown = leg.m_percentUpOrDown;
  // The maximum and the rounding are copied only for quantity types 4 to 6. For the others the
  // target keeps the values it had, which matters when an existing template is refilled.
  if (leg.m_quantityType >= 4 && leg.m_quantityType <= 6) {
    target.m_quantityMaxForOBOA = leg.m_quantityMaxForOBOA;
    target.m_roundingForOBOA = leg.m_roundingForOBOA;
  }
}

} // namespace

bool ValidateArbTemplateEntries(Arb *pair, ArbTemplateEntries &entries, const PairRoles &host,
                                const ArbTemplateCollection &templates, const std::string &editingKey,
                                const ArbTemplateCustomerTest &isMyCustomer, ArbTemplateCheckUi &ui) {
  // The pair is tested before it is dereferenced to build the checks, and the user is told in a
  // box.
  if (!pair) {
    ui.ShowMessage("Arb Template not available.");
    return false;
  }
  return ArbTemplateValidation(*pair, entries, host, templates, editingKey, isMyCustomer, ui).Run();
}

// Reads sides and comparison from the pair, so these must be up to date before the call. It
// returns true without a question when neither leg has a side, when the operator is 3 or when no
// odd combination is found.
bool ConfirmArbFormulaLogic(const Arb &pair, ArbTemplateCheckUi &ui) {
  const int32_t side1 = pair.m_item1.m_side;
  const int32_t side2 = pair.m_item2.m_side;
  if ((side1 == 0 && side2 == 0) || pair.m_minusDividedBy == 3)
    return true;
  const bool less = pair.m_comparison == 1 || pair.m_comparison == 2;
  const bool greater = pair.m_comparison == 3 || pair.m_comparison == 4;
  const char *phrase = nullptr;
  // Leg 1 is looked at first and only the first match is asked about. Buying leg 1 with comparison
  // 3 (">") is odd, as it means paying for a wide spread. For leg 2 the test is mirrored, because
  // a higher price there narrows a spread that subtracts or divides by it.
  if (ArbChecksIsBuy(side1) && greater)
    phrase = "Buying \"greater than\"";
  else if (ArbChecksIsSell(side1) && less)
    phrase = "Selling \"less than\"";
  else if (ArbChecksIsBuy(side2) && less)
    phrase = "Buying \"less than\"";
  else if (ArbChecksIsSell(side2) && greater)
    phrase = "Selling \"greater than\"";
  if (!phrase)
    return true;
  return ui.AskYesNo(std::string(phrase) +
                     " a specified number is generally not logical.  Are you sure your formula is correct?");
}

// Overwrites only the fields listed, so whatever else the target holds survives a refill. It
// assumes the checks have already stored their results in the pair.
void FillArbTemplate(ArbTemplate &target, const Arb &pair, const ArbTemplateEntries &entries) {
  target.m_multiplier1 = pair.m_multiplier1;
  target.m_bidAskLastSymbol1 = pair.m_bidAskLastSymbol1;
  target.m_cashComponentSymbol1 = pair.m_cashComponentSymbol1;
  target.m_fxTypeSymbol1 = pair.m_fxTypeSymbol1;
  target.m_fxRateSymbol1 = pair.m_fxRateSymbol1;
  target.m_fxRateModifierSymbol1 = pair.m_fxRateModifierSymbol1;
  target.m_minusDividedBy = pair.m_minusDividedBy;
  target.m_multiplier2 = pair.m_multiplier2;
  target.m_bidAskLastSymbol2 = pair.m_bidAskLastSymbol2;
  target.m_cashComponentSymbol2 = pair.m_cashComponentSymbol2;
  target.m_fxTypeSymbol2 = pair.m_fxTypeSymbol2;
  target.m_fxRateSymbol2 = pair.m_fxRateSymbol2;
  target.m_fxRateModifierSymbol2 = pair.m_fxRateModifierSymbol2;
  target.m_comparison = pair.m_comparison;
  target.m_requiredSpread = pair.m_requiredSpread;
  target.m_sellFirstBuyFirstOrTogether = pair.m_sellFirstBuyFirstOrTogether;
  target.m_improvePriceIfSpreadPermits = pair.m_improvePriceIfSpreadPermits;
  target.m_secondsToWaitToChangePriceIfRequiredSpreadPermits = pair.m_secondsToWaitToChangePriceIfRequiredSpreadPermits;
  target.m_alwaysBidOfferMaxPct = pair.m_alwaysBidOfferMaxPct;
  target.m_customer1 = pair.m_customer1;
  target.m_customer2 = pair.m_customer2;
  target.m_accountIdCode1 = pair.m_accountIdCode1;
  target.m_accountIdCode2 = pair.m_accountIdCode2;
  target.m_firm1 = pair.m_firm1;
  target.m_firm2 = pair.m_firm2;
  target.m_maxShow1 = pair.m_maxShow1;
  target.m_maxShow2 = pair.m_maxShow2;
  ArbChecksFillItem(target.m_item1, pair.m_item1);
  ArbChecksFillItem(target.m_item2, pair.m_item2);
  // The two cover flags have different sources: leg 1's comes from the working pair, leg 2's from
  // the check box in the entries.
  target.m_item1.m_toCover = pair.m_item1.m_toCover;
  target.m_item2.m_toCover = entries.Leg(2).cover ? 1 : 0;
  // A blank description falls back to both symbols, for example "AAA BBB @ ". Entries that passed
  // the checks never get here with a blank one.
  std::string description = TrimmedCopy(entries.description);
  if (description.empty())
    description = pair.m_item1.m_symbol + " " + pair.m_item2.m_symbol + " @ ";
  target.m_description = description;
  target.m_route1 = entries.Leg(1).route;
  target.m_route2 = entries.Leg(2).route;
}

ArbTemplate *StoreArbTemplate(const ArbTemplateStore &store, const Arb &pair, const ArbTemplateEntries &entries,
                              ArbTemplateCollection &templates, ArbTemplateCheckUi &ui) {
  // A key that is not found is no error, even when isNew is false: the template is then created
  // under the window's key.
  ArbTemplate *stored = templates.Find(store.windowKey);
  std::string key = store.windowKey;
  if (store.isNew && stored) {
    // Another window filed a template under this key since this one opened:
    // its line is not overwritten.
    key = templates.NextFreeWindowKey();
    // Clearing the pointer makes the rest treat this as a new template, so the one filed by the
    // other window is neither compared, copied nor overwritten.
    stored = nullptr;
    if (key.empty()) {
      ui.ShowMessage(arbtpl::kNoFreeKey);
      return nullptr;
    }
  }
  Arb *live = store.livePair;
  // Once the live pair has a first order time, the sides and quantity types of both legs are
  // frozen. Other changes, such as the required spread or a quantity amount, still go through.
  if (live && stored && live->m_firstOrderTime > 0 && ArbChecksOrderShapeChanged(*stored, pair)) {
    ui.ShowMessage(arbtpl::kSideOrQuantityTypeLocked);
    return nullptr;
  }
  // An existing template is copied first, so fields that FillArbTemplate does not touch keep their
  // stored values.
  ArbTemplate filled = stored ? *stored : ArbTemplate(key);
  filled.m_windowKey = key;
  FillArbTemplate(filled, pair, entries);
  if (!filled.Save(templates.GetHost())) {
    BugOutLog(2, kArbChecksSource, __LINE__, "CArbitrageTemplate::OnBnClickedButtonSave() %s Arb Template save failed.",
              filled.m_description.c_str());
    return nullptr;
  }
  // Assigning into the existing object keeps its address, so pointers to the stored template stay
  // valid. It happens only after the save succeeded, which keeps memory and storage in step.
  if (stored)
    *stored = filled;
  else
    stored = templates.Add(std::make_unique<ArbTemplate>(filled));
  if (live && stored) {
    // The refresh has to come after the copy, so that it works with the legs as they now are.
    live->CopyFromTemplate(*stored);
    live->RefreshLegSecurities();
  }
  return stored;
}

} // namespace qel
