#include "app/tools/crosses/CrossElement.h"

#include <cctype>
#include <memory>

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kCrossElementSource = "CrossElement";

// The first field (by name) whose value may not travel; empty when all may.
struct NamedValue {
  const char *name;
  const std::string *value;
};

template <size_t N> std::string FirstRefused(const NamedValue (&values)[N]) {
  for (const NamedValue &named : values) {
    if (!IsCrossElementValue(*named.value))
      return named.name;
  }
  return {};
}

CrossElementText Refuse(const char *element, std::string field) {
  BugOutLog(1, kCrossElementSource, __LINE__, "%s: the value of %s may not travel in a cross element; not sent",
            element, field.c_str());
  return {.text = {}, .refusedField = std::move(field)};
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}

} // namespace

bool IsCrossElementValue(std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '<' || c == '>' || byte < 0x20 || byte == 0x7F)
      return false;
  }
  return true;
}

CrossElementText WriteNewCrossElement(const NewCrossFields &fields) {
  const NamedValue values[] = {
      {"Prc", &fields.priceText},      {"BrnBuy", &fields.buyBranch},   {"BrnSl", &fields.sellBranch},
      {"CusBuy", &fields.buyCustomer}, {"CusSl", &fields.sellCustomer}, {"Trd", &fields.trader},
      {"Sta", &fields.station},        {"Grp", &fields.group},          {"Tif", &fields.timeInForce},
      {"Sym", &fields.symbol},
  };
  if (std::string refused = FirstRefused(values); !refused.empty())
    return Refuse("new cross", std::move(refused));
  std::string text = fmt::sprintf(
      "<Cross MTy=\"N\" Qty=\"%d\" Prc=\"%s\" BrnBuy=\"%s\" BrnSl=\"%s\" CusBuy=\"%s\" CusSl=\"%s\" Trd=\"%s\" "
      "Sta=\"%s\" Grp=\"%s\" Tif=\"%s\" Cnt=\"2\" Sym=\"%s\"",
      fields.quantity, fields.priceText, fields.buyBranch, fields.sellBranch, fields.buyCustomer, fields.sellCustomer,
      fields.trader, fields.station, fields.group, fields.timeInForce, fields.symbol);
  if (fields.crossType)
    text += fmt::sprintf(" XTy=\"%i\"", *fields.crossType);
  text += "/>x";
  return {.text = std::move(text), .refusedField = {}};
}

CrossElementText WriteCancelCrossElement(const CrossCancelFields &fields) {
  const NamedValue values[] = {{"Brn", &fields.branch}, {"Sta", &fields.station}, {"Grp", &fields.group}};
  if (std::string refused = FirstRefused(values); !refused.empty())
    return Refuse("cross cancel", std::move(refused));
  return {.text = fmt::sprintf("<Cross MTy=\"X\" Brn=\"%s\" Sta=\"%s\" Grp=\"%s\" /> x", fields.branch, fields.station,
                               fields.group),
          .refusedField = {}};
}

std::optional<InboundCross> ReadCrossElement(std::string_view text) {
  if (text.find("Cross") == std::string_view::npos)
    return std::nullopt;
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
  if (!element || !EqualsNoCase(element->GetName(), "Cross"))
    return std::nullopt;
  const std::string *type = element->GetAttribute("MTy");
  const std::string *station = element->GetAttribute("Sta");
  const std::string *group = element->GetAttribute("Grp");
  // An empty station or group names no cross: the key would find nothing.
  if (!type || !station || !group || type->empty() || station->empty() || group->empty() ||
      ((*type)[0] != 'N' && (*type)[0] != 'X'))
    return std::nullopt;
  InboundCross cross;
  cross.type = (*type)[0];
  cross.station = *station;
  cross.group = *group;
  if (const std::string *quantity = element->GetAttribute("Qty")) {
    const dov::NumberOr<int32_t> read = dov::ReadQuantity32(*quantity, "Qty");
    if (read)
      cross.quantity = *read;
    else
      BugOutLog(1, kCrossElementSource, __LINE__, "Cross %s_%s: %s; the quantity is left as it was", station->c_str(),
                group->c_str(), read.error().Describe().c_str());
  }
  if (const std::string *price = element->GetAttribute("Prc"))
    cross.priceText = *price;
  if (const std::string *tif = element->GetAttribute("Tif"))
    cross.timeInForce = *tif;
  return cross;
}

} // namespace qel
