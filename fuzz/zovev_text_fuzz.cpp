// Router texts in the floor's idiom arrive from the router as they are typed
// there: every reader (header, ORDER and its acknowledgement, REPORT, BUSTED,
// ADMIN) takes any text without harm. An order that reads is rendered again,
// and the station's rendering must read back as itself, since the station
// shows, logs and reads orders in that form.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "libdov/dialect/OrderText.h"
#include "libdov/dialect/ZovevFix.h"
#include "libdov/log/BugOut.h"
#include "libdov/ordertext/ZovevText.h"

#include "fuzz/FuzzTarget.h"

namespace zovev_text_fuzz {
namespace {

// A text the station renders is read back the same, once it has been read
// and rendered: the first rendering may normalise what the router wrote
// (a booth gets its "B-", fields are cut to their widths), later ones must
// not change it. The last word of an instruction line is read as the
// capacity, so only an order with a capacity renders to such a text.
void CheckOrderRendering(const dov::ZovevOrder &record) {
  if (record.capacity == 0)
    return;
  dov::ZovevOrder normalised;
  if (dov::ParseZovevOrder(dov::FormatZovevOrderText(record), normalised) != 0 || normalised.capacity == 0)
    return;
  const std::string text = dov::FormatZovevOrderText(normalised);
  dov::ZovevOrder again;
  if (dov::ParseZovevOrder(text, again) != 0 || dov::FormatZovevOrderText(again) != text) {
    std::fprintf(stderr, "rendered:\n%s\nread back and rendered:\n%s\n", text.c_str(),
                 dov::FormatZovevOrderText(again).c_str());
    __builtin_trap();
  }
}

} // namespace

int Initialize(int *, char ***) {
  dov::SetBugOutRedirectStdErr(false);
  return 0;
}

int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);

  dov::ZovevHeader header;
  dov::ParseZovevHeader(text, header);

  dov::ZovevOrder order;
  if (dov::ParseZovevOrder(text, order) == 0)
    CheckOrderRendering(order);
  dov::ZovevOrder ack;
  if (dov::ParseZovevAck(text, ack) == 0)
    CheckOrderRendering(ack);
  dov::CZovevFIX message;
  dov::ParseZovevText(message, text);

  for (bool check_header : {true, false}) {
    dov::ZovevReport report;
    dov::ParseZovevReport(text, report, check_header);
  }
  dov::ZovevAdmin bust;
  dov::ParseZovevBust(text, bust);
  dov::ZovevAdmin admin;
  if (dov::ParseZovevAdmin(text, admin) == 0)
    dov::FormatZovevAdminText(admin);
  return 0;
}

} // namespace zovev_text_fuzz

QEL_FUZZ_ENTRY_WITH_INIT(zovev_text_fuzz)
