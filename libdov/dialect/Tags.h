#pragma once
// The tags of the order dialect by name. Standard FIX tags carry their FIX 4.2
// names; the firm's own tags (1102 and 5000 upward) are named after what the
// order, report and admin records keep in them.
#include <cstdint>

namespace dov::tag {

// --- Standard FIX tags
inline constexpr int32_t kAccount = 1;
inline constexpr int32_t kBeginString = 8;
inline constexpr int32_t kClOrdID = 11;
inline constexpr int32_t kCommission = 12;
inline constexpr int32_t kCommType = 13;
inline constexpr int32_t kCumQty = 14;
inline constexpr int32_t kCurrency = 15;
inline constexpr int32_t kExecID = 17;
inline constexpr int32_t kExecInst = 18;
inline constexpr int32_t kExecRefID = 19;
inline constexpr int32_t kHandlInst = 21;
inline constexpr int32_t kIDSource = 22;
inline constexpr int32_t kLastPx = 31;
inline constexpr int32_t kLastShares = 32;
inline constexpr int32_t kMsgType = 35;
inline constexpr int32_t kOrderQty = 38;
inline constexpr int32_t kOrdStatus = 39;
inline constexpr int32_t kOrdType = 40;
inline constexpr int32_t kOrigClOrdID = 41;
inline constexpr int32_t kPossDupFlag = 43;
inline constexpr int32_t kPrice = 44;
inline constexpr int32_t kRule80A = 47;
inline constexpr int32_t kSecurityID = 48;
inline constexpr int32_t kSenderCompID = 49;
inline constexpr int32_t kSenderSubID = 50;
inline constexpr int32_t kSendingTime = 52;
inline constexpr int32_t kSide = 54;
inline constexpr int32_t kSymbol = 55;
inline constexpr int32_t kTargetCompID = 56;
inline constexpr int32_t kTargetSubID = 57;
inline constexpr int32_t kText = 58;
inline constexpr int32_t kTimeInForce = 59;
inline constexpr int32_t kTransactTime = 60;
inline constexpr int32_t kSettlmntTyp = 63;
inline constexpr int32_t kFutSettDate = 64;
inline constexpr int32_t kSymbolSfx = 65;
inline constexpr int32_t kListID = 66;
inline constexpr int32_t kTradeDate = 75;
inline constexpr int32_t kExecBroker = 76;
inline constexpr int32_t kOpenClose = 77;
inline constexpr int32_t kAllocAccount = 79;
inline constexpr int32_t kStopPx = 99;
inline constexpr int32_t kMinQty = 110;
inline constexpr int32_t kMaxFloor = 111;
inline constexpr int32_t kOnBehalfOfCompID = 115;
inline constexpr int32_t kOnBehalfOfSubID = 116;
inline constexpr int32_t kQuoteID = 117;
inline constexpr int32_t kExpireTime = 126;
inline constexpr int32_t kQuoteReqID = 131;
inline constexpr int32_t kBidPx = 132;
inline constexpr int32_t kOfferPx = 133;
inline constexpr int32_t kBidSize = 134;
inline constexpr int32_t kOfferSize = 135;
inline constexpr int32_t kDeliverToCompID = 128;
inline constexpr int32_t kTargetLocationID = 143;
inline constexpr int32_t kNoRelatedSym = 146;
inline constexpr int32_t kExecType = 150;
inline constexpr int32_t kLeavesQty = 151;
inline constexpr int32_t kAccruedInterestAmt = 159;
inline constexpr int32_t kSecurityType = 167;
inline constexpr int32_t kEffectiveTime = 168;
inline constexpr int32_t kMaturityMonthYear = 200;
inline constexpr int32_t kPutOrCall = 201;
inline constexpr int32_t kStrikePrice = 202;
inline constexpr int32_t kCoveredOrUncovered = 203;
inline constexpr int32_t kCustomerOrFirm = 204;
inline constexpr int32_t kMaturityDay = 205;
inline constexpr int32_t kSecurityExchange = 207;
inline constexpr int32_t kPegDifference = 211;
inline constexpr int32_t kRoutingID = 217;
inline constexpr int32_t kSellerDays = 287;
inline constexpr int32_t kExecRestatementReason = 378;
inline constexpr int32_t kDiscretionOffset = 389;
inline constexpr int32_t kExpireDate = 432;
inline constexpr int32_t kCxlRejResponseTo = 434;
inline constexpr int32_t kClearingFirm = 439;
inline constexpr int32_t kProduct = 460;
inline constexpr int32_t kOrderCapacity = 528;

// --- The firm's tags
inline constexpr int32_t kExtraItemMP = 1102;        // customer-extra item "MP"
inline constexpr int32_t kBoothCode = 5152;          // the "B-" word of an order text
inline constexpr int32_t kTag5358Text = 5358;        // meaning settled by its users
inline constexpr int32_t kExtraItemMO = 5907;        // customer-extra item "MO"
inline constexpr int32_t kExtraItemV = 6048;         // customer-extra item "V"
inline constexpr int32_t kOnBehalfOfLocation = 7468; // third part of the on-behalf-of identity
inline constexpr int32_t kSettlementText = 6215;     // a settlement text such as "T+3"
inline constexpr int32_t kRisklessPrice = 7502;      // a riskless principal's mark-up
inline constexpr int32_t kFirmCode = 9307;           // 4-character code of the records
inline constexpr int32_t kReportLetter = 9570;       // one-letter code of a report
inline constexpr int32_t kReportNumber = 9730;       // a number of a report
inline constexpr int32_t kRouting2 = 10001;          // second routing code
inline constexpr int32_t kCancelBits = 10002;        // 1 CXL, 2 BAL, 4 CXL MKT
inline constexpr int32_t kCapacityWord = 10003;      // "1" PRIN, "0" NMEM
inline constexpr int32_t kChangedOptionBits = 10004; // OPEN, FIRM, NMEM, CVRD, BD of a change
inline constexpr int32_t kOrderStatusBits = 10005;   // ADMIN, report status, confirms, check price
inline constexpr int32_t kPriceText = 10006;         // 31-character price text of the records
inline constexpr int32_t kCancelPrice = 10007;
inline constexpr int32_t kCancelStopPrice = 10008;
inline constexpr int32_t kChangeBits = 10009; // 2 replace, 4 OR, 8 SW
inline constexpr int32_t kChangedExecInst = 10010;
inline constexpr int32_t kChangedSettlmntTyp = 10011;
inline constexpr int32_t kChangedContractBits = 10012; // PUT, CALL, FUTURE of a change
inline constexpr int32_t kChangedSide = 10013;
inline constexpr int32_t kChangedOrderQty = 10014;
inline constexpr int32_t kChangedSymbol = 10015;
inline constexpr int32_t kChangedMaturityMonthYear = 10016;
inline constexpr int32_t kChangedStrikePrice = 10017;
inline constexpr int32_t kChangedOrdType = 10018;
inline constexpr int32_t kChangedPrice = 10019;
inline constexpr int32_t kChangedStopPx = 10020;
inline constexpr int32_t kChangedPriceText = 10021;
inline constexpr int32_t kChangedSellerDays = 10022;
inline constexpr int32_t kChangedTimeInForce = 10023;
inline constexpr int32_t kChangedRule80A = 10024;
inline constexpr int32_t kChangedLeavesQty = 10025;
inline constexpr int32_t kChangedRouting = 10026; // the "//" line of an order text
inline constexpr int32_t kOrigOrderDate = 10027;  // YYMMDD of the replaced order
inline constexpr int32_t kOrderNumber = 10028;    // a number of the order record
inline constexpr int32_t kCmta = 10029;
inline constexpr int32_t kMarketMaker = 10030; // the "M/M" word
inline constexpr int32_t kFlag3 = 10031;
inline constexpr int32_t kBranch = 10033;
inline constexpr int32_t kSequence = 10034;
inline constexpr int32_t kOrigBranch = 10035;
inline constexpr int32_t kOrigSequence = 10036;
inline constexpr int32_t kBrokerDealer = 10037; // the "BD" mark
inline constexpr int32_t kReportId = 10038;     // the "ID" word of reports and admins
inline constexpr int32_t kGiveUpHead = 10039;
inline constexpr int32_t kGiveUpTail = 10040;
inline constexpr int32_t kFillCount = 10041;
inline constexpr int32_t kStatusBits = 10043; // report and admin bits
inline constexpr int32_t kMarketText = 10045; // the text after "NYSE"
inline constexpr int32_t kCorrectedPrice = 10046;
inline constexpr int32_t kConfirmedPrice = 10047;
// Five contra entries of four tags each, the k-th from kContraCode1 + 4 * k.
inline constexpr int32_t kContraCode1 = 10048;
inline constexpr int32_t kContraNumber1 = 10049;
inline constexpr int32_t kContraCode2 = 10050;
inline constexpr int32_t kContraNumber2 = 10051;
inline constexpr int32_t kContraStride = 4;
inline constexpr int32_t kOutQty = 10068;       // "UR OUT"
inline constexpr int32_t kAdminNumber = 10069;  // a number of the admin record
inline constexpr int32_t kStoppedPrice = 10070; // "UR STPD"
inline constexpr int32_t kChangedMaturityDay = 10071;
inline constexpr int32_t kTag10072 = 10072;      // "1"; meaning settled by its users
inline constexpr int32_t kExtraItemMT = 10077;   // customer-extra item "MT"
inline constexpr int32_t kExtraItemMS = 10078;   // customer-extra item "MS"
inline constexpr int32_t kCustomerExtra = 11000; // blank-separated "key-value" items

// Bits of kStatusBits that every kind reads.
inline constexpr long kStatusDone = 0x8;
inline constexpr long kStatusCancelled = 0x400;
inline constexpr long kStatusCancelReject = 0x1000;
inline constexpr long kStatusBust = 0x2000;

} // namespace dov::tag
