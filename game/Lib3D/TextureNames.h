// The program's pool of OpenGL texture names: names 1 to 700, handed out lowest
// first. Every texture of the game (library textures, sprite sheets, video frames,
// the render target) takes its name here and gives it back with
// customdeleteTextures. The pool's names are reserved in OpenGL (bound once), so
// code that asks glGenTextures for names never receives one of them.
#pragma once

enum { TEXTURE_NAME_POOL_SIZE = 700 };

// Entry i is 1 while name i + 1 is handed out.
extern int texTureIds[TEXTURE_NAME_POOL_SIZE];

// Reserves names 1..700 in the current OpenGL context; call once after the
// context is made current and before any glGenTextures. Later calls do nothing.
void customReserveTextureNames();
// Writes a free pool name to textures[0] and returns 0; when every name is taken
// it writes 0 (no texture) and returns -1. n does not change the result.
int customGenTextures(int n, unsigned int* textures);
// Deletes the texture of a handed-out pool name in textures[0] and frees the
// name (which stays reserved); any other name is ignored.
void customdeleteTextures(int n, unsigned int* textures);
