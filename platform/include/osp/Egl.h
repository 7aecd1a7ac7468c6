// The phone exports EGL with an "sgl" prefix. These are our thin layer over the
// real EGL of the host: in a window they reach the window's surface, in headless
// runs the window surface becomes an 800x480 pbuffer of the surfaceless platform.
#pragma once
#include <EGL/egl.h>

EGLint sglGetError(void);
EGLDisplay sglGetDisplay(EGLNativeDisplayType displayId);
EGLBoolean sglInitialize(EGLDisplay dpy, EGLint* major, EGLint* minor);
EGLBoolean sglTerminate(EGLDisplay dpy);
EGLBoolean sglBindAPI(EGLenum api);
EGLBoolean sglChooseConfig(EGLDisplay dpy, const EGLint* attribList, EGLConfig* configs, EGLint configSize, EGLint* numConfig);
EGLSurface sglCreateWindowSurface(EGLDisplay dpy, EGLConfig config, EGLNativeWindowType window, const EGLint* attribList);
EGLBoolean sglDestroySurface(EGLDisplay dpy, EGLSurface surface);
EGLContext sglCreateContext(EGLDisplay dpy, EGLConfig config, EGLContext shareContext, const EGLint* attribList);
EGLBoolean sglDestroyContext(EGLDisplay dpy, EGLContext ctx);
EGLBoolean sglMakeCurrent(EGLDisplay dpy, EGLSurface draw, EGLSurface read, EGLContext ctx);
EGLBoolean sglSwapBuffers(EGLDisplay dpy, EGLSurface surface);
