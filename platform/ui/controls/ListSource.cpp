/*
 * Turns row data into colours and passes a source's changes on to its viewers. The viewer list
 * holds plain pointers that the source does not own.
 */
#include "platform/ui/controls/ListSource.h"

#include <algorithm>

namespace plat {

ListSource::~ListSource() = default;

// Colours a mode does not set stay at the default, so a separator row in mode 1 changes only its
// background.
CellLook RowLookFromItemData(int color_mode, ColorRef item_data, ColorRef separator) {
  CellLook look;
  if (color_mode == 0) {
    look.back = item_data;
    if (item_data == 0xFF0000)
      look.text = 0xFFFF00;
    else if (item_data == 0x8E008E)
      look.text = 0xFFFFFF;
  } else if (color_mode == 1) {
    if (item_data == kSeparatorRowData)
      look.back = separator;
    else
      look.text = item_data;
  }
  return look;
}

// Null and repeated viewers are ignored, so each viewer hears a change once.
void ListSource::AddViewer(ListSourceViewer *viewer) {
  if (viewer && std::find(m_viewers.begin(), m_viewers.end(), viewer) == m_viewers.end())
    m_viewers.push_back(viewer);
}

void ListSource::RemoveViewer(ListSourceViewer *viewer) {
  m_viewers.erase(std::remove(m_viewers.begin(), m_viewers.end(), viewer), m_viewers.end());
}

void ListSource::NotifyReset() {
  // The loop runs over a copy because a viewer may add or remove viewers while it is being told,
  // which would invalidate iterators into the member.
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(m_viewers))
    viewer->OnListReset();
}

void ListSource::NotifyHeaderChanged() {
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(m_viewers))
    viewer->OnHeaderChanged();
}

void ListSource::NotifyRowsChanged(int first, int last) {
  if (first > last)
    return;
  for (ListSourceViewer *viewer : std::vector<ListSourceViewer *>(m_viewers))
    viewer->OnRowsChanged(first, last);
}

} // namespace plat
