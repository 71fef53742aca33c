#pragma once
// Logging: one line per message to stderr, plus an optional capture that tests read back.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogRecord {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Write(LogLevel level, std::string_view text);

    template <class... A>
    static void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Lowest level printed to stderr (default Info; tests raise it to keep output quiet).
    static void SetPrintLevel(LogLevel level);
    // While capturing, every record is also kept in memory.
    static void StartCapture();
    static void StopCapture();
    static const std::vector<LogRecord>& Captured();
    static int CountCaptured(LogLevel level);
    // Errors logged since start (or since ResetErrorCount): the bot and scenario tests read it.
    static int ErrorCount();
    static void ResetErrorCount();
};

}  // namespace engine
