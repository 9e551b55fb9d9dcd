#pragma once
// The link of a streaming basket quote to two cells of a workbook open in a
// running spreadsheet program: its bid cell and its ask cell. The station
// drives no spreadsheet program on this platform, so a link is never made:
// Init checks its texts and answers false, and the quote's owner says "Link
// to Excel File failed.". The values read 0 while not linked.
#include <string>

namespace qel {

class CQelExcel_Interface {
public:
  CQelExcel_Interface() = default;
  ~CQelExcel_Interface() { Reset(); }
  CQelExcel_Interface(const CQelExcel_Interface &) = delete;
  CQelExcel_Interface &operator=(const CQelExcel_Interface &) = delete;

  // Links to the workbook's first worksheet; false (nothing linked) when a
  // text is empty or no spreadsheet program can be reached.
  bool Init(const std::string &workbook, const std::string &bidCell, const std::string &askCell);
  // Forgets the program; values 0, not linked.
  void Reset();

  bool IsLinked() const { return m_linked; }
  double GetBidValue() const { return m_bid; }
  double GetAskValue() const { return m_ask; }

private:
  double m_bid = 0;
  double m_ask = 0;
  bool m_linked = false;
};

} // namespace qel
