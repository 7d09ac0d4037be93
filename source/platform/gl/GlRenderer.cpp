// OpenGL 3.3 core renderer: one batch of textured quads, flushed when the texture, sampling, shader, blend
// or target changes. Everything drawn is premultiplied; each target (the window too) is an FBO whose top
// row is texture row 0, so target textures and read-backs need no flipping.
#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>

#include "platform/Trace.h"
#include "platform/Window.h"
#include "platform/gl/GlRenderer.h"

namespace platform {
namespace {

// Indices are 16-bit: 16 384 quads are 65 536 vertices.
constexpr std::size_t MAX_BATCH_QUADS = 16384;

// Positions arrive in target pixels and are scaled to clip space: x = 320 on a 1280 wide target
// gives 320 / 1280 * 2 - 1 = -0.5. There is no flip, so y = 0 lands on the framebuffer's bottom
// row, which is row 0 of the target's texture.
constexpr const char* VERTEX_SOURCE = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aTexCoord;
layout(location = 2) in vec4 aColor;
uniform vec2 uTargetSize;
out vec2 openfl_TextureCoordv;
out vec4 vColor;
void main() {
  openfl_TextureCoordv = aTexCoord;
  vColor = aColor;
  gl_Position = vec4(aPosition / uTargetSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shader bodies written for the older dialect (texture2D) compile too.
constexpr const char* FRAGMENT_HEADER = R"(#version 330 core
uniform sampler2D bitmap;
in vec2 openfl_TextureCoordv;
in vec4 vColor;
out vec4 fragColor;
#define texture2D texture
#line 1
)";

// Both factors carry premultiplied alpha, so the product does too: a texel (0.5, 0, 0, 0.5) under
// a vertex colour of 0.5 in all four channels gives (0.25, 0, 0, 0.25).
constexpr const char* DEFAULT_FRAGMENT_BODY = R"(void main() {
  fragColor = texture(bitmap, openfl_TextureCoordv) * vColor;
}
)";

// One active uniform as the driver reports it after linking. setUniform picks the GL call by type
// and uses size, the array length, to cap how many elements it sends.
struct Uniform {
  GLint location = -1;
  GLenum type = 0;
  GLint size = 0;
};

// A linked program with its uniforms by name. Uniform values belong to the program, so the target
// size last sent is remembered here per program; -1 matches no real size and forces the first
// upload.
struct Program {
  GLuint id = 0;
  GLint targetSizeLocation = -1;
  float lastWidth = -1, lastHeight = -1;
  std::unordered_map<std::string, Uniform> uniforms;
};

// The size is kept for the memory statistics and for range checks. A target's colour texture is
// listed as well, so that it can be drawn, but ownedByTarget keeps the texture methods from
// updating or deleting it.
struct Texture {
  int width = 0, height = 0;
  bool ownedByTarget = false;
};

// An offscreen framebuffer with its colour texture. The framebuffer name doubles as the TargetId,
// which leaves 0 free to mean the window, since GL generates no framebuffer named 0.
struct Target {
  GLuint framebuffer = 0;
  GLuint texture = 0;
  int width = 0, height = 0;
};

// A shader's or program's info log (the same two calls for either), or the fallback when the driver
// gives none.
template <typename GetParameter, typename GetLog>
std::string infoLog(GLuint id, GetParameter getParameter, GetLog getLog, const char* fallback) {
  // GL counts the terminating zero in this length and reports 0 when there is no log, hence the
  // minimum of one byte below. Reading the text back through c_str() drops the terminator.
  GLint length = 0;
  getParameter(id, GL_INFO_LOG_LENGTH, &length);
  std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
  getLog(id, length, nullptr, log.data());
  std::string text = log.c_str();
  if (text.empty()) text = fallback;
  return text;
}

// Returns 0 and fills error on failure; 0 is no valid shader name, so callers can test the result
// directly. On success the caller owns the shader.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
  const GLuint shader = glCreateShader(kind);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    error = infoLog(shader, glGetShaderiv, glGetShaderInfoLog, "the shader does not compile");
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

class GlRenderer : public Renderer {
 public:
  // Needs the GL context current. Target textures are also in textures_, so the target loop
  // deletes framebuffers only, while the window target is in neither map and goes separately. GL
  // ignores the name 0 in these deletes, so an init that stopped halfway is cleaned up here too.
  ~GlRenderer() override {
    for (auto& [id, program] : programs_) glDeleteProgram(program.id);
    for (auto& [id, target] : targets_) glDeleteFramebuffers(1, &target.framebuffer);
    for (auto& [id, texture] : textures_) glDeleteTextures(1, &id);
    if (windowTarget_.framebuffer) glDeleteFramebuffers(1, &windowTarget_.framebuffer);
    if (windowTarget_.texture) glDeleteTextures(1, &windowTarget_.texture);
    if (vertexShader_) glDeleteShader(vertexShader_);
    glDeleteSamplers(2, samplers_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
  }

  // Sets up the state that the drawing code takes for granted afterwards. The vertex shader has to
  // exist before createShader, which attaches it to each program it links. On failure the object
  // may be half built and is only fit to be destroyed.
  bool init(std::string& error) {
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);
    vertexShader_ = compile(GL_VERTEX_SHADER, VERTEX_SOURCE, error);
    if (!vertexShader_) return false;
    defaultProgram_ = createShader(DEFAULT_FRAGMENT_BODY, error);
    if (!defaultProgram_) return false;

    glGenVertexArrays(1, &vao_);
    // The vertex array stays bound from here on. It records the attribute layout and the index
    // buffer bound below, so flush and present only have to supply vertices.
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // The attribute pointers refer to the buffer object, not to its present storage, so they
    // remain valid when flush and present give vbo_ a new store.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(MAX_BATCH_QUADS * 4 * sizeof(Vertex)), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
    // The index pattern is the same for every batch, so it is built once. Quad 1 gets 4, 5, 6, 4,
    // 6, 7: its corners must come in order around the edge. The last quad starts at 65532 and ends
    // at index 65535, the largest a GLushort holds.
    std::vector<GLushort> indices(MAX_BATCH_QUADS * 6);
    for (std::size_t q = 0; q < MAX_BATCH_QUADS; ++q) {
      const auto base = static_cast<GLushort>(q * 4);
      const GLushort quad[6] = {base, GLushort(base + 1), GLushort(base + 2),
                                base, GLushort(base + 2), GLushort(base + 3)};
      std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(q * 6));
    }
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);

    // Sampler 0 is nearest and sampler 1 linear, the order bindForDraw relies on. A bound sampler
    // overrides the texture's own filter and wrap settings, so one texture can be drawn both
    // smooth and sharp without being changed.
    glGenSamplers(2, samplers_);
    for (int i = 0; i < 2; ++i) {
      const GLint filter = i == 0 ? GL_NEAREST : GL_LINEAR;
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    // Texture unit 0 stays the active one; createShader points the bitmap sampler at it.
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Called directly because appliedBlend_ already starts as Normal: flush would see no change
    // and leave GL on its default function, which does not blend.
    applyBlend(BlendMode::Normal);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    batch_.reserve(MAX_BATCH_QUADS * 4);
    if (const GLenum status = glGetError(); status != GL_NO_ERROR) {
      error = "OpenGL error " + std::to_string(status) + " while setting up";
      return false;
    }
    return true;
  }

  bool isNull() const override { return false; }

  // Returns 0 when the size is refused, otherwise the GL texture name. Null pixels give a fully
  // transparent texture.
  TextureId createTexture(int width, int height, const std::uint8_t* rgba) override {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
      FW_TRACE("Texture of ", width, "x", height, " refused (the limit is ", maxTextureSize_, ")");
      return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    textures_[id] = {width, height, false};
    upload(id, width, height, rgba, true);
    stats_.holdTexture(width, height);
    return id;
  }

  // For a texture filled piece by piece through updateTextureRows. Its contents are undefined
  // until rows are written, and no upload is counted for it yet.
  TextureId createTextureForRows(int width, int height) override {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) {
      FW_TRACE("Texture of ", width, "x", height, " refused (the limit is ", maxTextureSize_, ")");
      return 0;
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    textures_[id] = {width, height, false};
    allocate(id, width, height);
    stats_.holdTexture(width, height);
    return id;
  }

  // Replaces the whole image and may change the size while the id stays the same. Unknown ids,
  // target textures and sizes out of range are ignored.
  void updateTexture(TextureId texture, int width, int height, const std::uint8_t* rgba) override {
    auto it = textures_.find(texture);
    if (it == textures_.end() || it->second.ownedByTarget || width <= 0 || height <= 0 || width > maxTextureSize_ ||
        height > maxTextureSize_) {
      return;
    }
    // Quads already queued must be drawn with the old pixels, so they go out before the texture
    // changes.
    if (batchTexture_ == texture) flush();
    // New storage is only allocated when the size differs; otherwise the pixels are written into
    // the existing one.
    const bool resized = it->second.width != width || it->second.height != height;
    if (resized) {
      stats_.releaseTexture(it->second.width, it->second.height);
      stats_.holdTexture(width, height);
    }
    it->second.width = width;
    it->second.height = height;
    upload(texture, width, height, rgba, resized);
  }

  // Here rgba points at the first row to write, not at row 0 of the texture. A range reaching
  // outside the texture is ignored as a whole, not clipped.
  void updateTextureRows(TextureId texture, int y, int rows, const std::uint8_t* rgba) override {
    auto it = textures_.find(texture);
    if (it == textures_.end() || it->second.ownedByTarget || !rgba || y < 0 || rows <= 0 ||
        y + rows > it->second.height) {
      return;
    }
    if (batchTexture_ == texture) flush();
    glBindTexture(GL_TEXTURE_2D, texture);
    uploadRows(it->second.width, y, rows, rgba);
    ++stats_.textureUploads;
    boundTexture_ = texture;
  }

  // The shared white texture is refused because whiteTexture() keeps handing out its id.
  // boundTexture_ may still hold the deleted name, but if GL reuses that name, allocate or
  // sizeTarget binds it afresh before it is drawn.
  void destroyTexture(TextureId texture) override {
    auto it = textures_.find(texture);
    if (it == textures_.end() || it->second.ownedByTarget || texture == white_) return;
    if (batchTexture_ == texture) flush();
    glDeleteTextures(1, &texture);
    stats_.releaseTexture(it->second.width, it->second.height);
    textures_.erase(it);
  }

  // Made on first use. Multiplied by the vertex colour it leaves that colour unchanged, so
  // untextured quads can use the same shader and batch path.
  TextureId whiteTexture() override {
    if (white_ == 0) {
      const std::uint8_t pixel[4] = {255, 255, 255, 255};
      white_ = createTexture(1, 1, pixel);
    }
    return white_;
  }

  // The contents are undefined until beginTarget clears them. Returns 0 when the size is out of
  // range or the framebuffer is incomplete.
  TargetId createTarget(int width, int height) override {
    Target target;
    if (!makeTarget(target, width, height)) return 0;
    targets_[target.framebuffer] = target;
    textures_[target.texture] = {target.width, target.height, true};
    return target.framebuffer;
  }

  // The target and texture ids survive a resize, but the contents do not. An equal size returns
  // early and keeps the image.
  void resizeTarget(TargetId id, int width, int height) override {
    auto it = targets_.find(id);
    if (it == targets_.end() || width <= 0 || height <= 0) return;
    if (it->second.width == width && it->second.height == height) return;
    // Queued quads may read this texture or be meant for this target; either way they must be
    // drawn before its storage is replaced.
    if (batchTexture_ == it->second.texture || id == currentTarget_) flush();
    sizeTarget(it->second, width, height);
    textures_[it->second.texture] = {it->second.width, it->second.height, true};
  }

  // Destroying the target being drawn ends the drawing: drawQuads then ignores calls until the
  // next beginTarget.
  void destroyTarget(TargetId id) override {
    auto it = targets_.find(id);
    if (it == targets_.end()) return;
    // The flush has to come before the deletes, while the framebuffer and texture that the queued
    // quads use still exist.
    if (batchTexture_ == it->second.texture || id == currentTarget_) flush();
    if (id == currentTarget_) drawing_ = false;
    glDeleteFramebuffers(1, &it->second.framebuffer);
    glDeleteTextures(1, &it->second.texture);
    stats_.releaseTexture(it->second.width, it->second.height);
    textures_.erase(it->second.texture);
    targets_.erase(it);
  }

  TextureId targetTexture(TargetId id) override {
    auto it = targets_.find(id);
    return it == targets_.end() ? 0 : it->second.texture;
  }

  // Targets do not nest: one still open is ended first, which for the window also presents it. If
  // the new target cannot be used, drawing_ stays false and later quads are dropped. Width and
  // height matter only for the window, id 0; other targets keep their own size.
  void beginTarget(TargetId id, int width, int height, float r, float g, float b, float a) override {
    if (drawing_) endTarget();
    Target* target = nullptr;
    if (id == 0) {
      if (width <= 0 || height <= 0) return;
      // The window's offscreen target is created at the first frame and resized when the requested
      // size changes.
      if (!windowTarget_.framebuffer && !makeTarget(windowTarget_, width, height)) return;
      if (windowTarget_.width != width || windowTarget_.height != height) sizeTarget(windowTarget_, width, height);
      target = &windowTarget_;
    } else {
      auto it = targets_.find(id);
      if (it == targets_.end()) return;
      target = &it->second;
    }
    currentTarget_ = id;
    drawing_ = true;
    targetWidth_ = float(target->width);
    targetHeight_ = float(target->height);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
    glViewport(0, 0, target->width, target->height);
    // The clear colour comes with straight alpha and is premultiplied like everything else: red 1
    // at alpha 0.5 clears to (0.5, 0, 0, 0.5).
    const float alpha = std::clamp(a, 0.0f, 1.0f);
    glClearColor(r * alpha, g * alpha, b * alpha, alpha);
    glClear(GL_COLOR_BUFFER_BIT);
  }

  // Copies the quads into the batch, four vertices each, so the caller's array is free again on
  // return. Texture 0 means plain colour; an unknown texture drops the call, whereas an unknown
  // shader falls back to the default one.
  void drawQuads(TextureId texture, bool smooth, ShaderId shader, BlendMode blend, const Vertex* vertices,
                 std::size_t quadCount) override {
    if (!drawing_ || quadCount == 0 || vertices == nullptr) return;
    if (texture == 0)
      texture = whiteTexture();
    else if (!textures_.count(texture))
      return;
    if (shader == 0 || !programs_.count(shader)) shader = defaultProgram_;
    // The batch fields describe the quads already queued, so these are flushed before the fields
    // take new values.
    if (texture != batchTexture_ || smooth != batchSmooth_ || shader != batchShader_ || blend != batchBlend_) {
      flush();
      batchTexture_ = texture;
      batchSmooth_ = smooth;
      batchShader_ = shader;
      batchBlend_ = blend;
    }
    stats_.quads += quadCount;
    // A large call is split over several batches. With 16 000 quads queued and 1 000 new ones, 384
    // fill the batch and are flushed, then 616 start the next. A full batch is flushed at once, so
    // room is at least 1 on each pass.
    while (quadCount > 0) {
      const std::size_t room = MAX_BATCH_QUADS - batch_.size() / 4;
      const std::size_t n = std::min(room, quadCount);
      batch_.insert(batch_.end(), vertices, vertices + n * 4);
      vertices += n * 4;
      quadCount -= n;
      if (batch_.size() / 4 == MAX_BATCH_QUADS) flush();
    }
  }

  // Flushes while the target's framebuffer and viewport are still bound; present() switches both
  // and reuses the vertex buffer.
  void endTarget() override {
    if (!drawing_) return;
    flush();
    drawing_ = false;
    if (currentTarget_ == 0) present();
  }

  // Builds a program from a fragment body and the shared vertex shader. The header ends in a #line
  // directive, so line numbers in compile errors count from the caller's source. Returns 0 with
  // the log in error on failure.
  ShaderId createShader(const std::string& fragmentSource, std::string& error) override {
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, std::string(FRAGMENT_HEADER) + fragmentSource, error);
    if (!fragment) return 0;
    const GLuint id = glCreateProgram();
    glAttachShader(id, vertexShader_);
    glAttachShader(id, fragment);
    glLinkProgram(id);
    // Once linked, the program no longer needs its shaders. Detaching lets the fragment shader be
    // freed now, while the vertex shader lives on for further programs.
    glDetachShader(id, vertexShader_);
    glDetachShader(id, fragment);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
      error = infoLog(id, glGetProgramiv, glGetProgramInfoLog, "the shader does not link");
      glDeleteProgram(id);
      return 0;
    }
    Program program;
    program.id = id;
    program.targetSizeLocation = glGetUniformLocation(id, "uTargetSize");
    GLint count = 0;
    glGetProgramiv(id, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
      char name[256] = {};
      GLsizei nameLength = 0;
      Uniform uniform;
      glGetActiveUniform(id, GLuint(i), sizeof name, &nameLength, &uniform.size, &uniform.type, name);
      std::string key(name, std::size_t(nameLength));
      // GL reports an array under the name of its first element, such as "weights[0]"; it is
      // stored as "weights", the name callers pass to setUniform.
      if (key.size() > 3 && key.ends_with("[0]")) key.resize(key.size() - 3);
      uniform.location = glGetUniformLocation(id, name);
      program.uniforms[key] = uniform;
    }
    // glUniform calls act on the program in use. Switching it here does not disturb queued quads,
    // since flush selects the batch's own program again.
    useProgram(id);
    if (GLint sampler = glGetUniformLocation(id, "bitmap"); sampler >= 0) glUniform1i(sampler, 0);
    programs_[id] = std::move(program);
    return id;
  }

  // The value stays in the program for later draws until it is set again. Unknown shaders, names
  // and uniform types not handled below are ignored.
  void setUniform(ShaderId shader, const std::string& name, const float* values, int count) override {
    auto it = programs_.find(shader);
    if (it == programs_.end() || values == nullptr || count <= 0) return;
    auto found = it->second.uniforms.find(name);
    if (found == it->second.uniforms.end()) return;  // unknown, or optimised away by the compiler
    if (batchShader_ == shader) flush();             // quads already queued keep the old value
    useProgram(shader);
    const Uniform& u = found->second;
    // The number of whole array elements to send, capped at the declared size: 5 floats for a vec2
    // array give 5 / 2 = 2 elements, and the odd float is left out. The count checks below make
    // sure that at least one full vector is there.
    auto elements = [&](int width) { return std::min<GLsizei>(u.size, std::max(1, count / width)); };
    switch (u.type) {
      case GL_FLOAT:
        glUniform1fv(u.location, elements(1), values);
        break;
      case GL_FLOAT_VEC2:
        if (count >= 2) glUniform2fv(u.location, elements(2), values);
        break;
      case GL_FLOAT_VEC3:
        if (count >= 3) glUniform3fv(u.location, elements(3), values);
        break;
      case GL_FLOAT_VEC4:
        if (count >= 4) glUniform4fv(u.location, elements(4), values);
        break;
      case GL_INT:
      case GL_BOOL:
        // Integers and booleans take the first value only, rounded: 0.6 becomes 1 and 0.4 becomes
        // 0.
        glUniform1i(u.location, static_cast<GLint>(std::lround(values[0])));
        break;
      default:
        break;
    }
  }

  // The default program stays, as drawQuads and present() depend on it. Clearing currentProgram_
  // makes the next useProgram call GL even if the new program gets the same name.
  void destroyShader(ShaderId shader) override {
    if (shader == defaultProgram_) return;
    auto it = programs_.find(shader);
    if (it == programs_.end()) return;
    if (batchShader_ == shader) flush();
    if (currentProgram_ == shader) currentProgram_ = 0;
    glDeleteProgram(shader);
    programs_.erase(it);
  }

  bool readPixels(TargetId id, std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    const Target* target = nullptr;
    if (id == 0) {
      // The window target has no finished frame to read before the first present().
      if (!presented_) return false;
      target = &windowTarget_;
    } else {
      auto it = targets_.find(id);
      if (it == targets_.end()) return false;
      target = &it->second;
    }
    // Quads still waiting in the batch belong in the picture being read.
    if (drawing_ && currentTarget_ == id) flush();
    width = target->width;
    height = target->height;
    rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target->framebuffer);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Puts the read binding back on the target being drawn, or on the default framebuffer when
    // there is none.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawing_ ? currentFramebuffer() : 0);
    // Back to straight alpha, as images are everywhere else.
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
      const unsigned alpha = rgba[i + 3];
      // At alpha 255 both forms are equal, and at alpha 0 there is no colour to recover; skipping
      // it also avoids a division by zero.
      if (alpha == 0 || alpha == 255) continue;
      for (std::size_t c = 0; c < 3; ++c) {
        // Divides by alpha with rounding: 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128. The
        // limit covers colours above their alpha: 200 at alpha 100 would give 510.
        rgba[i + c] = static_cast<std::uint8_t>(std::min(255u, (rgba[i + c] * 255u + alpha / 2) / alpha));
      }
    }
    return true;
  }

  RenderStats stats() const override { return stats_; }

 private:
  GLuint currentFramebuffer() const {
    if (currentTarget_ == 0) return windowTarget_.framebuffer;
    auto it = targets_.find(currentTarget_);
    return it == targets_.end() ? 0 : it->second.framebuffer;
  }

  // Premultiplies in bands of about UPLOAD_BAND bytes, so the scratch buffer stays small whatever the
  // texture's size.
  static constexpr std::size_t UPLOAD_BAND = std::size_t{1} << 20;

  // Storage for one level (no mipmaps), its contents undefined; leaves the texture bound.
  void allocate(GLuint id, int width, int height) {
    // Level 0 is declared the highest level, so the texture is complete without mipmaps.
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    boundTexture_ = id;
  }

  void upload(GLuint id, int width, int height, const std::uint8_t* rgba, bool resize) {
    if (resize) {
      allocate(id, width, height);
    } else {
      glBindTexture(GL_TEXTURE_2D, id);
      boundTexture_ = id;
    }
    uploadRows(width, 0, height, rgba);
    ++stats_.textureUploads;
  }

  // Rows y … y + rows of the bound texture from straight-alpha pixels (transparent when null),
  // premultiplied band by band.
  void uploadRows(int width, int y0, int rows, const std::uint8_t* rgba) {
    const std::size_t rowBytes = std::size_t(width) * 4;
    // For a 1024 pixel wide texture a row takes 4096 bytes and a band 256 rows. A row longer than
    // the band still goes up whole, one at a time.
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, UPLOAD_BAND / rowBytes));
    scratch_.resize(rowBytes * static_cast<std::size_t>(std::min(bandRows, rows)));
    // Zeros are written once and the same buffer then serves each band.
    if (!rgba) std::fill(scratch_.begin(), scratch_.end(), std::uint8_t{0});
    for (int y = 0; y < rows; y += bandRows) {
      const int count = std::min(bandRows, rows - y);
      const std::size_t bytes = rowBytes * static_cast<std::size_t>(count);
      if (rgba) {
        const std::uint8_t* in = rgba + rowBytes * static_cast<std::size_t>(y);
        for (std::size_t i = 0; i < bytes; i += 4) {
          const unsigned a = in[i + 3];
          // Adding 127 rounds to the nearest value: 200 at alpha 128 gives 25727 / 255 = 100. At
          // alpha 255 the colour comes out unchanged.
          scratch_[i] = static_cast<std::uint8_t>((in[i] * a + 127) / 255);
          scratch_[i + 1] = static_cast<std::uint8_t>((in[i + 1] * a + 127) / 255);
          scratch_[i + 2] = static_cast<std::uint8_t>((in[i + 2] * a + 127) / 255);
          scratch_[i + 3] = static_cast<std::uint8_t>(a);
        }
      }
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, y0 + y, width, count, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
    }
    // A buffer grown for a wide texture is given back rather than kept for the process's life.
    if (scratch_.capacity() > 2 * UPLOAD_BAND) std::vector<std::uint8_t>().swap(scratch_);
  }

  // Creates the texture and framebuffer and joins them. On failure everything made here is
  // released and target is reset to zeros, so beginTarget's check for a window framebuffer tries
  // again at the next frame.
  bool makeTarget(Target& target, int width, int height) {
    if (width <= 0 || height <= 0 || width > maxTextureSize_ || height > maxTextureSize_) return false;
    glGenTextures(1, &target.texture);
    glGenFramebuffers(1, &target.framebuffer);
    sizeTarget(target, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // A target may be created while another is being drawn, so that one's framebuffer is bound
    // again.
    glBindFramebuffer(GL_FRAMEBUFFER, drawing_ ? currentFramebuffer() : 0);
    if (!complete) {
      FW_TRACE("Render target of ", width, "x", height, " is not usable");
      stats_.releaseTexture(target.width, target.height);
      glDeleteFramebuffers(1, &target.framebuffer);
      glDeleteTextures(1, &target.texture);
      target = Target{};
      return false;
    }
    return true;
  }

  // The stored size can be smaller than the one asked for, because it is clamped to the driver's
  // limit; callers should read it back from target. The framebuffer stays attached to the same
  // texture object across the change. A new target enters with size 0 x 0, so nothing is released
  // for it.
  void sizeTarget(Target& target, int width, int height) {
    stats_.releaseTexture(target.width, target.height);
    target.width = std::clamp(width, 1, maxTextureSize_);
    target.height = std::clamp(height, 1, maxTextureSize_);
    stats_.holdTexture(target.width, target.height);
    glBindTexture(GL_TEXTURE_2D, target.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, target.width, target.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    boundTexture_ = target.texture;
  }

  // Program changes go through here so that currentProgram_ matches GL and repeated selections
  // cost nothing.
  void useProgram(GLuint id) {
    if (currentProgram_ != id) {
      glUseProgram(id);
      currentProgram_ = id;
    }
  }

  // The factors assume premultiplied sources. Multiply gives d * s + d * (1 - alpha), so a
  // transparent source leaves the target as it was, and the target's alpha is kept. Screen gives s
  // + d - s * d: 0.5 over 0.5 becomes 0.75. Add sums alpha along with the colours.
  void applyBlend(BlendMode mode) {
    switch (mode) {
      case BlendMode::Normal:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Add:
        glBlendFunc(GL_ONE, GL_ONE);
        break;
      case BlendMode::Multiply:
        glBlendFunc(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        break;
      case BlendMode::Screen:
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
        break;
    }
    appliedBlend_ = mode;
  }

  // Selects everything a draw reads besides vertices and blending. The program must come first,
  // because glUniform2f writes to the one in use.
  void bindForDraw(GLuint programId, GLuint texture, bool smooth, float width, float height) {
    useProgram(programId);
    Program& program = programs_[programId];
    if (program.lastWidth != width || program.lastHeight != height) {
      glUniform2f(program.targetSizeLocation, width, height);
      program.lastWidth = width;
      program.lastHeight = height;
    }
    // This shortcut holds only while each glBindTexture elsewhere also records its texture in
    // boundTexture_.
    if (boundTexture_ != texture) {
      glBindTexture(GL_TEXTURE_2D, texture);
      boundTexture_ = texture;
    }
    glBindSampler(0, samplers_[smooth ? 1 : 0]);
  }

  // Draws the queued quads with the batch's own settings into the framebuffer bound at the moment.
  // Whatever those quads depend on must therefore still be unchanged when this runs. An empty
  // batch costs nothing.
  void flush() {
    if (batch_.empty()) return;
    const std::size_t quads = batch_.size() / 4;
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // A fresh store each flush: the driver need not wait for the previous draw to finish with the old one.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch_.size() * sizeof(Vertex)), batch_.data(), GL_STREAM_DRAW);
    bindForDraw(batchShader_, batchTexture_, batchSmooth_, targetWidth_, targetHeight_);
    if (appliedBlend_ != batchBlend_) applyBlend(batchBlend_);
    // The null pointer is an offset of zero into the bound index buffer; six indices per quad
    // cover the batch from its first vertex.
    glDrawElements(GL_TRIANGLES, GLsizei(quads * 6), GL_UNSIGNED_SHORT, nullptr);
    ++stats_.drawCalls;
    batch_.clear();
  }

  // Copies the finished window frame to the default framebuffer, flipped to its bottom-up rows.
  void present() {
    const float w = float(windowTarget_.width), h = float(windowTarget_.height);
    // Texture row 0, the top of the picture, is placed at y = h, which is the top of the default
    // framebuffer.
    const Vertex quad[4] = {{0, h, 0, 0}, {w, h, 1, 0}, {w, 0, 1, 1}, {0, 0, 0, 1}};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowTarget_.width, windowTarget_.height);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STREAM_DRAW);
    bindForDraw(defaultProgram_, windowTarget_.texture, false, w, h);
    // The copy must replace what the window holds; blending would let old contents show through
    // wherever the frame is not opaque.
    glDisable(GL_BLEND);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr);
    glEnable(GL_BLEND);
    ++stats_.drawCalls;
    presented_ = true;
  }

  GLint maxTextureSize_ = 0;
  GLuint vertexShader_ = 0;
  GLuint defaultProgram_ = 0;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
  GLuint samplers_[2] = {0, 0};
  std::unordered_map<GLuint, Texture> textures_;
  std::unordered_map<GLuint, Target> targets_;
  std::unordered_map<GLuint, Program> programs_;
  Target windowTarget_;
  TextureId white_ = 0;
  std::vector<Vertex> batch_;
  std::vector<std::uint8_t> scratch_;
  RenderStats stats_;

  bool drawing_ = false;
  bool presented_ = false;
  TargetId currentTarget_ = 0;
  float targetWidth_ = 1, targetHeight_ = 1;
  // These four describe the quads in batch_ and may change only when it is empty.
  TextureId batchTexture_ = 0;
  bool batchSmooth_ = false;
  ShaderId batchShader_ = 0;
  BlendMode batchBlend_ = BlendMode::Normal;
  // What GL is set to now. It can lag behind batchBlend_ until the next flush.
  BlendMode appliedBlend_ = BlendMode::Normal;
  GLuint currentProgram_ = 0;
  GLuint boundTexture_ = 0;
};

}  // namespace

// Returns null with the reason in error when no renderer can be made. The GL context must already
// be current on the calling thread, and it has to outlive the renderer, whose destructor makes GL
// calls.
std::unique_ptr<Renderer> openGlRenderer(Window& window, std::string& error) {
  if (window.isNull()) {
    error = "No OpenGL context on the null window";
    return nullptr;
  }
  if (SDL_GL_GetCurrentContext() == nullptr) {
    error = "No current OpenGL context";
    return nullptr;
  }
  // epoxy reports the version as ten times the major number plus the minor, so 3.3 reads as 33.
  // OpenGL ES is refused whatever its version.
  if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
    error = "OpenGL 3.3 core is not available (version " + std::to_string(epoxy_gl_version()) + ")";
    return nullptr;
  }
  auto renderer = std::make_unique<GlRenderer>();
  std::string reason;
  if (!renderer->init(reason)) {
    error = "The OpenGL renderer cannot start (" + reason + ")";
    return nullptr;
  }
  return renderer;
}

}  // namespace platform
