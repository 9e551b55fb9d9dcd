#pragma once
// The document's spread collection as the modules that read spreads find it
// (the blotter's rows and logic); null while the document has none.
namespace qel {

class SpreadCollection;

class SpreadCollectionSource {
public:
  virtual ~SpreadCollectionSource() = default;
  virtual SpreadCollection *Spreads() = 0;
};

} // namespace qel
