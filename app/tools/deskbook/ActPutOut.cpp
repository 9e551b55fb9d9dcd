/*
 * Writes a trade report as one line of XML-like attributes for the order router. FormatActPutOut
 * feeds name and value pairs to Element, which checks each value and remembers a refusal, and one
 * refused value empties the whole result. Besides the text, it writes the order's branch and
 * sequence back into the caller's record.
 */
#include "app/tools/deskbook/ActPutOut.h"

#include <fmt/format.h>

#include "app/tools/deskbook/BookOrderView.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kPutOutSource = "ActPutOut.cpp";

// The byte is compared unsigned so that characters above 0x7f pass; as a signed char they would
// fall below 0x20 and be refused.
bool IsElementSafe(const std::string &value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '<' || c == '>' || byte < 0x20 || byte == 0x7f)
      return false;
  }
  return true;
}

// Strips blanks from both ends, not just the right. A text of blanks alone becomes empty.
std::string TrimmedRight(std::string text) {
  const auto end = text.find_last_not_of(' ');
  text.erase(end == std::string::npos ? 0 : end + 1);
  const auto begin = text.find_first_not_of(' ');
  return begin == std::string::npos ? std::string() : text.substr(begin);
}

class Element {
public:
  void Add(const char *name, const std::string &value) {
    if (!IsElementSafe(value)) {
      BugOutLog(4, kPutOutSource, __LINE__, "FormatActPutOut: value of %s refused", name);
      // Building goes on after a refusal, so the log names each bad value and not just the first.
      m_refused = true;
    }
    m_text += fmt::format("{}=\"{}\" ", name, value);
  }
  std::string Finish() { return m_refused ? std::string() : m_text + "/>"; }

private:
  std::string m_text = "<ActPutOut ";
  bool m_refused = false;
};

} // namespace

std::string FormatActPutOut(BookOrderView &order, ActPutOutRecord *record, const ActPutOutContext &context) {
  if (!record)
    return {};
  const ActPutOutRecord &a = *record;
  const std::string today = fmt::format("{:02}{:02}{:04}", context.month, context.day, context.year);
  std::string symbol = a.symbol;
  for (char &c : symbol)
    if (c == ' ')
      c = '_';
  std::string name = fmt::format("{}-{}-{}-{}-{}", symbol, a.action.empty() ? std::string() : a.action.substr(0, 1),
                                 a.quantity, dov::FormatPriceTrimmed4(a.price), today);
  // "BRK B", BUY, 500 at a price written 12.5 on 5 January 2026 makes "BRK_B-B-500-12.5-01052026",
  // cut here to "BRK_B-B-500-12.5-010". A long name loses its date first.
  name.resize(std::min<size_t>(name.size(), 20));

  Element e;
  e.Add("Tr", context.trader);
  e.Add("Sta", context.stationId);
  e.Add("Name", name);
  e.Add("Action", a.action);
  e.Add("Symbol", a.symbol);
  e.Add("TrdDt", today);
  const std::string centre = TrimmedRight(a.relatedMarketCentre);
  if (!centre.empty())
    e.Add("RelatedMktCntr", centre.substr(0, 1));
  if (!a.tradeTime.empty()) {
    e.Add("TrdTm", a.tradeTime);
    // The six blanks keep substr in range for a short time: "0930" gives "09:30:" and two blanks,
    // where the bare text would throw.
    const std::string t = a.tradeTime + std::string(6, ' ');
    e.Add("DtTm", fmt::format("{:02}/{:02}/{:04} {}:{}:{}", context.month, context.day, context.year, t.substr(0, 2),
                              t.substr(2, 2), t.substr(4, 2)));
  }
  // A capacity starting with 'R' turns the report off whatever the flag says.
  e.Add("Rep", a.report && (a.capacity.empty() || a.capacity[0] != 'R') ? "Y" : "N");
  // The list starts with "0", and empty slots are skipped. Codes A and B in the first two slots
  // give "0 A B " with a trailing blank, which the first slot alone does not leave.
  std::string conditions = "0";
  for (size_t i = 0; i < a.tradeConditions.size(); ++i) {
    if (a.tradeConditions[i].empty())
      continue;
    conditions += " ";
    conditions += context.conditionCode ? context.conditionCode(a.tradeConditions[i][0]) : a.tradeConditions[i];
    if (i > 0)
      conditions += " ";
  }
  e.Add("TrCond", conditions);
  e.Add("Contra", a.contra);
  if (a.clear)
    e.Add("Clear", "Y");
  if (a.role == 1)
    e.Add("AGU", "Y");
  if (a.role == 2)
    e.Add("QSR", "Y");
  if (a.clearingPrice > 0)
    e.Add("ClrPrc", fmt::format("{:f}", a.clearingPrice));
  if (a.tradeThrough)
    e.Add("TrdThruEx", "Y");
  e.Add("PrtyRl", a.partyRole ? "O" : "M");
  if (!a.capacity.empty())
    e.Add("Cap", a.capacity.substr(0, 1));
  e.Add("GU", a.giveUp);
  const std::string branchSequence = order.Branch() + std::to_string(order.Sequence());
  // Written through the caller's pointer even when the element is refused in the end.
  record->branchSequence = branchSequence;
  e.Add("BrSeq", branchSequence);
  e.Add("Clr", a.clearingFirm);
  if (!a.contraCapacity.empty() && a.contraCapacity != "None")
    e.Add("ContraCap", a.contraCapacity.substr(0, 1));
  e.Add("ContraGU", a.contraGiveUp);
  if (a.role != 0) {
    record->contraBranchSequence = branchSequence;
    e.Add("ContraBrSeq", branchSequence);
  }
  e.Add("ContraClr", a.contraClearingFirm);
  e.Add("CompID", a.contraClearingFirm);
  e.Add("Br", "");
  return e.Finish();
}

} // namespace qel
