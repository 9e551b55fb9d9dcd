#pragma once
// " New Order": the floating form of the stock point-and-click window's
// ticket. Each window owns one; it works for its owner (the owner's symbol,
// account and branch) and carries the side modifiers, quantity, price, route,
// time in force and the route's options of its own. A fill shows it; Send,
// Esc or the close box hide it ("Scale" keeps it open after a send). It
// runs the same checks, request and send steps as the window's ticket.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/trading/windows/StockPncQuickPanels.h"
#include "app/trading/windows/StockPncTicketPane.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// The last place of a pop-up ticket, shared by the windows of a set: left
// and top of its normal rectangle in screen pixels, -1 until known.
struct PopUpOrderPlace {
  int32_t left = -1;
  int32_t top = -1;
  bool Known() const { return left != -1 || top != -1; }
};
// "PointNClick" "NewOrder" in its "left,top," form; none when the text is
// not two whole numbers followed by commas (logged).
std::optional<PopUpOrderPlace> ReadPopUpOrderPlace(const std::string &text);
// Stores the place in "NewOrder" when it changed.
void WritePopUpOrderPlace(const PopUpOrderPlace &place);

class CPopUpOrder final : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 163,
    kStrategy = 1251,
    kQuantitySpin = 1818,
    kPriceSpin = 1708,
    kScale = 1645,
    kPegDiscretion = 2615,
    kQuickPegDiscretion = 3044,
    kMasterLink = 3588,
    // "Min" comes with the ticket's controls.
    kMinLabel = StockPncTicketPane::kMinLabel,
    kMinQuantity = StockPncTicketPane::kMinQuantity,
  };
  static constexpr const char *kTitle = " New Order";

  // The owner window's side of the ticket.
  struct Owner {
    std::function<std::string()> symbol{};
    std::function<std::string()> account{};
    std::function<std::string()> branch{};
    // The owner's linked master order (none: not linked), and its "Default
    // to" boxes: a sell filled from a click goes short, a buy covers.
    std::function<std::optional<StockPncMasterFacts>()> master{};
    std::function<bool()> defaultShort{};
    std::function<bool()> defaultCover{};
    // The quantity a fill put into the ticket, before a master's cap: the
    // owner's click quantity.
    std::function<void(int32_t)> clickQuantity{};
    // The trader left the quantity box holding this text.
    std::function<void(const std::string &text)> quantityTyped{};
    // A hot key's message offered to the owner's keyboard filter: true when
    // the owner took it (the owner, and the pop-up with it, may be gone).
    std::function<bool(const plat::KeyMessage &)> keys{};
  };

  // view: null leaves the ticket without a station (nothing is sent).
  // last: the place every pop-up of the windows' set shares.
  CPopUpOrder(plat::WindowServices &services, StockPncTicketView *view, Owner owner, PopUpOrderPlace &last);
  ~CPopUpOrder() override;
  static const plat::DialogTemplate &Template();

  StockPncTicketPane &Ticket() { return *m_ticket; }
  // The quantity spin: while the owner is linked, bounded by what its
  // master has free.
  const StockPncQuantitySpin &QuantitySpin() const { return m_quantitySpin; }
  const PopUpOrderPlace &LastPlace() const { return m_last; }
  // Fills the ticket from an order (or a click on the owner's book) and
  // shows it: the owner's master holds the side and caps the quantity, the
  // side's boxes and colour, the route list rebuilt for the owner's link,
  // the route's options started over.
  void FillTicket(const StockTicketPrefill &order);
  // Send (1926): the owner's account and branch, then the ticket's send;
  // a sent order hides the ticket unless "Scale" is checked.
  StockTicketSendResult OnButtonSend();
  // While shown: its place is remembered for the next pop-up.
  void RememberPlace();
  // The owner's account or side changed: "Located" follows the owner's
  // account as it stands.
  void UpdateLocateControls();

  bool PreTranslateMessage(const plat::KeyMessage &message) override;

protected:
  bool OnInitDialog() override;
  // Esc and the close box hide the ticket; it keeps its contents.
  void OnCancel() override;
  void OnOK() override {}

private:
  void TakeOwnerFields();
  // The route table's names (a linked owner's without MASTER routes); the
  // fill's route chosen by its whole name, else "DEFAULT".
  void FillRoutes(const std::string &route, const std::optional<StockPncMasterFacts> &master);
  // Leaving the quantity box tells the owner while the ticket is up.
  void OnQuantityKillFocus();

  StockPncTicketView *m_view;
  Owner m_owner;
  PopUpOrderPlace &m_last;
  std::unique_ptr<StockPncTicketPane> m_ticket;
  StockPncQuantitySpin m_quantitySpin;
};

} // namespace qel
