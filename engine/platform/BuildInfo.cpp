#include "engine/platform/BuildInfo.h"

// Written by cmake/BuildCommit.cmake at every build (replaced only when the commit changes).
#include "BuildCommit.h"

#ifndef SPARK_BUILD_KIND
#error "SPARK_BUILD_KIND names the kind of build (engine/CMakeLists.txt sets it)"
#endif

namespace engine {

const char* BuildInfo::Kind() {
    return SPARK_BUILD_KIND;
}

const char* BuildInfo::Commit() {
    return SPARK_BUILD_COMMIT;
}

}  // namespace engine
