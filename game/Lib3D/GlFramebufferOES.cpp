/*
 * Looks up the OES framebuffer functions through eglGetProcAddress into one static table the first
 * time any wrapper runs, and marks the table usable only when all ten are found. Each public
 * wrapper forwards to the driver when the table is complete. Otherwise it does nothing: the
 * generators write zero names and the status query returns 0. The lookup is made once and never
 * retried, so a driver missing even one entry point disables every wrapper for the whole process.
 */
#include "Lib3D/GlFramebufferOES.h"
#include <EGL/egl.h>

namespace oes {
namespace {

struct Entries {
    PFNGLGENFRAMEBUFFERSOESPROC genFramebuffers;
    PFNGLDELETEFRAMEBUFFERSOESPROC deleteFramebuffers;
    PFNGLBINDFRAMEBUFFEROESPROC bindFramebuffer;
    PFNGLGENRENDERBUFFERSOESPROC genRenderbuffers;
    PFNGLDELETERENDERBUFFERSOESPROC deleteRenderbuffers;
    PFNGLBINDRENDERBUFFEROESPROC bindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEOESPROC renderbufferStorage;
    PFNGLFRAMEBUFFERTEXTURE2DOESPROC framebufferTexture2D;
    PFNGLFRAMEBUFFERRENDERBUFFEROESPROC framebufferRenderbuffer;
    PFNGLCHECKFRAMEBUFFERSTATUSOESPROC checkFramebufferStatus;
    // True only when every pointer above is non-null; one missing entry point turns off all the
    // wrappers, not just the one it belongs to.
    bool complete;
};

// Casts the untyped address from eglGetProcAddress to the member's exact pointer type; a name the
// driver does not report leaves the member null.
template <class Fn> void Resolve(Fn& fn, const char* name)
{
    fn = reinterpret_cast<Fn>(eglGetProcAddress(name));
}

const Entries& Get()
{
    static Entries e;
    // Set before the lookups, so even an incomplete result is kept and never looked up again.
    static bool resolved = false;
    if (!resolved) {
        resolved = true;
        Resolve(e.genFramebuffers, "glGenFramebuffersOES");
        Resolve(e.deleteFramebuffers, "glDeleteFramebuffersOES");
        Resolve(e.bindFramebuffer, "glBindFramebufferOES");
        Resolve(e.genRenderbuffers, "glGenRenderbuffersOES");
        Resolve(e.deleteRenderbuffers, "glDeleteRenderbuffersOES");
        Resolve(e.bindRenderbuffer, "glBindRenderbufferOES");
        Resolve(e.renderbufferStorage, "glRenderbufferStorageOES");
        Resolve(e.framebufferTexture2D, "glFramebufferTexture2DOES");
        Resolve(e.framebufferRenderbuffer, "glFramebufferRenderbufferOES");
        Resolve(e.checkFramebufferStatus, "glCheckFramebufferStatusOES");
        e.complete = e.genFramebuffers && e.deleteFramebuffers && e.bindFramebuffer && e.genRenderbuffers &&
                     e.deleteRenderbuffers && e.bindRenderbuffer && e.renderbufferStorage &&
                     e.framebufferTexture2D && e.framebufferRenderbuffer && e.checkFramebufferStatus;
    }
    return e;
}

} // namespace

bool HasFramebuffers() { return Get().complete; }

// Without the extension every call does nothing (names stay 0, status incomplete).
void GenFramebuffers(GLsizei n, GLuint* names)
{
    // Without the extension the names are filled with 0, which GL never returns as a generated
    // name, so callers can tell nothing was created.
    if (HasFramebuffers())
        Get().genFramebuffers(n, names);
    else
        for (GLsizei i = 0; i < n; ++i)
            names[i] = 0;
}
void DeleteFramebuffers(GLsizei n, const GLuint* names) { if (HasFramebuffers()) Get().deleteFramebuffers(n, names); }
void BindFramebuffer(GLenum t, GLuint name) { if (HasFramebuffers()) Get().bindFramebuffer(t, name); }
void GenRenderbuffers(GLsizei n, GLuint* names)
{
    if (HasFramebuffers())
        Get().genRenderbuffers(n, names);
    else
        for (GLsizei i = 0; i < n; ++i)
            names[i] = 0;
}
void DeleteRenderbuffers(GLsizei n, const GLuint* names) { if (HasFramebuffers()) Get().deleteRenderbuffers(n, names); }
void BindRenderbuffer(GLenum t, GLuint name) { if (HasFramebuffers()) Get().bindRenderbuffer(t, name); }
void RenderbufferStorage(GLenum t, GLenum f, GLsizei w, GLsizei h) { if (HasFramebuffers()) Get().renderbufferStorage(t, f, w, h); }
void FramebufferTexture2D(GLenum t, GLenum a, GLenum tt, GLuint tex, GLint level)
{
    if (HasFramebuffers())
        Get().framebufferTexture2D(t, a, tt, tex, level);
}
void FramebufferRenderbuffer(GLenum t, GLenum a, GLenum rt, GLuint rb)
{
    if (HasFramebuffers())
        Get().framebufferRenderbuffer(t, a, rt, rb);
}
// 0 never equals GL_FRAMEBUFFER_COMPLETE_OES, so callers that check completeness see the
// framebuffer as unusable.
GLenum CheckFramebufferStatus(GLenum t) { return HasFramebuffers() ? Get().checkFramebufferStatus(t) : 0; }

} // namespace oes
