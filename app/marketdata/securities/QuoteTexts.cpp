/*
 * Turns numeric status and halt codes into fixed English names through two independent switches.
 * Both return string literals, so a caller never frees the result and it stays valid for the life
 * of the program.
 */
#include "app/marketdata/securities/QuoteTexts.h"

namespace qel {

// The codes have gaps, so a table indexed by code would not fit: 57 has a name, 58 falls to the
// default, and the next name is at 6193.
const char *GetSecurityStatusName(unsigned code) {
  switch (code) {
  case 0:
    return "Unspecified";
  case 49:
    return "Opening Delay";
  case 50:
    return "Trading Halt";
  case 51:
    return "Resume";
  case 52:
    return "No Open - No Resume";
  case 53:
    return "Price Indication";
  case 54:
    return "Trading Range Indication";
  case 55:
    return "Market Imbalance Buy";
  case 56:
    return "Market Imbalance Sell";
  case 57:
    return "Market On Close Imbalance Buy";
  case 6193:
    return "Market On Close Imbalance Sell";
  case 6449:
    return "No Market Imbalance";
  case 6577:
    return "No Market On Close Imbalance";
  case 6705:
    return "ITS Pre-Opening";
  case 6833:
    return "New Price Indication";
  case 6961:
    return "Trade Dissemination Time";
  default:
    return "??";
  }
}

const char *GetHaltReasonName(unsigned code) {
  switch (code) {
  case 0:
    return "Unspecified";
  case 'D':
    return "News Dissemination";
  case 'E':
    return "Order Influx";
  case 'I':
    return "Order Imbalance";
  case 'M':
    return "Additional Information";
  case 'P':
    return "News Pending";
  case 'X':
    return "Equipment Changeover";
  default:
    return "??";
  }
}

} // namespace qel
