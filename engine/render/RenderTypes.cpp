/*
 * Makes the render types known to the registry, then, once per process, installs the PNG and font
 * loaders and two content checks. The loaders turn a file into a named asset object and hand it
 * over as a raw pointer. The checks look at authored labels and textures, so a bad font face or
 * image file is reported up front instead of at first draw.
 */
#include "engine/render/RenderTypes.h"

#include <filesystem>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ContentCheck.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/LightingSettings.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// The StaticType calls run on each call, but the loaders and checks sit in the initialiser of a
// function-local static, so calling this again does not register them twice.
void RegisterRenderTypes() {
    Texture::StaticType();
    Mesh::StaticType();
    Material::StaticType();
    Renderer::StaticType();
    MeshRenderer::StaticType();
    SkinnedMeshRenderer::StaticType();
    Camera::StaticType();
    Light::StaticType();
    LightingSettings::StaticType();
    ParticleSystem::StaticType();
    TrailRenderer::StaticType();
    TextLabel::StaticType();
    Font::StaticType();
    static const bool loaders = [] {
        AssetDatabase::RegisterLoader(
            ".png", [](const std::string& fullPath, const std::string& path) -> Object* {
                auto t = Texture::LoadPng(fullPath);
                // LoadPng names the texture after the full path; this replaces that name with the
                // path the asset database passed in.
                t->SetName(path);
                return t.release();
            });
        ContentCheck::Register<TextLabel>([](const TextLabel& l, const ContentCheck::Site& s) {
            Font::CheckFace(l.font, l.bold, s);
        });
        // A texture that names its PNG file loads it on first use: at start-up instead, and
        // only from inside the assets folder, like every other file the data names.
        ContentCheck::Register<Texture>([](const Texture& t, const ContentCheck::Site& s) {
            // (A texture the PNG loader made has its file loaded already.)
            if (t.file.empty() || !s.assets().FieldOrigin(t, "file")) return;
            std::string fault;
            try {
                const std::string full = s.assets().FullPath(t.file);
                std::error_code ec;
                // The error_code overload does not throw, so a missing file gives false and
                // reaches the message below. For a file that exists, asking for the width forces
                // the load, and a decoding failure surfaces as an exception.
                if (std::filesystem::is_regular_file(full, ec)) {
                    (void)t.width();
                } else {
                    fault = t.file + ": no such file (" + full + ")";
                }
            } catch (const DataError& e) {
                fault = t.file + ": " + e.message();
            } catch (const std::runtime_error& e) {
                // Texture's own load errors already begin with the path, so the file name is not
                // added again.
                fault = e.what();
            }
            // Reported outside the try block, so whatever Fail throws is not caught by the
            // handlers above.
            if (!fault.empty()) s.Fail("file", fault);
        });
        for (const char* ext : {".ttf", ".otf"}) {
            AssetDatabase::RegisterLoader(
                ext, [](const std::string& fullPath, const std::string& path) -> Object* {
                    auto f = Font::Load(fullPath);
                    f->SetName(path);
                    return f.release();
                });
        }
        return true;
    }();
    (void)loaders;
}

}  // namespace engine
