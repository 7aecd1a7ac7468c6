// Decodes a Musepack stream that lies at an offset within a file to 16-bit PCM.
#pragma once
#include <cstdio>

#include <mpc/mpcdec.h>

class CMpcStream {
public:
    // The reader's state: the stream is `size` bytes from `myOffset` in `file`.
    struct reader_data {
        FILE* file;
        long size;
        int myOffset;
        mpc_bool_t seekable;
    };

    explicit CMpcStream(FILE* file);
    ~CMpcStream();

    // 1 on success, 0 on failure. A realSamplingRate of -1 plays the stream at its
    // own rate; bps is the bits per output sample (1..16).
    int Load(int offset, int size, int realSamplingRate, int bps);
    // The same for a whole file under a game path; the stream then owns the file.
    int Load(const char* filename, int realSamplingRate, int bps);
    void Unload();

    // Writes up to nbSample frames (GetChannel() samples each) to outbuf; with
    // loop, the end of the stream wraps to its start. Returns the frames written.
    int Decode(short* outbuf, int nbSample, bool loop);
    void MPCToPCM(const MPC_SAMPLE_FORMAT* src, short* dst, int nSample);

    int GetPos() const { return m_currentPos; }
    // Milliseconds at the played rate.
    int GetLength();
    long long GetPCMSize();
    int GetChannel() const { return m_pDemux ? (int)info.channels : 0; }
    int GetSamplingRate() const { return m_realSamplingRate; }
    void GoTo(long long sample);

    reader_data data;
    mpc_reader reader;
    mpc_streaminfo info;
    int m_currentPos;
    int m_realSamplingRate;
    int m_bps;
    FILE* input;

private:
    CMpcStream(const CMpcStream&) = delete;
    CMpcStream& operator=(const CMpcStream&) = delete;
    int Open(int offset, long size, int realSamplingRate, int bps);

    mpc_demux* m_pDemux;
    bool m_ownsInput;   // input was opened by Load(filename, ...)
    static MPC_SAMPLE_FORMAT sample_buffer[MPC_DECODER_BUFFER_LENGTH];
};
