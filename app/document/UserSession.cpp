/*
 * Settles which clock skew applies, with -1 meaning unknown in both fields.
 */
#include "app/document/UserSession.h"

namespace qel {

int64_t UserSession::GetClockSkew() const {
  if (m_measuredSkew != -1)
    return m_measuredSkew;
  if (m_configuredSkew != -1)
    return m_configuredSkew;
  return 0;
}

} // namespace qel
