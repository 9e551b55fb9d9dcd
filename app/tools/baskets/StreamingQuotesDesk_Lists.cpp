// The streaming quotes desk: its basket list (rows, cells, sorting and the
// deviations handed to the basket order box) and the list of open desks.
#include <algorithm>
#include <cmath>

#include "app/marketdata/securities/Security.h"
#include "app/tools/baskets/StreamingBasketOrder.h"
#include "app/tools/baskets/StreamingQuotesDesk.h"
#include "libdov/log/BugOut.h"
#include "libdov/text/NumberText.h"

namespace qel {

namespace {

constexpr const char *kDeskListSource = "StreamQuotesDlg.cpp";

// A quote figure that is not a finite number is a missing one.
double ListedQuote(double value) { return std::isfinite(value) ? value : 0; }

// The caller must have checked that the line has a security, because it is dereferenced untested
// here. Columns 2 and 3 give last and bid, and every other number gives the ask. Reading a missing
// figure as 0 also keeps NaN out of the sort, where it would break the ordering.
double DeskLinePrice(const StreamingBasketLine &line, int32_t column) {
  const Security &security = *line.security;
  switch (column) {
  case 2:
    return ListedQuote(security.GetLast());
  case 3:
    return ListedQuote(security.GetBid());
  default:
    return ListedQuote(security.GetAsk());
  }
}

// The basket list's order: a line without a security never sorts before
// another on a price column, whichever the direction.
bool DeskLineBefore(const StreamingBasketLine &a, const StreamingBasketLine &b, int32_t column, bool ascending) {
  // Descending swaps the operands instead of negating the result, so two equal values never stand
  // before each other in either direction. std::stable_sort and std::lower_bound both need that
  // strict ordering.
  const auto before = [ascending](double x, double y) { return ascending ? x < y : y < x; };
  switch (column) {
  case 1:
    return before(a.templateQuantity, b.templateQuantity);
  case 2:
  case 3:
  case 4:
    // The line on the left is tested first, so two lines without a security tie instead of each
    // claiming to come before the other.
    if (!a.security)
      return false;
    if (!b.security)
      return true;
    return before(DeskLinePrice(a, column), DeskLinePrice(b, column));
  // Deviations are ordered by size without their sign: descending puts -400 ahead of 50.
  case 5:
    return before(std::fabs(a.deviation), std::fabs(b.deviation));
  case 6:
    return before(std::fabs(a.deviationMoney), std::fabs(b.deviationMoney));
  // Column 0 and any unknown column sort by symbol.
  default:
    return ascending ? a.symbol < b.symbol : b.symbol < a.symbol;
  }
}

std::string DeskDeviationText(double value) { return value == 0 ? "0" : dov::FormatMoney2(value, false); }

} // namespace

// ---------------------------------------------------------------- basket list

const StreamingBasketLine *StreamingQuotesDesk::GetBasketRow(size_t row) const {
  // A row past the end gives null, which the callers here take as nothing to show or hand over.
  return row < m_displayOrder.size() ? m_displayOrder[row] : nullptr;
}

std::string StreamingQuotesDesk::GetBasketCellText(size_t row, int32_t column) const {
  const StreamingBasketLine *line = GetBasketRow(row);
  if (!line)
    return {};
  switch (column) {
  case 0:
    return line->symbol;
  case 1:
    return dov::FormatPriceText(line->templateQuantity);
  case 2:
  case 3:
  case 4:
    // A line without a security gets an empty cell, unlike one whose security has no quote: that
    // one is formatted as a price of 0.
    return line->security ? dov::FormatPrice4(DeskLinePrice(*line, column), false) : std::string();
  case 5:
    return DeskDeviationText(line->deviation);
  case 6:
    return DeskDeviationText(line->deviationMoney);
  default:
    return {};
  }
}

// The column and direction are kept because InsertBasketItem later places new lines by them. The
// sort is stable, so lines with equal values keep the order of the previous sort.
void StreamingQuotesDesk::SortBasketList(int32_t column, bool ascending) {
  m_sortColumn = column;
  m_sortAscending = ascending;
  std::stable_sort(m_displayOrder.begin(), m_displayOrder.end(),
                   [column, ascending](const StreamingBasketLine *a, const StreamingBasketLine *b) {
                     return DeskLineBefore(*a, *b, column, ascending);
                   });
}

// The list stores the address of the line, not a copy, so the line must stay at that address for
// as long as it is displayed. Inserting the same line again changes nothing.
void StreamingQuotesDesk::InsertBasketItem(StreamingBasketLine &line) {
  BugOutLog(4, kDeskListSource, __LINE__, "CStreamingQuotesDlg::InsertBasketItem() called");
  if (std::find(m_displayOrder.begin(), m_displayOrder.end(), &line) != m_displayOrder.end())
    return;
  // The binary search relies on the rows already standing in the order of the stored sort column
  // and direction. The new line goes ahead of those it ties with.
  const auto place = std::lower_bound(m_displayOrder.begin(), m_displayOrder.end(), &line,
                                      [this](const StreamingBasketLine *a, const StreamingBasketLine *b) {
                                        return DeskLineBefore(*a, *b, m_sortColumn, m_sortAscending);
                                      });
  m_displayOrder.insert(place, &line);
}

std::vector<NeutralizeLine> StreamingQuotesDesk::GetNeutralizeLines() const {
  std::vector<size_t> rows(m_displayOrder.size());
  for (size_t row = 0; row < rows.size(); ++row)
    rows[row] = row;
  return GetNeutralizeLines(rows);
}

// Lines come out in the order of the given rows, and rows past the end are skipped. A line without
// a security is handed over as not being a stock.
std::vector<NeutralizeLine> StreamingQuotesDesk::GetNeutralizeLines(const std::vector<size_t> &rows) const {
  std::vector<NeutralizeLine> lines;
  for (size_t row : rows)
    if (const StreamingBasketLine *line = GetBasketRow(row))
      lines.push_back(NeutralizeLine{
          .symbol = line->symbol, .deviation = line->deviation, .stock = line->security && line->security->IsStock()});
  return lines;
}

// ---------------------------------------------------------------- list

void StreamingQuotesDeskList::Add(StreamingQuotesDesk *desk) {
  if (!desk)
    return;
  BugOutLog(4, kDeskListSource, __LINE__, "CStreamingQuotesDlgVector::AddStreamingQuotesDlg Adding %p",
            static_cast<const void *>(desk));
  // Duplicates are not checked, so a desk added twice is listed twice. The pointers are raw and
  // the loops below dereference them, so a desk must be removed before it is destroyed.
  m_desks.push_back(desk);
}

void StreamingQuotesDeskList::Remove(StreamingQuotesDesk *desk) {
  BugOutLog(4, kDeskListSource, __LINE__, "CStreamingQuotesDlgVector::RemoveStreamingQuotesDlg Removing %p",
            static_cast<const void *>(desk));
  // Only the first entry of the desk goes, and an unlisted desk is ignored.
  const auto found = std::find(m_desks.begin(), m_desks.end(), desk);
  if (found != m_desks.end())
    m_desks.erase(found);
}

// The earliest added match wins. Desks without a basket template are passed over, and both texts
// must match exactly, case included.
StreamingQuotesDesk *StreamingQuotesDeskList::Find(const std::string &underlying, const std::string &routeText) const {
  for (StreamingQuotesDesk *desk : m_desks)
    if (desk->GetBasketTemplate() && desk->GetUnderlying() == underlying && desk->GetRouteText() == routeText)
      return desk;
  return nullptr;
}

bool StreamingQuotesDeskList::IsRouteNameQuoted(const std::string &underlying, const std::string &routeName,
                                                const StreamingQuotesDesk *except) const {
  // Unlike Find, this compares the route name without its sides, so a desk on "ARCA (BUY)" counts
  // as quoting "ARCA".
  return std::any_of(m_desks.begin(), m_desks.end(), [&](const StreamingQuotesDesk *desk) {
    return desk != except && desk->GetBasketTemplate() && desk->GetUnderlying() == underlying &&
           ParseStreamingRouteText(desk->GetRouteText(), true).routeName == routeName;
  });
}

void StreamingQuotesDeskList::RefreshTemplateLists() {
  for (StreamingQuotesDesk *desk : m_desks)
    desk->FillTemplateList();
}

int32_t StreamingQuotesDeskList::CountTemplateUse(const StreamingQuoteTemplate *quoteTemplate) const {
  // Without this test a null argument would count the desks that have no quote template selected.
  if (!quoteTemplate)
    return 0;
  return static_cast<int32_t>(std::count_if(m_desks.begin(), m_desks.end(), [quoteTemplate](const auto *desk) {
    return desk->GetSelectedQuoteTemplate() == quoteTemplate;
  }));
}

void StreamingQuotesDeskList::SetTotalsCurrency(const std::string &currency) {
  for (StreamingQuotesDesk *desk : m_desks)
    desk->SetTotalsCurrency(currency, true);
}

} // namespace qel
