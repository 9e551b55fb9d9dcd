#pragma once
// The "Go Along Strategy" editor: a modal dialog in which a trader creates
// or changes a VWAP strategy template. It shows the template's settings,
// keeps dependent controls consistent, checks the whole form on save,
// writes every setting back through the template's typed setters and hands
// the template to the template manager, which writes its file and tells the
// strategy lists to refill. Running strategies keep the copy they took.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "app/tools/windows/VwapSettingControls.h"
#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class StrategyPropertyMap;
class StrategyTemplate;
class StrategyTemplateManager;
class WindowKinds;

// What the editor reads of the station, answered by the frame.
class VwapTemplateEditorView {
public:
  virtual ~VwapTemplateEditorView() = default;
  // The session's template manager; null: none (the editor saves nothing).
  virtual StrategyTemplateManager *TemplateManager() = 0;
  // The author stamp's parts.
  virtual std::string BranchCode() = 0;
  virtual std::string TraderId() = 0;
  // "SingleOrderLimit" of "Input".
  virtual int64_t SingleOrderLimit() = 0;
  // The clocks at the moment of asking (the strategies' New York clock).
  virtual VwapCheckClock CheckClock() = 0;
  // Today's New York date, which the start and finish pickers show.
  virtual plat::SystemTime NewYorkToday() = 0;
};

// The name and description refusals the shared checks do not know.
namespace vwaptext {
inline constexpr const char *kEnterFileName = "Please enter a file name.";
inline constexpr const char *kNameTaken =
    "There's a currently a strategy template with this name.  Please enter a different file name.";
inline constexpr const char *kNameRule =
    "File name may contain only letters, digits, blanks and _ - @ + & . characters.";
inline constexpr const char *kDescriptionAngles = "Description may not contain < or > characters.";
inline constexpr const char *kTotalPercent = "Total percent must be less than or equal to 100.";
inline constexpr const char *kNotSaved = "Template cannot be not saved.";
} // namespace vwaptext

class CStrategyVwap : public plat::CDialogModel {
public:
  enum : int { kIdd = 250 };
  enum : int {
    kName = 1281,
    kDescription = 1711,
    kMarketOnOpen = 2083,
    kMarketOnClose = 2217,
    kBalanceGroup = 2342,
    kPriceMarketBased = 2229,
    kSave = 2216,
    kClearScreen = 2215,
  };
  static constexpr int kAppIcon = 4;
  static constexpr const char *kCaption = "Go Along Strategy";
  static constexpr const char *kBalanceFormat = "The balance of the order, %d percent should be handled as follows:";

  // strategyTemplate: the manager's template to change, or null for a new
  // one. The routes may be null (no route list).
  CStrategyVwap(plat::WindowServices &services, VwapTemplateEditorView &view, VwapRouteView *routes,
                StrategyTemplate *strategyTemplate);
  ~CStrategyVwap() override;
  static const plat::DialogTemplate &Template();

  // A pasted copy to edit: its settings, under an emptied name. The editor
  // owns it until a save hands it to the manager.
  void EditCopy(const StrategyPropertyMap &properties);

  // The template edited (after a first save of a new one, the saved one).
  StrategyTemplate *EditedTemplate() const { return m_template; }

  void OnSaveStrategy();
  void OnClearScreen();
  void UpdateBalanceText();
  // The checks; false after the refusal was shown and the focus moved.
  bool ValidateInput();

protected:
  bool OnInitDialog() override;
  void OnOK() override { OnSaveStrategy(); }

private:
  void ShowTemplate();
  void WriteTemplate(StrategyTemplate &t);
  void OnMarketChoice();
  void OnMarketBasedChoice();
  std::string AuthorStamp();
  std::optional<int32_t> RandomizeSource(bool &stay);
  void Refuse(const VwapRefusal &refusal);
  int32_t Whole(int id);

  VwapTemplateEditorView &m_view;
  VwapRouteView *m_routes;
  StrategyTemplate *m_template;
  // A pasted copy, or the new template until the manager takes it.
  std::unique_ptr<StrategyTemplate> m_owned;
  VwapSettingControls m_controls;
  CQuantityEdit m_marketOnOpen;
  CQuantityEdit m_marketOnClose;
};

// The window kind "VwapTemplateEditor": the request names the template
// (empty: a new one) or carries the properties of a pasted copy. The
// answer's output on OK is the saved template's name.
void RegisterVwapTemplateEditor(WindowKinds &kinds);

} // namespace qel
