#pragma once
// PNG decoding and encoding (RGBA8, straight alpha, top row first).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Errors give the reason only; callers name the file.
bool decodePng(const std::uint8_t* data, std::size_t size, Image& out, std::string& error);
bool loadPng(const std::filesystem::path& path, Image& out, std::string& error);
bool encodePng(const Image& image, std::vector<std::uint8_t>& out, std::string& error);
bool savePng(const std::filesystem::path& path, const Image& image, std::string& error);

}  // namespace platform
