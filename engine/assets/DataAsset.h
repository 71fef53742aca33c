#pragma once
#include "engine/core/TypeRegistry.h"

namespace engine {

// Base of authored data assets (configuration, level lists, pool definitions, cue tables,
// tutorial sections...). Loaded once from JSON; copy at run time with World::CloneAsset.
class DataAsset : public Object {
    SPARK_OBJECT(DataAsset, Object)
};

}  // namespace engine
