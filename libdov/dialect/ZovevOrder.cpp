// How a text order record shows in test failure messages.
#include <cctype>
#include <ostream>
#include <string>
#include <type_traits>

#include "libdov/dialect/ZovevOrder.h"

namespace dov {

namespace {

// Writes "name=value" pairs separated by commas: texts quoted, characters
// as themselves when printable, links as addresses.
class ZovevOrderWriter {
public:
  explicit ZovevOrderWriter(std::ostream &out) : m_out(out) {}

  // Puts the comma before each pair but the first, so none trails: destination="NYSE",
  // branch="ABC". The value's type picks the Write overload.
  template <class T> void operator()(const char *name, const T &value) {
    m_out << (m_first ? "" : ", ") << name << '=';
    m_first = false;
    Write(value);
  }

private:
  // Quotes inside the text are not escaped; the output is for reading, not for parsing back.
  void Write(const std::string &text) { m_out << '"' << text << '"'; }
  // Preferred over the number template for a bool, which would print 1 or 0.
  void Write(bool value) { m_out << (value ? "true" : "false"); }
  void Write(char letter) {
    // The cast is needed because isprint is undefined for negative values other than EOF. A zero
    // character has no visible form and prints as 0.
    if (std::isprint(static_cast<unsigned char>(letter)))
      m_out << '\'' << letter << '\'';
    else
      m_out << static_cast<int>(letter);
  }
  // Without this overload a pointer would convert to bool and print as true or false.
  void Write(const void *link) {
    if (link)
      m_out << link;
    else
      m_out << "null";
  }
  void Write(const OrderPriceType &price) {
    m_out << "{flags=" << price.flags << ", limit=" << price.limit << ", stop=" << price.stop << '}';
  }
  template <class N>
  requires std::is_arithmetic_v<N>
  void Write(N number) { m_out << +number; }

  std::ostream &m_out;
  bool m_first = true;
};

} // namespace

// GoogleTest finds this function through the namespace of the record's type, so it has to stay in
// dov and outside the unnamed namespace.
void PrintTo(const ZovevOrder &record, std::ostream *out) {
  *out << '{';
  // One writer serves the whole record, since it remembers whether a pair has been written.
  ZovevOrderWriter write(*out);
  // The names are spelled out by hand: a field added to the record needs its own line here, or a
  // failed comparison that differs only in it shows two equal texts.
  write("destination", record.destination);
  write("branch", record.branch);
  write("sequence", record.sequence);
  write("date", record.date);
  write("time", record.time);
  write("exchange", record.exchange);
  write("routing", record.routing);
  write("routing2", record.routing2);
  write("booth", record.booth);
  write("flags", record.flags);
  write("side", record.side);
  write("quantity", record.quantity);
  write("symbol", record.symbol);
  write("maturityDay", record.maturityDay);
  write("maturityMonth", record.maturityMonth);
  write("maturityYear", record.maturityYear);
  write("strike", record.strike);
  // Prints as a nested group, such as priceType={flags=0, limit=25.5, stop=0}.
  write("priceType", record.priceType);
  write("priceText", record.priceText);
  write("sellerDays", record.sellerDays);
  write("tif", record.tif);
  write("capacity", record.capacity);
  write("leaves", record.leaves);
  write("leavesNote", record.leavesNote);
  write("cancelPrice", record.cancelPrice);
  write("cancelStopPrice", record.cancelStopPrice);
  write("changeFlags", record.changeFlags);
  write("changedSide", record.changedSide);
  write("changedQuantity", record.changedQuantity);
  write("changedSymbol", record.changedSymbol);
  write("changedMaturityDay", record.changedMaturityDay);
  write("changedMaturityMonth", record.changedMaturityMonth);
  write("changedMaturityYear", record.changedMaturityYear);
  write("changedStrike", record.changedStrike);
  write("changedPriceType", record.changedPriceType);
  write("changedText", record.changedText);
  write("changedSellerDays", record.changedSellerDays);
  write("changedTif", record.changedTif);
  write("changedCapacity", record.changedCapacity);
  write("changedLeaves", record.changedLeaves);
  write("changedRouting", record.changedRouting);
  write("replacedBranch", record.replacedBranch);
  write("replacedSequence", record.replacedSequence);
  write("replacedDate", record.replacedDate);
  write("tag10028", record.tag10028);
  write("account", record.account);
  write("giveUp", record.giveUp);
  write("targetLocation", record.targetLocation);
  write("customerExtra", record.customerExtra);
  write("symbology", record.symbology);
  write("onBehalfOfCompId", record.onBehalfOfCompId);
  write("onBehalfOfSubId", record.onBehalfOfSubId);
  write("onBehalfOfLocation", record.onBehalfOfLocation);
  write("cmta", record.cmta);
  write("marketMaker", record.marketMaker);
  write("marketMakerId", record.marketMakerId);
  write("flag3", record.flag3);
  *out << '}';
}

} // namespace dov
