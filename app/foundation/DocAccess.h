#pragma once
// How code outside the document (free functions, model objects, dialogs)
// reaches the one document, and a few reads of its state that many windows
// need. The foundation sees the document only as its FoundationHost; the
// areas above ask the same accessor for their own host interface.
// User-interface thread only.
#include <functional>
#include <string>

namespace qel {

class FoundationHost;

// The main frame tells where its active document is: the source returns null
// while there is no main window, or the window has no handle yet. Without a
// source there is no application object. A new source starts a new cache: the
// document cached belongs to the main frame that gave the source.
void SetActiveDocumentSource(std::function<FoundationHost *()> source);

// The document; cached after the first success (there is one document per run).
FoundationHost *GetDocHost();
// The main window's active document, asked afresh every time.
FoundationHost *GetActiveDocHost();

std::string GetDocStationId();
std::string GetDocSharedText();
// True when the user's branch is one of the in-house desks ("BQZ", "QWD");
// the comparison is exact.
bool IsHouseDeskBranch();
bool IsViewingAllQueues();

} // namespace qel
