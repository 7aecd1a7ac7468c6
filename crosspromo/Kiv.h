// The library's entry points: the host creates the controller, tells it about the
// game, forwards its frames, touches and back key, and releases it when an update
// reports that the library has finished.
#pragma once
#include <cstddef>
#include <cstdint>

// The maker's information server; the library has no transport, so links built on it
// go nowhere.
#define KIV_SERVER_HOST "localhost"

void Kiv_init(const char* pathRes, const char* pathRMS);
// Reads "kivdata" of resPath, keeps the first-run date "dateI" (written once, to the
// writable form of resPath) and formats the information link.
void KivSendGameInfo(int langIndex, const char* gameVersion, const char* resPath);
void KivInfoSender_sendInfo(const char* url);

// What "kivdata" says: game code and version (each with room for its terminator),
// the number of language codes, and the code of the asked language (empty when the
// file does not list it).
struct KivGameInfo {
    char game[6];
    char version[7];
    uint8_t languages;
    char language[3];
};
// False when "kivdata" of resPath is missing, too short for its fixed fields, or
// holds a code or version a web address cannot carry.
bool KivReadGameInfo(const char* resPath, int langIndex, KivGameInfo& info);
// The information link of KivSendGameInfo into out; false when it does not fit.
bool KivFormatInfoLink(char* out, size_t size, const char* game, const char* country, const char* lang,
                       const char* version, const char* date, const char* gameVersion);
void Kiv_enter(int language);
// 0 when the library has finished (or never started) or there is no controller.
int Kiv_update();
void Kiv_draw();
void Kiv_touchPressed(int index, int x, int y, int tapCount);
void Kiv_touchMoved(int index, int x, int y);
void Kiv_touchReleased(int index, int x, int y);
void Kiv_release();
bool isKiv_Active();
bool isKiv_Unloading();
// Runs the whole release at once, without drawing; Kiv_release is still needed.
void Kiv_deInit();
void Kiv_pause();
void Kiv_resume();
// Ignored within 800 ms of the last accepted one.
void Kiv_BackKey();
