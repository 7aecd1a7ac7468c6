// Texture records read from the game's resource stream.
#include "Lib3D/Texture.h"
#include "common/LZMAFile.h"

namespace {
// A read counts only when every byte arrived.
int ReadAll(void* ctx, void* buffer, unsigned size)
{
    LZMAFile* file = static_cast<LZMAFile*>(ctx);
    int before = file->ftell();
    if (file->read(buffer, size) != 0)
        return -1;
    return (unsigned)(file->ftell() - before) == size ? 0 : -1;
}
} // namespace

TexRecordReader TTexture::StreamReader(LZMAFile* file)
{
    return TexRecordReader{file, ReadAll};
}

int TTexture::LoadTex(LZMAFile* file)
{
    if (!file)
        return TEX_ERR_WIDTH;
    return LoadTex(StreamReader(file));
}
