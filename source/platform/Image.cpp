#include "platform/Image.h"

#include <png.h>

#include <cstring>

#include "platform/Files.h"

namespace platform {
namespace {

// Larger images are refused before any pixel memory is taken: no texture of the game comes near this.
constexpr std::uint64_t MAX_SIDE = 16384;
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;
// Deflate cannot expand data by more than about 1032:1, so a file too small to hold its own rows is
// truncated whatever it claims; refusing it early keeps a forged header from costing gigabytes.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1040;

std::uint32_t readBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Checks the header chunk's claims against the size of the file. Anything malformed is left to libpng.
bool plausibleSize(const std::uint8_t* data, std::size_t size, std::string& error) {
  if (size < 8 + 8 + 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;
  const std::uint64_t width = readBigEndian32(data + 16);
  const std::uint64_t height = readBigEndian32(data + 20);
  const unsigned depth = data[24];
  const unsigned colorType = data[25];
  if (width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_PIXELS) {
    error = "image too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  unsigned channels = 1;
  switch (colorType) {
    case 2: channels = 3; break;
    case 4: channels = 2; break;
    case 6: channels = 4; break;
    default: break;
  }
  const std::uint64_t rowBytes = (width * channels * depth + 7) / 8 + 1;
  if (height * rowBytes > size * MAX_DEFLATE_RATIO + 4096) {
    error = "truncated image data";
    return false;
  }
  return true;
}

}  // namespace

bool decodePng(const std::uint8_t* data, std::size_t size, Image& out, std::string& error) {
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  if (!plausibleSize(data, size, error)) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message[0] ? image.message : "unreadable PNG header";
    png_image_free(&image);
    return false;
  }
  if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE ||
      std::uint64_t{image.width} * image.height > MAX_PIXELS) {
    error = "image too large or empty";
    png_image_free(&image);
    return false;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    error = image.message[0] ? image.message : "corrupt PNG data";
    png_image_free(&image);
    return false;
  }
  out.width = static_cast<int>(image.width);
  out.height = static_cast<int>(image.height);
  out.rgba = std::move(pixels);
  png_image_free(&image);
  return true;
}

bool loadPng(const std::filesystem::path& path, Image& out, std::string& error) {
  const std::optional<std::string> bytes = fs::readFile(path);
  if (!bytes) {
    error = "cannot read the file";
    return false;
  }
  return decodePng(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), out, error);
}

bool encodePng(const Image& image, std::vector<std::uint8_t>& out, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4) {
    error = "image size does not match its pixels";
    return false;
  }
  png_image info;
  std::memset(&info, 0, sizeof info);
  info.version = PNG_IMAGE_VERSION;
  info.width = static_cast<png_uint_32>(image.width);
  info.height = static_cast<png_uint_32>(image.height);
  info.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&info, nullptr, &size, 0, image.rgba.data(), 0, nullptr)) {
    error = info.message[0] ? info.message : "cannot encode PNG";
    png_image_free(&info);
    return false;
  }
  out.resize(size);
  if (!png_image_write_to_memory(&info, out.data(), &size, 0, image.rgba.data(), 0, nullptr)) {
    error = info.message[0] ? info.message : "cannot encode PNG";
    png_image_free(&info);
    return false;
  }
  out.resize(size);
  png_image_free(&info);
  return true;
}

bool savePng(const std::filesystem::path& path, const Image& image, std::string& error) {
  std::vector<std::uint8_t> bytes;
  if (!encodePng(image, bytes, error)) return false;
  return fs::writeAtomic(path, std::string(bytes.begin(), bytes.end()), false, &error);
}

}  // namespace platform
