// A stored column-layout value and the date texts of list cells take any
// bytes without harm: a value that reads gives a record that writes back
// within the settings' limits and reads again to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ui/controls/ColumnLayout.h"
#include "app/ui/controls/ListSort.h"
#include "fuzz/QuietTrace.h"
#include "platform/ui/kernel/WindowServices.h"

#include "fuzz/FuzzTarget.h"

namespace list_layout_fuzz {
int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string text(reinterpret_cast<const char *>(data), size);

  qel::ColumnRecord record;
  record.name = "Symbol";
  record.width = 70;
  if (qel::ColumnLayout::ParseEntry(text, record)) {
    const std::string stored = qel::ColumnLayout::FormatEntry(record);
    if (stored.size() > qel::ColumnLayout::kMaxValue || stored.find_first_of("\r\n") != std::string::npos)
      std::abort();
    if (record.width < 0)
      std::abort();
    // Saving drops line breaks from the filter (the settings store takes
    // none); everything else comes back as it was read.
    qel::ColumnRecord expected = record;
    std::erase_if(expected.filter, [](char c) { return c == '\r' || c == '\n'; });
    qel::ColumnRecord again;
    again.name = record.name;
    if (stored.size() < qel::ColumnLayout::kMaxValue &&
        (!qel::ColumnLayout::ParseEntry(stored, again) || !(again == expected)))
      std::abort();
  }

  (void)qel::ParseListDateTime(text);
  plat::FileTime when{};
  const plat::LocaleFormats us;
  (void)qel::ParseLocaleDateTime(text, us, when);
  plat::LocaleFormats odd;
  odd.short_date = text.substr(0, 32);
  odd.long_date = text.size() > 32 ? text.substr(32, 32) : "dddd, MMMM d, yyyy";
  (void)qel::ParseLocaleDateTime("12/31/2026 4:05:06 PM", odd, when);
  return 0;
}

} // namespace list_layout_fuzz

QEL_FUZZ_ENTRY(list_layout_fuzz)
