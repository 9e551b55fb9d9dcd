/*
 * Plans an option sweep across exchanges and words the texts that go with it. PlanSweepLegs turns
 * the quotes within the limit into legs, ShareSweepLegs spreads a contract cap over them,
 * OrderSweepLegs puts the best price first and SweepChildQuantities cuts the quantities to the cap
 * from the front. The order of the legs must therefore be settled before the cut. Letter tables
 * supply routes and destinations. No state is kept between calls; the legs live in the caller's
 * vector.
 */
#include "app/trading/options/OptionSweep.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "app/foundation/RouteTables.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {
namespace {

constexpr const char *kOptionSweepSource = "OptionSweep.cpp";

// The size must match the number of entries, since a spare slot would add an empty ending to the
// search.
constexpr std::array<std::string_view, 14> kOptionSweepAllOrNoneEndings = {
    "ISP",  "ISEN", "ORS",    "C2",    "PCXOPT", "ABXOPT", "AMXOPT",
    "RUZA", "MCRY", "AUTOEX", "AUTOM", "MIX",    "NITEOP", "MASTER"};

struct OptionSweepLetterRoute {
  std::string_view letter;
  std::string_view route;
};

// These are beginnings of destination names: GetRouteForExchange compares them as prefixes with
// the configured routes.
constexpr std::array<OptionSweepLetterRoute, 12> kOptionSweepDefaultDestinations = {{{"A", "AMXOPT"},
                                                                                     {"C", "ORS"},
                                                                                     {"X", "AUTOM"},
                                                                                     {"P", "PCXOPT"},
                                                                                     {"I", "ISP"},
                                                                                     {"B", "BOX"},
                                                                                     {"Q", "NASOPT"},
                                                                                     {"Z", "BATSOP"},
                                                                                     {"W", "C2"},
                                                                                     {"T", "ABXOPT"},
                                                                                     {"M", "AMIAX"},
                                                                                     {"E", "EDGXOP"}}};

// Complete route names with their own set of letters: H and N appear only here, while B, E, P, T,
// W and Z appear only in the table above.
constexpr std::array<OptionSweepLetterRoute, 8> kOptionSweepHighFrequencyRoutes = {{{"A", "AMEXOHF"},
                                                                                    {"C", "CBOEOHF"},
                                                                                    {"H", "GEMINIHF"},
                                                                                    {"I", "ISEHF"},
                                                                                    {"M", "MIAXHF"},
                                                                                    {"N", "ARCAOPTHF"},
                                                                                    {"Q", "NSDQOPTHF"},
                                                                                    {"X", "PHLXOHF"}}};

// Zero is written directly and does not reach the formatter. The conversion to double is exact up
// to 2 to the power 53.
std::string OptionSweepCount(int64_t value) {
  return value == 0 ? std::string("0") : dov::FormatWholeNumber(static_cast<double>(value), false);
}

} // namespace

bool IsAllOrNoneRoute(std::string route) {
  return std::any_of(kOptionSweepAllOrNoneEndings.begin(), kOptionSweepAllOrNoneEndings.end(),
                     [&](std::string_view ending) { return RouteEndsWith(route, ending); });
}

// An unlisted letter gives an empty view, which the caller takes as the sign to fall back. The
// view points at static text, so it stays valid.
std::string_view DefaultOptionDestinationForLetter(std::string_view letter) {
  for (const OptionSweepLetterRoute &entry : kOptionSweepDefaultDestinations)
    if (entry.letter == letter)
      return entry.route;
  return {};
}

// Unless the default is forced, the destination comes from the caller's lookup, then the letter
// table, then the default. The first route in the caller's order whose destination starts with it
// wins; "DEFAULT" is the answer when none does.
std::string GetRouteForExchange(const OptionRouteChoice &choice, const std::string &letter, bool reversed,
                                bool preferDefault) {
  std::string destination;
  if (reversed || preferDefault) {
    destination = choice.defaultOptionDestination;
  } else {
    if (choice.namedDestination)
      destination = choice.namedDestination(GetExchangeNameFromLetter(letter.c_str()));
    if (destination.empty())
      destination = std::string(DefaultOptionDestinationForLetter(letter));
    if (destination.empty())
      destination = choice.defaultOptionDestination;
  }
  // The empty case must be kept out, because every string starts with the empty string and the
  // first route would match.
  if (!destination.empty())
    for (const auto &[name, routeDestination] : choice.routes)
      if (routeDestination.starts_with(destination))
        return name;
  return "DEFAULT";
}

std::string_view HighFrequencyRouteForLetter(std::string_view letter) {
  for (const OptionSweepLetterRoute &entry : kOptionSweepHighFrequencyRoutes)
    if (entry.letter == letter)
      return entry.route;
  return {};
}

// Legs come out in quote order, at most one per exchange letter, with the full displayed size as
// quantity; sharing and sorting are left to the later functions.
std::vector<SweepLeg> PlanSweepLegs(const std::vector<SweepQuote> &quotes, const SweepPlanInput &input) {
  std::vector<SweepLeg> legs;
  if (input.side == SweepSide::kNone)
    return legs;
  const bool hit = input.side == SweepSide::kHitBid;
  for (const SweepQuote &quote : quotes) {
    const double price = hit ? quote.bid : quote.ask;
    const int32_t size = hit ? quote.bidSize : quote.askSize;
    if (price <= 0 || size <= 0)
      continue;
    // A price equal to the limit passes. With a limit of 1.20, taking the offer skips an ask of
    // 1.25 and keeps 1.20, while hitting the bid skips a bid of 1.15.
    if (hit ? price < input.limit : price > input.limit)
      continue;
    const std::string letter =
        input.letterForExchange ? input.letterForExchange(quote.exchange) : GetExchangeLetter(quote.exchange.c_str());
    // Rank 99 stands for an exchange outside the destination list and sorts behind the listed
    // ones, which count from 1. High-frequency legs keep it, so their ranks tie and price alone
    // orders them.
    SweepLeg leg{.route = {}, .letter = letter, .quantity = size, .displayedSize = size, .price = price, .rank = 99};
    if (input.highFrequency) {
      leg.route = std::string(HighFrequencyRouteForLetter(letter));
      // The letter must have a route and that route must be among the caller's; otherwise the
      // quote is dropped with no fallback.
      if (leg.route.empty() || std::find(input.highFrequencyRoutes.begin(), input.highFrequencyRoutes.end(),
                                         leg.route) == input.highFrequencyRoutes.end())
        continue;
    } else {
      // The first destination with this letter sets the rank, so an earlier place in the list wins
      // price ties later.
      for (size_t i = 0; i < input.destinations.size(); ++i) {
        if (GetExchangeLetter(input.destinations[i].c_str()) == letter) {
          leg.rank = static_cast<int>(i) + 1;
          break;
        }
      }
      if (input.routeForLetter)
        leg.route = input.routeForLetter(letter);
    }
    const auto same =
        std::find_if(legs.begin(), legs.end(), [&](const SweepLeg &planned) { return planned.letter == letter; });
    // A later quote with the same letter replaces size and price instead of adding to them: sizes
    // 10 and then 5 leave 5. The leg keeps its place, route and rank.
    if (same != legs.end()) {
      same->quantity = size;
      same->displayedSize = size;
      same->price = price;
    } else {
      legs.push_back(std::move(leg));
    }
  }
  return legs;
}

// A cap of 100 over displayed sizes 10, 50 and 80 gives a share of 33.33 and quantities 10, 33 and
// 33. The remaining 24 go 17 to the second leg and 7 to the third, ending at 10, 50 and 40.
void ShareSweepLegs(std::vector<SweepLeg> &legs, int32_t maxContracts) {
  if (legs.empty() || maxContracts <= 0)
    return;
  const double share = static_cast<double>(maxContracts) / static_cast<double>(legs.size());
  // Legs at or below the share keep their whole size. Rounding half up can overshoot the cap: 5
  // over two larger legs gives 3 and 3, so rest starts at -1 and the loop below does not run.
  for (SweepLeg &leg : legs)
    if (leg.quantity > share)
      leg.quantity = static_cast<int32_t>(share + 0.5);
  int64_t rest = maxContracts;
  for (const SweepLeg &leg : legs)
    rest -= leg.quantity;
  while (rest > 0) {
    bool room = false;
    for (SweepLeg &leg : legs) {
      if (rest <= 0)
        break;
      if (leg.displayedSize <= leg.quantity)
        continue;
      // Records that some leg could still grow. Without it the loop would never end when the
      // displayed sizes total less than the cap, as with 10 and 20 under a cap of 100.
      room = true;
      const int64_t take = std::min<int64_t>(rest, leg.displayedSize - leg.quantity);
      leg.quantity += static_cast<int32_t>(take);
      rest -= take;
    }
    if (!room)
      break;
  }
}

void OrderSweepLegs(std::vector<SweepLeg> &legs, SweepSide side) {
  std::stable_sort(legs.begin(), legs.end(), [](const SweepLeg &a, const SweepLeg &b) { return a.rank < b.rank; });
  if (side == SweepSide::kHitBid)
    std::stable_sort(legs.begin(), legs.end(), [](const SweepLeg &a, const SweepLeg &b) { return a.price > b.price; });
  else
    std::stable_sort(legs.begin(), legs.end(), [](const SweepLeg &a, const SweepLeg &b) { return a.price < b.price; });
}

// With balance set the whole cap is reported, whatever the legs hold. Otherwise the capped
// quantities are summed: legs of 60 and 70 under a cap of 100 give 60 + 40 = 100, not 130.
int32_t SweepConfirmTotal(const std::vector<SweepLeg> &legs, int32_t maxContracts, bool balance) {
  if (balance)
    return maxContracts;
  int32_t total = 0;
  for (int32_t quantity : SweepChildQuantities(legs, maxContracts))
    total += quantity;
  return total;
}

std::vector<int32_t> SweepChildQuantities(const std::vector<SweepLeg> &legs, int32_t maxContracts) {
  std::vector<int32_t> quantities;
  int64_t sent = 0;
  for (const SweepLeg &leg : legs) {
    const int64_t quantity = std::min<int64_t>(leg.quantity, maxContracts - sent);
    // Stopping rather than skipping keeps entry i paired with leg i. The result can be shorter
    // than the legs.
    if (quantity < 1)
      break;
    quantities.push_back(static_cast<int32_t>(quantity));
    sent += quantity;
  }
  return quantities;
}

std::string SweepQuestionText(SweepSide side, bool worseThanBest, const std::string &bestText, int32_t total,
                              const std::string &symbol, const std::string &limitText) {
  const char *words = side == SweepSide::kHitBid ? "HIT the BID" : "TAKE the OFFER";
  // snprintf cuts a longer text to fit and still ends it with a null character. The cast to long
  // matches %ld, whatever type int32_t is on the platform.
  char text[1024];
  if (worseThanBest)
    std::snprintf(text, sizeof text,
                  "You have selected a price *WORSE* than the best price of %s.  ARE YOU SURE that you want to: "
                  "\r\n\r\n%s for %ld %s at %s or better?",
                  bestText.c_str(), words, static_cast<long>(total), symbol.c_str(), limitText.c_str());
  else
    std::snprintf(text, sizeof text, "%s for %ld %s at %s or better?", words, static_cast<long>(total), symbol.c_str(),
                  limitText.c_str());
  return text;
}

std::string SweepStateNoticeText(bool balance, bool update, const std::string &worstPriceText, int32_t maxContracts) {
  char text[256];
  std::snprintf(text, sizeof text, "HB/TO State-Bal:%c,Upd:%c,Px:%s,Qty:%i", balance ? 'Y' : 'N', update ? 'Y' : 'N',
                worstPriceText.c_str(), static_cast<int>(maxContracts));
  return text;
}

// Gives HHMMSS for a moment later on the same day: 57000 seconds (15:50:00) plus 5 minutes and 30
// seconds is 57330, written "155530". A time past 23:59:59 is refused rather than wrapped into the
// next day.
std::optional<std::string> SweepGoodForTimeText(int64_t secondsOfDay, int64_t delayMinutes, int64_t delaySeconds) {
  constexpr int64_t kLast = 23 * 3600 + 59 * 60 + 59;
  // Bounding the minutes before they are multiplied keeps the product at 5,183,940 or less, far
  // from overflow.
  if (secondsOfDay < 0 || delayMinutes < 0 || delaySeconds < 0 || delayMinutes > kLast || delaySeconds > kLast)
    return std::nullopt;
  const int64_t at = secondsOfDay + delayMinutes * 60 + delaySeconds;
  if (at > kLast)
    return std::nullopt;
  char text[16];
  std::snprintf(text, sizeof text, "%02d%02d%02d", static_cast<int>(at / 3600), static_cast<int>(at / 60 % 60),
                static_cast<int>(at % 60));
  return text;
}

std::string SweepStatusText(int32_t target, int64_t committed, int64_t executed, int64_t open) {
  return "Targ:" + OptionSweepCount(target) + "  Comm:" + OptionSweepCount(committed) +
         "  Exec:" + OptionSweepCount(executed) + "  Open:" + OptionSweepCount(open);
}

// Both ends are included, so 1 and 9999 pass while 0 and 10000 are logged at level 2 and give
// nullopt. A value read here is thus positive, as ShareSweepLegs needs to do its work.
std::optional<int32_t> ReadSweepMaxContracts(std::string_view text) {
  const dov::NumberOr<int32_t> value = dov::ReadInt32InRange(text, "max contracts", 1, 9999);
  if (!value) {
    BugOutLog(2, kOptionSweepSource, __LINE__, "%s", value.error().Describe().c_str());
    return std::nullopt;
  }
  return *value;
}

} // namespace qel
