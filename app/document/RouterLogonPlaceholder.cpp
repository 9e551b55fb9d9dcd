// The order router client's creation and logon as initialisation calls
// them, until the router side of the document provides them: no client is
// made, so initialisation goes on without a session.
#include "app/document/BarDoc.h"
#include "libdov/log/BugOut.h"

namespace qel {

CFromServer *CBarDoc::CreateFromServer() { return nullptr; }

void CBarDoc::ConfigureRouterClient() {
  BugOutLog(2, "CBarDoc", __LINE__, "CBarDoc::ConfigureRouterClient() No order router client in this build");
}

} // namespace qel
