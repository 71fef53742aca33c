#pragma once
// What this build is, for files that say where they were made (replays): the kind of build and
// the commit it was built from. The desktop and the web build differ in their maths libraries
// (glibc and libstdc++ against emscripten's musl and libc++), so a run recorded on one need not
// play the same on the other; builds of other commits may play it differently too.
namespace engine {

class BuildInfo {
public:
    // "desktop" or "web", as the build system set it for this platform.
    static const char* Kind();
    // The source commit (12 hex digits, with "-dirty" when the tree had uncommitted changes),
    // or "unknown" for a build made outside a git clone.
    static const char* Commit();
};

}  // namespace engine
