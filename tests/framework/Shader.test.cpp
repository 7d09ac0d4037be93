/*
 * Runs fw::Shader against a recording renderer that counts compiles and keeps uniforms. The
 * program is built on the first call to program(), and the outcome, good or bad, is reused from
 * then on.
 */
#include "framework/Shader.h"

#include <gtest/gtest.h>

#include "framework/Trace.h"
#include "support/RecordingRenderer.h"

namespace {

TEST(Shader, CompilesOnceAndUploadsUniforms) {
  testing_support::RecordingRenderer renderer;
  fw::Shader shader("void main() { fragColor = texture(bitmap, openfl_TextureCoordv); }");
  shader.setFloat("uTime", 1.5f);
  auto id = shader.program(renderer);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(shader.program(renderer), id);
  EXPECT_EQ(renderer.shaderSources.size(), 1u);
  // The uniform was set before any program existed, so it has to be stored and uploaded later.
  EXPECT_EQ(renderer.uniforms["uTime"], std::vector<float>{1.5f});
  EXPECT_FLOAT_EQ(shader.getFloat("uTime"), 1.5f);
  EXPECT_FLOAT_EQ(shader.getFloat("nothing"), 0);
}

TEST(Shader, AFailedCompileIsLoggedOnceAndDrawsWithTheDefault) {
  testing_support::RecordingRenderer renderer;
  renderer.failShaders = true;
  std::vector<std::string> lines;
  fw::setTraceSink([&](const std::string& l) { lines.push_back(l); });
  fw::Shader shader("broken");
  EXPECT_EQ(shader.program(renderer), 0u);
  // The failure is remembered: no second compile and no second log line, although 0 is returned
  // again.
  EXPECT_EQ(shader.program(renderer), 0u);
  // The sink refers to the local lines, so it has to be removed before they go out of scope.
  fw::setTraceSink({});
  EXPECT_EQ(renderer.shaderSources.size(), 1u);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("syntax error"), std::string::npos);
}

}  // namespace
