#pragma once
// The document's pairs engine (templates and the day's pairs) for those
// who read it apart from the pairs' module: the blotter's rows and actions,
// the list commands, the spreadsheet server. Null before the pairs' start-up
// steps make it and after their close.
namespace qel {

class DocumentPairs;

class PairEngineSource {
public:
  virtual ~PairEngineSource() = default;
  virtual DocumentPairs *Engine() = 0;
};

} // namespace qel
