// `gemar shot`: plays a scenario up to a moment, draws that frame offscreen
// (EGL on Mesa, no display needed) and writes it as a PNG. The same file and
// moment give the same picture on the same machine.
// Exit status: 0 written, 1 written but an expectation of the scenario failed
// on the way, 2 when no picture could be made (bad arguments, no EGL,
// malformed scenario, file not writable).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/draw/picture.h"

namespace gemar {

struct ShotOptions {
  std::string scenario;
  // Instead of a scenario: a scene (build index, path or name) shown from its
  // start, with the gem in view from 2 frames on when `tracked`.
  std::string scene;
  bool tracked = false;
  double at = 0;        // seconds of game time
  std::string out;      // the PNG to write
  // For ShotCommand: several moments, one picture each, named by ShotFileFor;
  // empty = the one moment `at`, written to `out`.
  std::vector<double> moments;
  int width = 0;        // the picture's size; 0 = the scenario's screen size
  int height = 0;
  int samples = 4;      // multisampling of the 3D part, as the player draws it
  std::string assetsDir = "assets";
  std::string saveFolder;  // `--save-folder`; "" = the scenario's save_folder
};

// "WxH" (e.g. "540x960") into a size; false with `error` set when it is not one.
bool ParseShotSize(const std::string& text, int& width, int& height, std::string& error);

class World;

// Draws the world's current frame into an offscreen picture of width × height
// (the app's screen fitted in it), the 3D part multisampled by `samples` (0 or
// 1: none); nothing with `error` set when it cannot.
// `warnings`, when given, receives what the drawer could not draw properly.
std::optional<Picture> DrawOffscreen(World& world, int width, int height, int samples, const std::string& assetsDir,
                                     std::string& error, std::string* warnings = nullptr);

// Plays and draws; the picture, or nothing with `error` set. `status` is the
// exit status the command would give (see above); with a picture, `error`
// holds warnings and failed expectations, if any.
std::optional<Picture> TakeShot(const ShotOptions& options, int& status, std::string& error);

// Where the picture of moment `at` goes when several are asked for: "{at}" in
// `out` is replaced by the moment, else "-<at>" comes before the extension
// (shot.png at 1.5 → shot-1.5.png).
std::string ShotFileFor(const std::string& out, double at);

// The whole command: takes each shot and writes it, messages on `err`.
int ShotCommand(const ShotOptions& options, std::ostream& err);

}  // namespace gemar
