// The header line of every router message is read before anything else
// looks at the message: any bytes give a header within its limits, and the
// header's date becomes a file time without harm.
#include <cstddef>
#include <cstdint>

#include "libdov/log/BugOut.h"
#include "libdov/session/RouterClient.h"

#include "fuzz/FuzzTarget.h"

namespace router_header_fuzz {
int Initialize(int *, char ***) {
  dov::SetBugOutRedirectStdErr(false);
  return 0;
}

int TestOneInput(const uint8_t *data, size_t size) {
  const char *text = reinterpret_cast<const char *>(data);
  const dov::RouterMessageHeader header = dov::ParseRouterMessageHeader(text, static_cast<int>(size));
  if (header.queue_name.size() > 15 || header.sender_name.size() > 15 || header.trailing_text.size() > 255)
    __builtin_trap();
  dov::SystemTimeRecordToFileTime(&header);
  return 0;
}

} // namespace router_header_fuzz

QEL_FUZZ_ENTRY_WITH_INIT(router_header_fuzz)
