/*
 * Copies the figures of one order record into the plain value that the request list builds its
 * rows and claim lines from. The overload for a book record passes on its own order and itself, so
 * both ways share one reader.
 */
#include "app/tools/deskbook/BookNotifyTexts.h"

#include "app/foundation/SymbolUtil.h"
#include "app/orders/DotOrder.h"
#include "app/tools/deskbook/BookCrossPairs.h"
#include "app/tools/deskbook/BookOrder.h"

namespace qel {

BookNotifyOrderTexts BookNotifyTextsOf(BookOrder &record) { return BookNotifyTextsOf(record.Order(), &record); }

BookNotifyOrderTexts BookNotifyTextsOf(DotOrder &order, BookOrder *record) {
  BookNotifyOrderTexts texts;
  texts.sideDisplay = order.GetSideTextWithCover();
  texts.sideText = order.GetSide();
  texts.symbol = order.GetSymbol();
  texts.displaySymbol = order.GetDisplaySymbol();
  texts.symbolText = texts.displaySymbol;
  texts.priceText = order.GetPriceText();
  texts.account = order.GetAccount();
  texts.timeHhmmss = order.GetTimeNumber();
  texts.fromDovFix = order.IsFromOrderMessage();
  texts.option = order.IsOption();
  // The record's kind first: a symbol text alone does not always tell.
  texts.optionCurrencyOrMultileg =
      texts.option || order.IsCurrency() || IsOptionCurrencyOrMultileg(texts.symbol.c_str());
  texts.expiryMonth = order.GetExpiryMonth();
  texts.expiryYear = order.GetExpiryYear();
  texts.strike = order.GetStrike();
  texts.put = order.GetPutCall() == 'P';
  texts.cancelledQuantity = order.GetCancelledQuantity();
  if (record)
    texts.crossKey = MakeBookCrossKey(*record);
  // The key is filled only from a book record, so an order the book has not taken in is reported
  // as no cross side.
  texts.crossSide = !texts.crossKey.empty();
  return texts;
}

} // namespace qel
