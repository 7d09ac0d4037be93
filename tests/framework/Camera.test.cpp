/*
 * Checks how a camera maps world points to the view, follows a target, runs its timed effects and
 * renders. Positions pass through scroll, then zoom about the view centre, then the angle and
 * display offset when the target is composited. Follow, flash, fade and shake advance only through
 * update(seconds), so the tests step time by hand. Sprites queue quads on a camera, and render()
 * turns the queue into draws and empties it. The last test goes through the shared camera list in
 * fw::G.
 */
#include "framework/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/G.h"
#include "framework/Object.h"
#include "framework/Sprite.h"
#include "support/RecordingRenderer.h"

namespace {

using fw::Camera;
using fw::Point;

struct CameraTest : ::testing::Test {
  std::shared_ptr<Camera> cam = std::make_shared<Camera>(0, 0, 1280, 720);
  // These globals outlive a test, so a camera left in the list or the defaults would show up in
  // the next one.
  void TearDown() override {
    fw::G::updateFramerate = 120;
    fw::G::cameras.list.clear();
    fw::G::cameras.setDefaults({});
    fw::G::camera = nullptr;
  }
};

TEST_F(CameraTest, FocusOnPutsThePointAtTheViewCentre) {
  cam->focusOn(Point(1000, 500));
  EXPECT_EQ(cam->scroll, Point(1000 - 640, 500 - 360));
  EXPECT_EQ(cam->toView(Point(1000, 500), Point(1, 1)), Point(640, 360));
}

TEST_F(CameraTest, ZoomWorksAboutTheCentre) {
  cam->setZoom(2);
  EXPECT_EQ(cam->toView(Point(640, 360), Point(1, 1)), Point(640, 360));
  // The point is 100 right of the centre, and zoom 2 doubles that distance: 640 + 200 = 840.
  EXPECT_EQ(cam->toView(Point(740, 360), Point(1, 1)), Point(840, 360));
  cam->setZoom(0);  // 0 means the default zoom
  EXPECT_FLOAT_EQ(cam->zoom(), 1);
  EXPECT_TRUE(cam->setProperty("zoom", 0.9));
  EXPECT_FLOAT_EQ(cam->zoom(), 0.9f);
}

TEST_F(CameraTest, ScrollFactorScalesTheScroll) {
  cam->scroll.set(100, 40);
  EXPECT_EQ(cam->toView(Point(100, 40), Point(1, 1)), Point(0, 0));
  EXPECT_EQ(cam->toView(Point(100, 40), Point(0, 0)), Point(100, 40));
  // The view position is the world position less scroll times factor: 100 - 100 × 0.5 = 50 and 40
  // - 40 × 0.5 = 20. Factor 0 pins a thing to the view, factor 1 moves it fully with the world.
  EXPECT_EQ(cam->toView(Point(100, 40), Point(0.5f, 0.5f)), Point(50, 20));
}

TEST_F(CameraTest, ScreenToWorldUndoesOffsetAngleZoomAndScroll) {
  cam->scroll.set(30, -20);
  cam->setZoom(1.5f);
  cam->angle = 30;
  cam->x = 12;
  cam->y = -7;
  const Point world(800, 100);
  // By hand, x is (800 - 30 - 640) × 1.5 + 640 = 835 and y is (100 + 20 - 360) × 1.5 + 360 = 0.
  const Point view = cam->toView(world, Point(1, 1));
  // Composite: rotate the view about its centre, then move it by the display offset.
  const float a = 30 * 3.14159265f / 180, cx = 640, cy = 360;
  const Point screen(cx + (view.x - cx) * std::cos(a) - (view.y - cy) * std::sin(a) + 12,
                     cy + (view.x - cx) * std::sin(a) + (view.y - cy) * std::cos(a) - 7);
  // The inverse has to undo the steps in reverse order: offset, rotation, zoom, scroll. All of
  // them are set to uneven values here, so a swapped order or a wrong sign shows.
  const Point back = cam->screenToWorld(screen);
  EXPECT_NEAR(back.x, world.x, 1e-2);
  EXPECT_NEAR(back.y, world.y, 1e-2);
}

TEST_F(CameraTest, OverlapsFollowsZoomedView) {
  // Visible x is 640 ± 1280, or -640 to 1920, so a rectangle ending at -690 is outside.
  cam->setZoom(0.5f);  // zoomed out: the view covers twice the world around its centre
  EXPECT_TRUE(cam->overlaps(fw::Rect(-600, -300, 10, 10), Point(1, 1)));
  EXPECT_FALSE(cam->overlaps(fw::Rect(-700, 0, 10, 10), Point(1, 1)));
  // Zoom 2 shows x 320 to 960 and y 180 to 540. A rectangle ending at 300 stops short, and one
  // reaching 330 and 190 just enters the corner.
  cam->setZoom(2);
  EXPECT_FALSE(cam->overlaps(fw::Rect(0, 0, 300, 100), Point(1, 1)));
  EXPECT_TRUE(cam->overlaps(fw::Rect(0, 0, 330, 190), Point(1, 1)));
}

TEST_F(CameraTest, LockOnCentresTheTargetsMidpoint) {
  auto target = std::make_shared<fw::Object>(500, 300, 1, 1);
  cam->follow(target, fw::FollowStyle::LOCKON, 1);  // 1 at 120 updates per second snaps
  cam->update(1 / 120.0f);
  // A 1 by 1 object at 500, 300 has its midpoint at 500.5, 300.5; half the view is then taken off
  // to centre it.
  EXPECT_EQ(cam->scroll, Point(500.5f - 640, 300.5f - 360));
  cam->targetOffset.set(10, 0);
  cam->update(1 / 120.0f);
  EXPECT_FLOAT_EQ(cam->scroll.x, 510.5f - 640);
}

TEST_F(CameraTest, FollowLerpClosesItsShareAtTheUpdateRate) {
  auto target = std::make_shared<fw::Object>(640 + 1000, 360, 0, 0);
  const float lerp = 0.04f * (30 / 120.0f);  // what the play screen passes at 120 fps
  cam->follow(target, fw::FollowStyle::LOCKON, lerp);
  cam->update(1 / 120.0f);
  // One update at the update rate closes lerp × 120 / 60 of the way.
  EXPECT_NEAR(cam->scroll.x, 1000 * lerp * 2, 1e-2);
}

TEST_F(CameraTest, FollowIsTheSameWhateverTheFrameTimes) {
  const float lerp = 0.01f;
  // Each run gets its own camera and target, and the target stays owned here through the loop
  // because the camera stops following once it is gone.
  auto run = [&](int frames, float seconds) {
    auto c = std::make_shared<Camera>(0, 0, 1280, 720);
    auto target = std::make_shared<fw::Object>(640 + 1000, 360, 0, 0);
    c->follow(target, fw::FollowStyle::LOCKON, lerp);
    for (int i = 0; i < frames; ++i) c->update(seconds / frames);
    return c->scroll.x;
  };
  // Half a second is 60 steps of 1/120, each leaving 98 percent of the distance, so the scroll
  // ends near 1000 × (1 - 0.98^60), about 702. The loose bounds rule out a camera that never moved
  // or one that snapped.
  const float steady = run(120, 0.5f);
  EXPECT_GT(steady, 100);
  EXPECT_LT(steady, 999);
  EXPECT_NEAR(run(30, 0.5f), steady, 0.5);   // frames four times as long
  EXPECT_NEAR(run(290, 0.5f), steady, 0.5);  // a faster frame rate
  EXPECT_NEAR(run(1, 0.5f), steady, 0.5);    // one long stall
}

TEST_F(CameraTest, FollowStopsWhenTheTargetIsGone) {
  auto target = std::make_shared<fw::Object>(2000, 2000, 0, 0);
  cam->follow(target);
  // This drops the only owner in the test, so the camera must not keep the target alive itself.
  // The scroll still at 0 also shows that follow() moves nothing before an update.
  target.reset();
  cam->update(1);
  EXPECT_EQ(cam->scroll, Point(0, 0));
}

TEST_F(CameraTest, FlashFadesOutAndCompletesOnceUnlessForcedAgain) {
  int done = 0, second = 0;
  cam->flash(fw::color::WHITE, 1, [&] { ++done; });
  cam->flash(fw::color::RED, 1, [&] { ++second; });  // not forced: the running flash stays
  cam->update(0.5f);
  EXPECT_NEAR(cam->flashAlpha(), 0.5f, 1e-5);
  // 1.1 seconds have now passed for a flash of 1, so it is over; the further update must not run
  // the completion again.
  cam->update(0.6f);
  EXPECT_EQ(cam->flashAlpha(), 0);
  cam->update(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(second, 0);

  cam->flash(fw::color::WHITE, 1, [&] { ++done; });
  cam->flash(
      fw::color::RED, 0, [&] { ++second; }, true);  // forced, and a zero duration ends next update
  cam->update(0.001f);
  EXPECT_EQ(second, 1);
  // A flash replaced by force never completes, so the second white flash adds nothing to the
  // count.
  EXPECT_EQ(done, 1);
}

TEST_F(CameraTest, FadeOutCoversAndStaysFadeInUncovers) {
  int done = 0;
  cam->fade(fw::color::BLACK, 0.5f, false, [&] { ++done; });
  cam->update(0.25f);
  EXPECT_NEAR(cam->fadeAlpha(), 0.5f, 1e-5);
  cam->fade(fw::color::WHITE, 0.1f, true);  // a running fade is kept unless forced
  // 0.55 seconds in, the 0.5 second fade out is done. Had the refused fade in taken over, the
  // alpha would be 0 here.
  cam->update(0.3f);
  EXPECT_EQ(cam->fadeAlpha(), 1);
  EXPECT_EQ(done, 1);
  cam->update(1);
  EXPECT_EQ(cam->fadeAlpha(), 1);  // the cover stays after a fade out
  EXPECT_EQ(done, 1);

  // A completion may start the next fade (the dialogue box does).
  cam->fade(
      fw::color::WHITE, 0.01f, true, [&] { cam->fade(fw::color::WHITE, 1.6f, false, [&] { ++done; }); }, true);
  // The inner fade is not forced, so it is accepted only if the camera ends the old fade before it
  // runs the completion.
  cam->update(0.02f);
  EXPECT_TRUE(cam->fading());
  cam->update(1.6f);
  EXPECT_EQ(done, 2);
}

TEST_F(CameraTest, ShakeMovesTheViewOnItsAxesThenCompletes) {
  int done = 0;
  cam->shake(
      0.01f, 0.2f, [&] { ++done; }, true, fw::Axes::X);
  for (int i = 0; i < 5; ++i) {
    cam->update(0.02f);
    // The offset is bounded by the intensity as a share of the view width: 0.01 × 1280 = 12.8
    // pixels.
    EXPECT_LE(std::fabs(cam->shakeOffset().x), 0.01f * 1280);
    EXPECT_EQ(cam->shakeOffset().y, 0);
  }
  cam->shake(0.5f, 5, {}, false);  // not forced: ignored
  // This brings the total to 0.3 seconds, past the first shake's 0.2; the refused 5 second shake
  // would still be running.
  cam->update(0.2f);
  EXPECT_FALSE(cam->shaking());
  EXPECT_EQ(cam->shakeOffset(), Point(0, 0));
  EXPECT_EQ(done, 1);
}

TEST_F(CameraTest, RenderClearsToBgColorBatchesAndDrawsEffects) {
  testing_support::RecordingRenderer renderer;
  cam->bgColor = 0x00000000;  // transparent
  auto s = std::make_shared<fw::Sprite>(10, 10);
  s->makeGraphic(20, 20, fw::color::WHITE);
  s->cameras = {cam};
  for (int i = 0; i < 3; ++i) s->draw();  // one texture: one batch
  cam->flash(fw::color::RED, 1);
  cam->render(renderer);
  ASSERT_EQ(renderer.begins.size(), 1u);
  EXPECT_EQ(renderer.begins[0].a, 0);
  ASSERT_EQ(renderer.draws.size(), 2u);
  EXPECT_EQ(renderer.draws[0].quads(), 3u);
  // The flash is a quad of the plain white texture tinted red, drawn after the sprites so that it
  // covers them.
  EXPECT_EQ(renderer.draws[1].texture, renderer.whiteTexture());
  EXPECT_NEAR(renderer.draws[1].vertices[0].r, 1, 1e-5);
  EXPECT_EQ(cam->queuedQuads(), 0u);

  renderer.clearFrame();
  cam->bgColor = 0x80FF0000;
  // Without stopFX() the flash would still add a draw. The sprites do not come back, since the
  // first render emptied the queue.
  cam->stopFX();
  cam->render(renderer);
  // Red 255 is multiplied by alpha 0x80, which is 128 of 255, before the clear.
  EXPECT_NEAR(renderer.begins[0].r, 128 / 255.0f, 1e-3);  // premultiplied
  EXPECT_TRUE(renderer.draws.empty());
}

TEST_F(CameraTest, FrontEndDefaultsAndComposite) {
  auto game = std::make_shared<Camera>();
  auto hud = std::make_shared<Camera>();
  fw::G::cameras.reset(game);
  fw::G::cameras.add(hud);
  EXPECT_EQ(fw::G::camera, game);
  EXPECT_EQ(fw::G::cameras.defaults().size(), 2u);
  fw::G::cameras.setDefaults({game});
  // An object with no cameras of its own draws to the defaults, which now leave out the hud
  // although it is still in the list.
  fw::Basic plain;
  ASSERT_EQ(plain.drawCameras().size(), 1u);
  EXPECT_EQ(plain.drawCameras()[0], game);

  hud->x = 15;
  hud->alpha = 0.5f;
  testing_support::RecordingRenderer renderer;
  fw::G::cameras.render(renderer);
  // Each camera renders into its own target, then both are composited in list order.
  std::vector<testing_support::RecordingRenderer::Draw> composite;
  for (const auto& d : renderer.draws)
    if (d.target == fw::G::cameras.target()) composite.push_back(d);
  ASSERT_EQ(composite.size(), 2u);
  EXPECT_EQ(composite[0].texture, renderer.targetTexture(game->renderTarget()));
  EXPECT_EQ(composite[1].texture, renderer.targetTexture(hud->renderTarget()));
  EXPECT_NEAR(composite[1].vertices[0].x, 15, 1e-4);
  EXPECT_NEAR(composite[1].vertices[0].a, 0.5f, 1e-5);

  // Removing the current camera must hand fw::G::camera to one that remains, not leave it on the
  // removed one.
  fw::G::cameras.remove(game);
  EXPECT_EQ(fw::G::camera, hud);
}

}  // namespace
