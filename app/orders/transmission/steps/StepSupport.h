#pragma once
// What the send path's steps share: the boxes, the check notice to the
// router and a few text tests. Private to the send path.
#include <string>
#include <string_view>

#include "app/orders/transmission/SendContext.h"

namespace qel::sendpath {

inline constexpr const char *kSource = "doc2.cpp";
inline constexpr const char *kTitle = "QEL";

// An error box (logged first).
void ErrBox(UserNotices &notices, const std::string &text);
int SystemErrorBox(UserNotices &notices, const std::string &text);
// The notice the checks send straight to the router (error level 4); none
// without a router.
void SendCheckNotice(SendPathLinks &links, const SenderIdentity &identity, const SendRequest &request,
                     const std::string &branch, const std::string &text);

bool IEquals(const std::string &a, const std::string &b);
bool IEndsWith(const std::string &text, const std::string &tail);
// Written here to be inlined: the send path asks it a dozen times an order,
// mostly of a word's length known where it is asked.
inline bool Contains(std::string_view text, std::string_view part) { return text.find(part) != text.npos; }
// Whether the text holds the child order's item, "Y-" after a blank or a
// double quote: one search for both.
inline bool HasChildItem(std::string_view text) {
  for (size_t at = text.find("Y-", 1); at != text.npos; at = text.find("Y-", at + 1))
    if (text[at - 1] == ' ' || text[at - 1] == '"')
      return true;
  return false;
}
std::string Trim(std::string text);

} // namespace qel::sendpath

namespace qel {
// The leading decimal number of a price text; 0 when it does not begin with
// one ("MKT").
double LeadingPriceNumber(const std::string &text);
} // namespace qel
