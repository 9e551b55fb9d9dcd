/*
 * Turns the text of an inbound cross element into an InboundCross, or nullopt when the model
 * cannot take it. ReadCrossElement screens the raw text, parses it, checks the element name and
 * the three attributes that identify the cross, then copies in whatever optional fields are
 * present. The result holds copies only, so it outlives the parsed element.
 */
#include "app/tools/crosses/CrossElement.h"

#include <cctype>
#include <memory>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kCrossElementSource = "CrossElement";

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

std::optional<InboundCross> ReadCrossElement(std::string_view text) {
  // A quick screen before parsing. The word may stand anywhere in the text, so the name check
  // after the parse still decides.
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
  // Only the first letter counts, so an MTy of "New" is taken as 'N'.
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
  // An attribute that is present but empty gives an engaged, empty text, which differs from an
  // absent one.
  if (const std::string *price = element->GetAttribute("Prc"))
    cross.priceText = *price;
  if (const std::string *tif = element->GetAttribute("Tif"))
    cross.timeInForce = *tif;
  return cross;
}

} // namespace qel
