#pragma once
// Whether the credit-limit server can take the station's checks, and the
// one report of a refusal by that gate. The positions file's load and the
// send path ask it; the document's services answer it over the credit
// session.
#include <string>

namespace qel {

// The credit-limit server's state.
class CreditServerState {
public:
  virtual ~CreditServerState() = default;
  virtual bool IsTarv6Available() const = 0;
  virtual void ReportTarv6Down(const std::string &text) = 0;
};

} // namespace qel
