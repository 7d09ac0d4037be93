#pragma once
// A fragment shader with named float uniforms, compiled on the renderer when first used.
#include <map>
#include <string>
#include <vector>

#include "platform/Renderer.h"

namespace fw {

class Shader {
 public:
  explicit Shader(std::string fragmentSource);
  ~Shader();
  void setFloat(const std::string& name, float value);
  void setFloats(const std::string& name, std::vector<float> values);
  float getFloat(const std::string& name) const;
  // The compiled program (0 on the null renderer or when compiling failed, logged once).
  platform::ShaderId program(platform::Renderer& renderer);

 private:
  std::string source_;
  std::map<std::string, std::vector<float>> uniforms_;
  platform::ShaderId id_ = 0;
  bool failed_ = false;
};

}  // namespace fw
