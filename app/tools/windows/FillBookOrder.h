#pragma once
// "Fill Book Order" (434): the desk trader reports a fill of a book order at
// a price, whole or in slices ("Scale"). The desk's fill sender builds and
// sends the report (to the cross partner first, then to the order); the
// contra or account is checked here and is not part of the report.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/tools/deskbook/BookDialogRules.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

// What the dialog shows of the order when it opens.
struct BookFillFacts {
  std::string name{};
  // The side in execution form ("BOT", "SLD").
  std::string sideWord{};
  std::string symbol{};
  bool buy = true;
  int32_t openQuantity = 0;
  int32_t leavesQuantity = 0;
  double price = 0;
  // 1 agency, 2 principal, 3 riskless principal, 0 not set.
  int32_t capacity = 0;
};

// The quote rewrites of every fill dialog share one clock mark: one rewrite
// per two seconds whatever the number of open dialogs.
struct BookQuoteThrottle {
  // File time (100 ns units) of the last rewrite.
  int64_t lastRewrite = 0;
};

// What the fill dialog asks of the desk.
class BookFillDesk {
public:
  virtual ~BookFillDesk() = default;
  // The prop accounts and the principal account, in the order to list them.
  virtual std::vector<std::string> PropAccounts() = 0;
  virtual std::string PrincipalAccount() = 0;
  virtual bool IsMyCustomer(const std::string &account) = 0;
  // The order's security now; none while it has no quote.
  virtual std::optional<BookFillQuote> Quote() = 0;
  // Starts or stops the quote changes (OnQuoteChanged) of the order's security.
  virtual void ListenToQuotes(bool on) = 0;
  // Fills the cross partner (when there is one) and then the order, each row
  // refreshed: the order's open quantity left, or -1 when nothing was sent.
  virtual int32_t SendFill(int32_t quantity, const std::string &priceText) = 0;
  // The trade report of a principal fill: its dialog over the quantity and
  // price; false without a report or when cancelled.
  virtual bool HasTradeReport() = 0;
  virtual bool EditTradeReport(int32_t &quantity, double &price) = 0;
  // File time (100 ns units) of the system clock.
  virtual int64_t NowFileTime() = 0;
};

class CFillBookOrder : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 434,
    kOrderName = 3711,
    kInstruction = 1842,
    kQuantity = 1000,
    kQuantitySpin = 1818,
    kSymbol = 1905,
    kPrice = 1003,
    kPriceSpin = 1708,
    kContraLabel = 3753,
    kContra = 3514,
    kAccount = 2363,
    kQuote = 2396,
    kScale = 1919,
    kActConfig = 3513,
    kSend = 1259,
  };
  // The catch-up of a quote change the throttle held back.
  static constexpr uintptr_t kQuoteTimer = 1;
  static constexpr int64_t kQuoteInterval = 20'000'000;

  CFillBookOrder(plat::WindowServices &services, BookFillDesk &desk, BookFillFacts facts, BookQuoteThrottle &throttle);
  static const plat::DialogTemplate &Template();

  // The order's security changed.
  void OnQuoteChanged();
  // The most the quantity spin reaches: the open quantity left.
  int32_t QuantityLimit() const { return m_limit; }

protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnDestroy() override;
  void OnTimer(uintptr_t timer_id) override;

private:
  bool IsAgency() const { return m_facts.capacity == 1 || m_facts.capacity == 0; }
  void WriteQuote();
  void OnSend();
  void OnActConfig();
  void StepPrice(int delta);
  void StepQuantity(int delta);
  // The refusal's box, the focus back on the field to correct.
  void Refuse(const std::string &text, int focus);
  bool Validate();
  // The typed figures; 0 when there is none.
  double PriceNumber() const;
  int32_t QuantityNumber() const;

  BookFillDesk &m_desk;
  BookFillFacts m_facts;
  BookQuoteThrottle &m_throttle;
  int32_t m_limit = 0;
  bool m_listening = false;
  bool m_quoteHeld = false;
  bool m_sending = false;
};

} // namespace qel
