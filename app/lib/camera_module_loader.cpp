// Finding the camera module: linked in (the tests), or libgemar_camera.so in the
// executable's folder, opened once.
#include <dlfcn.h>

#include <filesystem>
#include <mutex>

#include "app/camera/camera_module.h"

// Defined when the module's code is linked into this program; null otherwise.
extern "C" const gemar::CameraModule* gemar_camera_module() __attribute__((weak));

namespace gemar {

const CameraModule* CameraModule::Get(std::string& error) {
  static std::once_flag once;
  static const CameraModule* module = nullptr;
  static std::string problem;
  std::call_once(once, [] {
    if (gemar_camera_module) {
      module = gemar_camera_module();
      return;
    }
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::string file = (exe.parent_path() / "libgemar_camera.so").string();
    void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      problem = std::string("the camera module cannot be loaded: ") + dlerror();
      return;
    }
    using Entry = const CameraModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, "gemar_camera_module"));
    if (!entry) {
      problem = file + " has no camera module entry";
      return;
    }
    module = entry();
  });
  if (!module) error = problem;
  return module;
}

}  // namespace gemar
