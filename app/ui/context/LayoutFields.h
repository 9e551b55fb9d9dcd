#pragma once
// The comma entries of the window layout, field by field: the one reader the
// document's restore and the windows that write their own entries share.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/ui/context/LayoutEntries.h"

namespace qel {

// Leading blanks, sign and digits (held within 32 bits); a text that is no
// number reads 0; an empty one keeps the default.
int LayoutLeadingInt(std::string_view text, int def);

// The fields of a comma entry, each cut to 63 characters.
class LayoutCommaFields {
public:
  explicit LayoutCommaFields(std::string_view value);
  // Field n (from 1) cut to max characters; empty when missing.
  std::string Text(size_t n, size_t max = kLayoutFieldMax) const;
  // Uncut, for the one field read straight into its own buffer.
  std::string Raw(size_t n) const { return n == 0 || n > m_raw.size() ? std::string() : m_raw[n - 1]; }
  int Int(size_t n, int def = 0) const { return LayoutLeadingInt(Text(n), def); }
  LayoutPosition Position() const {
    return {Int(1, kLayoutMissing), Int(2, kLayoutMissing), Int(3, kLayoutMissing), Int(4, kLayoutMissing)};
  }

private:
  std::vector<std::string> m_raw;
};

} // namespace qel
