#pragma once
// The cell-range question every workbook import asks: where the data lies,
// as a first and a last cell. The link of a streaming quote to two cells asks
// the same dialog for a bid and an ask cell. The dialog checks nothing: the
// callers test both texts and say what they refuse.
#include <string>

#include "platform/ui/kernel/WndModel.h"

namespace qel {

class CExcelRange : public plat::CDialogModel {
public:
  enum : int {
    kIdd = 150,
    kFirstCell = 1663,
    kSecondCell = 1664,
    kFirstCaption = 2970,
    kSecondCaption = 2971,
    kInstruction = 1900,
  };
  static constexpr const char *kInstructionText =
      "Enter the Excel range that contains every field of the items.  For example, if the data starts "
      "in cell A1 and goes to row 35, enter A1 for the start cell and the proper column (the last column with "
      "data) + 35 for the ending cell.";
  static constexpr const char *kBidAskInstruction = "Enter the Bid and the Ask Cell.";

  // bidAsk: the two cells are a bid and an ask cell, not a range's ends.
  CExcelRange(plat::WindowServices &services, bool bidAsk = false);
  static const plat::DialogTemplate &Template();

  // Shown when the dialog opens (the caller may preset them) and read back
  // on OK; Cancel leaves them as they were.
  std::string m_strFirstCell;
  std::string m_strSecondCell;

protected:
  bool OnInitDialog() override;
  void DoDataExchange(plat::DataExchange &dx) override;

private:
  bool m_bidAsk;
};

// Runs the range dialog modally over the owner with the two texts preset;
// true and both texts as typed after OK, false (texts untouched) otherwise.
bool AskExcelRange(plat::WindowServices &services, plat::WindowId owner, std::string &firstCell,
                   std::string &secondCell);

} // namespace qel
