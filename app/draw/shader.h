// A linked GLSL program with its uniform locations looked up once by name.
// A program that fails to compile reports why and draws nothing.
#pragma once

#include <map>
#include <string>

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

}  // namespace gemar
