/*
 * Turns a hot-key command, keystroke or button press into a send of the key's stored order or a
 * copy of it into the host's ticket. These three ways in ask the host's permission, then check the
 * key's type and disabled settings, and end in LoadOrSend, where the load-only setting picks the
 * branch. LoadHotKeyOrder called directly skips those checks. A send may delete the window, so the
 * keystroke path holds a weak pointer to a life token and looks at it before touching any member
 * again.
 */
#include "app/trading/hotkeys/HotKeyMixin.h"

#include <optional>

#include <fmt/printf.h>

#include "app/foundation/HotKeyNames.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OrderCodeTables.h"
#include "app/foundation/SettingsTable.h"
#include "app/trading/hotkeys/HotKeyCommands.h"
#include "app/trading/hotkeys/HotKeySettings.h"
#include "app/trading/hotkeys/HotKeyTemplates.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "platform/ui/kernel/ControlSurface.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

namespace {

// A hot key's switches and strategy, keyed by the hot key's name and read
// when it is pressed, so that a change in the hot-key settings holds at once.
constexpr NumberSettingRow kHotKeyDisabledRow = NumberRow(
    kHotKeyDisabledSection, "", "-1", std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
constexpr NumberSettingRow kHotKeyLoadOnlyRow = FlagRow(kHotKeyLoadOnlySection, "", "0");
constexpr TextSettingRow kHotKeyStrategyRow = TextRow(kHotKeyStrategySection, "");

constexpr const char *kHotKeyMixinSource = "HotKeyMixin.cpp";
constexpr const char *kHotKeyErrorCaption = "HotKey Error";

// A max-show or minimum-quantity text as the loader passes it: -1 for an
// empty text, its leading whole number, 0 when it starts with none.
int HotKeyItemNumber(const std::string &text) {
  // Empty must stay apart from zero: the loader passes on a 0 as a given value but takes -1 as not
  // given.
  if (text.empty())
    return -1;
  const dov::NumberOr<int32_t> read = dov::ReadInt32(text, "hot key item", dov::ReadMode::kPrefix);
  return read ? *read : 0;
}

} // namespace

std::string HotKeyLoaderPriceText(const NewOrderRequest &request, bool haveSecurity) {
  const HotKeyPriceFields price = GetHotKeyPriceFields(request);
  std::string text;
  // A market order needs no reference price, so it is tested before the security. Without that
  // flag, a missing security or an unknown base letter leaves the text empty.
  if (request.HasFlag(kReqMarket)) {
    text = "MKT";
  } else if (haveSecurity) {
    switch (price.base) {
    case 'A':
      text = "ASK";
      break;
    case 'B':
      text = "BID";
      break;
    case 'I':
      text = "MID";
      break;
    case 'L':
      text = "LAST";
      break;
    default:
      break;
    }
    if (!text.empty()) {
      // Cents win over percent: LAST with 1 cent and 0.5 percent gives LAST+1. The plus flag
      // prints the sign of either number, and the doubled percent sign prints one, so 0.5 percent
      // alone gives LAST%+0.50.
      if (price.cents != 0)
        text += fmt::sprintf("%+d", price.cents);
      else if (price.percent != 0) // NaN counts as not zero
        text += fmt::sprintf("%%%+.2f", price.percent);
    }
  }
  // The suffixes qualify a price, so an empty text gets none and the loader then clears the
  // window's price.
  if (!text.empty()) {
    if (request.HasFlag(kReqMarketOnClose))
      text += " CLO";
    if (price.stop != 0)
      text += " STP";
  }
  return text;
}

void HotKeyMixin::OnHotKeyCommand(int id) {
  if (!MayUseHotKeys())
    return;
  const std::string key = HotKeyNameOfCommand(id);
  if (key.empty())
    return;
  if (!PassesHotKeyGuards(key))
    return;
  LoadOrSend(key);
}

HotKeyMixin::HotKeyKeystroke HotKeyMixin::RunHotKeyKeystroke(int virtualKey, bool ctrl, bool alt, bool shift) {
  const int command = HotKeyCommandOfKeystroke(virtualKey, ctrl, alt, shift);
  if (command == 0)
    return {};
  // kRan means that the table holds the key, not that an order went out: a press refused by a
  // guard reports it too.
  HotKeyKeystroke result{HotKeyKeystroke::kRan, MakeHotKeyId(virtualKey, ctrl, alt)};
  // Taken before the command runs, because the command may destroy this object and with it the
  // token. After the call the code uses locals until the token is known to be alive.
  const std::weak_ptr<char> life = m_hotKeyLife;
  OnHotKeyCommand(command);
  if (life.expired())
    result.outcome = HotKeyKeystroke::kGone;
  return result;
}

bool HotKeyMixin::TakeHotKeystroke(const plat::KeyMessage &message, const plat::CWndModel &window,
                                   const std::function<int(const std::string &name)> &kindOf) {
  // Only the key messages, key-down to the last of them.
  constexpr uint32_t kHotKeyWmKeyLast = 0x0109;
  if (message.message < plat::kWmKeyDown || message.message > kHotKeyWmKeyLast)
    return false;
  const HotKeyKeystroke ran = RunHotKeyKeystroke(message.virtual_key, message.ctrl, message.alt, message.shift);
  // This test comes first because the lines below read the window and m_bStockWindow, which no
  // longer exist after kGone.
  if (ran.outcome == HotKeyKeystroke::kGone)
    return true;
  if (ran.outcome != HotKeyKeystroke::kRan)
    return false;
  if (!window.HasSurface())
    return true;
  // The command has already run by now; the result just decides whether the key also goes on to
  // the dialog.
  return !ran.name.empty() && kindOf && kindOf(ran.name) == (m_bStockWindow ? 1 : 2);
}

void HotKeyMixin::OnHotKeyButton(const std::string &key) {
  // A button fires the same order as its key, so it passes the same guards.
  if (key.empty() || !MayUseHotKeys() || !PassesHotKeyGuards(key))
    return;
  LoadOrSend(key);
}

bool HotKeyMixin::PassesHotKeyGuards(const std::string &key) {
  std::string message;
  // The type check fills message whatever its answer, so the text is shown just on refusal.
  // Returning at once keeps a refused press to one box.
  if (!IsHotKeyForSecurityType(key, message, m_bStockWindow)) {
    ShowHotKeyError(message, kHotKeyErrorCaption);
    return false;
  }
  // Just the value 1 disables the key: an absent setting reads as -1, and a 2 passes as well.
  if (ReadSetting(kHotKeyDisabledRow, key) == 1) {
    ShowHotKeyError("HotKey is disabled.", kHotKeyErrorCaption);
    return false;
  }
  return true;
}

// The last step of a press, since the send may delete the window: code added after it, here or in
// the callers, must not touch members. An absent load-only setting reads as 0 and sends.
void HotKeyMixin::LoadOrSend(const std::string &key) {
  if (ReadSetting(kHotKeyLoadOnlyRow, key) != 0)
    LoadHotKeyOrder(key);
  else
    SendHotKeyOrder(key);
}

void HotKeyMixin::LoadHotKeyOrder(const std::string &key) {
  const std::optional<NewOrderRequest> stored = ReadHotKeyRecord(key);
  if (!stored) {
    // Loading an empty record would clear the ticket's price, route and
    // account under the trader's hands: the ticket stays as it is.
    BugOutLog(2, kHotKeyMixinSource, __LINE__, "HotKeyMixin::LoadHotKeyOrder(%s) no order stored", key.c_str());
    ShowHotKeyError("No order is programmed for HotKey " + key + ".", kHotKeyErrorCaption);
    return;
  }
  const NewOrderRequest &r = *stored;
  const std::string side = r.GetSideText();
  if (!side.empty()) {
    // Compared by prefix, so SSHRT EXEMPT also sets side 2. A text that matches none of the three
    // leaves the window's side alone.
    if (side.compare(0, 3, "BUY") == 0)
      SetHotKeySide(0);
    else if (side.compare(0, 2, "SL") == 0)
      SetHotKeySide(1);
    else if (side.compare(0, 5, "SSHRT") == 0)
      SetHotKeySide(2);
  }
  if (r.GetQuantity() > 0)
    SetHotKeyQuantity(r.GetQuantity());
  const bool haveSecurity = GetHotKeySecurity() != nullptr;
  SetHotKeyPrice(HotKeyLoaderPriceText(r, haveSecurity));
  SetHotKeyOB(r.HasFlag(kReqOB));
  const std::string route = r.GetRoute();
  SetHotKeyRoute(route);
  // The length test keeps size() - 6 from wrapping round on a short route. DOVMASTER qualifies and
  // gets the key's strategy, even an empty one; ARCA does not.
  if (route.size() >= 6 && route.compare(route.size() - 6, 6, "MASTER") == 0)
    SetHotKeyStrategy(ReadSetting(kHotKeyStrategyRow, key));
  const int maxShow = HotKeyItemNumber(r.GetMaxShow());
  const int minQuantity = HotKeyItemNumber(r.GetMinQuantity());
  // One given value is enough for the call. A max show of 0 with no minimum passes 0 and -1 and
  // still sets the flag.
  if (maxShow >= 0 || minQuantity >= 0) {
    SetHotKeyMaxShowMinQuantity(maxShow, minQuantity);
    m_bHotKeyItemsLoaded = true;
  }
  SetHotKeyAccount(r.GetCustomer());
  const std::string tif = r.GetTimeInForce();
  // The stored code is turned into a name first, as OC into IOC; a code without a name leaves the
  // window's time in force unchanged.
  const std::string tifName = GetTifName(tif.c_str());
  if (!tifName.empty())
    SetHotKeyTimeInForce(tifName);
  SetHotKeyCustomerExtra(r.GetOtherItems());
  if (!m_bStockWindow)
    SetHotKeyOpenClose(r.GetOpenClose());
}

bool HotKeyMixin::SelectHotKeyRoute(plat::ControlSurface &s, int routeBox, const std::string &route) {
  if (route.empty())
    return false;
  for (int i = 0; i < s.GetCount(routeBox); ++i)
    if (s.GetItemText(routeBox, i) == route) {
      s.SetCurSel(routeBox, i);
      return true;
    }
  return false;
}

} // namespace qel
