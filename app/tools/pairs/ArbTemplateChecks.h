#pragma once
// The checks a pair template passes before it is stored, and the store
// itself, without a window: the template window hands over what its controls
// show (ArbTemplateEntries) and its working pair, and answers the boxes,
// questions and focus moves through ArbTemplateCheckUi.
//
// The checks run in a fixed order and stop at the first refusal with one box
// and, mostly, the focus on the entry to mend; a few are questions that let
// the user go on. As they pass they store into the working pair the required
// spread, the description, both accounts with their identification codes and
// firms. Typed numbers go through the range-checked readers: a text that is
// no number is refused (and logged), never read as 0.
//
// The store fills a copy of the template and writes that copy first: a
// refused or failed write leaves the stored template, and the live pair made
// from it, as they were.
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <string>

namespace qel {

class Arb;
class ArbTemplate;
class ArbTemplateCollection;
struct PairRoles;

// The quantity radios of a leg.
enum class ArbQuantityChoice : int {
  kNone = 0,
  kBidSize = 1,      // "Bid Quantity with a Max of"
  kAskSize = 2,      // "Ask Quantity with a Max of"
  kFixed = 3,        // a fixed number of shares
  kPercentOrder = 4, // "% of the order size of"
  kPercentSize = 5,  // "% of" the other leg's bid or ask size
};

// One leg's controls as shown.
struct ArbTemplateLegEntries {
  std::string symbol;   // the symbol edit
  std::string rateType; // the rate-type list's text
  std::string rateText; // the Rate edit
  bool autoFx = false;
  bool spot = false;
  bool tPlus3 = false;
  int priceUsed = 0; // 1 "Bid", 2 "Ask", 3 "Last", 0 none
  std::string multiplierText = "1";
  std::string cashText = "0";
  ArbQuantityChoice quantity = ArbQuantityChoice::kNone;
  int sizeSide = 0; // the percent-of-size radios: 1 "Bid", 2 "Ask", 0 none
  std::string bidQuantityText = "0";
  std::string askQuantityText = "0";
  std::string fixedQuantityText = "0";
  std::string percentOrderText = "0";
  std::string percentSizeText = "0";
  std::string maxText = "0";
  std::string roundingText; // the ", Rounded" list's text
  int priceType = 0;        // 1 "Market" .. 6 "Midpoint", 0 none
  bool up = false;
  bool down = false;
  std::string centsText = "0";
  std::string percentText = "0";
  bool cover = false;
  std::string account;
  std::string route;
  // The round lot of the leg's security; 100 while the leg has none.
  int32_t roundLot = 100;
};

struct ArbTemplateEntries {
  ArbTemplateLegEntries legs[2];
  int op = 0;         // `MinusDividedBy`: 1 minus .. 5 ignore the second leg, 0 none
  int comparison = 0; // 1 "<", 2 "<=", 3 ">", 4 ">=", 0 none
  std::string requiredSpreadText;
  int entryType = 0; // 1 both together, 2 bid first, 3 offer first, 0 none
  bool doNotExecuteSecond = false;
  std::string description; // the "Arb Desc" edit

  const ArbTemplateLegEntries &Leg(int leg) const { return legs[leg == 2 ? 1 : 0]; }
  bool IgnoresSecondLeg() const { return op == 5; }
};

// The entries a refusal sends the focus to; with the leg (1, 2, or 0 for the
// pair's own entries).
enum class ArbEntry : int {
  kNone,
  kSymbol,
  kRate,
  kSpot,
  kPriceUsedBid,
  kPriceUsedAsk,
  kMultiplier,
  kCash,
  kOperatorMinus,
  kComparisonLess,
  kRequiredSpread,
  kQuantityEdit, // the edit of the leg's checked quantity radio
  kMaxEdit,
  kSizeBid,
  kRounding,
  kBuy,
  kPercentOrder, // the "% of the order size of" radio
  kMarket,
  kPriceBid,
  kPriceAsk,
  kCents,
  kDescription,
  kAccount,
  kRoute,
  kEntryBoth,
};

// What the checks need of the window.
class ArbTemplateCheckUi {
public:
  virtual ~ArbTemplateCheckUi() = default;
  // A box with OK and the program's name as caption.
  virtual void ShowMessage(const std::string &text) = 0;
  // A question captioned "QEL" with Yes and No, No by default; true for Yes.
  virtual bool AskYesNo(const std::string &text) = 0;
  virtual void Focus(ArbEntry entry, int leg) = 0;
  // The three entries the checks change.
  virtual void ClearSymbol1() = 0;
  virtual void CheckDoNotExecuteSecondSide() = 0;
  virtual void UncheckPercentOrder1() = 0;
};

namespace arbtpl {
inline constexpr size_t kDescriptionMax = 31;
inline constexpr int32_t kOptionContractsMax = 200;
inline constexpr const char *kDescriptionTooLong = "The Description may not be longer than 31 characters.";
inline constexpr const char *kSideOrQuantityTypeLocked =
    "This pair has orders: the side and the order quantity type of its legs cannot be changed.";
inline constexpr const char *kNoFreeKey = "Maximum number of Pairs Trading windows are currently displayed.";
} // namespace arbtpl

// Whether an account is one of the trader's customers.
using ArbTemplateCustomerTest = std::function<bool(const std::string &account)>;

// The checks of the Save command, in their order; true when the entries may
// be stored. `pair` is the window's working pair (null: none); `editingKey`
// the key of the template being edited (its own description is no clash).
bool ValidateArbTemplateEntries(Arb *pair, ArbTemplateEntries &entries, const PairRoles &host,
                                const ArbTemplateCollection &templates, const std::string &editingKey,
                                const ArbTemplateCustomerTest &isMyCustomer, ArbTemplateCheckUi &ui);

// True when the formula's sides and comparison agree, or the user confirms
// them.
bool ConfirmArbFormulaLogic(const Arb &pair, ArbTemplateCheckUi &ui);

// Fills the template's stored fields from the working pair and the entries
// (the routes, the description, leg 2's "Cover" box).
void FillArbTemplate(ArbTemplate &target, const Arb &pair, const ArbTemplateEntries &entries);

struct ArbTemplateStore {
  // The key the window was opened on.
  std::string windowKey{};
  // A new template (the window's mode 0); else the stored one of windowKey.
  bool isNew = false;
  // The live pair being modified (found by its key); null: none.
  Arb *livePair = nullptr;
};

// Stores the validated entries: the template of the key (or a new one) is
// written, filed in the collection and applied to the live pair. A new
// template whose key was taken meanwhile takes the next free key. Null (after
// a box or a log line) when nothing was stored.
ArbTemplate *StoreArbTemplate(const ArbTemplateStore &store, const Arb &pair, const ArbTemplateEntries &entries,
                              ArbTemplateCollection &templates, ArbTemplateCheckUi &ui);

} // namespace qel
