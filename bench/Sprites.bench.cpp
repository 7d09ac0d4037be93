// A frame of 2 000 animated sprites through the framework: update (motion, animation), draw (transform,
// culling, batching into the camera) and the camera's render, on the null and on the GL renderer.
// Goal: the null-renderer frame under 5% of a 290 fps frame budget (172 µs).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "framework/Camera.h"
#include "framework/G.h"
#include "framework/Group.h"
#include "framework/Sprite.h"
#include "platform/Renderer.h"
#include "platform/Window.h"

namespace {

// Runs the same sprite scene through the framework on two renderers. makeScene needs no renderer:
// it builds the frame sets, shares them among the sprites and points every sprite at the scene's
// one camera. A pass of frame() then moves the sprites, lets them draw into that camera and has
// the camera hand the result to the renderer, so the three calls must keep that order.
constexpr int SPRITES = 2000;

// Members are destroyed in reverse order, so the sprites go before the camera they draw to.
struct Scene {
  std::shared_ptr<fw::Camera> camera = std::make_shared<fw::Camera>(0, 0, 1280, 720);
  fw::Group<fw::Sprite> sprites;
};

std::unique_ptr<Scene> makeScene(int atlases) {
  auto scene = std::make_unique<Scene>();
  std::vector<fw::Ref<fw::Frames>> frames;
  for (int a = 0; a < atlases; ++a) {
    auto atlas = std::make_shared<fw::Frames>(std::make_shared<fw::Graphic>(512, 64, 0xFFC0C0C0));
    for (int f = 0; f < 8; ++f) {
      fw::Frame frame;
      frame.name = "dance000" + std::to_string(f);
      // A trimmed frame: 60 by 62 pixels set at (2, 1) in a full size of 64 by 64. The last one
      // starts at x = 448 and ends at 508, within the 512-pixel graphic.
      frame.source = fw::Rect(static_cast<float>(f * 64), 0, 60, 62);
      frame.offset = fw::Point(2, 1);
      frame.sourceSize = fw::Point(64, 64);
      atlas->frames.push_back(frame);
    }
    frames.push_back(atlas);
  }
  for (int i = 0; i < SPRITES; ++i) {
    // Positions run from -10 to 1289 across and from -10 to 729 down, so some sprites cross the
    // edges of the 1280 by 720 camera and culling has work to do.
    auto s =
        std::make_shared<fw::Sprite>(static_cast<float>((i * 37) % 1300) - 10, static_cast<float>((i * 53) % 740) - 10);
    // Sprites of one atlas come in runs, as characters and notes do.
    s->setFrames(frames[static_cast<std::size_t>(i / (SPRITES / atlases)) % frames.size()]);
    s->animation.addByPrefix("dance", "dance", 24, true);
    s->animation.play("dance", true, false, i % 8);
    // Every fifth sprite is turned, 400 in all, so both rotated and upright transforms are
    // measured.
    s->angle = (i % 5 == 0) ? 15.0f : 0.0f;
    s->scale.set(1.2f, 1.2f);
    s->setAlpha(0.9f);
    s->cameras = {scene->camera};
    scene->sprites.add(s);
  }
  return scene;
}

void frame(Scene& scene, platform::Renderer& renderer) {
  // At 24 animation frames a second, a step of 1/290 s changes a sprite's frame about once in 12
  // passes.
  scene.sprites.update(1 / 290.0f);
  scene.sprites.draw();
  scene.camera->render(renderer);
}

void NullFrameOf2000FrameworkSprites(benchmark::State& state) {
  auto renderer = platform::createNullRenderer();
  auto scene = makeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) frame(*scene, *renderer);
  state.SetItemsProcessed(state.iterations() * SPRITES);
  state.counters["quads/frame"] = static_cast<double>(scene->camera->queuedQuads());
}
BENCHMARK(NullFrameOf2000FrameworkSprites)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

void GlFrameOf2000FrameworkSprites(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowAttributes attrs;
  attrs.hidden = true;
  std::unique_ptr<platform::Window> window = platform::createWindow(attrs);
  std::unique_ptr<platform::Renderer> renderer = window->isNull() ? nullptr : platform::createGLRenderer(*window);
  if (!renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  // Made after the renderer, so it is destroyed before it.
  auto scene = makeScene(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    frame(*scene, *renderer);
    glFinish();
  }
  state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(GlFrameOf2000FrameworkSprites)->Arg(8)->Unit(benchmark::kMillisecond);

}  // namespace
