// A stored streaming quote template line of any bytes reads without harm:
// the template holds a short name without commas, sizes that are no
// negative count, a limit that is off or a count, and finite offsets; its
// own line reads back to the same template once the offsets took their
// six-decimal form; and a save writes the whole line or nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/tools/baskets/StreamingQuoteTemplate.h"
#include "fuzz/QuietTrace.h"

#include "fuzz/FuzzTarget.h"

namespace streaming_quote_template_fuzz {
namespace {

class CountingSettings : public qel::StreamingQuoteTemplateSettings {
public:
  std::string GetIniString(const std::string &, const std::string &, const std::string &defaultValue) override {
    return defaultValue;
  }
  bool WriteIniString(const std::string &, const std::string &, const std::string &value) override {
    written = value;
    ++writes;
    return true;
  }
  std::string written;
  int writes = 0;
};

void CheckShape(const qel::StreamingQuoteTemplate &read) {
  if (read.m_strName.size() > qel::kStreamingQuoteTemplateFieldLength ||
      read.m_strName.find_first_of(std::string(",\0", 2)) != std::string::npos)
    __builtin_trap();
  if (read.m_nNeverImproveCents < -1)
    __builtin_trap();
  for (const qel::StreamingQuoteLevel &level : read.m_levels)
    if (level.bidSize < 0 || level.offerSize < 0 || !std::isfinite(level.bidOffset) ||
        !std::isfinite(level.offerOffset))
      __builtin_trap();
}

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const std::string line(reinterpret_cast<const char *>(data), size);
  qel::StreamingQuoteTemplate read("Template0");
  if (read.Load(line) != 0)
    __builtin_trap();
  CheckShape(read);

  qel::StreamingQuoteTemplate normalised("Template0");
  (void)normalised.Load(read.Format());
  CheckShape(normalised);
  if (normalised.m_strName != read.m_strName || normalised.m_nNeverImproveCents != read.m_nNeverImproveCents)
    __builtin_trap();
  for (size_t index = 0; index < read.m_levels.size(); ++index)
    if (normalised.m_levels[index].bidSize != read.m_levels[index].bidSize ||
        normalised.m_levels[index].offerSize != read.m_levels[index].offerSize)
      __builtin_trap();
  qel::StreamingQuoteTemplate again("Template0");
  (void)again.Load(normalised.Format());
  if (!(again == normalised))
    __builtin_trap();

  CountingSettings settings;
  const std::string formatted = read.Format();
  const bool fits = formatted.size() <= qel::kStreamingQuoteTemplateLineRoom &&
                    formatted.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
  const bool saved = read.Save(settings);
  if (saved != fits || settings.writes != (fits ? 1 : 0) || (fits && settings.written != formatted))
    __builtin_trap();
  return 0;
}

} // namespace streaming_quote_template_fuzz

QEL_FUZZ_ENTRY(streaming_quote_template_fuzz)
