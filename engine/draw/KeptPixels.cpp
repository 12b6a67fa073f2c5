/*
 * Streams an already checked picture from its file in slices of whole rows. Open confirms that the
 * file is still the one that was checked, Read calls then continue from row to row, and Finish
 * tells whether the whole picture came through.
 */
#include "engine/draw/KeptPixels.h"

#include <filesystem>
#include <system_error>

namespace Engine {

bool KeptPixelReader::Open(const KeptPixels& kept, std::string& damaged) {
    pixels = kept;
    rowsRead = 0;
    shortRead = false;
    std::error_code ec, timeError;
    uintmax_t length = std::filesystem::file_size(kept.file, ec);
    auto time = std::filesystem::last_write_time(kept.file, timeError);
    if (ec || timeError) {
        damaged = "gone since it was checked";
        return false;
    }
    // The pixels must run to the end of the file: a 10 x 10 picture at offset 64 needs exactly 464
    // bytes.
    if (length != kept.offset + kept.Bytes() || time != kept.checkedAt) {
        damaged = "changed since it was checked";
        return false;
    }
    file.reset(std::fopen(kept.file.c_str(), "rb"));
    if (!file || std::fseek(file.get(), static_cast<long>(kept.offset), SEEK_SET) != 0) {
        damaged = "it could not be opened again";
        return false;
    }
    return true;
}

bool KeptPixelReader::Read(void* out, int rows) {
    // Asking for more rows than remain fails without reading or marking the file as short.
    if (!file || rows < 0 || rows > pixels.size.y - rowsRead) return false;
    size_t bytes = static_cast<size_t>(rows) * static_cast<size_t>(pixels.size.x) * 4;
    if (std::fread(out, 1, bytes, file.get()) != bytes) {
        shortRead = true;
        return false;
    }
    rowsRead += rows;
    return true;
}

bool KeptPixelReader::Finish(std::string& damaged) const {
    if (shortRead || rowsRead != pixels.size.y) {
        damaged = "cut short";
        return false;
    }
    return true;
}

}  // namespace Engine
