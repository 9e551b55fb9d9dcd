#pragma once
// What a window gets of the station. The frame fills one WindowContext from
// the document's modules and hands it to every window it opens; a window
// keeps what it needs of it and reaches nothing else. Each view belongs to
// the area that owns what it shows, so a window includes that area's view
// header, never the document. Views are found by their type: a view not
// offered is one the station (or the test, or the gallery) does not have,
// and a window that needs it does not open without it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/ui/kernel/WindowServices.h"

namespace dov {
class RouterLinksView;
}

namespace qel {

class CreditLinkView;
class LogonIdentity;
class QuoteLinksView;

// The main window as the windows it opens see it.
class MainWindowView {
public:
  virtual ~MainWindowView() = default;
  virtual void UpdateStatusPanes() = 0;
};

// The day's router-message store as the order details window reads it.
class OrderMessagesView {
public:
  virtual ~OrderMessagesView() = default;
  // The text of one record of the store; nothing when it cannot be read.
  virtual std::optional<std::string> ReadRouterMessage(int32_t number) = 0;
};

// The views the station offers, one per interface type. A view is offered
// and found under the same interface, so a class implementing several is
// offered once under each. Behind the views offered here the set may ask a
// source by type (the document's modules, which offer their interfaces the
// same way): a type offered here, even taken back, is answered here only.
class ViewSet {
public:
  using Source = std::function<void *(std::type_index type)>;
  // Offers the view under its interface, replacing any offered before;
  // null takes it back.
  template <class View> ViewSet &Offer(std::type_identity_t<View> *view) {
    Put(std::type_index(typeid(View)), view);
    return *this;
  }
  template <class View> View *Find() const { return static_cast<View *>(Get(std::type_index(typeid(View)))); }
  // The same by type, for the window areas' lifecycle, which offers what
  // each area declared: the pointer is the view as its interface.
  ViewSet &OfferType(std::type_index type, void *view) {
    Put(type, view);
    return *this;
  }
  // The source asked for a type not offered here; none takes it back.
  ViewSet &Behind(Source source) {
    m_behind = std::move(source);
    return *this;
  }
  bool Has(std::type_index type) const { return Get(type) != nullptr; }
  // The view offered under the type, as offered (cast it back to that type
  // only), else what the source behind answers; null when neither has one.
  void *Get(std::type_index type) const {
    for (const auto &entry : m_views)
      if (entry.first == type)
        return entry.second;
    return m_behind ? m_behind(type) : nullptr;
  }

private:
  void Put(std::type_index type, void *view) {
    for (auto &entry : m_views)
      if (entry.first == type) {
        entry.second = view;
        return;
      }
    m_views.emplace_back(type, view);
  }

  // A handful of views: a short list is found faster than a map.
  std::vector<std::pair<std::type_index, void *>> m_views;
  Source m_behind;
};

struct WindowContext {
  explicit WindowContext(plat::WindowServices &windowServices, plat::WindowId ownerWindow = 0)
      : services(windowServices), owner(ownerWindow) {}

  template <class View> WindowContext &Offer(std::type_identity_t<View> *view) {
    views.Offer<View>(view);
    return *this;
  }
  template <class View> View *Find() const { return views.Find<View>(); }

  plat::WindowServices &services;
  // The window the windows opened through the context are owned by (the
  // main window; 0: the desktop).
  plat::WindowId owner = 0;
  // The station's views: MainWindowView, dov::RouterLinksView,
  // QuoteLinksView, CreditLinkView, LogonIdentity (who is logged on),
  // OrderMessagesView (the stored router messages of the day's orders), and
  // those each window area declares for its own windows.
  ViewSet views;
};

} // namespace qel
