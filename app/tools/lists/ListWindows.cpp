/*
 * Keeps a list of windows without duplicates and posts one change message to each entry in turn; a
 * failed post is only logged and leaves the entries as they were.
 */
#include "app/tools/lists/ListWindows.h"

#include <algorithm>

#include "app/tools/lists/ListServices.h"
#include "libdov/log/BugOut.h"

namespace qel {

void RegisterListWindow(std::vector<ListWindow> &windows, plat::WindowId window) {
  for (ListWindow &entry : windows) {
    if (entry.window == window) {
      entry.parameter = 0;
      return;
    }
  }
  windows.push_back({window, 0});
}

void RemoveListWindow(std::vector<ListWindow> &windows, plat::WindowId window) {
  std::erase_if(windows, [window](const ListWindow &entry) { return entry.window == window; });
}

void PostListChange(const std::vector<ListWindow> &windows, ListStation *station, const ListChangeOwner &owner) {
  // Going through intptr_t keeps the sign, so a parameter of -1 is widened as -1 and not as 65535.
  const auto wparam = static_cast<plat::WParam>(static_cast<intptr_t>(owner.changeParam));
  const char *key = owner.key ? owner.key->c_str() : "";
  for (const ListWindow &entry : windows) {
    // The station is tested first, so without one each window gets its own log line.
    if (!station || !station->PostMessage(entry.window, kListChangeMessage, wparam, entry.parameter))
      BugOutLog(4, owner.traceSource, __LINE__, "%s::OnChange() PostMessage Failed. Key='%s', hWnd=0x%p\n",
                owner.className, key, reinterpret_cast<void *>(static_cast<uintptr_t>(entry.window)));
  }
}

} // namespace qel
