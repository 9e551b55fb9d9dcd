#pragma once
// The book window's view of the station, built from the document's roles:
// the branch and day, the blotter it filters and takes orders from, the
// order details and the order bar (opened by kind). It keeps the session's
// one book window, made hidden by the first book message (the desk book
// tells it before the book applies the message) and shown by the Tools menu.
#include <cstdint>
#include <string>

#include "app/tools/deskbook/DeskBookModule.h"
#include "app/tools/deskbook/DeskBookWindowSlots.h"
#include "app/tools/windows/BookOrders.h"

namespace qel {

class AreaWindows;
class BlotterOrderFilters;
class FoundationHost;
class MainOrderBook;
class QuoteSources;

class DeskBookOrdersStation final : public BookOrdersStation, public DeskBookWindowsPort {
public:
  struct Roles {
    FoundationHost &foundation;
    MainOrderBook &orders;
    QuoteSources &quotes;
    DeskBookWindowSlots &desk;
    AreaWindows &windows;
    // The main blotter (null: nothing to filter or take orders from).
    BlotterOrderFilters *blotter = nullptr;
  };
  // The desk's actions and request list reach the window as the views the
  // area offers (until offered, the menu's actions are greyed).
  explicit DeskBookOrdersStation(const Roles &roles);
  // Lets go of the desk book and closes the window.
  ~DeskBookOrdersStation() override;
  DeskBookOrdersStation(const DeskBookOrdersStation &) = delete;
  DeskBookOrdersStation &operator=(const DeskBookOrdersStation &) = delete;

  BookOrdersWindows &Windows() { return m_windows; }

  // --- BookOrdersStation
  std::string Branch() override;
  bool IsHouseDeskBranch() override;
  int32_t Today() override;
  // A stock whose exchange reports a trading halt; false for any other
  // security or a symbol the station does not quote.
  bool IsHalted(const std::string &symbol) override;
  void FilterBlotter(const std::string &symbol, const std::string &branch, const std::string &account) override;
  void ClearBlotterFilters() override;
  void ShowOrderDetails(DotOrder &order) override;
  void TakeBlotterSelection() override;

  // --- DeskBookWindowsPort
  void OnBookMessage(const RouterMessage &message) override;
  void LoadStreetOrder(DotOrder &bookOrder) override;

private:
  Roles m_roles;
  BookOrdersWindows m_windows;
};

} // namespace qel
