#pragma once
// What the pairs manager does to the templates and pairs, apart from its
// window: the display pairs it shows for templates without a live pair, the
// activation, pause, resume, realignment and stop of the selected templates'
// pairs, deletion, copy and paste of templates and the required spread.
// Every action works on the selected templates in list order; a template's
// pair is the collection's first pair of this station made from it.
//
// An action that shows a box lets the loop run; a second action that arrives
// meanwhile (a click, Enter, a menu) is refused without effect, so nothing
// is activated twice.
// User-interface thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

class Arb;
class ArbCollection;
class ArbTemplate;
class ArbTemplateCollection;

// What the actions ask of the window and the station.
class PairsManagerDesk {
public:
  virtual ~PairsManagerDesk() = default;
  // A box owned by the manager; the button chosen.
  virtual int Box(const std::string &text, uint32_t kind) = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // The trader may trade options.
  virtual bool OptionsPermitted() = 0;
  // The trader's branch and this station's id.
  virtual std::string DocumentBranch() = 0;
  virtual std::string StationId() = 0;
  virtual bool IsWindowVisible(const std::string &title) = 0;
  virtual void CloseWindow(const std::string &title) = 0;
};

enum class PairVerb { kStop, kPause, kUnpause, kRealign, kDetail };

// What Activate reads of the details area.
struct PairActivation {
  std::vector<ArbTemplate *> selected;
  std::string branch;  // the branch edit's text
  int64_t preload = 0; // the preload edit's whole number
  bool located = false;
  bool confirm = false;
};

// Where Activate stopped.
enum class ActivateOutcome { kDone, kRefused, kRefusedAtBranch, kBusy };

class PairsManagerActions {
public:
  static constexpr const char *kCaption = "Pairs Manager";
  // window: the manager's window, registered with the pairs it activates.
  PairsManagerActions(ArbTemplateCollection &templates, ArbCollection &pairs, PairsManagerDesk &desk,
                      plat::WindowId window);
  ~PairsManagerActions();
  PairsManagerActions(const PairsManagerActions &) = delete;
  PairsManagerActions &operator=(const PairsManagerActions &) = delete;

  // --- the pairs shown
  // The template's display pair, made once: idle (it never sends), with the
  // template's preload, its legs' securities found or added for the manager
  // and, when listener is not 0, that window told of their quote changes.
  Arb &GetDisplayArb(const ArbTemplate &arbTemplate, plat::WindowId listener);
  Arb *FindDisplayArb(const ArbTemplate *arbTemplate) const;
  // Stops the leg quote notices of the display pair and deletes it.
  void RemoveDisplayArb(const ArbTemplate *arbTemplate);
  // Every display pair's leg notices stopped (the window closes).
  void UnadviseAll();
  // The template's live pair, else null.
  Arb *PairOf(const ArbTemplate *arbTemplate) const;
  // The pair a row shows: the live one, else the display pair.
  Arb &ShownPair(const ArbTemplate &arbTemplate, plat::WindowId listener);
  bool AnyHasPair(const std::vector<ArbTemplate *> &selected) const;

  // --- actions
  ActivateOutcome Activate(const PairActivation &activation);
  // Stop, Pause, Un-Pause and Realign on each selected template's pair, at
  // once; with nothing selected the verb's box. The detail verb only checks
  // the selection: true when there is one.
  bool Act(PairVerb verb, const std::vector<ArbTemplate *> &selected);
  // The keys of the templates deleted, in the order they went.
  std::vector<std::string> Delete(const std::vector<ArbTemplate *> &selected);
  void Copy(const std::vector<ArbTemplate *> &selected);
  const std::string &CopyBuffer() const { return m_copyBuffer; }
  // The new template's key; empty when nothing was pasted.
  std::string Paste();
  // The value stored, saved and copied to the display pair and the pair;
  // false when the save failed.
  bool SetRequiredSpread(ArbTemplate &arbTemplate, double value, const char *handler);
  // The in-place edit of "Req'd": the text as the cell holds it.
  bool EditRequiredSpread(ArbTemplate &arbTemplate, const std::string &text);
  // New: the next free key; empty (with the box when all are used) for none.
  std::string NewTemplateKey();
  // Whether an action is running (a box it raised is open).
  bool Busy() const { return m_busy; }

private:
  class BusyScope;
  int Box(const std::string &text, uint32_t kind = 0);
  void StopAndUnlinkArb(Arb &pair);

  ArbTemplateCollection &m_templates;
  ArbCollection &m_pairs;
  PairsManagerDesk &m_desk;
  plat::WindowId m_window;
  struct Shown {
    std::unique_ptr<Arb> pair;
    plat::WindowId listener = 0;
  };
  std::map<const ArbTemplate *, Shown> m_displayArbs;
  std::string m_copyBuffer;
  bool m_busy = false;
};

// "Pairs Detail - " and "Pairs Template - " with the description.
std::string PairDetailTitle(const std::string &description);
std::string PairTemplateTitle(const std::string &description);

} // namespace qel
