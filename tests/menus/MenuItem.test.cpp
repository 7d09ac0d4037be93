/*
 * Steps story menu week titles by hand, with no game running, to check their flash period, their
 * glide to a slot and their two flash colours. The save member supplies the settings that update()
 * depends on.
 */
#include "menus/MenuItem.h"

#include <gtest/gtest.h>

#include "framework/G.h"
#include "support/ContentPack.h"
#include "support/TestSave.h"

namespace {

class MenuItemTest : public testsupport::ContentTest {
 protected:
  testsupport::TestSave save;
};

// The period is a tenth of the frame rate: 120 gives 12 and 60 gives 6. Half a second per frame
// would give 0, so it is held at 1.
TEST_F(MenuItemTest, FlashPeriodFollowsTheFrameRateAndNeverReachesZero) {
  EXPECT_EQ(MenuItem::framerateFor(1.0f / 120), 12);
  EXPECT_EQ(MenuItem::framerateFor(1.0f / 60), 6);
  EXPECT_EQ(MenuItem::framerateFor(0.5f), 1);
  EXPECT_EQ(MenuItem::framerateFor(0), 12);  // a zero frame time counts as one frame at the cap
}

TEST_F(MenuItemTest, TitlesSettleOnTheirSlots) {
  save.data()["fpsCap"] = 120;
  for (float target : {-1.0f, 0.0f, 1.0f}) {
    MenuItem item(0, 0, 1);
    item.targetY = target;
    for (int i = 0; i < 400; ++i) item.update(1.0f / 120);
    // Slots are 120 apart around 480, so the targets rest at 360, 480 and 600.
    EXPECT_NEAR(item.y, 480 + 120 * target, 0.01) << target;
  }
  save.data()["fpsCap"] = 0;  // no division by zero
  MenuItem item(0, 0, 0);
  item.update(1.0f / 120);
  EXPECT_TRUE(std::isfinite(item.y));
}

TEST_F(MenuItemTest, FlashingAlternatesWhiteAndCyan) {
  save.data()["flashing"] = true;
  MenuItem item(0, 0, 1);
  item.fakeFramerate = 12;
  item.startFlashing();
  for (int frame = 1; frame <= 24; ++frame) {
    item.update(1.0f / 120);
    // Frames 1 to 5 are white, 6 to 11 cyan, 12 to 17 white again.
    const bool cyan = frame % 12 >= 6;
    EXPECT_EQ(item.week->color, cyan ? 0x33FFFFu : 0xFFFFFFu) << frame;
  }
  // With flashing lights off the title turns cyan once and stays.
  save.data()["flashing"] = false;
  MenuItem calm(0, 0, 1);
  calm.fakeFramerate = 12;
  calm.startFlashing();
  for (int frame = 1; frame <= 24; ++frame) calm.update(1.0f / 120);
  // An alternating title would be white at frame 24, as 24 % 12 is 0, so cyan here shows that it
  // stayed.
  EXPECT_EQ(calm.week->color, 0x33FFFFu);
}

}  // namespace
