#pragma once
// The document's base currency: every money total of the station is shown in
// it. The user picks it on the display settings page; the switch refuses
// while pairs run (their spreads are numbers in the base currency and are
// not converted), warns when pairs are defined, keeps the new currency in
// the document's settings value and the settings file, and tells the windows
// that show money in the base currency, in a fixed order of named slots.
// Windows fill their slot when they land; an empty slot is skipped.
// User-interface thread only.
#include <array>
#include <cstddef>
#include <functional>
#include <string>

#include "app/foundation/BaseCurrencyListeners.h"
#include "app/foundation/BaseCurrencyPairs.h"
#include "platform/loop/MessageLoop.h"

namespace qel {

struct DocumentSettings;
class UserSession;

inline constexpr char kBaseCurrencySection[] = "Currency";
inline constexpr char kBaseCurrencyKey[] = "BaseCurrency";

class BaseCurrencySwitch : public BaseCurrencyPairsSlot, public BaseCurrencyListeners {
public:
  // The settings value and the session are the document's and outlive the
  // switch; mainWindow gives the owner of the boxes (0 without one).
  BaseCurrencySwitch(DocumentSettings &settings, UserSession &session, std::function<plat::WindowId()> mainWindow);

  // The base currency in force ("USD" unless the settings or the user chose
  // another).
  const std::string &Get() const override;
  // The user's choice: nothing for the current text; refused with a box while
  // pairs are active; a text that cannot be stored in the settings file is
  // refused (logged). False when the currency did not change.
  bool Set(const std::string &currency);
  // Once the document has read its settings: the currency they name reaches
  // every holder Set reaches, so the station works in it from the start.
  void TakeFromSettings();

  void SetListener(BaseCurrencySlot slot, BaseCurrencyListener *listener) override;
  BaseCurrencyListener *GetListener(BaseCurrencySlot slot) const override;
  // Not owned; null: no pairs, nothing refused or warned.
  void SetPairs(BaseCurrencyPairs *pairs) override { m_pairs = pairs; }
  BaseCurrencyPairs *GetPairs() const override { return m_pairs; }

private:
  DocumentSettings &m_settings;
  UserSession &m_session;
  std::function<plat::WindowId()> m_mainWindow;
  BaseCurrencyPairs *m_pairs = nullptr;
  std::array<BaseCurrencyListener *, static_cast<size_t>(BaseCurrencySlot::kCount)> m_listeners{};
};

// The refusal while pairs run, and the warning when pairs are defined.
extern const char kActivePairsCurrencyText[];
extern const char kDefinedPairsCurrencyText[];

} // namespace qel
