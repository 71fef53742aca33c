// libFuzzer target: see fuzz/FuzzEntryPoints.h for what one input holds and what is checked.
#include "fuzz/FuzzEntryPoints.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::RunProjectSettings(data, size);
    return 0;
}
