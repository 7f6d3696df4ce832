// Generates the placeholder pictures and skeletons listed in the art manifest.
// Usage: zd_assetgen MANIFEST.json OUTPUT_DIR [FONT.ttf]
//        zd_assetgen --preview SKELETON_DIR NAME ANIMATION SECONDS OUT.png   (one pose, to look at)
//        zd_assetgen --sheets MANIFEST.json SKELETON_DIR OUT_DIR   (figure and silhouette sheets, overlaps)

#include "AssetGenerator.h"
#include "FigureSheet.h"
#include "Manifest.h"
#include "SkeletonPreview.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef ZD_ASSETGEN_FONT
// Used when the build names no font; a third command-line argument overrides either.
#define ZD_ASSETGEN_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif

namespace {

// The manifest read and SDL with its font and image parts set up for the length of one job,
// which runs only when both worked; SDL is shut down after it.
template <typename Job>
int withManifestAndSdl(const char* manifestPath, Job job) {
    assetgen::Manifest manifest;
    if (!manifest.load(manifestPath)) {
        std::fprintf(stderr, "assetgen: %s\n", manifest.error().c_str());
        return 1;
    }
    if (SDL_Init(0) != 0 || TTF_Init() != 0) {
        std::fprintf(stderr, "assetgen: SDL set-up failed: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG);
    const int result = job(manifest);
    IMG_Quit();
    TTF_Quit();
    SDL_Quit();
    return result;
}

// Exit codes match main's: 2 for wrong usage, 1 for a failure, 0 for success. SECONDS that cannot
// be read as a number counts as 0.
int preview(int argc, char** argv) {
    if (argc < 7) {
        std::fprintf(stderr, "usage: %s --preview SKELETON_DIR NAME ANIMATION SECONDS OUT.png\n", argv[0]);
        return 2;
    }
    IMG_Init(IMG_INIT_PNG);
    std::string error;
    const bool ok = assetgen::SkeletonPreview::render(argv[2], argv[3], argv[4], std::strtof(argv[5], nullptr), argv[6], error);
    if (!ok) std::fprintf(stderr, "assetgen: %s\n", error.c_str());
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

// Two zombie kinds whose silhouettes overlap more than this are told apart by colour alone.
constexpr float kSilhouetteLimit = 0.80f;

int sheets(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s --sheets MANIFEST.json SKELETON_DIR OUT_DIR\n", argv[0]);
        return 2;
    }
    return withManifestAndSdl(argv[2], [argv](const assetgen::Manifest& manifest) {
        const assetgen::TextRenderer text(ZD_ASSETGEN_FONT);
        return assetgen::FigureSheet::write(manifest, argv[3], argv[4], text, kSilhouetteLimit) == 0 ? 0 : 1;
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "--preview") return preview(argc, argv);
    if (argc > 1 && std::string(argv[1]) == "--sheets") return sheets(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MANIFEST.json OUTPUT_DIR [FONT.ttf]\n", argv[0]);
        return 2;
    }
    return withManifestAndSdl(argv[1], [argc, argv](const assetgen::Manifest& manifest) {
        const assetgen::AssetGenerator generator(argv[2], argc > 3 ? argv[3] : ZD_ASSETGEN_FONT);
        return generator.run(manifest) == 0 ? 0 : 1;
    });
}
