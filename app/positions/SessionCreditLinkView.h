#pragma once
// The credit-limit link as the windows read it, offered by the module that
// owns the credit-limit session: the session of the moment (made afresh each
// time the server is connected) and the machines it is made with.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/positions/CreditLinkView.h"

namespace qel {

class CreditSessionLink;

class SessionCreditLinkView final : public CreditLinkView {
public:
  // machines: the credit-limit machines, as the session's owner reads them.
  SessionCreditLinkView(CreditSessionLink &link, std::function<std::vector<std::string>()> machines)
      : m_link(link), m_machines(std::move(machines)) {}

  bool HasCreditLimitProcessor() const override;
  bool HasCreditSession() const override;
  std::string CreditServerName() const override;
  bool CreditConnected() const override;
  std::vector<std::string> CreditLimitMachines() const override;

private:
  CreditSessionLink &m_link;
  std::function<std::vector<std::string>()> m_machines;
};

} // namespace qel
