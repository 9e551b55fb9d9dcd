/*
 * Carries a customer order to one trade-report element in stages: the order is copied into a plain
 * record, the dialog's starting values are made from it with the side turned round, and the
 * finished values are written out attribute by attribute. Stored account defaults go on after the
 * starting values, since MakePrintToActValues returns a new record. BuildActPutOut does not run
 * CheckPrintToAct itself, so lengths and the trade time are for its caller to settle first. The
 * first character of a chosen list text is what reaches the element, directly or through
 * TranslateStatusCode, so those texts are part of the format.
 */
#include "app/trading/pnc/StockPncTradeReport.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <fmt/format.h>

#include "app/foundation/OrderCodeTables.h"
#include "app/orders/DotOrder.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

// A value the router's element reader could take for markup or that it does
// not carry: '"', '<', '>', '&' and bytes outside 1..126.
bool StockPncPutOutSafe(const std::string &value) {
  return std::none_of(value.begin(), value.end(), [](char c) {
    // The cast makes bytes from 0x80 up count as 128 to 255 even where char is signed, so they
    // fail the upper bound.
    const auto byte = static_cast<unsigned char>(c);
    return c == '"' || c == '<' || c == '>' || c == '&' || byte < 1 || byte > 126;
  });
}

// Strips blanks and tabs at both ends; text of nothing else comes back empty, which BuildActPutOut
// takes as "no market centre".
std::string StockPncPutOutTrim(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Attributes are written in order, each as name="value" and a blank.
class StockPncPutOutWriter {
public:
  // Keeps the first refused field and goes on appending, so callers need no check after each call;
  // Finish then drops the text. An empty value is still written, as GU="".
  void Add(const char *name, const std::string &value, const char *field) {
    if (m_refused.empty() && !StockPncPutOutSafe(value))
      m_refused = field;
    m_text += fmt::format("{}=\"{}\" ", name, value);
  }
  StockPncPutOut Finish() {
    if (!m_refused.empty())
      return {.text = {}, .refusedField = m_refused};
    // The last attribute's own blank separates it from the closing "/>".
    return {.text = m_text + "/>", .refusedField = {}};
  }

private:
  std::string m_text = "<ActPutOut ";
  // Empty means nothing refused so far, so the field names passed to Add must not be empty.
  std::string m_refused;
};

// Counts bytes and does not look at what they are.
bool StockPncFourOrEmpty(const std::string &text) { return text.empty() || text.size() == 4; }

} // namespace

// The designated initialisers must follow the order in which the struct declares its members.
StockPncPastedOrder StockPncPastedOrderOf(DotOrder &order) {
  return {.key = order.GetOrderKey(),
          .account = order.GetAccount(),
          .branch = order.GetBranch(),
          .sequence = order.GetSequence(),
          .sideText = order.GetSide(),
          .buy = order.IsBuy(),
          .quantity = order.GetQuantity(),
          .executed = order.GetExecutedQuantity(),
          .cancelled = order.GetCancelledQuantity(),
          .symbol = order.GetSymbol(),
          .priceText = order.GetPriceText(),
          .timeInForce = order.GetTimeInForce(),
          .destination = order.GetRoute(),
          // The record's market maker is the order's short code.
          .mmid = order.GetShortCode(),
          .cashSettlement = order.IsCashSettlement(),
          .nextDaySettlement = order.IsNextDaySettlement(),
          .sellerDays = order.GetSellerDays()};
}

// The missing document is tested first, so its box wins even when the order has nothing left.
// Quantity 500 with 200 executed and 100 cancelled gives 200; with 400 executed the sum equals the
// quantity and the "No Leaves" box is set.
PrintToActStart MakePrintToActValues(const StockPncPastedOrder &order, bool documentReachable) {
  PrintToActStart start;
  if (!documentReachable) {
    start.box = PrintToActBox{"Could not get active document", "Document not found"};
  } else if (order.executed + order.cancelled < order.quantity) {
    PrintToActValues &v = start.values;
    v.symbol = order.symbol;
    v.quantity = order.Leaves();
    // A price text that holds no number leaves 0, as a market order's does.
    const auto price = dov::ReadPrice(order.priceText, "order price", dov::ReadMode::kPrefix);
    v.price = price ? *price : 0.0;
    // The house takes the other side of the customer: a buy order gives "SLD", a sell order "BOT".
    v.side = GetSideWord(GetFixSideCode(order.buy ? "SL" : "BUY"), 0);
  } else {
    start.box = PrintToActBox{"Order quantity already filled or canceled", "No Leaves"};
  }
  start.values.contra.clear();
  return start;
}

// Overwrites seven dialog values and leaves the rest, such as side and quantity, as they were. The
// record's valid mark is not looked at here.
void ApplyActConfig(const ActConfig &config, PrintToActValues &values) {
  values.clearingChoice = config.clearingChoice;
  values.clear = config.clear;
  values.contra = config.contra;
  values.report = config.report;
  values.role = config.role;
  values.giveUp = config.ourGiveUp;
  values.contraGiveUp = config.contraGiveUp;
}

// Takes the same seven values that ApplyActConfig sets; a new stored default has to be added to
// both.
ActConfig ActConfigFromDialog(const PrintToActValues &values) {
  ActConfig config;
  config.valid = 1;
  config.role = values.role;
  config.contra = values.contra;
  config.clearingChoice = values.clearingChoice;
  config.clear = values.clear;
  config.report = values.report;
  config.ourGiveUp = values.giveUp;
  config.contraGiveUp = values.contraGiveUp;
  return config;
}

std::optional<PrintToActRefusal> CheckPrintToAct(const PrintToActValues &v) {
  // Contra may stay empty while clear is 0; with clear set, an empty contra fails too, because its
  // size is 0.
  if ((v.clear != 0 || !v.contra.empty()) && v.contra.size() != 4)
    return PrintToActRefusal{"Contra must be 4 characters long", 3514};
  if (!StockPncFourOrEmpty(v.giveUp))
    return PrintToActRefusal{"Give up must be 4 characters long", 3500};
  if (!StockPncFourOrEmpty(v.contraGiveUp))
    return PrintToActRefusal{"Contra Give up must be 4 characters long", 3501};
  if (!StockPncFourOrEmpty(v.clearingNumber))
    return PrintToActRefusal{"Clearing # must be 4 numbers long. Prepend zeros is necessary.", 3504};
  if (!StockPncFourOrEmpty(v.contraClearingNumber))
    return PrintToActRefusal{"Contra Clearing # must be 4 characters long. Prepend zeros is necessary.", 3505};
  // The cast is needed because std::isdigit is undefined for negative char values.
  const bool sixDigits = v.tradeTime.size() == 6 && std::all_of(v.tradeTime.begin(), v.tradeTime.end(), [](char c) {
                           return std::isdigit(static_cast<unsigned char>(c)) != 0;
                         });
  // A stale or malformed trade time does not matter while the send time is used.
  if (v.useSendTime == 0 && !sixDigits)
    return PrintToActRefusal{"Trade Time format is HHMMSS in EST", 3512};
  return std::nullopt;
}

// A level other than 2 or 3 gets the level 4 list. The lists are static, so the returned
// references stay valid.
const std::vector<std::string> &PrintToActModifiers(int level) {
  static const std::vector<std::string> kL2 = {
      "",       "F -Intmkt Sweep",  "4 -Deriv $",      "2 -Self Help", "J -Sub-penny", "V -Cntgt Trd",
      "3 -ISO", "7 -Error Correct", "8 -Print Protect"};
  static const std::vector<std::string> kL3 = {"", "T - Pre/Post Mkt Trd", "U - Pre/Post Mkt SOOS", "Z - Sold (SLD)"};
  static const std::vector<std::string> kL4 = {
      "", "P -Pr Ref $", "W - Avg $ Trd", "1 - Stk Stop Reg", "R - RA $ Away", "X - RX Opt Exc"};
  return level == 2 ? kL2 : level == 3 ? kL3 : kL4;
}

// "None" exists for the contra side alone, and BuildActPutOut compares against that exact word to
// leave the attribute out.
const std::vector<std::string> &PrintToActCapacities(bool contra) {
  static const std::vector<std::string> kOurs = {"Principal", "Agent", "Riskless", "Firm"};
  static const std::vector<std::string> kContra = {"None", "Principal", "Agent", "Riskless", "Firm"};
  return contra ? kContra : kOurs;
}

const std::vector<std::string> &PrintToActMarketCentres() {
  static const std::vector<std::string> kCentres = {"",
                                                    "Q - NASDAQ Exchange trade for NASDAQ securities",
                                                    "N - New York Stock Exchange trade",
                                                    "A - American Stock Exchange trade",
                                                    "B - Boston Stock Exchange trade",
                                                    "C - National Stock Exchange trade",
                                                    "I - International Securities Exchange trade",
                                                    "M - Chicago Stock Exchange trade",
                                                    "P - Pacific Stock Exchange trade",
                                                    "W - Chicago Board Options Exchange trade",
                                                    "X - Philadelphia Stock Exchange trade",
                                                    "O - Unknown Market Center",
                                                    "U - Unspecified Multiple Market trades",
                                                    "0 - ADF/ORF",
                                                    "1 - NASDAQ TRF",
                                                    "3 - NYSE TRF",
                                                    "F - Foreign Market ",
                                                    "H - BATS Exchange trade",
                                                    "G - BATS Y Exchange trade",
                                                    "J - Direct Edge A Exchange trade",
                                                    "K - Direct Edge X Exchange trade"};
  return kCentres;
}

// Has an entry for the first character of each non-empty text in the three modifier lists, so a
// new modifier needs one here as well. The result is a string because some codes have two
// characters, as '7' gives "19".
std::string TranslateStatusCode(char letter) {
  static const std::map<char, std::string> kCodes = {
      {'F', "6"}, {'4', "4"}, {'2', "2"}, {'J', "8"}, {'V', "7"}, {'3', "3"}, {'7', "19"}, {'8', "20"},
      {'T', "5"}, {'U', "1"}, {'Z', "I"}, {'P', "9"}, {'W', "B"}, {'1', "N"}, {'R', "16"}, {'X', "18"},
  };
  const auto it = kCodes.find(letter);
  return it == kCodes.end() ? std::string() : it->second;
}

// Attributes are added in a fixed order, and optional ones are skipped rather than written empty.
// The branch-sequence texts are written into v even when a value is refused and no text comes
// back.
StockPncPutOut BuildActPutOut(PrintToActValues &v, const StockPncPutOutFacts &facts) {
  const std::string today = fmt::format("{:02}{:02}{:04}", facts.month, facts.day, facts.year);
  std::string symbol = v.symbol;
  std::replace(symbol.begin(), symbol.end(), ' ', '_');
  std::string name =
      fmt::format("{}-{}-{}-{}-{}", symbol, v.side.substr(0, 1), v.quantity, dov::FormatPriceTrimmed4(v.price), today);
  // The min keeps resize from lengthening a short name with zero bytes, which the writer would
  // refuse. "BRK_A-B-100-123.50-03032025" is cut to "BRK_A-B-100-123.50-0".
  name.resize(std::min<size_t>(name.size(), 20));

  StockPncPutOutWriter w;
  w.Add("Tr", facts.trader, "Trader");
  w.Add("Sta", facts.stationId, "Station");
  w.Add("Name", name, "Symbol");
  w.Add("Action", v.side, "Side");
  w.Add("Symbol", v.symbol, "Symbol");
  w.Add("TrdDt", today, "Trade Date");
  const std::string centre = StockPncPutOutTrim(v.relatedMarketCenter);
  if (!centre.empty())
    w.Add("RelatedMktCntr", centre.substr(0, 1), "RltdMktCntr");
  if (v.useSendTime == 0) {
    w.Add("TrdTm", v.tradeTime, "Trade Time");
    // Six blanks of padding keep the substr calls below in range when the trade time is short or
    // empty.
    const std::string t = v.tradeTime + std::string(6, ' ');
    w.Add("DtTm",
          fmt::format("{:02}/{:02}/{:04} {}:{}:{}", facts.month, facts.day, facts.year, t.substr(0, 2), t.substr(2, 2),
                      t.substr(4, 2)),
          "Trade Time");
  }
  // A capacity starting with 'R' (Riskless) forces "N" even when report is set.
  w.Add("Rep", v.report != 0 && (v.ourCapacity.empty() || v.ourCapacity[0] != 'R') ? "Y" : "N", "Report");
  // Starts from "0"; level 2 adds a blank and its code, levels 3 and 4 add a blank on both sides.
  // 'F', 'Z' and 'X' give "0 6 I  18 ", with the double and trailing blanks kept.
  std::string conditions = "0";
  const std::string *levels[] = {&v.l2, &v.l3, &v.l4};
  for (size_t i = 0; i < 3; ++i) {
    if (levels[i]->empty())
      continue;
    conditions += " " + TranslateStatusCode((*levels[i])[0]);
    if (i > 0)
      conditions += " ";
  }
  w.Add("TrCond", conditions, "Trade Modifiers");
  w.Add("Contra", v.contra, "Contra");
  if (v.clear != 0)
    w.Add("Clear", "Y", "Clear");
  if (v.clearingChoice == 1)
    w.Add("AGU", "Y", "AGU");
  if (v.clearingChoice == 2)
    w.Add("QSR", "Y", "QSR");
  if (v.clearingPrice > 0)
    w.Add("ClrPrc", fmt::format("{:f}", v.clearingPrice), "Clearing Price");
  if (v.tradeThroughExempt != 0)
    w.Add("TrdThruEx", "Y", "Trade Thru Exempt");
  w.Add("PrtyRl", v.role == 0 ? "M" : "O", "Role");
  if (!v.ourCapacity.empty())
    w.Add("Cap", v.ourCapacity.substr(0, 1), "Capacity");
  w.Add("GU", v.giveUp, "Give Up");
  v.branchSequence = fmt::format("{}{}", facts.orderBranch, facts.orderSequence);
  w.Add("BrSeq", v.branchSequence, "Branch");
  // The "Short" box counts only against a customer's buy, where the house is the seller; a short
  // customer order is marked by its own side text.
  if (facts.orderSideText.find("SHRT") != std::string::npos || (facts.orderBuy && facts.crossShort))
    w.Add("Ss", "S", "Short");
  w.Add("Clr", v.clearingNumber, "Clearing #");
  if (!v.contraCapacity.empty() && v.contraCapacity != "None")
    w.Add("ContraCap", v.contraCapacity.substr(0, 1), "Contra Capacity");
  w.Add("ContraGU", v.contraGiveUp, "Contra Give Up");
  // With a clearing choice, both sides carry the same branch and sequence; without one, the contra
  // text in v is left untouched.
  if (v.clearingChoice != 0) {
    v.contraBranchSequence = v.branchSequence;
    w.Add("ContraBrSeq", v.contraBranchSequence, "Branch");
  }
  w.Add("ContraClr", v.contraClearingNumber, "Contra Clearing #");
  w.Add("CompID", v.contraClearingNumber, "Contra Clearing #");
  // The branch is that of the house's side, opposite to the order: a buy order takes the sell
  // branch.
  w.Add("Br", facts.orderBuy ? facts.sellBranch : facts.buyBranch, "Branch");
  return w.Finish();
}

} // namespace qel
