/*
 * Holds the rules basket windows share: filling their boxes, checking what the user entered and
 * carrying a finished basket to the send. A check that refuses tells the user itself and returns
 * false or an empty optional, so the caller just stops. CheckRouteStrategyAndShow writes the
 * accepted values into the request, whose price base must be set beforehand because the strategy
 * check reads it. SendMadeBasket comes last, as it takes over the window's reference to the basket
 * and gives it back on each refusal. BasketSendPrompts answers the sender's questions with message
 * boxes and the trading dialogs.
 */
#include "app/tools/windows/BasketWindowRules.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fmt/printf.h>
#include <set>

#include "app/foundation/TextUtil.h"
#include "app/foundation/Validators.h"
#include "app/tools/baskets/Basket.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberReaders.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {

namespace {

constexpr const char *kBasketWindowRulesSource = "BasketDisplay";
// The longest customer accepted: 20 characters pass and 21 are refused.
constexpr size_t kBasketWindowCustomerLength = 20;
// The most units one order may have on an MLMEX route: 50 pass and 51 are refused.
constexpr int32_t kBasketWindowMlmexMost = 50;
constexpr uint32_t kBasketWindowSystemError = plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal;

bool BasketWindowCustomerCharacter(char c) {
  // The cast matters because isalnum is undefined for a negative char, which an accented letter
  // can be.
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

} // namespace

void BasketWindowRules::FillCustomers(int box) {
  plat::ControlSurface &s = m_window.Surface();
  s.ResetContent(box);
  for (const std::string &account : m_station.CustomerAccounts())
    s.AddString(box, account);
  // Written after the list is emptied and refilled, so the default replaces whatever customer the
  // box showed.
  s.SetText(box, m_station.DefaultCustomer());
}

void BasketWindowRules::FillStrategies(int box) {
  plat::ControlSurface &s = m_window.Surface();
  // Read before the box is emptied, so the user's choice can be selected again after the refill.
  const std::string shown = s.GetText(box);
  s.ResetContent(box);
  // The blank row takes index 0, which CheckStrategy reads as no strategy; it has to stay first.
  s.AddString(box, " ");
  if (const std::optional<StrategyTemplateList> list = m_station.StrategyTemplates()) {
    const std::string branch = m_station.LogonBranch();
    std::set<std::string> listed;
    for (const StrategyTemplateEntry &entry : list->templates) {
      // The branch is the author's text before the first underscore: "NYC_SMITH" gives "NYC". With
      // no underscore the whole text is compared.
      if (list->hideAwayBranchStrategies && entry.authoredBy.substr(0, entry.authoredBy.find('_')) != branch)
        continue;
      // A name is listed once, even when several templates carry it.
      if (listed.insert(entry.name).second)
        s.AddString(box, entry.name);
    }
  }
  // Falls back to the blank row when nothing was shown before or the earlier strategy is no longer
  // listed.
  if (shown.empty() || s.SelectString(box, shown) < 0)
    s.SetCurSel(box, 0);
}

void BasketWindowRules::StrategyRule(int route, int box) {
  plat::ControlSurface &s = m_window.Surface();
  const std::string text = TrimmedCopy(s.GetText(route));
  std::string destination = m_station.ResolveRoute(text);
  // A route that does not resolve is judged by its own text, so "MASTER" typed directly still
  // shows the strategy box.
  if (destination.empty())
    destination = text;
  if (destination.starts_with("MASTER")) {
    if (!s.IsVisible(box))
      s.Show(box, true);
    return;
  }
  if (s.IsVisible(box))
    s.Show(box, false);
  // Hiding the box also returns it to the blank row, so it starts with no strategy when a later
  // route shows it again.
  s.SetCurSel(box, 0);
}

// Shows the located box for a short sale when the customer locates its own shares, or when the
// default customer is entered and some symbol's override customer does. In all other cases the box
// is hidden and cleared.
void BasketWindowRules::LocatedRule(int box, bool shortSale, const std::string &customer,
                                    const std::vector<std::string> &symbols) {
  plat::ControlSurface &s = m_window.Surface();
  bool show = false;
  if (shortSale) {
    const std::optional<BasketOrderCustomer> record =
        customer.empty() ? std::nullopt : m_station.FindOrAddCustomer(customer);
    show = record && record->selfLocate;
    // The default customer may be replaced symbol by symbol, so its own record does not settle the
    // matter; one self-locating override among the symbols is enough.
    if (!show && customer == m_station.DefaultCustomer())
      show = !symbols.empty() && m_station.AnySelfLocatingOverride(symbols);
  }
  if (show) {
    // A box already on screen keeps the user's tick. The default is applied only when the box
    // appears.
    if (s.IsVisible(box))
      return;
    s.Show(box, true);
    s.SetCheck(box, m_settings.defaultToLocated ? plat::kBstChecked : plat::kBstUnchecked);
    return;
  }
  s.Show(box, false);
  s.SetCheck(box, plat::kBstUnchecked);
}

// A focus of 0 leaves the focus where it is; otherwise it moves to the box once the message has
// been answered.
void BasketWindowRules::Refuse(const std::string &text, int focus, bool systemModal) {
  m_window.MessageBox(text, "QEL", systemModal ? kBasketWindowSystemError : plat::kMbOk);
  if (focus != 0)
    m_window.Surface().SetFocus(focus);
}

// Unreadable text is logged and gives 0. CheckUnits sets no lower bound, so the caller has to deal
// with 0 itself.
int32_t BasketWindowRules::ReadUnits(const std::string &text) const {
  const dov::NumberOr<int32_t> quantity = dov::ReadQuantity32(TrimmedCopy(text), "basket units");
  if (!quantity) {
    BugOutLog(1, kBasketWindowRulesSource, __LINE__, "%s %s", m_caller.c_str(), quantity.error().Describe().c_str());
    return 0;
  }
  return *quantity;
}

bool BasketWindowRules::CheckUnits(int32_t units, const std::string &route, int quantityBox) {
  // Comes before the user's own limit, so 51 units on such a route are refused even when that
  // limit is 1000.
  if (m_station.ResolveRoute(route).starts_with("MLMEX") && units > kBasketWindowMlmexMost) {
    Refuse(fmt::sprintf("Exceed max quantity %d of route MLMEX.", kBasketWindowMlmexMost), quantityBox);
    return false;
  }
  // The limit itself is allowed: with a limit of 100, 100 units pass without a question and 101 go
  // on to the next step.
  if (units <= m_settings.warnAboveQuantity)
    return true;
  // Works as a flag, not a second quantity: nonzero turns the same limit from a question into a
  // refusal.
  if (m_settings.disallowAboveQuantity != 0) {
    const std::string text = fmt::sprintf("Your basket order exceeds your '%ld' quantity limit.  Basket not sent.",
                                          long{m_settings.warnAboveQuantity});
    BugOutLog(4, kBasketWindowRulesSource, __LINE__, "%s", text.c_str());
    Refuse(text, 0);
    return false;
  }
  // No is the default button, so pressing Enter does not send an oversized order.
  return m_window.MessageBox(fmt::sprintf("Are you sure that you want to send '%ld' baskets?", long{units}), "QEL",
                             plat::kMbYesNo | plat::kMbIconQuestion | plat::kMbDefButton2) == plat::kIdYes;
}

// Returns the customer's capacity, or nullopt after a refusal. The text is tested first, so only a
// well-formed name reaches the lookup that may add a customer.
std::optional<char> BasketWindowRules::CheckCustomer(const std::string &customer, int box, const std::string &missing) {
  if (customer.empty()) {
    Refuse(missing, box);
    return std::nullopt;
  }
  if (customer.size() > kBasketWindowCustomerLength) {
    Refuse("Maximum Customer length exceeded.", box, true);
    return std::nullopt;
  }
  if (!std::all_of(customer.begin(), customer.end(), BasketWindowCustomerCharacter)) {
    Refuse("Invalid Customer is entered.  Customer may only contain letters, numbers, underscores, and dashes.", box,
           true);
    return std::nullopt;
  }
  const std::optional<BasketOrderCustomer> record = m_station.FindOrAddCustomer(customer);
  if (!record) {
    Refuse("Customer not added.", box);
    return std::nullopt;
  }
  return record->capacity;
}

// Three outcomes: nullopt for a refusal, an empty string for no strategy, and otherwise the chosen
// name. A strategy whose class is not found passes both class tests.
std::optional<std::string> BasketWindowRules::CheckStrategy(int box, const std::string &priceBase) {
  plat::ControlSurface &s = m_window.Surface();
  // A hidden box, the blank row at 0 and a negative index for no selection all mean no strategy.
  if (!s.IsVisible(box) || s.GetCurSel(box) <= 0)
    return std::string();
  const std::string name = TrimmedCopy(s.GetText(box));
  const std::optional<std::string> className = m_station.StrategyTemplateClass(name);
  if (priceBase.find("MKT") != std::string::npos && className && *className == "MaxShow") {
    Refuse("Max Show strategy not allowed for Market Orders.", box);
    return std::nullopt;
  }
  if (className && m_station.IsAfterMarketClose()) {
    Refuse("Cannot assign strategy after the Market has closed.", box);
    return std::nullopt;
  }
  return name;
}

QuickBasketSendResult BasketWindowRules::SendMadeBasket(Basket *basket, QuickBasketSend &send,
                                                        const QuickBasketSendRequest &request, int32_t units,
                                                        const std::string &templateName) {
  // The collection's reference stands for the window's until the basket is
  // sent: a refusal gives it back, so the id returns and nothing is kept.
  const auto discard = [basket] {
    // Release is the last use of the basket, and each path that discards it returns without
    // touching it again.
    basket->SetAnalysisOnly(true);
    basket->Release();
  };
  // Null is tested first because the id checks read the basket; the discard below is skipped for
  // the same reason.
  if (!basket || basket->GetBasketId().empty() || !ValidateBasketId(basket->GetBasketId())) {
    BugOutLog(1, kBasketWindowRulesSource, __LINE__, "%s::OnButtonSend() no basket id for '%s'", m_caller.c_str(),
              templateName.c_str());
    if (basket)
      discard();
    return {};
  }
  basket->SetOriginatedHere(true);
  basket->SetAnalysisOnly(true);
  if (m_settings.confirmBasket) {
    const std::string question = request.side + " " + dov::FormatPriceText(units) + " " + templateName + " @ " +
                                 request.priceBase + "\n\nBasket ID " + basket->GetBasketId() +
                                 "\n\nDo you wish to continue?";
    if (m_window.MessageBox(question, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes) {
      discard();
      return {};
    }
  }
  // Side and customer are set once the user has confirmed, and before the recalculation, so the
  // totals are worked out with both in place.
  basket->SetSideCode(ParseBasketSideWord(request.side));
  basket->SetCustomer(request.customer);
  // A bench file that cannot be written is logged but does not stop the send.
  if (const int error = basket->SaveBenchFile(); error != 0)
    BugOutLog(1, kBasketWindowRulesSource, __LINE__, "%s::OnButtonSend() bench file of '%s' not written (%d)",
              m_caller.c_str(), basket->GetBasketId().c_str(), error);
  basket->Recalculate();
  const double total = basket->Totals().lastValue;
  // A total that is no number is over any limit.
  if (!std::isfinite(total) || total > m_settings.basketDollarLimit) {
    const std::string money = std::isfinite(total) ? dov::FormatMoney2(total, false) : "?";
    // Decides whether a total over the limit is refused outright or left to the user's answer.
    if (m_settings.disallowAboveLimit) {
      const std::string text =
          fmt::sprintf("Your basket order for $%s exceeds your dollar limit.  Basket not sent.", money);
      BugOutLog(4, kBasketWindowRulesSource, __LINE__, "%s", text.c_str());
      m_window.MessageBox(text, "QEL", kBasketWindowSystemError);
      discard();
      return {};
    }
    const std::string text =
        fmt::sprintf("Your basket order for $%s exceeds your dollar limit.\nDo you still want to send it?", money);
    BugOutLog(4, kBasketWindowRulesSource, __LINE__, "%s", text.c_str());
    if (m_window.MessageBox(text, "QEL", plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes) {
      discard();
      return {};
    }
  }
  const QuickBasketSendResult result = send.Send(*basket, request);
  // An order that was not booked gives the reference back like any refusal, yet the sender's
  // result is still returned. A booked basket keeps its reference.
  if (!result.booked) {
    BugOutLog(4, kBasketWindowRulesSource, __LINE__, "%s::OnButtonSend() Did not send order", m_caller.c_str());
    discard();
  }
  return result;
}

// Blank text is accepted and returned as an empty string, meaning no maximum; nullopt means the
// entry was refused.
std::optional<std::string> BasketWindowRules::CheckMaxShow(int box) {
  const std::string text = TrimmedCopy(m_window.Surface().GetText(box));
  if (text.empty())
    return text;
  const dov::NumberOr<int32_t> show = dov::ReadQuantity32(text, "MaxShow");
  // Unreadable text and numbers below 1 bring the same message, but only the unreadable text is
  // logged, since only it has an error to describe.
  if (!show || *show < 1) {
    if (!show)
      BugOutLog(1, kBasketWindowRulesSource, __LINE__, "%s %s", m_caller.c_str(), show.error().Describe().c_str());
    Refuse("Invalid MaxShow.", box);
    return std::nullopt;
  }
  // Written from the number that was read, so the request carries plain digits and not the text as
  // typed.
  return std::to_string(*show);
}

// Stops at the first refusal, so the request may be partly filled when this returns false and must
// not be sent then.
bool BasketWindowRules::CheckRouteStrategyAndShow(QuickBasketSendRequest &request, const std::string &route,
                                                  const SendBoxes &boxes) {
  request.route = route;
  if (request.route.empty()) {
    Refuse("No route selected.", boxes.route);
    return false;
  }
  const std::optional<std::string> strategy = CheckStrategy(boxes.strategy, request.priceBase);
  if (!strategy)
    return false;
  request.strategy = *strategy;
  const std::optional<std::string> maxShow = CheckMaxShow(boxes.maxShow);
  if (!maxShow)
    return false;
  request.maxShow = *maxShow;
  plat::ControlSurface &s = m_window.Surface();
  // A tick counts only while the box is visible, so one left in a hidden box does not mark the
  // order as located.
  request.located = s.IsVisible(boxes.located) && s.GetCheck(boxes.located) == plat::kBstChecked;
  return true;
}

// ---- the send's boxes and dialogs

void BasketSendPrompts::ShowMessage(const std::string &text) { m_window.MessageBox(text, "QEL", plat::kMbOk); }

void BasketSendPrompts::ShowSystemError(const std::string &text) {
  m_window.MessageBox(text, "QEL", plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
}

bool BasketSendPrompts::AskYesNo(const std::string &text, const std::string &title, bool noByDefault) {
  // With noByDefault the second button is preselected, so Enter answers No.
  const uint32_t kind =
      plat::kMbYesNo | plat::kMbIconQuestion | (noByDefault ? static_cast<uint32_t>(plat::kMbDefButton2) : 0u);
  return m_window.MessageBox(text, title, kind) == plat::kIdYes;
}

bool BasketSendPrompts::AskOkCancelError(const std::string &text, const std::string &title) {
  // Anything but OK counts as a refusal, and the box stays above other windows until it is
  // answered.
  return m_window.MessageBox(text, title, plat::kMbOkCancel | plat::kMbIconError | plat::kMbSystemModal) == plat::kIdOk;
}

MissingPricesResult BasketSendPrompts::RunMissingPricesAlert(const std::string &text, const std::string &title,
                                                             const std::string &choice1, const std::string &choice2,
                                                             const std::string &choice3) {
  return m_dialogs.RunMissingPricesAlert(text, title, choice1, choice2, choice3);
}

LimitEntryResult BasketSendPrompts::RunLimitEntry(const std::string &prompt) { return m_dialogs.RunLimitEntry(prompt); }

bool BasketSendPrompts::ConfirmTransmit(const NewOrderRequest &request) { return m_dialogs.ConfirmTransmit(request); }

} // namespace qel
