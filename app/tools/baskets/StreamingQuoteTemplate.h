#pragma once
// Streaming quote templates: named, stored sets of the four price levels of a
// floating streaming quote and its "never improve" limit, one line each in
// section "StreamingQuoteTemplate" of the settings file under "Template0" to
// "Template19". The quotes desk copies a chosen template into its levels; the
// template manager creates, edits, copies, pastes and deletes them through
// the editor rules below. At most 20 templates exist. User-interface thread
// only.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/tools/baskets/StreamingQuote.h"

namespace qel {

inline constexpr int32_t kMaxStreamingQuoteTemplates = 20;
inline constexpr const char *kStreamingQuoteTemplateSection = "StreamingQuoteTemplate";

// The settings file as the templates use it.
class StreamingQuoteTemplateSettings {
public:
  virtual ~StreamingQuoteTemplateSettings() = default;
  virtual std::string GetIniString(const std::string &section, const std::string &key,
                                   const std::string &defaultValue) = 0;
  // False when the write failed.
  virtual bool WriteIniString(const std::string &section, const std::string &key, const std::string &value) = 0;
};

class StreamingQuoteTemplate {
public:
  explicit StreamingQuoteTemplate(std::string key = {});
  // A copy with the name, the levels and the limit, and no key.
  std::unique_ptr<StreamingQuoteTemplate> MakeCopy() const;

  void Clear();
  // 0; -1 for no line (the template is then cleared).
  int Load(const std::string *line);
  int Load(const std::string &line) { return Load(&line); }
  std::string Format() const;
  // Writes the line under the key; false when it was not written.
  bool Save(StreamingQuoteTemplateSettings &settings) const;

  std::string m_strKey;
  std::string m_strName;
  StreamingQuoteLevels m_levels;
  int32_t m_nNeverImproveCents = -1;
};

// The document's templates by key, in byte order of the keys (so
// "Template10" sorts before "Template2").
class StreamingQuoteTemplateCollection {
public:
  explicit StreamingQuoteTemplateCollection(StreamingQuoteTemplateSettings &settings) : m_settings(settings) {}

  // The number of lines read.
  int LoadAll();
  StreamingQuoteTemplate *Find(const std::string &key) const;
  // Registers the template under its key unless the key is taken; returns
  // the template registered under the key.
  StreamingQuoteTemplate *Add(std::unique_ptr<StreamingQuoteTemplate> quoteTemplate);
  // Writes an empty value under the key and deletes the template.
  void Remove(const std::string &key);
  // "Template%ld" of the smallest free number, or empty when all 20 are used.
  std::string GetFreeKey() const;
  size_t Count() const { return m_templates.size(); }
  const std::map<std::string, std::unique_ptr<StreamingQuoteTemplate>> &Templates() const { return m_templates; }
  StreamingQuoteTemplateSettings &Settings() const { return m_settings; }

private:
  StreamingQuoteTemplateSettings &m_settings;
  std::map<std::string, std::unique_ptr<StreamingQuoteTemplate>> m_templates;
};

// ---- the template editor, below its window ----

// The editor's fields as the user left them: texts as typed.
struct StreamingQuoteTemplateForm {
  std::string description;
  // Per level: bid amount, offer amount, bid size, offer size.
  std::array<std::array<std::string, 4>, 4> levels{};
  bool neverImprove = false;
  std::string neverImproveCents;
  bool operator==(const StreamingQuoteTemplateForm &) const = default;
};

// The control that gets the focus with a fault (the editor's control ids), or
// 0 for none.
struct StreamingQuoteFormFault {
  std::string message;
  int32_t focus = 0;
  bool operator==(const StreamingQuoteFormFault &) const = default;
};

// The fields shown for a template (empty form for none).
StreamingQuoteTemplateForm FillStreamingQuoteTemplateForm(const StreamingQuoteTemplate *quoteTemplate);
// The first fault, or none. `editing` is the template being edited (it may
// keep its own name).
std::optional<StreamingQuoteFormFault>
ValidateStreamingQuoteTemplateForm(const StreamingQuoteTemplateForm &form,
                                   const StreamingQuoteTemplateCollection &templates,
                                   const StreamingQuoteTemplate *editing);
// Validates, then writes the template (a held one with a key in place; a
// pasted copy or none as a new one under the free key) and registers a new
// one. The fault when it refused; the template saved otherwise.
struct StreamingQuoteTemplateSave {
  std::optional<StreamingQuoteFormFault> fault;
  StreamingQuoteTemplate *saved = nullptr;
};
StreamingQuoteTemplateSave SaveStreamingQuoteTemplateForm(const StreamingQuoteTemplateForm &form,
                                                          StreamingQuoteTemplateCollection &templates,
                                                          std::unique_ptr<StreamingQuoteTemplate> held,
                                                          StreamingQuoteTemplate *editing);

} // namespace qel
