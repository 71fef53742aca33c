#pragma once
// A font file (TrueType or OpenType) of the assets folder, named in a text's font field like any
// other asset: {"asset": "fonts/DejaVuSans.ttf"}. Loading checks that the file is a font the text
// rasteriser can draw from, so a missing or damaged font stops the game at start-up rather than
// leaving its labels blank. The window's renderer opens the file by its path at each pixel size
// it draws.
#include <memory>
#include <string>

#include "engine/assets/ContentCheck.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class Font : public Object {
    SPARK_OBJECT(Font, Object)

    Font() = default;
    // Reads and checks the file; std::runtime_error saying what is wrong with it.
    static std::unique_ptr<Font> Load(const std::string& fullPath);
    // Checks a font file's bytes: the table directory lies inside the file and the tables a
    // rasteriser needs are there and readable. Throws std::runtime_error naming the fault.
    static void Check(const std::string& bytes);

    const std::string& path() const { return _path; }  // the file, for the rasteriser

    // The faces drawn when a text names none: regular for interface text, bold for labels.
    static const std::string& DefaultPath(bool bold);
    // The default face, loaded through the current world's assets (a DataError when missing).
    static const Font& Default(bool bold);
    // The start-up rule for a text's font field: a text that names no face draws with the
    // default one, which must load. (A face it names has loaded with the text's file.)
    static void CheckFace(const Handle<Font>& face, bool bold, const ContentCheck::Site& site);

private:
    std::string _path;
};

}  // namespace engine
