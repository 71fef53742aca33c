// libFuzzer target: see fuzz/GameStartEntryPoint.h for what one input holds and what is checked.
//   build-fuzz/bin/fuzz_game_start -dict=fuzz/data.dict fuzz/corpus/game_start
#include "fuzz/GameStartEntryPoint.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::RunGameStart(data, size);
    return 0;
}
