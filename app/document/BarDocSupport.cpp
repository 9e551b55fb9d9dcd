// The support commands: one-line forwarders to the module that runs them.
#include "app/document/BarDocServices.h"

#include "app/document/BarDocState.h"
#include "app/document/commands/SupportCommands.h"

namespace qel {

// This and the forwarders below fetch the module anew through Support(), so no pointer to it is
// kept here.
void BarDocServices::OnUploadIniFile() { Support().OnUploadIniFile(); }
void BarDocServices::OnUploadCurrentBugFile() { Support().OnUploadCurrentBugFile(); }
void BarDocServices::OnUploadPriorBugFiles() { Support().OnUploadPriorBugFiles(); }
void BarDocServices::OnUploadDiagnosticsFile() { Support().OnUploadDiagnosticsFile(); }
void BarDocServices::OnRestoreIniFile() { Support().OnRestoreIniFile(); }
void BarDocServices::OnSendEmail() { Support().OnSendEmail(); }
void BarDocServices::OnSendEmailWithIniFile() { Support().OnSendEmailWithIniFile(); }
// m_support is null until the modules are built and is dereferenced untested, so the commands need
// a fully constructed document; m_modules owns the object.
SupportCommands &BarDocServices::Support() { return *Doc().m_state->m_support; }

} // namespace qel
