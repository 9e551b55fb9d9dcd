#pragma once
// Baskets leave the station here: the send of a basket's lines as one text
// order each, the re-pricing of its working orders, and the back-out that
// cancels what is open and reverses what was executed. Each checks all its
// orders once against the credit limits before any leaves, and no order is
// ever priced from a quote of 0. User-interface thread only; the dialogs
// and boxes may run the loop, so orders are found again by key after each.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/orders/transmission/BasketCredit.h"
#include "app/orders/transmission/BasketModel.h"

namespace dov {
class CreditCheckBatch;
}

namespace qel {

// The words before a symbol in the missing-price prompt of a basket line
// priced by letter ("Bid for ", "Offer for "...); empty for another letter.
const char *BasketPriceLabel(char letter);

class DotOrder;
class CreditSources;
class TraderAccounts;
class OrderCommands;
class OrderTransmission;
class MoneyFacts;
class RouteFacts;
class SendPathLinks;
class SenderIdentity;
class UserNotices;
struct SecurityFacts;

struct BasketSendSettings {
  bool confirmOrderTransmit = true; // "Rir" "ConfirmOrderTransmit"
  bool defaultToLocated = false;    // "Input" "DefaultToLocated"
  std::string defaultBasket;        // "Basket" "DefaultBasket"
  // Read once when the document is built (SendPathSettings.h).
};

struct BasketPorts {
  BasketDialogs *dialogs = nullptr;
  BasketBook *book = nullptr;
  // Without dialogs of their own, the basket windows' dialogs as the window
  // side offers them at the moment of use (null while it offers none).
  std::function<BasketDialogs *()> windowDialogs{};
};

// Price basis letters: M market, C market on close, H benchmark, P the
// order's own price (changes) or its average executed price (back-outs),
// B bid, A ask, L last, I midpoint, V previous close; 0 for none.
enum class BasketBasisKind { kSend, kReprice };
char BasketPriceLetter(const std::string &basis, BasketBasisKind kind);

// The share of a line's remaining quantity a send takes now; 0 when the
// line takes no part (nothing left, or a quantity no order can carry).
int32_t BasketQuantityToSend(double target, int64_t sent, int64_t cancelled, double percentOfRemainder);

// The price modifier of the basket dialogs. bound 'B' keeps a percent
// result at or below the base, 'S' at or above it, 0 leaves it free.
double ModifyBasketPrice(double base, bool up, bool down, int cents, double percent, char bound);

// The quote a basis letter reads; 0 when it is missing (midpoint: bid or
// ask missing) or not a finite number.
double BasketQuote(const SecurityFacts &security, char letter);

class BasketSends {
public:
  using CreditCheck = std::function<BasketCreditVerdict(const dov::CreditCheckBatch &, const std::string &, uint32_t,
                                                        BasketCreditCaller)>;
  // The send path's roles the baskets use.
  struct SendRoles {
    SenderIdentity &identity;
    SendPathLinks &links;
    UserNotices &notices;
    RouteFacts &routes;
    MoneyFacts &money;
  };
  BasketSends(const SendRoles &roles, OrderTransmission &transmission, OrderCommands &commands,
              TraderAccounts &accounts, CreditSources &creditSources, CreditCheck credit, BasketSendSettings settings);

  void SetPorts(const BasketPorts &ports) { m_ports = ports; }
  // The basket commands serve only once the basket windows' dialogs are there.
  bool HasDialogs() const { return Dialogs() != nullptr; }
  const BasketSendSettings &Settings() const { return m_settings; }

  // "&Basket Order...": preselects the default template, then sends.
  void OnBasketOrder();
  void DoBasketOrder();
  // "C&hange Basket...".
  void OnChangeBasket();
  // "Back &Out Basket...".
  void OnBasketsBackout();

private:
  BasketDialogs *Dialogs() const {
    return m_ports.dialogs ? m_ports.dialogs : m_ports.windowDialogs ? m_ports.windowDialogs() : nullptr;
  }
  bool RefuseWithoutCreditServer(const std::string &text);
  // The change and back-out dialogs' common opening: the credit server up,
  // the dialog answered with a basket, its typed value clean and, where the
  // trader wants it, the reprice confirmed.
  std::optional<BasketRepriceChoice> AskReprice(BasketRepriceChoice (BasketDialogs::*run)(), const std::string &notSent,
                                                const std::string &action);
  bool Confirm(const std::string &question);
  void ErrorBox(const std::string &text);
  // The alert about symbols without prices: 1 prompt, 2 market, 3 cancel.
  int AskMissingPrices(const std::string &message, const std::string &title);
  std::optional<SecurityFacts> FindOrAddSecurity(const std::string &symbol);
  double UsdLastPrice(const std::string &symbol);
  bool IsEstablishing(const BasketCreditVerdict &verdict, const std::string &side, int64_t quantity,
                      const std::string &symbol);
  // Asks "Enter the current ..." until it is answered; the working price.
  double PromptLinePrice(const std::string &label, const std::string &symbol, BasketItemSendView &line, char letter);
  std::optional<std::string> ChangePriceText(DotOrder &order, const BasketRepriceChoice &choice, char letter,
                                             int missingChoice);
  std::optional<std::string> BackoutPriceText(DotOrder &order, const BasketRepriceChoice &choice, char letter,
                                              const std::string &side);

  SenderIdentity &m_identity;
  SendPathLinks &m_links;
  UserNotices &m_notices;
  RouteFacts &m_routes;
  MoneyFacts &m_money;
  OrderTransmission &m_transmission;
  OrderCommands &m_commands;
  TraderAccounts &m_accounts;
  CreditSources &m_creditSources;
  CreditCheck m_credit;
  BasketSendSettings m_settings;
  BasketPorts m_ports;
};

} // namespace qel
