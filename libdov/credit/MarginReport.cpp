// The margin report of one credit account: its stock and option positions by
// underlying, the optimiser's strategies and the least margin they need.
#include <fmt/printf.h>

#include <cstdio>

#include "libdov/credit/CreditCheckAccount.h"
#include "libdov/credit/CreditLimitCheck.h"
#include "libdov/credit/ServerRecordReaders.h"
#include "libdov/log/BugOut.h"

namespace dov {

namespace {
constexpr const char *kReportSource = "Shared\\DovCPlusPlus\\ClientCreditLimitCheck";
}

// The lock covers only the lookup. The map keeps ownership, and the returned pointer is valid
// until ClearPositions().
StockAndOptionPositions *CreditCheckAccount::FindPositions(const std::string &underlying) {
  CreditLockGuard lock(m_positionsLock);
  auto it = m_positions.find(underlying);
  return it == m_positions.end() ? nullptr : it->second.get();
}

// Returns the existing record if there is one, so repeated calls for an underlying fill the same
// object. It takes the lock itself and gives null for an empty name.
StockAndOptionPositions *CreditCheckAccount::GetOrAddPositions(const std::string &underlying) {
  if (underlying.empty())
    return nullptr;
  CreditLockGuard lock(m_positionsLock);
  auto &slot = m_positions[underlying];
  if (!slot)
    slot = std::make_unique<StockAndOptionPositions>();
  return slot.get();
}

// Destroys the records, so pointers obtained earlier from FindPositions() or GetOrAddPositions()
// must not be used after it.
void CreditCheckAccount::ClearPositions() {
  {
    CreditLockGuard lock(m_positionsLock);
    m_positions.clear();
  }
  m_underlyings.clear();
}

// Works in two passes, because a stock and its options can come in any order in the table: the
// first groups them by underlying, the second fills one record per group. It does not clear
// earlier results; WriteMarginReport() does that first. False means only that there is no server
// account.
bool CreditCheckAccount::BuildPositions() {
  if (!m_server)
    return false;
  CTarv6PositionTable &table = m_server->Positions();
  // The count is taken once, as FindOrAdd() below may extend the table during the loop. The stock
  // it returns is stored in the group directly and needs no visit of its own.
  const uint32_t n = table.GetCount();
  for (uint32_t id = 0; id < n; ++id) {
    CTarv6PositionData *p = table.GetById(id);
    if (!p)
      continue;
    if (tarv6read::IsStock(*p)) {
      m_underlyings[p->GetName()].stock = p;
    } else if (p->IsOption() && tarv6read::GetCurrentPosition(*p) != 0 && !p->UnderlyingSymbol().empty()) {
      Underlying &u = m_underlyings[p->UnderlyingSymbol()];
      u.options.insert(p);
      // Options may be held without the stock, yet the record needs a stock entry for its quantity
      // and price.
      if (!u.stock)
        u.stock = table.FindOrAdd(p->UnderlyingSymbol());
    }
  }
  for (auto &[symbol, u] : m_underlyings) {
    const int64_t stock_position = u.stock ? tarv6read::GetCurrentPosition(*u.stock) : 0;
    // A flat stock matters only as the underlying of held options.
    if (stock_position == 0 && u.options.empty())
      continue;
    // The record counts shares in 32 bits: a position past that is left out
    // of the report rather than cut to a wrong figure.
    if (stock_position < INT32_MIN || stock_position > INT32_MAX) {
      BugOutLog(1, kReportSource, __LINE__, "CreditCheckAccount::BuildPositions() %s position %lld out of range",
                symbol.c_str(), static_cast<long long>(stock_position));
      continue;
    }
    StockAndOptionPositions *positions = GetOrAddPositions(symbol);
    // Taken after GetOrAddPositions() has released the same lock, so the two do not nest.
    CreditLockGuard lock(m_positionsLock);
    if (!u.stock)
      continue;
    // The record's names are cut to 23 and 31 characters; the map key keeps the full symbol.
    positions->m_szAccount = m_server->GetName().substr(0, 23);
    positions->m_szSymbol = symbol.substr(0, 31);
    positions->m_nStockQty = static_cast<int32_t>(stock_position);
    positions->m_dStockPrice = tarv6read::GetLastPrice(*u.stock);
    positions->m_nMarginMode = 0;
    for (CTarv6PositionData *option : u.options) {
      const int64_t held = tarv6read::GetCurrentPosition(*option);
      if (held < INT32_MIN || held > INT32_MAX) {
        BugOutLog(1, kReportSource, __LINE__, "CreditCheckAccount::BuildPositions() %s position %lld out of range",
                  option->GetName().c_str(), static_cast<long long>(held));
        // Only this option is left out; the stock and the other options stay in the report.
        continue;
      }
      positions->AddOptionPosition(option->GetName(), static_cast<int32_t>(held), tarv6read::GetLastPrice(*option),
                                   tarv6read::GetDeliverableRatio(*option), tarv6read::GetMultiplier(*option));
      // Without a usable stock price the first option that knows a positive underlying price
      // supplies it. The negated comparison also catches a price that is not a number.
      if (!(positions->m_dStockPrice > 0))
        positions->m_dStockPrice = tarv6read::GetUnderlyingPrice(*option);
    }
  }
  return true;
}

// Replaces the contents of out, rebuilds the positions and returns the sum of the minimum margins.
// If nothing could be filled, the START and END lines are still written, with a total of 0.
double CreditCheckAccount::WriteMarginReport(std::string &out) {
  out.clear();
  ClearPositions();
  out += fmt::sprintf("\n\n********** Account '%s' START **********\n", m_name);
  bool filled = false;
  // A position source, when set, takes precedence over the server's table.
  if (m_source) {
    filled = m_source->FillPositions(*this);
  } else {
    filled = BuildPositions();
  }
  double total = 0;
  if (filled) {
    MinimumMarginOptimiser *optimiser = m_engine ? m_engine->Optimiser() : nullptr;
    // Held through the whole calculation, so the other methods that take this lock cannot change
    // the map during the loop.
    CreditLockGuard lock(m_positionsLock);
    for (auto &[underlying, p] : m_positions) {
      // Records that are already computed keep their figures. Without an optimiser the remaining
      // ones add whatever minimum margin they hold.
      if (!p->m_bComputed && optimiser) {
        p->JoinWorker();
        optimiser->ComputeMinimumMargin(*p);
        optimiser->Lp_Solve__worker(*p);
        p->m_bComputed = true;
      }
      // Added before the test for strategies, so an underlying without any still counts in the
      // total although it gets no text.
      total += p->m_dMinimumMargin;
      if (p->m_Strategies.empty())
        continue;
      // The stock and all its options are repeated for each strategy: two strategies over three
      // options give two stock lines and six option lines.
      for (const auto &entry : p->m_Strategies) {
        out += fmt::sprintf("\nStock '%s' Qty %d Price %lf\n", p->m_szSymbol, p->m_nStockQty, p->m_dStockPrice);
        if (!entry)
          continue;
        for (size_t i = 0; i < p->GetOptionCount(); ++i) {
          const OptionPositionRecord *o = p->GetOption(i);
          out += fmt::sprintf("\nOption '%s' Qty %d Price %lf Multiplier %lf DeliverableMultiplier %lf\n", o->GetText(),
                              o->m_nQuantity, static_cast<double>(o->m_fPrice), static_cast<double>(o->m_fMultiplier),
                              static_cast<double>(o->m_fDeliverableMultiplier));
        }
        out += "\n" + entry->GetDescription();
      }
      out += fmt::sprintf("\nMinimumMarginRequirement %lf\n\n", p->m_dMinimumMargin);
    }
  }
  out += fmt::sprintf("\n\n********** Account '%s' TotalMinimumMarginRequirement %lf END **********\n", m_name, total);
  return total;
}

// Returns the total whether or not the file could be written; failures only go to the log. An
// empty name calculates without writing.
double CreditCheckAccount::SaveMarginReport(const std::string &file_name) {
  ClearPositions();
  std::string report;
  const double total = WriteMarginReport(report);
  if (file_name.empty())
    return total;
  // Written as it is: the report's line ends are "\n" on every platform.
  std::FILE *f = std::fopen(file_name.c_str(), "wb");
  if (!f) {
    BugOutLog(1, kReportSource, __LINE__, "CreditCheckAccount::SaveMarginReport() cannot open %s", file_name.c_str());
    return total;
  }
  const bool ok = std::fwrite(report.data(), 1, report.size(), f) == report.size();
  // The close comes first in the condition so that it also runs after a short write. Buffered data
  // may fail to reach the disk only at this point.
  if (std::fclose(f) != 0 || !ok)
    BugOutLog(1, kReportSource, __LINE__, "CreditCheckAccount::SaveMarginReport() cannot write %s", file_name.c_str());
  return total;
}

// Reads what the last calculation left and computes nothing itself, so a report has to be made
// first.
std::map<std::string, MarginSummary> CreditCheckAccount::GetMarginSummaries() {
  std::map<std::string, MarginSummary> out;
  CreditLockGuard lock(m_positionsLock);
  for (const auto &[underlying, p] : m_positions) {
    MarginSummary s;
    for (const auto &entry : p->m_Strategies) {
      // The first plain stock strategy with a quantity supplies both stock figures: a rate of 0.5
      // on a value of 10000 gives 5000. Without one they keep their defaults.
      if (entry && entry->GetKind() == MarginStrategyEntry::kPlainStock && entry->GetStockQuantity() != 0) {
        s.stock_quantity = entry->GetStockQuantity();
        s.reg_t = entry->GetRate() * entry->GetValue();
        break;
      }
    }
    s.minimum_margin = p->m_dMinimumMargin;
    s.option_count = p->GetOptionCount();
    s.stock_price = p->m_dStockPrice;
    out[underlying] = s;
  }
  return out;
}

} // namespace dov
