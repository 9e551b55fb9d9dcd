#pragma once
// The records of the allocation store: the text form (an allocation with its
// customer shares, read from "LCL_MSG_ALOC" records) and the dialect form (an
// "Allocation" element with its accounts). Orders see either only as the
// link they carry (AllocationLink).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/orders/AllocationLink.h"
#include "app/positions/CustomerPosition.h"

namespace qel {

class DotOrder;

// One account's part of a text-form allocation, read from one share line:
// account, share, commission, rep, commission type, extra.
class CCustomerShare {
public:
  // The line as the reader trimmed it.
  explicit CCustomerShare(std::string_view line);
  virtual ~CCustomerShare() = default;
  CCustomerShare(const CCustomerShare &) = delete;
  CCustomerShare &operator=(const CCustomerShare &) = delete;

  static constexpr size_t kMaxLine = 63;
  static constexpr size_t kMaxAccount = 27;
  static constexpr size_t kMaxRep = 23;

  int m_valid = 0;
  std::string m_account;
  std::string m_extra;
  std::string m_rep;
  double m_share = 0;       // a percentage for 'P', shares for 'S'
  double m_commission = 0;  // never negative
  int m_commissionType = 0; // 0 "Total", 1 "CPS", 2 "Table"
};

// One text-form allocation; (id, trader, branch) names it, as two stations
// can hand out the same id.
class CAllocation : public AllocationLink {
public:
  CAllocation(char method, std::string id, std::string trader, std::string branch)
      : m_method(method), m_id(std::move(id)), m_trader(std::move(trader)), m_branch(std::move(branch)) {}
  CAllocation(const CAllocation &) = delete;
  CAllocation &operator=(const CAllocation &) = delete;

  const std::string &GetId() const override { return m_id; }
  void AddShare(std::unique_ptr<CCustomerShare> share) { m_shares.push_back(std::move(share)); }

  char m_method = 0; // 'P' percentage, 'S' shares
  std::string m_id;
  std::string m_trader;
  std::string m_branch;
  std::vector<DotOrder *> m_orders; // not owned
  std::vector<std::unique_ptr<CCustomerShare>> m_shares;
};

// One "AllocAcct" child of a dialect allocation.
struct TypeXAllocationAccount {
  std::string Acct;
  std::string Extra;
  std::string Rep;
  std::string CommType;
  int32_t Qty = 0;
  double Comm = 0;
  double Ratio = 0;
  bool StepOut = false;
  bool Net = false;
  std::string Trailer;
  std::string VsPrch;
};

// One dialect allocation; the parts of a split element join it by their
// Append numbers.
class TypeXAllocation : public AllocationLink {
public:
  TypeXAllocation() = default;
  TypeXAllocation(const TypeXAllocation &) = delete;
  TypeXAllocation &operator=(const TypeXAllocation &) = delete;

  const std::string &GetId() const override { return AllocID; }
  int GetPartCount() const override { return m_parts.empty() ? 1 : static_cast<int>(m_parts.size()); }
  bool IsChangeOfCustomer() const override { return m_changeOfCustomer; }

  // Makes room for the parts of a split element and marks it pending.
  void ExpectParts(int total);
  // False without marking for a part outside 1 to the number of parts;
  // otherwise marks it and answers whether it was marked already.
  bool MarkPart(int part);
  // True while a part is missing; the pending flag clears once all came.
  bool IsIncomplete();

  const std::string &GetBr() const { return Br; }
  const std::string &GetTr() const { return Tr; }
  const std::string &GetSymbol() const { return Symbol; }

  std::vector<DotOrder *> m_orders; // not owned
  std::vector<std::unique_ptr<TypeXAllocationAccount>> m_accounts;
  std::string AllocID;
  std::string AllocType; // "P" percentage, "S" shares
  std::string Br;
  std::string Tr;
  std::string Symbol;
  std::string PrevCust;
  int32_t TotQty = 0;
  bool m_pending = false;
  bool m_changeOfCustomer = false;

private:
  std::vector<bool> m_parts;
};

// One account's part of one order's executed quantity, as the customer
// positions keep it: the account (source), AllocID (id), the quantity, the
// ratio and the order.
using TypeXAllocationFill = PositionAllocation;

} // namespace qel
