/*
 * Holds a fragment shader's source and named uniform values, and compiles them into a renderer
 * program only when program() asks for one. The setters just store values and raise a dirty flag.
 * program() then compiles if needed and uploads what is stored, so uniforms can be set before any
 * renderer exists.
 */
#include "framework/Shader.h"

#include "framework/Graphic.h"
#include "framework/Trace.h"

namespace fw {

Shader::Shader(std::string fragmentSource) : source_(std::move(fragmentSource)) {}

Shader::~Shader() {
  if (platform::Renderer* r = id_ != 0 ? owner_.alive() : nullptr) r->destroyShader(id_);
}

void Shader::setFloat(const std::string& name, float value) { setFloats(name, {value}); }

void Shader::setFloats(const std::string& name, std::vector<float> values) {
  uniforms_[name] = std::move(values);
  uniformsDirty_ = true;
}

float Shader::getFloat(const std::string& name) const {
  auto it = uniforms_.find(name);
  return it == uniforms_.end() || it->second.empty() ? 0.0f : it->second.front();
}

platform::ShaderId Shader::program(platform::Renderer& renderer) {
  if (renderer.isNull()) return 0;
  if (!owner_.is(renderer)) {
    // A program belongs to one renderer; a new one compiles afresh (and may succeed where another failed).
    id_ = 0;
    failed_ = false;
    owner_.set(renderer);
    uniformsDirty_ = true;
  }
  // A failure is remembered for this renderer, so a bad source is not recompiled and logged on
  // later calls.
  if (failed_) return 0;
  if (id_ == 0) {
    std::string error;
    id_ = renderer.createShader(source_, error);
    if (id_ == 0) {
      failed_ = true;
      FW_TRACE("error: shader not compiled: ", error.empty() ? std::string("no reason given") : error);
      return 0;
    }
  }
  if (uniformsDirty_) {
    // One flag covers the whole map, so a single change uploads every stored uniform again.
    for (const auto& [name, values] : uniforms_)
      renderer.setUniform(id_, name, values.data(), static_cast<int>(values.size()));
    uniformsDirty_ = false;
  }
  return id_;
}

}  // namespace fw
