/*
 * Sorts inbound allocation messages by how they begin, hands the known ones to the reader for
 * their form and keeps the counters behind the allocation ids. The constructor restores both
 * counters from the settings, NextSequence raises and writes one before an id goes out, and the
 * two Pull methods raise them from received ids of this station, so that a number already in use
 * is not given out again. Account groups are held as one list per master plus a flat set of
 * sub-accounts for lookup.
 */
#include "app/tools/allocations/Allocations.h"

#include <exception>
#include <limits>

#include "app/tools/allocations/AllocationHost.h"
#include "app/tools/allocations/AllocationText.h"
#include "app/tools/allocations/CustomerPLRefresh.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/XmlElement.h"

namespace qel {
namespace {

constexpr const char *kAllocationsSource = "Allocations";
// Limit for text records and account groups; Allocation elements are parsed at full length.
constexpr size_t kLineMessageCopy = 511;
constexpr size_t kPrefixLength = 5;

enum class TextRecord { kNone, kOrderLines, kShares, kDelete };

// The record name at the start of the second line (the first is the
// sender's ticket stamp); a name anywhere else names no record.
TextRecord RecordOf(std::string_view text) {
  const size_t firstEnd = text.find('\n');
  if (firstEnd == std::string_view::npos)
    return TextRecord::kNone;
  std::string_view rest = text.substr(firstEnd + 1);
  const std::string_view line = alloc_text::NextLine(rest);
  // The name must end the line or be followed by a blank or tab, so that LCL_MSG_ALOC_OLX is not
  // taken for LCL_MSG_ALOC_OL.
  auto names = [line](std::string_view name) {
    return line.substr(0, name.size()) == name &&
           (line.size() == name.size() || line[name.size()] == ' ' || line[name.size()] == '\t');
  };
  if (names("LCL_MSG_ALOC_OL"))
    return TextRecord::kOrderLines;
  if (names("LCL_MSG_ALOC_CS"))
    return TextRecord::kShares;
  if (names("LCL_MSG_ALOC_DEL"))
    return TextRecord::kDelete;
  return TextRecord::kNone;
}

// A missing setting silently means 0; one that does not read or is negative is logged and also
// gives 0, so the next id is number 1.
int32_t ReadCounterText(const std::string &text, const char *key) {
  if (text.empty())
    return 0;
  const dov::NumberOr<int32_t> value = dov::ReadInt32InRange(text, key, 0, std::numeric_limits<int32_t>::max());
  if (!value) {
    BugOutLog(2, kAllocationsSource, __LINE__, "CAllocations::CAllocations() %s; counting from 0",
              value.error().Describe().c_str());
    return 0;
  }
  return *value;
}

} // namespace

CAllocations::CAllocations(AllocationHostRoles host) : m_host(host) {
  m_prefix = std::string(alloc_text::Trim(std::string_view(m_host.station.GetMachineName()).substr(0, kPrefixLength)));
  m_allocSequence = ReadCounterText(m_host.settings.ReadAllocationSetting(kSequenceKey), kSequenceKey);
  m_allocSequenceTypeX = ReadCounterText(m_host.settings.ReadAllocationSetting(kSequenceTypeXKey), kSequenceTypeXKey);
}

CAllocations::~CAllocations() = default;

void CAllocations::WriteCounter(const char *key, int32_t value) {
  m_host.settings.WriteAllocationSetting(key, std::to_string(value));
}

std::string CAllocations::NextSequence(bool dialect) {
  int32_t &counter = dialect ? m_allocSequenceTypeX : m_allocSequence;
  // Raising the counter past the int32_t maximum would overflow, so an empty id is returned
  // instead, and callers must check for it.
  if (counter == std::numeric_limits<int32_t>::max()) {
    BugOutLog(1, kAllocationsSource, __LINE__, "CAllocations::NextSequence() no id left for today");
    return {};
  }
  ++counter;
  WriteCounter(dialect ? kSequenceTypeXKey : kSequenceKey, counter);
  if (dialect)
    return m_host.station.GetLogonBranch() + "-" + m_host.station.GetStationId() + "-" + std::to_string(counter);
  return m_prefix + "," + std::to_string(counter);
}

// Each map keeps its own first link: after T1 with X1, linking T1 with X2 leaves T1 at X1 but adds
// X2 to T1.
void CAllocations::LinkIds(const std::string &textId, const std::string &dialectId) {
  m_textToTypeX.emplace(textId, dialectId);
  m_typeXToText.emplace(dialectId, textId);
}

void CAllocations::AllocationMessage(std::string_view text, const dov::RouterMessageHeader &key) {
  try {
    if (alloc_text::StartsWithNoCase(text, "<AllocAcctGrp")) {
      ParseAccountGroup(text.substr(0, kLineMessageCopy));
      return;
    }
    if (alloc_text::StartsWithNoCase(text, "<Allocation")) {
      const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
      // The start was matched without regard to case, and a longer name would match it too; only
      // the exact name goes on.
      if (!element || element->GetName() != "Allocation")
        return;
      const std::string *del = element->GetAttribute("Del");
      // Only the first letter counts, so Del="Yes" deletes as well; without Del, or with another
      // value, the element is read as an allocation.
      const bool changed = del && !del->empty() && (*del)[0] == 'Y' ? RemoveAllocation(*element, text, key)
                                                                    : ParseTypeXAllocation(*element, text, key);
      // Text records and account groups do not get here, so only Allocation elements notify the
      // P/L windows, at most once per message.
      if (changed && m_plRefresh)
        m_plRefresh->OnAllocationsChanged();
      return;
    }
    const std::string_view copy = text.substr(0, kLineMessageCopy);
    switch (RecordOf(copy)) {
    case TextRecord::kOrderLines:
      ParseOrderLines(copy, key);
      break;
    case TextRecord::kShares:
      ParseCustomerShares(copy, key);
      break;
    case TextRecord::kDelete:
      ParseAllocationDelete(copy, key);
      break;
    case TextRecord::kNone:
      break;
    }
  } catch (const std::exception &) {
    // A string_view need not end in a null character, so the text is copied for c_str().
    BugOutLog(2, kAllocationsSource, __LINE__, "CAllocations::AllocationMessage() Catch from %s!",
              std::string(text).c_str());
  } catch (...) {
    BugOutLog(2, kAllocationsSource, __LINE__, "CAllocations::AllocationMessage() Catch from %s!",
              std::string(text).c_str());
  }
}

// --- counters

void CAllocations::PullTextCounter(const std::string &id, const std::string &branch) {
  const size_t comma = id.find(',');
  if (comma == std::string::npos)
    return;
  // Numbers run per station: "PREFX,17" counts only where PREFX is the own prefix and the branch
  // is one of its own. A counter at 12 then moves to 17 and the next id gets 18; a received 9
  // changes nothing.
  if (alloc_text::Trim(std::string_view(id).substr(0, comma)) != m_prefix || !m_host.station.IsMyBranch(branch))
    return;
  const dov::NumberOr<int32_t> number = dov::ReadSequenceNumber(id.substr(comma + 1), "allocation id");
  if (!number) {
    BugOutLog(2, kAllocationsSource, __LINE__, "CAllocations: %s; counter left", number.error().Describe().c_str());
    return;
  }
  if (*number > m_allocSequence) {
    m_allocSequence = *number;
    WriteCounter(kSequenceKey, m_allocSequence);
  }
}

void CAllocations::PullTypeXCounter(const std::string &allocId) {
  // The last dash splits off the number, so dashes within the branch or station do no harm:
  // BR1-WS01-30 gives BR1-WS01 and 30.
  const size_t dash = allocId.rfind('-');
  if (dash == std::string::npos)
    return;
  if (allocId.substr(0, dash) != m_host.station.GetLogonBranch() + "-" + m_host.station.GetStationId())
    return;
  const dov::NumberOr<int32_t> number = dov::ReadSequenceNumber(allocId.substr(dash + 1), "AllocID");
  if (!number) {
    BugOutLog(2, kAllocationsSource, __LINE__, "CAllocations: %s; counter left", number.error().Describe().c_str());
    return;
  }
  if (*number > m_allocSequenceTypeX)
    m_allocSequenceTypeX = *number;
  WriteCounter(kSequenceTypeXKey, m_allocSequenceTypeX);
}

// --- account groups

int CAllocations::GetSubAccountCount(const std::string &master) const {
  const auto found = m_groups.find(master);
  return found == m_groups.end() ? 0 : static_cast<int>(found->second.size());
}

std::string CAllocations::GetSubAccount(const std::string &master, int index) const {
  const auto found = m_groups.find(master);
  if (found == m_groups.end() || index < 0 || static_cast<size_t>(index) >= found->second.size())
    return {};
  // Only the returned copy is cut; the stored list keeps the whole name.
  return found->second[static_cast<size_t>(index)].substr(0, kMaxSubAccount);
}

bool CAllocations::ParseAccountGroup(std::string_view text) {
  if (text.find("AllocAcctGrp") == std::string_view::npos)
    return false;
  const std::unique_ptr<dov::XmlElement> element = dov::XmlElement::Parse(text);
  if (!element)
    return false;
  const std::string *master = element->GetAttribute("MSTR");
  if (!master || master->empty())
    return false;
  const std::string *subs = element->GetAttribute("SUBA");
  // No SUBA at all deletes the group, whereas an empty SUBA without Append keeps the master with
  // no sub-accounts.
  if (!subs) {
    m_groups.erase(*master);
    return true;
  }
  // Creates the list for a new master, so an Append without an earlier group simply starts one.
  // Only the presence of Append matters, not its value.
  std::vector<std::string> &list = m_groups[*master];
  if (!element->GetAttribute("Append"))
    list.clear();
  std::string_view rest = std::string_view(*subs).substr(0, 255);
  while (!rest.empty()) {
    // NextWord takes the word off the front of rest, which is what ends the loop; an empty word is
    // skipped.
    const std::string sub = alloc_text::NextWord(rest, ' ', rest.size());
    if (sub.empty())
      continue;
    list.push_back(sub);
    m_subAccounts.insert(sub);
    if (m_host.settings.SuppressSubAccounts())
      m_host.settings.RemoveCustomerChoice(sub);
  }
  return true;
}

} // namespace qel
