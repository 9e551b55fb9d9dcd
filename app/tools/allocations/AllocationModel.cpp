/*
 * Reads one text share line into a customer share and tracks which parts of a split allocation
 * have arrived. The share constructor cuts the line into fields and reads them left to right,
 * setting m_valid last, so a refused line can leave earlier fields filled. For the split form,
 * ExpectParts comes first, then MarkPart per part, and IsIncomplete tells when the set is whole.
 */
#include "app/tools/allocations/AllocationModel.h"

#include <string>
#include <vector>

#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"

namespace qel {
namespace {

constexpr const char *kModelSource = "AllocationModel";

// The blank-separated fields of a share line, as "%s %lf %lf %s %d %s"
// would see them.
std::vector<std::string_view> ShareFields(std::string_view line) {
  // The views point into the caller's line and must not outlive it. Text after the sixth field is
  // ignored.
  std::vector<std::string_view> fields;
  size_t at = 0;
  while (fields.size() < 6) {
    while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\n' || line[at] == '\r'))
      ++at;
    if (at >= line.size())
      break;
    const size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\n' && line[at] != '\r')
      ++at;
    fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

void LogRefusedNumber(const dov::NumberError &error, std::string_view line) {
  // The line is copied into a string because %s needs a terminating null, which a view does not
  // promise.
  BugOutLog(2, kModelSource, __LINE__, "CCustomerShare::CCustomerShare() %s in share line '%s'",
            error.Describe().c_str(), std::string(line).c_str());
}

} // namespace

CCustomerShare::CCustomerShare(std::string_view line) {
  // An overlong line is refused whole, before even the account is taken.
  if (line.size() > kMaxLine)
    return;
  const std::vector<std::string_view> fields = ShareFields(line);
  if (fields.size() < 2) {
    if (!fields.empty())
      m_account = std::string(fields[0].substr(0, kMaxAccount));
    return;
  }
  m_account = std::string(fields[0].substr(0, kMaxAccount));
  // A number that does not read makes the whole share invalid rather than
  // booking a share or a commission that nobody sent.
  const dov::NumberOr<double> share = dov::ReadNonNegativePrice(fields[1], "share");
  if (!share) {
    LogRefusedNumber(share.error(), line);
    return;
  }
  m_share = *share;
  if (fields.size() >= 3) {
    const dov::NumberOr<double> commission = dov::ReadMoney(fields[2], "commission");
    if (!commission) {
      LogRefusedNumber(commission.error(), line);
      return;
    }
    // A negative commission becomes zero and the share stays valid: "ACCT 50 -2.5" gives share 50,
    // commission 0.
    m_commission = *commission < 0 ? 0 : *commission;
  }
  if (fields.size() >= 4)
    m_rep = std::string(fields[3].substr(0, kMaxRep));
  if (fields.size() >= 5) {
    const dov::NumberOr<int32_t> type = dov::ReadInt32InRange(fields[4], "commission type", 0, 2);
    if (!type) {
      LogRefusedNumber(type.error(), line);
      return;
    }
    m_commissionType = *type;
  }
  if (fields.size() >= 6 && fields[5] != "NOEX")
    m_extra = std::string(fields[5]);
  m_valid = 1;
}

void TypeXAllocation::ExpectParts(int total) {
  // Marks from an earlier call are dropped. The total must not be negative, as the cast would make
  // it huge.
  m_parts.assign(static_cast<size_t>(total), false);
  m_pending = true;
}

bool TypeXAllocation::MarkPart(int part) {
  if (part < 1 || static_cast<size_t>(part) > m_parts.size())
    return false;
  const bool already = m_parts[static_cast<size_t>(part - 1)];
  // Part numbers start at 1, so part 3 of 3 sets index 2.
  m_parts[static_cast<size_t>(part - 1)] = true;
  return already;
}

bool TypeXAllocation::IsIncomplete() {
  if (!m_pending)
    return false;
  for (const bool received : m_parts) {
    if (!received)
      return true;
  }
  // Asking is what clears the flag; marking the last part leaves it set.
  m_pending = false;
  return false;
}

} // namespace qel
