#pragma once
// The record through which every order sender describes a new order before
// it becomes an order message. Its layout is a file format: a hot-key
// template is one request stored byte for byte in the settings file, so the
// fields keep their offsets, widths and zero padding (checked at compile
// time in NewOrderRequest.cpp).
//
// Text setters keep at most width - 1 characters and always terminate.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/foundation/RouterSafeText.h"

namespace dov {
struct ZovevOrder;
}

namespace qel {

// Flag word bits.
enum NewOrderRequestFlag : uint32_t {
  kReqMarket = 0x1,
  kReqMarketOnClose = 0x2,
  kReqAtTheOpen = 0x4,
  kReqOB = 0x8,
  kReqWOW = 0x10,
  kReqLimitOnClose = 0x20,
  kReqCAB = 0x40,
  kReqSpread = 0x80,
  kReqEXCZ = 0x100,
  kReqPriceFlags = 0x1FF,
  kReqMark3 = 0x200,
  kReqCancelMarker = 0x800,
  kReqAllOrNone = 0x2000,
  kReqDoNotReduce = 0x4000,
  kReqDoNotIncrease = 0x8000,
  kReqCashSettlement = 0x10000,
  kReqNextDaySettlement = 0x20000,
  kReqTryToStop = 0x40000,
  kReqFirm = 0x80000,
  kReqCustomer = 0x100000,
  kReqNonMember = 0x200000,
  kReqPrincipal = 0x400000,
  kReqCovered = 0x800000,
  kReqUncovered = 0x1000000,
  kReqBDMarker = 0x2000000,
  kReqPut = 0x4000000,
  kReqCall = 0x8000000,
  kReqNotHeld = 0x10000000,
  kReqSecondPriceMarket = 0x20000000,
  kReqCashCloseEtf = 0x40000000,
};

// The fixed layout, offsets in the comments. Plain data: cleared with one
// fill and copied as bytes.
struct NewOrderRequestFields {
  char deliverTo[4];        // 0
  char branch[8];           // 4
  int32_t sequence;         // 12
  char primaryExchange[4];  // 16
  char routingCode[8];      // 20
  char boothMessage[32];    // 28
  char boothId[8];          // 60
  char side[24];            // 68
  int32_t quantity;         // 92
  char symbol[64];          // 96
  double limitPrice;        // 160
  double stopPrice;         // 168
  char timeInForce[4];      // 176
  char capacity;            // 180
  char customer[22];        // 181
  char trader[8];           // 203
  char basketId[4];         // 211
  char childOrderText[20];  // 215
  char route[12];           // 235
  char fourDigitCode[8];    // 247
  char priceText[32];       // 255
  char priceBase;           // 287
  int32_t centsOffset;      // 288
  uint8_t pad292[4];        // 292
  double percentOffset;     // 296
  uint8_t stopFlag;         // 304
  uint8_t wMark;            // 305
  uint8_t pad306[6];        // 306
  double secondLimitPrice;  // 312
  double secondStopPrice;   // 320
  int32_t maturityDay;      // 328
  int32_t maturityMonth;    // 332
  int32_t maturityYear;     // 336
  char execBroker[8];       // 340
  int32_t leavesQuantity;   // 348
  char leavesWord[12];      // 352
  char originalBranch[8];   // 364
  int32_t originalSequence; // 372
  int32_t number10028;      // 376
  int32_t originalDate;     // 380
  int32_t sellerDays;       // 384
  uint8_t pad388[4];        // 388
  double strike;            // 392
  char openClose;           // 400
  char customerExtra[128];  // 401
  char reserved[96];        // 529
  char itemA[16];           // 625
  char itemC[20];           // 641
  char itemD[12];           // 661
  uint8_t pad673[3];        // 673
  int32_t itemE;            // 676
  int32_t itemF;            // 680
  char itemG[8];            // 684
  char itemI[16];           // 692
  char itemM[8];            // 708
  char itemMQ[8];           // 716
  char itemO[4];            // 724
  char itemR[16];           // 728
  char itemP[16];           // 744
  char station[8];          // 760
  char itemT[16];           // 768
  int32_t itemV;            // 784
  char itemW[16];           // 788
  char itemX[16];           // 804
  char itemY[20];           // 820
  uint8_t aMark;            // 840
  uint8_t noRouteAway;      // 841
  uint8_t cMark;            // 842
  uint8_t pad843;           // 843
  int32_t cmta;             // 844
  char mmText[8];           // 848
  char itemIS[13];          // 856
  uint8_t pad869[3];        // 869
  int32_t itemSD;           // 872
  int32_t itemFQ;           // 876
  char itemSI[4];           // 880
  char itemCN[22];          // 884
  char otherItems[96];      // 906
  uint8_t pad1002[2];       // 1002
  uint32_t flags;           // 1004
  char itemN[2];            // 1008
  char itemU[64];           // 1010
  uint8_t pad1074[6];       // 1074
  // The text member's place in a stored image. Its value lives in
  // NewOrderRequest::m_textMember; these bytes are always zero here and are
  // never read back as anything.
  uint8_t textMemberSlot[32]; // 1080
  char code10001[8];          // 1112
};

class CurrencyHost;
class DotOrder;

// What a conversion takes of the logged-on user, handed in by the caller.
struct RequestSender {
  std::string traderId{};
  // The station a request without one is written with.
  std::string station{};
  // The user's current branch, and every branch that counts as the user's.
  std::string branch{};
  std::vector<std::string> branches{};
};

// Security types of a request (GetSecurityType).
inline constexpr int kRequestStock = 1;
inline constexpr int kRequestOption = 2;
inline constexpr int kRequestCurrencyPair = 5;

class NewOrderRequest {
public:
  static constexpr size_t kImageSize = 1120;
  using Image = std::array<uint8_t, kImageSize>;

  NewOrderRequest();
  NewOrderRequest(const NewOrderRequest &) = default;
  NewOrderRequest &operator=(const NewOrderRequest &) = default;

  // All fields zero, the text member empty.
  void Clear();

  // The stored form; the text member's bytes are written as zero.
  Image ToImage() const;
  // Loads a stored form; the text member comes back empty. False (and the
  // request cleared) when the size is not the record's.
  bool FromImage(const uint8_t *data, size_t size);

  const NewOrderRequestFields &Fields() const { return m_f; }

  // --- Identity, instrument and side.
  void SetDeliverTo(const std::string &text);
  void SetBranch(const std::string &branch);
  std::string GetBranch() const;
  void SetSequence(int32_t sequence) { m_f.sequence = sequence; }
  void SetSymbol(const std::string &symbol);
  std::string GetSymbol() const;
  void SetSideText(const std::string &side);
  std::string GetSideText() const;
  void SetQuantity(int32_t quantity) { m_f.quantity = quantity; }
  int32_t GetQuantity() const { return m_f.quantity; }
  // Copies at most 3 characters; the at-the-open flag follows whether the
  // stored word is exactly "OPG".
  void SetTimeInForce(const std::string &tif);
  std::string GetTimeInForce() const;
  void SetCapacity(char letter) { m_f.capacity = letter; }
  char GetCapacity() const { return m_f.capacity; }
  void SetCustomer(const std::string &customer);
  std::string GetCustomer() const;
  void SetTrader(const std::string &trader);
  void SetBasketID(const std::string &id);

  // --- Destination.
  void SetRoute(const std::string &route);
  std::string GetRoute() const;
  void SetPrimaryExchange(const std::string &text);
  void SetRoutingID(const std::string &text);
  void SetBoothID(const std::string &text);
  // Free text for the booth: refused (false, nothing changed, a log line)
  // when it could not travel in a router message as it is.
  bool SetBoothMessage(const std::string &text);
  std::string GetBoothMessage() const;
  void SetExecBroker(const std::string &text);

  // --- The order a request replaces, and its price (the second leg of an
  // option replacement).
  void SetOriginalBranch(const std::string &branch);
  void SetOriginalSequence(int32_t sequence) { m_f.originalSequence = sequence; }
  void SetOriginalDate(int32_t date) { m_f.originalDate = date; }
  // A non-zero price clears the second-price market flag.
  void SetSecondLimitPrice(double price);
  void SetSecondStopPrice(double price);
  // Setting the flag zeroes both second prices.
  void SetSecondPriceMarket(int on);
  // All of the above at once: the replaced order's key and its price (the
  // second-price market flag with zero prices for a market order).
  void SetReplacedOrder(const std::string &branch, int32_t sequence, int32_t date, bool market, double limit);
  // Written only by the parent-order manager for a child order.
  void SetChildOrderText(const std::string &text);

  // --- Settlement and execution instructions. Only the low byte of a truth
  // value counts.
  void SetCashSettlement(int on) { SetFlag(kReqCashSettlement, on); }
  void SetNextDaySettlement(int on) { SetFlag(kReqNextDaySettlement, on); }
  void SetSellerDays(int32_t days) { m_f.sellerDays = days; }
  void SetMark3(int on) { SetFlag(kReqMark3, on); }
  void SetAllOrNone(int on) { SetFlag(kReqAllOrNone, on); }
  void SetDoNotReduce(int on) { SetFlag(kReqDoNotReduce, on); }
  void SetDoNotIncrease(int on) { SetFlag(kReqDoNotIncrease, on); }
  void SetTryToStop(int on) { SetFlag(kReqTryToStop, on); }
  void SetNotHeld(int on) { SetFlag(kReqNotHeld, on); }
  void SetCashCloseEtf(int on) { SetFlag(kReqCashCloseEtf, on); }

  // --- Customer-extra items. The text items a trader can type are refused
  // (false, nothing changed, a log line) when IsRouterSafeItem says no.
  void SetStation(const std::string &station);
  std::string GetStation() const;
  void SetOtherItems(const std::string &items);
  std::string GetOtherItems() const;
  bool SetLocate(const std::string &code); // A- item
  // The G- item: the preassigned id of a ping route or a spray order.
  void SetPingID(const std::string &id);
  std::string GetPingID() const;
  // At most 7 characters, always terminated.
  bool SetMinQuantity(const std::string &text); // MQ- item
  std::string GetMinQuantity() const;
  bool SetOrderTextField16(const std::string &text);  // I- item
  std::string GetOrderTextField16() const;            // I- item
  bool SetOrderTextField8(const std::string &text);   // M- item (max show)
  std::string GetMaxShow() const;                     // M- item
  bool SetOrderTextField16B(const std::string &text); // P- item
  bool SetRItem(const std::string &text);
  bool SetCItem(const std::string &text);
  bool SetTItem(const std::string &text);
  bool SetWItem(const std::string &text);
  bool SetDItem(const std::string &text);
  // hhmmss: the end time is the E- item (the time the order is cancelled
  // at, as for GFT and GTT orders), the start time the F- item.
  void SetStartTime(int32_t hhmmss) { m_f.itemF = hhmmss; }
  void SetEndTime(int32_t hhmmss) { m_f.itemE = hhmmss; }
  // The N- item: 'O' opening, 'C' closing, 'I' intraday; 0 none.
  void SetCrossingSession(char letter);
  // The A and C letters of the Z- item.
  void SetMarkA(uint8_t on) { m_f.aMark = on ? 1 : 0; }
  void SetMarkC(uint8_t on) { m_f.cMark = on ? 1 : 0; }
  // The G letter of the Z- item.
  void SetNoRouteAway(uint8_t on) { m_f.noRouteAway = on ? 1 : 0; }
  uint8_t GetNoRouteAway() const { return m_f.noRouteAway; }
  void SetCmta(int32_t number) { m_f.cmta = number; }
  void SetMmText(const std::string &text);
  void SetTextMember(const std::string &text) { m_textMember = text; }
  const std::string &GetTextMember() const { return m_textMember; }

  // --- Option series.
  void SetMaturity(int32_t day, int32_t month, int32_t year);
  int32_t GetMaturityDay() const { return m_f.maturityDay; }
  int32_t GetMaturityMonth() const { return m_f.maturityMonth; }
  int32_t GetMaturityYear() const { return m_f.maturityYear; }
  void SetStrike(double strike) { m_f.strike = strike; }
  double GetStrike() const { return m_f.strike; }
  // 'O' open, 'C' close, 0 none.
  void SetOpenClose(char letter) { m_f.openClose = letter; }
  char GetOpenClose() const { return m_f.openClose; }

  uint32_t GetFlags() const { return m_f.flags; }
  bool HasFlag(uint32_t flag) const { return (m_f.flags & flag) != 0; }
  // Sets or clears the bits; only the low byte of the truth value counts.
  void SetFlag(uint32_t flag, int on);
  // The put and call flags exclude each other, as do covered and uncovered.
  void SetPut(int on);
  void SetCall(int on);
  void SetCovered(int on);
  void SetUncovered(int on);

  // --- Price.
  // Sets the price flags, the limit and stop prices and the price text from
  // a typed price ("MKT", "25.10 STP 25.20", "24 CLO"); clears the hot-key
  // price modifiers first. Null clears the price.
  void SetPriceText(const char *text);
  void SetPrice(const char *text) { SetPriceText(text); }
  // Rebuilds the price text from the flags and prices, stores it and
  // returns it; empty when the request has no price.
  std::string GetPriceText();
  double GetLimitPrice() const { return m_f.limitPrice; }
  double GetStopPrice() const { return m_f.stopPrice; }

  // --- Kind of security and its key.
  // kRequestOption with a put or call flag, else kRequestCurrencyPair when
  // the symbol holds " CURRENCY", else kRequestStock.
  int GetSecurityType() const;
  bool IsCurrencyPair() const { return GetSecurityType() == kRequestCurrencyPair; }
  // The stock symbol, the currency pair's key ("EUR/USD") or the option key
  // ("IBM_CALL_19JAN18_150"). The host answers which currencies are quoted
  // with the dollar second; without one, "USD/" goes first.
  std::string GetSecurityKey(const CurrencyHost *currencies) const;

  // --- Customer-extra text.
  // The stored customer-extra text (the last FormatCustomerExtra result).
  std::string GetCustomerExtra() const;
  // Writes the account token, the codes and every item into the stored
  // customer-extra text (at most 127 characters) and returns it. A request
  // without a station takes the sender's, stationIfNone (when not empty),
  // and keeps it. A value that could not travel in a router message as it
  // is (a hot-key file edited by hand) is left out with a log line.
  std::string FormatCustomerExtra(const std::string &stationIfNone);
  // Fills the account, trader, basket and item fields from a whole
  // customer-extra text; tokens it cannot use are skipped.
  void ParseCustomerExtra(const std::string &text);
  // Fills the item fields from a customer-extra text without account token
  // (the script interface's form); every token it cannot use is logged.
  void zput_CustomerExtraOnly(const std::string &text);

  // --- Conversions. None sets the sequence number: the send path gives it.
  // Overwrites the request from an order of the day.
  NewOrderRequest &FromOrder(DotOrder &order, const RequestSender &sender);
  // Overwrites the request from a text order record. Customer-extra items
  // the request has no field for are kept, verbatim, in its other items.
  NewOrderRequest &FromZovevOrder(const dov::ZovevOrder &record, const RequestSender &sender);
  // Overwrites the record from the request; always true. A request without
  // a station is written with the sender's.
  bool ToZovevOrder(dov::ZovevOrder &record, const std::string &stationIfNone);
  // The request's order text (at most 511 characters).
  std::string ToText(const std::string &stationIfNone);

private:
  // The items both readers fill; false for a key they do not know.
  bool ReadOneLetterItem(char key, const std::string &value);
  // The "3", "CMTA" and "M/M" tokens from tokens[next] on; returns the
  // index after them.
  size_t ReadCodes(const std::vector<std::string> &tokens, size_t next);
  // Keeps, verbatim, the tokens of an order's customer extra that the
  // request's own fields would not write back.
  void KeepOtherItems(const std::string &source, const std::string &stationIfNone);
  template <size_t N> bool SetItemText(char (&field)[N], const std::string &text, const char *name);

  NewOrderRequestFields m_f;
  std::string m_textMember; // the TA- item
  // The last price text GetPriceText wrote and what it was written from: the
  // send path asks for it more than once an order, from the same prices.
  struct WrittenPriceText {
    bool kept = false;
    uint64_t limit = 0; // the prices' bits
    uint64_t stop = 0;
    int32_t words = 0;
    unsigned priceFlags = 0;
    std::string text;
  };
  WrittenPriceText m_writtenPriceText;
};

} // namespace qel
