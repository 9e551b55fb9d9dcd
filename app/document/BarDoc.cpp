#include "app/document/BarDoc.h"

CBarDoc::CBarDoc() = default;
CBarDoc::~CBarDoc() = default;

int64_t CBarDoc::GetClockSkew() const {
  if (m_measuredSkew != -1) return m_measuredSkew;
  if (m_configuredSkew != -1) return m_configuredSkew;
  return 0;
}
