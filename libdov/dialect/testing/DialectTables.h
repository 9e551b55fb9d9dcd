#pragma once
// Test seam of the dialect's process-wide tables (the slot of every tag, the
// interned texts and the date of the run). A run of the station sets them up
// once; a test that moves the clock to another day, or counts interned
// texts, starts from fresh tables.

namespace dov::dialect_testing {

// Forgets the slot table, the interned texts and the dates of the run, so
// that the next message takes the clock in force. No message may be alive.
void ResetProcessTables();

// Whether the record readers walk the message once for its values (on
// unless a test turns it off, to fill the same records by a look-up of each
// field).
void UseFieldTables(bool on);

// Whether a value stored into a parsed message goes after its text in the
// message's own store (on unless a test turns it off, to store the same
// values as late values only).
void StoreAfterParse(bool on);

// Whether a message leaves its made-up TransactTime unmade while one of its
// own covers it (on unless a test turns it off, to make it as soon as
// anything is stored, as before a covered one was left).
void DeferCoveredStamp(bool on);

// Whether the readers take a whole price the message wrote into Price or
// StopPx as its number (on unless a test turns it off, to read the text
// back).
void KeepWrittenPrices(bool on);

// Whether a short value stored over the same text of the parse is marked as
// stored instead of written again after the parse (on unless a test turns it
// off, to write it again).
void MarkUnchangedStores(bool on);

} // namespace dov::dialect_testing
