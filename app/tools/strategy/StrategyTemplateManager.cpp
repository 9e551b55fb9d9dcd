/*
 * Keeps named sets of strategy settings as text files in one folder and turns them into
 * strategies. On loading, lines become properties in a scratch template, its class name picks the
 * MaxShow or VWAP kind, and the file's values are laid over that kind's defaults before the
 * manager takes ownership. Edits go through the typed setters, which mark a template modified only
 * when a value differs; saving writes the whole map back out. Lookups and file names both depend
 * on the template name being held in upper case. List changes are announced to the screens through
 * NotifyTemplateSetChanged, while the "Quietly" methods leave that to their caller.
 */
#include "app/tools/strategy/StrategyTemplateManager.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <system_error>
#include <vector>

#include "app/foundation/SettingsTable.h"
#include "app/tools/strategy/Strategy.h"
#include "app/tools/strategy/StrategyHost.h"
#include "app/tools/strategy/StrategyManager.h"
#include "app/tools/strategy/Strategy_MaxShow.h"
#include "app/tools/strategy/Strategy_VWAP.h"
#include "libdov/log/BugOut.h"
#include "libdov/session/QueueCache.h"
#include "libdov/text/NewYorkTime.h"
#include "platform/core/File.h"
#include "platform/core/Types.h"
#include "platform/core/UserFile.h"

namespace qel {
namespace {

// Whether templates of other branches are hidden; written back as read, and
// when the trader changes it.
constexpr NumberSettingRow kHideAwayBranchStrategiesRow =
    FlagRow("StrategyManager", "HideAwayBranchStrategies", "0", WriteBack::kValue);

constexpr const char *kStrategyTemplateSource = "StrategyTemplateManager";
// The one key whose value SetText turns to upper case; SetProperty does not, so code that fills a
// map from a file must call UpperCaseLoadedName afterwards.
constexpr const char *kTemplateNameKey = "$$Name";
constexpr const char *kTemplateClassKey = "$ClassName";
constexpr const char *kTemplateExtension = ".StrategyTemplate";
// A line of a template file holds at most this many characters; the rest of
// a longer line is dropped.
constexpr size_t kTemplateMaxLineLength = 510;
// Applies to the value alone, whereas the line limit above counts key, "=" and value together.
constexpr size_t kPropertyMaxValueLength = 511;
// Only bounds the text that is worked on. A name between 63 and 255 characters passes this cut and
// is then refused by IsStorableTemplateName, not shortened to fit.
constexpr size_t kTemplateMaxNameInput = 255;
// The loader takes the first 63 characters of a file name and cuts them at
// the last "."; a longer name would come back as another template.
constexpr size_t kMaxTemplateName = 62;
// A template is a few dozen settings of one strategy; far past that is no template.
constexpr plat::UserFileBounds kStrategyTemplateFile{
    .kind = "strategy template", .maxBytes = 256 * 1024, .maxItems = 2000};

// Changes ASCII letters only and does not depend on the locale; all other bytes stay as they are.
std::string TemplateUpper(std::string_view text) {
  std::string out(text);
  for (char &c : out)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return out;
}

bool IsTemplateBlank(char c) { return c == ' ' || c == '\t'; }

// The leading part that reads as a decimal number: blanks, a sign, digits,
// a fraction and an exponent (the last two only when allowed).
std::string_view LeadingPropertyNumber(std::string_view text, bool real) {
  // Leading blanks are left out of the result because std::from_chars does not skip them. "
  // -12.5e3x" gives "-12.5e3" when real and "-12" when not.
  size_t i = 0;
  while (i < text.size() && IsTemplateBlank(text[i]))
    ++i;
  const size_t start = i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    ++i;
  // Counts digits on both sides of the point, so ".5" and "5." are numbers while "-" and "." are
  // none and give an empty view.
  size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9')
    ++i, ++digits;
  if (real && i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
      ++i, ++digits;
  }
  if (digits == 0)
    return {};
  // The exponent is taken only when at least one digit follows it: "5e+" reads as "5", with the
  // "e+" left behind as trailing text.
  if (real && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-'))
      ++j;
    const size_t expStart = j;
    while (j < text.size() && text[j] >= '0' && text[j] <= '9')
      ++j;
    if (j > expStart)
      i = j;
  }
  return text.substr(start, i - start);
}

// A template name the loader reads back as the same template, and a file
// name that stays inside the template folder.
bool IsStorableTemplateName(std::string_view name) {
  // With 62 characters the loader's 63 still include the "." that starts the extension, so its cut
  // at the last "." gives the whole name back.
  if (name.empty() || name.size() > kMaxTemplateName)
    return false;
  if (name.front() == '.' || name.front() == ' ')
    return false;
  if (name.find("..") != std::string_view::npos)
    return false;
  // Lower case is refused, so callers turn the name to upper case first. Neither "/" nor "\" is in
  // the set, which keeps the name a single path component.
  for (char c : name) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' || c == '-' || c == '@' ||
                    c == '+' || c == '&' || c == '.';
    if (!ok)
      return false;
  }
  return true;
}

// An empty folder stays empty, so the paths built from it remain relative; adding the slash would
// make them start at the root.
std::string TemplateFolderWithSlash(const std::string &folder) {
  if (folder.empty() || folder.back() == '/')
    return folder;
  return folder + "/";
}

// The folder of a path, created level by level when missing.
void CreateTemplateFolderPath(const std::string &folder) {
  std::string path;
  size_t pos = 0;
  // Each round creates a longer prefix, since a directory needs its parent first: "a/b/c" creates
  // "a", "a/b" and "a/b/c". A leading "/" gives an empty prefix, which is skipped. Results are not
  // checked here; a folder that could not be made shows up when a file is read or written.
  while (pos <= folder.size()) {
    const size_t next = folder.find('/', pos);
    const std::string part = folder.substr(0, next == std::string::npos ? folder.size() : next);
    if (!part.empty())
      plat::CreateDirectory(part);
    if (next == std::string::npos)
      break;
    pos = next + 1;
  }
}

} // namespace

// --- StrategyProperty

int32_t StrategyProperty::GetInt() const {
  // Reads as much as forms a whole number and ignores the rest, so "200." gives 200 and "abc" or
  // an empty value gives 0 without a log line. A number beyond 32 bits, such as 3000000000, is
  // logged and also gives 0.
  std::string_view number = LeadingPropertyNumber(Value, false);
  if (number.empty())
    return 0;
  // std::from_chars accepts a leading "-" but not a "+".
  if (number.front() == '+')
    number.remove_prefix(1);
  int32_t value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc()) {
    BugOutLog(1, kStrategyTemplateSource, __LINE__, "StrategyProperty::GetInt() %s='%s' is out of range: read as 0",
              Name.c_str(), Value.c_str());
    return 0;
  }
  return value;
}

// Reads fractions and exponents too, including the "100." and "1.e+015" forms that
// FormatPropertyDouble writes. Text without a number gives 0 silently; one that does not fit a
// finite double, such as "1e999", is logged and gives 0.
double StrategyProperty::GetDouble() const {
  std::string_view number = LeadingPropertyNumber(Value, true);
  if (number.empty())
    return 0;
  if (number.front() == '+')
    number.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) {
    BugOutLog(1, kStrategyTemplateSource, __LINE__, "StrategyProperty::GetDouble() %s='%s' is out of range: read as 0",
              Name.c_str(), Value.c_str());
    return 0;
  }
  return value;
}

void StrategyProperty::SetInt(int32_t value) { Value = std::to_string(value); }

void StrategyProperty::SetDouble(double value) { Value = FormatPropertyDouble(value); }

// Goes by the property's own Name, so Name must be set before the text is; GetProperty sees to
// that when it creates one.
void StrategyProperty::SetText(std::string_view text) { Value = SanitizePropertyValueForKey(Name, text); }

// Returns false only when the stream has nothing left. A blank line, or one without "=", returns
// true with an empty Name, so callers have to skip on the Name and not stop there.
bool StrategyProperty::ReadLine(std::istream &in) {
  Name.clear();
  Value.clear();
  std::string line;
  bool any = false;
  int c = 0;
  while ((c = in.get()) != std::char_traits<char>::eof()) {
    any = true;
    if (c == '\n')
      break;
    // The files are written with CR LF line ends; the CR belongs to the end.
    if (c == '\r' && in.peek() == '\n')
      continue;
    // Characters past the limit are still consumed, so the tail of an overlong line is not taken
    // for the next line.
    if (line.size() < kTemplateMaxLineLength)
      line.push_back(static_cast<char>(c));
  }
  if (!any)
    return false;
  // Splits at the first "=", so "A=b=c" gives the name "A" and the value "b=c". A key can
  // therefore never contain "=", while a value may.
  const size_t equals = line.find('=');
  if (equals == std::string::npos)
    return true;
  std::string name = line.substr(0, equals);
  std::string value = line.substr(equals + 1);
  // Name and value each end at their first zero byte, so neither carries one into the map.
  if (const size_t zero = name.find('\0'); zero != std::string::npos)
    name.resize(zero);
  if (const size_t zero = value.find('\0'); zero != std::string::npos)
    value.resize(zero);
  Name = std::move(name);
  Value = std::move(value);
  return true;
}

// Exactly "Y" counts; "y", "Yes" and an empty value all read as no.
bool IsYes(const StrategyProperty &property) { return property.Value == "Y"; }

// Cuts first and then replaces one character with one, so the result never exceeds the limit. A CR
// LF pair becomes "~~". Without this, a line end inside a value would split it into two lines in
// the file.
std::string SanitizePropertyValue(std::string_view text) {
  std::string out(text.substr(0, kPropertyMaxValueLength));
  for (char &c : out)
    if (c == '\n' || c == '\r')
      c = '~';
  return out;
}

std::string SanitizePropertyValueForKey(std::string_view key, std::string_view text) {
  std::string out = SanitizePropertyValue(text);
  if (key == kTemplateNameKey)
    out = TemplateUpper(out);
  return out;
}

// Writes 15 significant digits, drops trailing zeros and always keeps the decimal point: 100 gives
// "100.", 0.5 gives "0.5", 1e15 gives "1.e+015" and 0.05 gives "5.e-002". Zero and values that are
// not finite give "0.".
std::string FormatPropertyDouble(double value) {
  if (value == 0)
    return "0.";
  if (!std::isfinite(value))
    return "0.";
  char scientific[64];
  std::snprintf(scientific, sizeof scientific, "%.14e", value);
  const char *e = std::strchr(scientific, 'e');
  // The exponent comes from the rounded text, so a value that rounds up to the next power of ten
  // is counted as that power.
  const int exponent = std::atoi(e + 1);
  std::string out;
  if (exponent >= -1 && exponent <= 14) {
    char fixed[64];
    // Digits before and after the point add up to 15: exponent 2 leaves 12 decimals, exponent 14
    // leaves none.
    std::snprintf(fixed, sizeof fixed, "%.*f", 14 - exponent, value);
    out = fixed;
    // Has to come before the zeros are stripped. At exponent 14 there is no point in the text, and
    // 100000000000000 would otherwise shrink to "1".
    if (out.find('.') == std::string::npos)
      out += '.';
    while (out.back() == '0')
      out.pop_back();
    return out;
  }
  std::string mantissa(scientific, static_cast<size_t>(e - scientific));
  while (mantissa.back() == '0')
    mantissa.pop_back();
  char exponentText[16];
  std::snprintf(exponentText, sizeof exponentText, "e%c%03d", exponent < 0 ? '-' : '+', std::abs(exponent));
  return mantissa + exponentText;
}

// --- StrategyPropertyMap

StrategyProperty &StrategyPropertyMap::GetProperty(std::string_view name) {
  // Asking for a missing key creates it with an empty value, so even a plain read adds a line to
  // the next file written, and the getters cannot be const. The returned reference stays valid
  // while other keys are added, since std::map does not move its entries, but ends with Clear.
  auto found = m_items.find(std::string(name));
  if (found != m_items.end())
    return found->second;
  StrategyProperty &created = m_items[std::string(name)];
  created.Name = std::string(name);
  return created;
}

void StrategyPropertyMap::SetProperty(std::string_view name, std::string_view value) {
  // New keys are sanitised too: a value read from elsewhere must not carry a
  // line end into the next file written from this map.
  StrategyProperty &property = GetProperty(name);
  // Does not turn a template name to upper case; the loader does that once the file is in.
  property.Value = SanitizePropertyValue(value);
}

// Overwrites the keys both maps have and keeps those only the target has. The loader relies on
// this to lay a file's values over a kind's defaults.
void StrategyPropertyMap::CopyInto(StrategyPropertyMap &target) const {
  for (const auto &[key, property] : m_items)
    target.SetProperty(key, property.Value);
}

void StrategyPropertyMap::Clear() { std::map<std::string, StrategyProperty>().swap(m_items); }

// Lines come out in the map's key order. The opening and closing lines hold no "=", so ReadLine
// gives them an empty Name and ReadFromFile passes over them.
void StrategyPropertyMap::Write(std::ostream &out) const {
  out << "<StrategyProperties \r\n";
  for (const auto &[key, property] : m_items) {
    out << key << '=';
    out.write(property.Value.data(), static_cast<std::streamsize>(property.Value.size()));
    out << "\r\n";
  }
  out << "/>\r\n";
}

// The text is composed in memory before anything is handed to the disk. Returns 0, or -1 with the
// refusal logged.
int StrategyPropertyMap::WriteToFile(const std::string &path) const {
  std::ostringstream out;
  Write(out);
  const std::string refusal = plat::WriteUserFile(path, out.str());
  if (refusal.empty())
    return 0;
  BugOutLog(1, kStrategyTemplateSource, __LINE__, "StrategyPropertyMap::WriteToFile() %s", refusal.c_str());
  return -1;
}

// Merges into the map: keys the file lacks keep their present values, and of a key given twice the
// later line wins. Returns 0, or -1 with the map unchanged; a file that does not exist is not
// logged.
int StrategyPropertyMap::ReadFromFile(const std::string &path) {
  const plat::UserFileText file = plat::ReadUserFile(path, kStrategyTemplateFile);
  if (!file) {
    if (file.error != ENOENT)
      BugOutLog(1, kStrategyTemplateSource, __LINE__, "StrategyPropertyMap::ReadFromFile() %s", file.refusal.c_str());
    return -1;
  }
  // Read whole before anything is kept: a refused file changes nothing.
  std::istringstream in(*file.text);
  std::vector<StrategyProperty> read;
  StrategyProperty line;
  while (line.ReadLine(in)) {
    if (line.Name.empty())
      continue;
    // Tested before the line is added, so exactly 2000 named lines are accepted and one more
    // refuses the whole file. Lines without a name do not count.
    if (read.size() == kStrategyTemplateFile.maxItems) {
      BugOutLog(1, kStrategyTemplateSource, __LINE__, "StrategyPropertyMap::ReadFromFile() %s",
                plat::ItemBoundRefusal(path, kStrategyTemplateFile).c_str());
      return -1;
    }
    read.push_back(line);
  }
  for (const StrategyProperty &each : read)
    SetProperty(each.Name, each.Value);
  return 0;
}

// --- StrategyTemplate

StrategyTemplate::StrategyTemplate(StrategyTemplateManager *manager) : m_pManager(manager) {}

StrategyTemplate::~StrategyTemplate() { m_Properties.Clear(); }

// A plain template, like the loader's scratch one, belongs to no kind and yields null; the two
// kinds below build their own strategy.
std::unique_ptr<Strategy> StrategyTemplate::CreateStrategy() { return nullptr; }

std::string StrategyTemplate::GetName() { return m_Properties.GetProperty(kTemplateNameKey).Value; }

// Replaces ":", "<", ">" and "=" by "_" and turns the rest to upper case before testing it:
// "my:plan" is stored as "MY_PLAN", while "a/b" is refused. After a refusal the old name stands
// and the template is not marked modified.
bool StrategyTemplate::SetName(std::string_view name) {
  std::string text(name.substr(0, kTemplateMaxNameInput));
  for (char &c : text)
    if (c == ':' || c == '<' || c == '>' || c == '=')
      c = '_';
  text = SanitizePropertyValueForKey(kTemplateNameKey, text);
  if (!IsStorableTemplateName(text)) {
    BugOutLog(1, kStrategyTemplateSource, __LINE__,
              "StrategyTemplate::SetName(\"%s\") refused: a name holds up to %zu of A-Z 0-9 blank _ - @ + & . and "
              "starts with neither blank nor \".\" nor holds \"..\"",
              text.c_str(), kMaxTemplateName);
    return false;
  }
  SetTextProperty(kTemplateNameKey, text);
  return true;
}

std::string StrategyTemplate::GetClassName() { return m_Properties.GetProperty(kTemplateClassKey).Value; }
// The case is kept as given, and the loader compares it exactly: "MaxShow" is known, "MAXSHOW" is
// not.
void StrategyTemplate::SetClassName(std::string_view name) { SetTextProperty(kTemplateClassKey, name); }
std::string StrategyTemplate::GetAuthoredBy() { return m_Properties.GetProperty("$AuthoredBy").Value; }
void StrategyTemplate::SetAuthoredBy(std::string_view text) { SetTextProperty("$AuthoredBy", text); }
std::string StrategyTemplate::GetDescription() { return m_Properties.GetProperty("$Description").Value; }
void StrategyTemplate::SetDescription(std::string_view text) { SetTextProperty("$Description", text); }
std::string StrategyTemplate::GetBenchmark() { return m_Properties.GetProperty("Benchmark").Value; }
void StrategyTemplate::SetBenchmark(std::string_view text) { SetTextProperty("Benchmark", text); }
std::string StrategyTemplate::GetDestination() { return m_Properties.GetProperty("Destination").Value; }
void StrategyTemplate::SetDestination(std::string_view text) { SetTextProperty("Destination", text); }
// Can only switch the request on; there is no counterpart here that switches it off.
void StrategyTemplate::SetStrategyLogRequested() { SetYesNoProperty("StrategyLogRequested", true); }

namespace {
// The result is a key in the template files, for example "DiscretionCents__2" for level 2, so
// changing its form would orphan the values already saved.
std::string TemplateDiscretionKey(const char *base, int level) {
  return std::string(base) + "__" + std::to_string(level);
}
} // namespace

double StrategyTemplate::GetDiscretionCents(int level) {
  return m_Properties.GetProperty(TemplateDiscretionKey("DiscretionCents", level)).GetDouble();
}

void StrategyTemplate::SetDiscretionCents(int level, double value) {
  SetDoubleProperty(TemplateDiscretionKey("DiscretionCents", level), value);
}

int32_t StrategyTemplate::GetDiscretionMinimumQuantity(int level) {
  return m_Properties.GetProperty(TemplateDiscretionKey("DiscretionMinimumQuantity", level)).GetInt();
}

void StrategyTemplate::SetDiscretionMinimumQuantity(int level, int32_t value) {
  // Read as an integer, kept in the real-number form the files have always had.
  StrategyProperty &property = m_Properties.GetProperty(TemplateDiscretionKey("DiscretionMinimumQuantity", level));
  if (property.GetInt() == value)
    return;
  // Stores 200 as "200.", which GetInt reads back as 200 because it stops at the point. An int32_t
  // has at most 10 digits, so FormatPropertyDouble never uses the exponent form here, which GetInt
  // would misread.
  property.SetDouble(value);
  m_Modified = true;
}

// Compares by the number read, not by the text. Setting 0 on a new key therefore creates it but
// leaves its value empty and the template unmarked, and "007" is left alone when 7 is set.
void StrategyTemplate::SetIntProperty(std::string_view key, int32_t value) {
  StrategyProperty &property = m_Properties.GetProperty(key);
  if (property.GetInt() == value)
    return;
  property.SetInt(value);
  m_Modified = true;
}

// As with integers, an empty value already equals 0 and stays empty. The comparison is exact,
// against what the stored text reads back as.
void StrategyTemplate::SetDoubleProperty(std::string_view key, double value) {
  StrategyProperty &property = m_Properties.GetProperty(key);
  if (property.GetDouble() == value)
    return;
  property.SetDouble(value);
  m_Modified = true;
}

// An empty value already counts as no, so setting false on a new key only creates it; "N" is
// written when a "Y" is taken back.
void StrategyTemplate::SetYesNoProperty(std::string_view key, bool value) {
  StrategyProperty &property = m_Properties.GetProperty(key);
  if (IsYes(property) == value)
    return;
  property.Value = value ? "Y" : "N";
  m_Modified = true;
}

void StrategyTemplate::SetTextProperty(std::string_view key, std::string_view value) {
  StrategyProperty &property = m_Properties.GetProperty(key);
  if (property.Value == value)
    return;
  // SetText cleans the value for its key, so what is stored can differ from what was passed in:
  // "Temp" under the name key becomes "TEMP".
  property.SetText(value);
  m_Modified = true;
}

// --- the two kinds

StrategyTemplate_MaxShow::StrategyTemplate_MaxShow(StrategyTemplateManager *manager) : StrategyTemplate(manager) {
  // Starts under the stored name "TEMP" until SetName or a loaded file replaces it. The zero and
  // false settings below mainly create their keys, so that they appear in a saved file.
  SetTextProperty(kTemplateNameKey, "Temp");
  SetIntProperty("FixedQuantityToShow", 0);
  SetIntProperty("RandomQuantityToShow_Low", 0);
  SetIntProperty("RandomQuantityToShow_High", 0);
  SetYesNoProperty("DontShowAnyBid", false);
  SetYesNoProperty("ReloadAfterEveryExecution", true);
  SetYesNoProperty("ReloadAfterSlaveIsCompleted", false);
  SetIntProperty("ReloadAfterDelay_Low", 0);
  SetIntProperty("ReloadAfterDelay_High", 0);
  // Three discretion levels, with keys ending in "__0" to "__2".
  for (int level = 0; level < 3; ++level) {
    SetDiscretionCents(level, 0);
    SetDiscretionMinimumQuantity(level, 0);
  }
  SetYesNoProperty("StartBeforeMarketOpen", false);
  // Must match the text LoadOneTemplateQuietly tests for, or a saved template of this kind could
  // not be loaded again.
  SetClassName("MaxShow");
}

std::unique_ptr<Strategy> StrategyTemplate_MaxShow::CreateStrategy() {
  return std::make_unique<Strategy_MaxShow>(*this);
}

namespace {

// Chooses which setter applies a default. Text and single-character settings are handled alike:
// their keys are created empty.
enum class VwapDefaultKind { kInt, kDouble, kYesNo, kText, kChar };
// The number serves three kinds: cast to an integer, taken as a double, or read as yes when not 0.
// It is ignored for text and characters.
struct VwapDefaultSetting {
  const char *key;
  VwapDefaultKind kind;
  double number;
};

// The VWAP kind's settings in the order they are applied.
constexpr VwapDefaultSetting kVwapDefaults[] = {
    {"PercentMarketOnOpen", VwapDefaultKind::kDouble, 0},
    {"PercentOfAverageOpeningPrintMarketOnOpen", VwapDefaultKind::kDouble, 0},
    {"PercentMarketOnClose", VwapDefaultKind::kDouble, 0},
    {"OrderSize", VwapDefaultKind::kInt, 100},
    {"PercentGoAlong", VwapDefaultKind::kDouble, 0},
    {"DurationMinutes", VwapDefaultKind::kDouble, 0},
    {"StartTimeMinimum_HHMMSS", VwapDefaultKind::kInt, 0},
    {"QuantityMinimum", VwapDefaultKind::kInt, 0},
    {"QuantityMaximum", VwapDefaultKind::kInt, 0},
    {"PercentMaxShow", VwapDefaultKind::kDouble, 0},
    {"SharesMaxShow", VwapDefaultKind::kInt, 0},
    {"RandomizeQuantity", VwapDefaultKind::kYesNo, 0},
    {"Price_Mkt_Based_or_Pegged", VwapDefaultKind::kInt, 0},
    {"Price_BidAskLastMid", VwapDefaultKind::kInt, 0},
    {"Price_MoreOrLessAgressive", VwapDefaultKind::kChar, 0},
    {"Price_MoreOrLessAgressive_Cents", VwapDefaultKind::kDouble, 0},
    {"Price_MoreOrLessAgressive_Percent", VwapDefaultKind::kDouble, 0},
    {"DynamicAggressivenessAdjustment", VwapDefaultKind::kYesNo, 0},
    {"IgnoreQuantityOutsideLimitPrice", VwapDefaultKind::kYesNo, 0},
    {"IgnoreDownTickVolumeForShorts", VwapDefaultKind::kYesNo, 0},
    {"Convert2MktOrCxl_From", VwapDefaultKind::kInt, 0},
    {"Convert2MktOrCxl_To", VwapDefaultKind::kInt, 0},
    {"Convert2MktOrCxl_TooFarAway_cents", VwapDefaultKind::kInt, 0},
    {"Convert2MktOrCxl_CXL", VwapDefaultKind::kYesNo, 0},
    {"Convert2MktOrCxl_MKT", VwapDefaultKind::kYesNo, 0},
    {"ReloadAfterDelay_Low", VwapDefaultKind::kInt, 0},
    {"ReloadAfterDelay_High", VwapDefaultKind::kInt, 0},
    {"RandomizePriceCentsBelow", VwapDefaultKind::kInt, -1},
    {"StayWithinBidAsk", VwapDefaultKind::kYesNo, 0},
    {"TimeSlice", VwapDefaultKind::kYesNo, 0},
    {"TrackLizt", VwapDefaultKind::kYesNo, 0},
    {"IgnoreVolumeSpikes", VwapDefaultKind::kYesNo, 0},
    {"Benchmark", VwapDefaultKind::kText, 0},
    {"Destination", VwapDefaultKind::kText, 0},
    {"Destinations4RemovingLiquidity", VwapDefaultKind::kText, 0},
    {"MinDurationMinutes", VwapDefaultKind::kInt, 0},
    {"StrategyLogRequested", VwapDefaultKind::kYesNo, 1},
    {"BelieveTodaysVolume_Factor", VwapDefaultKind::kDouble, 0},
    {"SuperPeg_Discretion_cents", VwapDefaultKind::kInt, 0},
    {"SuperPeg_MaxShowQty", VwapDefaultKind::kInt, 0},
    {"SuperPeg_IgnoreQty", VwapDefaultKind::kInt, 0},
    {"MaxShowForSlaves", VwapDefaultKind::kInt, 0},
    {"PartialQuantityForMaster", VwapDefaultKind::kInt, 0},
    {"IgnoreMyVolumeForPercentGoAlong", VwapDefaultKind::kYesNo, 0},
    {"AvoidRemovingLiquidity", VwapDefaultKind::kYesNo, 0},
    {"IncreaseParticipationBecauseOfGoodPrice_ParticipationRateChange_Percent", VwapDefaultKind::kDouble, 0},
    {"IncreaseParticipationBecauseOfGoodPrice_PriceRange_Percent", VwapDefaultKind::kDouble, 0},
    {"MaxPercentOfMarketVolume", VwapDefaultKind::kDouble, 0},
    {"DynamicAggressivenessWeight", VwapDefaultKind::kDouble, 0},
    {"HiddenOrder", VwapDefaultKind::kYesNo, 0},
    {"IgnoreManualSlaves", VwapDefaultKind::kYesNo, 0},
    {"TriggerPrice", VwapDefaultKind::kDouble, 0},
    {"HostedStrategyStartupDelay", VwapDefaultKind::kInt, 0},
    {"IntoClose_Shares", VwapDefaultKind::kInt, 0},
    {"IntoClose_PercentOfOrder", VwapDefaultKind::kDouble, 0},
    {"IntoClose_PercentOfAuction", VwapDefaultKind::kDouble, 0},
    {"Scale_TierCount", VwapDefaultKind::kInt, 0},
    {"Scale_PriceIncrement", VwapDefaultKind::kDouble, 0},
    {"Scale_TierAllocMethod", VwapDefaultKind::kInt, 0},
    {"Scale_PriceRangePercent", VwapDefaultKind::kDouble, 0},
    {"UseOddLotSizes", VwapDefaultKind::kYesNo, 0},
    {"VolumeIncrementToIgnore", VwapDefaultKind::kInt, -1},
};

} // namespace

StrategyTemplate_VWAP::StrategyTemplate_VWAP(StrategyTemplateManager *manager) : StrategyTemplate(manager) {
  SetTextProperty(kTemplateNameKey, "Temp");
  // Passing through the setters leaves zero and no as empty values, while the others become text:
  // OrderSize "100", RandomizePriceCentsBelow "-1", StrategyLogRequested "Y".
  for (const VwapDefaultSetting &setting : kVwapDefaults) {
    switch (setting.kind) {
    case VwapDefaultKind::kInt:
      SetIntProperty(setting.key, static_cast<int32_t>(setting.number));
      break;
    case VwapDefaultKind::kDouble:
      SetDoubleProperty(setting.key, setting.number);
      break;
    case VwapDefaultKind::kYesNo:
      SetYesNoProperty(setting.key, setting.number != 0);
      break;
    case VwapDefaultKind::kText:
    case VwapDefaultKind::kChar:
      // Empty is their none: the key is only created.
      m_Properties.GetProperty(setting.key);
      break;
    }
  }
  // Like the MaxShow class name, this has to equal the text the loader tests for.
  SetClassName("VWAP");
}

std::unique_ptr<Strategy> StrategyTemplate_VWAP::CreateStrategy() { return std::make_unique<Strategy_VWAP>(*this); }

bool StrategyTemplate_VWAP::IsBeforeCutoffTime() const {
  plat::SystemTime now;
  if (!dov::GetNewYorkSystemTime(now))
    return true;
  return now.wHour <= 15 && now.wMinute <= 35;
}

// --- StrategyTemplateManager

StrategyTemplateManager::StrategyTemplateManager(StrategyManager *strategyManager, std::string folder)
    : m_Folder(std::move(folder)), m_pStrategyManager(strategyManager) {
  m_HideAwayBranchStrategies = ReadSetting(kHideAwayBranchStrategiesRow) != 0;
}

StrategyTemplateManager::~StrategyTemplateManager() {
  // Set before the list is cleared, so that a RemoveAndDeleteFile call arriving while templates
  // are being destroyed leaves the list alone.
  m_ShuttingDown = true;
  m_Templates.clear();
}

// Without a strategy manager there are no screens to tell, and the call does nothing.
void StrategyTemplateManager::NotifyTemplateSetChanged() {
  if (m_pStrategyManager != nullptr)
    m_pStrategyManager->Roles().screens.OnTemplateSetChanged();
}

// Can be called again: templates already listed are refreshed in place, new files are added, and
// listed templates without a file stay. A file that cannot be loaded does not stop the others, and
// the result is 0 regardless. The screens are told once, after the last file.
int StrategyTemplateManager::LoadAllTemplates() {
  CreateTemplateFolderPath(m_Folder);
  const std::string folder = TemplateFolderWithSlash(m_Folder);
  for (const plat::FindData &file : plat::FindFiles(folder + "*" + kTemplateExtension)) {
    if (file.is_directory)
      continue;
    // Derives the name from the file name: "Abc.StrategyTemplate" becomes "ABC". Cutting at the
    // last "." keeps earlier ones, so "A.B.StrategyTemplate" gives "A.B".
    std::string name = TemplateUpper(file.name).substr(0, kMaxTemplateName + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos)
      name.resize(dot);
    if (StrategyTemplate *loaded = FindTemplate(name)) {
      // Reading into the existing object keeps pointers to it valid. Settings missing from the
      // file keep the values they have now, not the kind's defaults.
      loaded->m_Properties.ReadFromFile(folder + file.name);
      UpperCaseLoadedName(*loaded);
      loaded->m_Modified = false;
    } else {
      LoadOneTemplateQuietly(file.name);
    }
  }
  NotifyTemplateSetChanged();
  return 0;
}

int StrategyTemplateManager::LoadOneTemplate(const std::string &fileName) {
  const int result = LoadOneTemplateQuietly(fileName);
  if (result == 0)
    NotifyTemplateSetChanged();
  return result;
}

// Returns 0 when the template was added, -1 when the file could not be read and -7 when its class
// is not known. Does not look for a listed template of the same name; LoadAllTemplates does that
// before calling.
int StrategyTemplateManager::LoadOneTemplateQuietly(const std::string &fileName) {
  const std::string path = TemplateFolderWithSlash(m_Folder) + fileName;
  // The kind is known only once the class name has been read, so the file goes into a plain
  // template first.
  StrategyTemplate scratch(this);
  if (scratch.m_Properties.ReadFromFile(path) != 0)
    return -1;
  const std::string className = scratch.GetClassName();
  std::unique_ptr<StrategyTemplate> made;
  if (className == "MaxShow")
    made = std::make_unique<StrategyTemplate_MaxShow>(this);
  else if (className == "VWAP")
    made = std::make_unique<StrategyTemplate_VWAP>(this);
  if (!made) {
    BugOutLog(1, kStrategyTemplateSource, __LINE__,
              "StrategyTemplateManager::LoadOneTemplate(\"%s\") class '%s' is not known, Load of StrategyTemplate "
              "failed..",
              fileName.c_str(), className.c_str());
    return -7;
  }
  // Settings the file lacks keep the kind's defaults. One that is present but empty replaces its
  // default: "OrderSize=" reads as 0, not 100.
  scratch.m_Properties.CopyInto(made->m_Properties);
  UpperCaseLoadedName(*made);
  // The constructor's setters have marked the new template modified, though it now matches what
  // was loaded.
  made->m_Modified = false;
  AddTemplateQuietly(std::move(made));
  return 0;
}

void StrategyTemplateManager::UpperCaseLoadedName(StrategyTemplate &strategyTemplate) {
  // A name edited by hand in lower case is still found by FindTemplate.
  StrategyProperty &name = strategyTemplate.m_Properties.GetProperty(kTemplateNameKey);
  // Written straight into the value and not through SetTextProperty, so the template is not marked
  // modified.
  name.Value = TemplateUpper(name.Value);
}

// Ignores the case of the wanted name by turning it to upper case, which works only because the
// stored names are upper case too. Of several with one name, the first in the list is returned.
// The list keeps ownership: the pointer ends when the template is removed.
StrategyTemplate *StrategyTemplateManager::FindTemplate(std::string_view name) {
  const std::string wanted = TemplateUpper(name.substr(0, kTemplateMaxNameInput));
  for (const std::unique_ptr<StrategyTemplate> &each : m_Templates)
    if (each->GetName() == wanted)
      return each.get();
  return nullptr;
}

void StrategyTemplateManager::AddTemplate(std::unique_ptr<StrategyTemplate> strategyTemplate) {
  if (AddTemplateQuietly(std::move(strategyTemplate)))
    NotifyTemplateSetChanged();
}

// Takes ownership and returns whether the list grew, which tells AddTemplate whether to notify.
// Null is refused.
bool StrategyTemplateManager::AddTemplateQuietly(std::unique_ptr<StrategyTemplate> strategyTemplate) {
  if (!strategyTemplate)
    return false;
  // Compares addresses, not names. The duplicate pointer is released rather than destroyed,
  // because destroying it would delete the object the list still holds.
  for (const std::unique_ptr<StrategyTemplate> &each : m_Templates)
    if (each.get() == strategyTemplate.get()) {
      // Already ours: the caller's pointer is the list's.
      (void)strategyTemplate.release();
      return false;
    }
  m_Templates.push_back(std::move(strategyTemplate));
  return true;
}

// Does not test the name, so callers must pass it through IsStorableTemplateName before touching
// the file at this path.
std::string StrategyTemplateManager::TemplatePath(StrategyTemplate &strategyTemplate) {
  return TemplateFolderWithSlash(m_Folder) + strategyTemplate.GetName() + kTemplateExtension;
}

// The template need not be in the list, and the screens are not told. Returns 0, or -1 when the
// name cannot be used or the write was refused.
int StrategyTemplateManager::SaveTemplate(StrategyTemplate &strategyTemplate) {
  strategyTemplate.m_Modified = false;
  const std::string name = strategyTemplate.GetName();
  if (!IsStorableTemplateName(name)) {
    BugOutLog(1, kStrategyTemplateSource, __LINE__,
              "StrategyTemplateManager::SaveTemplate() name '%s' cannot name a template file: not saved", name.c_str());
    return -1;
  }
  CreateTemplateFolderPath(m_Folder);
  return strategyTemplate.m_Properties.WriteToFile(TemplatePath(strategyTemplate));
}

// Takes the template off the list, tells the screens, then deletes its file. If it was listed,
// ownership goes to taken when given; otherwise it is destroyed here and the caller's reference is
// dead on return. Returns 0 or a system error code. A failed delete does not put the template
// back.
int StrategyTemplateManager::RemoveAndDeleteFile(StrategyTemplate &strategyTemplate,
                                                 std::unique_ptr<StrategyTemplate> *taken) {
  // Name and path are copied up front, because the template may be destroyed before the file is
  // deleted and the messages are logged.
  const std::string name = strategyTemplate.GetName();
  const std::string path = TemplatePath(strategyTemplate);
  std::unique_ptr<StrategyTemplate> out;
  // During shutdown the list is left as it is, so nothing is handed over and no one is notified;
  // the file is still deleted.
  if (!m_ShuttingDown) {
    for (auto it = m_Templates.begin(); it != m_Templates.end(); ++it) {
      if (it->get() != &strategyTemplate)
        continue;
      out = std::move(*it);
      m_Templates.erase(it);
      break;
    }
  }
  // Noted before ownership moves on, since out is empty afterwards in either case.
  const bool removed = out != nullptr;
  // Without a place to hand it to, the template ends here.
  if (taken != nullptr && out)
    *taken = std::move(out);
  out.reset();
  if (removed)
    NotifyTemplateSetChanged();
  if (!IsStorableTemplateName(name)) {
    // A name read from a file edited by hand may point outside the folder.
    BugOutLog(1, kStrategyTemplateSource, __LINE__,
              "StrategyTemplateManager::RemoveAndDeleteFile(..) Error Deleting file: %s   ERROR = %s", path.c_str(),
              "the template name cannot name a template file");
    return static_cast<int>(plat::kErrorInvalidParameter);
  }
  if (!plat::DeleteFile(path)) {
    // Fetched right after the failed delete, before another call can replace it.
    const uint32_t error = plat::GetLastError();
    BugOutLog(1, kStrategyTemplateSource, __LINE__,
              "StrategyTemplateManager::RemoveAndDeleteFile(..) Error Deleting file: %s   ERROR = %s", path.c_str(),
              dov::FormatSystemError(error).c_str());
    return static_cast<int>(error);
  }
  return 0;
}

// Stores the choice in the settings at once and tells the screens even when the value is the same
// as before.
void StrategyTemplateManager::SetHideAwayBranchStrategies(bool hide) {
  m_HideAwayBranchStrategies = hide;
  WriteSetting(kHideAwayBranchStrategiesRow, hide ? 1 : 0);
  NotifyTemplateSetChanged();
}

} // namespace qel
