#pragma once
// What the local socket asks of the station's script object: the two calls a
// script makes. The script object implements it; the socket passes each
// request's arguments as the script gave them and each result's code and
// message back unchanged. On the user-interface thread.
#include <cstdint>
#include <string>

#include "app/automation/rtd/RtdServer.h"

namespace qel {

class ScriptApi {
public:
  virtual ~ScriptApi() = default;
  // Ok once the order request is queued; a refusal names the bad argument.
  virtual RtdResult SendNewOrder(const std::string &side, int32_t quantity, const std::string &symbol,
                                 const std::string &priceText, const std::string &account, const std::string &route,
                                 const std::string &special) = 0;
  // An empty file: the settings' file name. A file that cannot be written is
  // a refusal with the system's text.
  virtual RtdResult SavePositionsToFile(const std::string &file) = 0;
};

} // namespace qel
