#pragma once
// The market indexes the quote windows offer by name: fixed tables of index
// symbol and description, each ordered by the symbol's bytes (the order of
// the menus and lists built from them). Every description ends with a symbol
// in parentheses, which is the row's own except in a few rows. This is the
// one copy: the securities' index tests and the quote watches' menus and
// lists all read these tables.
#include <array>
#include <span>
#include <string>
#include <string_view>

namespace qel {

struct IndexName {
  std::string_view symbol;
  std::string_view description;
};

extern const std::array<IndexName, 14> NasdaqIndexNames;
extern const std::array<IndexName, 25> IseIndexNames;
extern const std::array<IndexName, 195> CboeIndexNames;
// Kept for the index tests and the description order; no index is listed
// here.
extern const std::span<const IndexName> AmexNysePhlxIndexNames;

// The tables that hold a symbol, exactly and case-sensitively, as bits: one
// search answers for all three.
enum IndexTableBit : unsigned { kNasdaqIndexTable = 1, kIseIndexTable = 2, kCboeIndexTable = 4 };
unsigned IndexTablesHolding(std::string_view symbol);

// Exact, case-sensitive membership.
bool IsInIndexTable(std::span<const IndexName> table, std::string_view symbol);
// The description from the first table that holds the symbol, in the order
// CBOE, NASDAQ, AMEX/NYSE/PHLX, ISE; empty when none does.
std::string GetIndexDescription(std::string_view symbol);

} // namespace qel
