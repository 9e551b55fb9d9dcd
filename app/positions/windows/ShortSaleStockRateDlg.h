#pragma once
// "Stock Rates for Short Sales": the table of short-sale stock rates, one
// annual rate in percent per stock, that option analytics use as the
// stock's carry rate in place of the shortest interest rate. The rows are
// edited where they stand; Apply (and OK) replaces the station's table with
// the list and saves it in the settings file. Modal, one at a time.
#include <string>

#include "app/ui/controls/EmbedCtrlsListCtrl.h"
#include "platform/ui/kernel/WndModel.h"

namespace qel {

class COptionPositions;
class OptionInputsStation;

class CShortSaleStockRateDlg : public plat::CDialogModel {
public:
  enum : int { kIdd = 412, kList = 3473, kAdd = 1318, kRemove = 1261, kApply = 3564 };
  enum : int { kColSymbol = 0, kColRate = 1 };
  static constexpr const char *kTitle = "Stock Rates for Short Sales";
  static constexpr const char *kLayout = "StockRatesList";
  static constexpr const char *kDuplicateText = "You cannot enter the same symbol more than once";

  CShortSaleStockRateDlg(plat::WindowServices &services, COptionPositions &store, OptionInputsStation &station);
  static const plat::DialogTemplate &Template();

  // The rate as the list shows it: "_" for 0, else two decimals (rounded
  // half away from zero) with thousands separators.
  static std::string FormatStockRate(double rate);

  // Add, Remove and Apply.
  void AddRow();
  void RemoveSelected();
  // Replaces the station's rates with the list and writes the settings
  // line; false (the user told) when a rate cell holds no number.
  bool Apply();

  CEmbedCtrlsListCtrl &List() { return m_list; }

protected:
  bool OnInitDialog() override;
  void OnOK() override;

private:
  void OnEditBegin(int item, int column);
  void OnEditEnd(int item, int column, const std::string &text);
  void OnSymbolEdited(int item, const std::string &text);
  int FindOtherRow(const std::string &symbol, int except) const;

  COptionPositions &m_store;
  OptionInputsStation &m_station;
  CEmbedCtrlsListCtrl m_list;
  // The symbol, and the cell's text, of the row being edited.
  std::string m_editSymbol;
  std::string m_editText;
};

} // namespace qel
