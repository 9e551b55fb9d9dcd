// Most server messages besides the order dialect are one small XML element.
// Any bytes parse without harm. An element that parses is written, and the
// written text reads back as the same tree: names, attributes (double quotes
// included, written as "&quot;"), children, and texts as written (with '['
// and ']' for angle brackets, and no layout taken into a text that has
// children after it). The written element also goes through the splitting
// into router messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "libdov/text/XmlElement.h"

#include "fuzz/FuzzTarget.h"

namespace xml_element_fuzz {
namespace {

bool SameTree(const dov::XmlElement &read, const dov::XmlElement &reread) {
  if (read.GetName() != reread.GetName() || read.GetAttributes() != reread.GetAttributes() ||
      read.GetChildren().size() != reread.GetChildren().size() ||
      dov::XmlEscapeText(read.GetText()) != reread.GetText())
    return false;
  for (size_t i = 0; i < read.GetChildren().size(); ++i)
    if (!SameTree(*read.GetChildren()[i], *reread.GetChildren()[i]))
      return false;
  return true;
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  size_t end = 0;
  const auto element = dov::XmlElement::Parse(text, &end);
  if (!element)
    return 0;
  if (end > text.size())
    __builtin_trap();

  // Once written, the text is the station's own form: it reads back as the
  // same tree and writes back byte for byte.
  const std::string written = element->ToString();
  const auto again = dov::XmlElement::Parse(written);
  if (!again || !SameTree(*element, *again) || again->ToString() != written)
    __builtin_trap();

  std::vector<std::string> chunks;
  dov::SplitXmlIntoChunks(*element, chunks);
  return 0;
}

} // namespace xml_element_fuzz

QEL_FUZZ_ENTRY(xml_element_fuzz)
