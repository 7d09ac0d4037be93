#pragma once
// PNG decoding and encoding (RGBA8, straight alpha, top row first).
#include <cstdint>
#include <filesystem>
#include <functional>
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
// Reads and checks only the header: the size, without decoding a pixel (rgba stays empty).
bool loadPngHeader(const std::filesystem::path& path, Image& out, std::string& error);
// Decodes in bands of rows, so no buffer the size of the image is ever held: begin gets the size (and may
// refuse it), then rows gets each band top to bottom (first row, row count, RGBA8 straight alpha).
bool streamPng(const std::filesystem::path& path, const std::function<bool(int width, int height)>& begin,
               const std::function<void(int y, int rows, const std::uint8_t* rgba)>& rows, std::string& error);
bool encodePng(const Image& image, std::vector<std::uint8_t>& out, std::string& error);
bool savePng(const std::filesystem::path& path, const Image& image, std::string& error);

}  // namespace platform
