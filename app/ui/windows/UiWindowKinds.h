#pragma once
// The window kinds of the main window's area, as the station opens them by
// kind.
#include "app/ui/context/WindowKinds.h"

namespace qel {

// Adds the rows of the start-up box ("StartupDialog"), the server connection
// detail ("ServerConnectionDetail"), the diagnostics ("Diagnostics", after
// its question), the feedback window ("Feedback", a FeedbackText in its
// request) and the main order bar ("OrderBar": loads an OrderBarLoadRequest
// into the bar its context offers).
void RegisterUiWindows(WindowKinds &kinds);

} // namespace qel
