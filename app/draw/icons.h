// The app's icons: our own SVG files under assets/icons/ (one per name),
// rasterised by librsvg at the size they are drawn at, fitted into the square
// while keeping their aspect.
#pragma once

#include <string>

#include "app/draw/picture.h"

namespace gemar {

// The asset path of an icon ("icons/NAME.svg"), or "" for a name that is not a
// plain file name (letters, digits, '-' and '_').
std::string IconAsset(const std::string& name);

// Rasterises an SVG file into a `size` × `size` picture with a transparent
// background (straight, not premultiplied, alpha); empty with `error` set when
// the file cannot be read or drawn.
Picture RasteriseSvg(const std::string& path, int size, std::string& error);

}  // namespace gemar
