/*
 * Writes a 44-byte RIFF header and then the samples, splitting each number into bytes from the
 * lowest up, so the file is little-endian on any host.
 */
#include "WavWriter.h"

#include <filesystem>
#include <fstream>

namespace assetgen {

namespace {

void put32(std::ofstream& out, std::uint32_t v) {
    const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16), static_cast<char>(v >> 24)};
    out.write(b, 4);
}

void put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
    out.write(b, 2);
}

}  // namespace

bool WavWriter::save(const std::vector<std::int16_t>& samples, int rate, const std::string& path) {
    std::error_code ignored;
    // The error is dropped because a folder that could not be made shows up as a failed open
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the file: 22050 samples are 44100 data bytes, so
    // 44136 is written.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(rate));
    // Bytes per second: one channel of two bytes a sample.
    put32(out, static_cast<std::uint32_t>(rate * 2));
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (std::int16_t s : samples) put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

}  // namespace assetgen
