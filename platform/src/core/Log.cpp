/*
 * Formats a log line as "[Level] function (line) > message" and writes it to stderr, adding a
 * newline when the line lacks one. The same text goes to the sink when one is set. The message is
 * cut at 1023 bytes and the whole line at 1535.
 */
#include "osp/Log.h"
#include "platform/Platform.h"

#include <cstdarg>
#include <cstdio>

namespace Platform {
namespace {
// Null means lines go to stderr only.
LogSink s_sink = nullptr;
}
void SetLogSink(LogSink sink) { s_sink = sink; }
} // namespace Platform

namespace Osp {

void AppLogWrite(LogLevel level, const char* function, int line, const char* format, ...)
{
    // Debug lines are for developers: only --verbose shows them.
    if (level == LOG_DEBUG && !Platform::GetConfig().verbose)
        return;
    static const char* const kLevel[] = { "Info", "Debug", "Exception" };
    char message[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(message, sizeof(message), format, args);
    va_end(args);

    char text[1536];
    snprintf(text, sizeof(text), "[%s] %s (%d) > %s", kLevel[level], function, line, message);
    fputs(text, stderr);
    size_t n = 0;
    // The sink gets the text without the added newline; a message that already ends in one is not
    // given a second.
    while (text[n])
        ++n;
    if (n == 0 || text[n - 1] != '\n')
        fputc('\n', stderr);
    if (Platform::s_sink)
        Platform::s_sink(text);
}

} // namespace Osp
