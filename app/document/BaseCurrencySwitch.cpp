/*
 * Changes the station's base currency and passes the new one to everything that depends on it. Set
 * first runs its refusals, each of which returns before anything is altered, then stores the
 * currency in the document's settings, the session's shared text and the settings file, and calls
 * the listeners last. No copy is held here: Get returns the settings value itself, so it shows the
 * new currency as soon as Set has stored it. TakeFromSettings fills the session from that same
 * value at startup.
 */
#include "app/document/BaseCurrencySwitch.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "app/document/DocumentSettings.h"
#include "app/document/UserSession.h"
#include "libdov/log/BugOut.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBaseCurrencySource = "BarDoc.cpp";

// The settings file keeps one line per key: a line end or another control
// character would split the value or hide it.
bool CurrencyHasControl(const std::string &text) {
  // "USD" passes, while "USD\n" is caught because the line end is 10, below the space's 32. The
  // cast matters where char is signed: bytes from 0x80 up would be negative there and count as
  // control characters.
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < ' ' || u == 0x7f;
  });
}

} // namespace

const char kActivePairsCurrencyText[] =
    "You have active arbs running.  Please be aware that the spread values for pairs trading are NOT converted when "
    "\nyou switch currencies.  Shutdown all pairs trading before changing currencies, then double check your spreads "
    "\nbefore resuming pairs trading.\n\nThe currency has NOT been changed.\n";
const char kDefinedPairsCurrencyText[] =
    "Please be aware that the spread values are NOT converted when you switch currencies.\nDouble check your spreads "
    "before resuming pairs trading.\n";

BaseCurrencySwitch::BaseCurrencySwitch(DocumentSettings &settings, UserSession &session,
                                       std::function<plat::WindowId()> mainWindow)
    : m_settings(settings), m_session(session), m_mainWindow(std::move(mainWindow)) {}

const std::string &BaseCurrencySwitch::Get() const { return m_settings.baseCurrency; }

bool BaseCurrencySwitch::Set(const std::string &currency) {
  // The comparison is exact, so "usd" over "USD" counts as a change. For equal text no box is
  // shown, nothing is written and no listener is called.
  if (currency == m_settings.baseCurrency)
    return false;
  if (CurrencyHasControl(currency)) {
    BugOutLog(1, kBaseCurrencySource, __LINE__,
              "CBarDoc::SetBaseCurrency() a currency with a control character is refused; '%s' stays",
              m_settings.baseCurrency.c_str());
    return false;
  }
  const plat::WindowId owner = m_mainWindow ? m_mainWindow() : 0;
  // Without a pairs source both this refusal and the warning below are skipped.
  if (m_pairs && m_pairs->CountActive() > 0) {
    BugOutLog(1, kBaseCurrencySource, __LINE__, "CBarDoc::SetBaseCurrency(%s) refused: pairs are active",
              currency.c_str());
    plat::ShowMessageBox(owner, kActivePairsCurrencyText, "Error!!",
                         plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  // Reached only with no pair active. The box informs and offers no way back: the change goes
  // ahead once it is closed.
  if (m_pairs && m_pairs->AnyDefined())
    plat::ShowMessageBox(owner, kDefinedPairsCurrencyText, "Warning!!",
                         plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);

  // Stored before the listeners run, so one that calls Get while it is being told already reads
  // the new currency.
  m_settings.baseCurrency = currency;
  // The securities and the baskets read the base currency as the document's
  // shared text.
  m_session.SetSharedText(currency);
  // A failed write is logged but not undone, and Set still returns true.
  if (!WriteDocumentSetting(&DocumentSettings::baseCurrency, currency))
    BugOutLog(1, kBaseCurrencySource, __LINE__,
              "CBarDoc::SetBaseCurrency(%s) could not write the setting; the change holds for this session",
              currency.c_str());
  BugOutLog(2, kBaseCurrencySource, __LINE__, "CBarDoc::SetBaseCurrency(%s)", currency.c_str());

  // Slot number decides the order, not the order in which listeners were set.
  for (BaseCurrencyListener *listener : m_listeners) {
    if (!listener)
      continue;
    // One window that fails must not keep the others on the old currency.
    try {
      listener->OnBaseCurrencyChanged(currency);
    } catch (const std::exception &e) {
      BugOutLog(1, kBaseCurrencySource, __LINE__, "CBarDoc::SetBaseCurrency() !!!Catch!!! %s", e.what());
    } catch (...) {
      BugOutLog(1, kBaseCurrencySource, __LINE__, "CBarDoc::SetBaseCurrency() !!!Catch!!!");
    }
  }
  return true;
}

// Skips the checks, boxes, file write and listener calls of Set.
void BaseCurrencySwitch::TakeFromSettings() { m_session.SetSharedText(m_settings.baseCurrency); }

// A slot holds one listener: a second replaces the first, and null empties it.
void BaseCurrencySwitch::SetListener(BaseCurrencySlot slot, BaseCurrencyListener *listener) {
  const auto index = static_cast<size_t>(slot);
  // kCount itself is out of range and is ignored.
  if (index >= m_listeners.size())
    return;
  m_listeners[index] = listener;
}

BaseCurrencyListener *BaseCurrencySwitch::GetListener(BaseCurrencySlot slot) const {
  const auto index = static_cast<size_t>(slot);
  return index < m_listeners.size() ? m_listeners[index] : nullptr;
}

} // namespace qel
