// titlebake <title.svg> <out dir> <height>...
// Renders the title artwork whole at each pixel height (the width follows the artwork's aspect) into
// <out dir>/title_<height>.tex, and lists them in <out dir>/title.json for the game, which picks the
// smallest one that covers the window and reduces it to the window's exact size.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>

#include "engine/render/BakedTexture.h"
#include "tools/levelbake/SvgRasterizer.h"

namespace {

// The game reads only the middle of a bake, the screen's width, a band at a time through a scratch band:
// short bands keep that scratch in the processor's cache.
constexpr int kBandRows = 32;

int Fail(const std::string& message) {
    std::fprintf(stderr, "titlebake: %s\n", message.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return Fail("usage: titlebake <title.svg> <out dir> <height>...");
    const std::filesystem::path svg = argv[1];
    const std::filesystem::path out = argv[2];

    // The artwork's size in units, from its root element.
    pugi::xml_document doc;
    if (!doc.load_file(svg.c_str(), pugi::parse_default & ~pugi::parse_doctype))
        return Fail(svg.string() + ": cannot be read");
    const int width = doc.document_element().attribute("width").as_int();
    const int height = doc.document_element().attribute("height").as_int();
    if (width <= 0 || height <= 0)
        return Fail(svg.string() + ": the root needs a width and a height in units");

    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    nlohmann::ordered_json manifest;
    manifest["Width"] = width;
    manifest["Height"] = height;
    manifest["Bakes"] = nlohmann::ordered_json::array();
    for (int i = 3; i < argc; ++i) {
        const int pixels = std::atoi(argv[i]);
        if (pixels < 16 || pixels > 8192) return Fail(std::string("height out of range: ") + argv[i]);
        std::string error;
        auto image =
            levelbake::SvgRasterizer::RenderFile(svg.string(), static_cast<double>(pixels) / height, error);
        if (!image) return Fail(error);
        const std::string name = "title_" + std::to_string(pixels) + ".tex";
        const std::filesystem::path tmp = out / (name + ".tmp");
        if (!engine::BakedTexture::Write(tmp.string(), image->Width, image->Height, image->Pixels, error,
                                         kBandRows))
            return Fail(error);
        std::filesystem::rename(tmp, out / name, ec);
        if (ec) return Fail((out / name).string() + ": " + ec.message());
        manifest["Bakes"].push_back({{"Width", image->Width}, {"Height", image->Height}, {"File", name}});
    }
    const std::filesystem::path tmp = out / "title.json.tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f << manifest.dump(2) << "\n";
        if (!f) return Fail(tmp.string() + ": cannot be written");
    }
    std::filesystem::rename(tmp, out / "title.json", ec);
    if (ec) return Fail((out / "title.json").string() + ": " + ec.message());
    return 0;
}
