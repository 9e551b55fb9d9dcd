/*
 * Checks that a symbol with a foreign suffix goes only to a route registered for that suffix. A
 * refusal lists the routes that would be accepted, or asks for a new route when there are none. It
 * reads context.destination, so DestinationStep has to run before it.
 */
#include <fmt/printf.h>

#include "app/foundation/SymbolUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/orders/transmission/OrderTransmission.h"
#include "app/orders/transmission/steps/SendSteps.h"
#include "app/orders/transmission/steps/StepSupport.h"

namespace qel {

using sendpath::Contains;

SendVerdict ForeignSuffixStep::Run(SendContext &context) {
  const SendRequest &r = context.request;
  // Modifications, master orders and the routes named here are exempt, whatever the suffix.
  if (r.modification || r.symbol.find('-') == std::string::npos || Contains(r.route, "AUTOEX") ||
      Contains(r.route, "RUZA") || context.isMaster || r.route == "AWY" || context.destination.starts_with("MAN"))
    return SendVerdict::kGo;
  // The router registers its suffix routes in upper case.
  const std::string suffix = UpperCopy(GetSymbolSuffix(r.symbol));
  if (suffix.empty() || m_routes.IsRouteAllowedForSuffix(suffix, r.route))
    return SendVerdict::kGo;
  std::vector<std::string> allowed;
  if (const auto routes = m_routes.GetSuffixRoutes(suffix)) {
    // Walking the full route list gives the message that list's order and drops suffix routes the
    // list does not contain.
    for (const auto &route : m_routes.GetRouteList()) {
      if (routes->count(route))
        allowed.push_back(route);
    }
  }
  std::string text;
  // Empty both when the suffix has no registered routes and when none of them is in the route
  // list.
  if (allowed.empty())
    text = fmt::sprintf("New route needed to handle foreign suffix '%s'. Order discarded.", suffix) + " Call KTW @ " +
           m_settings.deskPhone;
  else
    text = fmt::sprintf("Symbols with the foreign suffix '%s' may only be sent to: %s.  Order discarded.", suffix,
                        JoinTrimmedStrings(allowed, ",", true, 1024));
  sendpath::ErrBox(m_notices, text);
  return SendVerdict::kStop;
}

} // namespace qel
