// fuzz_seeds <profile document> <png> <out dir>: writes the seeds of the binary formats from shipped
// data: <out>/store/store.db holding the profile document as the game stores it, and
// <out>/baked_texture/small.tex holding the picture's pixels as levelbake bakes them.
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/TextFile.h"
#include "engine/render/BakedTexture.h"
#include "engine/render/Texture.h"
#include "engine/storage/KeyValueStore.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: fuzz_seeds <profile document> <png> <out dir>\n");
        return 2;
    }
    namespace fs = std::filesystem;
    const fs::path out = argv[3];
    fs::create_directories(out / "store");
    fs::create_directories(out / "baked_texture");
    std::string error;
    const auto profile = engine::TextFile::Read(argv[1], engine::FileKinds::ProfileFile, error);
    auto picture = engine::Texture::LoadPng(argv[2]);
    if (!profile || !picture) {
        std::fprintf(stderr, "fuzz_seeds: cannot read the shipped files: %s\n", error.c_str());
        return 1;
    }
    {
        engine::KeyValueStore store;
        store.Open((out / "store" / "store.db").string());
        store.SetString("ProfileData", *profile);
        store.Flush();
    }
    if (!engine::BakedTexture::Write((out / "baked_texture" / "small.tex").string(), picture->width(),
                                     picture->height(), picture->pixels(), error)) {
        std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
