// titlebake <title.svg> <out dir> <height>...
// Renders the title artwork whole at each pixel height (the width follows the artwork's aspect) into
// <out dir>/title_<height>.tex, and its middle at the width of a 16:9 screen of that height into
// title_<height>_<width>.tex, and lists them in <out dir>/title.json for the game, which picks the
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
        nlohmann::ordered_json bake = {{"Width", image->Width}, {"Height", image->Height}, {"File", name}};
        // The middle of the bake at the width of a 16:9 screen of its height, baked on its own, so such a
        // screen (1280x720, 1920x1080, ...) reads exactly what it shows. Cut where the game cuts: the
        // extra column of an odd difference goes to the right.
        const int cropWidth = pixels * 16 / 9;
        if (pixels * 16 % 9 == 0 && cropWidth < image->Width) {
            const int left = (image->Width - cropWidth) / 2;
            std::vector<std::uint8_t> middle;
            middle.reserve(static_cast<std::size_t>(cropWidth) * image->Height * 4);
            for (int y = 0; y < image->Height; ++y) {
                const auto row =
                    image->Pixels.begin() + (static_cast<std::ptrdiff_t>(y) * image->Width + left) * 4;
                middle.insert(middle.end(), row, row + static_cast<std::ptrdiff_t>(cropWidth) * 4);
            }
            const std::string cropName =
                "title_" + std::to_string(pixels) + "_" + std::to_string(cropWidth) + ".tex";
            const std::filesystem::path cropTmp = out / (cropName + ".tmp");
            if (!engine::BakedTexture::Write(cropTmp.string(), cropWidth, image->Height, middle, error,
                                             kBandRows))
                return Fail(error);
            std::filesystem::rename(cropTmp, out / cropName, ec);
            if (ec) return Fail((out / cropName).string() + ": " + ec.message());
            bake["Crops"] = nlohmann::ordered_json::array({{{"Width", cropWidth}, {"File", cropName}}});
        }
        manifest["Bakes"].push_back(bake);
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
