#pragma once
// Where a currency pair's dealer quote sits in its sub-quote record of the
// generation-4 feed: the sub-quote's name is the dealer's, its fields the
// offer, the bid, the value date (yyyymmdd), the two quote times (HHMMSS or
// HHMMSSmmm) and the dealer's quote id. Every field is one the currency
// subscription's interest bits carry.
namespace qel::tarv4dealer {

inline constexpr int kOffer = 3;
inline constexpr int kBid = 4;
inline constexpr int kOfferTime = 6;
inline constexpr int kValueDate = 11;
inline constexpr int kBidTime = 12;
inline constexpr int kQuoteId = 16;

} // namespace qel::tarv4dealer
