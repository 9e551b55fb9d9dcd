#include "app/foundation/DocAccess.h"

#include "app/document/BarDoc.h"

namespace {

std::function<CBarDoc*()> g_source;
CBarDoc* g_cached = nullptr;

}  // namespace

void SetActiveDocumentSource(std::function<CBarDoc*()> source) { g_source = std::move(source); }

CBarDoc* GetActiveBarDoc() { return g_source ? g_source() : nullptr; }

CBarDoc* GetBarDoc() {
  if (g_cached) return g_cached;
  g_cached = GetActiveBarDoc();
  return g_cached;
}

std::string GetDocStationId() {
  CBarDoc* doc = GetBarDoc();
  return doc ? doc->m_stationId : std::string();
}

std::string GetDocSharedText() {
  CBarDoc* doc = GetActiveBarDoc();
  return doc ? doc->m_sharedText : std::string();
}

bool IsHouseDeskBranch() {
  CBarDoc* doc = GetActiveBarDoc();
  return doc && (doc->m_branch == "BQZ" || doc->m_branch == "QWD");
}

bool IsViewingAllQueues() {
  CBarDoc* doc = GetActiveBarDoc();
  return doc && doc->m_queToView == "ALL";
}

void ResetBarDocCache() { g_cached = nullptr; }
