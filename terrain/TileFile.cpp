#include "terrain/TileFile.h"

#include "files/InputFile.h"
#include "geo/FileLocations.h"
#include "terrain/TileZip.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

namespace kestrova {

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Big-endian samples, as a file holds them, to host order, in place;
// whether any of them is not void (above -32767). Eight samples at a
// time: the other workers of a map wait while one reads a tile.
bool ToHostOrder(int16_t* samples, std::size_t count) {
    using Lanes = std::int16_t __attribute__((vector_size(16)));
    using Bits = std::uint16_t __attribute__((vector_size(16)));
    constexpr std::size_t kLanes = sizeof(Lanes) / sizeof(std::int16_t);
    constexpr std::int16_t kLowest = -32768;
    Lanes tops = Lanes{} + kLowest;
    std::size_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        Lanes v;
        std::memcpy(&v, samples + i, sizeof v);
        if constexpr (std::endian::native == std::endian::little) {
            const auto bits = std::bit_cast<Bits>(v);
            v = std::bit_cast<Lanes>(Bits(bits >> 8 | bits << 8));
        }
        std::memcpy(samples + i, &v, sizeof v);
        const auto above = v > tops; // all ones where v is higher
        tops = (v & above) | (tops & ~above);
    }
    int16_t top = kLowest;
    for (std::size_t k = 0; k < kLanes; ++k)
        top = std::max(top, static_cast<int16_t>(tops[k]));
    for (; i < count; ++i) {
        if constexpr (std::endian::native == std::endian::little) {
            const auto v = static_cast<std::uint16_t>(samples[i]);
            samples[i] = static_cast<int16_t>(static_cast<std::uint16_t>(v >> 8 | v << 8));
        }
        top = std::max(top, samples[i]);
    }
    return top > -32767;
}

// The tile of a plain file, read straight into its samples, or null, with
// problem set, when it is not a regular file, of a size no tile has, or
// cannot be read in full. Nothing is allocated before the size is known.
std::shared_ptr<TileSamples> ReadPlainTile(const std::string& path, std::string& problem) {
    InputFile file;
    if (!file.Open(path)) {
        problem = file.Problem();
        return nullptr;
    }
    const int size = TileSizeForBytes(file.Size());
    if (size == 0) {
        problem = "is " + std::to_string(file.Size()) +
                  " bytes long, not the 2884802 of a 1201 x 1201 tile nor the 25934402 of a "
                  "3601 x 3601 one";
        return nullptr;
    }
    std::shared_ptr<TileSamples> tile;
    try {
        tile = std::make_shared<TileSamples>();
        tile->size = size;
        tile->heights.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        problem = "is too large for the memory available";
        return nullptr;
    }
    const auto bytes = static_cast<long long>(TileBytesFor(size));
    if (file.Read(tile->heights.data(), static_cast<std::size_t>(bytes)) != bytes) {
        problem = std::string("cannot be read: ") + std::strerror(errno);
        return nullptr;
    }
    return tile;
}

// The entry of directory named name, ignoring letter case, whatever its
// kind (a dangling link too); "" when there is none.
std::string FindEntryIgnoringCase(const std::string& directory, const std::string& name) {
    namespace fs = std::filesystem;
    const fs::path base = directory.empty() ? fs::path(".") : fs::path(directory);
    std::error_code error;
    if (fs::exists(fs::symlink_status(base / name, error))) return (base / name).string();
    const auto lower = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string wanted = lower(name);
    for (fs::directory_iterator it(base, error), end; !error && it != end; it.increment(error))
        if (lower(it->path().filename().string()) == wanted) return it->path().string();
    return {};
}

// "n51w002" from ".../N51W002.hgt.zip".
std::string TileNameOf(const std::string& path) {
    std::string name = path.substr(path.rfind('/') + 1);
    return name.substr(0, name.find('.'));
}

} // namespace

std::uint64_t TileBytesFor(int size) {
    return static_cast<std::uint64_t>(size) * static_cast<std::uint64_t>(size) * 2u;
}

int TileSizeForBytes(std::uint64_t bytes) {
    for (int size : {kTileSize1, kTileSize3})
        if (bytes == TileBytesFor(size) || bytes == TileBytesFor(size) + 1) return size;
    return 0;
}

std::shared_ptr<const TileSamples> TileFromBytes(std::span<const std::uint8_t> bytes) {
    const int size = TileSizeForBytes(bytes.size());
    if (size == 0) return nullptr;
    try {
        auto tile = std::make_shared<TileSamples>();
        tile->size = size;
        tile->heights.resize(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
        // Big-endian to host order; bytes beyond the tile's are ignored.
        std::memcpy(tile->heights.data(), bytes.data(), tile->heights.size() * 2);
        ToHostOrder(tile->heights.data(), tile->heights.size());
        return tile;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::shared_ptr<const TileSamples> ReadTileFile(const std::string& path) {
    std::string problem;
    return ReadTileFile(path, problem);
}

std::shared_ptr<const TileSamples> ReadTileFile(const std::string& path, std::string& problem) {
    problem.clear();
    std::shared_ptr<const TileSamples> tile;
    bool any = false;
    if (EndsWith(path, ".zip") || EndsWith(path, ".ZIP")) {
        const std::vector<std::uint8_t> bytes = ReadZippedTile(path, TileNameOf(path), problem);
        if (bytes.empty()) return nullptr;
        tile = TileFromBytes(bytes);
        if (!tile) {
            problem = "is too large for the memory available";
            return nullptr;
        }
        any = std::any_of(tile->heights.begin(), tile->heights.end(),
                          [](int16_t h) { return h > -32767; });
    } else {
        std::shared_ptr<TileSamples> plain = ReadPlainTile(path, problem);
        if (!plain) return nullptr;
        any = ToHostOrder(plain->heights.data(), plain->heights.size());
        tile = std::move(plain);
    }
    if (!any) {
        problem = "holds no heights: every sample is void";
        return nullptr;
    }
    return tile;
}

bool IsRasterFileName(const std::string& name) {
    std::string lower = name;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto dot = lower.rfind('.');
    if (dot == std::string::npos) return false;
    const std::string extension = lower.substr(dot + 1);
    for (const char* known : {"tif", "tiff", "vrt", "img", "dt0", "dt1", "dt2", "asc", "bil", "flt",
                              "bt", "ers", "nc", "grd", "gpkg", "jp2"})
        if (extension == known) return true;
    return false;
}

bool DirectoryHoldsTiles(const std::string& location) {
    namespace fs = std::filesystem;
    const auto holds = [](std::string name) {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return EndsWith(name, ".hgt") || EndsWith(name, ".hgt.zip") || IsRasterFileName(name);
    };
    std::error_code error;
    std::string text = location;
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    if (!text.empty() && fs::is_regular_file(text, error))
        return holds(fs::path(text).filename().string());
    for (fs::directory_iterator it(text.empty() ? fs::path(".") : fs::path(text), error), end;
         !error && it != end; it.increment(error))
        if (holds(it->path().filename().string())) return true;
    return false;
}

std::string DemoTileDirectory() {
    const std::string path = FindProgramDataFile(demoTileName);
    return path.empty() ? path : path.substr(0, path.rfind('/') + 1);
}

std::shared_ptr<const TileSamples> ReadTile(const std::string& directory, const std::string& name) {
    return ReadTileChecked(directory, name).samples;
}

TileRead ReadTileChecked(const std::string& directory, const std::string& name) {
    TileRead read;
    for (const char* extension : {".hgt", ".hgt.zip"}) {
        const std::string path = FindEntryIgnoringCase(directory, name + extension);
        if (path.empty()) continue;
        std::string problem;
        read.samples = ReadTileFile(path, problem);
        if (read.samples) {
            read.problem.clear(); // a usable zipped tile beside a damaged plain one
            return read;
        }
        if (read.problem.empty()) read.problem = path + " " + problem;
    }
    return read;
}

} // namespace kestrova
