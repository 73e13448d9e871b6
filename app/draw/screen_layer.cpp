/*
 * Draws each frame through GL objects that are kept until the requested size changes. Begin makes
 * or reuses them and binds the target of the 3D part, Resolve brings the colour into the plain
 * picture, and End copies that picture out and lays the fading one over it. They must run in that
 * order each frame, since each leaves bound what is drawn into next. Nothing here clears the
 * picture, so Begin can still copy the last one when a fade was asked for. fadeStart_ carries the
 * fade from Begin to End: -1 is none, -2 waits for its first picture, anything else is its start
 * time.
 */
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
  // Only level 0 exists, and GL's default minifying filter expects mipmaps: without this line the
  // texture would be incomplete when sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The screen is opaque as shown: blending leaves partial alpha in the buffer.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_ONE);
  glBindTexture(GL_TEXTURE_2D, 0);
  return t;
}

// Checks whatever is bound at the moment, so each framebuffer must be asked about before the next
// one is bound.
bool Complete() { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

}  // namespace

ScreenLayer::~ScreenLayer() { Release(); }

// Puts every GL name back to 0, so calling it twice, or on a half-built layer, deletes nothing a
// second time. broken_, problem_ and a pending fade request outlive it.
void ScreenLayer::Release() {
  for (GLuint* f : {&sampled_, &screen_, &fade_})
    if (*f) glDeleteFramebuffers(1, f);
  for (GLuint* b : {&colour_, &depth_})
    if (*b) glDeleteRenderbuffers(1, b);
  for (GLuint* t : {&picture_, &fadingPicture_})
    if (*t) glDeleteTextures(1, t);
  sampled_ = screen_ = fade_ = colour_ = depth_ = picture_ = fadingPicture_ = 0;
  // Begin refuses a size of 0, so the next size it accepts differs from this one and builds
  // everything anew.
  width_ = height_ = 0;
  havePicture_ = false;
  fadeStart_ = -1;
}

// Expects all names to be 0, as Release leaves them. On false the objects made so far remain, and
// the caller has to call Release.
bool ScreenLayer::Make(int width, int height, int samples) {
  width_ = width;
  height_ = height;
  bool sampled = samples > 1;
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Attachments of one framebuffer need equal sample counts, so the depth follows the colour:
  // `samples` beside the multisampled buffer, 0 beside the plain texture.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, sampled ? samples : 0, GL_DEPTH24_STENCIL8, width, height);
  if (sampled) {
    glGenFramebuffers(1, &sampled_);
    glBindFramebuffer(GL_FRAMEBUFFER, sampled_);
    glGenRenderbuffers(1, &colour_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (!Complete()) return false;
  }
  picture_ = MakePicture(width, height);
  glGenFramebuffers(1, &screen_);
  glBindFramebuffer(GL_FRAMEBUFFER, screen_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture_, 0);
  // Without samples the 3D part is drawn straight into the picture.
  if (!sampled) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (!Complete()) return false;
  // With no fade time fade_ stays 0, and Begin takes that as nothing to fade with.
  if (fadeSeconds_ <= 0) return true;
  // The old scene's last picture, copied only when a fade starts.
  fadingPicture_ = MakePicture(width, height);
  glGenFramebuffers(1, &fade_);
  glBindFramebuffer(GL_FRAMEBUFFER, fade_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fadingPicture_, 0);
  return Complete();
}

bool ScreenLayer::Begin(int width, int height) {
  // Once broken_ is set no later call tries GL again, so the caller gets the same answer every
  // frame without the cost of failing.
  if (broken_ || width <= 0 || height <= 0) return false;
  if (width != width_ || height != height_) {
    Release();
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // Asking for 8 samples where GL allows 4 gives 4.
    int samples = std::min(samples_, static_cast<int>(maxSamples));
    // A GL that cannot multisample this framebuffer still gets the fade.
    if (!Make(width, height, samples)) {
      Release();
      // A first try with 1 sample or fewer was already the plain layout, so only a multisampled
      // failure is worth a second try with 0.
      if (samples <= 1 || !Make(width, height, 0)) {
        Release();
        broken_ = true;
        problem_ = "the screen's own framebuffer is incomplete here: drawn without multisampling or fades";
        return false;
      }
      problem_ = "multisampling is not available here: drawn without it";
    }
  }
  // The picture still holds the last one shown: kept to fade out.
  if (std::exchange(fadePending_, false) && havePicture_ && fade_) {
    // Scissoring also clips blits, and End leaves it on with the rectangle of the real screen.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fade_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    fadeStart_ = -2;  // starts with the first new picture
  }
  glBindFramebuffer(GL_FRAMEBUFFER, sampled_ ? sampled_ : screen_);
  return true;
}

void ScreenLayer::Resolve() {
  if (sampled_) {
    // Scissor and viewport are the caller's, and cover the whole picture.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sampled_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen_);
    // This blit averages the samples. A multisampled source cannot be scaled, so both rectangles
    // are the same.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  // The blit needed different framebuffers for reading and drawing; this joins them again, and is
  // the only step when there are no samples.
  glBindFramebuffer(GL_FRAMEBUFFER, screen_);
}

void ScreenLayer::End(DrawResources& r, GLuint into, ViewRect screen, double now) {
  havePicture_ = true;
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_SCISSOR_TEST);
  glScissor(screen.x, screen.y, screen.width, screen.height);
  glViewport(screen.x, screen.y, screen.width, screen.height);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, into);
  // Copied pixel for pixel from the lower-left corner of `screen`; the scissor cuts off whatever
  // would reach beyond it.
  glBlitFramebuffer(0, 0, width_, height_, screen.x, screen.y, screen.x + width_, screen.y + height_, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, into);
  if (fadeStart_ == -2) fadeStart_ = now;
  if (fadeStart_ < 0) return;
  // The old picture's weight falls from 1 to 0: with a fade of 0.5 s, 0.2 s after its start it is
  // 1 - 0.4 = 0.6. The first frame has exactly 1 and so shows the old picture alone.
  float left = fadeSeconds_ > 0 ? 1 - static_cast<float>((now - fadeStart_) / fadeSeconds_) : 0;
  if (left <= 0) {
    fadeStart_ = -1;
    return;
  }
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // In a projection of 0 to 1 on both axes the unit rectangle fills the viewport set above.
  r.quads.Begin(glm::ortho(0.0f, 1.0f, 0.0f, 1.0f, -1.0f, 1.0f));
  r.quads.SetTexture(fadingPicture_);
  r.quads.AddRect({0, 0, 1, 1}, {0, 0, 1, 1}, {1, 1, 1, std::min(left, 1.0f)});
  r.quads.Flush();
  glDisable(GL_BLEND);
}

}  // namespace gemar
