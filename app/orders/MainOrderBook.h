#pragma once
// Every order of the order router, for the modules that look orders up or
// walk them (allocations, parent orders, conditional orders' floating
// orders, the spreadsheet server, the execution export).
namespace qel {

class DotOrderCollectionImpl;

class MainOrderBook {
public:
  virtual ~MainOrderBook() = default;
  virtual DotOrderCollectionImpl &MainOrders() = 0;
};

} // namespace qel
