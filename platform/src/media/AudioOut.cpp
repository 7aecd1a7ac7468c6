// The PCM output: plays the blocks written to it in order through the shared
// output and reports each block that has been played on the game thread.
#include "osp/Media.h"

#include "media/AudioEngine.h"
#include "media/Resampler.h"
#include "media/SourceSessions.h"

#include <algorithm>
#include <new>

using namespace Osp::Base;
using Platform::Media::EngineMutex;

namespace Osp {
namespace Media {

// Mixing side of an AudioOut. Construct registers it with the engine as a source; while prepared
// it is kept in s_outputs under its ticket. The game-thread methods and MixInto read and write its
// fields only with the engine lock held.
class AudioOutCore : public Platform::Media::AudioSource {
public:
    enum { MIX_PIECE_FRAMES = 256 };

    AudioOutCore(AudioOut* owner, IAudioOutEventListener* listener);
    ~AudioOutCore() override;
    void MixInto(int32_t* acc, int frames) override;
    void SetTicket(uint32_t ticket);
    void DropBlocks();
    // Queues a block of whole frames for the output.
    bool QueueBlock(const uint8_t* data, int frames);

    AudioOut* m_pOwner;
    IAudioOutEventListener* m_pListener;
    AudioOutState m_state;
    uint32_t m_ticket;   // while prepared; 0 otherwise
    int m_rate;
    int m_channels;
    int m_bytesPerSample;
    Platform::Media::Resampler m_resampler;
    // Output frame at which each queued block has played, in the order written;
    // the first one is playing.
    long long m_blockEnds[AudioOut::MAX_QUEUED_BUFFERS];
    // m_blockEnds is a ring: m_first is the slot of the playing block and m_count the number of
    // blocks queued, wrapping at MAX_QUEUED_BUFFERS. WriteBuffer refuses a block once m_count
    // reaches that, so no slot in use is overwritten.
    int m_first;
    int m_count;
    // Both counters restart at 0 together in DropBlocks, so the block ends derived from m_framesIn
    // and the mixed position in m_framesOut share one origin.
    long long m_framesIn;  // input frames queued since the blocks were last dropped
    long long m_framesOut; // output frames mixed since then

private:
    void EndFirstBlock();
};

namespace {
// Maps a ticket to its core, filled through SetTicket. DeliverAudioOutEvent looks events up here,
// so an event whose ticket is no longer bound goes nowhere.
Platform::Media::SessionMap<AudioOutCore> s_outputs;
} // namespace

AudioOutCore::AudioOutCore(AudioOut* owner, IAudioOutEventListener* listener)
    : m_pOwner(owner), m_pListener(listener), m_state(AUDIOOUT_STATE_INITIALIZED), m_ticket(0), m_rate(0), m_channels(0),
      m_bytesPerSample(0), m_blockEnds(), m_first(0), m_count(0), m_framesIn(0), m_framesOut(0)
{
}

AudioOutCore::~AudioOutCore()
{
    SetTicket(0);
}

void AudioOutCore::SetTicket(uint32_t ticket)
{
    s_outputs.Rebind(this, m_ticket, ticket);
}

// Forgets every queued block without posting buffer-end events for them, unlike the run-dry path
// in MixInto.
void AudioOutCore::DropBlocks()
{
    m_resampler.Clear();
    m_first = 0;
    m_count = 0;
    m_framesIn = 0;
    m_framesOut = 0;
}

bool AudioOutCore::QueueBlock(const uint8_t* data, int frames)
{
    // If the resampler refuses the data, nothing is counted and WriteBuffer reports
    // E_OUT_OF_MEMORY.
    if (!m_resampler.Put(data, frames))
        return false;
    m_framesIn += frames;
    // The end comes from the running total of input frames, so rounding does not add up: at 22050
    // Hz a first block of 1000 frames ends at output frame 2000, and a next one of 500 frames at
    // 1500 * 44100 / 22050 = 3000.
    m_blockEnds[(m_first + m_count) % AudioOut::MAX_QUEUED_BUFFERS] = m_framesIn * Platform::Media::OUTPUT_RATE / m_rate;
    ++m_count;
    return true;
}

void AudioOutCore::EndFirstBlock()
{
    m_first = (m_first + 1) % AudioOut::MAX_QUEUED_BUFFERS;
    --m_count;
    Platform::Media::PostMediaEvent(Platform::Media::EVENT_BUFFER_END, m_ticket);
}

// The blocks the game thread writes go straight into the resampler, so their
// mixing holds the engine lock; it only copies converted samples, no file is read.
void AudioOutCore::MixInto(int32_t* acc, int frames)
{
    std::lock_guard<std::mutex> lock(EngineMutex());
    // Outside PLAYING nothing is consumed, so a stopped output keeps its place and adds silence.
    if (m_state != AUDIOOUT_STATE_PLAYING)
        return;
    int16_t piece[MIX_PIECE_FRAMES * 2];
    bool flushed = false;
    for (int done = 0; done < frames;) {
        // Each Get yields up to one piece of stereo frames, which are added straight into acc.
        int n = m_resampler.Get(piece, std::min(frames - done, (int)MIX_PIECE_FRAMES));
        if (n == 0) {
            if (m_count == 0)
                return;
            if (!flushed) {
                // The queue ran dry: the last block's tail comes out of the filter now.
                m_resampler.Flush();
                flushed = true;
                continue;
            }
            // Everything queued has played; the next block starts a fresh count.
            while (m_count > 0)
                EndFirstBlock();
            DropBlocks();
            return;
        }
        for (int i = 0; i < 2 * n; ++i)
            acc[2 * done + i] += piece[i];
        done += n;
        m_framesOut += n;
        // Each block that has played is followed by the next without a gap.
        while (m_count > 0 && m_framesOut >= m_blockEnds[m_first])
            EndFirstBlock();
    }
}

AudioOut::AudioOut() : m_pCore(nullptr) {}

AudioOut::~AudioOut()
{
    Platform::Media::DeleteSource(m_pCore);
}

// Registers the core with the engine at once, which opens the shared output for the first source;
// it mixes nothing before Prepare and Start. A second Construct fails.
result AudioOut::Construct(IAudioOutEventListener& listener)
{
    if (m_pCore)
        return E_INVALID_STATE;
    m_pCore = new (std::nothrow) AudioOutCore(this, &listener);
    if (!m_pCore)
        return E_OUT_OF_MEMORY;
    Platform::Media::AddSource(m_pCore);
    return E_SUCCESS;
}

result AudioOut::Prepare(AudioSampleType sampleType, AudioChannelType channelType, int sampleRate)
{
    if (!m_pCore)
        return E_INVALID_STATE;
    if ((sampleType != AUDIO_TYPE_PCM_U8 && sampleType != AUDIO_TYPE_PCM_S16_LE)
        || (channelType != AUDIO_CHANNEL_TYPE_MONO && channelType != AUDIO_CHANNEL_TYPE_STEREO) || sampleRate < 8000
        || sampleRate > 48000)
        return E_INVALID_ARG;
    std::lock_guard<std::mutex> lock(EngineMutex());
    AudioOutCore& c = *m_pCore;
    if (c.m_state != AUDIOOUT_STATE_INITIALIZED && c.m_state != AUDIOOUT_STATE_UNPREPARED)
        return E_INVALID_STATE;
    c.m_bytesPerSample = sampleType == AUDIO_TYPE_PCM_U8 ? 1 : 2;
    c.m_channels = channelType == AUDIO_CHANNEL_TYPE_STEREO ? 2 : 1;
    c.m_rate = sampleRate;
    if (!c.m_resampler.Open(sampleType == AUDIO_TYPE_PCM_U8 ? Platform::Media::Resampler::PCM_U8
                                                            : Platform::Media::Resampler::PCM_S16_LE,
                            c.m_channels, sampleRate))
        return E_OUT_OF_MEMORY;
    c.DropBlocks();
    // A fresh ticket for each preparation, so events from an earlier one no longer find this core.
    c.SetTicket(Platform::Media::NewTicket());
    c.m_state = AUDIOOUT_STATE_PREPARED;
    return E_SUCCESS;
}

result AudioOut::Unprepare()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    AudioOutCore& c = *m_pCore;
    if (c.m_state == AUDIOOUT_STATE_INITIALIZED || c.m_state == AUDIOOUT_STATE_UNPREPARED)
        return E_INVALID_STATE;
    // Blocks already written are dropped without their events, and with ticket 0 any events
    // already posted are dropped too.
    c.DropBlocks();
    c.SetTicket(0);
    c.m_state = AUDIOOUT_STATE_UNPREPARED;
    return E_SUCCESS;
}

result AudioOut::Start()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    AudioOutState s = m_pCore->m_state;
    if (s != AUDIOOUT_STATE_PREPARED && s != AUDIOOUT_STATE_STOPPED)
        return E_INVALID_STATE;
    // With nothing queued, the output plays silence until a block is written.
    m_pCore->m_state = AUDIOOUT_STATE_PLAYING;
    return E_SUCCESS;
}

result AudioOut::Stop()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    if (m_pCore->m_state != AUDIOOUT_STATE_PLAYING)
        return E_INVALID_STATE;
    m_pCore->m_state = AUDIOOUT_STATE_STOPPED;
    return E_SUCCESS;
}

result AudioOut::Reset()
{
    if (!m_pCore)
        return E_INVALID_STATE;
    std::lock_guard<std::mutex> lock(EngineMutex());
    AudioOutState s = m_pCore->m_state;
    if (s != AUDIOOUT_STATE_PLAYING && s != AUDIOOUT_STATE_STOPPED && s != AUDIOOUT_STATE_PREPARED)
        return E_INVALID_STATE;
    // Blocks are dropped unreported, but the ticket stays bound, so buffer-end events posted
    // before the reset still reach the listener. PREPARED and STOPPED stay as they are.
    m_pCore->DropBlocks();
    if (s == AUDIOOUT_STATE_PLAYING)
        m_pCore->m_state = AUDIOOUT_STATE_STOPPED;
    return E_SUCCESS;
}

result AudioOut::WriteBuffer(const ByteBuffer& userData)
{
    if (!m_pCore)
        return E_INVALID_STATE;
    int size = userData.GetLimit();
    std::lock_guard<std::mutex> lock(EngineMutex());
    AudioOutCore& c = *m_pCore;
    if (c.m_state != AUDIOOUT_STATE_PREPARED && c.m_state != AUDIOOUT_STATE_PLAYING && c.m_state != AUDIOOUT_STATE_STOPPED)
        return E_INVALID_STATE;
    int frameBytes = c.m_bytesPerSample * c.m_channels;
    if (size < frameBytes || size > MAX_BUFFER_BYTES || size > userData.GetCapacity() || !userData.GetPointer())
        return E_INVALID_ARG;
    if (c.m_count >= MAX_QUEUED_BUFFERS)
        return E_OUT_OF_RANGE;
    // Only whole frames are queued, read from the buffer's start: stereo 16-bit frames take 4
    // bytes, so a limit of 1026 queues 256 frames and leaves 2 bytes unused.
    if (!c.QueueBlock(userData.GetPointer(), size / frameBytes))
        return E_OUT_OF_MEMORY;
    return E_SUCCESS;
}

AudioOutState AudioOut::GetState() const
{
    if (!m_pCore)
        return AUDIOOUT_STATE_INITIALIZED;
    std::lock_guard<std::mutex> lock(EngineMutex());
    return m_pCore->m_state;
}

} // namespace Media
} // namespace Osp

namespace Platform {
namespace Media {

void DeliverAudioOutEvent(uint32_t ticket)
{
    using namespace Osp::Media;
    AudioOut* owner = nullptr;
    IAudioOutEventListener* listener = nullptr;
    {
        std::lock_guard<std::mutex> lock(EngineMutex());
        AudioOutCore* core = s_outputs.Find(ticket);
        if (!core)
            return;
        owner = core->m_pOwner;
        listener = core->m_pListener;
    }
    // The listener is called after the lock is released, since AudioOut's methods, which it may
    // call, take the same non-recursive lock.
    listener->OnAudioOutBufferEndReached(*owner);
}

} // namespace Media
} // namespace Platform
