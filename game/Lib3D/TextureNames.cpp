/*
 * Hands out OpenGL texture names from a fixed pool, 1 to TEXTURE_NAME_POOL_SIZE, and marks the
 * ones in use in texTureIds. customReserveTextureNames binds every pool name once, so
 * glGenTextures never returns one of them. customGenTextures reserves the names on first use and
 * takes the lowest free entry. customdeleteTextures deletes the texture, frees its entry and binds
 * the name again so that it stays reserved.
 */
#include "Lib3D/TextureNames.h"
#include <GLES/gl.h>

int texTureIds[TEXTURE_NAME_POOL_SIZE];

namespace {
bool s_reserved = false;

// Binding a name creates its texture object, so glGenTextures skips it.
void ReserveName(GLuint name)
{
    glBindTexture(GL_TEXTURE_2D, name);
}

void RestoreBinding(GLint previous)
{
    glBindTexture(GL_TEXTURE_2D, (GLuint)previous);
}
} // namespace

void customReserveTextureNames()
{
    if (s_reserved)
        return;
    s_reserved = true;
    GLint previous = 0;
    // Reserving binds each name in turn, so the caller's 2D binding is read first and put back
    // afterwards.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    for (GLuint name = 1; name <= TEXTURE_NAME_POOL_SIZE; ++name)
        ReserveName(name);
    RestoreBinding(previous);
}

int customGenTextures(int, unsigned int* textures)
{
    customReserveTextureNames();
    for (int i = 0; i < TEXTURE_NAME_POOL_SIZE; ++i) {
        if (texTureIds[i] == 0) {
            texTureIds[i] = 1;
            textures[0] = (unsigned)(i + 1);
            return 0;
        }
    }
    textures[0] = 0;
    return -1;
}

void customdeleteTextures(int, unsigned int* textures)
{
    unsigned name = textures[0];
    if (name < 1 || name > TEXTURE_NAME_POOL_SIZE || texTureIds[name - 1] != 1)
        return;
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    GLuint glName = name;
    glDeleteTextures(1, &glName);
    texTureIds[name - 1] = 0;
    // Deleting freed the name in OpenGL too: take it back so that it stays reserved.
    ReserveName(glName);
    // Deleting a bound texture resets OpenGL's binding to 0, so 0 is restored instead of the
    // name's fresh, empty object.
    RestoreBinding(previous == (GLint)glName ? 0 : previous);
}
