#pragma once
// Shared set-up of the fuzz programs: a private scratch folder that lives as
// long as the process, and writing an input there as a file, for readers that
// take a path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pondhop::fuzz {

// A fresh folder under the system's temporary directory, made on first use
// and removed when the process exits normally.
const std::filesystem::path& ScratchDir();

// Writes `size` bytes at `data` to `path`, replacing the file.
void WriteBytes(const std::filesystem::path& path, const uint8_t* data, size_t size);

// A content folder for scene readers: the project's own templates, includes
// and assets (linked, never copied or changed) with an empty `scenes/` where
// the fuzz input is written. `include/` is a real folder holding links to the
// project's includes, so an input can be written beside them.
const std::filesystem::path& ScratchContent();

// The input as text; libFuzzer hands bytes that need not be UTF-8.
inline std::string_view AsText(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace pondhop::fuzz
