#pragma once
// What the document's spreadsheet server shares with every feed and tree:
// the current manager (null before the document made it and after it is
// gone), the feed that came before any manager, the topic kinds and the
// "ReturnZeros" switch. The document's RTD module owns it; feeds and roots
// hold it by reference.
#include "app/automation/rtd/RtdTopicKinds.h"

namespace qel::rtd {

class CExcelFeed;
class ExcelRtdManager;

struct ExcelRtdHost {
  ExcelRtdManager *manager = nullptr;
  // A feed made while no manager existed; the manager adopts it when made.
  CExcelFeed *pendingFeed = nullptr;
  RtdTopicKinds kinds;
  // Setting "RTD" / "ReturnZeros": while false a number 0 goes out as an
  // empty text.
  bool returnZeros = false;
};

} // namespace qel::rtd
