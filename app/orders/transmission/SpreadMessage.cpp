/*
 * Turns a new spread into the text sent to its destination. Each of the three builders checks its
 * string values first and returns either the finished text or the name of the first refused field,
 * never both. NewSpreadText chooses the builder by form and, when the legs travel inside, passes
 * the built header to EmbedSpreadLegs. That step parses the header and each leg and writes the
 * tree out again, so its result no longer has the "x" that ends the built texts. No state is kept
 * between calls.
 */
#include "app/orders/transmission/SpreadMessage.h"

#include <fmt/printf.h>
#include <utility>

#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

using NamedSpreadValue = std::pair<const char *, const std::string *>;

// The first bad value in list order wins: with both price and symbol bad, the answer is "Price".
// An empty result means that every value passed, so no entry may have an empty name.
std::string FirstRefusedSpreadField(std::initializer_list<NamedSpreadValue> values) {
  for (const auto &[name, value] : values) {
    if (!IsSpreadSafeValue(*value))
      return name;
  }
  return {};
}

// Quantity, leg count and all-or-none are not in the list because they are written from numbers
// and a flag and can't hold a breaking character.
std::string RefusedCommonSpreadField(const NewSpreadFields &f) {
  return FirstRefusedSpreadField({{"Price", &f.price},
                                  {"Branch", &f.branch},
                                  {"Customer", &f.account},
                                  {"Trader", &f.trader},
                                  {"Station", &f.station},
                                  {"Spread ID", &f.group},
                                  {"TIF", &f.timeInForce},
                                  {"Symbol", &f.symbol}});
}

const char *SpreadAllOrNone(const NewSpreadFields &f) { return f.allOrNone ? "Y" : "N"; }

// The parser has no way to adopt a parsed tree, so a leg is copied in.
void CopySpreadLeg(const dov::XmlElement &from, dov::XmlElement &to) {
  to.SetName(from.GetName());
  to.SetText(from.GetText());
  for (const auto &[name, value] : from.GetAttributes())
    to.SetAttribute(name, value);
  // Children are added in their source order, and each call fills the element just created, going
  // as deep as the leg is nested.
  for (const auto &child : from.GetChildren())
    CopySpreadLeg(*child, *to.AddChild(child->GetName()));
}

} // namespace

bool IsSpreadSafeValue(std::string_view value) {
  for (const char ch : value) {
    // Unsigned, so that the range test reads the same whether char is signed or not: 0xC3 is 195
    // and is refused as above 126. The tilde, 126, is the last byte accepted. An empty value
    // passes.
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x20 || byte > 126 || ch == '"' || ch == '<' || ch == '>' || ch == '&')
      return false;
  }
  return true;
}

std::string SpreadFieldRefusal(const std::string &field) {
  return fmt::sprintf("Invalid character in %s.  Spread NOT SENT.", field);
}

SpreadMessageText BuildPlainSpreadMessage(const NewSpreadFields &f) {
  if (std::string refused = RefusedCommonSpreadField(f); !refused.empty())
    return {.refusedField = refused};
  return {.text = fmt::sprintf("<Spread MTy=\"N\" Qty=\"%d\" Prc=\"%s\" Brn=\"%s\" Cus=\"%s\" Trd=\"%s\" Sta=\"%s\" "
                               "Grp=\"%s\" Aon=\"%s\" Tif=\"%s\" Cnt=\"%d\" Sym=\"%s\"/>x",
                               f.quantity, f.price, f.branch, f.account, f.trader, f.station, f.group,
                               SpreadAllOrNone(f), f.timeInForce, f.legCount, f.symbol)};
}

// Max show is looked at only after the common fields pass, so a bad price is reported ahead of it.
// An empty one passes and is written as MaxShow="".
SpreadMessageText BuildTicketSpreadMessage(const NewSpreadFields &f, const std::string &maxShow) {
  std::string refused = RefusedCommonSpreadField(f);
  if (refused.empty())
    refused = FirstRefusedSpreadField({{"Max Show", &maxShow}});
  if (!refused.empty())
    return {.refusedField = refused};
  return {.text = fmt::sprintf("<Spread MTy=\"N\" Qty=\"%d\" Prc=\"%s\" Brn=\"%s\" Cus=\"%s\" Trd=\"%s\" Sta=\"%s\" "
                               "Grp=\"%s\" Aon=\"%s\" Tif=\"%s\" Cnt=\"%d\" Sym=\"%s\" MaxShow=\"%s\" />x",
                               f.quantity, f.price, f.branch, f.account, f.trader, f.station, f.group,
                               SpreadAllOrNone(f), f.timeInForce, f.legCount, f.symbol, maxShow)};
}

SpreadMessageText BuildCrossSpreadMessage(const NewSpreadFields &f, const SpreadCrossFields &cross) {
  std::string refused = RefusedCommonSpreadField(f);
  if (refused.empty())
    refused = FirstRefusedSpreadField({{"Cross Type", &cross.type},
                                       {"Contra Branch", &cross.contraBranch},
                                       {"Contra Customer", &cross.contraAccount}});
  // The optional is dereferenced only when it holds a value; the pointer leads into the caller's
  // struct, which outlives the check.
  if (refused.empty() && cross.stockQuantity)
    refused = FirstRefusedSpreadField({{"Stock Qty for Hedge", &*cross.stockQuantity}});
  if (!refused.empty())
    return {.refusedField = refused};
  std::string text =
      fmt::sprintf("<Spread MTy=\"N\" XTy=\"%s\" Qty=\"%d\" Prc=\"%s\" Brn=\"%s\" Cus=\"%s\" XBrn=\"%s\" "
                   "XCus=\"%s\" Trd=\"%s\" Sta=\"%s\" Grp=\"%s\" Aon=\"%s\" Tif=\"%s\" Cnt=\"%d\" "
                   "Sym=\"%s\"",
                   cross.type, f.quantity, f.price, f.branch, f.account, cross.contraBranch, cross.contraAccount,
                   f.trader, f.station, f.group, SpreadAllOrNone(f), f.timeInForce, f.legCount, f.symbol);
  // The element is still open here, so SQ lands after Sym; the closing is added below whether or
  // not there is a stock quantity.
  if (cross.stockQuantity)
    text += fmt::sprintf(" SQ=\"%s\"", *cross.stockQuantity);
  text += " />x";
  return {.text = std::move(text)};
}

std::optional<std::string> EmbedSpreadLegs(std::string_view header, const std::vector<std::string> &legTexts) {
  const auto spread = dov::XmlElement::Parse(header);
  if (!spread || spread->GetName() != "Spread")
    return std::nullopt;
  // Points into the tree that spread owns. The built headers have no such child, so one is added,
  // and it stays, empty, when there are no legs.
  dov::XmlElement *legs = spread->FindOrAddChild("Legs");
  for (const std::string &text : legTexts) {
    const auto leg = dov::XmlElement::Parse(text);
    // A bad leg drops the whole result, including legs already copied, because the tree is local
    // to this call.
    if (!leg)
      return std::nullopt;
    CopySpreadLeg(*leg, *legs->AddChild(leg->GetName()));
  }
  return spread->ToString();
}

std::optional<std::string> NewSpreadText(const RouterNewSpread &spread) {
  SpreadMessageText header;
  switch (spread.form) {
  case NewSpreadForm::kPlain:
    header = BuildPlainSpreadMessage(spread.fields);
    break;
  case NewSpreadForm::kTicket:
    header = BuildTicketSpreadMessage(spread.fields, spread.maxShow);
    break;
  case NewSpreadForm::kCross:
    header = BuildCrossSpreadMessage(spread.fields, spread.cross);
    break;
  }
  // The refused field's name is lost here; a caller that wants to show it has to take it from the
  // builder.
  if (!header.ok())
    return std::nullopt;
  // Without embedding, legTexts is ignored and the header goes out as built.
  if (!spread.embedLegs)
    return header.text;
  return EmbedSpreadLegs(header.text, spread.legTexts);
}

} // namespace qel
