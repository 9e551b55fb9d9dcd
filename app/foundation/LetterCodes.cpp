/*
 * Makes and steps the upper-case codes, keeping each daily series in the settings so that a
 * restart carries it on. A daily request reads the stored date and id, continues the series or
 * starts it again, passes over ids reported in use, writes the new state and only then returns.
 * The ping-route maker takes that path and then registers the id with its host. Reading and
 * writing are separate steps, so two requests for one section must not overlap.
 */
#include "app/foundation/LetterCodes.h"

#include <cstdio>
#include <stdexcept>

#include "app/foundation/FoundationHost.h"
#include "app/foundation/TextUtil.h"
#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "platform/core/Clock.h"

namespace qel {

namespace {

constexpr const char *kLetterCodesSource = "QelUtil";
constexpr const char *kPingSection = "PingRouteConfig";

// Adds one to the letter at pos; true when it passed "Z" and wrapped to "A".
bool Bump(std::string &code, size_t pos) {
  if (code[pos] < 'Z') {
    ++code[pos];
    return false;
  }
  code[pos] = 'A';
  return true;
}

// The date is only compared for equality, as text. Changing the format would make a date stored
// earlier today look like another day and restart the series.
std::string TodayText() {
  plat::SystemTime now;
  plat::GetLocalTime(now);
  char text[16];
  std::snprintf(text, sizeof text, "%02d/%02d/%02d", now.wMonth, now.wDay, now.wYear % 100);
  return text;
}

// A stored id the maker can count on from: the prefix and the form's capitals.
bool IsDailyIdForm(const std::string &id, char prefix, int letters) {
  // The length is tested first, so an empty stored id is refused before id[0] is read.
  if (id.size() != static_cast<size_t>(letters) + 1 || id[0] != prefix)
    return false;
  for (size_t i = 1; i < id.size(); ++i) {
    if (id[i] < 'A' || id[i] > 'Z')
      return false;
  }
  return true;
}

} // namespace

std::string NextLetterCode(const std::string &code) {
  if (code.size() < 4)
    throw std::invalid_argument("NextLetterCode: code of fewer than four letters");
  std::string next = code;
  // A letter steps only when the one to its right wrapped: "CAZZ" wraps twice, then "A" becomes
  // "B", giving "CBAA". The last carry is dropped, which keeps c0 fixed.
  if (Bump(next, 3) && Bump(next, 2))
    Bump(next, 1);
  return next;
}

std::string NextTwoLetterCode(const std::string &code, bool firstHalf) {
  if (code.size() < 2)
    throw std::invalid_argument("NextTwoLetterCode: code of fewer than two letters");
  char c0 = code[0];
  char c1 = code[1];
  if (c1 < 'Z') {
    ++c1;
  } else {
    c1 = 'A';
    ++c0;
  }
  // The carry from "MZ" gives 'N', past the basket half, so it returns to 'A'; for lists that 'N'
  // is already valid.
  if (firstHalf && c0 > 'M')
    c0 = 'A';
  if (!firstHalf && c0 > 'Z')
    c0 = 'N';
  return std::string{c0, c1};
}

long LetterCodeToNumber(const std::string &code) {
  long value = 0;
  long weight = 1;
  // Stops before index 0, so the prefix has no value and an empty or one-letter code gives 0.
  // "FABC" is 2 + 1 * 26 = 28.
  for (size_t i = code.size(); i > 1; --i) {
    value += (code[i - 1] - 'A') * weight;
    weight *= 26;
  }
  return value;
}

namespace {

// "GroupID" keeps the next id: a stored "<prefix>Z..Z" means the day's ids
// are used up.
std::string NextStoringNext(const char *section, char prefix, const std::function<bool(const std::string &)> &inUse,
                            const char *name, int letters) {
  const std::string first = std::string(1, prefix) + std::string(static_cast<size_t>(letters), 'A');
  const std::string last = std::string(1, prefix) + std::string(static_cast<size_t>(letters), 'Z');
  const std::string today = TodayText();
  const std::string storedDate = dov::GetIniString(section, "GroupIDDate", "");
  const std::string storedId = dov::GetIniString(section, "GroupID", first);
  // The stored id is itself the one to hand out, so it is taken without a step: with "XAAZ" stored
  // today, "XAAZ" is returned and "XABA" written.
  std::string candidate = first;
  if (storedDate == today && IsDailyIdForm(storedId, prefix, letters))
    candidate = storedId;
  else if (storedDate == today)
    BugOutLog(1, kLetterCodesSource, __LINE__, "%s() Stored ID '%s' is malformed, starting over", name,
              storedId.c_str());
  // Passing ids in use stops at the last one: the series never wraps back
  // onto ids handed out earlier in the day.
  while (candidate != last && inUse && inUse(candidate))
    candidate = IncrementLetterId(candidate);
  if (candidate == last) {
    BugOutLog(4, kLetterCodesSource, __LINE__, "%s() Already assigned last ID '%s', no available IDs", name,
              candidate.c_str());
    return {};
  }
  const std::string next = IncrementLetterId(candidate);
  BugOutLog(4, kLetterCodesSource, __LINE__, "%s() assigned '%s', next available ID is '%s'", name, candidate.c_str(),
            next.c_str());
  if (!dov::WriteIniString(section, "GroupID", next) || !dov::WriteIniString(section, "GroupIDDate", today)) {
    BugOutLog(1, kLetterCodesSource, __LINE__, "%s() Could not store ID '%s'", name, next.c_str());
  }
  return candidate;
}

} // namespace

std::string NextDailyLetterId(const char *section, char prefix, const std::function<bool(const std::string &)> &inUse,
                              const char *name, DailyIdForm form) {
  if (form.letters < 1)
    return {};
  if (form.storesNext)
    return NextStoringNext(section, prefix, inUse, name, form.letters);
  const std::string first = std::string(1, prefix) + std::string(static_cast<size_t>(form.letters), 'A');
  const std::string last = std::string(1, prefix) + std::string(static_cast<size_t>(form.letters), 'Z');
  const std::string today = TodayText();
  const std::string storedDate = dov::GetIniString(section, "GroupIDDate", "");
  const std::string storedId = dov::GetIniString(section, "GroupID", first);

  // Beginning at the last id makes a skipped branch end as used up. A stored last id counts as
  // used up whatever its date, unless newDayFirst lets a new day reopen the series.
  std::string candidate = last;
  if (storedId != last || (form.newDayFirst && storedDate != today)) {
    const bool wellFormed = IsDailyIdForm(storedId, prefix, form.letters);
    if (storedDate == today && !wellFormed) {
      BugOutLog(1, kLetterCodesSource, __LINE__, "%s() Stored ID '%s' is malformed, starting over", name,
                storedId.c_str());
    }
    // The stored id was already handed out, so it is stepped first: "FAAAZ" from today leads to
    // "FAABA".
    candidate = storedDate == today && wellFormed ? IncrementLetterId(storedId) : first;
    // An empty inUse passes over nothing; it is tested first because calling an empty
    // std::function throws.
    while (candidate != last && inUse && inUse(candidate))
      candidate = IncrementLetterId(candidate);
  }
  if (candidate == last) {
    BugOutLog(4, kLetterCodesSource, __LINE__, "%s() Already assigned last ID '%s', no available IDs", name,
              candidate.c_str());
    return {};
  }
  // Stored before it is handed out, so that a restart today goes on from it.
  if (!dov::WriteIniString(section, "GroupID", candidate) || !dov::WriteIniString(section, "GroupIDDate", today)) {
    BugOutLog(1, kLetterCodesSource, __LINE__, "%s() Could not store ID '%s'", name, candidate.c_str());
  }
  return candidate;
}

std::string GetPingRouteOrderID(PingRouteHost &host) {
  std::string id = NextDailyLetterId(
      kPingSection, 'F', [&host](const std::string &candidate) { return host.IsPingRouteOrderIdInUse(candidate); },
      "GetPingRouteOrderID");
  if (!id.empty())
    host.AddPingRouteOrderId(id);
  return id;
}

bool ValidatePingRoute(const PingRouteHost &host, const std::string &name) {
  const std::vector<std::string> *destinations = host.FindPingRouteDestinations(name);
  // Null means an unknown route. A known route with an empty list passes, as the loop below finds
  // nothing to refuse.
  if (!destinations) {
    BugOutLog(1, kLetterCodesSource, __LINE__, "ValidatePingRoute could not find ping route (%s)", name.c_str());
    return false;
  }
  for (const std::string &subRoute : *destinations) {
    if (host.IsKnownRoute(subRoute))
      continue;
    BugOutLog(1, kLetterCodesSource, __LINE__, "ValidatePingRoute could not find subroute %s (%s)", subRoute.c_str(),
              name.c_str());
    return false;
  }
  return true;
}

bool IsPingOrderTracked(const PingRouteHost &host, const std::string &groupId) {
  return host.IsPingOrderTracked(groupId);
}

bool IsCrossOrderTracked(const PingRouteHost &host, const std::string &crossKey) {
  return host.IsCrossTracked(crossKey);
}

std::optional<std::string> IncrementLetterSuffix(const std::string &code, bool basket) {
  if (code.size() < 2)
    return std::nullopt;
  const char first = code[0];
  const char second = code[1];
  const char low = basket ? 'A' : 'N';
  const char high = basket ? 'M' : 'Z';
  // Checked before stepping because NextTwoLetterCode takes a second character past 'Z' as a
  // carry, so "Ab" would become "BA".
  if (first < low || first > high || second < 'A' || second > 'Z')
    return std::nullopt;
  return NextTwoLetterCode(code.substr(0, 2), basket);
}

} // namespace qel
