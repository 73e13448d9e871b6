/*
 * Compiles and links GLSL programs, and makes variants of one source pair on demand from a bit set
 * of features. ShaderVariants::Get writes the defines, has Shader::Build compile both stages and
 * keeps the outcome under the set, failures included. The Set functions write to the program in
 * use, so a shader must be built and made current with Use before its uniforms are set.
 */
#include "app/draw/shader.h"

#include <vector>

namespace gemar {

namespace {

GLuint Compile(GLenum kind, const char* source, std::string& log) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (ok) return s;
  GLint length = 0;
  glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the closing zero and is 0 when there is no log; one zeroed char at
  // least keeps text.data() a valid string.
  std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1));
  glGetShaderInfoLog(s, static_cast<GLsizei>(text.size()), nullptr, text.data());
  log = text.data();
  glDeleteShader(s);
  return 0;
}

// The source with `defines` put after its first line (the #version line, which must come first).
std::string WithDefines(const char* source, const std::string& defines) {
  std::string s = source;
  size_t line = s.find('\n');
  return line == std::string::npos ? s + "\n" + defines : s.insert(line + 1, defines);
}

}  // namespace

Shader::~Shader() {
  if (program_) glDeleteProgram(program_);
}

bool Shader::Build(const std::string& name, const char* vertex, const char* fragment, std::string& error) {
  std::string log;
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex, log);
  if (!vs) {
    error = "shader " + name + ": vertex stage: " + log;
    return false;
  }
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, log);
  if (!fs) {
    glDeleteShader(vs);
    error = "shader " + name + ": fragment stage: " + log;
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks an attached shader for deletion, so both live on until the program itself is
  // deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char text[1024] = {};
    glGetProgramInfoLog(p, sizeof text, nullptr, text);
    error = "shader " + name + ": link: " + text;
    glDeleteProgram(p);
    return false;
  }
  // Reached only after a good link, so a failed first Build leaves ok() false.
  program_ = p;
  return true;
}

GLint Shader::At(const char* uniform) {
  auto it = locations_.find(std::string_view(uniform));
  if (it != locations_.end()) return it->second;
  // A name the program lacks, or that its compiler dropped, gives -1. That is remembered too, and
  // GL ignores writes to -1, so setting a uniform that a variant left out does nothing.
  GLint at = glGetUniformLocation(program_, uniform);
  locations_.emplace(uniform, at);
  return at;
}

ShaderVariants::ShaderVariants(std::string name, const char* vertex, const char* fragment, std::vector<std::string> features)
    : name_(std::move(name)), vertex_(vertex), fragment_(fragment), features_(std::move(features)) {}

// With features A and B, set 3 defines both and is labelled "name (A, B)" in errors; set 0
// compiles the plain sources under the bare name.
Shader* ShaderVariants::Get(unsigned set) {
  auto it = programs_.find(set);
  if (it != programs_.end()) return it->second.get();
  std::string defines, label = name_;
  for (size_t i = 0; i < features_.size(); ++i)
    if (set & (1u << i)) {
      defines += "#define " + features_[i] + " 1\n";
      label += (label.size() == name_.size() ? " (" : ", ") + features_[i];
    }
  if (label.size() != name_.size()) label += ")";
  auto shader = std::make_unique<Shader>();
  std::string error;
  if (!shader->Build(label, WithDefines(vertex_, defines).c_str(), WithDefines(fragment_, defines).c_str(), error)) {
    shader.reset();
    error_ += (error_.empty() ? "" : "\n") + error;
  }
  // A null is stored as well, so a set that fails is compiled and reported once.
  return programs_.emplace(set, std::move(shader)).first->second.get();
}

}  // namespace gemar
