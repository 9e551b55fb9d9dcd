#pragma once
// How code outside the document (free functions, model objects, dialogs)
// reaches the one document, and a few reads of its state that many windows
// need. User-interface thread only.
#include <functional>
#include <string>

class CBarDoc;

// The main frame tells where its active document is: the source returns null
// while there is no main window, or the window has no handle yet. Without a
// source there is no application object.
void SetActiveDocumentSource(std::function<CBarDoc*()> source);

// The document; cached after the first success (there is one document per run).
CBarDoc* GetBarDoc();
// The main window's active document, asked afresh every time.
CBarDoc* GetActiveBarDoc();

std::string GetDocStationId();
std::string GetDocSharedText();
// True when the user's branch is one of the in-house desks ("BQZ", "QWD");
// the comparison is exact.
bool IsHouseDeskBranch();
bool IsViewingAllQueues();

// Forgets the cached document (tests, and the end of a run).
void ResetBarDocCache();
