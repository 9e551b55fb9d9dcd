/*
 * Carries the manager's commands from a template selection to the stored templates and their live
 * pairs, and keeps a map of idle display pairs keyed by template address. Activation checks the
 * input, finds or creates the pair, saves the template and only then starts the pair. A changed
 * locate code or required spread is likewise saved before it is copied to the display and live
 * pairs. Deletion takes away the display pair and the pairs' links before the template they point
 * at. Activate, Act, Delete and Paste share one busy flag, which each tests before taking it.
 */
#include "app/tools/pairs/PairsManagerActions.h"

#include <algorithm>
#include <cctype>

#include <fmt/printf.h>

#include "app/marketdata/securities/Security.h"
#include "app/tools/pairs/Arb.h"
#include "app/tools/pairs/ArbCollection.h"
#include "app/tools/pairs/ArbTemplate.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kPairsManagerSource = "ArbitrageManager.cpp";
constexpr uint32_t kPairsManagerSysError = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

// True for empty text too, so Activate refuses an empty branch before it asks. The cast to
// unsigned char is needed because isalnum is undefined for negative char values.
bool PairsManagerIsAlnum(const std::string &text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

// Compares without regard to case. The sizes are compared first because this form of std::equal
// reads as many characters from b as a holds.
bool PairsManagerSameText(const std::string &a, const std::string &b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

} // namespace

// The titles double as lookup keys: Act closes a detail window and Delete looks for an open
// template window by these exact strings, so a window titled differently would not be found.
std::string PairDetailTitle(const std::string &description) { return "Pairs Detail - " + description; }
std::string PairTemplateTitle(const std::string &description) { return "Pairs Template - " + description; }

// An action that raised a box lets the loop run; what arrives meanwhile
// finds the manager busy.
class PairsManagerActions::BusyScope {
public:
  // Scopes do not nest: the inner one would clear the flag while the outer action still runs.
  // Callers therefore test m_busy before they make one, and the destructor frees the flag on each
  // early return.
  explicit BusyScope(bool &busy) : m_busy(busy) { m_busy = true; }
  ~BusyScope() { m_busy = false; }
  BusyScope(const BusyScope &) = delete;
  BusyScope &operator=(const BusyScope &) = delete;

private:
  bool &m_busy;
};

// The templates, pairs and desk are held by reference, not owned, and have to outlive this object.
PairsManagerActions::PairsManagerActions(ArbTemplateCollection &templates, ArbCollection &pairs, PairsManagerDesk &desk,
                                         plat::WindowId window)
    : m_templates(templates), m_pairs(pairs), m_desk(desk), m_window(window) {}

// The body runs before the members are destroyed, so the display pairs and their legs still exist
// while the notices are stopped.
PairsManagerActions::~PairsManagerActions() { UnadviseAll(); }

int PairsManagerActions::Box(const std::string &text, uint32_t kind) { return m_desk.Box(text, kind); }

// ---------------------------------------------------------------- shown pairs

Arb &PairsManagerActions::GetDisplayArb(const ArbTemplate &arbTemplate, plat::WindowId listener) {
  // A first call inserts an empty entry and fills it below. Later calls return the pair already
  // made and ignore their listener argument, so the window given first stays the one advised.
  Shown &shown = m_displayArbs[&arbTemplate];
  if (shown.pair)
    return *shown.pair;
  shown.pair = std::make_unique<Arb>(&m_pairs, &arbTemplate);
  Arb &pair = *shown.pair;
  pair.m_idle = 1;
  pair.m_totalSharesSymbol1 = arbTemplate.m_totalSharesSymbol1;
  const PairRoles &host = m_pairs.GetHost();
  for (ArbItem *leg : {&pair.m_item1, &pair.m_item2}) {
    // A leg without a symbol gets no security, which is why the code that stops the notices tests
    // m_security again.
    if (leg->m_underscoreSymbol.empty())
      continue;
    leg->m_security = host.securities.FindOrAddSecurity(leg->m_underscoreSymbol, kCaption, 0);
    if (leg->m_security && listener != 0)
      leg->m_security->Advise(listener, 0);
  }
  // Kept so that Unadvise later names the same window that Advise was given; 0 means that nothing
  // was advised.
  shown.listener = listener;
  pair.RefreshLegSecurities();
  return pair;
}

// Never creates a pair: null until GetDisplayArb has been called for the template, and again after
// RemoveDisplayArb.
Arb *PairsManagerActions::FindDisplayArb(const ArbTemplate *arbTemplate) const {
  const auto found = m_displayArbs.find(arbTemplate);
  return found == m_displayArbs.end() ? nullptr : found->second.pair.get();
}

void PairsManagerActions::RemoveDisplayArb(const ArbTemplate *arbTemplate) {
  const auto found = m_displayArbs.find(arbTemplate);
  if (found == m_displayArbs.end())
    return;
  Shown &shown = found->second;
  if (shown.listener != 0)
    for (ArbItem *leg : {&shown.pair->m_item1, &shown.pair->m_item2})
      if (leg->m_security)
        leg->m_security->Unadvise(shown.listener, 0);
  // The erase comes last because shown refers into the map entry and the entry owns the pair whose
  // legs were just read.
  m_displayArbs.erase(found);
}

void PairsManagerActions::UnadviseAll() {
  for (auto &[arbTemplate, shown] : m_displayArbs) {
    if (shown.listener == 0)
      continue;
    for (ArbItem *leg : {&shown.pair->m_item1, &shown.pair->m_item2})
      if (leg->m_security)
        leg->m_security->Unadvise(shown.listener, 0);
    // Clearing the listener makes a repeated call harmless, such as the destructor's after the
    // window has already stopped the notices. The display pairs themselves stay in the map.
    shown.listener = 0;
  }
}

Arb *PairsManagerActions::PairOf(const ArbTemplate *arbTemplate) const {
  // No branch is given, so a pair of whichever branch matches.
  return m_pairs.FindForTemplate(arbTemplate, std::nullopt);
}

Arb &PairsManagerActions::ShownPair(const ArbTemplate &arbTemplate, plat::WindowId listener) {
  // The display pair is made even when a live pair exists, so its legs are advised to the listener
  // and it is ready to be shown once the live pair is gone.
  Arb &display = GetDisplayArb(arbTemplate, listener);
  Arb *pair = PairOf(&arbTemplate);
  return pair ? *pair : display;
}

bool PairsManagerActions::AnyHasPair(const std::vector<ArbTemplate *> &selected) const {
  return std::any_of(selected.begin(), selected.end(), [this](const ArbTemplate *t) { return PairOf(t) != nullptr; });
}

// ---------------------------------------------------------------- activation

ActivateOutcome PairsManagerActions::Activate(const PairActivation &activation) {
  if (m_busy) {
    BugOutLog(2, kPairsManagerSource, __LINE__,
              "CArbitrageManager::OnBnClickedButtonActivatearbs() refused: another action is open");
    return ActivateOutcome::kBusy;
  }
  BusyScope busy(m_busy);
  const std::vector<ArbTemplate *> &selected = activation.selected;
  if (selected.empty()) {
    Box("Please select a Pairs Template before selecting 'Activate'");
    return ActivateOutcome::kRefused;
  }
  // The typed branch wins; the document's branch only fills in for an empty one. The three branch
  // refusals return kRefusedAtBranch, which lets the caller tell them from the rest.
  std::string branch = activation.branch;
  if (branch.empty())
    branch = m_desk.DocumentBranch();
  if (branch.empty()) {
    Box("No Branch.");
    return ActivateOutcome::kRefusedAtBranch;
  }
  if (branch.size() > 4) {
    Box("Maximum Branch length exceeded.", kPairsManagerSysError);
    return ActivateOutcome::kRefusedAtBranch;
  }
  if (!PairsManagerIsAlnum(branch)) {
    Box("Invalid Branch is entered.  Branch may only contain letters and numbers.", kPairsManagerSysError);
    return ActivateOutcome::kRefusedAtBranch;
  }
  const bool several = selected.size() > 1;
  // Checked over the whole selection before the loop, so that a missing total is found before the
  // first pair starts. With a preload of 0, totals of 500 and 300 pass, while 500 and 0 are
  // refused.
  if (several && activation.preload < 1 && std::any_of(selected.begin(), selected.end(), [](const ArbTemplate *t) {
        return t->m_totalSharesSymbol1 <= 0;
      })) {
    Box("To activate multiple arbs simultaneously, please use the preloaded value.  Arbs not activated.");
    return ActivateOutcome::kRefused;
  }
  // Each template is checked and started in turn. A refusal in here ends the run at that template;
  // those before it in the list have already been started and are not stopped again.
  for (ArbTemplate *t : selected) {
    if (!m_desk.IsMyCustomer(t->m_customer1) || !m_desk.IsMyCustomer(t->m_customer2)) {
      Box("You are not authorized to trade in this customer account.  Arb not activated.");
      return ActivateOutcome::kRefused;
    }
    if (!m_desk.OptionsPermitted() && (t->m_item1.m_isOption || t->m_item2.m_isOption)) {
      Box("You are not permissioned to trade options.");
      return ActivateOutcome::kRefused;
    }
    // A single template takes the preload even if it has a total of its own. With several, totals
    // of 500 and 0 and a preload of 200 start 500 and 200 shares.
    const int64_t quantity = several && t->m_totalSharesSymbol1 > 0 ? t->m_totalSharesSymbol1 : activation.preload;
    if (quantity < 1 || quantity > kArbQuantityMax) {
      // Both limits show the same box; only a quantity above the maximum is also logged, with its
      // value.
      if (quantity > kArbQuantityMax)
        BugOutLog(1, kPairsManagerSource, __LINE__,
                  "CArbitrageManager::OnBnClickedButtonActivatearbs() %s: total %lld refused", t->m_description.c_str(),
                  static_cast<long long>(quantity));
      Box("Please enter the Total Number of shares of " + t->m_item1.m_symbol + " before selecting 'Activate'.");
      return ActivateOutcome::kRefused;
    }
    // Declared inside the loop, so a branch taken over from one template's pair does not carry on
    // to the next template.
    std::string pairBranch = branch;
    // With "CD" entered and the only pair filed under "AB", this lookup finds nothing, the count
    // is not 0, and the "AB" pair is used with pairBranch "AB". A new pair is made only when the
    // template has none at all.
    Arb *pair = m_pairs.FindForTemplate(t, branch);
    if (!pair) {
      std::string ids;
      if (m_pairs.CountForTemplate(t, ids) == 0) {
        pair = m_pairs.CreateFromTemplate(*t, branch, m_desk.StationId());
      } else {
        // The template's pair of another branch is reactivated under its
        // own branch.
        pair = m_pairs.FindForTemplate(t, std::nullopt);
        if (pair)
          pairBranch = pair->m_branch;
      }
    }
    if (!pair) {
      BugOutLog(1, kPairsManagerSource, __LINE__,
                "CArbitrageManager::OnBnClickedButtonActivatearbs() %s: no pair could be filed",
                t->m_description.c_str());
      return ActivateOutcome::kRefused;
    }
    if (pair->m_active) {
      Box("Arb is Already Active");
      return ActivateOutcome::kRefused;
    }
    // Only an empty code is filled in; a locate code already on the template is kept whatever the
    // located flag says.
    if (t->m_locateCode.empty() && activation.located)
      t->m_locateCode = "SELFLOC";
    // Saved on each activation, whether or not the code changed, and before the pair's fields are
    // set, so a failed save returns without starting the pair.
    if (!t->Save(m_templates.GetHost())) {
      BugOutLog(2, kPairsManagerSource, __LINE__,
                "CArbitrageManager::OnBnClickedButtonActivatearbs() %s Arb Template update failed for adding/removing "
                "SELFLOC.",
                t->m_description.c_str());
      return ActivateOutcome::kRefused;
    }
    if (Arb *display = FindDisplayArb(t))
      display->m_locateCode = t->m_locateCode;
    pair->m_locateCode = t->m_locateCode;
    pair->m_confirmFx = activation.confirm ? 1 : 0;
    pair->RegisterWindow(m_window, m_pairs.GetPairNumber(pair->m_key));
    // The one road to a working pair: it leaves the idle state here and
    // nowhere else.
    pair->m_idle = 0;
    pair->m_started = 1;
    pair->m_branch = pairBranch;
    // Called last, when the idle flag, branch, locate code and window are already in place. The
    // quantity was held to the range 1 to kArbQuantityMax above, before it is narrowed here.
    pair->ActivateArb(static_cast<int32_t>(quantity));
  }
  return ActivateOutcome::kDone;
}

// ---------------------------------------------------------------- the verbs

bool PairsManagerActions::Act(PairVerb verb, const std::vector<ArbTemplate *> &selected) {
  if (m_busy) {
    BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager verb %d refused: another action is open",
              static_cast<int>(verb));
    return false;
  }
  BusyScope busy(m_busy);
  if (selected.empty()) {
    // Indexed by the verb's value, so the names must keep the order of PairVerb; the last one,
    // "P&L", belongs to kDetail. A new verb needs its name here too.
    static constexpr const char *kNames[] = {"Stop", "Pause", "Un-Pause", "Realign", "P&L"};
    Box(fmt::sprintf("Please select a Pairs Template before selecting '%s'", kNames[static_cast<int>(verb)]));
    return false;
  }
  if (verb == PairVerb::kDetail)
    return true;
  for (const ArbTemplate *t : selected) {
    Arb *pair = PairOf(t);
    // Templates without a live pair are passed over silently, so the result is true even when no
    // pair was acted on.
    if (!pair)
      continue;
    switch (verb) {
    case PairVerb::kStop:
      // The detail window is found through the pair's own description, not the template's.
      m_desk.CloseWindow(PairDetailTitle(pair->m_description));
      pair->UnregisterWindow(m_window);
      pair->StopArb("Stop button");
      break;
    case PairVerb::kPause:
      BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnBnClickedButtonPausearb() %s",
                pair->m_description.c_str());
      pair->PauseArb(true);
      break;
    case PairVerb::kUnpause:
      BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnBnClickedButtonUnpausearb() %s",
                pair->m_description.c_str());
      pair->PauseArb(false);
      break;
    case PairVerb::kRealign:
      BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnBnClickedButtonRealign() %s",
                pair->m_description.c_str());
      pair->RealignArb();
      break;
    // Not reached, since kDetail returns before the loop; the case keeps the switch complete for
    // the enum.
    case PairVerb::kDetail:
      break;
    }
  }
  return true;
}

// ---------------------------------------------------------------- templates

void PairsManagerActions::StopAndUnlinkArb(Arb &pair) {
  pair.UnregisterWindow(m_window);
  pair.StopArb("Remove arb");
  pair.m_template = nullptr;
}

std::vector<std::string> PairsManagerActions::Delete(const std::vector<ArbTemplate *> &selected) {
  std::vector<std::string> deleted;
  if (m_busy)
    return deleted;
  BusyScope busy(m_busy);
  if (selected.empty()) {
    Box("Please select a Pairs Template before selecting 'Delete'");
    return deleted;
  }
  // The second button, No, is the default, so pressing Enter does not delete anything.
  if (Box("This will delete selected Pair(s).  Do you wish to continue?",
          plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) != plat::kIdYes)
    return deleted;
  const auto refuse = [this](const std::string &text) {
    BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnButtonDelete() %s", text.c_str());
    Box(text);
  };
  // The first pass only checks. If the third of three templates has an open window or an active
  // pair, the first two are not deleted either.
  for (const ArbTemplate *t : selected) {
    if (m_desk.IsWindowVisible(PairTemplateTitle(t->m_description))) {
      refuse("You may not delete a Pairs Template you are currently modifying.");
      return deleted;
    }
    // Every pair made from the template is checked, not only the first: a
    // second branch's working pair would lose its template underneath it.
    for (const Arb *pair : m_pairs.GetAllPairs())
      if (pair->m_template == t && pair->m_active) {
        refuse("Cannot delete a Pairs Template that has an active Arb.  Please STOP the Arb before you select "
               "'Delete'.");
        return deleted;
      }
  }
  std::string summary;
  for (ArbTemplate *t : selected) {
    summary += t->m_description + "(" + t->m_item1.m_symbol + "," + t->m_item2.m_symbol + "); ";
    // Key and description are copied because both are needed after Remove, when the template can
    // no longer be relied on.
    const std::string key = t->m_windowKey;
    const std::string description = t->m_description;
    // The pairs are found before the template goes: they point at it.
    std::vector<Arb *> linked;
    for (Arb *pair : m_pairs.GetAllPairs())
      if (pair->m_template == t)
        linked.push_back(pair);
    // The links are cleared before the removal so that no pair is left pointing at a removed
    // template, and are put back below if the removal fails.
    for (Arb *pair : linked)
      pair->m_template = nullptr;
    // Has to come before the removal: the display pair was built on this template's address, which
    // is also its key in the map. After a failed removal, GetDisplayArb makes a new one when next
    // asked.
    RemoveDisplayArb(t);
    if (!ArbTemplate::Remove(m_templates, key)) {
      for (Arb *pair : linked)
        pair->m_template = t;
      BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnButtonDelete() %s Arb Template remove failed.",
                description.c_str());
      // Leaves the loop rather than the function, so that the summary is still logged and the keys
      // deleted so far are returned.
      break;
    }
    for (Arb *pair : linked)
      StopAndUnlinkArb(*pair);
    deleted.push_back(key);
  }
  BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnButtonDelete() %s",
            fmt::sprintf("Deleted %d (%s) arbs.", static_cast<int>(deleted.size()), summary).c_str());
  return deleted;
}

void PairsManagerActions::Copy(const std::vector<ArbTemplate *> &selected) {
  if (selected.size() >= 2) {
    Box("Please select *ONLY ONE* Pairs Template before selecting 'Copy'");
    return;
  }
  if (selected.empty()) {
    Box("Please select a Pairs Template before selecting 'Copy'");
    return;
  }
  // The buffer holds the template as a line of text, not a pointer, so the original may be changed
  // or deleted before the paste.
  m_copyBuffer = selected.front()->GetLine();
}

// Paste calls this while it holds the busy flag, so a test of m_busy in here would refuse each
// paste. No template is filed here; the caller does that with the key.
std::string PairsManagerActions::NewTemplateKey() {
  if (m_templates.Templates().size() >= static_cast<size_t>(kArbTemplateKeyCount)) {
    Box("Maximum number of Pairs Trading windows are currently displayed.");
    return {};
  }
  return m_templates.NextFreeWindowKey();
}

std::string PairsManagerActions::Paste() {
  if (m_busy)
    return {};
  BusyScope busy(m_busy);
  if (m_copyBuffer.empty()) {
    Box("Please Copy a Pairs Template before selecting 'Paste'");
    return {};
  }
  const std::string key = NewTemplateKey();
  if (key.empty()) {
    // The copy is dropped when no key is free. The failures further down keep it, so Paste can be
    // tried again without a new Copy.
    m_copyBuffer.clear();
    return {};
  }
  // The new template is owned locally until Add takes it, so the returns before that discard it
  // without touching the collection.
  auto made = std::make_unique<ArbTemplate>(key);
  if (made->Parse(m_copyBuffer.c_str()) != 0) {
    Box("Paste failed.");
    return {};
  }
  // Set after Parse so that the template carries the new key whatever the copied line brought with
  // it.
  made->m_windowKey = key;
  // The search starts over after each '*', because the longer name may match a template already
  // passed. With "abc" and "ABC*" on file, a pasted "abc" becomes "abc*" and then "abc**". Each
  // round adds one character, so the length limit ends the loop.
  for (bool again = true; again;) {
    again = false;
    for (const auto &[otherKey, other] : m_templates.Templates()) {
      if (!PairsManagerSameText(other->m_description, made->m_description))
        continue;
      // A description is stored in at most 31 characters: one that cannot
      // take another '*' stays a copy nobody could tell apart.
      if (made->m_description.size() >= kArbTemplateFieldMax) {
        BugOutLog(2, kPairsManagerSource, __LINE__,
                  "CArbitrageManager::OnBnClickedButtonPaste() %s: no room for another '*'",
                  made->m_description.c_str());
        Box("Paste failed.");
        return {};
      }
      made->m_description += "*";
      again = true;
      break;
    }
  }
  // Ownership moves to the collection here; filed is only a borrowed pointer and must not be used
  // after the Erase below, which is why the failure is logged first.
  ArbTemplate *filed = m_templates.Add(std::move(made));
  if (!filed)
    return {};
  if (!filed->Save(m_templates.GetHost())) {
    BugOutLog(2, kPairsManagerSource, __LINE__,
              "CArbitrageManager::OnBnClickedButtonPaste() %s Arb Template paste failed.",
              filed->m_description.c_str());
    // Not in the file: not in the list either, or it would vanish at the
    // next start.
    m_templates.Erase(key);
    return {};
  }
  // A successful paste uses the copy up: a second paste needs a new Copy.
  m_copyBuffer.clear();
  return key;
}

// The handler name only goes into the log line. Zero is accepted here; the ban on it belongs to
// EditRequiredSpread.
bool PairsManagerActions::SetRequiredSpread(ArbTemplate &arbTemplate, double value, const char *handler) {
  const double before = arbTemplate.m_requiredSpread;
  arbTemplate.m_requiredSpread = value;
  if (!arbTemplate.Save(m_templates.GetHost())) {
    // The old value is put back so that the template in memory agrees with what is stored; the
    // display and live pairs have not been touched yet.
    arbTemplate.m_requiredSpread = before;
    BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::%s() %s Arb Template update failed.", handler,
              arbTemplate.m_description.c_str());
    return false;
  }
  if (Arb *display = FindDisplayArb(&arbTemplate))
    display->m_requiredSpread = value;
  if (Arb *pair = PairOf(&arbTemplate))
    pair->m_requiredSpread = value;
  return true;
}

bool PairsManagerActions::EditRequiredSpread(ArbTemplate &arbTemplate, const std::string &text) {
  // Only the first 63 characters are read; substr accepts shorter and empty text as well.
  const dov::NumberOr<double> value = dov::ReadPrice(text.substr(0, 63), "Req'd");
  if (!value) {
    BugOutLog(2, kPairsManagerSource, __LINE__, "CArbitrageManager::OnEndEditRequiredSpread() %s: %s",
              arbTemplate.m_description.c_str(), value.error().Describe().c_str());
    Box("Invalid number entered.", plat::kMbOk | plat::kMbIconError);
    return false;
  }
  // Tested on the number rather than the text, so "0" and "0.00" are both refused.
  if (*value == 0) {
    Box("Required spread may not be changed to zero by edit-in-place.  Please right-click to change the required "
        "spread to zero.");
    return false;
  }
  return SetRequiredSpread(arbTemplate, *value, "OnEndEditRequiredSpread");
}

} // namespace qel
