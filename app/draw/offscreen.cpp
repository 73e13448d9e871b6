/*
 * Gets an OpenGL context without a window from EGL and gives it framebuffers to draw into.
 * OffscreenContext::Shared must have succeeded, or another GL context be current, before an
 * OffscreenTarget is made, since its constructor already calls GL. Drawing goes to the target's
 * draw framebuffer; Read resolves the samples through a second framebuffer when there are any, and
 * returns the rows turned top first.
 */
#include "app/draw/offscreen.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fmt/format.h>

namespace gemar {

namespace {

EGLDisplay SurfacelessDisplay() {
  return eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
}

EGLDisplay DeviceDisplay() {
  // An extension function has to be looked up at run time, and the lookup gives null where EGL
  // does not offer it.
  auto query = reinterpret_cast<PFNEGLQUERYDEVICESEXTPROC>(eglGetProcAddress("eglQueryDevicesEXT"));
  if (!query) return EGL_NO_DISPLAY;
  EGLDeviceEXT devices[8];
  EGLint count = 0;
  if (!query(8, devices, &count) || count == 0) return EGL_NO_DISPLAY;
  return eglGetPlatformDisplay(EGL_PLATFORM_DEVICE_EXT, devices[0], nullptr);
}

std::atomic<bool> glDriverLoaded{false};

// eglGetError reports on the latest EGL call of the thread and resets it, so this must run
// straight after the call that failed.
std::string EglError(const char* what) { return fmt::format("EGL: {} failed (error 0x{:04x})", what, eglGetError()); }

}  // namespace

void NoteGlDriverLoaded() { glDriverLoaded = true; }

OffscreenContext* OffscreenContext::Shared(std::string& error) {
  static OffscreenContext* shared = nullptr;
  // A failure is remembered as the context is: later calls return the same message at once instead
  // of trying EGL again.
  static std::string failure;
  if (shared) {
    shared->MakeCurrent();
    return shared;
  }
  if (!failure.empty()) {
    error = failure;
    return nullptr;
  }
  // Mesa's driver probing notes (no /dev/dri and the like) are not our errors.
  setenv("EGL_LOG_LEVEL", "fatal", 0);
  auto fail = [&](std::string why) -> OffscreenContext* {
    failure = "cannot draw offscreen: " + why + " (Mesa's EGL is needed: libegl-mesa0, libgl1-mesa-dri)";
    error = failure;
    return nullptr;
  };
  EGLDisplay display = SurfacelessDisplay();
  EGLint major = 0, minor = 0;
  if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
    // The device platform is tried both when the surfaceless display is not offered and when it
    // does not initialise.
    display = DeviceDisplay();
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor))
      return fail("no EGL display (neither the surfaceless platform nor an EGL device)");
  }
  // Must come before the context is created: EGL creates contexts for the currently bound API,
  // which is OpenGL ES by default.
  if (!eglBindAPI(EGL_OPENGL_API)) return fail(EglError("eglBindAPI(OpenGL)"));
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                  EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_SURFACE_TYPE, EGL_DONT_CARE, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  // No EGL surface is ever attached, so a matching config is not essential; without one the
  // context is requested with no config at all.
  if (!eglChooseConfig(display, configAttribs, &config, 1, &configs) || configs == 0) config = EGL_NO_CONFIG_KHR;
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                   EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) return fail(EglError("creating an OpenGL 3.3 core context"));
  if (!eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context))
    return fail(EglError("making the context current without a surface"));
  // Noted only once a context is current, so a process where EGL failed still has its leaks
  // checked.
  NoteGlDriverLoaded();
  shared = new OffscreenContext();
  shared->display_ = display;
  shared->context_ = context;
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  shared->renderer_ = name ? name : "";
  return shared;
}

void OffscreenContext::MakeCurrent() { eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_); }

OffscreenTarget::OffscreenTarget(int width, int height, int samples) : width_(width), height_(height), samples_(samples) {
  GLint maxSize = 0, maxSamples = 0;
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
    // Returning here leaves every GL name at 0; error() tells why, and Read() gives an empty
    // picture.
    error_ = fmt::format("a picture of {} x {} cannot be drawn here (1 to {} pixels a side)", width, height, maxSize);
    return;
  }
  // Asking for 8 samples where the GL allows 4 gives 4. A result of 1 becomes 0, which stands for
  // no multisampling and no resolve framebuffer.
  samples_ = std::min(samples, static_cast<int>(maxSamples));
  if (samples_ < 2) samples_ = 0;
  // A GL that cannot multisample this picture draws it without samples.
  if (!Make() && samples_ > 0) {
    // Make only creates, so the first attempt's objects are deleted before the second. This also
    // puts resolve_ back to 0, which a pass without samples does not set.
    Release();
    samples_ = 0;
    Make();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, draw_);
}

bool OffscreenTarget::Make() {
  // Clears the message of a failed multisampled attempt, so that a successful retry reports no
  // error.
  error_.clear();
  glGenFramebuffers(1, &draw_);
  glGenRenderbuffers(2, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, draw_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_[0]);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_[0]);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  // Depth takes the same sample count as colour, as a framebuffer with differing counts is
  // incomplete. A count of 0 makes ordinary single-sample storage.
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error_ = "the offscreen framebuffer is incomplete";
  if (samples_ > 0) {
    glGenFramebuffers(1, &resolve_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_);
    glBindRenderbuffer(GL_RENDERBUFFER, colour_[1]);
    // The resolve framebuffer has colour only, since Read copies nothing else into it.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_[1]);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) error_ = "the offscreen resolve framebuffer is incomplete";
  }
  return error_.empty();
}

void OffscreenTarget::Release() {
  // GL ignores the name 0 when deleting, and the names are zeroed below, so this may run again
  // after a partial Make or an earlier Release.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (draw_) glDeleteFramebuffers(1, &draw_);
  if (resolve_) glDeleteFramebuffers(1, &resolve_);
  glDeleteRenderbuffers(2, colour_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
  draw_ = resolve_ = depth_ = 0;
  colour_[0] = colour_[1] = 0;
}

OffscreenTarget::~OffscreenTarget() { Release(); }

void OffscreenTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, draw_); }

Picture OffscreenTarget::Read() const {
  Picture p;
  if (!error_.empty()) return p;
  GLuint from = draw_;
  if (samples_ > 0) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_);
    // glReadPixels cannot read a multisampled framebuffer, so the samples are first averaged into
    // the single-sample one. Source and destination rectangles are equal, as a resolving blit
    // requires.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    from = resolve_;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
  // Keeps the rows packed to match `rows`: an alignment of 8 would add 4 bytes to each row of an
  // odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  // Both read and draw go back to the draw framebuffer, so drawing can continue after a read.
  glBindFramebuffer(GL_FRAMEBUFFER, draw_);
  p.width = width_;
  p.height = height_;
  p.rgba.resize(rows.size());
  size_t row = static_cast<size_t>(width_) * 4;
  // GL's first row is the bottom one: with a height of 3, picture row 0 is taken from GL row 2.
  for (int y = 0; y < height_; ++y)
    std::copy_n(&rows[static_cast<size_t>(height_ - 1 - y) * row], row, &p.rgba[static_cast<size_t>(y) * row]);
  // The picture is opaque as shown; blending leaves partial alpha in the buffer.
  for (size_t i = 3; i < p.rgba.size(); i += 4) p.rgba[i] = 255;
  return p;
}

}  // namespace gemar

// Read by the leak checker at exit, in builds that have one (see NoteGlDriverLoaded).
extern "C" __attribute__((visibility("default"), used)) int __lsan_is_turned_off() {
  return gemar::glDriverLoaded ? 1 : 0;
}
