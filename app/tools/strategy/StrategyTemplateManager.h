#pragma once
// Strategy settings and templates. Every setting of a template or of a
// running strategy is a text stored under its key in a property map;
// reading a key creates it with an empty value, so a map written out shows
// every key its readers asked for. A template is a named map of one kind
// (Max Show or VWAP) kept as one file in the template folder; the template
// manager loads them all at start and owns them for the session.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qel {

class Strategy;
class StrategyManager;
class StrategyTemplateManager;

struct StrategyProperty {
  std::string Name;
  std::string Value;

  int32_t GetInt() const;
  double GetDouble() const;
  void SetInt(int32_t value);
  void SetDouble(double value);
  // Sanitised for its own key (line ends become "~", "$$Name" upper-cased).
  void SetText(std::string_view text);
  // One line of a template file; false at the end of the stream.
  bool ReadLine(std::istream &in);
};

bool IsYes(const StrategyProperty &property);
// The first 511 characters with every line feed and carriage return "~".
std::string SanitizePropertyValue(std::string_view text);
// The same, upper-cased for "$$Name".
std::string SanitizePropertyValueForKey(std::string_view key, std::string_view text);
// The real-number text of a property ("100.", "2.5", "5.e-002").
std::string FormatPropertyDouble(double value);

class StrategyPropertyMap {
public:
  // The property of the key, created empty when missing; never null.
  StrategyProperty &GetProperty(std::string_view name);
  // The value sanitised, for a new key as for an existing one.
  void SetProperty(std::string_view name, std::string_view value);
  void CopyInto(StrategyPropertyMap &target) const;
  void Clear();
  void Write(std::ostream &out) const;
  // 0, or -1 when the file cannot be opened.
  int WriteToFile(const std::string &path) const;
  int ReadFromFile(const std::string &path);
  // Byte order of the keys (unsigned comparison).
  const std::map<std::string, StrategyProperty> &Items() const { return m_items; }
  size_t Count() const { return m_items.size(); }

private:
  std::map<std::string, StrategyProperty> m_items;
};

class StrategyTemplate {
public:
  explicit StrategyTemplate(StrategyTemplateManager *manager);
  virtual ~StrategyTemplate();
  StrategyTemplate(const StrategyTemplate &) = delete;
  StrategyTemplate &operator=(const StrategyTemplate &) = delete;

  // A new strategy of this kind, registered with the strategy manager; null
  // for the base (and for VWAP until that kind exists).
  virtual std::unique_ptr<Strategy> CreateStrategy();
  virtual bool IsBeforeCutoffTime() const { return true; }
  virtual bool IsGoAlongKind() const { return false; }
  virtual bool IsAdjustmentKind() const { return false; }

  std::string GetName();
  // False (level-1 log, nothing changed) for a name the loader could not
  // read back as the same template.
  bool SetName(std::string_view name);
  std::string GetClassName();
  void SetClassName(std::string_view name);
  std::string GetAuthoredBy();
  void SetAuthoredBy(std::string_view text);
  std::string GetDescription();
  void SetDescription(std::string_view text);
  std::string GetBenchmark();
  void SetBenchmark(std::string_view text);
  std::string GetDestination();
  void SetDestination(std::string_view text);
  void SetStrategyLogRequested();
  double GetDiscretionCents(int level);
  void SetDiscretionCents(int level, double value);
  int32_t GetDiscretionMinimumQuantity(int level);
  void SetDiscretionMinimumQuantity(int level, int32_t value);
  // The per-key setters follow the same rule: nothing when equal, else the
  // typed text and the modified mark.
  void SetIntProperty(std::string_view key, int32_t value);
  void SetDoubleProperty(std::string_view key, double value);
  void SetYesNoProperty(std::string_view key, bool value);
  void SetTextProperty(std::string_view key, std::string_view value);

  StrategyPropertyMap m_Properties;
  StrategyTemplateManager *m_pManager;
  bool m_Modified = false;
};

class StrategyTemplate_MaxShow : public StrategyTemplate {
public:
  explicit StrategyTemplate_MaxShow(StrategyTemplateManager *manager);
  std::unique_ptr<Strategy> CreateStrategy() override;
};

class StrategyTemplate_VWAP : public StrategyTemplate {
public:
  explicit StrategyTemplate_VWAP(StrategyTemplateManager *manager);
  std::unique_ptr<Strategy> CreateStrategy() override;
  bool IsBeforeCutoffTime() const override;
  bool IsGoAlongKind() const override { return true; }
  bool IsAdjustmentKind() const override { return true; }
};

class StrategyTemplateManager {
public:
  // folder: the template folder (the program's ".\StrategyTemplates\").
  StrategyTemplateManager(StrategyManager *strategyManager, std::string folder);
  ~StrategyTemplateManager();
  StrategyTemplateManager(const StrategyTemplateManager &) = delete;
  StrategyTemplateManager &operator=(const StrategyTemplateManager &) = delete;

  int LoadAllTemplates();
  // 0; -1 unreadable; -7 unknown class.
  int LoadOneTemplate(const std::string &fileName);
  StrategyTemplate *FindTemplate(std::string_view name);
  void AddTemplate(std::unique_ptr<StrategyTemplate> strategyTemplate);
  // 0, or -1 when the file cannot be written (or the name is refused).
  int SaveTemplate(StrategyTemplate &strategyTemplate);
  // Takes the template out of the list (handed to *taken, else ended) and
  // deletes its file. 0, or the error number of the failed delete (a name
  // that cannot name a template file deletes nothing).
  int RemoveAndDeleteFile(StrategyTemplate &strategyTemplate, std::unique_ptr<StrategyTemplate> *taken);
  void SetHideAwayBranchStrategies(bool hide);
  bool GetHideAwayBranchStrategies() const { return m_HideAwayBranchStrategies; }
  std::string GetFolder() const { return m_Folder; }
  StrategyManager *GetStrategyManager() const { return m_pStrategyManager; }
  const std::vector<std::unique_ptr<StrategyTemplate>> &Templates() const { return m_Templates; }

private:
  // The set of templates changed: the host refills its strategy lists.
  void NotifyTemplateSetChanged();
  int LoadOneTemplateQuietly(const std::string &fileName);
  // False when the template is in the list already.
  bool AddTemplateQuietly(std::unique_ptr<StrategyTemplate> strategyTemplate);
  static void UpperCaseLoadedName(StrategyTemplate &strategyTemplate);
  std::string TemplatePath(StrategyTemplate &strategyTemplate);

  std::vector<std::unique_ptr<StrategyTemplate>> m_Templates;
  std::string m_Folder;
  bool m_ShuttingDown = false;
  StrategyManager *m_pStrategyManager;
  bool m_HideAwayBranchStrategies = false;
};

} // namespace qel
