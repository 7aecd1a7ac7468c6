// The OES framebuffer entry points. The OpenGL ES 1 library exports only the
// core calls, so these are looked up through EGL on first use.
#pragma once
#include <GLES/gl.h>
#include <GLES/glext.h>

namespace oes {

// True when the driver offers the framebuffer extension (all entry points found).
bool HasFramebuffers();
void GenFramebuffers(GLsizei n, GLuint* names);
void DeleteFramebuffers(GLsizei n, const GLuint* names);
void BindFramebuffer(GLenum target, GLuint name);
void GenRenderbuffers(GLsizei n, GLuint* names);
void DeleteRenderbuffers(GLsizei n, const GLuint* names);
void BindRenderbuffer(GLenum target, GLuint name);
void RenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height);
void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level);
void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum rbTarget, GLuint renderbuffer);
GLenum CheckFramebufferStatus(GLenum target);

} // namespace oes
