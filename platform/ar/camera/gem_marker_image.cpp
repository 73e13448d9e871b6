/*
 * Paints a marker picture as layers over a flat background, each layer partly hiding the ones
 * below, and encodes pictures as PNG with their print resolution added. Shapes are laid out in 640
 * x 480 units and scaled on drawing. Position, size and colour of the scattered shapes come from
 * one seeded generator whose state runs through all the loops, so adding, removing or moving one
 * draw changes every random shape after it. The button table is read by the drawing code too, so
 * regions and printed targets stay together.
 */
#include "platform/ar/camera/gem_marker_image.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace gemar {

namespace {

// A small generator of our own so that the picture never depends on a library's random numbers.
class Mix {
 public:
  explicit Mix(uint64_t seed) : s_(seed) {}
  // The state only steps by a fixed odd constant, so it passes through all 64-bit values before
  // repeating; the scrambling works on a copy.
  uint64_t Next() {
    uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits, as many as a double holds exactly, over 2^53: from 0 up to but not including
  // 1.
  double Unit() { return static_cast<double>(Next() >> 11) / static_cast<double>(1ull << 53); }
  double Range(double a, double b) { return a + (b - a) * Unit(); }
  // From 0 to n - 1; n must be positive, as it is the divisor.
  int Index(int n) { return static_cast<int>(Next() % static_cast<uint64_t>(n)); }

 private:
  uint64_t s_;
};

// The gem's colours (BGR): deep violet, amethyst, magenta, teal, cyan, gold, cream, night blue.
const std::array<cv::Scalar, 8> kPalette = {cv::Scalar(92, 22, 58),   cv::Scalar(170, 60, 140),
                                            cv::Scalar(150, 30, 220), cv::Scalar(150, 140, 20),
                                            cv::Scalar(235, 220, 60), cv::Scalar(40, 190, 245),
                                            cv::Scalar(215, 240, 250), cv::Scalar(70, 25, 20)};

}  // namespace

// On the 640 x 480 layout each region is 96 x 96 units (0.15 * 640 and 0.2 * 480), so the round
// targets fill them evenly.
std::vector<ButtonRegion> GemMarkerButtons() {
  return {{"Left", {0.05f, 0.72f, 0.15f, 0.2f}}, {"Middle", {0.43f, 0.76f, 0.15f, 0.2f}},
          {"Right", {0.80f, 0.70f, 0.15f, 0.2f}}};
}

cv::Mat DrawGemMarker(int width) {
  // Whole-number division: a width of 641 gives 480 rows.
  int height = width * 3 / 4;
  double s = width / 640.0;  // drawn in 640 x 480 units, scaled
  cv::Mat img(height, width, CV_8UC3, kPalette[0]);
  Mix mix(0x6E6D61726B6572ull);
  // Points from P only suit calls that are also given kShift: at width 1280, x = 100 becomes 3200,
  // which is pixel 200.
  auto P = [&](double x, double y) { return cv::Point(cvRound(x * s * 16), cvRound(y * s * 16)); };
  constexpr int kShift = 4;  // sub-pixel drawing: coordinates in 1/16 px
  // Picks entries 1 to 7; entry 0 is the background and would make a shape vanish into it.
  auto colour = [&]() { return kPalette[1 + mix.Index(7)]; };

  // Large facets first, then ever smaller detail over them.
  for (int i = 0; i < 70; ++i) {
    double cx = mix.Range(-20, 660), cy = mix.Range(-20, 500), r = mix.Range(25, 90);
    int n = 3 + mix.Index(3);
    std::vector<cv::Point> poly;
    double a0 = mix.Range(0, 6.283);
    for (int k = 0; k < n; ++k) {
      // With at most 5 corners the even spacing is about 1.26 radians, more than the 0.8 that two
      // jitters can take away, so the corners stay in order round the centre and the outline does
      // not cross itself.
      double a = a0 + k * 6.283 / n + mix.Range(-0.4, 0.4), rr = r * mix.Range(0.5, 1.0);
      poly.push_back(P(cx + rr * std::cos(a), cy + rr * std::sin(a)));
    }
    cv::fillPoly(img, std::vector<std::vector<cv::Point>>{poly}, colour(), cv::LINE_AA, kShift);
  }
  for (int i = 0; i < 60; ++i) {
    cv::Point c = P(mix.Range(0, 640), mix.Range(0, 480));
    // kShift applies to a circle's radius as well, hence the 16; the line thickness stays in whole
    // pixels.
    int r = cvRound(mix.Range(4, 26) * s * 16);
    cv::circle(img, c, r, colour(), std::max(1, cvRound(mix.Range(1, 4) * s)), cv::LINE_AA, kShift);
  }
  for (int i = 0; i < 220; ++i) {
    double cx = mix.Range(0, 640), cy = mix.Range(0, 480), r = mix.Range(4, 16);
    std::vector<cv::Point> tri;
    for (int k = 0; k < 3; ++k) {
      double a = mix.Range(0, 6.283);
      tri.push_back(P(cx + r * std::cos(a), cy + r * std::sin(a)));
    }
    cv::fillPoly(img, std::vector<std::vector<cv::Point>>{tri}, colour(), cv::LINE_AA, kShift);
  }
  for (int i = 0; i < 90; ++i) {
    double x = mix.Range(0, 640), y = mix.Range(0, 480), a = mix.Range(0, 6.283), l = mix.Range(10, 45);
    // The floor of 1 matters for small pictures: at width 80, 2 * s is 0.25 and would round to 0,
    // which cv::line rejects.
    cv::line(img, P(x, y), P(x + l * std::cos(a), y + l * std::sin(a)), colour(), std::max(1, cvRound(2 * s)),
             cv::LINE_AA, kShift);
  }
  // A lettered corner and a cut-gem outline off the centre make the picture one-way round.
  cv::putText(img, "G", cv::Point(cvRound(18 * s), cvRound(92 * s)), cv::FONT_HERSHEY_TRIPLEX, 3.2 * s, kPalette[6],
              std::max(1, cvRound(6 * s)), cv::LINE_AA);
  // putText has no shift argument, so its origin is scaled to whole pixels here instead of through
  // P.
  cv::putText(img, "gemar", cv::Point(cvRound(470 * s), cvRound(40 * s)), cv::FONT_HERSHEY_DUPLEX, 1.1 * s,
              kPalette[5], std::max(1, cvRound(2 * s)), cv::LINE_AA);
  std::vector<cv::Point> gem = {P(300, 150), P(390, 120), P(470, 170), P(430, 260), P(330, 300), P(280, 230)};
  cv::polylines(img, gem, true, kPalette[6], std::max(1, cvRound(4 * s)), cv::LINE_AA, kShift);
  for (size_t k = 0; k < gem.size(); k += 2) cv::line(img, gem[k], P(375, 205), kPalette[6], std::max(1, cvRound(2 * s)), cv::LINE_AA, kShift);

  // The printed buttons: a bull's-eye in each region, strong colours that a finger hides.
  for (const ButtonRegion& b : GemMarkerButtons()) {
    // Fractions to layout units: "Left" starts at x = 32, y = 345.6, and its radius r below is 48.
    double x = b.rect.x * 640, y = b.rect.y * 480, w = b.rect.width * 640, h = b.rect.height * 480;
    cv::Point c = P(x + w / 2, y + h / 2);
    double r = std::min(w, h) / 2;
    const int rings[] = {0, 4, 6, 4, 7};
    // Largest disc first, so each smaller one leaves a ring of the last visible: radii 48, 38.4,
    // 28.8, 19.2 and 9.6 units.
    for (int k = 0; k < 5; ++k)
      cv::circle(img, c, cvRound(r * (1.0 - k * 0.2) * s * 16), kPalette[rings[k]], cv::FILLED, cv::LINE_AA, kShift);
    cv::line(img, P(x + w * 0.2, y + h / 2), P(x + w * 0.8, y + h / 2), kPalette[0], std::max(1, cvRound(2 * s)), cv::LINE_AA, kShift);
    cv::line(img, P(x + w / 2, y + h * 0.2), P(x + w / 2, y + h * 0.8), kPalette[0], std::max(1, cvRound(2 * s)), cv::LINE_AA, kShift);
  }
  return img;
}

namespace {

// Returns the running value without the final inversion, which the caller applies.
uint32_t Crc32(const unsigned char* data, size_t n, uint32_t crc = 0xFFFFFFFFu) {
  for (size_t i = 0; i < n; ++i) {
    crc ^= data[i];
    // The bracket is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc;
}

// Highest byte first, as PNG stores its numbers: 9 becomes 0, 0, 0, 9.
void PutU32(unsigned char* out, uint32_t v) {
  for (int k = 0; k < 4; ++k) out[k] = static_cast<unsigned char>(v >> (8 * (3 - k)));
}

}  // namespace

bool WritePngWithDpi(const std::string& file, const cv::Mat& image, double dpi, std::string& error) {
  std::vector<unsigned char> png;
  // The size test guarantees the 33 bytes that the insertion below skips.
  if (image.empty() || !cv::imencode(".png", image, png, {cv::IMWRITE_PNG_COMPRESSION, 9}) || png.size() < 33) {
    error = file + ": cannot encode the picture";
    return false;
  }
  // A pHYs chunk (pixels per metre) goes right after the 8-byte signature and the IHDR chunk (25 bytes).
  std::array<unsigned char, 21> chunk{};  // length, "pHYs", x and y pixels per metre, unit, CRC
  // The length counts the data alone: 4 + 4 + 1 = 9 bytes.
  PutU32(chunk.data(), 9);
  std::memcpy(chunk.data() + 4, "pHYs", 4);
  // 300 dpi gives 300 / 0.0254, rounded to 11811.
  uint32_t ppm = static_cast<uint32_t>(std::lround(dpi / 0.0254));
  PutU32(chunk.data() + 8, ppm);
  PutU32(chunk.data() + 12, ppm);
  chunk[16] = 1;  // unit: metre
  // The checksum covers type and data (4 + 9 bytes) but not the length, so it must come after
  // those are filled in.
  PutU32(chunk.data() + 17, Crc32(chunk.data() + 4, 13) ^ 0xFFFFFFFFu);
  png.insert(png.begin() + 33, chunk.begin(), chunk.end());
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // A file that could not be opened also ends up here, since writing to it leaves the stream
  // failed.
  if (!out) {
    error = file + ": cannot write the picture";
    return false;
  }
  return true;
}

}  // namespace gemar
