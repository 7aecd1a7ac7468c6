/*
 * Keeps one cKiv behind a flat function API. Kiv_init creates it once, and every other entry point
 * forwards to it only while it exists, so calls before init or after release do nothing.
 * Kiv_deInit moves it to the end state and runs updates until they return 0; Kiv_release then
 * deletes it. KivSendGameInfo reads the game's fields from kivdata, fetches or stores the
 * first-run date, and formats the info link before handing it to the sender.
 */
#include "crosspromo/Kiv.h"

#include <cstdio>
#include <cstring>

#include "crosspromo/KivUtil.h"
#include "crosspromo/Memory.h"
#include "crosspromo/cKiv.h"
#include "osp/Base.h"
#include "osp/Io.h"
#include "osp/System.h"

namespace {

cKiv* m_kiv;
// Starts at 0.
int lastTime; // getCurrTimeMs() of the last accepted back key

const int kBackKeyInterval = 800;
const int kDateTextSize = 101;

// Reads a text field of width bytes into out (width + 1 bytes, always terminated).
bool ReadField(Osp::Io::File& f, char* out, int width)
{
    memset(out, 0, (size_t)width + 1);
    // True only when all width bytes were read.
    return f.Read(out, width) == width;
}

// "%d-%s-%s_%s:%s:%s": the year, then month, day, hour, minute and second with two
// digits each. The month is the platform's, already 1 to 12, and is written as it
// is (June is "06"): adding one, as for a month counted from 0, would write a
// thirteenth month in December.
void FormatDate(const Osp::Base::DateTime& t, char* out, size_t size)
{
    char month[3], day[3], hour[3], minute[3], second[3];
    const int fields[5] = { t.GetMonth(), t.GetDay(), t.GetHour(), t.GetMinute(), t.GetSecond() };
    char* texts[5] = { month, day, hour, minute, second };
    for (int i = 0; i < 5; i++) {
        // Two digits per field: 7 gives "07", and a value above 99 keeps only its last two digits.
        texts[i][0] = (char)('0' + fields[i] / 10 % 10);
        texts[i][1] = (char)('0' + fields[i] % 10);
        texts[i][2] = '\0';
    }
    snprintf(out, size, "%d-%s-%s_%s:%s:%s", t.GetYear(), month, day, hour, minute, second);
}

// The first-run date: read from the writable folder, else from the resource folder;
// written to the writable folder when neither holds it. Empty when it cannot be had.
void KeepFirstRunDate(const char* resPath, char* date)
{
    date[0] = '\0';
    char writable[KIV_PATH_SIZE];
    char path[KIV_PATH_SIZE];
    bool haveWritable = KivWritableFolder(resPath, writable, sizeof(writable));
    // The writable folder is tried first, then the resource folder.
    const char* folders[2] = { haveWritable ? writable : nullptr, resPath };
    for (const char* folder : folders) {
        // A folder is skipped when it is missing, when the path would be truncated, or when it has
        // no dateI file.
        if (!folder || snprintf(path, sizeof(path), "%s/dateI", folder) >= (int)sizeof(path) ||
            !Osp::Io::GameFileExists(path))
            continue;
        Osp::Io::File f;
        if (Osp::Base::IsFailed(f.Construct(path, "rb", false)))
            continue;
        // At most 100 bytes are read; a failed read leaves the date empty and nothing is written.
        int got = f.Read(date, kDateTextSize - 1);
        date[got > 0 ? got : 0] = '\0';
        return;
    }
    Osp::Base::DateTime now;
    // Without a writable folder or the current time, the date stays empty.
    if (!haveWritable || Osp::Base::IsFailed(Osp::System::SystemTime::GetCurrentTime(now)) ||
        snprintf(path, sizeof(path), "%s/dateI", writable) >= (int)sizeof(path))
        return;
    FormatDate(now, date, kDateTextSize);
    // On a failed write the date is emptied, so only a date that was kept gets sent.
    if (Osp::Io::WriteGameFileAtomically(path, date, strlen(date)) != 0)
        date[0] = '\0';
}

} // namespace

void Kiv_init(const char* pathRes, const char* pathRMS)
{
    // A second init is ignored.
    if (m_kiv)
        return;
    m_kiv = NEW_KIV cKiv(pathRes, pathRMS, 0);
}

bool KivReadGameInfo(const char* resPath, int langIndex, KivGameInfo& info)
{
    // Zeroing first leaves every field empty when reading fails.
    memset(&info, 0, sizeof(info));
    char path[KIV_PATH_SIZE];
    if (!resPath || snprintf(path, sizeof(path), "%s/kivdata", resPath) >= (int)sizeof(path))
        return false;
    Osp::Io::File f;
    if (Osp::Base::IsFailed(f.Construct(path, "rb", false)))
        return false;
    const char* consequence = "the game's information is not sent";
    // Layout: 5 bytes of game, 6 of version, then one count byte. The 2-byte language codes follow
    // from offset 12, so langIndex 2 is read at 16.
    if (!ReadField(f, info.game, 5) || !ReadField(f, info.version, 6) || !KivReadU8(&f, info.languages)) {
        KivLogDamaged(path, consequence);
        return false;
    }
    // Only a language the file lists has a code; any other gets none.
    if (langIndex >= 0 && langIndex < info.languages &&
        !Osp::Base::IsFailed(f.Seek(Osp::Io::FILESEEKPOSITION_BEGIN, 12 + 2 * langIndex)) &&
        !ReadField(f, info.language, 2))
        info.language[0] = '\0';
    return KivGameFieldsFitALink(path, info.game, info.version, info.language, consequence);
}

void KivSendGameInfo(int langIndex, const char* gameVersion, const char* resPath)
{
    KivGameInfo info;
    if (!KivReadGameInfo(resPath, langIndex, info))
        return;
    char date[kDateTextSize];
    KeepFirstRunDate(resPath, date);
    char link[1024];
    // The country is always "US"; a null gameVersion is sent empty.
    if (KivFormatInfoLink(link, sizeof(link), info.game, "US", info.language, info.version, date,
                          gameVersion ? gameVersion : ""))
        KivInfoSender_sendInfo(link);
}

bool KivFormatInfoLink(char* out, size_t size, const char* game, const char* country, const char* lang,
                       const char* version, const char* date, const char* gameVersion)
{
    int n = snprintf(out, size,
                     "http://" KIV_SERVER_HOST "/redir/palmloading.php"
                     "?game=%s&country=%s&lg=%s&ver=%s&d=Palm_Pre&f=1.0&udid=%s&date_r=%s&g_ver=%s",
                     game, country, lang, version, "", date, gameVersion);
    // True only when the whole link fit without truncation.
    return n >= 0 && (size_t)n < size;
}

void KivInfoSender_sendInfo(const char* url) {}

void Kiv_enter(int language)
{
    if (m_kiv)
        m_kiv->init(language);
}

int Kiv_update() { return m_kiv ? m_kiv->update() : 0; }

void Kiv_draw()
{
    if (m_kiv)
        m_kiv->paint();
}

void Kiv_touchPressed(int index, int x, int y, int tapCount)
{
    if (m_kiv)
        m_kiv->touchPressed(index, x, y, tapCount);
}

void Kiv_touchMoved(int index, int x, int y)
{
    if (m_kiv)
        m_kiv->touchMoved(index, x, y);
}

void Kiv_touchReleased(int index, int x, int y)
{
    if (m_kiv)
        m_kiv->touchReleased(index, x, y);
}

void Kiv_release()
{
    delete m_kiv;
    m_kiv = nullptr;
}

bool isKiv_Active() { return m_kiv != nullptr; }

bool isKiv_Unloading() { return m_kiv && m_kiv->m_iState == KIV_STATE_END; }

void Kiv_deInit()
{
    if (!m_kiv)
        return;
    m_kiv->setState(KIV_STATE_END);
    // Blocks until cKiv's update reports 0.
    while (Kiv_update() != 0) {
    }
}

void Kiv_pause()
{
    if (m_kiv)
        m_kiv->hideNotify();
}

void Kiv_resume()
{
    if (m_kiv)
        m_kiv->showNotify();
}

void Kiv_BackKey()
{
    int now = getCurrTimeMs();
    // Presses within 800 ms of the last accepted one are dropped. Example: with one accepted at
    // 1000, a press at 1500 is ignored and one at 1800 is accepted.
    if (now - lastTime < kBackKeyInterval)
        return;
    lastTime = now;
    if (m_kiv)
        m_kiv->backPressed();
}
