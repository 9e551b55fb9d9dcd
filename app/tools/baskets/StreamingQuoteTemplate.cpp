/*
 * Turns quote templates into one-line settings entries and back, keeps the registered ones in a
 * map by key, and applies the editor's rules to a typed form. On the stored path, LoadAll finds or
 * adds a template for a non-empty key, and Load splits its line into the 22 comma-separated fields
 * that Format writes. On the editor path, validating and saving both go through ReadSqtForm, which
 * stops at the first fault. Saving and removing write the settings first and change the map
 * afterwards, so a failed write leaves the map as it was. LoadAll has to run before a free key is
 * asked for, because free keys are judged by the map and not by the file.
 */
#include "app/tools/baskets/StreamingQuoteTemplate.h"

#include <algorithm>
#include <limits>
#include <ostream>
#include <string_view>
#include <variant>

#include <fmt/printf.h>

#include "libdov/log/BugOut.h"
#include "libdov/settings/IniSettings.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kSqtSource = "StreamingQuoteTemplate.cpp";
// What the reader copies of a stored line.
constexpr size_t kSqtLineCopyLength = 511;
// The width of a price edit's text (SetWindowDouble keeps 15 characters).
constexpr size_t kSqtPriceEditRoom = 16;

// Strips spaces and tabs from both ends; other white space stays and is left to the number
// readers. A blank text such as "  " becomes empty, so the form rules treat it like a field left
// blank.
std::string SqtTrimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && (text[begin] == ' ' || text[begin] == '\t'))
    ++begin;
  // Stopping at begin keeps the two ends from crossing when the text is all blanks.
  while (end > begin && (text[end - 1] == ' ' || text[end - 1] == '\t'))
    --end;
  return std::string(text.substr(begin, end - begin));
}

std::string SqtPriceEditText(double value) {
  char text[kSqtPriceEditRoom];
  return dov::FormatPriceText(value, text, sizeof text);
}

// The numbers of the editor's fields as the rules read them (an empty field
// counts as 0).
struct SqtFormNumbers {
  // Indexed [level][side], with level 0 for the basic quote and side 0 for bid, 1 for offer.
  std::array<std::array<double, 2>, 4> amounts{};
  // Keeps a blank amount apart from a typed 0, which look the same in amounts. The basic level
  // needs this: "0" is a valid amount there, a blank is not.
  std::array<std::array<bool, 2>, 4> amountEmpty{};
  std::array<std::array<int32_t, 2>, 4> sizes{};
};

using SqtNumbersOrFault = std::variant<SqtFormNumbers, StreamingQuoteFormFault>;

// Reads level by level, both amounts before both sizes, and returns at the first text that is
// refused, so the focus lands on the earliest bad field in that order. The rules between fields
// and levels are left to CheckSqtLevels, which can then work on plain numbers.
SqtNumbersOrFault ReadSqtFormNumbers(const StreamingQuoteTemplateForm &form) {
  SqtFormNumbers numbers;
  for (size_t level = 0; level < 4; ++level) {
    for (size_t side = 0; side < 2; ++side) {
      const size_t amountField = side == 0 ? kSqtBidAmount : kSqtOfferAmount;
      const std::string amountText = SqtTrimmed(form.levels[level][amountField]);
      numbers.amountEmpty[level][side] = amountText.empty();
      if (!amountText.empty()) {
        const auto amount = dov::ReadNonNegativePrice(amountText, "streaming quote template amount");
        if (!amount) {
          // The log tells an unreadable amount from one above the limit; the user gets one message
          // for both, returned below.
          BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate editor: %s", amount.error().Describe().c_str());
        } else if (*amount > kSqtMaximumAmount) {
          BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate editor: amount \"%s\" refused: out of range",
                    amountText.c_str());
        }
        if (!amount || *amount > kSqtMaximumAmount)
          return StreamingQuoteFormFault{"Please enter an amount from 0 to 99999999.99.",
                                         kSqtLevelControlIds[level][amountField]};
        numbers.amounts[level][side] = *amount;
      }
    }
    for (size_t side = 0; side < 2; ++side) {
      const size_t sizeField = side == 0 ? kSqtBidSize : kSqtOfferSize;
      const std::string sizeText = SqtTrimmed(form.levels[level][sizeField]);
      if (sizeText.empty())
        continue;
      // The upper limit is not tested here. A typed 75100 passes this reader and is refused later
      // as "Size exceeds maximum.", while "1e3", "-100" or a number past 32 bits gets the message
      // below.
      const auto size = dov::ReadQuantity32(sizeText, "streaming quote template size");
      if (!size) {
        BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate editor: %s", size.error().Describe().c_str());
        return StreamingQuoteFormFault{"Please enter a size from 0 to 75000.", kSqtLevelControlIds[level][sizeField]};
      }
      numbers.sizes[level][side] = *size;
    }
  }
  return numbers;
}

// Needs all four numbers to be non-zero. Once partly filled levels have been refused, false means
// that the level is wholly empty.
bool IsSqtLevelPopulated(const SqtFormNumbers &numbers, size_t level) {
  return numbers.amounts[level][0] != 0 && numbers.amounts[level][1] != 0 && numbers.sizes[level][0] != 0 &&
         numbers.sizes[level][1] != 0;
}

// Steps 4 to 8 of the rules, over the numbers.
std::optional<StreamingQuoteFormFault> CheckSqtLevels(const SqtFormNumbers &numbers) {
  // Zero amounts pass if they were typed, but both sizes must be non-zero; an empty size was read
  // as 0 and so fails here too.
  if (numbers.amountEmpty[0][0] || numbers.amountEmpty[0][1] || numbers.sizes[0][0] == 0 || numbers.sizes[0][1] == 0)
    return StreamingQuoteFormFault{"Please enter a Basic Quote.", 0};

  for (size_t level = 1; level < 4; ++level) {
    // Adds four conditions as 0 or 1. A level with just a bid size of 200 gives 1 and is refused
    // as partial; 0 is an unused level and 4 a full one. A typed 0 counts as missing here, unlike
    // on the basic level.
    const int nonZero = (numbers.amounts[level][0] != 0) + (numbers.amounts[level][1] != 0) +
                        (numbers.sizes[level][0] != 0) + (numbers.sizes[level][1] != 0);
    if (nonZero > 0 && nonZero < 4)
      return StreamingQuoteFormFault{fmt::sprintf("Missing value for Level %d.", static_cast<int>(level + 1)), 0};
  }

  const bool level2 = IsSqtLevelPopulated(numbers, 1);
  const bool level3 = IsSqtLevelPopulated(numbers, 2);
  const bool level4 = IsSqtLevelPopulated(numbers, 3);
  // The first half catches level 2 empty with 3 or 4 filled, the second catches level 3 empty with
  // 4 filled. It relies on the partial check above, so that "not populated" can be read as
  // "skipped".
  if ((!level2 && (level3 || level4)) || (!level3 && level4))
    return StreamingQuoteFormFault{"Once a level has been skipped, subsequent levels may not be populated.", 0};

  for (size_t level = 1; level < 4; ++level) {
    // An unused level has nothing to compare. Gaps were refused above, so for a used level the one
    // before it is filled as well.
    if (numbers.amounts[level][0] == 0 && numbers.amounts[level][1] == 0)
      continue;
    for (size_t side = 0; side < 2; ++side) {
      // Equal amounts fail too: with 0.05 on the basic bid, a level 2 bid of 0.05 is refused and
      // 0.06 passes. Bid and offer are each compared with their own side, not with each other.
      if (numbers.amounts[level][side] <= numbers.amounts[level - 1][side])
        return StreamingQuoteFormFault{"Levels must increase in value.",
                                       kSqtLevelControlIds[level][side == 0 ? kSqtBidAmount : kSqtOfferAmount]};
    }
  }

  for (size_t level = 0; level < 4; ++level) {
    for (size_t side = 0; side < 2; ++side) {
      const int32_t size = numbers.sizes[level][side];
      const int32_t control = kSqtLevelControlIds[level][side == 0 ? kSqtBidSize : kSqtOfferSize];
      // The round lot test comes before the limit for the same field: 150 leaves 50 and fails
      // here, while 75100 leaves 0 and goes on to the limit below. Because both tests run field by
      // field, a bid of 75100 is reported before an offer of 150 on the same level.
      if (size != 0 && size % 100 != 0)
        return StreamingQuoteFormFault{side == 0 ? "Bid size must be a round lot." : "Ask size must be a round lot.",
                                       control};
      if (size > kSqtMaximumSize)
        return StreamingQuoteFormFault{"Size exceeds maximum.", control};
    }
  }
  return std::nullopt;
}

// The template the form describes (no key), or the first fault.
std::variant<StreamingQuoteTemplate, StreamingQuoteFormFault>
ReadSqtForm(const StreamingQuoteTemplateForm &form, const StreamingQuoteTemplateCollection &templates,
            const StreamingQuoteTemplate *editing) {
  // The description is taken as typed, without trimming, and is compared and stored in that form.
  const std::string &description = form.description;
  if (description.empty())
    return StreamingQuoteFormFault{"Please enter a Description.", kSqtDescriptionId};
  // A comma separates the fields of a stored line, so one inside the name would end the name early
  // and shift every field after it.
  if (description.find(',') != std::string::npos)
    return StreamingQuoteFormFault{"Commas are not allowed in the Description.", kSqtDescriptionId};
  // A stored line gives back only the first 31 characters of its name.
  if (description.size() > kStreamingQuoteTemplateFieldLength)
    return StreamingQuoteFormFault{"The Description may not be longer than 31 characters.", kSqtDescriptionId};
  for (const auto &[key, other] : templates.Templates()) {
    // The edited template is skipped by address, so it may keep its own name. A pasted copy is not
    // in the collection, so its address matches no entry and it cannot reuse the name of its
    // source.
    if (other.get() != editing && other->m_strName == description)
      return StreamingQuoteFormFault{
          "Duplicate Template Descriptions not allowed.  Please use a unique Template Description.", kSqtDescriptionId};
  }

  const SqtNumbersOrFault read = ReadSqtFormNumbers(form);
  if (const auto *fault = std::get_if<StreamingQuoteFormFault>(&read))
    return *fault;
  const SqtFormNumbers &numbers = std::get<SqtFormNumbers>(read);
  if (auto fault = CheckSqtLevels(numbers))
    return *fault;

  // -1 means that the limit is off; 0 is a real limit of no cents.
  int32_t neverImproveCents = -1;
  // The cents text is looked at only when the box is checked, so leftover text in an unchecked
  // field does not block saving.
  if (form.neverImprove) {
    const std::string centsText = SqtTrimmed(form.neverImproveCents);
    if (centsText.empty())
      return StreamingQuoteFormFault{"Missing value to Never Improve By More Than.", 0};
    const auto cents = dov::ReadQuantity32(centsText, "streaming quote template never improve cents");
    if (!cents) {
      BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate editor: %s", cents.error().Describe().c_str());
      return StreamingQuoteFormFault{"Please enter a number of cents of 0 or more.", kSqtNeverImproveCentsId};
    }
    neverImproveCents = *cents;
  }

  // The key stays empty here. SaveStreamingQuoteTemplateForm fills it in once it knows whether
  // this is an update or a new template.
  StreamingQuoteTemplate result;
  result.m_strName = description;
  for (size_t level = 0; level < 4; ++level) {
    StreamingQuoteLevel &out = result.m_levels[level];
    out.bidSize = numbers.sizes[level][0];
    out.offerSize = numbers.sizes[level][1];
    // A level without both sizes is unset, whatever its amounts say.
    const bool set = out.bidSize != 0 && out.offerSize != 0;
    // Unused levels were read as amounts of 0 and are stored as -1, the unset mark. Without this
    // they would come back as offsets at fair value.
    out.bidOffset = set ? numbers.amounts[level][0] : -1.0;
    out.offerOffset = set ? numbers.amounts[level][1] : -1.0;
  }
  result.m_nNeverImproveCents = neverImproveCents;
  return result;
}

} // namespace

std::string IniStreamingQuoteTemplateSettings::GetIniString(const std::string &section, const std::string &key,
                                                            const std::string &defaultValue) {
  return dov::GetIniString(section, key, defaultValue);
}

bool IniStreamingQuoteTemplateSettings::WriteIniString(const std::string &section, const std::string &key,
                                                       const std::string &value) {
  return dov::WriteIniString(section, key, value);
}

// ---- StreamingQuoteTemplate ----

StreamingQuoteTemplate::StreamingQuoteTemplate(std::string key) : m_strKey(std::move(key)) { Clear(); }

// Leaving the key empty is what makes a later save of the copy create a new template instead of
// overwriting the source.
std::unique_ptr<StreamingQuoteTemplate> StreamingQuoteTemplate::MakeCopy() const {
  auto copy = std::make_unique<StreamingQuoteTemplate>();
  copy->m_strName = m_strName;
  copy->m_levels = m_levels;
  copy->m_nNeverImproveCents = m_nNeverImproveCents;
  return copy;
}

// The key is left alone because it names the settings entry, not its content; Load depends on that
// when it clears a registered template before reading into it.
void StreamingQuoteTemplate::Clear() {
  m_strName.clear();
  m_levels = StreamingQuoteLevels{};
  m_nNeverImproveCents = -1;
}

// Clears first, so a short line or a refused field leaves the cleared value and not one from an
// earlier load. Refused numbers are logged but do not change the result, which is still 0.
int StreamingQuoteTemplate::Load(const std::string *line) {
  BugOutLog(4, kSqtSource, __LINE__, "StreamingQuoteTemplate::Load('%s') called", line ? line->c_str() : "(null)");
  Clear();
  if (!line)
    return -1;
  // The line is a C text: it ends at a zero character.
  std::string_view text(line->c_str());
  // The cut is made before splitting. In a line whose name runs for 600 characters no comma is
  // reached, so just the name is read.
  text = text.substr(0, kSqtLineCopyLength);

  const auto refuse = [this](const dov::NumberError &error) {
    BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate::Load('%s') %s", m_strKey.c_str(),
              error.Describe().c_str());
  };
  size_t start = 0;
  // Fields are counted from 1 as Format writes them: name, eight offsets, two reserved, eight
  // sizes, two reserved, cents. Text after the 22nd field is ignored.
  for (int field = 1; field <= 22; ++field) {
    const size_t comma = text.find(',', start);
    const size_t end = comma == std::string_view::npos ? text.size() : comma;
    // After a trailing comma, start equals text.size(), for which substr gives an empty view and
    // does not throw. The second substr limits the field, whether name or number.
    const std::string_view value = text.substr(start, end - start).substr(0, kStreamingQuoteTemplateFieldLength);
    if (!value.empty()) {
      if (field == 1) {
        m_strName = std::string(value);
      } else if (field >= 2 && field <= 9) {
        // Negative values are let through here, unlike in the editor, because unset offsets are
        // stored as -1.000000.
        const auto offset = dov::ReadPrice(value, "streaming quote template offset");
        // Two fields make a level: 2 and 3 give index 0, 8 and 9 give index 3. Even fields are the
        // bid side and odd ones the offer side.
        StreamingQuoteLevel &level = m_levels[static_cast<size_t>(field - 2) / 2];
        if (!offset)
          refuse(offset.error());
        else
          (field % 2 == 0 ? level.bidOffset : level.offerOffset) = *offset;
      } else if (field >= 12 && field <= 19) {
        const auto size = dov::ReadQuantity32(value, "streaming quote template size");
        // The same pairing from field 12 on: field 15 gives (15 - 12) / 2 = 1 and is odd, so it is
        // the offer size of level 2.
        StreamingQuoteLevel &level = m_levels[static_cast<size_t>(field - 12) / 2];
        if (!size)
          refuse(size.error());
        else
          (field % 2 == 0 ? level.bidSize : level.offerSize) = *size;
      } else if (field == 22) {
        // -1 is the stored form of "off".
        const auto cents = dov::ReadInt32InRange(value, "streaming quote template never improve cents", -1,
                                                 std::numeric_limits<int32_t>::max());
        if (!cents)
          refuse(cents.error());
        else
          m_nNeverImproveCents = *cents;
      }
      // Fields 10, 11, 20 and 21 are reserved.
    }
    if (comma == std::string_view::npos)
      break;
    start = comma + 1;
  }
  return 0;
}

// The field order has to match the numbering in Load, including the reserved zeros, or later
// fields shift. Offsets keep six decimals, so the largest amount the editor takes becomes
// 99999999.990000, 15 characters and well inside the 31 that Load reads of a field.
std::string StreamingQuoteTemplate::Format() const {
  const StreamingQuoteLevels &l = m_levels;
  return fmt::sprintf("%s,%f,%f,%f,%f,%f,%f,%f,%f,%f,%f,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,%ld,", m_strName,
                      l[0].bidOffset, l[0].offerOffset, l[1].bidOffset, l[1].offerOffset, l[2].bidOffset,
                      l[2].offerOffset, l[3].bidOffset, l[3].offerOffset, 0.0, 0.0, l[0].bidSize, l[0].offerSize,
                      l[1].bidSize, l[1].offerSize, l[2].bidSize, l[2].offerSize, l[3].bidSize, l[3].offerSize, 0, 0,
                      m_nNeverImproveCents);
}

// Every check comes before the write, so a refused template leaves the stored line as it was.
bool StreamingQuoteTemplate::Save(StreamingQuoteTemplateSettings &settings) const {
  if (m_strKey.empty()) {
    BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate::Save('%s') the template has no key: not written",
              m_strName.c_str());
    return false;
  }
  const std::string line = Format();
  // A template from the editor fits: a 31 character name, the largest amounts and sizes and a ten
  // digit cents value give at most 241 characters with the commas. Names set by other code are not
  // limited by the editor and can reach this.
  if (line.size() > kStreamingQuoteTemplateLineRoom) {
    BugOutLog(1, kSqtSource, __LINE__,
              "StreamingQuoteTemplate::Save('%s') the line of %zu characters is longer than %zu: not written",
              m_strKey.c_str(), line.size(), kStreamingQuoteTemplateLineRoom);
    return false;
  }
  // The length of 3 is given because a plain C string would end at the zero and leave it out of
  // the search. Load stops at a zero, so fields written after one would be lost.
  if (line.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
    BugOutLog(1, kSqtSource, __LINE__,
              "StreamingQuoteTemplate::Save('%s') the name holds a line end or a zero character: not written",
              m_strKey.c_str());
    return false;
  }
  if (!settings.WriteIniString(kStreamingQuoteTemplateSection, m_strKey, line)) {
    BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplate::Save('%s') the settings file was not written",
              m_strKey.c_str());
    return false;
  }
  return true;
}

void PrintTo(const StreamingQuoteTemplate &quoteTemplate, std::ostream *os) {
  *os << "{key '" << quoteTemplate.m_strKey << "', line '" << quoteTemplate.Format() << "'}";
}

// ---- StreamingQuoteTemplateCollection ----

int StreamingQuoteTemplateCollection::LoadAll() {
  int loaded = 0;
  for (long number = 0; number < kMaxStreamingQuoteTemplates; ++number) {
    const std::string key = fmt::sprintf("Template%ld", number);
    // The empty default makes a key that was never written look the same as an emptied one, and
    // both are skipped.
    const std::string line = m_settings.GetIniString(kStreamingQuoteTemplateSection, key, "");
    // A deleted template leaves its key with no value.
    if (line.empty())
      continue;
    // A registered template is read into again instead of being replaced, so pointers to it stay
    // valid across a reload.
    StreamingQuoteTemplate *quoteTemplate = Find(key);
    if (!quoteTemplate)
      quoteTemplate = Add(std::make_unique<StreamingQuoteTemplate>(key));
    // Load gives -1 only for a null line, so this counts the non-empty lines, even those with
    // refused numbers.
    if (quoteTemplate && quoteTemplate->Load(line) == 0)
      ++loaded;
  }
  return loaded;
}

StreamingQuoteTemplate *StreamingQuoteTemplateCollection::Find(const std::string &key) const {
  const auto found = m_templates.find(key);
  return found == m_templates.end() ? nullptr : found->second.get();
}

// Takes ownership in every case. If the key is taken, the passed template is destroyed on return
// and the caller gets the one registered earlier, so the old pointer must not be used afterwards.
StreamingQuoteTemplate *StreamingQuoteTemplateCollection::Add(std::unique_ptr<StreamingQuoteTemplate> quoteTemplate) {
  if (!quoteTemplate)
    return nullptr;
  if (quoteTemplate->m_strKey.empty()) {
    BugOutLog(1, kSqtSource, __LINE__, "StreamingQuoteTemplateCollection::Add('%s') the template has no key: dropped",
              quoteTemplate->m_strName.c_str());
    return nullptr;
  }
  // The key is copied out first because the pointer that leads to it is moved in the next call.
  const std::string key = quoteTemplate->m_strKey;
  const auto [at, added] = m_templates.try_emplace(key, std::move(quoteTemplate));
  (void)added;
  return at->second.get();
}

// An unknown key counts as removed and writes nothing.
bool StreamingQuoteTemplateCollection::Remove(const std::string &key) {
  const auto found = m_templates.find(key);
  if (found == m_templates.end())
    return true;
  if (!m_settings.WriteIniString(kStreamingQuoteTemplateSection, key, "")) {
    BugOutLog(1, kSqtSource, __LINE__,
              "StreamingQuoteTemplateCollection::Remove('%s') the settings file was not written: template kept",
              key.c_str());
    return false;
  }
  // Destroys the template; pointers to it that others hold are stale from here on and can be
  // tested with Holds.
  m_templates.erase(found);
  return true;
}

// Looks at the registered keys and not at the settings file. On a collection that was not loaded
// it would offer "Template0" even if the file has a line there, and saving would replace that
// line.
std::string StreamingQuoteTemplateCollection::GetFreeKey() const {
  for (long number = 0; number < kMaxStreamingQuoteTemplates; ++number) {
    std::string key = fmt::sprintf("Template%ld", number);
    if (m_templates.find(key) == m_templates.end())
      return key;
  }
  return {};
}

bool StreamingQuoteTemplateCollection::Holds(const StreamingQuoteTemplate *quoteTemplate) const {
  // By address alone: the template asked about may have been deleted.
  return quoteTemplate && std::any_of(m_templates.begin(), m_templates.end(), [quoteTemplate](const auto &entry) {
           return entry.second.get() == quoteTemplate;
         });
}

// ---- the editor ----

void PrintTo(const StreamingQuoteFormFault &fault, std::ostream *os) {
  *os << "{'" << fault.message << "', focus " << fault.focus << "}";
}

StreamingQuoteTemplateForm FillStreamingQuoteTemplateForm(const StreamingQuoteTemplate *quoteTemplate) {
  StreamingQuoteTemplateForm form;
  if (!quoteTemplate)
    return form;
  form.description = quoteTemplate->m_strName;
  for (size_t index = 0; index < 4; ++index) {
    const StreamingQuoteLevel &level = quoteTemplate->m_levels[index];
    // The basic level may quote at fair value itself; a deeper level with
    // no amount is not set.
    const auto amountText = [index](double amount, int32_t sameSideSize) -> std::string {
      // On the basic level an amount of 0 is shown if its own side has a size: 0 with size 500
      // gives "0", 0 with size 0 gives a blank. Deeper levels show only amounts above 0, and -1 is
      // blank everywhere.
      const bool shown = index == 0 ? !(amount < 0 || (amount == 0 && sameSideSize == 0)) : amount > 0;
      return shown ? SqtPriceEditText(amount) : std::string();
    };
    form.levels[index][kSqtBidAmount] = amountText(level.bidOffset, level.bidSize);
    form.levels[index][kSqtOfferAmount] = amountText(level.offerOffset, level.offerSize);
    // Sizes are shown even when unset, as "0", which the form rules read the same way as a blank.
    form.levels[index][kSqtBidSize] = std::to_string(level.bidSize);
    form.levels[index][kSqtOfferSize] = std::to_string(level.offerSize);
  }
  if (quoteTemplate->m_nNeverImproveCents >= 0) {
    form.neverImprove = true;
    form.neverImproveCents = std::to_string(quoteTemplate->m_nNeverImproveCents);
  }
  return form;
}

std::optional<StreamingQuoteFormFault>
ValidateStreamingQuoteTemplateForm(const StreamingQuoteTemplateForm &form,
                                   const StreamingQuoteTemplateCollection &templates,
                                   const StreamingQuoteTemplate *editing) {
  // Runs the same reading as a save and drops the template it built, so both give the same first
  // fault for the same form.
  auto read = ReadSqtForm(form, templates, editing);
  if (auto *fault = std::get_if<StreamingQuoteFormFault>(&read))
    return std::move(*fault);
  return std::nullopt;
}

StreamingQuoteTemplateSave SaveStreamingQuoteTemplateForm(const StreamingQuoteTemplateForm &form,
                                                          StreamingQuoteTemplateCollection &templates,
                                                          StreamingQuoteTemplate *editing) {
  auto read = ReadSqtForm(form, templates, editing);
  if (auto *fault = std::get_if<StreamingQuoteFormFault>(&read))
    return {std::move(*fault), nullptr};
  StreamingQuoteTemplate &result = std::get<StreamingQuoteTemplate>(read);

  // A template without a key, such as a pasted copy, takes the same path as none: it gets a free
  // key and is itself left unchanged.
  const bool inPlace = editing && !editing->m_strKey.empty();
  result.m_strKey = inPlace ? editing->m_strKey : templates.GetFreeKey();
  // Reached when no key is free. Since the form is read first, a faulty form reports its own fault
  // even when the collection is full.
  if (result.m_strKey.empty())
    return {StreamingQuoteFormFault{kStreamingQuoteTemplateMaximumText, 0}, nullptr};
  // Written first: a template the file does not hold is not changed or made.
  if (!result.Save(templates.Settings()))
    return {StreamingQuoteFormFault{"The template could not be saved.", 0}, nullptr};
  if (inPlace) {
    *editing = result;
    return {std::nullopt, editing};
  }
  // The key came from GetFreeKey, so Add registers this template and does not fall back to an
  // existing one.
  return {std::nullopt, templates.Add(std::make_unique<StreamingQuoteTemplate>(std::move(result)))};
}

} // namespace qel
