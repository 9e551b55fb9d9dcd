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
#include <variant>
#include <vector>

#include "app/foundation/WindowKind.h"
#include "app/ui/context/WindowContext.h"
#include "app/ui/context/WindowRequest.h"

namespace qel {

struct WindowKindRow {
  // The layout section name of the kind.
  std::string kind;
  // Makes and shows a window of the kind (or runs its dialog, or reuses the
  // open one); its views are offered when it is called.
  std::function<WindowResult(WindowContext &, const WindowRequest &)> open;
  // The same for a typed kind: answers the call (of the kind's own request
  // and answer types) in place. A row has one of the two.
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
  // A typed row's request and answer types.
  std::type_index request = typeid(void);
  std::type_index result = typeid(void);
};

// A typed kind's row: its factory takes the kind's own request and gives
// its own answer; the registry keeps it behind the kind's text.
template <class Request, class Result> struct TypedWindowRow {
  std::function<WindowAnswer<Result>(WindowContext &, const Request &)> open;
  std::vector<std::type_index> needs{};
  std::function<void(WindowContext &, WindowNote, const std::string &)> notify{};
  std::function<bool(WindowContext &, const std::string &)> shows{};
};

// The views a row needs, by type.
template <class... Views> std::vector<std::type_index> NeedsViews() { return {std::type_index(typeid(Views))...}; }

class WindowKinds {
public:
  // A kind added twice keeps its first row: two areas claiming one kind is
  // a wiring fault, refused loudly rather than silently replaced.
  bool Add(WindowKindRow row);
  template <class Request, class Result>
  bool Add(const WindowKind<Request, Result> &kind, TypedWindowRow<Request, Result> row) {
    auto open = std::move(row.open);
    return Add(WindowKindRow{.kind = kind.text,
                             .open = UntypedOpening(open),
                             .call =
                                 [kind, open](WindowContext &context, const WindowCall &call) {
                                   if (const Request *request = call.RequestOf(kind))
                                     call.Answer(kind, open(context, *request));
                                 },
                             .needs = std::move(row.needs),
                             .notify = std::move(row.notify),
                             .shows = std::move(row.shows),
                             .request = typeid(Request),
                             .result = typeid(Result)});
  }
  const WindowKindRow *Find(const std::string &kind) const;
  // Whether the kind has a row and the context offers every view it needs.
  bool CanOpen(const std::string &kind, const WindowContext &context) const;
  // Opens a window of the kind; not opened when the kind has no row or a
  // view it needs is not offered.
  WindowResult Open(const std::string &kind, WindowContext &context, const WindowRequest &request) const;
  // Answers a typed call from its kind's row; not opened when the kind has
  // no row, a view it needs is not offered, or the row was added with other
  // types than the call's (two declarations of one text disagree).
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
  // Whether a kind's request is a text, or a choice of ways one of which is.
  template <class Request> struct TakesText : std::is_same<Request, std::string> {};
  template <class... Ways>
  struct TakesText<std::variant<Ways...>> : std::disjunction<std::is_same<Ways, std::string>...> {};

  // A kind that takes nothing or a text (alone or as one of its ways) is
  // still opened by its text where a caller has not moved to the typed kind
  // yet: the text is the request's argument, and a request carrying a record
  // opens nothing. A kind that takes a record only is opened typed only.
  template <class Request, class Result>
  static std::function<WindowResult(WindowContext &, const WindowRequest &)>
  UntypedOpening(const std::function<WindowAnswer<Result>(WindowContext &, const Request &)> &open) {
    if constexpr (std::is_same_v<Request, NoWindowRecord> || TakesText<Request>::value)
      return [open](WindowContext &context, const WindowRequest &request) {
        if (request.input.has_value())
          return WindowResult{};
        WindowAnswer<Result> answer;
        if constexpr (std::is_same_v<Request, NoWindowRecord>)
          answer = open(context, NoWindowRecord{});
        else
          answer = open(context, Request(request.argument));
        WindowResult result{.opened = answer.opened, .code = answer.code};
        if constexpr (!std::is_same_v<Result, NoWindowRecord>)
          result.output = std::move(answer.output);
        return result;
      };
    else
      return {};
  }

  std::vector<WindowKindRow> m_rows;
};

} // namespace qel
