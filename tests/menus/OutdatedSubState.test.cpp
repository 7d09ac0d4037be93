/*
 * Covers the update notice: the changelog address built from the published version, the parsing of
 * its tint colours, and a journey that watches the tint cycle and then leaves.
 */
#include "menus/OutdatedSubState.h"

#include <gtest/gtest.h>

#include "menus/MenuHarness.h"

namespace {

TEST(OutdatedNotice, ChangelogAddressTakesOnlyAPlainVersion) {
  OutdatedSubState::changelogHost = "pages.example";
  struct Case {
    const char* needVer;
    const char* url;  // "" = none
  };
  // Surrounding blanks are trimmed, but an inner newline, space, semicolon or slash refuses the
  // whole text, as do an empty one and one of 33 characters.
  for (const Case& c :
       {Case{"1.6", "https://pages.example/Brev-Engine/changelogs/changelog-1.6"},
        Case{" 1.6-rc \n", "https://pages.example/Brev-Engine/changelogs/changelog-1.6-rc"}, Case{"1.6\n?x", ""},
        Case{"a b;c", ""}, Case{"", ""}, Case{"../../x", ""}, Case{"123456789012345678901234567890123", ""}}) {
    OutdatedSubState::needVer = c.needVer;
    const auto url = OutdatedSubState::changelogUrl();
    EXPECT_EQ(url.value_or(""), c.url) << c.needVer;
  }
  // Without a host even a plain version gives no address.
  OutdatedSubState::changelogHost = "";
  OutdatedSubState::needVer = "1.6";
  EXPECT_FALSE(OutdatedSubState::changelogUrl());
  OutdatedSubState::reset();
}

TEST(OutdatedNotice, ColoursFromText) {
  // Six digits get full alpha, eight keep their own, and text that does not parse gives 0.
  EXPECT_EQ(OutdatedSubState::colorFromString("#314d7f"), 0xFF314D7Fu);
  EXPECT_EQ(OutdatedSubState::colorFromString("0x80FF0000"), 0x80FF0000u);
  EXPECT_EQ(OutdatedSubState::colorFromString("blue?"), 0u);
  EXPECT_EQ(OutdatedSubState::colorFromString("#12"), 0u);
}

class OutdatedJourney : public testsupport::MenuTest {};

TEST_F(OutdatedJourney, TintCyclesFromEntryOneAndBackLeavesForGood) {
  auto notice = start<OutdatedSubState>();
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->colorRotation, 1);
  // The tint moves on every 2 s; the extra 0.05 s puts the check just past a tick.
  seconds(2.05f);
  EXPECT_EQ(notice->colorRotation, 2);  // the first tick also aimed at entry 1
  seconds(6.0f);
  EXPECT_EQ(notice->colorRotation, 1);  // 2, 3, 0, then 1 again
  press(fw::Key::ESCAPE);
  EXPECT_TRUE(OutdatedSubState::leftState);
  ASSERT_TRUE(waitFor<MainMenuState>(2));
  // Having left the notice once silences it, whatever version is published.
  EXPECT_FALSE(VersionCheck::isOutdated("9.9"));
}

}  // namespace
