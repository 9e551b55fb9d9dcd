#pragma once
// The basket or list id an order carries, as the order-update fan-out, the
// senders and the id sequences read it.
#include <string>

namespace qel {

class DotOrder;

// The account line's third dot-separated part: the basket or list id of
// basket and list orders; empty when there is none.
std::string AccountSuffix(const std::string &account);
// The basket or list id an order carries: the third part of its account line
// as the router reports it (the order's third identity part: the router's
// text puts "ACC1.TR.AB" into the account "ACC1" and the part "AB"), else the
// third dot-separated part of its account text; empty for other orders.
std::string BasketOrListIdOf(DotOrder &order);

} // namespace qel
