/*
 * Turns desk book answers and claims into the messages the outbox sends. Each builder returns
 * either a complete message or nothing and logs the refusal itself, so a caller has to test the
 * result before using it.
 */
#include "app/orders/transmission/BookAnswerRecords.h"

#include <algorithm>

#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"

namespace qel {

namespace {

constexpr const char *kBookAnswerSource = "BookAnswerRecords.cpp";

} // namespace

std::string WrapBookUpdate(const std::string &text) { return "<BookUpdate>\r\n" + text + "\r\n</BookUpdate>"; }

std::optional<RouterWireMessage> BookAnswerMessage(const RouterBookAnswer &answer) {
  std::string text;
  answer.message.Format(text, false);
  // Tested before the wrapping, since a wrapped empty text would no longer be empty and would
  // leave as a book update without content.
  if (text.empty()) {
    BugOutLog(2, kBookAnswerSource, __LINE__, "desk book answer %d to '%s' cannot be written; not sent",
              static_cast<int>(answer.kind), answer.destination.c_str());
    return std::nullopt;
  }
  return RouterWireMessage{
      .destination = answer.destination, .kind = 'X', .text = answer.bookUpdate ? WrapBookUpdate(text) : text};
}

std::optional<RouterWireMessage> BookClaimMessage(const RouterBookClaim &claim) {
  const std::string text = "LCL_MSG_CLAIM " + claim.line;
  // The cast matters where char is signed: a byte such as 0xC3 would be negative there, fall below
  // 0x20 and be refused as a control character.
  if (std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; })) {
    BugOutLog(4, kBookAnswerSource, __LINE__, "desk book claim to '%s' refused, a value holds a control character",
              claim.destination.c_str());
    return std::nullopt;
  }
  return RouterWireMessage{.destination = claim.destination, .kind = 'L', .text = text};
}

} // namespace qel
