#pragma once
// The windows that follow an order list or an order-list group, and the
// change message posted to them. User-interface thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/loop/MessageLoop.h"

namespace qel {

class ListStation;

struct ListWindow {
  plat::WindowId window = 0;
  plat::LParam parameter = 0;
};

// Appends the window with parameter 0; a window already there has its
// parameter reset instead.
void RegisterListWindow(std::vector<ListWindow> &windows, plat::WindowId window);
// Removes every entry of the window.
void RemoveListWindow(std::vector<ListWindow> &windows, plat::WindowId window);

// Whose change is posted: the trace source and the class its log line names,
// and the key it carries.
struct ListChangeOwner {
  const char *traceSource = "";
  const char *className = "";
  const std::string *key = nullptr;
  int16_t changeParam = -1;
};

// kListChangeMessage to every window in registration order, wParam the
// change parameter sign-extended. A failed post (or no station) is logged
// and the other windows are still posted; the window stays registered.
void PostListChange(const std::vector<ListWindow> &windows, ListStation *station, const ListChangeOwner &owner);

} // namespace qel
