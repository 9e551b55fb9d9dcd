/*
 * Answers questions about the credit-limit link by asking it for its session on each call. The
 * session can be replaced or absent, so no pointer to it is kept between calls.
 */
#include "app/positions/SessionCreditLinkView.h"

#include "app/positions/CreditLimitSession.h"
#include "app/positions/CreditSessionLink.h"

namespace qel {

bool SessionCreditLinkView::HasCreditLimitProcessor() const { return m_link.Session() != nullptr; }

bool SessionCreditLinkView::HasCreditSession() const {
  const CreditLimitSession *session = m_link.Session();
  return session && session->HasServerSession();
}

std::string SessionCreditLinkView::CreditServerName() const {
  const CreditLimitSession *session = m_link.Session();
  return session ? session->GetServerName() : std::string();
}

// Stricter than HasCreditSession: the server session must exist and also be connected.
bool SessionCreditLinkView::CreditConnected() const {
  const CreditLimitSession *session = m_link.Session();
  return session && session->HasServerSession() && session->IsServerConnected();
}

// Without a machines callback the list is empty.
std::vector<std::string> SessionCreditLinkView::CreditLimitMachines() const {
  return m_machines ? m_machines() : std::vector<std::string>();
}

} // namespace qel
