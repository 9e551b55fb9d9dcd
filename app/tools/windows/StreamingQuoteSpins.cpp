/*
 * Each step reads the buddy control's text, moves the number and writes it back, so "0.05" stepped
 * up becomes "0.06".
 */
#include "app/tools/windows/StreamingQuoteSpins.h"

#include <algorithm>

#include <fmt/printf.h>

#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

void CStreamingAmountSpin::OnDeltaPos(int buddy, bool up) {
  const dov::NumberOr<double> read = dov::ReadPrice(Surface().GetText(buddy), "streaming quote amount");
  const double now = read ? *read : 0.0;
  Surface().SetText(buddy, fmt::sprintf("%.2f", std::max(0.0, now + (up ? 0.01 : -0.01))));
}

void CStreamingSizeSpin::OnDeltaPos(int buddy, bool up) {
  const dov::NumberOr<int32_t> read = dov::ReadInt32(Surface().GetText(buddy), "streaming quote size");
  const int64_t now = read ? *read : 0;
  // The sum is taken in 64 bits, so a typed size near the 32-bit limit cannot overflow before the
  // clamp.
  const int64_t next = std::clamp<int64_t>(now + (up ? m_step : -m_step), 0, m_upper);
  Surface().SetText(buddy, fmt::sprintf("%d", static_cast<int32_t>(next)));
}

} // namespace qel
