#pragma once
// The credit-limit link as a window sees it. The owner of the credit-limit
// processor implements it; a window never holds the session.
#include <string>
#include <vector>

namespace qel {

class CreditLinkView {
public:
  virtual ~CreditLinkView() = default;
  virtual bool HasCreditLimitProcessor() const = 0;
  virtual bool HasCreditSession() const = 0;
  // The session's server name; the processor's copy of the primary machine
  // before there is a session.
  virtual std::string CreditServerName() const = 0;
  virtual bool CreditConnected() const = 0;
  virtual std::vector<std::string> CreditLimitMachines() const = 0;
};

} // namespace qel
