#pragma once
// The windows the station opens by kind. Each window area adds its rows
// (kind, how to open one, the views it needs) with one registration
// function in its windows folder; the frame calls each once. The document
// then opens, finds and notifies windows by kind through its window port,
// which the frame answers from these rows: a new window is its folder plus
// its row, and neither the document nor the frame grows.
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {

struct WindowKindRow {
  // The layout section name of the kind.
  std::string kind;
  // Makes and shows a window of the kind (or runs its dialog, or reuses the
  // open one); its views are offered when it is called.
  std::function<WindowResult(WindowContext &, const WindowRequest &)> open;
  // The views the kind cannot open without.
  std::vector<std::type_index> needs{};
  // Tells the open windows of the kind what changed (and the note's
  // argument); none: they are not told.
  std::function<void(WindowContext &, WindowNote, const std::string &)> notify{};
  // Whether an open window of the kind shows the symbol, so that its quotes
  // must stay subscribed (as the kind counts it: the single watches only
  // while visible); none: the kind shows no symbol that way.
  std::function<bool(WindowContext &, const std::string &)> shows{};
};

// The views a row needs, by type.
template <class... Views> std::vector<std::type_index> NeedsViews() { return {std::type_index(typeid(Views))...}; }

class WindowKinds {
public:
  // A kind added twice keeps its first row: two areas claiming one kind is
  // a wiring fault, refused loudly rather than silently replaced.
  bool Add(WindowKindRow row);
  const WindowKindRow *Find(const std::string &kind) const;
  // Whether the kind has a row and the context offers every view it needs.
  bool CanOpen(const std::string &kind, const WindowContext &context) const;
  // Opens a window of the kind; not opened when the kind has no row or a
  // view it needs is not offered.
  WindowResult Open(const std::string &kind, WindowContext &context, const WindowRequest &request) const;
  void Notify(const std::string &kind, WindowContext &context, WindowNote note, const std::string &argument = {}) const;
  // Whether an open window of the kind shows the symbol; false for a kind
  // without a row, without the answer or whose views are not offered.
  bool Shows(const std::string &kind, WindowContext &context, const std::string &symbol) const;
  // Tells the open windows of every kind.
  void NotifyAll(WindowContext &context, WindowNote note, const std::string &argument = {}) const;
  std::vector<std::string> Kinds() const;

private:
  std::vector<WindowKindRow> m_rows;
};

} // namespace qel
