/*
 * Covers the message parser, the window naming and the provider check. The first two work on plain
 * text, while the provider check reads the ini settings and so needs a StationEnv.
 */
#include "app/ui/windows/NewsLink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "libdov/settings/IniSettings.h"
#include "tests/testkit/StationEnv.h"

namespace qel {
namespace {

TEST(NewsLinkText, FieldsAndTheSymbolRuleDecideWhatOpens) {
  struct Case {
    const char *text;
    std::optional<NewsLinkRequest> request;
  } cases[] = {
      {"NewsEdgev8,NewsLinkID3,IBM", NewsLinkRequest{"NewsLinkID3", "IBM"}},
      {"NewsEdgev8,IBM", NewsLinkRequest{"", "IBM"}},
      {"NewsEdgev8,L1,IBM,extra,fields", NewsLinkRequest{"L1", "IBM"}},
      {"NewsEdgev8,L1,BRK-B", NewsLinkRequest{"L1", "BRK-B"}},
      {"NewsEdgev8,L1,BRK-B.X", NewsLinkRequest{"L1", "BRK-B.X"}},
      {"NewsEdgev8,L1,A&B-C/D*", NewsLinkRequest{"L1", "A&B-C/D*"}},
      {"NewsEdgev8,L1,BRK B", NewsLinkRequest{"L1", "BRK B"}},
      {"NewsEdgev8,L1,BRK.B", std::nullopt}, // '.' only with a '-'
      {"NewsEdgev8,L1,ABCDEFGHIJKLMNOPQRS", NewsLinkRequest{"L1", "ABCDEFGHIJKLMNOPQRS"}},
      {"NewsEdgev8,L1,ABCDEFGHIJKLMNOPQRST", std::nullopt}, // 20 characters
      {"NewsEdgev8,L1,", std::nullopt},
      {"NewsEdgev8,L1,IBM;rm", std::nullopt},
      {"NewsEdgev8", std::nullopt},
      {"NewsEdgev7,IBM", std::nullopt},
      {"newsedgev8,IBM", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ParseNewsLinkText(c.text), c.request) << c.text;
  EXPECT_EQ(NewsWindowName("NewsLinkID3"), "NewsWindow3");
  // Only the first "LinkID" is replaced, and a name without one comes back unchanged.
  EXPECT_EQ(NewsWindowName("LinkIDLinkID"), "WindowLinkID");
  EXPECT_EQ(NewsWindowName("Other"), "Other");
}

TEST(NewsLinkText, TheLinkListensOnlyToTheNewsProgram) {
  testkit::StationEnv env;
  EXPECT_FALSE(IsNewsLinkActive()); // "Yahoo" by default
  // The environment has to exist before settings are written. The check reads the setting anew, so
  // the change counts at once.
  dov::WriteIniString("News", "Provider", "NewsEdge");
  EXPECT_TRUE(IsNewsLinkActive());
  // The provider name is compared with its case, so lower case turns the link off.
  dov::WriteIniString("News", "Provider", "newsedge");
  EXPECT_FALSE(IsNewsLinkActive());
}

} // namespace
} // namespace qel
