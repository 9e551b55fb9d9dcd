#pragma once
// A window kind as the code names it: a constant declared beside its window
// (or in the model folder of the window's data, where a lower module opens
// it), typed by the request the kind takes and the answer it gives back, so
// that opening a kind with the wrong request does not compile. Its text is
// the window's layout section name: saved layouts find the kind by it, and
// the registry keys its row by it; no caller spells it.
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>

namespace qel {

// The request of a kind that takes nothing, or the answer of a kind that
// answers only whether it opened and its code.
struct NoWindowRecord {
  bool operator==(const NoWindowRecord &) const = default;
};

// What the opener of a kind gets back.
template <class Output = NoWindowRecord> struct WindowAnswer {
  // Whether a window of the kind was made (or an open one reused) or its
  // dialog ran; false when the station has none to open.
  bool opened = false;
  // A modal dialog's result code (1 OK, 2 cancel) or the kind's own answer.
  int code = 0;
  // The kind's own answer record, when it has one.
  Output output{};
};

// Request: what the kind is opened with (std::string where a text is all it
// takes; a std::variant where it is opened in several ways, such as by the
// saved layout); Result: its own answer record.
template <class Request = NoWindowRecord, class Result = NoWindowRecord> struct WindowKind {
  using RequestType = Request;
  using ResultType = Result;
  using Answer = WindowAnswer<Result>;

  constexpr explicit WindowKind(const char *name) : text(name) {}
  // The layout section name.
  const char *text;
};

// A kind that takes one text (a symbol, an account, a key) and answers
// whether it opened.
using TextWindowKind = WindowKind<std::string>;
// A kind that takes nothing and answers whether it opened.
using PlainWindowKind = WindowKind<>;

// The one text a request carries, where it carries one: the request itself
// when it is a text, the way it holds when it is a choice of ways, or what
// a record names as its text (its Text()); null otherwise.
template <class Request> const std::string *RequestText(const Request &request) {
  if constexpr (std::is_same_v<Request, std::string>)
    return &request;
  else if constexpr (requires { request.Text(); })
    return request.Text();
  else if constexpr (requires {
                       request.index();
                       std::get<0>(request);
                     })
    return std::visit([](const auto &way) { return RequestText(way); }, request);
  else
    return nullptr;
}

// One opening of a kind as it travels through the window port to the
// registry's row: the kind's text, its request and the place of its answer,
// with their types. Only a holder of the kind itself reads them back, typed;
// a caller of another kind (or of the same text with other types) gets
// nothing.
class WindowCall {
public:
  template <class Request, class Result>
  WindowCall(const WindowKind<Request, Result> &kind, const Request &request, WindowAnswer<Result> &answer)
      : m_kind(kind.text), m_request(&request), m_answer(&answer), m_requestType(typeid(Request)),
        m_resultType(typeid(Result)), m_mark([](void *place, bool opened, int code) {
          auto *typed = static_cast<WindowAnswer<Result> *>(place);
          typed->opened = opened;
          typed->code = code;
        }),
        m_text([](const void *held) { return RequestText(*static_cast<const Request *>(held)); }) {}

  std::string_view Kind() const { return m_kind; }
  // Whether this call is of the kind, with the kind's own types.
  template <class Request, class Result> bool Is(const WindowKind<Request, Result> &kind) const {
    return m_kind == kind.text && m_requestType == typeid(Request) && m_resultType == typeid(Result);
  }
  // Whether the call carries a request and an answer of these types (what
  // a registry's row checks before it reads them).
  bool Carries(std::type_index request, std::type_index result) const {
    return m_requestType == request && m_resultType == result;
  }
  // The request, when the call is of the kind; null otherwise.
  template <class Request, class Result> const Request *RequestOf(const WindowKind<Request, Result> &kind) const {
    return Is(kind) ? static_cast<const Request *>(m_request) : nullptr;
  }
  // The place of the answer, when the call is of the kind; null otherwise.
  template <class Request, class Result> WindowAnswer<Result> *AnswerOf(const WindowKind<Request, Result> &kind) const {
    return Is(kind) ? static_cast<WindowAnswer<Result> *>(m_answer) : nullptr;
  }
  // Answers the call when it is of the kind; false (nothing written) when not.
  template <class Request, class Result>
  bool Answer(const WindowKind<Request, Result> &kind, WindowAnswer<Result> answer) const {
    WindowAnswer<Result> *place = AnswerOf(kind);
    if (place)
      *place = std::move(answer);
    return place != nullptr;
  }

  // The request's text (RequestText): a symbol, an account, a slot key;
  // null when the request carries none.
  const std::string *Text() const { return m_text(m_request); }
  // Answers whether it opened and its code, whatever the kind's answer
  // record (which keeps its default).
  void Mark(bool opened, int code = 0) const { m_mark(m_answer, opened, code); }

private:
  std::string_view m_kind;
  const void *m_request;
  void *m_answer;
  std::type_index m_requestType;
  std::type_index m_resultType;
  void (*m_mark)(void *, bool, int);
  const std::string *(*m_text)(const void *);
};

// Opens a window by its typed kind through a port that answers the typed
// call (checked at compile time: a request of another type does not
// compile); not opened when the port has no window of the kind. The
// document's window port and an area's windows both open this way.
class TypedWindowOpening {
public:
  template <class Request, class Result>
  WindowAnswer<Result> Open(const WindowKind<Request, Result> &kind, const std::type_identity_t<Request> &request) {
    WindowAnswer<Result> answer;
    OpenCall(WindowCall(kind, request, answer));
    return answer;
  }
  template <class Result> WindowAnswer<Result> Open(const WindowKind<NoWindowRecord, Result> &kind) {
    return Open(kind, NoWindowRecord{});
  }
  // The typed opening as it reaches the port, answered from the kind's row.
  virtual void OpenCall(const WindowCall &call) = 0;
  virtual ~TypedWindowOpening() = default;
};

// Opens a kind through what takes the typed call (a port's OpenCall, as a
// function): the answer as the port's row gave it.
template <class Request, class Result, class Call>
WindowAnswer<Result> OpenThrough(const Call &open, const WindowKind<Request, Result> &kind,
                                 const std::type_identity_t<Request> &request) {
  WindowAnswer<Result> answer;
  open(WindowCall(kind, request, answer));
  return answer;
}

} // namespace qel
