// Drawing with no display: an OpenGL 3.3 core context from EGL on Mesa
// (surfaceless platform, or the first EGL device), and a framebuffer of a given
// size to draw into and read back as a picture.
#pragma once

#include <memory>
#include <string>

#include "app/draw/gl.h"
#include "app/draw/picture.h"

namespace gemar {

// Notes that this process draws through the GL driver (the offscreen context and the
// player's window call it). Under the leak checker such a process skips the check at
// exit: the checker misreads the dynamic thread storage Mesa's threads leave behind and
// crashes, and what Mesa keeps until exit is not ours to report anyway.
void NoteGlDriverLoaded();

class OffscreenContext {
 public:
  // The process's offscreen context, made current; nullptr with `error` set
  // when EGL or a 3.3 core context is not available. Made once, kept until exit.
  static OffscreenContext* Shared(std::string& error);
  void MakeCurrent();
  const std::string& renderer() const { return renderer_; }

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  std::string renderer_;
};

// A framebuffer with colour and depth, multisampled when `samples` > 1 (as many
// samples as the GL has, none where it cannot multisample it).
class OffscreenTarget {
 public:
  OffscreenTarget(int width, int height, int samples);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  // "" when the framebuffer is complete.
  const std::string& error() const { return error_; }
  void Bind() const;
  // Resolves the samples and reads the picture, first row at the top.
  Picture Read() const;

 private:
  bool Make();
  void Release();
  int width_, height_, samples_;
  GLuint draw_ = 0, resolve_ = 0;
  GLuint colour_[2] = {}, depth_ = 0;
  std::string error_;
};

}  // namespace gemar
