/*
 * Converts PNG files to RGBA8 pixels and back through libpng. Whole-image loads meet in readPng,
 * which uses libpng's simplified API, while streamPng drives the row API itself and falls back to
 * decodePng when rows cannot be read in order. Both readers check the signature, then the raw
 * header, then the size libpng parsed, before they allocate pixels. Saving runs encodePng and then
 * an atomic file write. Failures return false with a reason in error, except that a refusal by the
 * begin callback leaves error untouched.
 */
#include "platform/Image.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>

#include "platform/Files.h"

namespace platform {
namespace {

// Larger images are refused before any pixel memory is taken: no texture of the game comes near this.
constexpr std::uint64_t MAX_SIDE = 16384;
// This is 67,108,864 pixels, or 256 MiB as RGBA8: 8192x8192 just fits, while 16384x16384 passes
// the side limit and fails here.
constexpr std::uint64_t MAX_PIXELS = std::uint64_t{1} << 26;
// Deflate cannot expand data by more than about 1032:1, so a file too small to hold its own rows is
// truncated whatever it claims; refusing it early keeps a forged header from costing gigabytes.
constexpr std::uint64_t MAX_DEFLATE_RATIO = 1040;

// The bytes are widened before shifting because a plain uint8_t promotes to signed int, where a
// top byte of 0x80 or more would run into the sign bit. Bytes 00 00 01 00 give 256.
std::uint32_t readBigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Checks the header chunk's claims against the size of the file. Anything malformed is left to libpng.
bool plausibleSize(const std::uint8_t* data, std::size_t size, std::string& error) {
  // The sum is the signature, the chunk's length and type, and the 13 bytes of IHDR data, so the
  // reads up to data[25] stay in bounds.
  if (size < 8 + 8 + 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;
  const std::uint64_t width = readBigEndian32(data + 16);
  const std::uint64_t height = readBigEndian32(data + 20);
  const unsigned depth = data[24];
  const unsigned colorType = data[25];
  // Both sides come from 32-bit fields, so their product cannot wrap in 64 bits.
  if (width > MAX_SIDE || height > MAX_SIDE || width * height > MAX_PIXELS) {
    error = "image too large (" + std::to_string(width) + "x" + std::to_string(height) + ")";
    return false;
  }
  // Grey and palette images store one sample per pixel. Unknown colour types keep 1 too, and
  // libpng judges them later.
  unsigned channels = 1;
  switch (colorType) {
    case 2:
      channels = 3;
      break;
    case 4:
      channels = 2;
      break;
    case 6:
      channels = 4;
      break;
    default:
      break;
  }
  // Bits round up to whole bytes, plus one filter byte per row: 10 pixels at 1 bit take (10 + 7) /
  // 8 + 1 = 3 bytes.
  const std::uint64_t rowBytes = (width * channels * depth + 7) / 8 + 1;
  // The 4096 is slack for tiny files. An 8192x8192 RGBA8 image needs 268,443,648 bytes of rows, so
  // a file under 258,115 bytes is refused.
  if (height * rowBytes > size * MAX_DEFLATE_RATIO + 4096) {
    error = "truncated image data";
    return false;
  }
  return true;
}

}  // namespace

namespace {

// Decodes the pixels unless headerOnly, in which case only the header is read and checked.
bool readPng(const std::uint8_t* data, std::size_t size, Image& out, std::string& error, bool headerOnly) {
  // The length test must come first, since the comparison reads eight bytes.
  if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  if (!plausibleSize(data, size, error)) return false;
  png_image image;
  // The simplified API expects a zeroed struct with its version set before the first call.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) {
    error = image.message[0] ? image.message : "unreadable PNG header";
    png_image_free(&image);
    return false;
  }
  // Checked again because plausibleSize passes headers it cannot parse, and it does not reject a
  // zero side.
  if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE ||
      std::uint64_t{image.width} * image.height > MAX_PIXELS) {
    error = "image too large or empty";
    png_image_free(&image);
    return false;
  }
  // Clearing rgba keeps a reused Image from pairing the new size with old pixels.
  if (headerOnly) {
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.clear();
    png_image_free(&image);
    return true;
  }
  // The format must be set before PNG_IMAGE_SIZE, which computes the buffer size from it.
  image.format = PNG_FORMAT_RGBA;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  // Decoding goes into a local buffer, so a corrupt file leaves out as it was. The stride of 0
  // means tightly packed rows.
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

bool loadPngFile(const std::filesystem::path& path, Image& out, std::string& error, bool headerOnly) {
  const std::optional<std::string> bytes = fs::readFile(path);
  if (!bytes) {
    error = "cannot read the file";
    return false;
  }
  return readPng(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size(), out, error, headerOnly);
}

// Serves as both the read source and the error sink of one libpng reader. It borrows data, so the
// file's bytes must outlive the reader.
struct PngInput {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
  std::string message;
  std::vector<std::uint8_t> band;  // here rather than a local, out of longjmp's way
};

void readInput(png_structp png, png_bytep out, png_size_t count) {
  auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
  // pos never passes size, so the subtraction cannot wrap. png_error does not return, which keeps
  // the copy below in bounds.
  if (count > in->size - in->pos) png_error(png, "truncated image data");
  std::memcpy(out, in->data + in->pos, count);
  in->pos += count;
}

// The jump carries only an int, so the text is stored first. libpng requires that an error handler
// never return.
[[noreturn]] void failPng(png_structp png, png_const_charp message) {
  static_cast<PngInput*>(png_get_error_ptr(png))->message = message ? message : "corrupt PNG data";
  png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// A band is about 1 MiB: a 1024-pixel row takes 4096 bytes, giving 256 rows per band.
constexpr std::size_t BAND_BYTES = std::size_t{1} << 20;

}  // namespace

// begin runs at most once, before any rows. The pixel pointer is good only during each rows call,
// because the band buffer is reused. A false result can follow bands already delivered, so the
// caller must be ready to discard them.
bool streamPng(const std::filesystem::path& path, const std::function<bool(int, int)>& begin,
               const std::function<void(int, int, const std::uint8_t*)>& rows, std::string& error) {
  const std::optional<std::string> bytes = fs::readFile(path);
  if (!bytes) {
    error = "cannot read the file";
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  if (bytes->size() < 8 || png_sig_cmp(data, 0, 8) != 0) {
    error = "not a PNG file";
    return false;
  }
  if (!plausibleSize(data, bytes->size(), error)) return false;
  PngInput input{data, bytes->size(), 0, {}, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, failPng, ignoreWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // One test covers both failures, since info is also null when png is.
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "out of memory";
    return false;
  }
  // libpng errors below land here. png and info are set before this point and stay unchanged until
  // destroyed, so their values survive the jump.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = input.message.empty() ? "corrupt PNG data" : input.message;
    return false;
  }
  png_set_read_fn(png, &input, readInput);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > MAX_SIDE || height > MAX_SIDE ||
      std::uint64_t{width} * height > MAX_PIXELS) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = "image too large or empty";
    return false;
  }
  const bool interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
  // These transforms bring every colour type and depth to RGBA8. Opaque alpha is added only
  // without an alpha channel or tRNS, which png_set_expand already turns into alpha. The update
  // call must precede the row size check.
  if (!interlaced) {
    const int colorType = png_get_color_type(png, info);
    png_set_expand(png);
    png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
      png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
  }
  if (interlaced || png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    // Interlaced rows arrive in passes: such a file is decoded whole, then handed on in bands.
    png_destroy_read_struct(&png, &info, nullptr);
    Image whole;
    if (!decodePng(data, bytes->size(), whole, error)) return false;
    if (!begin(whole.width, whole.height)) return false;
    const std::size_t rowBytes = std::size_t(whole.width) * 4;
    const int bandRows = static_cast<int>(std::max<std::size_t>(1, BAND_BYTES / rowBytes));
    // The last band may be shorter: 600 rows in bands of 256 arrive as 256, 256 and 88.
    for (int y = 0; y < whole.height; y += bandRows)
      rows(y, std::min(bandRows, whole.height - y), whole.rgba.data() + rowBytes * std::size_t(y));
    return true;
  }
  if (!begin(static_cast<int>(width), static_cast<int>(height))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  const std::size_t rowBytes = std::size_t{width} * 4;
  const int bandRows = static_cast<int>(std::max<std::size_t>(1, BAND_BYTES / rowBytes));
  std::vector<std::uint8_t>& band = input.band;
  band.resize(rowBytes * static_cast<std::size_t>(std::min<png_uint_32>(bandRows, height)));
  for (int y = 0; y < static_cast<int>(height); y += bandRows) {
    const int count = std::min(bandRows, static_cast<int>(height) - y);
    for (int r = 0; r < count; ++r) png_read_row(png, band.data() + rowBytes * std::size_t(r), nullptr);
    rows(y, count, band.data());
  }
  // Reads the remaining chunks up to the end marker, so damage there still fails the call after
  // the last band.
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool decodePng(const std::uint8_t* data, std::size_t size, Image& out, std::string& error) {
  return readPng(data, size, out, error, false);
}

bool loadPng(const std::filesystem::path& path, Image& out, std::string& error) {
  return loadPngFile(path, out, error, false);
}

bool loadPngHeader(const std::filesystem::path& path, Image& out, std::string& error) {
  return loadPngFile(path, out, error, true);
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
  // With a null buffer this call only reports the encoded size; the second call writes the bytes.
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
  // Encoding finishes in memory first, so a failure here leaves the file alone.
  if (!encodePng(image, bytes, error)) return false;
  return fs::writeAtomic(path, std::string(bytes.begin(), bytes.end()), false, error);
}

}  // namespace platform
