// The screen's size in pixels, for behaviours that place things on it (the
// immediate-mode pass centres its windows with it). The world sets it from its
// options at the start of every frame.
#pragma once

namespace gemar {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  static void Set(int width, int height) {
    width_ = width;
    height_ = height;
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace gemar
