// Turning each generation-5 data item into typed calls of the owner: live
// items from the topic's record, historical replies record by record through
// a scratch record, with the running total volume of historical trades.
#include <memory>

#include "libdov/log/BugOut.h"
#include "libdov/pubsub/ps5/Ps5Manager.h"

namespace dov {

namespace {

// The sale conditions whose volume does not count toward the total.
bool CountsToTotal(char condition, bool short_root) {
  // Example: 'G' is left out for a short root while 'M' counts there; for a longer root 'M' is
  // left out and 'G' counts.
  if (short_root)
    return condition != 'G' && condition != 'H';
  return condition != 'M' && condition != 'O' && condition != 'Q';
}

// The root is the topic name up to its first blank.
bool IsShortRooted(const std::string &name) {
  // "ABC 1" has its blank at index 3, and 3 < 4 makes it short. "ABCD" has no blank, so its whole
  // size of 4 is taken and it is not short.
  const size_t blank = name.find(' ');
  return (blank == std::string::npos ? name.size() : blank) < 4;
}

// Brings the running total in step with the record just decoded, so it has to run after Decode and
// before the trade is handed on. A correction takes the original volume out and puts the new one
// in: total 1000, original 200, corrected 300 gives 1100 when both conditions count.
void AdjustTotal(CTarv5Data &d, bool short_root) {
  if (d.LastType == kTarv5Cancel || d.LastType == kTarv5Correction) {
    // Strictly less: an original volume equal to or above the total is not taken off, so this step
    // never brings the total down to zero or below.
    if (d.OrigVolume < d.TotalVolume && CountsToTotal(d.OrigSaleCondition, short_root))
      d.TotalVolume -= d.OrigVolume;
    if (d.LastType == kTarv5Correction && CountsToTotal(d.SaleCondition, short_root))
      d.TotalVolume += d.Volume;
  } else if (d.LastType == kTarv5Trade && (d.TradeFlags & 0x10)) {
    // A plain trade is counted by its flag bit alone; its sale condition is not consulted.
    d.TotalVolume += d.Volume;
  }
}

// The next record of a reply as a reader over its bytes; false at the end.
bool NextRecord(BinaryMessageReader &reader, std::string &record) { return reader.ReadString(record); }

} // namespace

// Walks over the lengths of a reply without handing anything on, so that a broken reply can be
// refused before the owner has seen any of its records. False means that a field runs past the end
// of the message; a reply that merely stops between fields, or is too short for its leading
// numbers, passes.
bool ps5Manager::IsWellFormedReply(uint8_t data_type, std::string_view message, size_t position, size_t &bad_offset) {
  const auto need = [&](size_t at, size_t n) {
    if (at + n <= message.size())
      return true;
    bad_offset = at;
    return false;
  };
  // A counted string at 'at': false when it runs past; end set when none
  // can be read there (width code above 2, length 0).
  const auto counted = [&](size_t &at, bool &end) {
    end = false;
    if (at >= message.size()) {
      end = true;
      return true;
    }
    // A width code comes first, then the length in 1, 2 or 4 bytes with the low byte first, then
    // the text. The bytes 01 2C 01 mean two length bytes and 0x2C + 1 * 256 = 300 characters,
    // which moves 'at' on by 303.
    const uint8_t code = static_cast<uint8_t>(message[at]);
    if (code > 2) {
      end = true;
      return true;
    }
    const size_t width = code == 0 ? 1 : code == 1 ? 2 : 4;
    if (!need(at + 1, width))
      return false;
    uint64_t length = 0;
    for (size_t i = 0; i < width; ++i)
      length |= static_cast<uint64_t>(static_cast<unsigned char>(message[at + 1 + i])) << (8 * i);
    if (length == 0) {
      end = true;
      return true;
    }
    // The 64-bit length is held against the message size before it is narrowed and added to an
    // offset, so a huge length cannot wrap round and appear to fit.
    if (length > message.size() || !need(at + 1 + width, static_cast<size_t>(length)))
      return false;
    at += 1 + width + static_cast<size_t>(length);
    return true;
  };
  size_t at = position;
  bool end = false;
  switch (data_type) {
  case kTarv5HistoricalTrades:
  case kTarv5HistoricalQuotes: {
    // Trades have two 32-bit numbers ahead of their records, the request's number and the starting
    // total; quotes have only the first.
    const size_t fixed = data_type == kTarv5HistoricalTrades ? 8 : 4;
    if (at + fixed > message.size())
      return true; // too short for its numbers: nothing is handed on
    at += fixed;
    while (counted(at, end))
      if (end)
        return true;
    return false;
  }
  case kTarv5Intervals1:
  case kTarv5Intervals2:
  case kTarv5Intervals3:
    if (at + 4 > message.size())
      return true;
    at += 4;
    while (at < message.size()) {
      // An interval is two bytes followed by one counted string. A message that ends exactly
      // behind an interval is whole, but a single byte left over is not.
      if (!need(at, 2))
        return false;
      at += 2;
      if (!counted(at, end))
        return false;
      if (end)
        return true;
    }
    return true;
  default:
    return true;
  }
}

// Live types are served from the topic's record, which must have been decoded already, and leave
// the reader alone. Historical types read on from where the reader stands and take only the name
// from the topic's record, so old trades and quotes never overwrite live values.
void ps5Manager::DispatchToApplicationMaster(ps5ApplicationMaster *master, CTarv5Data *data, uint8_t data_type,
                                             uint8_t market_center, BinaryMessageReader &reader,
                                             const std::string &request_id) {
  if (!master || !data || data_type == 0)
    return;
  const std::string &name = data->Symbol;
  switch (data_type) {
  case kTarv5Trade:
  case kTarv5TradeSummary:
  case kTarv5Summary:
  case kTarv5Cancel:
  case kTarv5Correction:
    master->OnTrade(name, data->Trade(), data_type, data->TradeIndicator);
    return;
  case kTarv5Quote:
    if (market_center != 0)
      master->OnQuote(name, data->Quotes[market_center]);
    return;
  case kTarv5BestQuoteA:
    master->OnBestQuote(name, data->BestQuoteA, 'A');
    return;
  case kTarv5BestQuoteB:
    master->OnBestQuote(name, data->BestQuoteB, 'B');
    return;
  case kTarv5BestQuoteBoth:
    master->OnBestQuote(name, data->BestQuoteA, 'A');
    master->OnBestQuote(name, data->BestQuoteB, 'B');
    return;
  case kTarv5HistoricalTrades: {
    uint32_t number = 0, total = 0;
    if (!reader.ReadInt32(number) || !reader.ReadInt32(total))
      return;
    // One scratch record serves the whole reply, because the total has to run on from record to
    // record, starting from the total the reply brought along.
    CTarv5Data scratch(name);
    scratch.TotalVolume = total;
    const bool short_root = IsShortRooted(name);
    std::string record;
    while (NextRecord(reader, record)) {
      // The first two bytes are the record's type and key, and the fields start behind them. A
      // shorter record, or one that fails to decode, is skipped alone: each record has its own
      // length, so the next can still be found.
      if (record.size() < 2)
        continue;
      BinaryMessageReader fields(record);
      fields.Seek(2);
      const uint8_t type = static_cast<uint8_t>(record[0]);
      if (!scratch.Decode(type, static_cast<uint8_t>(record[1]), fields))
        continue;
      // Adjusted before the call, so the owner sees a total that already includes this trade.
      AdjustTotal(scratch, short_root);
      master->OnHistoricalTrade(request_id, number, name, scratch.Trade(), type, scratch.TradeIndicator);
    }
    return;
  }
  case kTarv5HistoricalQuotes: {
    uint32_t number = 0;
    if (!reader.ReadInt32(number))
      return;
    CTarv5Data scratch(name);
    std::string record;
    while (NextRecord(reader, record)) {
      if (record.size() < 2)
        continue;
      BinaryMessageReader fields(record);
      fields.Seek(2);
      const uint8_t type = static_cast<uint8_t>(record[0]);
      const uint8_t key = static_cast<uint8_t>(record[1]);
      if (!scratch.Decode(type, key, fields))
        continue;
      switch (type) {
      case kTarv5Quote:
        master->OnHistoricalQuote(request_id, number, name, scratch.Quotes[key]);
        break;
      case kTarv5BestQuoteA:
        master->OnHistoricalBestQuote(request_id, number, name, scratch.BestQuoteA, 'A');
        break;
      case kTarv5BestQuoteB:
        master->OnHistoricalBestQuote(request_id, number, name, scratch.BestQuoteB, 'B');
        break;
      case kTarv5BestQuoteBoth:
        master->OnHistoricalBestQuote(request_id, number, name, scratch.BestQuoteA, 'A');
        master->OnHistoricalBestQuote(request_id, number, name, scratch.BestQuoteB, 'B');
        break;
      default:
        break;
      }
    }
    return;
  }
  case kTarv5Intervals1:
  case kTarv5Intervals2:
  case kTarv5Intervals3: {
    uint32_t number = 0;
    if (!reader.ReadInt32(number))
      return;
    // No count precedes the intervals, so the loop runs until the bytes are used up. One that
    // fails to decode ends the reply, since the start of the next is then unknown.
    while (reader.Remaining() > 0) {
      CTarv5IntervalData interval;
      if (!interval.Decode(reader))
        return;
      master->OnHistoricalIntervalTrade(request_id, number, name, interval);
    }
    return;
  }
  case kTarv5RequestComplete:
  case kTarv5RequestComplete2:
    // When the call comes through OnTopicData, the topic has already been unsubscribed by the time
    // the owner hears of the completion.
    master->OnHistoricalRequestCompletion(request_id, data_type == kTarv5RequestComplete ? 0 : 1, data_type);
    return;
  default:
    return;
  }
}

} // namespace dov
