/*
 * Checks the PNG decoder on images embedded in the program, on cut and damaged copies of them, and
 * on a picture sent through the writer and back. Bytes copies a resource into a vector that a test
 * may alter, and DecodeQuietly decodes it with stderr held, so a refusal must show as a null image
 * and not as printed text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/PngDecoder.h"
#include "editor/PngWriter.h"
#include "effect/editor/EmbeddedData.h"
#include "tests/support/UniqueTempPath.h"

namespace tamblor {

namespace {

std::vector<unsigned char> Bytes(int resourceId) {
  const auto png = EmbeddedPng(resourceId);
  return {png.begin(), png.end()};
}

// Decodes with stderr captured; fails the test if libpng printed anything.
std::unique_ptr<Image> DecodeQuietly(const std::vector<unsigned char>& bytes) {
  testing::internal::CaptureStderr();
  auto image = DecodePng(bytes.data(), bytes.size());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  return image;
}

struct ImageCase {
  int id;
  int width, height;
};

TEST(PngTest, EmbeddedImagesDecodeToTheirSizesWithAlpha) {
  // The strips are stacks of 78-pixel square frames: 1560 / 78 = 20 and 1482 / 78 = 19.
  for (const ImageCase c : {ImageCase{kMetalPngId, 1158, 155}, {kUniSmallPngId, 78, 1560}, {kBiSmallPngId, 78, 1482}}) {
    SCOPED_TRACE(c.id);
    auto image = DecodeQuietly(Bytes(c.id));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->Width(), c.width);
    EXPECT_EQ(image->Height(), c.height);
  }
  // The strips are transparent around the knob, the panel is opaque.
  auto strip = DecodeQuietly(Bytes(kUniSmallPngId));
  // Alpha is the top byte of a pixel; (0, 0) is a corner of the first frame, (39, 39) its middle.
  EXPECT_EQ(strip->Pixel(0, 0) >> 24, 0u);
  EXPECT_EQ(strip->Pixel(39, 39) >> 24, 255u);
  auto panel = DecodeQuietly(Bytes(kMetalPngId));
  EXPECT_EQ(panel->Pixel(500, 70) >> 24, 255u);
}

TEST(PngTest, UnknownResourceHasNoBytes) { EXPECT_TRUE(EmbeddedPng(100).empty()); }

TEST(PngTest, TruncatedPngGivesNullSilently) {
  const auto whole = Bytes(kBiSmallPngId);
  // The cuts fall at edges of the format: nothing, one byte short of the 8-byte signature, the
  // signature alone, and the signature with the 25-byte IHDR chunk (33). The closing IEND chunk
  // has 12 bytes, so size - 13 also takes a byte from the chunk before it.
  for (std::size_t length : {std::size_t(0), std::size_t(7), std::size_t(8), std::size_t(33), whole.size() / 2,
                             whole.size() - 13, whole.size() - 1}) {
    SCOPED_TRACE(length);
    const std::vector<unsigned char> cut(whole.begin(), whole.begin() + std::ptrdiff_t(length));
    EXPECT_EQ(DecodeQuietly(cut), nullptr);
  }
}

TEST(PngTest, DamagedPngGivesNullSilently) {
  const auto whole = Bytes(kUniSmallPngId);
  auto badSignature = whole;
  badSignature[1] = 'Q';
  auto badHeader = whole;  // IHDR width byte: the chunk's CRC no longer matches
  // The width fills bytes 16 to 19, high byte first, so this flip adds 64 * 256 = 16384 to 78.
  badHeader[18] ^= 0x40;
  auto badData = whole;  // inside the compressed image data
  for (std::size_t i = 200; i < 260; ++i) badData[i] ^= 0x5A;
  const std::vector<unsigned char> garbage(4096, 0xAB);
  const std::vector<unsigned char>* damaged[] = {&badSignature, &badHeader, &badData, &garbage};
  for (const auto* bytes : damaged) EXPECT_EQ(DecodeQuietly(*bytes), nullptr);
  EXPECT_EQ(DecodePng(nullptr, 100), nullptr);
}

TEST(PngTest, WrittenPngDecodesToTheSamePixels) {
  Image image(5, 3);
  // Alpha is x * 50, so column 0 is fully transparent yet has colour, which the round trip must
  // keep.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      image.SetPixel(x, y, std::uint32_t(x * 50) << 24 | std::uint32_t(y * 90) << 16 | 0x1234u);
  const auto path = UniqueTempPath("tamblor-png-roundtrip", ".png");
  ASSERT_TRUE(WritePng(image, path.string().c_str()));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(in), {}};
  in.close();  // Windows removes no file that is open
  // Removed before the image is checked, so a failed decode leaves no file behind.
  std::filesystem::remove(path);
  auto decoded = DecodeQuietly(bytes);
  ASSERT_NE(decoded, nullptr);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(decoded->Pixel(x, y), image.Pixel(x, y)) << x << "," << y;
  EXPECT_FALSE(WritePng(image, "/nonexistent-folder/x.png"));
}

}  // namespace

}  // namespace tamblor
