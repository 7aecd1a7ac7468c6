// The PCM output: plays the blocks written to it in order through the shared
// output and reports each block that has been played on the game thread.
#include "osp/Media.h"

#include "media/AudioEngine.h"
#include "media/SourceSessions.h"

#include <cstring>
#include <new>
#include <vector>

using namespace Osp::Base;
using Platform::Media::EngineMutex;

namespace Osp {
namespace Media {

class AudioOutCore : public Platform::Media::AudioSource {
public:
    AudioOutCore(AudioOut* owner, IAudioOutEventListener* listener);
    ~AudioOutCore() override;
    void MixInto(int32_t* acc, int frames) override;
    void SetTicket(uint32_t ticket);
    void DropBlocks();

    AudioOut* m_pOwner;
    IAudioOutEventListener* m_pListener;
    AudioOutState m_state;
    uint32_t m_ticket;   // while prepared; 0 otherwise
    int m_rate;
    int m_channels;
    int m_bytesPerSample;
    // Blocks in the order written; the first one is playing.
    std::vector<uint8_t> m_blocks[AudioOut::MAX_QUEUED_BUFFERS];
    int m_first;
    int m_count;
    int m_frameInBlock;
    uint32_t m_phase;
    uint32_t m_step;
};

namespace {
Platform::Media::SessionMap<AudioOutCore> s_outputs;

int SampleAt(const uint8_t* p, int bytesPerSample)
{
    if (bytesPerSample == 1)
        return (p[0] - 128) * 256;
    return (int16_t)(p[0] | (p[1] << 8));
}
} // namespace

AudioOutCore::AudioOutCore(AudioOut* owner, IAudioOutEventListener* listener)
    : m_pOwner(owner), m_pListener(listener), m_state(AUDIOOUT_STATE_INITIALIZED), m_ticket(0), m_rate(0), m_channels(0),
      m_bytesPerSample(0), m_first(0), m_count(0), m_frameInBlock(0), m_phase(0), m_step(0)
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

void AudioOutCore::DropBlocks()
{
    for (auto& block : m_blocks)
        block.clear();
    m_first = 0;
    m_count = 0;
    m_frameInBlock = 0;
    m_phase = 0;
}

void AudioOutCore::MixInto(int32_t* acc, int frames)
{
    if (m_state != AUDIOOUT_STATE_PLAYING || !m_step)
        return;
    int frameBytes = m_bytesPerSample * m_channels;
    for (int i = 0; i < frames && m_count > 0; ++i) {
        const std::vector<uint8_t>& block = m_blocks[m_first];
        const uint8_t* f = block.data() + (size_t)m_frameInBlock * frameBytes;
        int left = SampleAt(f, m_bytesPerSample);
        int right = m_channels == 2 ? SampleAt(f + m_bytesPerSample, m_bytesPerSample) : left;
        acc[2 * i] += left;
        acc[2 * i + 1] += right;
        m_phase += m_step;
        m_frameInBlock += (int)(m_phase >> 16);
        m_phase &= 0xFFFF;
        if ((size_t)m_frameInBlock * frameBytes >= block.size()) {
            // This block has played: the next one follows without a gap.
            m_blocks[m_first].clear();
            m_first = (m_first + 1) % AudioOut::MAX_QUEUED_BUFFERS;
            --m_count;
            m_frameInBlock = 0;
            Platform::Media::PostMediaEvent(Platform::Media::EVENT_BUFFER_END, m_ticket);
        }
    }
}

AudioOut::AudioOut() : m_pCore(nullptr) {}

AudioOut::~AudioOut()
{
    Platform::Media::DeleteSource(m_pCore);
}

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
    c.m_step = (uint32_t)(((uint64_t)sampleRate << 16) / Platform::Media::OUTPUT_RATE);
    c.DropBlocks();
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
    std::vector<uint8_t>& block = c.m_blocks[(c.m_first + c.m_count) % MAX_QUEUED_BUFFERS];
    size -= size % frameBytes;
    block.assign(userData.GetPointer(), userData.GetPointer() + size);
    ++c.m_count;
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
    listener->OnAudioOutBufferEndReached(*owner);
}

} // namespace Media
} // namespace Platform
