/*
 * Checks a spread ticket and sends it to the router. Validation trims the boxes and stores the
 * parties, the customer's firm and rule code and any corrected short marks in the model, and the
 * send reads them from there, so it has to run first. The send then obtains a spread id, asks for
 * confirmation, and builds the spread message and all the leg orders before it transmits anything.
 * A spread route takes one message with the legs embedded; other routes take the spread message
 * followed by one order per leg, which is where a spread can end up partly sent.
 */
#include "app/trading/spreads/SpreadTicketSend.h"

#include <cctype>
#include <fmt/printf.h>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/RouteTables.h"
#include "app/foundation/RouterSafeText.h"
#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/PriceText.h"
#include "app/orders/transmission/SpreadCredit.h"
#include "app/orders/transmission/SpreadMessage.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "app/trading/spreads/ImportedSpread.h"
#include "app/trading/spreads/SpreadConfirmation.h"
#include "app/trading/spreads/SpreadIdSource.h"
#include "app/trading/spreads/SpreadLegOrders.h"
#include "app/trading/spreads/SpreadQuotes.h"
#include "libdov/credit/CreditCheckRecords.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kTicketSource = "OptionSpreadOrder.cpp";
constexpr const char *kTitle = "QEL";
constexpr uint32_t kWindowBox = plat::kMbOk;
constexpr uint32_t kErrorBox = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;
constexpr size_t kTicketMaxBranch = 4;
constexpr size_t kTicketMaxCustomer = 20;
constexpr const char *kNotHookedUp = "You are not hooked up to the server.  Error sending Spread Order.";
constexpr const char *kLegError = "Error sending Leg Order.";
// The largest quantity the router takes in "SQ", as for any order.
constexpr double kMaxHedgeQuantity = 999999999;

// Shows the reason and returns a refusal that names the control to focus, so a check can refuse in
// one return statement. The row is left at its default; the leg loop fills it in itself.
SpreadTicketVerdict Refuse(SpreadTicketPorts &ports, const std::string &text, SpreadTicketControl focus,
                           uint32_t kind = kWindowBox) {
  ports.notices.MessageBox(text, kTitle, kind);
  return {.ok = false, .focus = focus};
}

// The cast is needed because isalnum is undefined for a negative char, which a typed character
// above 127 can be.
bool IsTicketLetterOrDigit(char ch) { return std::isalnum(static_cast<unsigned char>(ch)) != 0; }

bool IsTicketCustomerCharacter(char ch) { return IsTicketLetterOrDigit(ch) || ch == '_' || ch == '-'; }

// The branch box's check; the trimmed text is written back.
std::optional<SpreadTicketVerdict> CheckBranch(SpreadTicketPorts &ports, std::string &box, std::string &branch,
                                               SpreadTicketControl focus) {
  // A station that may not trade for other accounts gets its own branch, and the box is neither
  // read nor changed. This holds for the contra branch too, so both parties of its cross carry the
  // same one.
  if (!ports.station.CanTradeAccount({})) {
    branch = ports.station.GetBranch();
    return std::nullopt;
  }
  box = TrimmedCopy(box);
  if (box.empty())
    return Refuse(ports, "No Branch.", focus);
  if (box.size() > kTicketMaxBranch)
    return Refuse(ports, "Maximum Branch length exceeded.", focus, kErrorBox);
  for (const char ch : box) {
    if (!IsTicketLetterOrDigit(ch))
      return Refuse(ports, "Invalid Branch is entered.  Branch may only contain letters and numbers.", focus,
                    kErrorBox);
  }
  // Written after the last check, so a refused text leaves the branch already in the model as it
  // was.
  branch = box;
  return std::nullopt;
}

// Unlike the branch, the customer is not trimmed: a blank before or after the name is refused as
// an invalid character. An account is stored when every check has passed.
std::optional<SpreadTicketVerdict> CheckCustomer(SpreadTicketPorts &ports, const std::string &box, std::string &account,
                                                 const char *missing, SpreadTicketControl focus) {
  if (box.empty())
    return Refuse(ports, missing, focus);
  if (box.size() > kTicketMaxCustomer)
    return Refuse(ports, "Maximum Customer length exceeded.", focus, kErrorBox);
  for (const char ch : box) {
    if (!IsTicketCustomerCharacter(ch))
      return Refuse(ports,
                    "Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and "
                    "dashes.",
                    focus, kErrorBox);
  }
  account = box;
  return std::nullopt;
}

// These are the side words the credit batch and the side code lookup take. The leg orders use
// single letters instead, chosen in BuildLegs from the same mark, so a new mark needs both places.
std::string SellSideText(const std::string &shortMark) {
  if (shortMark == "T")
    return "SSHRT";
  if (shortMark == "X")
    return "SSHRT EXEMPT";
  return "SL";
}

// The first 6 characters of a "Qty" cell as a whole number; 0 (after a log
// line) when they hold none.
int32_t ReadValidationRatio(const std::string &cell) {
  // Taking a substring from position 0 is valid for an empty cell as well; the number reader then
  // fails and the 0 below makes the caller refuse the leg.
  const auto value = dov::ReadInt32(cell.substr(0, 6), "spread leg quantity");
  if (value)
    return *value;
  BugOutLog(1, kTicketSource, __LINE__, "COptionSpreadOrder::ValidateOrder: %s", value.error().Describe().c_str());
  return 0;
}

// An empty result means that no route is selected. Validation and the send each call this, since
// the destination is not kept in the model.
std::string ResolvedDestination(const SpreadTicketModel &model, SpreadTicketPorts &ports) {
  return TrimmedCopy(ports.checks.ResolveDestination(TrimmedCopy(model.route), model.m_strUnderlying));
}

} // namespace

// Runs the checks in a fixed order and stops at the first refusal, so the trader deals with one
// problem at a time. What earlier checks wrote to the model stays there after a refusal. The legs
// come late because they need the account, the destination and the currency rate found before
// them.
SpreadTicketVerdict ValidateOrder(SpreadTicketModel &model, SpreadTicketPorts &ports) {
  if (!ports.station.MayTradeOptions())
    return Refuse(ports, "You are not permissioned to trade options.", SpreadTicketControl::None);
  model.limitPrice = TrimmedCopy(model.limitPrice);
  if (model.limitPrice.empty())
    return Refuse(ports, "Please enter price for Spread order.", SpreadTicketControl::Price);
  if (!IsSpreadPriceText(model.limitPrice))
    return Refuse(ports, "Invalid Price for Spread order.", SpreadTicketControl::Price);
  // A prefix read takes the leading number. A text such as "MKT" yields none and counts as 0,
  // which skips both the normalizing and the debit or credit question below.
  const auto value = dov::ReadPrice(model.limitPrice, "spread limit", dov::ReadMode::kPrefix);
  const double numeric = value ? *value : 0;
  std::string priceText = model.limitPrice;
  if (numeric != 0)
    priceText = NormalizePriceText(model.limitPrice, true, false);
  if (model.limitPrice.find("MKT") == std::string::npos && numeric != 0 && !model.credit && !model.debit)
    return Refuse(ports, "Specify Debit or Credit for Spread order.", SpreadTicketControl::Price);
  const int64_t multiplier = SpreadMultiplierQuantity(model);
  // Writing the test as not greater than 0 also refuses a NaN, which a plain "<= 0" would let
  // through. The converted quantity is tested as well because that is the number the legs are
  // multiplied by.
  if (!(model.multiplier > 0) || multiplier <= 0)
    return Refuse(ports, "Invalid Quantity Multiplier for Spread order.", SpreadTicketControl::Multiplier);
  // An option contract stands for 100 shares.
  if (!ports.checks.CheckShareLimit(static_cast<int64_t>(model.multiplier * 100),
                                    "Spread quantity multiplier exceeds your quantity limit."))
    return {.ok = false, .focus = SpreadTicketControl::Multiplier};
  if (auto refused = CheckBranch(ports, model.branchBox, model.m_strBranch, SpreadTicketControl::Branch))
    return *refused;
  if (model.cross) {
    if (auto refused =
            CheckBranch(ports, model.contraBranchBox, model.m_strContraBranch, SpreadTicketControl::ContraBranch))
      return *refused;
  }
  // Until an account has been chosen, the box is overwritten with the default customer of the
  // underlying on every validation. The contra box is filled the same way without a cross, but is
  // checked for a cross alone.
  if (!model.m_bAccountChosen)
    model.accountBox = ports.station.GetDefaultCustomer(model.m_strUnderlying);
  if (!model.m_bContraAccountChosen)
    model.contraAccountBox = ports.station.GetDefaultCustomer(model.m_strUnderlying);
  if (auto refused =
          CheckCustomer(ports, model.accountBox, model.m_strAccount, "Missing Customer.", SpreadTicketControl::Account))
    return *refused;
  // This refusal shows no message of its own here and moves no focus.
  if (ports.checks.CheckAccountStopped(model.m_strAccount))
    return {.ok = false, .focus = SpreadTicketControl::None};
  if (model.cross) {
    if (auto refused = CheckCustomer(ports, model.contraAccountBox, model.m_strContraAccount, "Missing Cross Customer.",
                                     SpreadTicketControl::ContraAccount))
      return *refused;
  }
  // Comes after the name and stop checks so that a refused account is not added as a customer. The
  // record found here supplies the rule code and the firm stored further down.
  const auto customer = ports.checks.FindOrAddKtwCustomer(model.m_strAccount);
  if (!customer)
    return Refuse(ports, "Customer not added.", SpreadTicketControl::None);
  if (model.located && ports.settings.blockWithNoLocateCode && TrimmedCopy(model.locateCode).empty()) {
    BugOutLog(3, kTicketSource, __LINE__, "COptionSpreadOrder::ValidateOrder: Short sale blocked with no locate code");
    return Refuse(ports, "Missing required locate code for Short Sale", SpreadTicketControl::LocateCode,
                  plat::kMbOk | plat::kMbIconError);
  }
  // The code travels as a customer-extra item of its leg.
  if (model.located && !IsRouterSafeItem(TrimmedCopy(model.locateCode)))
    return Refuse(ports, SpreadFieldRefusal("Locate Code"), SpreadTicketControl::LocateCode, kErrorBox);
  model.m_chAccountRule80a = customer->rule80a;
  model.m_strAccountFirm = customer->firm;
  const std::string destination = ResolvedDestination(model, ports);
  if (destination.empty())
    return Refuse(ports, "No route selected.", SpreadTicketControl::None);
  const bool qcc = IsQccCross(model, destination);
  if (qcc && !(model.hedgeQuantity > 0))
    return Refuse(ports, "Please enter stock quantity for QCC cross.", SpreadTicketControl::HedgeQuantity);
  // Leg prices are turned into US dollars with the currency of the underlying. The rate stays 1
  // when the underlying has no quote.
  double rate = 1;
  if (const auto underlying = ports.quotes.FindLeg(model.m_strUnderlying))
    rate = ports.checks.GetCurrencyRateToUsd(underlying->currency);
  // One leg is enough for a qualified contingent cross, whose other side is the stock hedge
  // checked above.
  if (model.LegCount() < 2 && !qcc)
    return Refuse(ports, "Minimum of 2 legs required.", SpreadTicketControl::None);

  dov::CreditCheckBatch batch;
  const bool checkOpposite = ports.settings.checkForOpenOrderOppositeSide;
  int optionLegs = 0;
  // Starts at 0 because gcd(0, n) is n, so the first option leg sets it without a special case.
  int32_t divisor = 0;
  // Empty until the first option leg with a quote; later legs are compared with that one. A size
  // of 0 could not mark "none yet", as it might be a quoted value.
  std::optional<double> contractSize;
  bool mixed = false;
  for (const bool buyList : {true, false}) {
    std::vector<SpreadTicketLeg> &rows = buyList ? model.buys : model.sells;
    for (size_t i = 0; i < rows.size(); ++i) {
      SpreadTicketLeg &row = rows[i];
      bool bad = false;
      // Marks the row as bad without leaving the loop, so a row with several faults shows a box
      // for each before validation ends at that row.
      const auto complain = [&](const char *text) {
        ports.notices.MessageBox(text, kTitle, kWindowBox);
        bad = true;
      };
      const int32_t ratio = ReadValidationRatio(row.quantity);
      const auto quote = ports.quotes.FindLeg(row.quoteSymbol);
      if (row.displaySymbol.empty())
        complain("Missing symbol for leg.");
      if (ratio < 1)
        complain("Invalid quantity for leg.");
      const bool option = IsOptionSymbol(row.displaySymbol.c_str());
      if (option) {
        // A negative ratio counts as 0 here, which leaves the divisor unchanged; such a row has
        // already been marked bad. Stock legs stay out, as their quantities are shares and not
        // ratios.
        divisor = std::gcd(divisor, std::max(ratio, 0));
        ++optionLegs;
        // The first letter decides, so the "N/A" of a stock leg would be refused on an option leg.
        if (!row.openClose.starts_with('O') && !row.openClose.starts_with('C'))
          complain("Missing Open/Close indicator for leg.");
        if (model.cross && !row.contraOpenClose.starts_with('O') && !row.contraOpenClose.starts_with('C'))
          complain("Missing Open/Close indicator for opposite side of leg.");
        if (quote) {
          if (!contractSize)
            contractSize = quote->contractSize;
          else if (*contractSize != quote->contractSize)
            mixed = true;
        }
        if (checkOpposite) {
          // An open sell of the same contract in this account blocks a buy, and an open buy blocks
          // a sell.
          if (const auto quantities = ports.engine.FindOpenQuantities(model.m_strAccount, row.quoteSymbol)) {
            if ((buyList ? quantities->sell : quantities->buy) != 0)
              complain("Account has open order on opposite side.");
          }
        }
      }
      double price = 0;
      if (quote) {
        // The last trade is used when there is one, otherwise the middle of the market: with no
        // last, a bid of 1.00 and an ask of 1.20 give 1.10, times the rate. Without a quote the
        // price stays 0.
        price = (quote->last != 0 ? quote->last : (quote->bid + quote->ask) / 2) * rate;
        ports.engine.FeedLegPrices(row.quoteSymbol, !quote->isStock);
      }
      std::string side = buyList ? "Buy" : SellSideText(row.shortMark);
      if (!buyList && quote && quote->isStock && ratio > 0) {
        const char code = GetFixSideCode(side.c_str());
        // For a stock sale the engine may answer with another side than the one asked for. An
        // answer of 0 or the same code changes nothing. Otherwise the row's mark is rewritten,
        // because BuildLegs picks the order's side from it: a plain sale answered as "SSHRT"
        // becomes mark "T" and goes out as "T".
        const char answer = ports.engine.CheckOrderCredit(model.m_strAccount, row.quoteSymbol, code, ratio);
        if (answer != 0 && answer != code) {
          side = GetSideWordString(answer);
          if (side == "SL")
            row.shortMark.clear();
          else if (side == "SSHRT")
            row.shortMark = "T";
          else if (side == "SSHRT EXEMPT")
            row.shortMark = "X";
        }
      }
      // Multiplied in 64 bits so that the limit test sees the true product: 50000 x 50000 is
      // 2500000000, above the 2147483647 a leg order can hold.
      const int64_t quantity = int64_t{std::max(ratio, 0)} * multiplier;
      if (!bad && quantity > std::numeric_limits<int32_t>::max())
        complain("Invalid quantity for leg.");
      // The row index goes back with the list, so the window can select the leg that failed.
      if (bad)
        return {.ok = false,
                .focus = buyList ? SpreadTicketControl::BuysList : SpreadTicketControl::SellsList,
                .row = static_cast<int>(i)};
      // The product has passed the limit test above, so the narrowing keeps its value.
      batch.AddOrder(side, static_cast<int32_t>(quantity), row.quoteSymbol, price, model.m_strAccount,
                     destination.c_str());
    }
  }
  // Ratios 2 and 4 leave a divisor of 2 and are refused, since 1 and 2 with a doubled multiplier
  // is the same spread; 2 and 3 leave 1 and pass. A single option leg may have any ratio.
  if (optionLegs >= 2 && divisor >= 2)
    return Refuse(ports, "Option leg ratios must be in lowest terms.", SpreadTicketControl::None);
  if (mixed)
    return Refuse(ports, "All option legs must have the same multiplier.", SpreadTicketControl::None);

  const SpreadCreditRequest request{
      .caller = SpreadCreditCaller::Ticket,
      .account = model.m_strAccount,
      .branch = model.m_strBranch,
      .station = ports.station.GetStationId(),
      .priceText = priceText,
      .destination = destination,
      .confirmation = BuildConfirmationText(model, ports.checks.TranslateCmsRoute(destination)),
  };
  // Asked last, when the batch holds every leg with its final side, quantity and price. A refusal
  // adds no message here.
  if (!CheckSpreadCredit(batch, request,
                         {.server = ports.creditServer, .local = ports.localCredit, .notices = ports.notices}))
    return {.ok = false, .focus = SpreadTicketControl::None};
  return {.ok = true};
}

namespace {

// Every leg order of the spread in sending order: the originator's legs, then
// a cross's contra legs.
std::optional<std::vector<BuiltSpreadLeg>> BuildLegs(SpreadTicketModel &model, SpreadTicketPorts &ports,
                                                     const SpreadLegHeader &header, int64_t multiplier) {
  // The builder keeps the current party from call to call, so the legs must be added in sending
  // order with the party changed in between. One leg that cannot be built drops the whole list, at
  // a point where nothing has been transmitted.
  SpreadLegBuilder builder(SpreadLegStyle::Ticket, ports.quotes, ports.engine);
  builder.StartSpread(header);
  builder.SetRule80a(model.m_chAccountRule80a);
  std::vector<BuiltSpreadLeg> legs;
  const auto add = [&](const SpreadTicketLeg &row, const std::string &side, const std::string &openClose,
                       const std::string &crossLetter) {
    const auto combined = model.m_mapCombinedOrders.find(row.quoteSymbol);
    const auto ratio = ReadSpreadLegRatio(row.quantity);
    // A product above the 32-bit range is handed over as 0, because narrowing it would turn it
    // into some other quantity. An unreadable ratio gives 0 too.
    const int64_t quantity = int64_t{ratio.value_or(0)} * multiplier;
    SpreadLegInput input{
        .side = side,
        .quantity = quantity > std::numeric_limits<int32_t>::max() ? 0 : static_cast<int32_t>(quantity),
        .displaySymbol = row.displaySymbol,
        .openClose = openClose,
        .crossLetter = crossLetter,
        .combined = combined == model.m_mapCombinedOrders.end() ? nullptr : &combined->second,
        .located = model.located,
        .locateCode = model.locateCode,
    };
    auto built = builder.BuildLeg(input);
    if (!built)
      return false;
    legs.push_back(std::move(*built));
    return true;
  };
  // Pairs the two sides of a cross. With two buys and one sell the originator's legs are "1A",
  // "1B" and "1C", and the contra legs "2A", "2B" and "2C" in the same row order. The count runs
  // on from the buys into the sells. Without a cross the text is empty.
  const auto letter = [&](char party, size_t n) {
    return model.cross ? std::string(1, party) + static_cast<char>('A' + n) : std::string();
  };
  size_t n = 0;
  for (const SpreadTicketLeg &row : model.buys) {
    if (!add(row, "B", row.openClose, letter('1', n++)))
      return std::nullopt;
  }
  for (const SpreadTicketLeg &row : model.sells) {
    const std::string side = row.shortMark == "T" ? "T" : row.shortMark == "X" ? "X" : "S";
    if (!add(row, side, row.openClose, letter('1', n++)))
      return std::nullopt;
  }
  if (model.cross) {
    // From here on the legs belong to the contra party. Restarting the count gives each contra leg
    // the letter of the leg it trades against, which also requires both passes to walk the rows in
    // the same order.
    builder.SetParty(model.m_strContraBranch, model.m_strContraAccount);
    n = 0;
    for (const SpreadTicketLeg &row : model.buys) {
      // The contra party sells what the originator buys and uses its own open or close letter. The
      // reverse follows for the sells, where the row's short mark plays no part.
      if (!add(row, "S", row.contraOpenClose, letter('2', n++)))
        return std::nullopt;
    }
    for (const SpreadTicketLeg &row : model.sells) {
      if (!add(row, "B", row.contraOpenClose, letter('2', n++)))
        return std::nullopt;
    }
  }
  // Reached once every leg is built, so a failed build leaves the user's list alone. The codes are
  // kept even if the transmission afterwards fails.
  std::string locates = ports.sends.GetUserLocates();
  for (const std::string &code : builder.LocateCodes())
    locates = RememberLocateCode(locates, code);
  if (!builder.LocateCodes().empty())
    ports.sends.SetUserLocates(locates);
  return legs;
}

// Lists the contra party's side, so the words are reversed: a Buys row of ratio 2 with a
// multiplier of 10 reads "Sell 20".
std::string CrossConfirmationLines(const SpreadTicketModel &model, int64_t multiplier) {
  std::string text = "CROSS\n";
  for (const SpreadTicketLeg &row : model.buys)
    text += "   Sell " + std::to_string(ReadSpreadLegRatio(row.quantity).value_or(0) * multiplier) + " " +
            row.displaySymbol + "\n";
  for (const SpreadTicketLeg &row : model.sells)
    text += "   Buy " + std::to_string(ReadSpreadLegRatio(row.quantity).value_or(0) * multiplier) + " " +
            row.displaySymbol + "\n";
  return text;
}

} // namespace

// Nothing is transmitted until every check, question and build step has succeeded, so each earlier
// exit returns NotSent. The caller may pass a null verdict; otherwise it receives the validation
// result, also when that is ok.
SpreadSendResult OnBnClickedButtonSend(SpreadTicketModel &model, SpreadTicketPorts &ports,
                                       SpreadTicketVerdict *verdict) {
  const SpreadTicketVerdict validated = ValidateOrder(model, ports);
  if (verdict)
    *verdict = validated;
  if (!validated.ok)
    return SpreadSendResult::NotSent;
  // Validation works with the resolved route; from here on its translated form is used in the
  // confirmation, the spread message and the legs.
  const std::string destination = ports.checks.TranslateCmsRoute(ResolvedDestination(model, ports));
  // The hedge is computed from the legs' deltas, so it can leave the range a
  // typed quantity is held to; refuse it before an id is used up.
  if (model.cross && destination == "AUTOM" && !(model.hedgeQuantity <= kMaxHedgeQuantity)) {
    ports.notices.MessageBox(fmt::sprintf("Stock Qty for Hedge %.0f is above the largest quantity, %.0f.  Spread NOT "
                                          "SENT.",
                                          model.hedgeQuantity, kMaxHedgeQuantity),
                             kTitle, kErrorBox);
    return SpreadSendResult::NotSent;
  }
  // A debit travels as a negative price, so a limit of 0.55 becomes "-0.55". That is also the sign
  // convention of the model's figures, which lets the test below compare them directly.
  const std::string price = (model.debit ? "-" : "") + model.limitPrice;
  if (price.find("MKT") == std::string::npos && !ports.settings.suppressPriceWarning && !dov::IsBeforeMarketOpen()) {
    // Warns when the limit is worse for the trader than buying at the ask and selling at the bid.
    // With a low of -0.70, a debit of 0.80 is -0.80 and asks; a debit of 0.60 does not. A market
    // price, the setting, or a time before the open skips the question.
    const auto value = dov::ReadPrice(price, "spread limit", dov::ReadMode::kPrefix);
    if (value && *value < model.m_dLow &&
        ports.notices.MessageBox(
            "The spread can be done at a better price than you have input.  Are you sure you want to continue?", kTitle,
            plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
      return SpreadSendResult::NotSent;
  }
  const int64_t multiplier = SpreadMultiplierQuantity(model);
  // Taken after the price question, so a "No" there uses no id, and before the confirmation, which
  // shows it. An empty id means that the day's allowance is used up.
  const std::string spreadId = ports.ids.MakeSpreadID();
  if (spreadId.empty()) {
    ports.notices.MessageBox(
        "You have sent your maximum allowable spread orders for the day.  Please call KTW for more information.",
        kTitle, kWindowBox);
    return SpreadSendResult::NotSent;
  }
  // A cross sends each row twice, once per party, so two rows announce four legs. The count must
  // match what BuildLegs returns.
  const int legCount = static_cast<int>(model.LegCount()) * (model.cross ? 2 : 1);
  if (ports.settings.confirmOrderTransmit) {
    std::string text = BuildConfirmationText(model, destination);
    if (model.cross)
      text += CrossConfirmationLines(model, multiplier);
    text += "\nSpread ID " + spreadId + "\n\nDo you wish to continue?";
    if (ports.notices.MessageBox(text, kTitle, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
      return SpreadSendResult::NotSent;
  }
  const NewSpreadFields fields{.quantity = static_cast<int>(multiplier),
                               .price = price,
                               .branch = model.m_strBranch,
                               .account = model.m_strAccount,
                               .trader = ports.station.GetTraderId(),
                               .station = ports.station.GetStationId(),
                               .group = spreadId,
                               .allOrNone = model.allOrNone,
                               .timeInForce = GetTifEntryName(model.timeInForce.c_str()),
                               .legCount = legCount,
                               .symbol = model.m_strUnderlying};
  RouterNewSpread message{.destination = destination, .fields = fields};
  SpreadMessageText header;
  if (model.cross) {
    SpreadCrossFields cross{.type = model.facilitation ? "2" : "1",
                            .contraBranch = model.m_strContraBranch,
                            .contraAccount = model.m_strContraAccount};
    // The stock hedge goes out with the cross for this one destination; elsewhere the field stays
    // empty.
    if (destination == "AUTOM")
      cross.stockQuantity = dov::FormatPriceText(model.hedgeQuantity);
    // Must come before the move below, which empties the cross fields.
    header = BuildCrossSpreadMessage(fields, cross);
    message.form = NewSpreadForm::kCross;
    message.cross = std::move(cross);
  } else {
    // The shown size matters when it is smaller than the order: with a multiplier of 10, a value
    // of 5 is sent, while 10 or 20 leaves the field empty.
    const bool shown = model.maxShow < double(multiplier);
    message.form = NewSpreadForm::kTicket;
    message.maxShow = shown ? dov::FormatPriceText(model.maxShow) : std::string();
    header = BuildTicketSpreadMessage(fields, message.maxShow);
  }
  // The destination travels in every leg.
  const std::string refused = header.ok() ? (IsSpreadSafeValue(destination) ? "" : "Route") : header.refusedField;
  // One text covers both cases: a field the header could not carry, or else the route. The message
  // names the field, so the trader knows which box to change.
  if (!refused.empty()) {
    ports.notices.MessageBox(SpreadFieldRefusal(refused), kTitle, kErrorBox);
    return SpreadSendResult::NotSent;
  }
  const SpreadLegHeader legHeader{.firm = model.m_strAccountFirm,
                                  .branch = model.m_strBranch,
                                  .trader = ports.station.GetTraderId(),
                                  .account = model.m_strAccount,
                                  .timeInForce = fields.timeInForce,
                                  .destination = destination,
                                  .allOrNone = model.allOrNone,
                                  .spreadId = spreadId,
                                  .station = ports.station.GetStationId()};
  // All legs are built before the first transmission, so a leg that fails here leaves no lone
  // spread message at the router.
  const auto legs = BuildLegs(model, ports, legHeader, multiplier);
  if (!legs) {
    ports.notices.MessageBox(kLegError, kTitle, kErrorBox);
    return SpreadSendResult::NotSent;
  }
  const bool spreadRoute = IsSpreadRoute(destination);
  std::optional<std::string> element;
  if (spreadRoute) {
    std::vector<std::string> texts;
    for (const BuiltSpreadLeg &leg : *legs)
      texts.push_back(leg.dialect);
    // The texts are embedded before they are moved into the message. The joined text serves as a
    // test that embedding works and as the log line; the message itself carries the separate
    // texts.
    element = EmbedSpreadLegs(header.text, texts);
    message.embedLegs = true;
    message.legTexts = std::move(texts);
    if (!element) {
      ports.notices.MessageBox(kNotHookedUp, kTitle, kErrorBox);
      return SpreadSendResult::NotSent;
    }
  }
  model.m_bBuyListActive = true;
  // Checked right before sending, after the trader's questions, because the connection may drop
  // while a box is open.
  if (!ports.sends.IsTarv6Available()) {
    ports.sends.ReportTarv6Down("Tarv6 connection is down.  Spread NOT SENT.");
    return SpreadSendResult::NotSent;
  }
  if (spreadRoute) {
    // Logged ahead of the call, so the text is on record even when sending fails.
    BugOutLog(2, kTicketSource, __LINE__, "COptionSpreadOrder::OnBnClickedButtonSend%s", element->c_str());
    // Header and legs go in one call here, so the result is either Sent or NotSent and no partial
    // state arises.
    if (!ports.sends.SendNewSpread(message)) {
      ports.notices.MessageBox(kNotHookedUp, kTitle, kErrorBox);
      return SpreadSendResult::NotSent;
    }
    ports.sends.AddCustomerChoice(model.m_strAccount);
    return SpreadSendResult::Sent;
  }
  // The spread message goes ahead of its legs. If it fails, no leg has been sent and the result is
  // still NotSent.
  if (!ports.sends.SendNewSpread(message)) {
    ports.notices.MessageBox(kNotHookedUp, kTitle, kErrorBox);
    return SpreadSendResult::NotSent;
  }
  // Stops at the first failure. If the third of four legs fails, the log reads "leg 3 of 4 failed"
  // with 2 legs before it, and the result is PartlySent so that the caller does not take the
  // ticket for unsent.
  for (size_t i = 0; i < legs->size(); ++i) {
    if (!ports.sends.SendLegOrder((*legs)[i].send)) {
      // The header and the legs before this one are at the router; they are
      // not taken back, so the trader must know which went.
      BugOutLog(1, kTicketSource, __LINE__,
                "COptionSpreadOrder::OnBnClickedButtonSend: spread %s: leg %d of %d failed; the spread message and "
                "%d leg(s) before it were sent",
                spreadId.c_str(), static_cast<int>(i + 1), static_cast<int>(legs->size()), static_cast<int>(i));
      ports.notices.MessageBox(kLegError, kTitle, kErrorBox);
      return SpreadSendResult::PartlySent;
    }
  }
  // The account is remembered as a customer choice after a complete send; a partly sent spread
  // returns before this.
  ports.sends.AddCustomerChoice(model.m_strAccount);
  return SpreadSendResult::Sent;
}

} // namespace qel
