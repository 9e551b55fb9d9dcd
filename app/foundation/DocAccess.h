#pragma once
// The main frame's link to its active document, and a few reads of the
// station's identity that many windows need. Code below the frame is handed
// the role it needs (FoundationHost.h) instead of looking the document up.
// User-interface thread only.
#include <functional>
#include <string>

namespace qel {

class FoundationHost;
class LogonIdentity;

// The main frame tells where its active document is: the source returns null
// while there is no main window, or the window has no handle yet. Without a
// source there is no application object. A new source starts a new cache: the
// document cached belongs to the main frame that gave the source.
// The program hands the document itself beside its host (GetBarDoc reads it);
// without it there is no document, only the host.
class CBarDoc;
void SetActiveDocumentSource(std::function<FoundationHost *()> source, std::function<CBarDoc *()> document = {});

// The document; cached after the first success (there is one document per run).
FoundationHost *GetDocHost();
// The main window's active document, asked afresh every time.
FoundationHost *GetActiveDocHost();
// The document the program registered, cached like the host; and the main
// window's active one, asked afresh.
CBarDoc *GetRegisteredDocument();
CBarDoc *GetActiveRegisteredDocument();

// True when the user's branch is one of the in-house desks ("BQZ", "QWD");
// the comparison is exact. The one test of a house desk: every part of the
// station that lets a desk through asks it.
bool IsHouseDeskBranch(const std::string &branch);
bool IsHouseDeskBranch(const LogonIdentity &station);
bool IsViewingAllQueues(const LogonIdentity &station);

} // namespace qel
