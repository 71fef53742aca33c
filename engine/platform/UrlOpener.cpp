/*
 * Decides whether an address may be opened and, when it may, hands it to a browser. Open runs
 * IsAllowed, which checks the scheme, the characters, the host and port, and then the path, where
 * later steps rely on what earlier ones refused. An accepted address goes to the recorded list or
 * to Launch, which has one body for a web page and one for a desktop. The recording flag, the list
 * and the opener program live in one State that Reset restores.
 */
#include "engine/platform/UrlOpener.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#else
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {

namespace {

constexpr std::size_t kMaxLength = 2048;

struct State {
    bool recording = false;
    std::vector<std::string> recorded;
    std::string program = "xdg-open";
};

State& GetState() {
    static State state;
    return state;
}

bool IsAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsHex(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
int HexValue(char c) {
    if (IsDigit(c)) return c - '0';
    return (c | 0x20) - 'a' + 10;
}

std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return result;
}

// The address as it may appear in one log line: no control characters, bounded length.
std::string Printable(std::string_view url) {
    std::string out;
    // The limit counts input bytes, and each can grow to four characters as an escape: 200 bytes
    // give at most 800 characters, plus the dots.
    for (std::size_t i = 0; i < url.size() && i < 200; ++i) {
        auto c = static_cast<unsigned char>(url[i]);
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (url.size() > 200) out += "...";
    return out;
}

// Characters that a shell (or the shell script xdg-open is) gives a meaning to, and quotes.
// No shell is involved on our side, but the opener may hand the address on to one.
bool IsShellSpecial(char c) {
    return std::strchr(";|&$<>(){}\\!*^`'\"", c) != nullptr;
}

// What may follow the host: unreserved characters and the delimiters a page address needs.
bool IsPathChar(char c) {
    // strchr also matches the string's closing zero, so a NUL byte would pass here;
    // CheckCharacters runs first and refuses it as a control character.
    return IsAlpha(c) || IsDigit(c) || std::strchr("-._~/?#=%+,:@", c) != nullptr;
}

// Stops at the first refused character. Quotes are tested before IsShellSpecial, which lists them
// too, so that they get their own reason.
bool CheckCharacters(std::string_view url, std::string& reason) {
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            reason = "control character";
        } else if (c >= 0x80) {
            reason = "non-ASCII character";
        } else if (c == ' ') {
            reason = "space";
        } else if (c == '"' || c == '\'' || c == '`') {
            reason = "quote character";
        } else if (IsShellSpecial(ch)) {
            reason = std::string("shell metacharacter '") + ch + "'";
        } else {
            continue;
        }
        return false;
    }
    return true;
}

// Walks the dot-separated labels once, checking both forms together. allNumeric stays true while
// only digits have been seen; at the end a host such as 1.2.3 is refused because it has three
// labels, not four. A closing dot leaves an empty last label, which is refused too.
bool CheckDnsOrIpv4(std::string_view host, std::string& reason) {
    if (host.empty()) {
        reason = "missing host";
        return false;
    }
    if (host.size() > 253) {
        reason = "host name too long";
        return false;
    }
    bool allNumeric = true;
    int labels = 0;
    std::size_t start = 0;
    while (true) {
        std::size_t end = host.find('.', start);
        std::string_view label = host.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        ++labels;
        if (label.empty() || label.size() > 63) {
            reason = "malformed host name";
            return false;
        }
        if (label.front() == '-' || label.back() == '-') {
            reason = "malformed host name";
            return false;
        }
        for (char c : label) {
            if (!IsAlpha(c) && !IsDigit(c) && c != '-') {
                reason = "malformed host name";
                return false;
            }
            if (!IsDigit(c)) allNumeric = false;
        }
        if (allNumeric && (label.size() > 3 || std::atoi(std::string(label).c_str()) > 255)) {
            reason = "malformed IPv4 address";
            return false;
        }
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    if (allNumeric && labels != 4) {
        reason = "malformed IPv4 address";
        return false;
    }
    return true;
}

bool CheckAuthority(std::string_view authority, std::string& reason) {
    if (authority.empty()) {
        reason = "missing host";
        return false;
    }
    if (authority.find('@') != std::string_view::npos) {
        reason = "user names in addresses are refused";
        return false;
    }
    std::string_view host = authority;
    std::string_view port;
    if (authority.front() == '[') {
        std::size_t close = authority.find(']');
        if (close == std::string_view::npos) {
            reason = "malformed IPv6 address";
            return false;
        }
        std::string_view inside = authority.substr(1, close - 1);
        // The flag ends true only if there is a colon and nothing besides hex digits, colons and
        // dots. For "[::1]:8080" the inside is "::1" and the port becomes "8080".
        bool hasColon = inside.find(':') != std::string_view::npos;
        for (char c : inside) {
            if (!IsHex(c) && c != ':' && c != '.') hasColon = false;
        }
        if (!hasColon) {
            reason = "malformed IPv6 address";
            return false;
        }
        std::string_view rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest.front() != ':') {
                reason = "malformed host";
                return false;
            }
            port = rest.substr(1);
            if (port.empty()) port = "x";  // "host:" with nothing after is malformed too
        }
    } else {
        // The last colon splits host from port, so an IPv6 address without brackets leaves a colon
        // in the host part, which CheckDnsOrIpv4 refuses.
        std::size_t colon = authority.rfind(':');
        if (colon != std::string_view::npos) {
            host = authority.substr(0, colon);
            port = authority.substr(colon + 1);
            // A letter fails the digit test below, which tells "host:" from a host with no port.
            if (port.empty()) port = "x";
        }
        if (!CheckDnsOrIpv4(host, reason)) return false;
        if (host.find('[') != std::string_view::npos) {
            reason = "malformed host";
            return false;
        }
    }
    if (!port.empty()) {
        // At most five digits reach atoi, so the value cannot overflow: 99999 fits an int and then
        // fails the range test, as 0 and 65536 do.
        bool digits = port.size() <= 5;
        for (char c : port) digits = digits && IsDigit(c);
        int value = digits ? std::atoi(std::string(port).c_str()) : 0;
        if (!digits || value < 1 || value > 65535) {
            reason = "malformed port";
            return false;
        }
    }
    return true;
}

// Checks everything from the first '/', '?' or '#' on. An escape is judged by the byte it stands
// for: "%0a" gives 0 * 16 + 10 = 10 and is refused as a control character, while "%41" gives 65
// and passes.
bool CheckRest(std::string_view rest, std::string& reason) {
    for (std::size_t i = 0; i < rest.size(); ++i) {
        char c = rest[i];
        if (!IsPathChar(c)) {
            reason = std::string("character '") + c + "' is not allowed in the path";
            return false;
        }
        if (c == '%') {
            if (i + 2 >= rest.size() || !IsHex(rest[i + 1]) || !IsHex(rest[i + 2])) {
                reason = "malformed percent escape";
                return false;
            }
            int value = HexValue(rest[i + 1]) * 16 + HexValue(rest[i + 2]);
            if (value < 0x20 || value == 0x7f) {
                reason = "encoded control character";
                return false;
            }
            i += 2;
        }
    }
    return true;
}

#ifdef __EMSCRIPTEN__
// In a page the address opens in a new tab, detached from the game's page (noopener), so the
// game keeps running behind it.
// With noopener, window.open returns null even when the tab opened: only a throw is a failure.
// clang-format off
EM_JS(int, OpenInNewTab, (const char* url), {
    try {
        window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

bool Launch(const std::string&, const std::string& url) {
    if (!OpenInNewTab(url.c_str())) return false;
    Log::Info("url opener: opening {}", url);
    return true;
}
#else
// Finds the program on PATH (or takes it as given when it names a path).
std::string ResolveProgram(const std::string& program) {
    if (program.find('/') != std::string::npos) {
        return access(program.c_str(), X_OK) == 0 ? program : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string_view dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    // The test is <= so that an empty last entry, after a closing colon, is still visited: with
    // "/bin:" the second pass starts at 5, which equals the size. An empty entry means the current
    // directory, as in a shell.
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string_view::npos) end = dirs.size();
        std::string dir(dirs.substr(start, end - start));
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + program;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// Starts the opener detached: the child forks the real opener and exits at once, so the game
// reaps it right away and never leaves a zombie behind, whatever the browser does.
bool Launch(const std::string& program, const std::string& url) {
    std::string resolved = ResolveProgram(program);
    if (resolved.empty()) {
        Log::Warning("url opener: cannot open \"{}\": {} was not found", Printable(url), program);
        return false;
    }
    // Everything the children use is made before fork: after it only async-signal-safe calls.
    std::string argument = url;
    std::string name = program;
    char* argv[] = {name.data(), argument.data(), nullptr};
    pid_t child = fork();
    if (child < 0) {
        Log::Warning("url opener: cannot open \"{}\": fork failed ({})", Printable(url),
                     std::strerror(errno));
        return false;
    }
    if (child == 0) {
        pid_t opener = fork();
        // The middle process leaves at once, with 1 if the second fork failed and 0 if it worked;
        // the opener then loses its parent and is the system's to reap. _exit skips the exit
        // handlers and stream buffers copied from the game, which must not run twice.
        if (opener != 0) _exit(opener < 0 ? 1 : 0);
        // A new session has no controlling terminal, so Ctrl+C in the game's terminal does not
        // reach the opener.
        setsid();
        int devNull = open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            dup2(devNull, 0);
            dup2(devNull, 1);
            dup2(devNull, 2);
        }
        // The game's own files (the save store, sound devices) stay with the game.
        close_range(3, ~0U, 0);
        // execv returns only when it fails. The game waits for the middle process alone, so the
        // 127 does not come back to it.
        execv(resolved.c_str(), argv);
        _exit(127);
    }
    int status = 0;
    // A handled signal can interrupt the wait; trying again keeps the child from staying a zombie
    // and its status from being lost.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        Log::Warning("url opener: cannot open \"{}\": starting {} failed", Printable(url), program);
        return false;
    }
    Log::Info("url opener: opening {}", url);
    return true;
}

#endif

}  // namespace

bool UrlOpener::IsAllowed(std::string_view url, std::string* reasonOut) {
    std::string reason;
    // Every exit goes through this, so a caller's reason string is cleared on success and does not
    // keep an earlier text.
    auto result = [&](bool ok) {
        if (reasonOut != nullptr) *reasonOut = ok ? std::string() : reason;
        return ok;
    };
    if (url.empty()) {
        reason = "empty address";
        return result(false);
    }
    if (url.size() > kMaxLength) {
        reason = "address too long";
        return result(false);
    }
    std::size_t colon = url.find(':');
    std::string scheme =
        colon == std::string_view::npos ? std::string() : Lower(url.substr(0, colon));
    if (scheme != "http" && scheme != "https") {
        // The scheme is quoted back only when it is made of characters a scheme may hold, as in
        // 'mailto:'; otherwise, or when there is no colon, the reason stays general.
        reason =
            scheme.empty() || scheme.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789+.-") !=
                                  std::string::npos
                ? "not an http or https address"
                : "only http and https addresses are opened, not '" + scheme + ":'";
        return result(false);
    }
    // Runs before the address is split, so the checks below see printable ASCII without spaces,
    // quotes or shell characters.
    if (!CheckCharacters(url, reason)) return result(false);
    std::string_view rest = url.substr(colon + 1);
    if (rest.substr(0, 2) != "//") {
        reason = "missing '//' after the scheme";
        return result(false);
    }
    rest.remove_prefix(2);
    // For "host:8080/a?b=1" the end is 9, so the authority is "host:8080" and the rest "/a?b=1".
    // With no delimiter the end is npos, substr takes the whole text and CheckRest is skipped.
    std::size_t authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    if (!CheckAuthority(authority, reason)) return result(false);
    if (authorityEnd != std::string_view::npos && !CheckRest(rest.substr(authorityEnd), reason)) {
        return result(false);
    }
    return result(true);
}

bool UrlOpener::Open(std::string_view url) {
    std::string reason;
    if (!IsAllowed(url, &reason)) {
        Log::Warning("url opener: refused \"{}\": {}", Printable(url), reason);
        return false;
    }
    State& state = GetState();
    if (state.recording) {
        state.recorded.emplace_back(url);
        return true;
    }
    return Launch(state.program, std::string(url));
}

// Entries recorded earlier stay, and StopRecording keeps them too; Reset empties the list.
void UrlOpener::StartRecording() {
    GetState().recording = true;
}

void UrlOpener::StopRecording() {
    GetState().recording = false;
}

const std::vector<std::string>& UrlOpener::Recorded() {
    return GetState().recorded;
}

void UrlOpener::SetOpenerProgram(std::string program) {
    GetState().program = std::move(program);
}

void UrlOpener::Reset() {
    State& state = GetState();
    state.recording = false;
    state.recorded.clear();
    state.program = "xdg-open";
}

SPARK_STATIC_RESET(UrlOpener_Reset) {
    UrlOpener::Reset();
}

}  // namespace engine
