#pragma once
// Reading the generated content pack from the game folder (BREV_GAME_DIR).
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

namespace packtest {

namespace fs = std::filesystem;

// The game folder when it holds a generated pack; empty otherwise (the tests then skip).
inline fs::path gameDir() {
  const char* env = std::getenv("BREV_GAME_DIR");
  if (!env || !*env) return {};
  fs::path p(env);
  std::error_code ec;
  if (!fs::exists(p / "manifest" / "default.json", ec)) return {};
  return p;
}

#define REQUIRE_PACK(dir)                                 \
  const ::packtest::fs::path dir = ::packtest::gameDir(); \
  if (dir.empty()) GTEST_SKIP() << "BREV_GAME_DIR holds no generated content pack"

inline std::optional<std::string> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

struct PngSize {
  int w = 0, h = 0;
};
// The size from the PNG header; nullopt when the file is not a PNG.
inline std::optional<PngSize> pngSize(const fs::path& p) {
  auto bytes = readFile(p);
  if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
  auto be = [&](std::size_t o) {
    const auto* u = reinterpret_cast<const unsigned char*>(bytes->data() + o);
    return static_cast<int>((u[0] << 24) | (u[1] << 16) | (u[2] << 8) | u[3]);
  };
  return PngSize{be(16), be(20)};
}

struct OggInfo {
  double seconds = 0;
  long rate = 0;
  int channels = 0;
};
// Decodes the stream headers and the total length; nullopt when it is not Ogg Vorbis.
inline std::optional<OggInfo> oggInfo(const fs::path& p) {
  OggVorbis_File vf;
  if (ov_fopen(p.string().c_str(), &vf) != 0) return std::nullopt;
  OggInfo info;
  vorbis_info* vi = ov_info(&vf, -1);
  info.rate = vi ? vi->rate : 0;
  info.channels = vi ? vi->channels : 0;
  info.seconds = ov_time_total(&vf, -1);
  ov_clear(&vf);
  return info;
}

inline std::optional<nlohmann::json> readJson(const fs::path& p) {
  auto text = readFile(p);
  if (!text) return std::nullopt;
  try {
    return nlohmann::json::parse(*text);
  } catch (...) {
    return std::nullopt;
  }
}

// "assets/…" or "lib:assets/lib/…" → the file in the game folder.
inline fs::path idToFile(const fs::path& game, const std::string& id) {
  auto colon = id.find(':');
  return game / (colon == std::string::npos ? id : id.substr(colon + 1));
}

}  // namespace packtest
