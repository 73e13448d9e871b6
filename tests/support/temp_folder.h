// A new empty folder for tests that write files (save files), removed with
// everything in it when the test ends, so that no test ever touches a real
// home folder: the engine's ScratchFolder.
#pragma once

#include "platform/device/save_file.h"

namespace gemar::testing {

using TempFolder = ScratchFolder;

}  // namespace gemar::testing
