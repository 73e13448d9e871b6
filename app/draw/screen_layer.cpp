#include "app/draw/screen_layer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <utility>

#include "app/draw/draw_context.h"

namespace gemar {

namespace {

GLuint MakePicture(int width, int height) {
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The screen is opaque as shown: blending leaves partial alpha in the buffer.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

ScreenLayer::~ScreenLayer() { Release(); }

void ScreenLayer::Release() {
  if (draw_ && draw_ != resolve_) glDeleteFramebuffers(1, &draw_);
  if (resolve_) glDeleteFramebuffers(1, &resolve_);
  if (colour_) glDeleteRenderbuffers(1, &colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  glDeleteTextures(2, pictures_);
  draw_ = resolve_ = colour_ = depth_ = 0;
  pictures_[0] = pictures_[1] = 0;
  width_ = height_ = 0;
  havePicture_ = false;
  fadeStart_ = -1;
}

bool ScreenLayer::Make(int width, int height, int samples) {
  width_ = width;
  height_ = height;
  usedSamples_ = samples > 1 ? samples : 0;
  pictures_[0] = MakePicture(width, height);
  pictures_[1] = MakePicture(width, height);
  glGenFramebuffers(1, &resolve_);
  glBindFramebuffer(GL_FRAMEBUFFER, resolve_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictures_[0], 0);
  // Without samples the picture is drawn into directly, and needs the depth.
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, usedSamples_, GL_DEPTH24_STENCIL8, width, height);
  if (usedSamples_ == 0) {
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    draw_ = resolve_;
    return Complete();
  }
  if (!Complete()) return false;
  glGenFramebuffers(1, &draw_);
  glBindFramebuffer(GL_FRAMEBUFFER, draw_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, usedSamples_, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  return Complete();
}

bool ScreenLayer::Begin(int width, int height) {
  if (broken_ || width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) {
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    int samples = std::min(samples_, static_cast<int>(maxSamples));
    // A GL that cannot multisample this framebuffer still gets the fade.
    if (!Make(width, height, samples)) {
      Release();
      if (samples <= 1 || !Make(width, height, 0)) {
        Release();
        broken_ = true;
        problem_ = "the screen's own framebuffer is incomplete here: drawn without multisampling or fades";
        return false;
      }
      problem_ = "multisampling is not available here: drawn without it";
    }
  }
  if (std::exchange(fadePending_, false) && havePicture_) {
    std::swap(pictures_[0], pictures_[1]);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, pictures_[0], 0);
    fadeStart_ = -2;  // starts with the first new picture
  }
  glBindFramebuffer(GL_FRAMEBUFFER, draw_);
  return true;
}

void ScreenLayer::End(DrawResources& r, GLuint into, ViewRect screen, double now) {
  if (draw_ != resolve_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  havePicture_ = true;
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glScissor(screen.x, screen.y, screen.width, screen.height);
  glViewport(screen.x, screen.y, screen.width, screen.height);
  glDisable(GL_BLEND);
  r.quads.Begin(glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
  r.quads.SetTexture(pictures_[0]);
  r.quads.AddRect({0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, 1});
  r.quads.Flush();
  if (fadeStart_ == -2) fadeStart_ = now;
  if (fadeStart_ >= 0) {
    float left = 1 - static_cast<float>((now - fadeStart_) / fadeSeconds_);
    if (left <= 0 || fadeSeconds_ <= 0) {
      fadeStart_ = -1;
    } else {
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      r.quads.SetTexture(pictures_[1]);
      r.quads.AddRect({0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, std::min(left, 1.0f)});
      r.quads.Flush();
      glDisable(GL_BLEND);
    }
  }
}

}  // namespace gemar
