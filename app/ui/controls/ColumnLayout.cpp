/*
 * Keeps the settings of a list's columns (order, width, alignment, sort role, filter, bold) in the
 * ini store, one value per column under the section m_name. AddColumn builds a record from the
 * caller's defaults, lays the stored entry over it through ParseEntry and writes the result
 * straight back. ReadFromHeader later copies the header control's state into the records matched
 * by caption, and Save writes them all out through FormatEntry. A column must therefore be added
 * before the header's state for it can be kept.
 */
#include "app/ui/controls/ColumnLayout.h"

#include <fmt/printf.h>

#include <cstdint>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/controls/ListHeader.h"

namespace qel {

namespace {

// Empty fields in the middle are kept so that positions hold, but nothing is added after a final
// ';': "2;80;1;11;IBM;0;" gives six tokens, not seven.
std::vector<std::string> SplitTokens(const std::string &text) {
  std::vector<std::string> tokens;
  std::string token;
  for (char c : text) {
    if (c == ';') {
      tokens.push_back(token);
      token.clear();
    } else {
      token += c;
    }
  }
  if (!token.empty())
    tokens.push_back(token);
  return tokens;
}

// The filter edit's text as the layout keeps it: trailing blanks and line
// breaks off, and the leading control characters and blanks.
std::string TrimFilter(std::string text) {
  // Cutting comes before trimming, so blanks that the cut leaves at the end go too.
  if (text.size() > ColumnLayout::kMaxFilter)
    text.resize(ColumnLayout::kMaxFilter);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.pop_back();
  size_t start = 0;
  // The cast keeps bytes above 127 from counting as negative, and so as blanks, where char is
  // signed.
  while (start < text.size() && static_cast<unsigned char>(text[start]) <= 32)
    ++start;
  return text.substr(start);
}

} // namespace

ColumnLayout::ColumnLayout(const std::string &name) : m_name(name.substr(0, kMaxName)) {}

std::string ColumnLayout::FormatEntry(const ColumnRecord &record) {
  // A ';' would end the field early, and a line break is a value the
  // settings store refuses (losing the whole entry).
  std::string filter;
  for (char c : record.filter)
    if (c != ';' && c != '\r' && c != '\n')
      filter += c;
  std::string text = fmt::sprintf("%d;%d;%d;%d;", record.order, record.width, record.format, record.sortFlag) + filter +
                     ";" + (record.bold ? "1" : "0") + ";";
  if (text.size() > kMaxValue)
    text.resize(kMaxValue);
  return text;
}

// Lays the stored fields over the record, which holds the defaults on entry. The work is done on a
// copy, so a refused text leaves the record untouched; why, if given, gets the reason.
bool ColumnLayout::ParseEntry(const std::string &text, ColumnRecord &record, std::string *why) {
  const auto fail = [why](std::string reason) {
    if (why)
      *why = std::move(reason);
    return false;
  };
  if (text.size() < 2)
    return fail("too short");
  const std::vector<std::string> tokens = SplitTokens(text);
  if (tokens.size() > 6)
    return fail("more than six fields");
  ColumnRecord out = record;
  struct Field {
    int *value;
    const char *name;
    int min, max;
  };
  // The row's position is the field's position in the entry. The filter is taken as text before
  // any number is read, and the null value in the last row sends its number to the bold flag.
  const Field fields[] = {{&out.order, "column order", 0, ColumnLayout::kMaxColumns - 1},
                          {&out.width, "column width", 0, 0xFFFF},
                          {&out.format, "column format", 0, 2},
                          {&out.sortFlag, "column sort flag", 0, 31},
                          {nullptr, "column filter", 0, 0},
                          {nullptr, "column bold flag", INT32_MIN, INT32_MAX}};
  for (size_t i = 0; i < tokens.size(); ++i) {
    const std::string &token = tokens[i];
    if (token.size() > kMaxToken)
      return fail("a field longer than 127 characters");
    // An empty or absent field keeps the value the record came with.
    if (token.empty())
      continue;
    if (i == 4) {
      out.filter = token;
      continue;
    }
    const auto number = dov::ReadInt32InRange(token, fields[i].name, fields[i].min, fields[i].max);
    if (!number)
      return fail(number.error().Describe());
    // The tens are the sort key's rank and the units its direction, so 0, 10, 11, 20, 21, 30 and
    // 31 pass, while 5 or 12 is refused.
    if (i == 3 && *number != 0 && (*number < 10 || *number % 10 > 1))
      return fail("column sort flag \"" + token + "\" is no sort role");
    if (fields[i].value)
      *fields[i].value = *number;
    else
      out.bold = *number != 0;
  }
  record = std::move(out);
  return true;
}

int ColumnLayout::AddColumn(const std::string &name, int width, int format) {
  std::string stored = dov::GetIniString(m_name, name, "");
  if (stored.size() > kMaxValue + 1)
    stored.resize(kMaxValue + 1);
  ColumnRecord record;
  record.name = name;
  // The count is taken before the record is appended, so a new column defaults to the last place.
  record.order = GetColumnCount();
  record.width = width;
  record.format = format;
  std::string why;
  if (!stored.empty() && !ParseEntry(stored, record, &why))
    BugOutLog(1, "QEL", __LINE__,
              "ColumnLayout::AddColumn: [%s] %s=\"%s\" not read (%s); the column keeps its defaults", m_name.c_str(),
              name.c_str(), stored.c_str(), why.c_str());
  dov::WriteIniString(m_name, name, FormatEntry(record));
  m_columns.push_back(std::move(record));
  return (GetColumnCount() - 1) & 0xFFFF;
}

ColumnRecord *ColumnLayout::FindColumn(const std::string &name) {
  for (ColumnRecord &record : m_columns)
    if (record.name == name)
      return &record;
  return nullptr;
}

ColumnRecord *ColumnLayout::GetColumn(int index) {
  return index >= 0 && index < GetColumnCount() ? &m_columns[static_cast<size_t>(index)] : nullptr;
}

const ColumnRecord *ColumnLayout::GetColumn(int index) const {
  return index >= 0 && index < GetColumnCount() ? &m_columns[static_cast<size_t>(index)] : nullptr;
}

void ColumnLayout::ReadFromHeader(const plat::ListHeader *header) {
  if (!header)
    return;
  const int count = header->GetItemCount();
  const std::vector<int> order = header->GetOrderArray();
  for (int i = 0; i < count && i < kMaxColumns; ++i) {
    const plat::ListHeaderItem *item = header->GetItem(i);
    if (!item)
      continue;
    // The header's items are matched by caption, not by index; a caption without a record is
    // skipped.
    ColumnRecord *record = FindColumn(item->caption.substr(0, kMaxToken));
    if (!record)
      continue;
    record->order = i < static_cast<int>(order.size()) ? order[static_cast<size_t>(i)] : i;
    record->width = item->width;
    record->format = (item->format & plat::kHdfCenter) ? 2 : (item->format & plat::kHdfRight) ? 1 : 0;
    record->sortFlag = 0;
    for (int key = 0; key < 3; ++key) {
      if (m_nSortColumn[key] == i) {
        // The first sort key ascending gives 11, the third descending 30; a column in no key keeps
        // 0.
        record->sortFlag = 10 * (key + 1) + (m_bSortAscending[key] ? 1 : 0);
        break;
      }
    }
    record->filter = TrimFilter(item->filter);
  }
  Save();
}

void ColumnLayout::Save() const {
  for (const ColumnRecord &record : m_columns)
    dov::WriteIniString(m_name, record.name, FormatEntry(record));
}

} // namespace qel
