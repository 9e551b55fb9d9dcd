/*
 * Keeps a book of stock locate requests by ClOrdID and moves each one through its statuses as XML
 * messages arrive. OnLocateMessage checks a message and picks the status, Apply stores it unless
 * the book holds something later, and Show passes the result to the window if there is one.
 * ExpireRequests has to be called from time to time, since a waiting request does not age by
 * itself. The free functions at the end format times, hand out locate ids and check a branch text.
 */
#include "app/trading/StockLocateMgr.h"

#include <cstdio>
#include <initializer_list>

#include "app/foundation/LetterCodes.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NewYorkTime.h"
#include "libdov/text/XmlElement.h"

namespace qel {

namespace {

constexpr const char *kStockLocateSource = "StockLocateMgr";

// Tests presence only; an attribute with an empty value passes, which is why callers check the
// ClOrdID for emptiness themselves.
bool StockLocateHasAll(const dov::XmlElement &element, std::initializer_list<std::string_view> names) {
  for (std::string_view name : names) {
    if (!element.GetAttribute(name))
      return false;
  }
  return true;
}

} // namespace

const char *StockLocateStatusName(int status) {
  switch (status) {
  case kLocateRequestSent:
    return "Request sent";
  case kLocateQuantityReserved:
    return "Quantity Reserved";
  case kLocateConfirmed:
    return "Confirmed";
  case kLocateRejected:
    return "Rejected";
  case kLocateExpired:
    return "Expired";
  default:
    return "Unknown";
  }
}

// Null when the attribute is absent. The pointer is into this request and must not be kept across
// a later message, which may replace the attributes.
const std::string *StockLocateRequest::Find(std::string_view name) const {
  const auto found = attributes.find(name);
  return found == attributes.end() ? nullptr : &found->second;
}

// The default clock gives New York time, so the times passed to OnLocateMessage must be on that
// same clock for the ages in IsStale to mean anything.
StockLocateMgr::StockLocateMgr() : m_now([] { return dov::GetNewYorkTimeAsFileTime(); }) {}

// The comparison is strict: a request exactly as old as the limit is not yet stale.
bool StockLocateMgr::IsStale(plat::FileTime time) const { return m_now() - time > kStockLocateExpiry; }

// Answers 1 when the book took the message and 0 when it was unreadable, invalid, repeated, older
// than the stored one or of a type not handled.
int StockLocateMgr::OnLocateMessage(plat::FileTime time, std::string_view text) {
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
  if (!element)
    return 0;
  const std::string *type = element->GetAttribute("Type");
  if (!type)
    return 0;
  // Outside input: every value is bounded before anything is kept.
  for (const auto &[name, value] : element->GetAttributes()) {
    // A value of exactly the limit is accepted; a single longer one drops the whole message.
    if (value.size() > kStockLocateValueLimit) {
      BugOutLog(3, kStockLocateSource, __LINE__, "Received invalid StockLocate: %s (%s longer than %zu)",
                element->GetName().c_str(), name.c_str(), kStockLocateValueLimit);
      return 0;
    }
  }
  // May be null here. Each branch below tests StockLocateHasAll first, and the short-circuit of ||
  // keeps the pointer from being followed when the attribute is missing; that order must stay.
  const std::string *clOrdId = element->GetAttribute("ClOrdID");
  StockLocateRequest incoming{.attributes = {}, .time = time, .status = kLocateRequestSent};
  // Copies all the attributes, because Apply replaces a stored request as a whole and does not
  // merge old and new.
  for (const auto &[name, value] : element->GetAttributes())
    incoming.attributes.emplace(name, value);

  if (*type == "REQ") {
    if (!StockLocateHasAll(*element, {"ClOrdID", "Acct", "Tr", "Sym", "Qty"}) || clOrdId->empty()) {
      BugOutLog(3, kStockLocateSource, __LINE__, "Received invalid StockLocate: %s", element->GetName().c_str());
      return 0;
    }
    // A repeated request stops here, before Apply, so it cannot set an answered or confirmed
    // locate back to "Request sent".
    if (m_book.count(*clOrdId)) {
      BugOutLog(3, kStockLocateSource, __LINE__, "Stock locate request already exists for ClOrdID: %s",
                clOrdId->c_str());
      return 0;
    }
    // The day's replay at logon brings old requests: they enter expired.
    incoming.status = IsStale(time) ? kLocateExpired : kLocateRequestSent;
    return Apply(*clOrdId, std::move(incoming), false) ? 1 : 0;
  }
  if (*type == "RESP") {
    const std::string *execType = element->GetAttribute("ExecTyp");
    // A response must say something: an ExecTyp starting with 8, or a LastQty or Pr attribute. One
    // with ExecTyp "0" and neither of those is refused as invalid.
    const bool answered = execType && ((!execType->empty() && (*execType)[0] == '8') ||
                                       element->GetAttribute("LastQty") || element->GetAttribute("Pr"));
    if (!StockLocateHasAll(*element, {"ClOrdID", "LocCode", "ExecTyp"}) || !answered || clOrdId->empty()) {
      BugOutLog(3, kStockLocateSource, __LINE__, "Received invalid StockLocate: %s", element->GetName().c_str());
      return 0;
    }
    // A rejection keeps its status whatever its age, while an old reservation enters as expired.
    if (*execType == "8")
      incoming.status = kLocateRejected;
    else
      incoming.status = IsStale(time) ? kLocateExpired : kLocateQuantityReserved;
    return Apply(*clOrdId, std::move(incoming), false) ? 1 : 0;
  }
  if (*type == "CONF") {
    if (!StockLocateHasAll(*element, {"ClOrdID", "Sym", "Qty", "Pr", "CumQty"}) || clOrdId->empty()) {
      BugOutLog(3, kStockLocateSource, __LINE__, "Received invalid StockLocate: %s", element->GetName().c_str());
      return 0;
    }
    // Age is not looked at, so a confirmation replayed late still shows as confirmed. The true
    // below logs a confirmation that has no earlier entry, but still stores it.
    incoming.status = kLocateConfirmed;
    return Apply(*clOrdId, std::move(incoming), true) ? 1 : 0;
  }
  // "ACCPT" is the echo of an acceptance and changes nothing; other types
  // are not this station's.
  return 0;
}

// The message with the later time wins, and on equal times the later arrival does. With an entry
// from 10:00, one from 09:59 changes nothing and gives false, while another from 10:00 replaces
// it. The window is shown the stored request in either case.
bool StockLocateMgr::Apply(const std::string &clOrdId, StockLocateRequest incoming, bool logWhenNew) {
  auto found = m_book.find(clOrdId);
  if (found == m_book.end()) {
    if (logWhenNew)
      BugOutLog(3, kStockLocateSource, __LINE__, "Stock Locate Confirm without Response: %s", clOrdId.c_str());
    found = m_book.emplace(clOrdId, std::move(incoming)).first;
    Show(clOrdId, found->second);
    return true;
  }
  const bool newer = incoming.time >= found->second.time;
  if (newer)
    found->second = std::move(incoming);
  Show(clOrdId, found->second);
  return newer;
}

// With refresh false, only requests that expire in this pass are shown; with true, every request
// is shown once. Confirmed, rejected and expired are final here, so both sent and reserved
// requests can expire.
void StockLocateMgr::ExpireRequests(bool refresh) {
  for (auto &[clOrdId, request] : m_book) {
    const bool waiting =
        request.status != kLocateConfirmed && request.status != kLocateRejected && request.status != kLocateExpired;
    if (waiting && IsStale(request.time)) {
      request.status = kLocateExpired;
      Show(clOrdId, request);
    } else if (refresh) {
      Show(clOrdId, request);
    }
  }
}

// Null when unknown; otherwise a pointer into the book, whose content changes as messages and
// expiry come in.
const StockLocateRequest *StockLocateMgr::FindRequest(const std::string &clOrdId) const {
  const auto found = m_book.find(clOrdId);
  return found == m_book.end() ? nullptr : &found->second;
}

// Without a window the book is still kept up to date, and a later refresh can show it.
void StockLocateMgr::Show(const std::string &clOrdId, const StockLocateRequest &request) {
  if (m_window)
    m_window->ShowRequest(clOrdId, request);
}

// Fixed widths with leading zeros make the texts sort by time, for example
// "2026-01-05_09-30-00.007".
std::string FormatStockLocateTime(const plat::SystemTime &time) {
  char text[48];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d.%03d", time.wYear, time.wMonth, time.wDay, time.wHour,
                time.wMinute, time.wSecond, time.wMilliseconds);
  return text;
}

// The caller owns the set of used ids and gets the new id added to it, so passing the same set
// again cannot repeat one. An empty answer means no id was left, and the set is unchanged.
std::string GenerateStockLocateId(std::set<std::string> &used) {
  std::string id = NextDailyLetterId(
      "StockLocate", 'L', [&used](const std::string &candidate) { return used.count(candidate) != 0; },
      "CStockLocateDlg::GenerateOrderID", kFourLetterDailyIds);
  if (!id.empty())
    used.insert(id);
  return id;
}

// Accepts one to four letters or digits and answers nothing when the branch is good. The first
// fault found wins: "AB-CD" has five characters, so it is reported as too long and not for its
// dash. The text must already be trimmed, as a blank at either end counts as an invalid character.
std::optional<StockLocateBranchFault> CheckStockLocateBranch(const std::string &trimmedBranch) {
  if (trimmedBranch.empty())
    return StockLocateBranchFault{.text = "No Branch.", .errorBox = false};
  if (trimmedBranch.size() >= 5)
    return StockLocateBranchFault{.text = "Maximum Branch length exceeded.", .errorBox = true};
  for (const char c : trimmedBranch) {
    // Plain ASCII ranges, so the result does not depend on the locale and accented letters are
    // refused.
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit)
      return StockLocateBranchFault{.text = "Invalid Branch is entered.  Branch may only contain letters and numbers.",
                                    .errorBox = true};
  }
  return std::nullopt;
}

} // namespace qel
