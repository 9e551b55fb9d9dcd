#pragma once
// What the request list shows and claims of a book order, read from the
// order's record: the texts its rows and claim lines are made of, whether
// it came in the order dialect, and the cross it is a side of.
#include "app/tools/deskbook/BookNotifyList.h"

namespace qel {

class BookOrder;

BookNotifyOrderTexts BookNotifyTextsOf(BookOrder &record);

} // namespace qel
