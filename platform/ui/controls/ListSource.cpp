#include "platform/ui/controls/ListSource.h"

#include <algorithm>

namespace plat {

ListSource::~ListSource() = default;

void ListSource::AddViewer(ListSourceViewer *viewer) {
  if (viewer && std::find(m_viewers.begin(), m_viewers.end(), viewer) == m_viewers.end())
    m_viewers.push_back(viewer);
}

void ListSource::RemoveViewer(ListSourceViewer *viewer) {
  m_viewers.erase(std::remove(m_viewers.begin(), m_viewers.end(), viewer), m_viewers.end());
}

void ListSource::NotifyReset() {
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(m_viewers))
    viewer->OnListReset();
}

void ListSource::NotifyRowsChanged(int first, int last) {
  if (first > last)
    return;
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(m_viewers))
    viewer->OnRowsChanged(first, last);
}

} // namespace plat
