#pragma once
// The "<Cross" element both ways: the new-cross and cancel elements the
// station writes (byte for byte as the router reads them) and the reading of
// an inbound element. Values go into the element raw, so a value that could
// end an attribute or open a tag ('"', '<', '>') or a control character is
// refused (logged, nothing written); '&' stays as it is.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qel {

// The fields of a new cross as every sender hands them over.
struct NewCrossFields {
  int32_t quantity = 0;
  std::string priceText{}; // "MKT" or the price as entered
  std::string buyBranch{};
  std::string sellBranch{};
  std::string buyCustomer{};
  std::string sellCustomer{};
  std::string trader{};
  std::string station{};
  std::string group{};
  std::string timeInForce{};
  std::string symbol{};
  // Option crosses carry their cross type ("XTy"); stock crosses none.
  std::optional<int32_t> crossType{};
};

// The cancel of a cross: the cross's branch, station and group.
struct CrossCancelFields {
  std::string branch{};
  std::string station{};
  std::string group{};
};

// A written element, or the name of the field that was refused.
struct CrossElementText {
  std::string text{};
  std::string refusedField{}; // empty when written

  bool Ok() const { return refusedField.empty(); }
};

// Whether a value may travel inside an element attribute.
bool IsCrossElementValue(std::string_view value);

// The new-cross element (type 'X'), with "XTy" when the fields carry a cross
// type, and the trailing letter x.
CrossElementText WriteNewCrossElement(const NewCrossFields &fields);
// The cancel element (type 'X'): MTy "X" with branch, station and group.
CrossElementText WriteCancelCrossElement(const CrossCancelFields &fields);

// What the model reads of an inbound element; the other attributes are
// ignored.
struct InboundCross {
  char type = 0; // 'N' new, 'X' cancel
  std::string station{};
  std::string group{};
  std::optional<int32_t> quantity{};
  std::optional<std::string> priceText{};
  std::optional<std::string> timeInForce{};
};

// Nullopt when the text is not a "<Cross" element the model takes: it does
// not parse, lacks MTy, Sta or Grp (or holds them empty), or its MTy begins
// with neither 'N' nor 'X'. A quantity that is not a whole number in range is
// logged and left out; the rest of the element is still taken, so the legs it
// carries are not lost.
std::optional<InboundCross> ReadCrossElement(std::string_view text);

} // namespace qel
