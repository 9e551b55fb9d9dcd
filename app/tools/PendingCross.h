#pragma once
// A cross that a window swept for and handed to the document, kept under its
// cross key (station, "_" and cross id) until it is done or halted.
#include <string>

class MasterOrder;

struct PendingCross {
  std::string buyCustomer;
  std::string sellCustomer;
  std::string buyBranch;
  std::string sellBranch;
  std::string priceText;
  std::string route;
  std::string locateCode;
  bool isShort = false;
  int quantity = 0;
  int count = 0;
  MasterOrder* masterOrder = nullptr;  // not owned; the parent of a child cross
};
