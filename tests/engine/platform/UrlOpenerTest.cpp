/*
 * Checks which addresses UrlOpener accepts and how it hands them to an external program. A table
 * of addresses runs through both IsAllowed and Open, with recording switched on so that accepted
 * ones are noted down. Two further tests do launch: one uses a small shell script that writes down
 * its arguments, the other a program name that does not exist. Opener program, recording and log
 * capture are process-wide, so the fixture resets them around each test.
 */
#include "engine/platform/UrlOpener.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/platform/TempDir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class UrlOpenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        UrlOpener::Reset();
        Log::SetPrintLevel(LogLevel::Error);
        Log::StartCapture();
    }
    void TearDown() override {
        UrlOpener::Reset();
        Log::StopCapture();
        Log::SetPrintLevel(LogLevel::Info);
    }
};

struct UrlCase {
    const char* url;
    bool allowed;
};

// Test listings are read line by line: print the address with its control bytes escaped.
void PrintTo(const UrlCase& c, std::ostream* out) {
    // A newline comes out as \x0a and the two bytes of a UTF-8 "ä" as \xc3\xa4.
    for (const char* p = c.url; *p != '\0'; ++p) {
        // Where char is signed, a byte such as 0xC3 would be negative: it would pass for a control
        // byte and print as ffffffc3.
        auto byte = static_cast<unsigned char>(*p);
        if (byte < 0x20 || byte >= 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            *out << escaped;
        } else {
            *out << *p;
        }
    }
}

// Accepted rows cover letter case, ports, IP hosts, queries and fragments. Refused ones cover
// other schemes, missing hosts, shell metacharacters, raw or percent-encoded control bytes, bad
// escapes, user info, malformed hosts and ports outside 1 to 65535.
const UrlCase kUrlCases[] = {
    {"https://example.com", true},
    {"https://example.com/privacy-policy", true},
    {"HTTPS://Example.COM/Privacy", true},
    {"http://localhost:8080/a/b?x=1#top", true},
    {"https://studio.example.co.uk/p%20q/~team?lang=en", true},
    {"https://127.0.0.1/", true},
    {"https://[::1]:8443/", true},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"data:text/html,<script>x</script>", false},
    {"mailto:someone@example.com", false},
    {"ftp://example.com/file", false},
    {"example.com", false},
    {"", false},
    {"https:example.com", false},
    {"https://", false},
    {"https:///path", false},
    {"https://example.com/;reboot", false},
    {"https://example.com/$(reboot)", false},
    {"https://example.com/`id`", false},
    {"https://example.com|sh", false},
    {"https://example.com/a&b", false},
    {"https://example.com/>out", false},
    {"https://example.com/a b", false},
    {"https://example.com/\"x", false},
    {"https://example.com/'x", false},
    {"https://example.com/\nx", false},
    {"https://example.com/\x7f", false},
    {"https://example.com/%0a", false},
    {"https://example.com/%zz", false},
    {"https://user:pw@example.com/", false},
    {"https://-bad.example.com", false},
    {"https://bad..example.com", false},
    {"https://example.com:0", false},
    {"https://example.com:99999", false},
    {"https://example.com:", false},
    {"https://999.1.1.1/", false},
    {"https://[not-ipv6]/", false},
    {"https://ex\xC3\xA4mple.com", false},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one from UrlOpenerTest.
class UrlCheckTest : public UrlOpenerTest, public ::testing::WithParamInterface<UrlCase> {};

TEST_P(UrlCheckTest, OnlyWellFormedWebAddressesPass) {
    const UrlCase& c = GetParam();
    std::string reason;
    EXPECT_EQ(UrlOpener::IsAllowed(c.url, &reason), c.allowed) << c.url << ": " << reason;
    // The reason doubles as a signal: filled in on refusal, left empty on acceptance.
    EXPECT_EQ(reason.empty(), c.allowed);

    // Must come before Open, so that accepted addresses are recorded and no browser starts.
    UrlOpener::StartRecording();
    EXPECT_EQ(UrlOpener::Open(c.url), c.allowed);
    EXPECT_EQ(UrlOpener::Recorded().size(), c.allowed ? 1u : 0u);
    if (!c.allowed) {
        // Refusals are one log line, whatever the address holds.
        ASSERT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
        // The row with a raw newline is the one that tests this: copied as it is, it would split
        // the log entry in two.
        EXPECT_EQ(Log::Captured().back().text.find('\n'), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Addresses, UrlCheckTest, ::testing::ValuesIn(kUrlCases));

TEST_F(UrlOpenerTest, OpenerGetsTheAddressAsItsOneArgument) {
    test::TempDir dir;
    fs::path out = dir / "args";
    fs::path opener = dir / "fake-opener";
    {
        // The inner scope closes the stream before the launch; until then the text may be
        // unflushed, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(opener);
        // The script writes its argument count and first argument to a side file, then renames it.
        // Once the final name exists its content is complete, so the polling loop cannot read half
        // a line.
        script << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << out.string() << ".tmp'\n"
               << "mv '" << out.string() << ".tmp' '" << out.string() << "'\n";
    }
    fs::permissions(opener, fs::perms::owner_all);
    UrlOpener::SetOpenerProgram(opener.string());

    const std::string url = "https://example.com/privacy-policy?lang=en#top";
    ASSERT_TRUE(UrlOpener::Open(url));
    // The opener runs detached; give it a few seconds to write what it saw.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) {
        // Up to 500 waits of 10 ms, about 5 s. If the file never appears, the read below yields an
        // empty string and the comparison fails.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(out);
    std::string seen((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The leading 1 is the argument count: the address arrived whole, with its "?" and "#"
    // untouched.
    EXPECT_EQ(seen, "1|" + url);
}

TEST_F(UrlOpenerTest, MissingOpenerIsReportedNotFatal) {
    UrlOpener::SetOpenerProgram("sparksquad-no-such-opener");
    // The address itself is acceptable, so the false result and the single warning come from the
    // failed launch.
    EXPECT_FALSE(UrlOpener::Open("https://example.com"));
    EXPECT_EQ(Log::CountCaptured(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
