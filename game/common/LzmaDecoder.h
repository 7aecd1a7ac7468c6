// Adapter over liblzma's raw LZMA decoder: the resource stream keeps its own header
// checks and chunking and needs only "start a decoder" and "decode up to n bytes".
#pragma once
#include "common/Types.h"

class IFileReadI;
struct LzmaState;

class LzmaDecoder {
public:
    LzmaDecoder() = default;
    LzmaDecoder(const LzmaDecoder&) = delete;
    LzmaDecoder& operator=(const LzmaDecoder&) = delete;
    ~LzmaDecoder() { End(); }

    // Starts decoding the compressed bytes that follow in input; false on failure.
    bool Init(int lc, int lp, int pb, u32 dictionarySize, IFileReadI* input);
    // Up to n decoded bytes into out: the count produced (0 once the data has ended), or -1.
    int Decode(u8* out, unsigned n);
    void End();

private:
    enum { INPUT_SIZE = 4096 };

    LzmaState* m_pState = nullptr;
    IFileReadI* m_pInput = nullptr;
    bool m_inputEnded = false;
    bool m_streamEnded = false;
    u8 m_input[INPUT_SIZE];
};
