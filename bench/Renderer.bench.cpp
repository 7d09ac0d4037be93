// A frame of 2 000 sprites through the GL renderer on SDL's offscreen driver, and the null renderer's
// bookkeeping for comparison. Each frame ends with glFinish so the GPU's work is counted too.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/Renderer.h"
#include "platform/Window.h"

namespace {

// Submits one fixed scene of textured quads, one quad per call, so any merging of draws is left to
// the renderer. makeScene creates the textures on the renderer it is given, so a scene belongs to
// that renderer alone. drawFrame replays it unchanged, which keeps the passes alike.
constexpr int SPRITES = 2000;
constexpr int WIDTH = 1280, HEIGHT = 720;

struct Scene {
  std::vector<platform::Vertex> vertices;
  std::vector<platform::TextureId> textures;  // one per sprite
};

// atlases must lie between 1 and SPRITES: 0 divides by zero when the runs are laid out, and above
// 2000 the run length itself comes to 0. With 8, a run is 2000 / 8 = 250 sprites, so sprite 250 is
// the first on the second texture.
Scene makeScene(platform::Renderer& renderer, int atlases) {
  Scene scene;
  std::vector<std::uint8_t> pixels(64 * 64 * 4, 200);
  std::vector<platform::TextureId> atlas;
  for (int i = 0; i < atlases; ++i) atlas.push_back(renderer.createTexture(64, 64, pixels.data()));
  scene.vertices.resize(std::size_t(SPRITES) * 4);
  for (int i = 0; i < SPRITES; ++i) {
    // The remainders keep each 64-pixel quad inside the target: x is at most 1215 and y at most
    // 655. Sprite 33 has 33 * 37 = 1221, which wraps to x = 5.
    const float x = float((i * 37) % (WIDTH - 64)), y = float((i * 53) % (HEIGHT - 64));
    platform::Vertex* v = &scene.vertices[std::size_t(i) * 4];
    v[0] = {x, y, 0, 0, 1, 1, 1, 0.8f};
    v[1] = {x + 64, y, 1, 0, 1, 1, 1, 0.8f};
    v[2] = {x + 64, y + 64, 1, 1, 1, 1, 1, 0.8f};
    v[3] = {x, y + 64, 0, 1, 1, 1, 1, 0.8f};
    // Sprites of one atlas come in runs, as characters and notes do.
    scene.textures.push_back(atlas[std::size_t(i / (SPRITES / atlases)) % atlas.size()]);
  }
  return scene;
}

void drawFrame(platform::Renderer& renderer, const Scene& scene) {
  renderer.beginTarget(0, WIDTH, HEIGHT, 0, 0, 0, 1);
  for (int i = 0; i < SPRITES; ++i) {
    renderer.drawQuads(scene.textures[std::size_t(i)], false, 0, platform::BlendMode::Normal,
                       &scene.vertices[std::size_t(i) * 4], 1);
  }
  renderer.endTarget();
}

void GlFrameOf2000Sprites(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  platform::WindowAttributes attrs;
  attrs.hidden = true;
  std::unique_ptr<platform::Window> window = platform::createWindow(attrs);
  // Declared after the window, so it is destroyed first, while the window it was made from still
  // exists.
  std::unique_ptr<platform::Renderer> renderer = window->isNull() ? nullptr : platform::createGLRenderer(*window);
  if (!renderer) {
    state.SkipWithError("no GL context");
    return;
  }
  const Scene scene = makeScene(*renderer, int(state.range(0)));
  // Taken after makeScene, so setup stays out of the difference, which kAvgIterations divides by
  // the number of passes.
  const platform::RenderStats before = renderer->stats();
  for (auto _ : state) {
    drawFrame(*renderer, scene);
    window->swapBuffers();
    glFinish();
  }
  const platform::RenderStats after = renderer->stats();
  state.counters["drawCalls/frame"] =
      benchmark::Counter(double(after.drawCalls - before.drawCalls), benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(GlFrameOf2000Sprites)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);

void NullFrameOf2000Sprites(benchmark::State& state) {
  std::unique_ptr<platform::Renderer> renderer = platform::createNullRenderer();
  const Scene scene = makeScene(*renderer, 8);
  for (auto _ : state) drawFrame(*renderer, scene);
  state.SetItemsProcessed(state.iterations() * SPRITES);
}
BENCHMARK(NullFrameOf2000Sprites)->Unit(benchmark::kMicrosecond);

}  // namespace
