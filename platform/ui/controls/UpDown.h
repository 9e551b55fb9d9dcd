#pragma once
// The up-down control (a pair of spin arrows) as every host runs it, so the
// Qt host and the test surface step it alike. It keeps a position within its
// range; a press of an arrow first tells the window (UDN_DELTAPOS), then
// moves the position one step and, with kCsSetBuddyInt, writes it into the
// buddy. The Parts' spins leave the position alone: they read the change
// from the notification and step their buddy edit themselves.
#include "platform/ui/kernel/DialogTemplate.h"

namespace plat {

class CWndModel;
class ControlSurface;

// The position an up-down starts at: 0, or the nearer end of a range that
// does not hold 0.
int InitialUpDownPosition(const ControlTemplate &updown);

// The change a press proposes: toward `upper` for the up arrow, toward
// `lower` for the down arrow.
int UpDownDelta(const ControlTemplate &updown, bool up);

// One press of an arrow of the up-down on the window's surface, the window
// told first; returns the new position. With kCsSetBuddyInt a buddy that
// shows a whole number gives the position before the press; text that is no
// number, or a number past an int, leaves the kept position in force.
int PressUpDown(CWndModel &window, ControlSurface &surface, const ControlTemplate &updown, int position, bool up);

} // namespace plat
