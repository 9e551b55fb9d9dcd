#pragma once
// The streaming quote template manager ("Streaming Quote Template Manager")
// below its window: the list of templates in key order with the count, and
// the buttons "Create &New", "&Modify", "C&opy", "&Paste" and "&Delete". The
// editor runs through a port (the window runs it modally), as do the
// manager's message boxes and what it asks of the open streaming quotes
// windows. Placement and "&Close" belong to the window. User-interface
// thread only.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/foundation/WindowKind.h"

namespace qel {

// The streaming quote manager window (one, raised when open).
inline constexpr PlainWindowKind kStreamingQuoteManagerKind{"StreamingQuoteManager"};

// A basket template's streaming quotes window, on a route.
class BasketTemplate;
struct StreamingQuotesRequest {
  std::shared_ptr<const BasketTemplate> basketTemplate;
  std::string route;
};
inline constexpr WindowKind<StreamingQuotesRequest> kStreamingQuotesKind{"StreamingQuote"};

class StreamingQuoteTemplate;
class StreamingQuoteTemplateCollection;

// The manager's message boxes (OK button).
class StreamingQuoteManagerPrompts {
public:
  virtual ~StreamingQuoteManagerPrompts() = default;
  virtual void ShowMessage(const std::string &text) = 0;
};

// Runs the template editor modally on a template (a registered one, a
// pasted copy without key) or on none for a new one; true when it closed
// with OK, that is after it saved (SaveStreamingQuoteTemplateForm).
class StreamingQuoteTemplateEditorRunner {
public:
  virtual ~StreamingQuoteTemplateEditorRunner() = default;
  virtual bool RunTemplateEditor(StreamingQuoteTemplate *quoteTemplate) = 0;
};

// The open streaming quotes windows, as the manager needs them.
class StreamingQuoteWindowList {
public:
  virtual ~StreamingQuoteWindowList() = default;
  // Every open window refills its template list.
  virtual void RefreshTemplateLists() = 0;
  // The number of open windows whose template list has the template
  // selected (0 for none).
  virtual int32_t CountTemplateUse(const StreamingQuoteTemplate *quoteTemplate) const = 0;
};

// One row of the list: the hidden first column holds the key, the second
// the name; the row's data is the template.
struct StreamingQuoteManagerRow {
  std::string key;
  std::string name;
  StreamingQuoteTemplate *quoteTemplate = nullptr;
  bool operator==(const StreamingQuoteManagerRow &) const = default;
};

void PrintTo(const StreamingQuoteManagerRow &row, std::ostream *os);

class StreamingQuoteManagerCore {
public:
  // Fills the list, as the window does when it opens.
  StreamingQuoteManagerCore(StreamingQuoteTemplateCollection &templates, StreamingQuoteManagerPrompts &prompts,
                            StreamingQuoteTemplateEditorRunner &editor, StreamingQuoteWindowList &windows);
  StreamingQuoteManagerCore(const StreamingQuoteManagerCore &) = delete;
  StreamingQuoteManagerCore &operator=(const StreamingQuoteManagerCore &) = delete;

  // Every template in key order; the count text is the number of rows.
  void FillList();
  const std::vector<StreamingQuoteManagerRow> &GetRows() const { return m_rows; }
  // What "Number of Templates : " shows.
  const std::string &GetCountText() const { return m_countText; }

  // The buttons; `selected` is the selected row of the list (none when no
  // row is selected). A double click in the list is "&Modify".
  void OnCreateNew();
  void OnModify(std::optional<size_t> selected);
  void OnCopy(std::optional<size_t> selected);
  void OnPaste();
  void OnDelete(std::optional<size_t> selected);

  // The template "C&opy" remembered for "&Paste", or none.
  const StreamingQuoteTemplate *GetCopiedTemplate() const { return m_copied; }

private:
  const StreamingQuoteManagerRow *SelectedRow(std::optional<size_t> selected) const;
  void RefillAndRefresh();

  StreamingQuoteTemplateCollection &m_templates;
  StreamingQuoteManagerPrompts &m_prompts;
  StreamingQuoteTemplateEditorRunner &m_editor;
  StreamingQuoteWindowList &m_windows;
  std::vector<StreamingQuoteManagerRow> m_rows;
  std::string m_countText;
  StreamingQuoteTemplate *m_copied = nullptr; // one of the collection's; forgotten when it is deleted
};

} // namespace qel
