/*
 * Hooks ".txt" files into the asset database with a loader that reads the whole file into a new
 * TextAsset, which the database then owns.
 */
#include "engine/assets/TextAsset.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Serialization.h"

namespace engine {

void TextAsset::RegisterLoader() {
    // The static initializer runs once, so repeated calls register one loader.
    static const bool registered = [] {
        AssetDatabase::RegisterLoader(
            ".txt", [](const std::string& fullPath, const std::string& path) -> Object* {
                std::ifstream in(fullPath, std::ios::binary);
                if (!in) throw DataError(path, "", "cannot open file " + fullPath);
                std::stringstream text;
                text << in.rdbuf();
                auto* asset = new TextAsset();
                asset->SetName(path);
                asset->SetText(text.str());
                return asset;
            });
        return true;
    }();
    (void)registered;
}

}  // namespace engine
