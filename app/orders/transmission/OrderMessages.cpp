/*
 * Builds the texts that tell the router about an account change and passes messages to the
 * router's outbox. Send reports failure and delivery separately, and ErrorBox logs a message
 * before showing it. The free functions below touch no member state: they check typed text, put
 * symbols into message form and assemble either the CC_LCL_MSG line or the CUSTCHG element.
 */
#include "app/orders/transmission/OrderMessages.h"

#include <fmt/printf.h>

#include "app/orders/DotOrder.h"
#include "app/orders/transmission/RouterOutbox.h"
#include "app/orders/transmission/TransmissionHost.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {
// Log entries written here appear under this name, not under this file's own.
constexpr const char *kOrderMessagesSource = "BarDoc.cpp";
}

// The references are kept, not owned, so what they refer to must outlive this object.
OrderMessages::OrderMessages(SenderIdentity &identity, SendPathLinks &links, UserNotices &notices,
                             CreditServerState &creditServer, OrderTransmission &transmission,
                             OrderMessageSettings settings)
    : m_identity(identity), m_links(links), m_notices(notices), m_creditServer(creditServer),
      m_transmission(transmission), m_settings(std::move(settings)) {}

int OrderMessages::ErrorBox(const std::string &text) {
  BugOutLog(1, kOrderMessagesSource, __LINE__, "ErrBox Title[%s]message:%s", "QEL", text.c_str());
  return m_notices.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

// The return value alone does not prove delivery: without a session it is true while sent stays
// false. Only a refused outbox change returns false.
bool OrderMessages::Send(const std::string &destination, char type, const std::string &body, bool &sent) {
  sent = false;
  RouterOutbox &outbox = m_links.Outbox();
  if (!outbox.HasSession())
    return true;
  if (outbox.Change({.destination = destination, .kind = type, .text = body}) != RouterOutbox::kSent) {
    BugOutLog(1, kOrderMessagesSource, __LINE__, "CBarDoc order message to %s not sent", destination.c_str());
    return false;
  }
  sent = true;
  return true;
}

std::string OrderMessages::Stamp(const std::string &name, char letter) const {
  return dov::FormatTicketStamp(m_settings.firmOnHeader, name, letter);
}

bool IsPrintableText(const std::string &text) {
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up would be negative and fail the test below; the cast
    // lets them pass.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F)
      return false;
  }
  return true;
}

std::string AccountChangeSymbol(const std::string &symbol) {
  const size_t first = symbol.find_first_not_of(" \t");
  if (first == std::string::npos)
    return {};
  // " BRK B " has first 1 and last 5, so five characters are kept and the result is "BRK_B".
  std::string text = symbol.substr(first, symbol.find_last_not_of(" \t\r\n") - first + 1);
  for (char &c : text) {
    if (c == ' ')
      c = '_';
  }
  return text;
}

std::string FormatAccountChangeText(const std::string &stamp, const std::string &identity) {
  plat::SystemTime now;
  dov::GetNewYorkSystemTime(now);
  return FormatAccountChangeText(stamp, identity, now);
}

std::string FormatAccountChangeText(const std::string &stamp, const std::string &identity,
                                    const plat::SystemTime &now) {
  // The time follows identity directly, so identity must bring its own trailing blank.
  return stamp + "\nCC_LCL_MSG " + identity +
         fmt::sprintf("%02d%02d%02d.%02ld ", now.wHour, now.wMinute, now.wSecond,
                      static_cast<long>(now.wMilliseconds % 100)) +
         "TABLE 0.0000 NOREP";
}

std::string FormatCustomerChangeElement(const std::string &branch, int32_t sequence, const std::string &symbol,
                                        int32_t yyyymmdd, const std::string &account) {
  // Attributes go out in this order. Date 20240315 splits into 2024, 03 and 15; a date of 0 gives
  // "000000".
  const std::pair<const char *, std::string> attributes[] = {
      {"BR", branch},
      {"SEQ", fmt::sprintf("%d", sequence)},
      {"SYM", AccountChangeSymbol(symbol)},
      {"DT", fmt::sprintf("%02d%02d%02d", yyyymmdd / 10000, yyyymmdd / 100 % 100, yyyymmdd % 100)},
      {"CU", account},
      {"EXCU", "NOEXCUST"},
      {"BAS", "TABLE"},
      {"COM", "0.0000"},
      {"REP", "NOREP"},
  };
  std::string element = "<CUSTCHG";
  for (const auto &[name, value] : attributes)
    element += fmt::sprintf(" %s=\"%s\"", name, dov::XmlEscapeText(value));
  return element + "  /> x";
}

} // namespace qel
