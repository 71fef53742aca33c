// sparksquad-spritegen: draws every UI sprite of the game and writes them as PNG files. The
// drawing is plain arithmetic on fixed shapes, so every run writes the same pixels:
//   sparksquad-spritegen --out assets/sprites
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "apps/tools/spritegen/AppIcons.h"
#include "apps/tools/spritegen/SpriteBook.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace {

// Every sprite laid out in rows over a dark checkerboard, so the glows, the transparency and the
// sizes can be judged side by side.
class ContactSheet {
public:
    static constexpr int kWidth = 1100;
    static constexpr int kGap = 12;

    // Places images left to right and starts a new row when the next one and its gap would not
    // fit. After two images 500 wide, _x is 1036; one 100 wide would need 1148, more than 1100, so
    // it goes to x = 12 below the tallest image of the row.
    void Add(const std::vector<uint8_t>& rgba, int w, int h) {
        if (_x + w + kGap > kWidth) {
            _x = kGap;
            _y += _rowHeight + kGap;
            _rowHeight = 0;
        }
        _items.push_back({rgba, w, h, _x, _y});
        _x += w + kGap;
        _rowHeight = std::max(_rowHeight, h);
    }
    // Counts the unfinished row too. With nothing added it is 12 + 0 + 12 = 24, so Compose still
    // yields a valid image.
    int height() const { return _y + _rowHeight + kGap; }

    // Runs after the last Add, since the sheet's height is known only then.
    std::vector<uint8_t> Compose() const {
        const int h = height();
        std::vector<uint8_t> px(static_cast<size_t>(kWidth) * h * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool dark = ((x / 16) + (y / 16)) % 2 == 0;
                uint8_t* d = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
                d[0] = dark ? 0x1C : 0x2A;
                d[1] = dark ? 0x1A : 0x27;
                d[2] = dark ? 0x34 : 0x48;
                d[3] = 255;
            }
        for (const Item& it : _items)
            for (int y = 0; y < it.h; ++y)
                for (int x = 0; x < it.w; ++x) {
                    const uint8_t* s = &it.rgba[(static_cast<size_t>(y) * it.w + x) * 4];
                    uint8_t* d = &px[(static_cast<size_t>(it.y + y) * kWidth + it.x + x) * 4];
                    // Straight-alpha "over" in integers: 200 at alpha 128 over 28 gives (25600 +
                    // 3556) / 255 = 114. The sheet's own alpha stays 255.
                    for (int c = 0; c < 3; ++c)
                        d[c] = static_cast<uint8_t>((s[c] * s[3] + d[c] * (255 - s[3])) / 255);
                }
        return px;
    }

private:
    // An image with the top left corner Add chose for it. It owns a copy of the pixels, because
    // main's buffer lasts for just one turn of its loop.
    struct Item {
        std::vector<uint8_t> rgba;
        int w, h, x, y;
    };
    std::vector<Item> _items;
    int _x = kGap, _y = kGap, _rowHeight = 0;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Draw the game's UI sprites as PNG files"};
    std::string out = "assets/sprites";
    std::vector<std::string> only;
    std::string sheet;
    std::string webIcons;
    app.add_option("--out", out, "folder to write the PNG files into")->capture_default_str();
    app.add_option("--only", only, "write just these sprites (file names, e.g. coin.png)");
    app.add_option("--sheet", sheet,
                   "also write a contact sheet of every sprite on a checkerboard, for review");
    app.add_option("--web-icons", webIcons,
                   "write the web page's icons into this folder instead of the sprites");
    // Returns from main right here on --help or a bad option, before any folder is created.
    CLI11_PARSE(app, argc, argv);
    // --web-icons takes precedence over --out, even when both are given.
    if (!webIcons.empty()) out = webIcons;
    // Both sets go through the same loop and SpriteBook::Render, so --only and --sheet work for
    // the icons as well.
    const auto& entries = webIcons.empty() ? tools::SpriteBook::All() : tools::AppIcons::All();

    try {
        std::filesystem::create_directories(out);
        ContactSheet contact;
        for (const auto& entry : entries) {
            // Names must match exactly, extension included; with no --only, everything is written.
            if (!only.empty() && std::find(only.begin(), only.end(), entry.file) == only.end())
                continue;
            const auto pixels = tools::SpriteBook::Render(entry).ToRgba8();
            const std::string path = (std::filesystem::path(out) / entry.file).string();
            // The last argument is the row stride in bytes: 4 per pixel, with no padding.
            if (!stbi_write_png(path.c_str(), entry.width, entry.height, 4, pixels.data(),
                                entry.width * 4)) {
                std::fprintf(stderr, "sparksquad-spritegen: %s: cannot write the file\n",
                             path.c_str());
                return 1;
            }
            if (!sheet.empty()) contact.Add(pixels, entry.width, entry.height);
            std::printf("%-28s %4d x %-4d %s\n", entry.file.c_str(), entry.width, entry.height,
                        entry.purpose.c_str());
        }
        // Checked after the loop, so correctly named images are already on disk when a wrong name
        // ends the run with exit code 1, and the contact sheet is then not written.
        for (const auto& name : only) {  // names a mistyped --only
            if (std::none_of(entries.begin(), entries.end(),
                             [&](const auto& e) { return e.file == name; }))
                throw std::out_of_range("--only: no image named '" + name + "' in this set");
        }
        // The sheet's path is used as given, not placed under the output folder, and the sheet
        // holds just the images that passed --only.
        if (!sheet.empty()) {
            const auto pixels = contact.Compose();
            if (!stbi_write_png(sheet.c_str(), ContactSheet::kWidth, contact.height(), 4,
                                pixels.data(), ContactSheet::kWidth * 4)) {
                std::fprintf(stderr, "sparksquad-spritegen: %s: cannot write the file\n",
                             sheet.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        // Failures to create the folder, draw an image or find a name all end here, with the
        // message on stderr and exit code 1.
        std::fprintf(stderr, "sparksquad-spritegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
