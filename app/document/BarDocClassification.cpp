// The document's branch, symbol and route classification: one-line
// forwarders to the classification the document's state owns (the modules
// find it through their context).
#include "app/document/BarDocState.h"
#include "app/document/OrderClassification.h"
#include "libdov/dialect/ZovevOrder.h"

namespace qel {

// Like the other forwarders here, this uses m_classification without a test, so the state must
// have made it before the first call.
std::string CBarDoc::GetBranch() const { return m_state->m_classification->GetBranch(); }
bool CBarDoc::IsMyBranch(const std::string &branch) const { return m_state->m_classification->IsMyBranch(branch); }
bool CBarDoc::IsNasdaqSymbol(const std::string &symbol) { return m_state->m_classification->IsNasdaqSymbol(symbol); }
bool CBarDoc::IsExchangeListedSymbol(const std::string &symbol) {
  return m_state->m_classification->IsExchangeListedSymbol(symbol);
}
bool CBarDoc::IsOtcSymbol(const std::string &symbol) { return m_state->m_classification->IsOtcSymbol(symbol); }
// const covers the document alone: unique_ptr does not pass it on to the State, so the compiler
// would not stop a change made behind this call.
bool CBarDoc::IsForeignExchange(const std::string &exchange) const {
  return m_state->m_classification->IsForeignExchange(exchange);
}
std::string CBarDoc::GetForeignExchangeSuffix(const std::string &exchange) const {
  return m_state->m_classification->GetForeignExchangeSuffix(exchange);
}
std::string CBarDoc::GetSuffixOutQueue(const std::string &symbol) const {
  return m_state->m_classification->GetSuffixOutQueue(symbol);
}
// Both arguments are strings, so a swapped pair compiles: the suffix comes first, then the queue.
// The returned string is the classification's own answer, passed on as it is.
std::string CBarDoc::SetSuffixOutQueue(const std::string &suffix, const std::string &queue) {
  return m_state->m_classification->SetSuffixOutQueue(suffix, queue);
}
void CBarDoc::AddSuffixRoute(const std::string &suffix, const std::string &route) {
  m_state->m_classification->AddSuffixRoute(suffix, route);
}
// The suffix comes first here too, although the name mentions the route first.
bool CBarDoc::RouteHandlesSuffix(const std::string &suffix, const std::string &route) const {
  return m_state->m_classification->RouteHandlesSuffix(suffix, route);
}
bool CBarDoc::IsExecutionOnlyBranch(const std::string &branch) const {
  return m_state->m_classification->IsExecutionOnlyBranch(branch);
}
// The ignore list is handed to the classification in AddAppliersModule, so that step belongs
// before router messages are put to this question.
bool CBarDoc::IsMessageToIgnore(const std::string &branch, const std::string &account,
                                const std::string &symbol) const {
  return m_state->m_classification->IsMessageToIgnore(branch, account, symbol);
}
bool CBarDoc::ShouldSkipOrderMessage(const std::string &branch, const std::string &account, const std::string &symbol,
                                     bool isExecution) const {
  return m_state->m_classification->ShouldSkipOrderMessage(branch, account, symbol, isExecution);
}
// Takes the record over. unique_ptr cannot be copied, so the caller has to move it in, is left
// with null, and must read what it still needs beforehand.
void CBarDoc::HoldUnmatchedItem(std::unique_ptr<dov::ZovevAdmin> record) {
  m_state->m_classification->HoldUnmatchedItem(std::move(record));
}

} // namespace qel
