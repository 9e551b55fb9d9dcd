#pragma once
// The script object: a script on the same computer sends new stock and
// option orders and saves the station's positions through it. A new order
// is checked, turned into a NewOrderRequest and added to the document's
// queue of script orders, which sends it a moment later after one group
// credit check; the call answers as soon as the request is queued, so a
// script learns of a bad argument at once and of later refusals only
// through the station's own notices. Results carry the code and the text
// the caller is shown. Nothing is kept between calls.
#include <cstdint>
#include <optional>
#include <string>

#include "app/automation/rtd/RtdServer.h"

namespace qel {

class ScriptHost;

// An option given as "IBM PUT JAN18 150" or "IBM CALL 19JAN18 150".
struct ScriptOptionSymbol {
  std::string underlying; // at most 7 characters
  char putCall = 'P';     // 'P' or 'C'
  int32_t day = 0;        // 0 when the expiry names no day
  int32_t month = 1;      // 1 .. 12
  int32_t year = 0;       // below 50: 2000 added; 50 and above as written
  double strike = 0;
  bool operator==(const ScriptOptionSymbol &) const = default;
};

// Nothing when the text is no option symbol of that form.
std::optional<ScriptOptionSymbol> ParseScriptOptionSymbol(const std::string &text);

class CScriptAPI {
public:
  explicit CScriptAPI(ScriptHost &host) : m_host(host) {}

  RtdResult SendNewOrder(const std::string &side, int32_t quantity, const std::string &symbol,
                         const std::string &priceText, const std::string &account, const std::string &route,
                         const std::string &specialInstructions) {
    return SendNewOrder2(side, quantity, symbol, priceText, account, route, specialInstructions);
  }
  // An absent or empty name takes the settings' pattern.
  RtdResult SavePositionsToFile(const std::string &file);

private:
  RtdResult SendNewOrder2(const std::string &side, int32_t quantity, const std::string &symbol,
                          const std::string &priceText, const std::string &account, const std::string &route,
                          const std::string &specialInstructions);

  ScriptHost &m_host;
};

} // namespace qel
