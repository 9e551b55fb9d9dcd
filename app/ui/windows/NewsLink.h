#pragma once
// The receiving end of the link with the outside news program: it sends a
// symbol (and the news window's link id) as the text "NewsEdgev8," link id
// "," symbol, or "NewsEdgev8," symbol; the station shows it in the stock
// point-and-click window linked to that news window, or opens one. The link
// is active only while "Provider" of section "News" names that program.
#include <optional>
#include <string>

namespace qel {

struct NewsLinkRequest {
  std::string linkId; // empty when the text named none
  std::string symbol;
  bool operator==(const NewsLinkRequest &) const = default;
};

inline constexpr const char *kNewsLinkProvider = "NewsEdge";

// "Provider" of section "News" (default "Yahoo") is the news program.
bool IsNewsLinkActive();
// 1 to 19 letters, digits and blanks; with a '-' also '&', '*', '-', '.'
// and '/'.
bool IsNewsLinkSymbol(const std::string &symbol);
// The request of a message text; nothing when the first field is not
// "NewsEdgev8", a field is missing or the symbol breaks the rule.
std::optional<NewsLinkRequest> ParseNewsLinkText(const std::string &text);
// The point-and-click window's name: the link id's first "LinkID" becomes
// "Window".
std::string NewsWindowName(const std::string &linkId);

} // namespace qel
