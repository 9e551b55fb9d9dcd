#pragma once
// The configured ping routes as the ping-route senders read them. The
// document loads them from the settings at initialisation and again when the
// routes settings change; a sender finds the ping route the user picked
// (route name "Ping-" followed by the ping route's name) here.
#include <string>
#include <string_view>
#include <vector>

namespace qel {

struct PingRoute;

// The route name under which a ping route is offered: "Ping-" and its name.
inline constexpr std::string_view kPingRoutePrefix = "Ping-";

class PingRouteTable {
public:
  virtual ~PingRouteTable() = default;
  // The ping route of this name (upper case, without "Ping-"); null when
  // none is configured.
  virtual const PingRoute *FindPingRoute(const std::string &name) const = 0;
  // The names of every configured ping route, in name order.
  virtual std::vector<std::string> PingRouteNames() const = 0;
};

} // namespace qel
