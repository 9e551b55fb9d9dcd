#pragma once
// The Max Show template editor: how much of a parent order to show, when to
// show the next part, up to three discretion levels and the destinations a
// Max Show strategy rotates through. It loads a template into its controls,
// checks the form on save, writes the settings back through the template's
// setters and has the template manager add and write the template; the
// strategy lists refill from the manager's notice.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ui/controls/QuantityEdit.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class StrategyRouteChoices;
class StrategyTemplate;
class StrategyTemplateDesk;
class WindowKinds;

// The form as the controls hold it; numbers as whole numbers (a box whose
// number is no whole 32-bit number reads as 0, which the checks refuse).
struct MaxShowForm {
  std::string name;
  std::string description;
  bool fixed = false;    // 2257
  bool random = false;   // 2251
  bool dontShow = false; // 2243
  int32_t fixedQuantity = 0;
  int32_t randomLow = 0;
  int32_t randomHigh = 0;
  bool reloadEvery = false;     // 2244
  bool reloadCompleted = false; // 2231
  bool reloadDelayed = false;   // 2232
  int32_t delayLow = 0;
  int32_t delayHigh = 0;
  std::array<bool, 3> discretion{};
  std::array<int32_t, 3> cents{};
  std::array<int32_t, 3> shares{};
  std::string destination;
  bool operator==(const MaxShowForm &) const = default;
};

// A refused save: the message and the control the focus goes to.
struct MaxShowRefusal {
  std::string message;
  int focus = 0;
  bool operator==(const MaxShowRefusal &) const = default;
};

// The form's own checks, after the name checks, in the window's order.
std::optional<MaxShowRefusal> CheckMaxShowSettings(const MaxShowForm &form);
// The form a template opens with.
MaxShowForm LoadMaxShowForm(StrategyTemplate &strategyTemplate);
// The settings a save writes (not the name, description or author).
void WriteMaxShowSettings(const MaxShowForm &form, StrategyTemplate &strategyTemplate);

// The route names the editors' route list offers: no empty names, none
// ending in "MASTER" or beginning with "Ping-" or "Spray-", and "DEFAULT"
// only when its destination does not end in "MASTER".
std::vector<std::string> StrategyEditorRouteNames(StrategyRouteChoices &routes);
// A destination list with the route added ("R;" or, no route away, "R*;");
// none when the route is there already ("R;" or "R*;" anywhere in it).
std::optional<std::string> AddStrategyDestination(const std::string &list, const std::string &route, bool noRouteAway);

class CStrategyMaxShow : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 249,
    kName = 1281,
    kDescription = 1711,
    kFixed = 2257,
    kFixedQuantity = 2218,
    kRandom = 2251,
    kRandomLow = 2223,
    kRandomHigh = 2219,
    kDontShow = 2243,
    kReloadEvery = 2244,
    kReloadCompleted = 2231,
    kReloadDelayed = 2232,
    kDelayLow = 2222,
    kDelayHigh = 2221,
    kDiscretion0 = 2239,
    kCents0 = 2241,
    kShares0 = 2085,
    kDiscretion1 = 2246,
    kCents1 = 2242,
    kShares1 = 2254,
    kDiscretion2 = 2247,
    kCents2 = 2088,
    kShares2 = 2256,
    kRoute = 1737,
    kNoRouteAway = 2656,
    kAdd = 3048,
    kDeleteAll = 3049,
    kDestination = 3050,
    kSave = 2216,
    kClear = 2215,
  };
  static constexpr std::array<int, 3> kDiscretionBoxes{kDiscretion0, kDiscretion1, kDiscretion2};
  static constexpr std::array<int, 3> kCentsBoxes{kCents0, kCents1, kCents2};
  static constexpr std::array<int, 3> kSharesBoxes{kShares0, kShares1, kShares2};
  static constexpr const char *kNotSaved = "Template is not saved, please check the contents!";
  static constexpr const char *kAlreadyAdded = "Destination already added.";

  // name: the template to change; empty for a new one. pasted: a copy the
  // template list holds, handed to the manager by a save.
  CStrategyMaxShow(plat::WindowServices &services, StrategyTemplateDesk &desk, StrategyRouteChoices &routes,
                   const std::string &name, std::unique_ptr<StrategyTemplate> *pasted = nullptr);
  ~CStrategyMaxShow() override;
  static const plat::DialogTemplate &Template();

  // The template being edited; null for a new one not yet saved.
  StrategyTemplate *EditedTemplate() const { return m_template; }

  void OnSaveStrategy();
  bool ValidateInput();
  void OnClearScreen();
  void AddDestination();

protected:
  bool OnInitDialog() override;

private:
  MaxShowForm ReadForm();
  void ShowForm(const MaxShowForm &form);
  void OnRouteChosen();
  void Refuse(const MaxShowRefusal &refusal);
  std::optional<MaxShowRefusal> CheckName(const std::string &name, const std::string &description);

  StrategyTemplateDesk &m_desk;
  StrategyRouteChoices &m_routes;
  StrategyTemplate *m_template = nullptr;
  std::unique_ptr<StrategyTemplate> *m_pasted = nullptr;
  std::vector<std::unique_ptr<CQuantityEdit>> m_numbers;
};

// The kind "MaxShowTemplateEditor": the request names the template (empty:
// a new one) or holds a pasted copy; code 1 after a save.
void RegisterMaxShowTemplateEditorWindows(WindowKinds &kinds);

} // namespace qel
