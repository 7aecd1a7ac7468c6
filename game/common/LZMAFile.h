// The stream every loader reads through: raw over the cached file reader, or an
// LZMA-alone file decoded chunk by chunk into the game's scratch zone.
#pragma once
#include "common/LzmaDecoder.h"
#include "common/Types.h"

class IFileReadI;

class LZMAFile {
public:
    enum {
        CHUNK_SIZE = 32820,     // decoded bytes served per chunk
        STATE_MAX = 16384,      // decoder state the properties may ask for
        DICTIONARY_MAX = 65536,
        TEMP_ZONE_SIZE = 114740 // the game's scratch zone; the chunk lies at its start
    };
    // Why the last Open failed. Header refusals keep their own codes -1 to -5.
    enum {
        OPEN_OK = 0,
        OPEN_NO_FILE = -10,       // missing file, or offset at or past its end
        OPEN_ZONE_BUSY = -11,     // another compressed stream is open, or no scratch zone
        OPEN_DECODER = -12,       // properties or dictionary too large, or decoder not started
        OPEN_FIRST_CHUNK = -13,   // the first chunk did not decode
        OPEN_NO_MEMORY = -14
    };

    // The TEMP_ZONE_SIZE-byte scratch zone shared by compressed streams (null: none).
    static void SetTempZone(u8* zone);
    static int GetOpenError() { return s_nOpenError; }

    // What a stream read from one position: `open` numbers the opens, so that
    // the spans a raw stream read between seeks are known to share one.
    struct StreamSpan {
        const char* name;
        int open;
        int offset;
        bool isCompressed;
        unsigned delivered; // raw: bytes read; compressed: decoded bytes, skipped ones included
    };
    // Benchmarks replay what a load read: called as each stream that opened closes,
    // and as a raw stream seeks after reading, with the span read until then. Null:
    // no trace.
    typedef void (*StreamTrace)(const StreamSpan& span);
    static void SetStreamTrace(StreamTrace trace) { s_trace = trace; }

    static LZMAFile* Open(const char* name, int cache, int offset, bool isCompressed);
    static void Close(LZMAFile*& f);
    ~LZMAFile();

    // 0 on success, -1 on failure (nothing delivered, a decoding failure or the data's end).
    int read(void* buffer, unsigned size);
    // Little-endian values, sign-extended; bytes a failed read did not deliver are 0.
    int readChar();
    int readShort();
    int readInt();
    // Forward n bytes (n <= 0 does nothing): 0, or -1 on a decoding failure or the data's end.
    int skip(int n);
    // Raw: position in the file (the open offset included); compressed: in the decoded data.
    int ftell();
    int fseek(unsigned position);
    // Raw: the file's length; compressed: the decoded size the header declares.
    unsigned GetLength();

private:
    explicit LZMAFile(bool isCompressed) : m_isCompressed(isCompressed) {}
    int ReadHeader();
    int PrepareDecoder();
    int DecodeChunk();
    int Restart();
    void TraceSpan();

    static u8* s_pTempZone;
    static LZMAFile* s_pZoneOwner;
    static int s_nOpenError;
    static StreamTrace s_trace;
    static int s_nOpens;

    IFileReadI* pFile = nullptr;
    u32 filePos = 0;
    u32 currSize = 0;
    u32 lzmaInternalSize = 0;
    u32 dictionarySize = 0;
    u8* outStream = nullptr;
    int lc = 0, lp = 0, pb = 0;
    u32 validIndex = 0;
    u32 index = 0;
    bool m_isCompressed;
    // Kept for the trace only, and only while one is set.
    bool m_traced = false;
    u32 m_rawDelivered = 0;
    int m_offset = 0;
    int m_open = 0;
    char m_name[96] = {};
    LzmaDecoder m_decoder;
};
