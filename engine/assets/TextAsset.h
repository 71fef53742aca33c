#pragma once
// A plain text file as an asset: {"asset": "data/notice.txt"} in a field of this type loads the
// file's text once (UTF-8, as written). The same file can be served or printed by other tools.
#include <string>

#include "engine/assets/DataAsset.h"

namespace engine {

class TextAsset : public DataAsset {
    SPARK_OBJECT(TextAsset, DataAsset)

    const std::string& text() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }

    // Makes ".txt" files load as text assets (the UI types register it).
    static void RegisterLoader();

private:
    std::string _text;
};

}  // namespace engine
