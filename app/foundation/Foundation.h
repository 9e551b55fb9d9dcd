#pragma once
// Start and end of the foundation services for a run of the program: the
// trace log and its level, crash reports, the upload service, and New York
// time's view of the document's clock skew.
namespace qel {

void StartFoundation();
void StopFoundation();

} // namespace qel
