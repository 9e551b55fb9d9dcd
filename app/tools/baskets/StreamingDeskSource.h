#pragma once
// The streaming quotes desks for their windows: a desk opened on its window
// and listed with the open desks, the basket order box of a desk's
// template, and the list of open desks the template manager, the base
// currency switch and the exit check walk. Offered by the baskets module.
#include <memory>

#include "platform/loop/MessageLoop.h"

namespace qel {

class BasketTemplate;
class StreamingBasketOrder;
class StreamingBasketOrderPrompts;
class StreamingQuotesDesk;
class StreamingQuotesDeskList;
class StreamingQuotesDeskPrompts;

class StreamingDeskSource {
public:
  virtual ~StreamingDeskSource() = default;
  // Null while the document has no streaming quote register or templates.
  // The prompts are the window's and outlive the desk.
  virtual std::unique_ptr<StreamingQuotesDesk> OpenDesk(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                        StreamingQuotesDeskPrompts &prompts, plat::WindowId window) = 0;
  // Null without the day's baskets.
  virtual std::unique_ptr<StreamingBasketOrder> MakeBasketOrder(std::shared_ptr<const BasketTemplate> basketTemplate,
                                                                StreamingBasketOrderPrompts &prompts) = 0;
  virtual StreamingQuotesDeskList &Desks() = 0;
};

} // namespace qel
