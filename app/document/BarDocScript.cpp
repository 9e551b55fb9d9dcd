/*
 * Forwards the positions file and script object operations to the modules the document's state
 * holds, which must exist before any of these calls.
 */
#include "app/automation/script/ScriptAPI.h"
#include "app/automation/script/ScriptModule.h"
#include "app/document/BarDoc.h"
#include "app/document/BarDocState.h"
#include "app/positions/PositionFileModule.h"

namespace qel {

int BarDocServices::SavePositions(const std::string &name, std::string &error) {
  return Doc().m_state->m_positionFile->SavePositions(name, error);
}
// SavePositions needs a place for its reason; this local ends with the command.
void BarDocServices::OnSavePositions() {
  std::string error;
  SavePositions("", error);
}
int BarDocServices::LoadPositionsFromFile() { return Doc().m_state->m_positionFile->LoadPositionsFromFile(); }
CScriptAPI &BarDocServices::ScriptApi() { return Doc().m_state->m_script->Script(); }

} // namespace qel
