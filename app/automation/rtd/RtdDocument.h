#pragma once
// What the spreadsheet server needs of the document: its securities, the
// day's orders, the customer positions and the pairs. The document
// implements it; each answer may be null while that part is not made yet.
namespace qel {
class ArbCollection;
class CustomerPositionCollection;
class DotOrderCollection;
class Securities;
} // namespace qel

namespace qel::rtd {

class RtdDocument {
public:
  virtual ~RtdDocument() = default;
  // In creation order (the main list).
  virtual Securities *GetSecurities() = 0;
  virtual DotOrderCollection *GetOrders() = 0;
  virtual CustomerPositionCollection *GetPositions() = 0;
  virtual ArbCollection *GetArbs() = 0;
};

} // namespace qel::rtd
