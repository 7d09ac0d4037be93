#pragma once
// A fragment shader with named float uniforms, compiled on the renderer when first used.
#include <map>
#include <string>
#include <vector>

#include "framework/Graphic.h"
#include "platform/Renderer.h"

namespace fw {

class Shader {
 public:
  explicit Shader(std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;
  void setFloat(const std::string& name, float value);
  void setFloats(const std::string& name, std::vector<float> values);
  float getFloat(const std::string& name) const;  // 0 when never set
  const std::string& source() const { return source_; }
  // The compiled program (0 on the null renderer or when compiling failed, logged once), with the
  // uniforms uploaded.
  platform::ShaderId program(platform::Renderer& renderer);
  bool failed() const { return failed_; }

 private:
  std::string source_;
  std::map<std::string, std::vector<float>> uniforms_;
  platform::ShaderId id_ = 0;
  RendererRef owner_;
  bool failed_ = false;
  bool uniformsDirty_ = true;
};

}  // namespace fw
