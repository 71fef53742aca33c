/*
 * Handles a message in three independent steps: count it if it is an error, copy it while a
 * capture runs, print it if its level is high enough. A message too low to print is therefore
 * still counted and captured. The state is plain globals without a lock, so callers must not write
 * from several threads at once.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogLevel g_printLevel = LogLevel::Info;
bool g_capturing = false;
std::vector<LogRecord> g_captured;
int g_errors = 0;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (level == LogLevel::Error) ++g_errors;
    if (g_capturing) g_captured.push_back({level, std::string(text)});
    if (level >= g_printLevel) {
        // The view need not end in a null character, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()),
                     text.data());
    }
}

void Log::SetPrintLevel(LogLevel level) {
    g_printLevel = level;
}
void Log::StartCapture() {
    g_capturing = true;
    g_captured.clear();
}
void Log::StopCapture() {
    // The records stay readable until the next StartCapture clears them.
    g_capturing = false;
}
const std::vector<LogRecord>& Log::Captured() {
    return g_captured;
}
int Log::CountCaptured(LogLevel level) {
    int n = 0;
    for (const auto& r : g_captured) n += r.level == level ? 1 : 0;
    return n;
}
int Log::ErrorCount() {
    return g_errors;
}
void Log::ResetErrorCount() {
    g_errors = 0;
}

}  // namespace engine
