// Writes the game's pictures and sounds into the folder given on the command
// line. Everything is drawn and synthesised here from fixed numbers, so every
// run gives the same bytes, with no input files and no network.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "formats.h"
#include "pictures.h"
#include "sounds.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const assets::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_assets: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_assets OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
        std::fprintf(stderr, "make_assets: cannot create %s: %s\n", dir.c_str(),
                     error.message().c_str());
        return 1;
    }
    using namespace assets;
    const bool ok = WriteFile(dir / "EDGE1.bmp", EncodeBmp(MakeTitleBackground())) &&
                    WriteFile(dir / "EDGE2.bmp", EncodeBmp(MakePlayBackground())) &&
                    WriteFile(dir / "EDGE4.bmp", EncodeBmp(MakePlayOverlay())) &&
                    WriteFile(dir / "EDGE5.bmp", EncodeBmp(MakePendulumSprite())) &&
                    WriteFile(dir / "EDGE8.bmp", EncodeBmp(MakeResultBackground())) &&
                    WriteFile(dir / "1.wav", EncodeWav(MakeSwingSound(), kSampleRate)) &&
                    WriteFile(dir / "2.wav", EncodeWav(MakeChimeSound(), kSampleRate));
    return ok ? 0 : 1;
}
