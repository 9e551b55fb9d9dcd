#pragma once
// A list's column layout kept in the settings file: each column's place,
// width, alignment, sort role, filter text and bold flag, one section per
// list and one key per column, written back whenever the header changes.
#include <string>
#include <vector>

namespace plat {
class ListHeader;
}

namespace qel {

struct ColumnRecord {
  std::string name; // caption and settings key
  int order = 0;    // the column shown at this display position
  int width = 0;    // pixels
  int format = 0;   // 0 left, 1 right, 2 centred
  int sortFlag = 0; // 10/11 primary, 20/21 secondary, 30/31 tertiary (+1 ascending), 0 none
  bool bold = false;
  std::string filter;
  bool operator==(const ColumnRecord &) const = default;
};

class ColumnLayout {
public:
  enum : size_t { kMaxName = 31, kMaxValue = 255, kMaxToken = 127, kMaxFilter = 63 };
  enum : int { kMaxColumns = 64 };

  explicit ColumnLayout(const std::string &name);

  // Appends a column with the caller's default width and format, taking any
  // saved entry first and writing the full entry straight back; returns the
  // column's index.
  int AddColumn(const std::string &name, int width, int format);
  ColumnRecord *FindColumn(const std::string &name);
  ColumnRecord *GetColumn(int index);
  const ColumnRecord *GetColumn(int index) const;
  int GetColumnCount() const { return static_cast<int>(m_columns.size()); }
  const std::string &Name() const { return m_name; }

  // Takes order, width, format, sort flags and filter texts from the header
  // and saves; nothing without a header.
  void ReadFromHeader(const plat::ListHeader *header);
  void Save() const;

  // The stored text of a record: "order;width;format;sort;filter;bold;",
  // the filter without ';' and line breaks, the whole cut to 255 characters.
  static std::string FormatEntry(const ColumnRecord &record);
  // Reads a stored text over the defaults in `record`; false (record
  // unchanged) when it does not read.
  static bool ParseEntry(const std::string &text, ColumnRecord &record, std::string *why = nullptr);

  // Sort keys: index 0 primary, 1 secondary, 2 tertiary.
  int m_nSortColumn[3] = {-1, -1, -1};
  bool m_bSortAscending[3] = {true, true, true};

private:
  std::vector<ColumnRecord> m_columns;
  std::string m_name;
};

} // namespace qel
