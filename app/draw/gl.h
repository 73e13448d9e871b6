// OpenGL declarations for the drawer: the Khronos headers with their
// prototypes, resolved by glvnd's libOpenGL at link time (no loader needed).
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>
