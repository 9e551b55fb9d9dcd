#pragma once
// The option chain's hit-bid and take-offer sweeps without a window: which
// exchange quotes a sweep takes, the share of each child in high-frequency
// mode, the order the children go in, the total the trader confirms, the
// question and notice texts, the good-for-time item and the follow-up status.
//
// Also the route tests the option windows share: the all-or-none class of a
// route and the route of an exchange letter.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qel {

// True when the route ends with one of the all-or-none endings (exact case,
// no trimming); an empty route is not in the class.
bool IsAllOrNoneRoute(std::string route);

// The destination an exchange letter falls back to when the station names
// none: "A" "AMXOPT", "C" "ORS", ...; empty for a letter without one.
std::string_view DefaultOptionDestinationForLetter(std::string_view letter);

// The station's routes for the choice of an option route.
struct OptionRouteChoice {
  // The destination entry "XX" + exchange name, empty when none.
  std::function<std::string(const std::string &exchangeName)> namedDestination{};
  std::string defaultOptionDestination{};
  // The route table in its order: (route name, destination).
  std::vector<std::pair<std::string, std::string>> routes{};
};

// The route for an exchange letter: with either switch, the default option
// destination; else the named destination of the exchange, else the letter's
// fixed default, else the default option destination. The result is the first
// route whose destination begins with it, "DEFAULT" when none does.
std::string GetRouteForExchange(const OptionRouteChoice &choice, const std::string &letter, bool reversed,
                                bool preferDefault);

enum class SweepSide { kNone, kHitBid, kTakeOffer };

// One exchange's quote of the swept series.
struct SweepQuote {
  std::string exchange{};
  double bid = 0;
  int32_t bidSize = 0;
  double ask = 0;
  int32_t askSize = 0;
};

// One planned child order.
struct SweepLeg {
  std::string route{};
  std::string letter{};
  int32_t quantity = 0;
  int32_t displayedSize = 0;
  double price = 0;
  int rank = 99; // 1 + place in the sweep destinations, 99 when absent
};

struct SweepPlanInput {
  SweepSide side = SweepSide::kNone;
  double limit = 0;
  std::vector<std::string> destinations{}; // the ranked exchange names
  bool highFrequency = false;
  std::vector<std::string> highFrequencyRoutes{}; // the station's HF destinations
  // The resolved route of an exchange letter outside high-frequency mode.
  std::function<std::string(const std::string &letter)> routeForLetter{};
  // The letter of an exchange name (GetExchangeLetter by default).
  std::function<std::string(const std::string &exchange)> letterForExchange{};
};

// A high-frequency sweep needs this many high-frequency routes from the
// router.
inline constexpr size_t kHighFrequencySweepMinRoutes = 4;

// The high-frequency route of a one-character letter, empty for another.
std::string_view HighFrequencyRouteForLetter(std::string_view letter);

// Step 9: one leg per exchange letter whose quote is at the limit or better
// (a later quote of the same letter replaces the earlier one's figures).
// No side plans nothing.
std::vector<SweepLeg> PlanSweepLegs(const std::vector<SweepQuote> &quotes, const SweepPlanInput &input);

// High-frequency mode: spreads Max Contracts over the legs.
void ShareSweepLegs(std::vector<SweepLeg> &legs, int32_t maxContracts);

// By rank, then by price (Hit Bid highest first, Take Offer lowest first).
void OrderSweepLegs(std::vector<SweepLeg> &legs, SweepSide side);

// The contracts the trader confirms: Max Contracts with a balance order,
// else the legs' quantities up to Max Contracts.
int32_t SweepConfirmTotal(const std::vector<SweepLeg> &legs, int32_t maxContracts, bool balance);

// The quantity of each leg as sent, in leg order, while the total stays
// within Max Contracts; stops at the first leg left with none.
std::vector<int32_t> SweepChildQuantities(const std::vector<SweepLeg> &legs, int32_t maxContracts);

// The question the trader answers before a sweep.
std::string SweepQuestionText(SweepSide side, bool worseThanBest, const std::string &bestText, int32_t total,
                              const std::string &symbol, const std::string &limitText);

// The second notice: "HB/TO State-Bal:Y,Upd:N,Px:1.25,Qty:100".
std::string SweepStateNoticeText(bool balance, bool update, const std::string &worstPriceText, int32_t maxContracts);

// The good-for-time item "E" (HHMMSS) for New York seconds of the day plus
// the cancel delay; none when that would pass 23:59:59.
std::optional<std::string> SweepGoodForTimeText(int64_t secondsOfDay, int64_t delayMinutes, int64_t delaySeconds);

// "Targ:100  Comm:40  Exec:40  Open:0".
std::string SweepStatusText(int32_t target, int64_t committed, int64_t executed, int64_t open);

// Max Contracts read from its edit: 1 to 9,999; none (refused, logged) for
// anything else.
std::optional<int32_t> ReadSweepMaxContracts(std::string_view text);

} // namespace qel
