// A spray route line of any bytes, read from the settings with a second
// well-formed line, loads without harm: every route kept has a name and at
// least one destination, none blank at its ends, and its destination text
// lists them.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/trading/SprayManager.h"
#include "fuzz/QuietTrace.h"
#include "fuzz/ScratchFolder.h"
#include "libdov/settings/IniSettings.h"

#include "fuzz/FuzzTarget.h"

namespace spray_route_line_fuzz {

int TestOneInput(const uint8_t *data, size_t size) {
  fuzz::QuietTrace();
  const fuzz::InScratchFolder here;
  const std::string line(reinterpret_cast<const char *>(data), size);
  if (line.find_first_of("\r\n") != std::string::npos || line.find('\0') != std::string::npos)
    return 0; // a settings value is one line
  dov::WriteIniString("SprayRouteConfig", "SprayRouteCount", "2");
  dov::WriteIniString("SprayRouteConfig", "SprayRoute0", line);
  dov::WriteIniString("SprayRouteConfig", "SprayRoute1", "FAST|NSDQ,BATS");
  qel::SprayManager spray;
  spray.LoadRoutes();
  for (const auto &[name, routes] : spray.GetRoutes()) {
    if (name.empty() || routes.empty() || name.front() == ' ' || name.back() == ' ')
      __builtin_trap();
    std::string expected;
    for (const std::string &route : routes) {
      if (route.empty())
        __builtin_trap();
      expected += route + ";";
    }
    if (spray.GetRouteDestinations("Spray-" + name) != expected)
      __builtin_trap();
  }
  if (!spray.FindRoute("FAST") && line.find("FAST") == std::string::npos)
    __builtin_trap(); // the good line always loads unless the fuzzed one named FAST first
  return 0;
}

} // namespace spray_route_line_fuzz

QEL_FUZZ_ENTRY(spray_route_line_fuzz)
