#include "platform/ui/controls/ListSource.h"

#include <algorithm>

namespace plat {

ListSource::~ListSource() = default;

void ListSource::AddViewer(ListSourceViewer *viewer) {
  if (viewer && std::find(viewers_.begin(), viewers_.end(), viewer) == viewers_.end())
    viewers_.push_back(viewer);
}

void ListSource::RemoveViewer(ListSourceViewer *viewer) {
  viewers_.erase(std::remove(viewers_.begin(), viewers_.end(), viewer), viewers_.end());
}

void ListSource::NotifyReset() {
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(viewers_))
    viewer->OnListReset();
}

void ListSource::NotifyRowsChanged(int first, int last) {
  if (first > last)
    return;
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(viewers_))
    viewer->OnRowsChanged(first, last);
}

} // namespace plat
