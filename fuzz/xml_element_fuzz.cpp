// Most server messages besides the order dialect are one small XML element.
// Any bytes parse without harm. An element that parses is written, and the
// written text reads back as the same tree: names, attributes, children, and
// texts as written (with '[' and ']' for angle brackets). Two things the
// format does not carry are left out: an attribute value holding a double
// quote (values are written as stored), and the line breaks and tabs that
// writing puts between an element's text and its first child (a text runs to
// the next '<'). The written element also goes through the splitting into
// router messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/text/XmlElement.h"

namespace {

bool HasQuotedValue(const dov::XmlElement &element) {
  for (const auto &[name, value] : element.GetAttributes())
    if (value.find('"') != std::string::npos)
      return true;
  for (const auto &child : element.GetChildren())
    if (HasQuotedValue(*child))
      return true;
  return false;
}

std::string_view WithoutLayout(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\t' || text.back() == ' ' || text.back() == '\r' ||
                           text.back() == '\v' || text.back() == '\f'))
    text.remove_suffix(1);
  return text;
}

bool SameTree(const dov::XmlElement &read, const dov::XmlElement &reread) {
  if (read.GetName() != reread.GetName() || read.GetAttributes() != reread.GetAttributes() ||
      read.GetChildren().size() != reread.GetChildren().size())
    return false;
  const std::string written = dov::XmlEscapeText(read.GetText());
  if (read.GetChildren().empty() ? written != reread.GetText()
                                 : WithoutLayout(written) != WithoutLayout(reread.GetText()))
    return false;
  for (size_t i = 0; i < read.GetChildren().size(); ++i)
    if (!SameTree(*read.GetChildren()[i], *reread.GetChildren()[i]))
      return false;
  return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  size_t end = 0;
  const auto element = dov::XmlElement::Parse(text, &end);
  if (!element)
    return 0;
  if (end > text.size())
    __builtin_trap();

  const std::string written = element->ToString();
  if (!HasQuotedValue(*element)) {
    const auto again = dov::XmlElement::Parse(written);
    if (!again || !SameTree(*element, *again))
      __builtin_trap();
  }

  std::vector<std::string> chunks;
  dov::SplitXmlIntoChunks(*element, chunks);
  return 0;
}
