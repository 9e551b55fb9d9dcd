#pragma once
// The rows of the security status alerts list: one per symbol with a status
// remark, with the buy or sell volume and its New York time that market
// centres "MDX2" and "ARCA" and the security's own status record report; the
// rows' order by the list's sort column, and the list kept in that order as
// rows change (or, in scroll mode, one new row per change, newest first).
// User-interface thread only.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Types.h"

namespace dov {
class Tarv3Security;
}

namespace qel {

struct SecurityStatusRow {
  std::string symbol;
  std::string remark;
  int32_t mdx2Volume = 0; // > 0 buy volume, < 0 sell volume, 0 none
  plat::SystemTime mdx2Time;
  int32_t arcaVolume = 0;
  plat::SystemTime arcaTime;
  int32_t ownVolume = 0;
  plat::SystemTime ownTime;

  // The three volume-and-time pairs from the stock quote record (none: all
  // 0). A status record counts when it has a buy or sell volume; it is
  // taken before the market opens, or when it is less than 15 minutes old.
  // A volume past 32 bits or a time that is no date leaves its pair at 0
  // (logged).
  void Fill(const dov::Tarv3Security *record);
  // Whether a change alters nothing shown or compared: remark, the three
  // volumes and the three times to the second.
  bool SameShownValues(const SecurityStatusRow &other) const;

  bool operator==(const SecurityStatusRow &other) const;
};

void PrintTo(const SecurityStatusRow &row, std::ostream *os);

// The list's order: column 1 remark, 2 the signed "MDX2" volume, 3 its
// absolute value, 4 its time to the second, reversed when descending, equal
// values by symbol ascending; column 0 and any other the symbol, reversed
// when descending. Texts compare byte by byte.
bool SecurityStatusRowLess(const SecurityStatusRow &a, const SecurityStatusRow &b, int sortColumn, bool sortAscending);

// The columns "Symbol", "Remark", "NYSE Side", "NYSE Vol", "NYSE Time".
std::string SecurityStatusCellText(const SecurityStatusRow &row, int column);

// What a change did to the list, for its repaint.
struct SecurityStatusChange {
  enum Kind { kNone, kAppended, kRepainted, kMoved, kInserted };
  Kind kind = kNone;
  size_t first = 0; // kRepainted, kInserted: the row; kMoved: the old place
  size_t last = 0;  // kMoved: the new place
  bool operator==(const SecurityStatusChange &) const = default;
};

class SecurityStatusRows {
public:
  // A change of the symbol's values; a symbol shows once it has a remark.
  SecurityStatusChange Update(const SecurityStatusRow &fresh);
  // A stable sort by the column and direction.
  void Sort(int sortColumn, bool sortAscending);
  // Forgets every row and every symbol's last values.
  void Reset();
  void SetScrollUpdates(bool on) { m_scrollUpdates = on; }
  bool IsScrollUpdates() const { return m_scrollUpdates; }

  size_t Size() const { return m_rows.size(); }
  // The row shown at list item i (scroll mode shows the newest first); null
  // outside the rows.
  const SecurityStatusRow *Shown(size_t item) const;
  const std::vector<SecurityStatusRow> &Rows() const { return m_rows; }
  int SortColumn() const { return m_sortColumn; }
  bool SortAscending() const { return m_sortAscending; }

private:
  bool Less(const SecurityStatusRow &a, const SecurityStatusRow &b) const {
    return SecurityStatusRowLess(a, b, m_sortColumn, m_sortAscending);
  }
  SecurityStatusChange RepositionRow(size_t index);

  int m_sortColumn = 0;
  bool m_sortAscending = true;
  bool m_scrollUpdates = false;
  std::map<std::string, SecurityStatusRow> m_lastBySymbol;
  std::vector<SecurityStatusRow> m_rows;
};

} // namespace qel
