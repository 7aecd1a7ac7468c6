/*
 * Decodes a Musepack stream that sits in a byte range of a file into signed PCM. Open points a
 * libmpcdec reader at that range through callbacks that turn stream offsets into file offsets and
 * stop reads at the range's end. It then creates a demuxer and checks the channel count and rate.
 * Decode pulls frames into one buffer shared by all instances and converts them to samples of
 * m_bps bits, wrapping to the start when looping. Load must succeed before Decode, GetLength or
 * GoTo do anything; Unload and the destructor release the demuxer and any file the stream opened
 * itself.
 */
#include "Sound/Musepack/CMpcStream.h"

#include "osp/Io.h"

#include <climits>
#include <cstring>

// One buffer serves every instance; each Decode fills it and converts it before the next frame is
// decoded.
MPC_SAMPLE_FORMAT CMpcStream::sample_buffer[MPC_DECODER_BUFFER_LENGTH];

namespace {
const int MAX_CHANNELS = 2;

CMpcStream::reader_data* Data(mpc_reader* r)
{
    return (CMpcStream::reader_data*)r->data;
}

long StreamPosition(CMpcStream::reader_data* d)
{
    // The position is relative to the stream start, or -1 when ftell fails. Example: file position
    // 5000 with myOffset 4096 gives 904.
    long pos = ftell(d->file);
    return pos < 0 ? -1 : pos - d->myOffset;
}

// Reads from the file's current position, never past the end of the stream.
mpc_int32_t ReadCallback(mpc_reader* r, void* ptr, mpc_int32_t size)
{
    CMpcStream::reader_data* d = Data(r);
    long pos = StreamPosition(d);
    // A failed tell, or a position at or past size, reads nothing, which the decoder takes as the
    // end of data.
    if (size <= 0 || pos < 0 || pos >= d->size)
        return 0;
    // Example: size 10000, position 9900, request 4096: left is 100, so only 100 bytes are read.
    long left = d->size - pos;
    size_t n = (size_t)(size < left ? size : left);
    return (mpc_int32_t)fread(ptr, 1, n, d->file);
}

mpc_bool_t SeekCallback(mpc_reader* r, mpc_int32_t offset)
{
    CMpcStream::reader_data* d = Data(r);
    // Offsets are relative to the stream, and seeking to exactly size is allowed.
    if (!d->seekable || offset < 0 || offset > d->size)
        return MPC_FALSE;
    return fseek(d->file, (long)d->myOffset + offset, SEEK_SET) == 0 ? MPC_TRUE : MPC_FALSE;
}

mpc_int32_t TellCallback(mpc_reader* r)
{
    return (mpc_int32_t)StreamPosition(Data(r));
}

mpc_int32_t GetSizeCallback(mpc_reader* r)
{
    return (mpc_int32_t)Data(r)->size;
}

mpc_bool_t CanSeekCallback(mpc_reader* r)
{
    return Data(r)->seekable;
}
} // namespace

CMpcStream::CMpcStream(FILE* file)
    : data(), reader(), info(), m_currentPos(0), m_realSamplingRate(0), m_bps(0), input(file), m_pDemux(nullptr),
      m_ownsInput(false)
{
}

CMpcStream::~CMpcStream()
{
    Unload();
}

int CMpcStream::Open(int offset, long size, int realSamplingRate, int bps)
{
    // size must fit the 32-bit value the callbacks return, and bps must fit a short sample.
    if (!input || offset < 0 || size <= 0 || size > INT_MAX || bps < 1 || bps > 16)
        return 0;
    // Moves to the stream start so the first read callback begins there.
    if (fseek(input, offset, SEEK_SET) != 0)
        return 0;
    data.file = input;
    data.size = size;
    data.myOffset = offset;
    data.seekable = MPC_TRUE;
    reader.read = ReadCallback;
    reader.seek = SeekCallback;
    reader.tell = TellCallback;
    reader.get_size = GetSizeCallback;
    reader.canseek = CanSeekCallback;
    reader.data = &data;
    m_currentPos = 0;

    m_pDemux = mpc_demux_init(&reader);
    if (!m_pDemux)
        return 0;
    mpc_demux_get_info(m_pDemux, &info);
    // Only mono and stereo are accepted, the two formats the mixer track uses; a zero rate is also
    // rejected.
    if (info.channels < 1 || info.channels > MAX_CHANNELS || info.sample_freq == 0) {
        mpc_demux_exit(m_pDemux);
        m_pDemux = nullptr;
        return 0;
    }
    // Example: -1 with a 44100 Hz stream gives 44100; a caller value such as 22050 is kept and
    // changes only what GetLength reports.
    m_realSamplingRate = realSamplingRate == -1 ? (int)info.sample_freq : realSamplingRate;
    m_bps = bps;
    // A non-positive caller rate returns 0, while the demuxer stays open until the next Load or
    // Unload.
    return m_realSamplingRate > 0 ? 1 : 0;
}

int CMpcStream::Load(int offset, int size, int realSamplingRate, int bps)
{
    // Frees the old demuxer but keeps the file, so several streams in one file can be loaded in
    // turn.
    if (m_pDemux) {
        mpc_demux_exit(m_pDemux);
        m_pDemux = nullptr;
    }
    return Open(offset, size, realSamplingRate, bps);
}

int CMpcStream::Load(const char* filename, int realSamplingRate, int bps)
{
    Unload();
    input = filename ? Osp::Io::OpenGameFile(filename, "rb") : nullptr;
    if (!input)
        return 0;
    m_ownsInput = true;
    long size = -1;
    // A failed seek leaves size at -1, which Open rejects.
    if (fseek(input, 0, SEEK_END) == 0)
        size = ftell(input);
    return Open(0, size, realSamplingRate, bps);
}

void CMpcStream::Unload()
{
    if (m_pDemux) {
        mpc_demux_exit(m_pDemux);
        m_pDemux = nullptr;
    }
    // The decode state resets only when a file is attached; a file the stream opened itself is
    // closed, while one passed to the constructor is left open.
    if (input) {
        m_bps = 0;
        m_currentPos = 0;
        m_realSamplingRate = 0;
    }
    if (m_ownsInput && input) {
        fclose(input);
        input = nullptr;
        m_ownsInput = false;
    }
}

int CMpcStream::Decode(short* outbuf, int nbSample, bool loop)
{
    if (!input || !m_pDemux || !outbuf || nbSample <= 0)
        return 0;
    int channels = (int)info.channels;
    int written = 0;
    bool wrappedEmpty = false; // a wrap that gave nothing yet: an empty stream
    while (written < nbSample) {
        mpc_frame_info frame;
        memset(&frame, 0, sizeof(frame));
        frame.buffer = sample_buffer;
        // A decoder error ends the call with the frames gathered so far.
        if (mpc_demux_decode(m_pDemux, &frame) != MPC_STATUS_OK)
            break;
        if (frame.bits == -1) {
            // The end of the stream.
            if (!loop || wrappedEmpty || mpc_demux_seek_sample(m_pDemux, 0) != MPC_STATUS_OK)
                break;
            // Set on a wrap and cleared by the next real frame, so a stream that yields no frame
            // after wrapping ends the call instead of wrapping forever.
            wrappedEmpty = true;
            continue;
        }
        int frames = (int)frame.samples;
        if (frames <= 0)
            continue;
        // Keeps the conversion inside the shared buffer.
        if (frames * channels > MPC_DECODER_BUFFER_LENGTH)
            break;
        wrappedEmpty = false;
        // Example: a frame of 1152 with 300 frames still wanted gives take 300.
        int take = frames < nbSample - written ? frames : nbSample - written;
        // outbuf is interleaved, so frame counts are multiplied by channels to give sample
        // positions.
        MPCToPCM(sample_buffer, outbuf + written * channels, take * channels);
        written += take;
        m_currentPos += take;
    }
    return written;
}

void CMpcStream::MPCToPCM(const MPC_SAMPLE_FORMAT* src, short* dst, int nSample)
{
    if (!src || !dst || m_bps < 1 || m_bps > 16)
        return;
    // The decoder gives floats of full scale 1.0.
    const float scale = (float)(1 << (m_bps - 1));
    // Example with m_bps 16: scale 32768 and range -32768..32767; 1.0 gives 32768 and clamps to
    // 32767, and -0.5 gives -16384.
    const int maxValue = (1 << (m_bps - 1)) - 1;
    const int minValue = -(1 << (m_bps - 1));
    for (int i = 0; i < nSample; ++i) {
        float v = src[i] * scale;
        int s = v >= (float)maxValue ? maxValue : v <= (float)minValue ? minValue : (int)v;
        dst[i] = (short)s;
    }
}

int CMpcStream::GetLength()
{
    if (!m_pDemux || m_realSamplingRate <= 0)
        return 0;
    // Example: a 10 s stream at 44100 Hz played at 22050 gives 10 * 1000 * 44100 / 22050 = 20000
    // ms.
    return (int)(mpc_streaminfo_get_length(&info) * 1000.0 * info.sample_freq / m_realSamplingRate);
}

long long CMpcStream::GetPCMSize()
{
    return m_pDemux ? (long long)mpc_streaminfo_get_length_samples(&info) : 0;
}

void CMpcStream::GoTo(long long sample)
{
    // A failed seek is ignored, and m_currentPos is not changed.
    if (m_pDemux && sample >= 0)
        mpc_demux_seek_sample(m_pDemux, (mpc_uint64_t)sample);
}
