#pragma once
// The hot-key component of the six trading windows: the dispatcher that
// turns one of the 84 key commands (or a hot-key button) into a load of the
// key's stored order into the window's ticket or a send of it, and the
// loader. It knows nothing of the window's controls: it reaches them
// through the fourteen operations each host provides, in the order the
// hosts declare them.
#include <functional>
#include <memory>
#include <string>

namespace plat {
class ControlSurface;
class CWndModel;
struct KeyMessage;
} // namespace plat

namespace qel {

class Security;

// The box of a window linked to a master order, which refuses every hot key:
// its orders go out as the master's children, and a hot key's plain order
// would escape the master's limit.
inline constexpr const char *kHotKeysNotWhenLinked = "Hot Keys not supported when linked to a master order.";

class HotKeyMixin {
public:
  virtual ~HotKeyMixin() = default;

  // The dispatcher; an id outside the 84 does nothing.
  void OnHotKeyCommand(int id);
  // A hot-key button's press: the keyboard path's guards, then load or send.
  void OnHotKeyButton(const std::string &key);
  // Copies the key's stored order into the window; nothing is sent.
  void LoadHotKeyOrder(const std::string &key);

  // The keyboard step of a window's filter: a keystroke the shared table
  // holds runs its command at once. kGone: the command closed and deleted
  // the window, touch nothing of it; kRan: name is what the window looks the
  // key up by in the document's hot keys.
  struct HotKeyKeystroke {
    enum Outcome { kNotHotKey, kRan, kGone } outcome = kNotHotKey;
    std::string name{};
  };
  HotKeyKeystroke RunHotKeyKeystroke(int virtualKey, bool ctrl, bool alt, bool shift);
  // The hot-key step of an order window's keyboard filter: a key message
  // the shared table holds runs its command. True (the window takes the
  // key) when the command closed the window, or when the document holds the
  // key's name as a hot key of the window's own kind (kindOf: 1 stock, 2
  // option, 0 none); any other key goes on to the dialog's own keys.
  bool TakeHotKeystroke(const plat::KeyMessage &message, const plat::CWndModel &window,
                        const std::function<int(const std::string &name)> &kindOf);

  // ---- What each host provides.
  virtual bool MayUseHotKeys() = 0;
  // 0 buy, 1 sell, 2 sell short.
  virtual void SetHotKeySide(int side) = 0;
  virtual void SetHotKeyQuantity(int quantity) = 0;
  // -1: not given.
  virtual void SetHotKeyMaxShowMinQuantity(int maxShow, int minQuantity) = 0;
  // The security the window shows, or none.
  virtual const Security *GetHotKeySecurity() = 0;
  // Empty clears the window's price.
  virtual void SetHotKeyPrice(const std::string &price) = 0;
  virtual void SetHotKeyOB(bool on) = 0;
  virtual void SetHotKeyRoute(const std::string &route) = 0;
  virtual void SetHotKeyStrategy(const std::string &strategy) = 0;
  virtual void SetHotKeyAccount(const std::string &account) = 0;
  virtual void SetHotKeyTimeInForce(const std::string &tif) = 0;
  virtual void SetHotKeyCustomerExtra(const std::string &extra) = 0;
  // 'O', 'C' or 0; never called in a stock window.
  virtual void SetHotKeyOpenClose(char letter) = 0;
  // The window's symbol and the key to the document's hot-key send.
  virtual bool SendHotKeyOrder(const std::string &key) = 0;

  // The window's own message box (error icon, system-modal); not one of the
  // fourteen operations but the window's frame.
  virtual void ShowHotKeyError(const std::string &text, const std::string &caption) = 0;

protected:
  explicit HotKeyMixin(bool stockWindow) : m_bStockWindow(stockWindow) {}

  // A hot key's route chosen in the window's route box: the entry of
  // exactly that name (the box's own search takes a prefix). False, the
  // box unchanged, for no route or one the box lacks.
  static bool SelectHotKeyRoute(plat::ControlSurface &s, int routeBox, const std::string &route);

  const bool m_bStockWindow;
  bool m_bHotKeyItemsLoaded = false;
  // Lives as long as the window: a keystroke's command may delete it.
  std::shared_ptr<char> m_hotKeyLife = std::make_shared<char>(0);

private:
  // The three guards of a key; false when one refused (its box shown).
  bool PassesHotKeyGuards(const std::string &key);
  void LoadOrSend(const std::string &key);
};

// The loader's price text for a template: "MKT", or a base word with its
// offset when the window shows a security, then " CLO" and " STP".
class NewOrderRequest;
std::string HotKeyLoaderPriceText(const NewOrderRequest &request, bool haveSecurity);

} // namespace qel
