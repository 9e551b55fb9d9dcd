/*
 * Keeps one row per window kind and routes each request to the row that matches its kind. Rows are
 * added first; opening, notifying and asking what a window shows then look the row up by name and
 * pass the same gate, CanOpen, before the row's function runs. Refusals are logged when adding or
 * opening, while the other questions just do nothing or answer false.
 */
#include "app/ui/context/WindowKinds.h"

#include "libdov/log/BugOut.h"

namespace qel {

bool WindowKinds::Add(WindowKindRow row) {
  if (Find(row.kind)) {
    BugOutLog(1, "QEL", __LINE__, "WindowKinds::Add() the kind %s has a row already", row.kind.c_str());
    return false;
  }
  // Open finds a layout channel only through its row's kind, so a channel naming another kind
  // would answer for the wrong window.
  if (row.layout.call && row.layout.kind != row.kind) {
    BugOutLog(1, "QEL", __LINE__, "WindowKinds::Add() the kind %s has the layout channel of %s", row.kind.c_str(),
              row.layout.kind.c_str());
    return false;
  }
  m_rows.push_back(std::move(row));
  return true;
}

// The pointer is into the list itself, and a later Add may move the rows: use it at once.
const WindowKindRow *WindowKinds::Find(const std::string &kind) const {
  for (const WindowKindRow &row : m_rows)
    if (row.kind == kind)
      return &row;
  return nullptr;
}

bool WindowKinds::CanOpen(const std::string &kind, const WindowContext &context) const {
  const WindowKindRow *row = Find(kind);
  if (!row || !row->call)
    return false;
  // A view answered by the source behind the set counts too; a row with no needs passes.
  for (const std::type_index &view : row->needs)
    if (!context.views.Has(view))
      return false;
  return true;
}

void WindowKinds::Open(const WindowCall &call, WindowContext &context) const {
  const std::string kind(call.Kind());
  if (!CanOpen(kind, context)) {
    BugOutLog(3, "QEL", __LINE__, "WindowKinds::Open() no window of kind %s in this build", kind.c_str());
    return;
  }
  // Not null here, since CanOpen has found the row.
  const WindowKindRow *row = Find(kind);
  // The kind's name alone does not prove the call's types, so they are checked before either
  // channel runs, the row's own first.
  if (call.Carries(row->request, row->result)) {
    row->call(context, call);
    return;
  }
  if (row->layout.call && call.Carries(row->layout.request, row->layout.result)) {
    row->layout.call(context, call);
    return;
  }
  BugOutLog(1, "QEL", __LINE__, "WindowKinds::Open() the kind %s was asked with other types than its row's",
            kind.c_str());
}

void WindowKinds::Notify(const std::string &kind, WindowContext &context, WindowNote note,
                         const std::string &argument) const {
  const WindowKindRow *row = Find(kind);
  if (row && row->notify && CanOpen(kind, context))
    row->notify(context, note, argument);
}

bool WindowKinds::Shows(const std::string &kind, WindowContext &context, const std::string &symbol) const {
  const WindowKindRow *row = Find(kind);
  // The cheap tests come first, and an empty symbol matches no window.
  return row && row->shows && !symbol.empty() && CanOpen(kind, context) && row->shows(context, symbol);
}

void WindowKinds::NotifyAll(WindowContext &context, WindowNote note, const std::string &argument) const {
  for (const WindowKindRow &row : m_rows)
    Notify(row.kind, context, note, argument);
}

std::vector<std::string> WindowKinds::Kinds() const {
  std::vector<std::string> kinds;
  for (const WindowKindRow &row : m_rows)
    kinds.push_back(row.kind);
  return kinds;
}

} // namespace qel
