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
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/tools/baskets/StreamingQuote.h"

namespace qel {

inline constexpr int32_t kMaxStreamingQuoteTemplates = 20;
inline constexpr const char *kStreamingQuoteTemplateSection = "StreamingQuoteTemplate";
// The room of a stored line; a longer one is never written.
inline constexpr size_t kStreamingQuoteTemplateLineRoom = 255;
// What a stored line gives of each field (and so the longest description the
// editor takes).
inline constexpr size_t kStreamingQuoteTemplateFieldLength = 31;
inline constexpr const char *kStreamingQuoteTemplateMaximumText =
    "Maximum number of Streaming Quote Templates.  Please delete an existing template before creating a new one.";

// The settings file as the templates use it.
class StreamingQuoteTemplateSettings {
public:
  virtual ~StreamingQuoteTemplateSettings() = default;
  virtual std::string GetIniString(const std::string &section, const std::string &key,
                                   const std::string &defaultValue) = 0;
  // False when the write failed.
  virtual bool WriteIniString(const std::string &section, const std::string &key, const std::string &value) = 0;
};

// The settings file itself.
class IniStreamingQuoteTemplateSettings final : public StreamingQuoteTemplateSettings {
public:
  std::string GetIniString(const std::string &section, const std::string &key,
                           const std::string &defaultValue) override;
  bool WriteIniString(const std::string &section, const std::string &key, const std::string &value) override;
};

class StreamingQuoteTemplate {
public:
  explicit StreamingQuoteTemplate(std::string key = {});
  // A copy with the name, the levels and the limit, and no key.
  std::unique_ptr<StreamingQuoteTemplate> MakeCopy() const;

  // The name empty, every level unset, the limit off; the key stays.
  void Clear();
  // 0; -1 for no line (the template is then cleared). A field whose number
  // is refused leaves its member cleared (logged).
  int Load(const std::string *line);
  int Load(const std::string &line) { return Load(&line); }
  std::string Format() const;
  // Writes the line under the key; false (logged, nothing written) without a
  // key, for a line longer than its room or one holding a line end or a
  // zero character, and when the write failed.
  bool Save(StreamingQuoteTemplateSettings &settings) const;

  bool operator==(const StreamingQuoteTemplate &) const = default;

  std::string m_strKey;
  std::string m_strName;
  StreamingQuoteLevels m_levels;
  int32_t m_nNeverImproveCents = -1;
};

void PrintTo(const StreamingQuoteTemplate &quoteTemplate, std::ostream *os);

// The document's templates by key, in byte order of the keys (so
// "Template10" sorts before "Template2").
class StreamingQuoteTemplateCollection {
public:
  explicit StreamingQuoteTemplateCollection(StreamingQuoteTemplateSettings &settings) : m_settings(settings) {}

  // The number of lines read.
  int LoadAll();
  StreamingQuoteTemplate *Find(const std::string &key) const;
  // Registers the template under its key unless the key is taken; returns
  // the template registered under the key (none for a template without key,
  // which is dropped and logged).
  StreamingQuoteTemplate *Add(std::unique_ptr<StreamingQuoteTemplate> quoteTemplate);
  // Writes an empty value under the key and deletes the template. False when
  // the write failed: the template is kept, as the file still holds it.
  bool Remove(const std::string &key);
  // "Template%ld" of the smallest free number, or empty when all 20 are used.
  std::string GetFreeKey() const;
  // Whether the template is one of the collection's (never read through the
  // pointer, which may be stale).
  bool Holds(const StreamingQuoteTemplate *quoteTemplate) const;
  size_t Count() const { return m_templates.size(); }
  const std::map<std::string, std::unique_ptr<StreamingQuoteTemplate>> &Templates() const { return m_templates; }
  StreamingQuoteTemplateSettings &Settings() const { return m_settings; }

private:
  StreamingQuoteTemplateSettings &m_settings;
  std::map<std::string, std::unique_ptr<StreamingQuoteTemplate>> m_templates;
};

// ---- the template editor ("Streaming Quote Template"), below its window ----

// Control ids of the editor.
inline constexpr int32_t kSqtDescriptionId = 1711;
inline constexpr int32_t kSqtNeverImproveCheckId = 2811;
inline constexpr int32_t kSqtNeverImproveCentsId = 2812;
inline constexpr int32_t kSqtSaveId = 1599;
inline constexpr int32_t kSqtCancelId = 2;
// The four fields of a level, in the order of the form's texts.
enum StreamingQuoteLevelField : size_t {
  kSqtBidAmount = 0,
  kSqtOfferAmount = 1,
  kSqtBidSize = 2,
  kSqtOfferSize = 3,
};
// The control of each level's field: [level 1 to 4][field].
inline constexpr std::array<std::array<int32_t, 4>, 4> kSqtLevelControlIds{{
    {2790, 2791, 2792, 2793},
    {2806, 2802, 2798, 2794},
    {2807, 2803, 2799, 2795},
    {2808, 2804, 2800, 2796},
}};
// The largest size a level may quote, in shares (also the range of the
// size spins).
inline constexpr int32_t kSqtMaximumSize = 75000;
// The largest amount a level may hold: its stored text and the text the
// editor shows for it must keep every digit.
inline constexpr double kSqtMaximumAmount = 99999999.99;

// The editor's fields as the user left them: texts as typed.
struct StreamingQuoteTemplateForm {
  std::string description;
  // Per level: bid amount, offer amount, bid size, offer size.
  std::array<std::array<std::string, 4>, 4> levels{};
  bool neverImprove = false;
  std::string neverImproveCents;
  bool operator==(const StreamingQuoteTemplateForm &) const = default;
};

// The message of a fault and the control that gets the focus (the editor's
// control ids), or 0 for none.
struct StreamingQuoteFormFault {
  std::string message;
  int32_t focus = 0;
  bool operator==(const StreamingQuoteFormFault &) const = default;
};

void PrintTo(const StreamingQuoteFormFault &fault, std::ostream *os);

// The fields shown for a template (empty form for none).
StreamingQuoteTemplateForm FillStreamingQuoteTemplateForm(const StreamingQuoteTemplate *quoteTemplate);
// The first fault, or none. `editing` is the template being edited (it may
// keep its own name).
std::optional<StreamingQuoteFormFault>
ValidateStreamingQuoteTemplateForm(const StreamingQuoteTemplateForm &form,
                                   const StreamingQuoteTemplateCollection &templates,
                                   const StreamingQuoteTemplate *editing);

// "&Save": validates, then writes the template. `editing` is the template the
// editor was opened with: one with a key is updated in place; a pasted copy
// (no key) or none becomes a new template under the free key, registered in
// the collection (the caller keeps and deletes its copy). The fault when it
// refused (the editor stays open and nothing changed); the template saved
// otherwise (the editor closes with OK).
struct StreamingQuoteTemplateSave {
  std::optional<StreamingQuoteFormFault> fault;
  StreamingQuoteTemplate *saved = nullptr;
};
StreamingQuoteTemplateSave SaveStreamingQuoteTemplateForm(const StreamingQuoteTemplateForm &form,
                                                          StreamingQuoteTemplateCollection &templates,
                                                          StreamingQuoteTemplate *editing);

} // namespace qel
