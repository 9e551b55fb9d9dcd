/*
 * Turns a text message from the news program into a link id and symbol. The text is split at
 * commas, its first field is compared exactly, and the symbol must pass IsNewsLinkSymbol before a
 * request is returned.
 */
#include "app/ui/windows/NewsLink.h"
#include "app/ui/windows/StationSettingRows.h"

#include <cctype>
#include <vector>

namespace qel {

bool IsNewsLinkActive() { return ReadSetting(kNewsProviderRow) == kNewsLinkProvider; }

bool IsNewsLinkSymbol(const std::string &symbol) {
  if (symbol.empty() || symbol.size() > 19)
    return false;
  // Looked up over the whole symbol first, because a mark may come before the dash that permits
  // it, as in "A&B-C".
  const bool dashed = symbol.find('-') != std::string::npos;
  for (char c : symbol) {
    // std::isalnum is undefined for negative values, which a plain char can hold.
    const unsigned char u = static_cast<unsigned char>(c);
    if (std::isalnum(u) || c == ' ')
      continue;
    if (dashed && (c == '&' || c == '*' || c == '-' || c == '.' || c == '/'))
      continue;
    return false;
  }
  return true;
}

std::optional<NewsLinkRequest> ParseNewsLinkText(const std::string &text) {
  if (text.empty())
    return std::nullopt;
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t comma = text.find(',', start);
    // Empty fields are kept, so "NewsEdgev8,L1," has three fields and is refused for its empty
    // symbol.
    fields.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos)
      break;
    start = comma + 1;
  }
  if (fields.size() < 2 || fields[0] != "NewsEdgev8")
    return std::nullopt;
  NewsLinkRequest request;
  // Fields after the third are ignored.
  if (fields.size() >= 3) {
    request.linkId = fields[1];
    request.symbol = fields[2];
  } else {
    request.symbol = fields[1];
  }
  if (!IsNewsLinkSymbol(request.symbol))
    return std::nullopt;
  return request;
}

std::string NewsWindowName(const std::string &linkId) {
  std::string name = linkId;
  if (const size_t at = name.find("LinkID"); at != std::string::npos)
    name.replace(at, 6, "Window");
  return name;
}

} // namespace qel
