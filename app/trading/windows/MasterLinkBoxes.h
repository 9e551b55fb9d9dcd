#pragma once
// What linking an option window's ticket to a master (parent) order does to
// its boxes, the same in the option chain window and the one-series ladder:
// the route box keeps no route that would make a master of its own, and the
// account box shows the master's account.
#include <functional>
#include <string>

namespace plat {
class ControlSurface;
}

namespace qel {

// Drops every route that is a master destination by its name or by where
// resolve sends it, keeping the others in their order, and chooses
// "DEFAULT".
void DropMasterRoutes(plat::ControlSurface &s, int routeBox,
                      const std::function<std::string(const std::string &route)> &resolve);

// Shows the master's account in the account box, added when missing; the
// text shown, empty when the account is empty and not listed.
std::string ShowMasterAccount(plat::ControlSurface &s, int accountBox, const std::string &account);

} // namespace qel
