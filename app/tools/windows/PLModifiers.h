#pragma once
// "Basket P&L Modifiers": the fill-cost modifiers of a basket or a basket
// template, up to six rows of an operation ("Add", "Sub", "Mult", "Div")
// with its amount, a comment and, for "Add" and "Sub", the currency of the
// amount. Applied in order to the basket's fill cost they give the adjusted
// fill cost the basket's profit and loss uses; the dialog shows both in the
// base currency. Only Save changes the caller's list. Modal, on the
// caller's stack. User-interface thread only.
#include <array>
#include <string>
#include <vector>

#include "platform/ui/kernel/DialogTemplate.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class Basket;
class BasketMoneyWindows;
struct FillAdjustment;

// What the modifiers dialog reads of the station.
class PLModifiersView {
public:
  virtual ~PLModifiersView() = default;
  // The document's base currency (empty: US dollars).
  virtual std::string BaseCurrency() const = 0;
  // Units of `to` per unit of `from`; 0 when no rate is known.
  virtual double CurrencyRate(const std::string &from, const std::string &to) = 0;
};

class CPLModifiers : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 145,
    kFillCost = 1595,
    kAdjustedFillCost = 1596,
    kNote = 2614,
    kReset = 1749,
  };
  static constexpr int kRowCount = 6;
  static constexpr int kCommentLength = 7;
  struct RowIds {
    int operation;
    int amount;
    int comment;
    int currency;
  };
  static constexpr std::array<RowIds, kRowCount> kRows = {{
      {1591, 1592, 1593, 2934},
      {1594, 1598, 1600, 2935},
      {1602, 1603, 1604, 2936},
      {1605, 1607, 1609, 2937},
      {1611, 1612, 1614, 2938},
      {1616, 1618, 1620, 2939},
  }};
  // The operation lists' entries, index 0 to 4.
  enum Operation : int { kNone, kAdd, kSub, kMult, kDiv };
  static constexpr const char *kTitle = "Basket P&L Modifiers";
  static constexpr const char *kResetQuestion =
      "Are you sure you want to cancel all\r\nchanges and revert back to the\r\noriginal settings?";
  static constexpr const char *kNotANumber = "Please enter a number.";
  static constexpr const char *kSemicolonInComment = "A comment cannot hold a ';'.";

  // `modifiers` is the basket's or the template's list, replaced on Save;
  // `basket` (may be null: a template's list) gives the fill cost. While the
  // dialog runs it is in `open` (may be null), so a change of the base
  // currency reaches it.
  CPLModifiers(plat::WindowServices &services, PLModifiersView &view, std::vector<FillAdjustment> &modifiers,
               const Basket *basket, BasketMoneyWindows *open = nullptr);
  ~CPLModifiers() override;
  static const plat::DialogTemplate &Template();

  // Stores the currency, writes the note and shows both amounts in it.
  void FormatCurrencyNote(const std::string &currency);
  // The rows from the caller's list, as at opening.
  void LoadRows();
  // The adjusted fill cost from the rows; the amounts shown again.
  void Recalculate();
  // One row applied to the running amount (US dollars): `operation` is the
  // entry of an operation list, `currencyIndex` that of a currency list (-1
  // for none: the base currency). A "Div" by 0 and an unknown rate change
  // nothing.
  double ApplyModifier(double running, double amount, int operation, int currencyIndex) const;

  // "Add" 'A', "Sub" 'S', "Mult" 'M', "Div" 'D', "None" 'N', letter case
  // aside; 0 for any other name. And back: empty for any other letter.
  static char OperationLetter(const std::string &name);
  static std::string OperationName(char letter);

  double FillCost() const { return m_fillCost; }
  double AdjustedFillCost() const { return m_adjustedFillCost; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnDestroy() override;

private:
  friend class BasketMoneyWindows;
  void OnOperationChange(int row);
  void OnReset();
  // The row's amount; false (logged) when its text is no number.
  bool ReadAmount(int row, double &amount) const;
  // Amounts as shown: base-currency whole numbers, negatives in parentheses.
  std::string DisplayText(double usd) const;
  std::string EffectiveCurrency() const;
  // ApplyModifier with the currency's text (empty: the base currency).
  double Apply(double running, double amount, int operation, const std::string &currency) const;
  void LetGo();

  PLModifiersView &m_view;
  std::vector<FillAdjustment> &m_modifiers;
  const Basket *m_basket;
  BasketMoneyWindows *m_open;
  double m_fillCost = 0;
  double m_adjustedFillCost = 0;
  std::string m_currency; // the note's; empty until the dialog opens
  bool m_loading = false;
};

} // namespace qel
