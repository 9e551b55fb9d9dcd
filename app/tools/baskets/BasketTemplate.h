#pragma once
// Basket templates: named basket definitions kept as ".BSK" text files in the
// basket files folder (description, customer, currency, underlying,
// weighting with divisor, delta and base shares, fill adjustments, and the
// lines as quantity and symbol), and the store of the templates the program
// holds while it runs.
//
// The files are written with CR LF line ends and read with either. A line
// is at most 255 characters; a longer one is one error and none of it is
// read. A line that is no item or key (an empty line, text without a
// quantity, an unknown weighting, an invalid adjustment) is logged with the
// file and line and skipped; a number that is malformed or past its range
// refuses the whole file, so no quantity or divisor is ever half read.
// Template names are file names whose stem holds only letters, digits, '_'
// and '-', with the extension ".BSK" in any case.
//
// Templates are shared: the store holds one reference, every basket made
// from a template another, so removing a template from the store never
// pulls it from under a basket. User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/tools/baskets/Basket.h"
#include "platform/core/Types.h"

namespace qel {

class BasketServices;
class Securities;

// The result of loading a file that was read but refused (a number that is
// no number, a refused name).
inline constexpr int kBasketTemplateInvalid = 13;
inline constexpr size_t kBasketTemplateLineLength = 255;

// True for a stem of letters, digits, '_' and '-' and an extension ".BSK"
// in any case.
bool IsBasketTemplateName(std::string_view fileName);

struct BasketTemplateItem {
  double quantity = 0;
  std::string symbol;

  // Reads "quantity symbol" (blank, tab, ';' or ',' between). A line that
  // is not understood leaves quantity 0 and the symbol "!Err=" and the line.
  BasketTemplateItem &operator=(std::string_view line);
  bool operator==(const BasketTemplateItem &) const = default;
};

class BasketTemplate {
public:
  BasketTemplate() { Clear(); }

  // Keeps the name and path.
  void Clear();
  // 0, the system error number of a file that cannot be opened (logged and
  // shown), or kBasketTemplateInvalid (logged); the template is then
  // cleared.
  int Load(const std::string &path, BasketServices &services);
  // 0, or -1 when the file cannot be written (logged; the old file stays).
  int Save(const std::string &path) const;
  // The clipboard form: the same keys, each line "quantity<TAB>symbol".
  std::string FormatText() const;
  void Subscribe(Securities &securities) const;
  const BasketTemplateItem *FindItem(std::string_view symbol) const;
  BasketTemplateItem &AddItem(std::string_view symbol, double quantity);

  std::string m_name; // the file name, in capitals in the store
  std::string m_path;
  plat::FileTime m_fileTime = 0;
  std::string m_description;
  std::string m_customer;
  std::string m_currency;
  std::string m_underlying;
  double m_divisor = 0;
  double m_delta = 0;
  double m_baseShares = 0;
  int32_t m_weighting = kWeightingNone;
  std::vector<FillAdjustment> m_fillAdjustments;
  std::vector<BasketTemplateItem> m_items; // file order, duplicates allowed

private:
  std::string FormatBody(const char *itemFormat, const char *lineEnd) const;
};

// "CapWeighted", "PriceWeighted", "EqualDollarWeighted"; empty otherwise.
const char *BasketWeightingWord(int32_t weighting);

// The last-write time of a file as a UTC file time; 0 when it cannot be read.
plat::FileTime BasketFileTime(const std::string &path);

class BasketTemplateStore {
public:
  explicit BasketTemplateStore(BasketServices &services) : m_services(services) {}

  // Reads every "*.BSK" of the folder ('/' or '\\' between its parts); the
  // number of templates read.
  int LoadAll(const std::string &folder);
  // Reads new files and files whose time changed, then subscribes the lines
  // of those written within the last 48 hours; the number read.
  int Refresh(Securities &securities);

  std::shared_ptr<BasketTemplate> Find(const std::string &name) const;
  std::shared_ptr<BasketTemplate> FindByUnderlying(const std::string &underlying) const;
  // Stores the template under its name (and its underlying when free); when
  // the name is taken the stored one is returned and the new one dropped.
  std::shared_ptr<BasketTemplate> Add(std::shared_ptr<BasketTemplate> basketTemplate);
  // Stores the template in place of the one of its name (the user agreed to
  // replace it); baskets keep the one they were made from.
  void Replace(std::shared_ptr<BasketTemplate> basketTemplate);
  // Drops the store's reference and the underlying entry.
  void Remove(const std::string &name);
  void AddUnderlying(const std::shared_ptr<BasketTemplate> &basketTemplate);
  void RemoveUnderlying(const std::string &underlying);

  const std::map<std::string, std::shared_ptr<BasketTemplate>> &Templates() const { return m_templates; }
  const std::string &GetFolder() const { return m_folder; }

private:
  std::shared_ptr<BasketTemplate> ReadFile(const std::string &fileName, plat::FileTime fileTime);

  BasketServices &m_services;
  std::map<std::string, std::shared_ptr<BasketTemplate>> m_templates;
  std::map<std::string, std::weak_ptr<BasketTemplate>> m_byUnderlying;
  std::string m_folder; // ends with '/'
};

} // namespace qel
