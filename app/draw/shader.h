// A linked GLSL program with its uniform locations looked up once by name.
// A program that fails to compile reports why and draws nothing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/draw/gl.h"
#include "platform/core/math.h"

namespace gemar {

class Shader {
 public:
  Shader() = default;
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  // Compiles and links; false with `error` set (naming `name`) on failure.
  bool Build(const std::string& name, const char* vertex, const char* fragment, std::string& error);
  bool ok() const { return program_ != 0; }
  void Use() const { glUseProgram(program_); }

  GLint At(const char* uniform);
  void Set(const char* uniform, int v) { glUniform1i(At(uniform), v); }
  void Set(const char* uniform, float v) { glUniform1f(At(uniform), v); }
  void Set(const char* uniform, Vec2 v) { glUniform2f(At(uniform), v.x, v.y); }
  void Set(const char* uniform, Vec3 v) { glUniform3f(At(uniform), v.x, v.y, v.z); }
  void Set(const char* uniform, Vec4 v) { glUniform4f(At(uniform), v.x, v.y, v.z, v.w); }
  void Set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(At(uniform), 1, GL_FALSE, &m[0][0]); }

 private:
  GLuint program_ = 0;
  std::map<std::string, GLint, std::less<>> locations_;
};

// Programs made from the same sources for sets of features: each feature in a
// set adds `#define NAME 1` after the #version line, so a program carries only
// the code its draws use. The software renderer runs the code on both sides of
// a branch even when a uniform decides it, so switching code off by uniforms
// costs every pixel all of it.
class ShaderVariants {
 public:
  // `features`: the macro names, bit i of a set naming features[i].
  ShaderVariants(std::string name, const char* vertex, const char* fragment, std::vector<std::string> features);
  // The program for the set, built on first use; nullptr when it does not build (see error()).
  Shader* Get(unsigned set);
  // Why a program did not build ("" when all did).
  const std::string& error() const { return error_; }

 private:
  std::string name_;
  const char* vertex_;
  const char* fragment_;
  std::vector<std::string> features_;
  std::map<unsigned, std::unique_ptr<Shader>> programs_;  // null: did not build
  std::string error_;
};

}  // namespace gemar
