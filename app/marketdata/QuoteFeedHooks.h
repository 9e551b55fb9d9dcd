#pragma once
// What areas hang on the quote feeds: the pairs' and windows' feed clients
// (paused and resubscribed with the stock feed) and the one follower of the
// feeds' connection (the credit session). The quote processors' module
// offers the hooks; each setter takes the place of the one before.
namespace qel {

// What the stock quote feed asks of the areas that follow quotes: the pairs
// collection (paused when the quote machine stays away) and the open
// point-and-click windows (subscribing their symbols again after a move to
// another machine).
class QuoteFeedClients {
public:
  virtual ~QuoteFeedClients() = default;
  virtual int CountActivePairs() const = 0;
  virtual void PauseAllPairs() = 0;
  virtual void ResubscribePointAndClickWindows() = 0;
};

// What rides on the quote connection: connected after the feeds, dropped
// while they close (the credit-limit session).
class QuoteConnectionFollower {
public:
  virtual ~QuoteConnectionFollower() = default;
  virtual void OnQuotesConnected() = 0;
  virtual void OnQuotesDisconnected() = 0;
};

class QuoteFeedHooks {
public:
  virtual ~QuoteFeedHooks() = default;
  // Not owned; null: no pairs, no windows.
  virtual void SetFeedClients(QuoteFeedClients *clients) = 0;
  virtual QuoteFeedClients *GetFeedClients() const = 0;
  // Not owned; null: nothing rides on the quote connection.
  virtual void SetConnectionFollower(QuoteConnectionFollower *follower) = 0;
};

} // namespace qel
