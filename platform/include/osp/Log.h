// The application log: every line carries the calling function's full name and line.
#pragma once

namespace Osp {
enum LogLevel { LOG_INFO = 0, LOG_DEBUG = 1, LOG_EXCEPTION = 2 };
void AppLogWrite(LogLevel level, const char* function, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
} // namespace Osp

#define AppLog(...) ::Osp::AppLogWrite(::Osp::LOG_INFO, __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
#define AppLogDebug(...) ::Osp::AppLogWrite(::Osp::LOG_DEBUG, __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
#define AppLogException(...) ::Osp::AppLogWrite(::Osp::LOG_EXCEPTION, __PRETTY_FUNCTION__, __LINE__, __VA_ARGS__)
