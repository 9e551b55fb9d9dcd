#pragma once
// What the request list shows and claims of a book order, read from the
// order's record: the texts its rows and claim lines are made of, whether
// it came in the order dialect, and the cross it is a side of.
#include "app/tools/deskbook/BookNotifyList.h"

namespace qel {

class BookOrder;
class DotOrder;

// record: the desk book's record of the order, which knows its cross; null
// for an order the book has not taken in.
BookNotifyOrderTexts BookNotifyTextsOf(DotOrder &order, BookOrder *record);
BookNotifyOrderTexts BookNotifyTextsOf(BookOrder &record);

} // namespace qel
