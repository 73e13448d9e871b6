// Pictures in memory (RGBA, 8 bits a channel, first row at the top) and the
// ones the drawer makes itself: the table top the camera "sees", the stand-in
// for a missing marker image, the soft dot of particles and the halo band of
// glowing lines. All deterministic.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace gemar {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;
  bool empty() const { return rgba.empty(); }
  const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// A wooden table top seen from above: planks with grain and knots.
Picture TableTopPicture(int width, int height);
// A square marker pattern: a dark frame, a gem shape and corner blocks that
// show which way is up.
Picture MarkerStandInPicture(int size);
// A round dot fading out to its edge, white with the fade in alpha.
Picture ParticleDotPicture(int size);
// A soft shadow blob: darkest in the middle, fading smoothly to nothing at the
// round edge. Black, the darkness in alpha.
Picture ShadowBlobPicture(int size);
// A band across its height, opaque in the middle row and fading out to the top
// and bottom edges: the halo drawn around a glowing line. White, fade in alpha.
Picture GlowBandPicture(int height);

// Reads a PNG (or any file stb reads); empty with `error` set when it cannot.
Picture ReadPicture(const std::string& path, std::string& error);
// Writes a PNG; false with `error` set when the file cannot be written.
bool WritePng(const std::string& path, const Picture& picture, std::string& error);

}  // namespace gemar
