/*
 * Checks PNG encoding and decoding in memory, through files and in bands of rows, mostly by
 * comparing the bytes with those of a generated checkerboard. Pixels are straight-alpha RGBA with
 * the top row first, and a round trip must reproduce them exactly. The refusal tests damage a
 * valid encoding at chosen offsets and expect false together with a reason. Tests that write files
 * put the process id in the name and remove the file at the end.
 */
#include "platform/Image.h"

#include <gtest/gtest.h>

#include "platform/Files.h"

namespace platform {
namespace {

// Even cells are opaque and odd cells have alpha 64 with colour beneath, for example (20, 0, 128,
// 64) at (1, 0). Premultiplying and dividing again would round such colours, so equality shows
// that it did not happen. The casts wrap for large images: x = 13 gives 260, stored as 4.
Image checkerboard(int width, int height) {
  Image image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const bool on = (x + y) % 2 == 0;
      image.rgba.insert(image.rgba.end(), {std::uint8_t(on ? 255 : x * 20), std::uint8_t(y * 30),
                                           std::uint8_t(on ? 0 : 128), std::uint8_t(on ? 255 : 64)});
    }
  }
  return image;
}

TEST(Png, EncodeDecodeRoundTripKeepsStraightAlpha) {
  // Unequal sides, so swapping width and height would be noticed.
  const Image original = checkerboard(7, 5);
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(encodePng(original, bytes, error)) << error;
  Image decoded;
  ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), decoded, error)) << error;
  EXPECT_EQ(decoded.width, 7);
  EXPECT_EQ(decoded.height, 5);
  EXPECT_EQ(decoded.rgba, original.rgba);  // top row first, alpha not premultiplied
}

TEST(Png, SaveAndLoadThroughAFile) {
  const auto path = std::filesystem::temp_directory_path() / ("brev-png-" + std::to_string(::getpid()) + ".png");
  const Image original = checkerboard(3, 9);
  std::string error;
  ASSERT_TRUE(savePng(path, original, error)) << error;
  Image loaded;
  ASSERT_TRUE(loadPng(path, loaded, error)) << error;
  EXPECT_EQ(loaded.rgba, original.rgba);
  // The header alone gives the size and no pixels.
  Image header;
  ASSERT_TRUE(loadPngHeader(path, header, error)) << error;
  EXPECT_EQ(header.width, 3);
  EXPECT_EQ(header.height, 9);
  EXPECT_TRUE(header.rgba.empty());
  // With the file gone, the same calls must now fail with a reason.
  std::filesystem::remove(path);
  EXPECT_FALSE(loadPng(path, loaded, error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(loadPngHeader(path, header, error));
}

TEST(Png, CorruptInputIsRefusedWithAReason) {
  std::vector<std::uint8_t> good;
  std::string error;
  ASSERT_TRUE(encodePng(checkerboard(16, 16), good, error));

  std::vector<std::vector<std::uint8_t>> bad;
  bad.push_back({});
  bad.push_back({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
  bad.emplace_back(good.begin(), good.begin() + 8);                // signature only
  bad.emplace_back(good.begin(), good.begin() + good.size() / 2);  // truncated
  std::vector<std::uint8_t> flipped = good;
  // The signature and header chunk fill the first 33 bytes and the closing chunk the last 12. Both
  // stay whole, so the damage falls on what lies between them.
  for (std::size_t i = 40; i < flipped.size() - 12; ++i) flipped[i] ^= 0x5A;  // damaged data, bad CRCs
  bad.push_back(flipped);
  std::vector<std::uint8_t> huge = good;
  huge[16] = 0x7F;  // width 2^31 in the header: refused before memory is taken
  bad.push_back(huge);

  for (std::size_t i = 0; i < bad.size(); ++i) {
    Image out;
    // A marker value: a decoder that wrote the size before it failed would overwrite the 99.
    out.width = 99;
    error.clear();
    EXPECT_FALSE(decodePng(bad[i].data(), bad[i].size(), out, error)) << "case " << i;
    EXPECT_FALSE(error.empty()) << "case " << i;
    EXPECT_EQ(out.width, 99) << "output untouched on failure, case " << i;
  }
}

// Decoding in bands hands on exactly the rows a whole decode gives, and refuses what it refuses.
TEST(Png, StreamedRowsMatchTheWholeDecode) {
  const auto dir = std::filesystem::temp_directory_path();
  const auto path = dir / ("brev-png-stream-" + std::to_string(::getpid()) + ".png");
  const Image original = checkerboard(700, 500);  // 2.8 kB rows: several bands
  std::string error;
  ASSERT_TRUE(savePng(path, original, error)) << error;
  Image streamed;
  int bands = 0;
  ASSERT_TRUE(streamPng(
      path,
      [&](int width, int height) {
        // The size callback runs before any rows and decides by its result whether decoding goes
        // on.
        streamed.width = width;
        streamed.height = height;
        return true;
      },
      [&](int y, int rows, const std::uint8_t* rgba) {
        // y is the band's first row. It has to equal the rows collected so far, at 700 × 4 = 2800
        // bytes each, which proves that bands come in order without gaps or overlaps.
        EXPECT_EQ(static_cast<std::size_t>(y) * 700 * 4, streamed.rgba.size());
        streamed.rgba.insert(streamed.rgba.end(), rgba, rgba + std::size_t(rows) * 700 * 4);
        ++bands;
      },
      error))
      << error;
  EXPECT_EQ(streamed.width, 700);
  EXPECT_EQ(streamed.height, 500);
  EXPECT_GT(bands, 1);
  EXPECT_EQ(streamed.rgba, original.rgba);

  // A refusal by the caller, and a damaged file, both end the stream with false.
  EXPECT_FALSE(streamPng(
      path, [](int, int) { return false; }, [](int, int, const std::uint8_t*) {}, error));
  std::vector<std::uint8_t> bytes;
  ASSERT_TRUE(encodePng(original, bytes, error));
  bytes.resize(bytes.size() / 2);
  ASSERT_TRUE(platform::fs::writeAtomic(path, std::string(bytes.begin(), bytes.end()), false, error));
  // Cleared so that the message checked below can only come from this call.
  error.clear();
  EXPECT_FALSE(streamPng(
      path, [](int, int) { return true; }, [](int, int, const std::uint8_t*) {}, error));
  EXPECT_FALSE(error.empty());
  std::filesystem::remove(path);
}

TEST(Png, ClaimedSizeFarBeyondTheFileIsRefused) {
  std::vector<std::uint8_t> bytes;
  std::string error;
  ASSERT_TRUE(encodePng(checkerboard(4, 4), bytes, error));
  // 8000×8000 claimed by a file of a few dozen bytes cannot be real.
  bytes[18] = 0x1F;
  // Width and height are stored high byte first at offsets 16 and 20, so 0x1F40 in the low two
  // bytes of each makes 8000. That would decode to 8000 × 8000 × 4 = 256,000,000 bytes.
  bytes[19] = 0x40;
  bytes[22] = 0x1F;
  bytes[23] = 0x40;
  Image out;
  EXPECT_FALSE(decodePng(bytes.data(), bytes.size(), out, error));
  // The wording matters here: the refusal must be for too little data, not for some other defect.
  EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

TEST(Png, EncodeRefusesMismatchedPixels) {
  Image image = checkerboard(2, 2);
  // 2 × 2 pixels need 16 bytes and 15 are left. The default-built image below has no pixels at all
  // and is refused too.
  image.rgba.pop_back();
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_FALSE(encodePng(image, out, error));
  EXPECT_FALSE(encodePng(Image{}, out, error));
}

}  // namespace
}  // namespace platform
