#pragma once
// The windows the station opens by kind. Each window area adds its rows
// (kind, how to open one, the views it needs) with one registration
// function in its windows folder; the frame calls each once. The document
// then opens, finds and notifies windows by kind through its window port,
// which the frame answers from these rows: a new window is its folder plus
// its row, and neither the document nor the frame grows.
#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/ui/context/LayoutEntries.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {

// A kind's layout channel as its row answers it (LayoutRow below).
struct WindowLayoutRow {
  // The channel's text, the kind's own.
  std::string kind{};
  // Answers the layout's typed call in place.
  std::function<void(WindowContext &, const WindowCall &)> call{};
  std::type_index request = typeid(void);
  std::type_index result = typeid(void);
};

// The layout handler of a kind: it takes the layout's records of the
// kind's entry (app/ui/context/LayoutEntries.h) and answers them typed.
template <class Entry>
WindowLayoutRow LayoutRow(
    const LayoutChannel<Entry> &channel,
    std::type_identity_t<std::function<WindowAnswer<std::vector<Entry>>(WindowContext &, const LayoutRequest<Entry> &)>>
        answer) {
  return WindowLayoutRow{.kind = channel.text,
                         .call =
                             [channel, answer = std::move(answer)](WindowContext &context, const WindowCall &call) {
                               if (const LayoutRequest<Entry> *request = call.RequestOf(channel))
                                 call.Answer(channel, answer(context, *request));
                             },
                         .request = typeid(LayoutRequest<Entry>),
                         .result = typeid(std::vector<Entry>)};
}

// The layout's question for the open windows of a kind whose windows keep
// their own entries: each window's LayoutEntry() in the windows' order, and
// their count.
template <class Entry, class Windows> WindowAnswer<std::vector<Entry>> OpenWindowsLayoutAnswer(const Windows &windows) {
  std::vector<Entry> entries;
  for (const auto *window : windows)
    entries.push_back(window->LayoutEntry());
  return {.opened = true, .code = static_cast<int>(entries.size()), .output = std::move(entries)};
}

struct WindowKindRow {
  // The layout section name of the kind.
  std::string kind;
  // Makes and shows a window of the kind (or runs its dialog, or reuses the
  // open one), answering the call (of the kind's own request and answer
  // types) in place; its views are offered when it is called.
  std::function<void(WindowContext &, const WindowCall &)> call{};
  // The views the kind cannot open without.
  std::vector<std::type_index> needs{};
  // Tells the open windows of the kind what changed (and the note's
  // argument); none: they are not told.
  std::function<void(WindowContext &, WindowNote, const std::string &)> notify{};
  // Whether an open window of the kind shows the symbol, so that its quotes
  // must stay subscribed (as the kind counts it: the single watches only
  // while visible); none: the kind shows no symbol that way.
  std::function<bool(WindowContext &, const std::string &)> shows{};
  // The row's request and answer types.
  std::type_index request = typeid(void);
  std::type_index result = typeid(void);
  // What the layout asks of the kind; none: the layout does not reach it.
  WindowLayoutRow layout{};
};

// A typed kind's row: its factory takes the kind's own request and gives
// its own answer; the registry keeps it behind the kind's text.
template <class Request, class Result> struct TypedWindowRow {
  std::function<WindowAnswer<Result>(WindowContext &, const Request &)> open;
  std::vector<std::type_index> needs{};
  std::function<void(WindowContext &, WindowNote, const std::string &)> notify{};
  std::function<bool(WindowContext &, const std::string &)> shows{};
  // The kind's layout channel (LayoutRow), of the kind's own text.
  WindowLayoutRow layout{};
};

// The views a row needs, by type.
template <class... Views> std::vector<std::type_index> NeedsViews() { return {std::type_index(typeid(Views))...}; }

class WindowKinds {
public:
  // A kind added twice keeps its first row: two areas claiming one kind is
  // a wiring fault, refused loudly rather than silently replaced; so is a
  // layout channel of another kind's text.
  template <class Request, class Result>
  bool Add(const WindowKind<Request, Result> &kind, TypedWindowRow<Request, Result> row) {
    auto open = std::move(row.open);
    return Add(WindowKindRow{.kind = kind.text,
                             .call =
                                 [kind, open](WindowContext &context, const WindowCall &call) {
                                   if (const Request *request = call.RequestOf(kind))
                                     call.Answer(kind, open(context, *request));
                                 },
                             .needs = std::move(row.needs),
                             .notify = std::move(row.notify),
                             .shows = std::move(row.shows),
                             .request = typeid(Request),
                             .result = typeid(Result),
                             .layout = std::move(row.layout)});
  }
  const WindowKindRow *Find(const std::string &kind) const;
  // Whether the kind has a row and the context offers every view it needs.
  bool CanOpen(const std::string &kind, const WindowContext &context) const;
  // Answers a typed call from its kind's row (or the row's layout channel);
  // not opened when the kind has no row, a view it needs is not offered, or
  // the row was added with other types than the call's (two declarations of
  // one text disagree).
  void Open(const WindowCall &call, WindowContext &context) const;
  template <class Request, class Result>
  WindowAnswer<Result> Open(const WindowKind<Request, Result> &kind, WindowContext &context,
                            const std::type_identity_t<Request> &request) const {
    WindowAnswer<Result> answer;
    Open(WindowCall(kind, request, answer), context);
    return answer;
  }
  void Notify(const std::string &kind, WindowContext &context, WindowNote note, const std::string &argument = {}) const;
  // Whether an open window of the kind shows the symbol; false for a kind
  // without a row, without the answer or whose views are not offered.
  bool Shows(const std::string &kind, WindowContext &context, const std::string &symbol) const;
  // Tells the open windows of every kind.
  void NotifyAll(WindowContext &context, WindowNote note, const std::string &argument = {}) const;
  std::vector<std::string> Kinds() const;

private:
  bool Add(WindowKindRow row);

  std::vector<WindowKindRow> m_rows;
};

} // namespace qel
