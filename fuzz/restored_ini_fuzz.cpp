// A settings file fetched back from the support server is checked before it
// replaces the station's own. Whatever the text: the check never crashes;
// a text it takes, with the local secrets put back, is still taken, holds
// the local secret values, and holds them only as secrets (stripping the
// secrets takes them out again).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/foundation/support/SupportFiles.h"

#include "fuzz/FuzzTarget.h"

namespace restored_ini_fuzz {
namespace {

constexpr char kLocal[] = "[Rir]\r\nBranch=BR1\r\n[Security]\r\nLinkKeyWordA=0xLOCAL1\r\n"
                          "[Upload]\r\nHost=h\r\nPassword=LOCAL2\r\n";

} // namespace

int TestOneInput(const uint8_t *data, size_t size) {
  const std::string_view text(reinterpret_cast<const char *>(data), size);
  if (qel::ValidateRestoredIni(text) || size > qel::kMaxRestoredIniBytes / 2)
    return 0;
  const std::string merged = qel::KeepLocalSecrets(text, kLocal);
  if (qel::ValidateRestoredIni(merged))
    std::abort();
  if (merged.find("LOCAL1") == std::string::npos || merged.find("LOCAL2") == std::string::npos)
    std::abort();
  if (text.find("LOCAL") == std::string_view::npos &&
      qel::StripSecretSettings(merged).find("LOCAL") != std::string::npos)
    std::abort();
  return 0;
}

} // namespace restored_ini_fuzz

QEL_FUZZ_ENTRY(restored_ini_fuzz)
