/*
 * Turns one customer option position into two linked orders, one for the underlying shares and one
 * that closes the contracts. OnInitDialog fills the controls and settles whether the branch can be
 * edited. OnExercise has BuildExerciseOrders check the input and fill both requests, asks the user
 * if the station wants that, tests the New York time and sends the stock order before the option
 * order. m_exerciseId links the two and is set before FillCommon copies it into each. A refusal or
 * failed send leaves the dialog open.
 */
#include "app/positions/windows/OptionExerciseDlg.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <utility>

#include <fmt/printf.h>

#include "app/foundation/LetterCodes.h"
#include "app/foundation/NewOrderRequest.h"
#include "app/foundation/OptionUtil.h"
#include "app/foundation/TextUtil.h"
#include "app/positions/windows/OptionExerciseViews.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"
#include "platform/ui/controls/DrawList.h"
#include "platform/ui/kernel/Prompt.h"

namespace qel {
namespace {

constexpr const char *kOptionExerciseDlgSource = "OptionExerciseDlg.cpp";
constexpr const char *kOptionExerciseDlgCaption = "QEL";
// Shares of the underlying per contract.
constexpr int32_t kOptionExerciseDlgShares = 100;

bool OptionExerciseDlgHas(const std::string &text, const char *word) { return text.find(word) != std::string::npos; }

} // namespace

COptionExerciseDlg::COptionExerciseDlg(plat::WindowServices &services, OptionExerciseRoles roles, std::string account,
                                       std::string optionSymbol, int32_t maxContracts)
    : CDialogModel(services, Template()), m_roles(roles), m_quantity(services), m_quantitySpin(services),
      m_strCustomer(std::move(account)), m_strOptionSymbol(std::move(optionSymbol)), m_nMaxContracts(maxContracts) {
  m_quantity.Attach(*this, kQuantity);
  m_quantitySpin.Attach(*this, kQuantitySpin);
  OnCommand(kExercise, [this] { OnExercise(); });
}

int COptionExerciseDlg::Box(const std::string &text, uint32_t kind) {
  return MessageBox(text, kOptionExerciseDlgCaption, kind);
}

bool COptionExerciseDlg::OnInitDialog() {
  CDialogModel::OnInitDialog();
  plat::ControlSurface &s = Surface();
  s.SetFont(kQuantity, plat::FontSpec{.face = "MS Sans Serif", .height = plat::PointFontPixels(90)});
  const plat::FontSpec statics{.face = "Arial", .height = plat::PointFontPixels(100), .bold = true};
  s.SetFont(kSeries, statics);
  s.SetFont(kAccount, statics);
  // Contracts, stepping by ten.
  m_quantity.SetMode(2);
  m_quantity.m_dStep = 10;
  m_quantity.SetValue(0);
  s.SetSel(kQuantity, 0, -1);
  s.SetFocus(kQuantity);
  // The range bounds only the spin's steps; a typed number can be higher, so BuildExerciseOrders
  // compares it with m_nMaxContracts.
  m_quantitySpin.SetRange(0, m_nMaxContracts);
  s.SetText(kAccount, m_strCustomer);
  s.SetText(kSeries, m_strOptionSymbol);
  // An empty account asks about every account at once. The answer is kept, so ReadBranch later
  // follows what the user was shown.
  m_branchShown = m_roles.station.CanTradeAccount("");
  s.Show(kBranchLabel, m_branchShown);
  s.Show(kBranch, m_branchShown);
  if (m_branchShown)
    s.SetText(kBranch, m_roles.station.GetBranch());
  s.Enable(kExercise, !m_roles.station.NoOptionsTrader());
  // False tells the dialog framework to keep the focus set above on the quantity.
  return false;
}

// Takes the next id starting with E, skipping those the sender reports as used, and registers it
// at once so that a later call passes over it. It stays taken when the exercise is refused or
// declined afterwards.
std::string COptionExerciseDlg::MakeExerciseID() {
  std::string id = NextDailyLetterId(
      kSettingsSection, 'E',
      [this](const std::string &candidate) { return m_roles.sender.IsExerciseIdUsed(candidate); },
      "COptionExerciseDlg::MakeExerciseID", kFourLetterDailyIds);
  if (id.empty()) {
    BugOutLog(1, kOptionExerciseDlgSource, __LINE__, "COptionExerciseDlg::MakeExerciseID() no exercise id is free");
    return id;
  }
  m_roles.sender.AddExerciseId(id);
  return id;
}

std::string COptionExerciseDlg::CutoffText() {
  // Blanks alone count as no number, and the blank after the number goes with it, so the sentence
  // closes up as "Please call for assistance."
  const std::string phone = TrimmedCopy(m_roles.station.SupportPhone());
  return "No exercises permitted through QEL after cutoff. Please call " + (phone.empty() ? "" : phone + " ") +
         "for assistance.";
}

// The date picks the limit: 16:00 on the expiry day, 16:45 before it, and after it nothing is
// refused here. The time given must already be New York time.
bool COptionExerciseDlg::IsPastCutoff(const plat::SystemTime &now, int expiryYear, int expiryMonth, int expiryDay) {
  // An expiry of month and year alone is the month's standard one.
  if (expiryDay == 0 && expiryMonth >= 1 && expiryMonth <= 12)
    expiryDay = GetMonthlyOptionExpirationDay(expiryMonth, expiryYear);
  // Zero-padded year, month and day make text order equal date order: 20181205 sorts before
  // 20181221.
  const std::string expiry = fmt::sprintf("%04d%02d%02d", expiryYear, expiryMonth, expiryDay);
  const std::string today = fmt::sprintf("%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
  if (expiry == today)
    return now.wHour >= 16;
  if (expiry < today)
    return false;
  // In minutes of the day the limit is 1005, so 16:44 (1004) passes and 16:45 is refused.
  return now.wHour * 60 + now.wMinute >= 16 * 60 + 45;
}

// Gives the station's own branch when the branch controls are hidden, otherwise the typed one once
// it has passed the checks.
bool COptionExerciseDlg::ReadBranch(std::string &branch) {
  branch = m_roles.station.GetBranch();
  if (!m_branchShown)
    return true;
  plat::ControlSurface &s = Surface();
  const std::string typed = TrimmedCopy(s.GetText(kBranch));
  if (typed.empty()) {
    Box(kNoBranchText, plat::kMbOk);
    s.SetFocus(kBranch);
    return false;
  }
  if (typed.size() > 4) {
    Box(kBranchLengthText, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return false;
  }
  for (const char c : typed) {
    // isalnum is undefined for negative values other than EOF, which a plain char can hold, hence
    // the cast.
    if (!std::isalnum(static_cast<unsigned char>(c))) {
      Box(kBadBranchText, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
      return false;
    }
  }
  branch = typed;
  s.SetText(kBranch, branch);
  return true;
}

// Sets the fields both orders share. m_exerciseId must be set already, since it becomes the ping
// id that ties the two together.
void COptionExerciseDlg::FillCommon(NewOrderRequest &request, const std::string &branch) {
  request.SetPriceText("EXCZ");
  request.SetRoute("EXCZ");
  request.SetTrader(m_roles.station.TraderId());
  request.SetTimeInForce("DAY");
  request.SetPingID(m_exerciseId);
  request.SetStation(m_roles.station.StationId());
  request.SetBranch(branch);
  request.SetCustomer(m_strCustomer);
  request.SetDeliverTo(m_roles.station.FindOrAddKtwCustomer(m_strCustomer).deliverTo);
}

// Needs optionOrder after ParseOptionSymbolText, because the strike and the call or put flag are
// read from it. What cannot be judged passes: no strike, no price, neither flag.
bool COptionExerciseDlg::InTheMoney(const NewOrderRequest &optionOrder, const std::string &underlying) {
  const double strike = optionOrder.GetStrike();
  if (m_roles.station.IsHouseDeskBranch() || !(strike > 0))
    return true;
  const double price = m_roles.market.CurrentPrice(underlying);
  if (price == 0)
    return true;
  const double value = m_roles.market.RootStockValue(optionOrder.GetSymbol(), m_strCustomer);
  // A root value of 2 turns a price of 75 into 150, which a 150 call then meets; no known value
  // counts as 1.
  const double adjusted = price * (value > 0 ? value : 1);
  // Equality passes: a 150 call is refused at 149.99 and allowed at 150.
  if (optionOrder.HasFlag(kReqCall))
    return !(strike > adjusted);
  if (optionOrder.HasFlag(kReqPut))
    return !(adjusted > strike);
  return true;
}

// Stops at the first refusal, by which time either request may be partly filled; both are ready to
// send only on true.
bool COptionExerciseDlg::BuildExerciseOrders(NewOrderRequest &stockOrder, NewOrderRequest &optionOrder) {
  // 1. The quantity: no lower bound, only the position's.
  const double typed = std::trunc(m_quantity.GetValue());
  // The fraction is cut first, so 5.9 counts as 5. A maximum of -1 refuses even 0.
  if (typed > m_nMaxContracts) {
    Box(kTooManyText, plat::kMbOk);
    Surface().SetFocus(kQuantity);
    return false;
  }
  // The stock order counts shares: a count of contracts whose shares would
  // not fit the order's quantity is refused, never wrapped.
  constexpr double kMostContracts = std::numeric_limits<int32_t>::max() / kOptionExerciseDlgShares;
  // Whole division gives 21474836, whose shares come to 2147483600 and fit in int32_t; one
  // contract more would not.
  if (typed > kMostContracts || typed < -kMostContracts) {
    BugOutLog(1, kOptionExerciseDlgSource, __LINE__, "COptionExerciseDlg::BuildExerciseOrders() %.0f contracts of %s",
              typed, m_strOptionSymbol.c_str());
    Box(kTooLargeText, plat::kMbOk);
    Surface().SetFocus(kQuantity);
    return false;
  }
  const auto contracts = static_cast<int32_t>(typed);
  // 2. The branch.
  std::string branch;
  if (!ReadBranch(branch))
    return false;
  // 3. The exercise id.
  m_exerciseId = MakeExerciseID();
  // The id comes after the quantity and branch checks, so a refusal there uses none up.
  if (m_exerciseId.empty()) {
    Box(kNoIdText, plat::kMbOk | plat::kMbIconError);
    return false;
  }
  // 4. The stock side: shares bought for a call, sold for a put.
  std::string side;
  // Symbols have blanks or underscores between their parts, as in "IBM PUT 18JAN19 150". Matching
  // the separators too keeps a root that merely contains the word from choosing the side.
  if (OptionExerciseDlgHas(m_strOptionSymbol, " CALL ") || OptionExerciseDlgHas(m_strOptionSymbol, "_CALL_"))
    side = "BUY";
  else if (OptionExerciseDlgHas(m_strOptionSymbol, " PUT ") || OptionExerciseDlgHas(m_strOptionSymbol, "_PUT_"))
    side = "SL";
  if (side.empty()) {
    Box(kNoInstructionText, plat::kMbOk);
    return false;
  }
  // 5. The stock order.
  const std::string underlying = m_roles.market.UnderlyingSymbol(m_strOptionSymbol, m_strCustomer);
  if (underlying.empty()) {
    Box(kNoUnderlyingText, plat::kMbOk);
    return false;
  }
  const ExerciseCustomer customer = m_roles.station.FindOrAddKtwCustomer(m_strCustomer);
  stockOrder.SetSideText(side);
  stockOrder.SetQuantity(contracts * kOptionExerciseDlgShares);
  stockOrder.SetSymbol(underlying);
  FillCommon(stockOrder, branch);
  stockOrder.SetCapacity(customer.capacity);
  // 8-10. The option order closes the contracts.
  optionOrder.SetSideText("SL");
  optionOrder.SetQuantity(contracts);
  // Both orders go or neither: an option order without its series would be
  // refused after the stock order left.
  if (!ParseOptionSymbolText(m_strOptionSymbol, &optionOrder)) {
    Box(kNoSeriesText, plat::kMbOk);
    return false;
  }
  optionOrder.SetOpenClose('C');
  FillCommon(optionOrder, branch);
  // 'P' sets the firm flag alone; 'A' gives customer, 'W' and '*' customer plus the BD marker.
  if (customer.capacity == 'P') {
    optionOrder.SetFlag(kReqFirm, 1);
  } else {
    optionOrder.SetFlag(kReqCustomer, 1);
    if (customer.capacity == 'W' || customer.capacity == '*')
      optionOrder.SetFlag(kReqBDMarker, 1);
  }
  // 11. The expiry day travels in the free text.
  if (optionOrder.GetMaturityDay() != 0)
    optionOrder.SetOtherItems(TrimmedCopy(optionOrder.GetOtherItems()) +
                              fmt::sprintf(" OD-%i", optionOrder.GetMaturityDay()));
  // 12-13. Out of the money: the desk exercises it by telephone.
  if (!InTheMoney(optionOrder, underlying)) {
    Box(kOutOfTheMoneyText, plat::kMbOk);
    m_roles.sender.SendNotice(ExerciseNotice{.text = kOutOfTheMoneyText,
                                             .branch = branch,
                                             .station = m_roles.station.StationId(),
                                             .account = optionOrder.GetCustomer(),
                                             .symbol = m_strOptionSymbol,
                                             .priceText = optionOrder.GetPriceText()});
    return false;
  }
  return true;
}

void COptionExerciseDlg::OnExercise() {
  NewOrderRequest stockOrder;
  NewOrderRequest optionOrder;
  if (!BuildExerciseOrders(stockOrder, optionOrder))
    return;
  if (m_roles.station.ConfirmOrderTransmit()) {
    const std::string question = "Exercise " + dov::FormatWholeNumber(optionOrder.GetQuantity(), true) +
                                 " contracts of " + m_strOptionSymbol + "\nExercise ID " + m_exerciseId +
                                 "\n\nDo you wish to continue?";
    if (Box(question, plat::kMbYesNo | plat::kMbIconQuestion) != plat::kIdYes)
      return;
  }
  // The series holds a two-digit year: 19 becomes 2019.
  const int year = 2000 + optionOrder.GetMaturityYear();
  // The clock is read after the question, so time spent on the answer counts.
  if (IsPastCutoff(m_roles.station.NewYorkNow(), year, optionOrder.GetMaturityMonth(), optionOrder.GetMaturityDay())) {
    Box(CutoffText(), plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  if (!m_roles.sender.SendNewOrder(stockOrder)) {
    Box(kStockSendText, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  if (!m_roles.sender.SendNewOrder(optionOrder)) {
    // The stock order stands on its own now: the desk has to hear of it.
    const std::string text = fmt::sprintf(
        "Option exercise %s: the stock order %s %d %s was sent, the option order %s was NOT SENT.", m_exerciseId,
        stockOrder.GetSideText(), stockOrder.GetQuantity(), stockOrder.GetSymbol(), m_strOptionSymbol);
    BugOutLog(4, kOptionExerciseDlgSource, __LINE__, "COptionExerciseDlg::OnExercise() %s", text.c_str());
    m_roles.sender.SendNotice(ExerciseNotice{.text = text,
                                             .branch = stockOrder.GetBranch(),
                                             .station = m_roles.station.StationId(),
                                             .account = m_strCustomer,
                                             .symbol = stockOrder.GetSymbol(),
                                             .priceText = "EXCZ"});
    Box(kOptionSendText, plat::kMbOk | plat::kMbIconError | plat::kMbSystemModal);
    return;
  }
  EndDialog(plat::kIdOk);
}

} // namespace qel
