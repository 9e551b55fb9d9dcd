// The streaming quotes desk: the quote's inputs, their checks, Accept with its
// two floating orders, Discard, Cancel All and Reinstate, and the status.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include <fmt/printf.h>

#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/TextUtil.h"
#include "app/marketdata/securities/Securities.h"
#include "app/marketdata/securities/Security.h"
#include "app/orders/transmission/BasketModel.h"
#include "app/tools/baskets/BasketTemplate.h"
#include "app/tools/baskets/StreamingQuote.h"
#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kActivationSource = "StreamQuotesDlg.cpp";
constexpr size_t kAccountLength = 20;
constexpr int32_t kRoundLot = 100;
// Shared by every typed field, so a size or cents value refused for its sign or range shows this
// same text. The log line written beside each refusal carries the precise reason.
constexpr const char *kTypedNumberRefused =
    "Invalid Number is entered.  Number may only contain numbers, and an optional decimal and minus sign.";

// The ranges are spelled out so the result does not depend on the locale: spaces, dots and
// accented letters are all refused.
bool IsAccountCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

// A quantity edit shows thousands separators; the number is the digits.
std::string WithoutSeparators(const std::string &text) {
  std::string digits = TrimmedCopy(text);
  // Commas are dropped wherever they stand, so "1,200" reads as 1200. A text of nothing but commas
  // ends up empty and counts as not typed.
  std::erase(digits, ',');
  return digits;
}

std::string AmountText(double amount) { return dov::FormatPriceText(amount); }
std::string SizeText(int32_t size) { return fmt::sprintf("%d", size); }

// The edits whose change opens Accept and Discard.
bool IsQuoteEdit(int32_t id) {
  for (const sqdesk::LevelIds &level : sqdesk::kLevels)
    if (id == level.bidAmount || id == level.offerAmount || id == level.bidSize || id == level.offerSize)
      return true;
  return id == sqdesk::kFixedBid || id == sqdesk::kFixedOffer || id == sqdesk::kFixedBidSize ||
         id == sqdesk::kFixedOfferSize || id == sqdesk::kNeverImproveCents;
}

// A suspended quote still counts as live here. OnEditChange uses this to decide whether the
// levels' s buttons may open.
bool IsLiveState(int32_t state) {
  return state == StreamingQuote::kSuspended || state == StreamingQuote::kExceededMaxPosition ||
         state == StreamingQuote::kActiveQuoting;
}

} // namespace

// The inputs as read once they passed the checks.
struct StreamingQuotesDesk::QuoteInputs {
  std::string account{};
  StreamingRouteText route{};
  // In all four arrays index 0 is the Basic quote and indexes 1 to 3 are Levels 2 to 4. A zero
  // stands for an empty edit as well as for a typed 0.
  std::array<double, 4> bidAmount{};
  std::array<double, 4> offerAmount{};
  std::array<int32_t, 4> bidSize{};
  std::array<int32_t, 4> offerSize{};
  bool neverImprove = false;
  // -1 means no limit. Zero is a real limit, so code that asks whether a limit is set has to test
  // for >= 0.
  int32_t neverImproveCents = -1;

  // Each side is tested by excluding the opposite one, so any sides text other than "BUY" or
  // "SELL" quotes both sides.
  bool QuotesBid() const { return route.sides != "SELL"; }
  bool QuotesOffer() const { return route.sides != "BUY"; }
};

// ---------------------------------------------------------------- inputs

void StreamingQuotesDesk::ClearQuoteInputs() {
  SetText(sqdesk::kFixedBid, "");
  SetText(sqdesk::kFixedOffer, "");
  // Sizes are reset to "0" and amounts to blank. The checks read a blank size as 0 anyway, but a
  // blank Basic amount differs from a typed 0: blank means missing.
  SetText(sqdesk::kFixedBidSize, "0");
  SetText(sqdesk::kFixedOfferSize, "0");
  Ctl(sqdesk::kAlwaysOnBid).checked = false;
  Ctl(sqdesk::kAlwaysOnOffer).checked = false;
  for (const sqdesk::LevelIds &level : sqdesk::kLevels) {
    SetText(level.bidAmount, "");
    SetText(level.offerAmount, "");
    SetText(level.bidSize, "0");
    SetText(level.offerSize, "0");
  }
  Ctl(sqdesk::kNeverImprove).checked = false;
  SetText(sqdesk::kNeverImproveCents, "");
}

// Everything typed and the chosen template are dropped, then the Basic edits are opened according
// to the sides in the route text. The clearing comes first, so nothing entered for the previous
// route is carried over.
void StreamingQuotesDesk::ArrangeQuoteInputs() {
  const StreamingRouteText route = ParseStreamingRouteText(Control(sqdesk::kRoute).text, true);
  m_strQuoteSides = route.sides;
  ClearQuoteInputs();
  Enable(sqdesk::kTemplate, true);
  SelectEntry(sqdesk::kTemplate, -1);
  const sqdesk::LevelIds &basic = sqdesk::kLevels[0];
  for (int32_t id : {basic.bidAmount, basic.offerAmount, basic.bidSize, basic.offerSize})
    Enable(id, true);
  // The side that is not quoted has its Basic size shut and held at 0. ReadQuoteInputs asks for no
  // Basic or Level 2 value on that side.
  if (route.sides == "BUY") {
    Enable(basic.offerSize, false);
    SetText(basic.offerSize, "0");
  } else if (route.sides == "SELL") {
    Enable(basic.bidSize, false);
    SetText(basic.bidSize, "0");
    Enable(sqdesk::kLevels[1].offerSize, true);
  }
  for (int32_t id : {sqdesk::kFixedBid, sqdesk::kFixedOffer, sqdesk::kFixedBidSize, sqdesk::kFixedOfferSize,
                     sqdesk::kFixedS, sqdesk::kFixedR})
    Enable(id, false);
  for (const sqdesk::LevelIds &level : sqdesk::kLevels) {
    Enable(level.s, false);
    Enable(level.r, false);
  }
}

// Fills the edits from the chosen template, limited to what the route can quote. With no template
// selected it returns before the clearing, so the typed values stay.
void StreamingQuotesDesk::OnTemplateSelChange(int32_t index) {
  SelectEntry(sqdesk::kTemplate, index);
  const StreamingRouteText route = ParseStreamingRouteText(Control(sqdesk::kRoute).text, true);
  m_strQuoteSides = route.sides;
  const StreamingQuoteTemplate *chosen = GetSelectedQuoteTemplate();
  if (!chosen)
    return;
  const bool bid = route.sides != "SELL";
  const bool offer = route.sides != "BUY";
  // The market-maker route quotes two levels only.
  const bool deep = route.routeName != kMarketMakerRoute;
  const StreamingQuoteLevels &levels = chosen->m_levels;
  // Past Basic, an offset of 0 or less means the level is unused and shows as blank.
  const auto beyond_basic = [](double amount) { return amount > 0 ? AmountText(amount) : std::string(); };
  // For Basic an offset of 0 is a real price distance if a size goes with it. Offset 0 with size
  // 300 shows the zero, while offset 0 with size 0, or offset -1, shows blank. The difference
  // matters because ReadQuoteInputs accepts a typed 0 but refuses a blank.
  const auto basic_amount = [](double amount, int32_t size) {
    return amount < 0 || (amount == 0 && size == 0) ? std::string() : AmountText(amount);
  };

  ClearQuoteInputs();
  const sqdesk::LevelIds &basic = sqdesk::kLevels[0];
  if (bid) {
    Enable(basic.bidAmount, true);
    Enable(basic.bidSize, true);
    SetText(basic.bidAmount, basic_amount(levels[0].bidOffset, levels[0].bidSize));
    SetText(sqdesk::kLevels[1].bidAmount, beyond_basic(levels[1].bidOffset));
    SetText(basic.bidSize, SizeText(levels[0].bidSize));
    SetText(sqdesk::kLevels[1].bidSize, SizeText(levels[1].bidSize));
  }
  if (offer) {
    Enable(basic.offerAmount, true);
    Enable(basic.offerSize, true);
    SetText(basic.offerAmount, basic_amount(levels[0].offerOffset, levels[0].offerSize));
    SetText(sqdesk::kLevels[1].offerAmount, beyond_basic(levels[1].offerOffset));
    SetText(basic.offerSize, SizeText(levels[0].offerSize));
    SetText(sqdesk::kLevels[1].offerSize, SizeText(levels[1].offerSize));
  }
  // Levels 3 and 4 are filled on both sides even for a one-sided route, because ReadQuoteInputs
  // accepts these levels only with all four values set or all four empty.
  if (deep)
    for (size_t level = 2; level < 4; ++level) {
      const sqdesk::LevelIds &ids = sqdesk::kLevels[level];
      SetText(ids.bidAmount, beyond_basic(levels[level].bidOffset));
      SetText(ids.offerAmount, beyond_basic(levels[level].offerOffset));
      SetText(ids.bidSize, SizeText(levels[level].bidSize));
      SetText(ids.offerSize, SizeText(levels[level].offerSize));
    }
  // A negative value in the template means no limit, and 0 ticks the box and shows "0".
  const bool limited = chosen->m_nNeverImproveCents >= 0;
  Ctl(sqdesk::kNeverImprove).checked = limited;
  SetText(sqdesk::kNeverImproveCents, limited ? SizeText(chosen->m_nNeverImproveCents) : std::string());

  Enable(sqdesk::kAccept, true);
  UpdateStreamingQuoteStatusAndButtonStates();
}

// The text is stored before any test, so the edit keeps what was typed even if there is no quote
// yet or the id is not a quote input.
void StreamingQuotesDesk::OnEditChange(int32_t id, std::string text) {
  SetText(id, std::move(text));
  if (!IsQuoteEdit(id) || !m_pQuote)
    return;
  Enable(sqdesk::kAccept, true);
  Enable(sqdesk::kDiscard, true);
  const bool live = IsLiveState(m_pQuote->GetState());
  // Only blank sizes keep a level's button shut. A "0" is text and counts as filled, so levels
  // reset by ClearQuoteInputs qualify too.
  for (const sqdesk::LevelIds &level : sqdesk::kLevels)
    Enable(level.s, live && !Control(level.bidSize).text.empty() && !Control(level.offerSize).text.empty());
}

// ---------------------------------------------------------------- checks

std::optional<StreamingQuotesDeskFault> StreamingQuotesDesk::CheckQuoteInputs() const {
  // A trial run of the reader: the values are thrown away and nothing is shown, so callers can ask
  // for the fault without a message box.
  QuoteInputs inputs;
  return ReadQuoteInputs(inputs);
}

bool StreamingQuotesDesk::ValidateQuoteInputs() {
  const std::optional<StreamingQuotesDeskFault> fault = CheckQuoteInputs();
  if (fault)
    Show(*fault);
  return !fault;
}

// Stops at the first fault, so the order of the checks decides which message the trader sees:
// account, route, unreadable numbers in every level, then the rules between values. On a fault the
// inputs are only partly filled and must not be used. Being const, it leaves showing the fault to
// the caller. A focus of 0 goes with faults that belong to no single edit.
std::optional<StreamingQuotesDeskFault> StreamingQuotesDesk::ReadQuoteInputs(QuoteInputs &in) const {
  using Box = StreamingQuotesDeskFault::Box;
  const auto fault = [](std::string message, int32_t focus, Box box = Box::kMessage) {
    return std::optional<StreamingQuotesDeskFault>(
        StreamingQuotesDeskFault{.message = std::move(message), .focus = focus, .box = box});
  };

  in.account = Control(sqdesk::kAccount).text;
  if (in.account.empty())
    return fault("Missing Customer.", sqdesk::kAccount);
  // std::string counts a leading NUL as a character, so such an account gets past the empty test.
  // It is reported here as missing, before the character check would call it invalid.
  if (in.account.front() == '\0')
    return fault("Missing Customer.", sqdesk::kAccount, Box::kErrorBox);
  // Twenty characters still pass; the twenty-first is refused.
  if (in.account.size() > kAccountLength)
    return fault("Maximum Customer length exceeded.", sqdesk::kAccount, Box::kErrorBox);
  if (!std::all_of(in.account.begin(), in.account.end(), IsAccountCharacter))
    return fault("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.",
                 sqdesk::kAccount, Box::kErrorBox);

  in.route = ParseStreamingRouteText(Control(sqdesk::kRoute).text, false);
  if (in.route.routeName.empty())
    return fault("Missing Destination.", sqdesk::kRoute);

  // What the trader typed goes through the readers: a text that is no
  // number, a negative size or one past its field is refused, never cut.
  std::array<bool, 4> bidTyped{};
  std::array<bool, 4> offerTyped{};
  // Reports through typed whether the edit held anything, since amount is 0 for a blank edit and
  // for a typed 0 alike. The Basic check depends on that difference.
  const auto read_amount = [this](int32_t id, double &amount, bool &typed) -> bool {
    const std::string text = WithoutSeparators(Control(id).text);
    typed = !text.empty();
    amount = 0;
    if (!typed)
      return true;
    const dov::NumberOr<double> read = dov::ReadPrice(text, "streaming quote amount");
    if (!read) {
      BugOutLog(2, kActivationSource, __LINE__, "CStreamingQuotesDlg::ValidateQuoteInputs() %d: %s", id,
                read.error().Describe().c_str());
      return false;
    }
    amount = *read;
    return true;
  };
  const auto read_size = [this](int32_t id, int32_t &size) -> bool {
    const std::string text = WithoutSeparators(Control(id).text);
    size = 0;
    if (text.empty())
      return true;
    const dov::NumberOr<double> read = dov::ReadNonNegativePrice(text, "streaming quote size");
    // The range is tested on the truncated double before the cast, because converting a value that
    // does not fit in int32_t is undefined behaviour. A size of 2147483648 is refused here. A
    // fraction that the reader lets through is dropped, so 300.9 counts as 300.
    if (!read || std::trunc(*read) > std::numeric_limits<int32_t>::max()) {
      BugOutLog(2, kActivationSource, __LINE__, "CStreamingQuotesDlg::ValidateQuoteInputs() %d: %s", id,
                read ? "size past its range" : read.error().Describe().c_str());
      return false;
    }
    size = static_cast<int32_t>(std::trunc(*read));
    return true;
  };
  for (size_t level = 0; level < 4; ++level) {
    const sqdesk::LevelIds &ids = sqdesk::kLevels[level];
    if (!read_amount(ids.bidAmount, in.bidAmount[level], bidTyped[level]))
      return fault(kTypedNumberRefused, ids.bidAmount);
    if (!read_amount(ids.offerAmount, in.offerAmount[level], offerTyped[level]))
      return fault(kTypedNumberRefused, ids.offerAmount);
    if (!read_size(ids.bidSize, in.bidSize[level]))
      return fault(kTypedNumberRefused, ids.bidSize);
    if (!read_size(ids.offerSize, in.offerSize[level]))
      return fault(kTypedNumberRefused, ids.offerSize);
  }
  in.neverImprove = Control(sqdesk::kNeverImprove).checked;
  const std::string centsText = TrimmedCopy(Control(sqdesk::kNeverImproveCents).text);
  // Cents left in the edit while the box is unticked are ignored and the limit stays -1. A ticked
  // box with no cents is not refused until the end, after the level checks have had their say.
  if (in.neverImprove && !centsText.empty()) {
    const dov::NumberOr<int32_t> cents =
        dov::ReadInt32InRange(centsText, "never improve cents", 0, std::numeric_limits<int32_t>::max());
    if (!cents) {
      BugOutLog(2, kActivationSource, __LINE__, "CStreamingQuotesDlg::ValidateQuoteInputs() %s",
                cents.error().Describe().c_str());
      return fault(kTypedNumberRefused, sqdesk::kNeverImproveCents);
    }
    in.neverImproveCents = *cents;
  }

  // Basic.
  if (in.QuotesOffer() && (!offerTyped[0] || in.offerSize[0] == 0))
    return fault("Please enter a Basic Quote.", 0);
  // A typed offset of 0 with size 100 passes, while a blank offset or a zero size does not. Only
  // the sides the route quotes are asked for.
  if (in.QuotesBid() && (!bidTyped[0] || in.bidSize[0] == 0))
    return fault("Please enter a Basic Quote.", 0);
  // Level 2 by side; levels 3 and 4 whole, whatever the sides.
  const auto half = [](double amount, int32_t size) {
    // True when exactly one of the pair is set. Offset 0.05 with size 0 is half a level; 0 with 0
    // is an unused one and 0.05 with 200 a complete one.
    return (amount != 0 || size != 0) && !(amount != 0 && size != 0);
  };
  if ((in.QuotesOffer() && half(in.offerAmount[1], in.offerSize[1])) ||
      (in.QuotesBid() && half(in.bidAmount[1], in.bidSize[1])))
    return fault("Missing value for Level 2.", 0);
  const auto any_set = [&in](size_t level) {
    return in.bidAmount[level] != 0 || in.offerAmount[level] != 0 || in.bidSize[level] != 0 || in.offerSize[level] != 0;
  };
  const auto any_zero = [&in](size_t level) {
    return in.bidAmount[level] == 0 || in.offerAmount[level] == 0 || in.bidSize[level] == 0 || in.offerSize[level] == 0;
  };
  // Set and zero values together mean the level is partly filled. What passes has either all four
  // values non-zero or all four zero, and the checks below rely on that for Levels 3 and 4.
  for (size_t level = 2; level < 4; ++level)
    if (any_set(level) && any_zero(level))
      return fault(fmt::sprintf("Missing value for Level %d.", static_cast<int>(level + 1)), 0);
  // Sizes: round lots within the maximum.
  for (size_t level = 0; level < 4; ++level) {
    const sqdesk::LevelIds &ids = sqdesk::kLevels[level];
    const std::pair<int32_t, int32_t> sizes[] = {{in.bidSize[level], ids.bidSize},
                                                 {in.offerSize[level], ids.offerSize}};
    for (const auto &[size, id] : sizes) {
      // 250 leaves 50 over a lot of 100 and is refused, while 300 passes. Zero is let through
      // because it marks an unused level or side; the Basic check has already demanded a size
      // where one is needed.
      if (size != 0 && size % kRoundLot != 0)
        return fault(id == ids.bidSize ? "Bid size must be a round lot." : "Ask size must be a round lot.", id);
      // The maximum itself is still allowed.
      if (size > kStreamingQuoteMaximumSize)
        return fault("Size exceeds maximum.", id);
    }
  }
  // Looks at all four values of Level 2 whatever the sides, so Level 3 can be used only when Level
  // 2 is filled for both bid and offer. Likewise a filled Level 4 needs a complete Level 3.
  if ((any_zero(1) && (any_set(2) || any_set(3))) || (any_zero(2) && any_set(3)))
    return fault("Once a level has been skipped, subsequent levels may not be populated.", 0);
  // Each level further from the fair value than the one before.
  for (size_t level = 1; level < 4; ++level) {
    const sqdesk::LevelIds &ids = sqdesk::kLevels[level];
    // An unused level has nothing to compare. Because skipped levels were refused above, no filled
    // level can follow it, so a filled Level 3 or 4 is never compared with an empty one.
    if (in.bidAmount[level] == 0 && in.offerAmount[level] == 0)
      continue;
    // Level 2 is compared only on the quoted sides, since Basic may be blank on the other. Levels
    // 3 and 4 are compared on both sides, as they are filled on both.
    const bool checkBid = level > 1 || in.QuotesBid();
    const bool checkOffer = level > 1 || in.QuotesOffer();
    // Equal offsets are refused as well: 0.05 followed by 0.05 fails, 0.05 followed by 0.06
    // passes.
    if (checkBid && in.bidAmount[level] <= in.bidAmount[level - 1])
      return fault("Levels must increase in value.", ids.bidAmount);
    if (checkOffer && in.offerAmount[level] <= in.offerAmount[level - 1])
      return fault("Levels must increase in value.", ids.offerAmount);
  }
  if (in.neverImprove && centsText.empty())
    return fault("Missing value to Never Improve By More Than.", 0);
  return std::nullopt;
}

bool StreamingQuotesDesk::CheckBasketQuotes() {
  if (!m_pQuote)
    return true;
  Securities &securities = m_quotes.GetHost().GetSecurities();
  int missing = 0;
  std::string listed;
  for (auto &[symbol, line] : m_basketLines) {
    // The security is looked up on first need and kept in the basket line, so later checks reuse
    // it. If there is still none, the prices below count as 0 and the symbol is listed as missing.
    if (!line.security)
      line.security = securities.FindOrAdd(symbol, "", kKindStock, false);
    const Security *security = line.security;
    // NaN compares unequal to 0, so without this filter an unset price would pass the tests below
    // as a valid quote. Infinities are turned into 0 for the same reason.
    const auto quote = [](double value) { return std::isfinite(value) ? value : 0.0; };
    const double bid = security ? quote(security->GetBid()) : 0;
    const double ask = security ? quote(security->GetAsk()) : 0;
    const double last = security ? quote(security->GetLast()) : 0;
    // A symbol passes with both bid and ask, or with a last price alone. A bid without an ask and
    // without a last price does not.
    if ((bid != 0 && ask != 0) || last != 0)
      continue;
    AddMissingSymbol(listed, missing, symbol);
  }
  if (missing == 0)
    return true;
  ShowMessage(0, fmt::sprintf("Missing quote for: '%s'.\r\nEvery stock in the basket must have a non-zero bid & ask "
                              "price before Streaming Quotes may be activated.",
                              listed));
  return false;
}

// ---------------------------------------------------------------- accept

bool StreamingQuotesDesk::OnAccept() {
  // Works in two stages. Every check runs first and returns without touching the quote; after that
  // the quote is written, the orders are made and the levels are set. It returns true only when
  // all of it is done, which OnCancelAll relies on to relabel its button.
  if (!m_pQuote || m_bClosing)
    return false;
  // Its boxes run the loop: a second Accept meanwhile would make a second
  // pair of orders from half-checked inputs.
  if (m_bAccepting) {
    BugOutLog(2, kActivationSource, __LINE__, "CStreamingQuotesDlg::OnAccept('%s') refused: an Accept is under way",
              m_pQuote->GetSymbol().c_str());
    return false;
  }
  m_bAccepting = true;
  // The destructor clears the flag on every way out, exceptions included. It is created only after
  // the refusal above, so a refused second call cannot clear the flag of the Accept still running.
  struct Done {
    bool &flag;
    ~Done() { flag = false; }
  } done{m_bAccepting};

  if (TrimmedCopy(m_strRouteText).empty()) {
    ShowMessage(sqdesk::kRoute, "Please select a route.");
    return false;
  }
  if (!m_host.market.IsRouterConnected()) {
    ShowMessage(0, "Currently not connected to the RTR.  Streaming quotes may be initiated after connection is "
                   "complete.");
    return false;
  }
  QuoteInputs inputs;
  if (const std::optional<StreamingQuotesDeskFault> fault = ReadQuoteInputs(inputs)) {
    Show(*fault);
    return false;
  }
  if (!CheckBasketQuotes())
    return false;
  if (m_pQuote->IsOverMaxPosition()) {
    ShowMessage(0, "You are currently in excess of your maximum position.  Changes not submitted.");
    return false;
  }

  // The account has to be on the quote before MakeFloatingOrders runs, because the order request
  // takes its customer from the quote and not from the inputs.
  m_pQuote->SetAccount(inputs.account);
  m_pQuote->SetShort(false);
  m_strQuoteSides = inputs.route.sides;
  m_pQuote->SetRoute(inputs.route.routeName);
  m_pQuote->SetQuoteSides(inputs.route.sides);
  Enable(sqdesk::kAccount, false);
  Enable(sqdesk::kShort, false);
  Enable(sqdesk::kRoute, false);

  // The levels are set only once the orders exist, so after a failure SetFloatingQuote is not
  // reached and the new levels are not applied.
  if (!MakeFloatingOrders(inputs))
    return false;

  StreamingQuoteLevels levels;
  for (size_t level = 0; level < levels.size(); ++level) {
    // Basic keeps an offset of 0 as a real value, while deeper levels store -1 for an unused one.
    // For example, a Basic bid of 0 stays 0 and an empty Level 3 becomes -1 with size 0. A side
    // that is not quoted gets -1 and size 0 on every level. OnDiscard reads the levels back by the
    // same convention.
    const auto amount = [level](double value) { return level == 0 || value > 0 ? value : -1.0; };
    StreamingQuoteLevel &out = levels[level];
    out.bidOffset = inputs.QuotesBid() ? amount(inputs.bidAmount[level]) : -1.0;
    out.bidSize = inputs.QuotesBid() ? inputs.bidSize[level] : 0;
    out.offerOffset = inputs.QuotesOffer() ? amount(inputs.offerAmount[level]) : -1.0;
    out.offerSize = inputs.QuotesOffer() ? inputs.offerSize[level] : 0;
  }
  m_pQuote->SetFloatingQuote(levels, inputs.neverImprove ? inputs.neverImproveCents : -1);
  m_bZeroQuoteEpisode = false;

  Enable(sqdesk::kAccept, false);
  Enable(sqdesk::kDiscard, false);
  SetText(sqdesk::kSuspendAll, "Suspend All");
  Enable(sqdesk::kSuspendAll, false);
  SetText(sqdesk::kCancelAll, "Cancel All");
  Enable(sqdesk::kCancelAll, true);
  return true;
}

// A quote is both its orders or none: the pair of an earlier Accept is
// cancelled first, and a side the manager would not make takes the other
// side down with it.
bool StreamingQuotesDesk::MakeFloatingOrders(const QuoteInputs &inputs) {
  CancelFloatingOrders();
  // With the route changed from both sides to "BUY" no new offer key would be written, so an
  // uncleared one would go on naming the cancelled offer of the earlier pair.
  m_strBidOrderKey.clear();
  m_strOfferOrderKey.clear();

  const std::string &underlying = GetUnderlying();
  // One request serves both orders. The shared fields are filled once and only the side and
  // quantity change in between, so a field that differs by side must be set in both branches.
  NewOrderRequest request;
  request.Clear();
  request.SetCustomer(m_pQuote->GetAccount());
  request.SetBranch(m_host.facts.GetBranch());
  request.SetSymbol(underlying);
  request.SetTrader(m_host.facts.GetTraderID());
  request.SetStation(m_host.facts.GetStationID());
  request.SetTimeInForce("DAY");
  request.SetRoute(m_host.market.ResolveDestination(inputs.route.routeName, underlying));

  if (inputs.QuotesOffer()) {
    // The offer is a plain sale even without a long position to sell from.
    if (m_pQuote->GetPosition() <= 0)
      BugOutLog(2, kActivationSource, __LINE__,
                "CStreamingQuotesDlg::OnAccept('%s') warning: the offer sells while the position is %d",
                underlying.c_str(), m_pQuote->GetPosition());
    request.SetSideText("SL");
    request.SetQuantity(inputs.offerSize[0]);
    // Only the Basic offset and size go into the orders; the deeper levels reach the quote through
    // SetFloatingQuote. An empty key is taken to mean that the order was not made.
    m_strOfferOrderKey = m_floatingOrders.AddFloatingOrder(request, m_pQuote->GetIndexValues(), inputs.offerAmount[0]);
  }
  if (inputs.QuotesBid()) {
    request.SetSideText("BUY");
    request.SetQuantity(inputs.bidSize[0]);
    m_strBidOrderKey = m_floatingOrders.AddFloatingOrder(request, m_pQuote->GetIndexValues(), inputs.bidAmount[0]);
  }
  // A side the route does not quote counts as satisfied. For "BUY" the bid key alone decides; for
  // a two-sided quote both keys must be there.
  if ((!inputs.QuotesOffer() || !m_strOfferOrderKey.empty()) && (!inputs.QuotesBid() || !m_strBidOrderKey.empty()))
    return true;
  BugOutLog(1, kActivationSource, __LINE__,
            "CStreamingQuotesDlg::OnAccept('%s') a floating order was not made (bid '%s', offer '%s'): none kept",
            underlying.c_str(), m_strBidOrderKey.c_str(), m_strOfferOrderKey.c_str());
  CancelFloatingOrders();
  m_strBidOrderKey.clear();
  m_strOfferOrderKey.clear();
  return false;
}

// Cancels whichever orders have a key and leaves the keys as they are. MakeFloatingOrders
// therefore clears them itself after each call.
void StreamingQuotesDesk::CancelFloatingOrders() {
  if (!m_strBidOrderKey.empty())
    m_floatingOrders.CancelOrder(m_strBidOrderKey);
  if (!m_strOfferOrderKey.empty())
    m_floatingOrders.CancelOrder(m_strOfferOrderKey);
}

// Reopens the account and route that OnAccept shut, so both can be changed before the quote is
// reinstated. The new caption is also the state: OnCancelAll reads it to tell a cancel from a
// reinstate.
void StreamingQuotesDesk::SetCancelAllState() {
  Enable(sqdesk::kAccept, false);
  Enable(sqdesk::kDiscard, false);
  Enable(sqdesk::kSuspendAll, false);
  SetText(sqdesk::kCancelAll, "Reinstate");
  Enable(sqdesk::kAccount, true);
  Enable(sqdesk::kRoute, true);
  Enable(sqdesk::kShort, false);
}

void StreamingQuotesDesk::OnCancelAll() {
  if (!m_pQuote || m_bClosing)
    return;
  CancelFloatingOrders();
  // The caption decides the branch, so this text must match the one OnAccept sets exactly. The
  // orders have been cancelled by now in either case. If the reinstating Accept fails, the caption
  // stays as it was and the next press tries again.
  if (Control(sqdesk::kCancelAll).text == "Cancel All") {
    SetCancelAllState();
    return;
  }
  // Reinstate: the button says "Cancel All" again only when the quote is
  // running again.
  if (OnAccept())
    SetText(sqdesk::kCancelAll, "Cancel All");
}

// Puts back the values last set on the quote in place of what was typed. Without a quote the
// inputs are simply left cleared.
void StreamingQuotesDesk::OnDiscard() {
  ClearQuoteInputs();
  if (m_pQuote) {
    const StreamingQuoteLevels &levels = m_pQuote->GetLevels();
    const sqdesk::LevelIds &basic = sqdesk::kLevels[0];
    // Basic is restored from 0 upwards because 0 is a valid offset there, whereas deeper levels
    // need more than 0. The stored -1 of an unused level or side therefore leaves its edit blank.
    if (levels[0].bidOffset >= 0)
      SetText(basic.bidAmount, AmountText(levels[0].bidOffset));
    if (levels[0].offerOffset >= 0)
      SetText(basic.offerAmount, AmountText(levels[0].offerOffset));
    if (levels[0].bidSize >= 0)
      SetText(basic.bidSize, SizeText(levels[0].bidSize));
    if (levels[0].offerSize >= 0)
      SetText(basic.offerSize, SizeText(levels[0].offerSize));
    for (size_t level = 1; level < levels.size(); ++level) {
      const sqdesk::LevelIds &ids = sqdesk::kLevels[level];
      if (levels[level].bidOffset > 0)
        SetText(ids.bidAmount, AmountText(levels[level].bidOffset));
      if (levels[level].offerOffset > 0)
        SetText(ids.offerAmount, AmountText(levels[level].offerOffset));
      if (levels[level].bidSize > 0)
        SetText(ids.bidSize, SizeText(levels[level].bidSize));
      if (levels[level].offerSize > 0)
        SetText(ids.offerSize, SizeText(levels[level].offerSize));
    }
    if (m_pQuote->GetNeverImproveCents() >= 0) {
      Ctl(sqdesk::kNeverImprove).checked = true;
      SetText(sqdesk::kNeverImproveCents, SizeText(m_pQuote->GetNeverImproveCents()));
    }
  }
  // The edits now match the quote, so there is nothing to accept or discard until OnEditChange
  // opens both buttons again.
  Enable(sqdesk::kAccept, false);
  Enable(sqdesk::kDiscard, false);
}

void StreamingQuotesDesk::OnSButton(int32_t id) {
  if (!m_pQuote)
    return;
  // Only the Basic button cancels, and it takes down both the bid and the offer. The deeper levels
  // and kFixedS just refresh the status, and any other id is ignored.
  if (id == sqdesk::kLevels[0].s)
    CancelFloatingOrders();
  else if (id != sqdesk::kFixedS && std::none_of(sqdesk::kLevels.begin(), sqdesk::kLevels.end(),
                                                 [id](const sqdesk::LevelIds &level) { return level.s == id; }))
    return;
  UpdateStreamingQuoteStatusAndButtonStates();
}

void StreamingQuotesDesk::UpdateStreamingQuoteStatusAndButtonStates() {
  if (m_bClosing || !m_pQuote)
    return;
  try {
    // Accept is opened here but never shut, so in other states it keeps what the other handlers
    // gave it.
    if (m_pQuote->GetState() == StreamingQuote::kNotStarted)
      Enable(sqdesk::kAccept, true);
    SetText(sqdesk::kQuotesStatus, m_pQuote->GetStateText());
    SetText(sqdesk::kTradingStatus, m_quotes.GetAutoExText(m_pQuote->GetSymbol()));
    // Every refresh shuts all the level buttons, so one opened by OnEditChange stays open only
    // until the next call.
    for (const sqdesk::LevelIds &level : sqdesk::kLevels) {
      Enable(level.s, false);
      Enable(level.r, false);
    }
  } catch (const std::exception &e) {
    BugOutLog(4, kActivationSource, __LINE__, "CStreamingQuotesDlg::UpdateStreamingQuoteStatusAndButtonStates('%s')",
              m_pQuote->GetSymbol().c_str());
    BugOutLog(1, kActivationSource, __LINE__, "CStreamingQuotesDlg::UpdateStreamingQuoteStatusAndButtonStates() %s",
              e.what());
  }
}

} // namespace qel
