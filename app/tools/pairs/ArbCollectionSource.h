#pragma once
// The day's pairs for those who read them apart from the pairs' module (the
// spreadsheet server). Null before the start-up step "Arbs" makes the
// collection and after its close.
namespace qel {

class ArbCollection;

class ArbCollectionSource {
public:
  virtual ~ArbCollectionSource() = default;
  virtual ArbCollection *Arbs() = 0;
};

} // namespace qel
