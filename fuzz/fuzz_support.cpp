/*
 * Gives the fuzz programs a folder of their own to write in and stops the process if that fails,
 * so a broken set-up is not taken for a result. The folder is made on first use and kept in a
 * function static. The scratch content folder is built inside it, once, out of links to the real
 * project, and goes away with it.
 */
#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace pondhop::fuzz {

namespace {
struct Scratch {
    fs::path dir;
    Scratch() {
        std::string pattern = (fs::temp_directory_path() / "pondhop-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("fuzz: cannot make a scratch folder");
            std::abort();
        }
        dir = pattern;
    }
    ~Scratch() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        // remove_all deletes symbolic links without following them, so the project's files stay.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void Link(const fs::path& target, const fs::path& link) {
    std::error_code ec;
    fs::create_symlink(target, link, ec);
    if (ec) {
        std::fprintf(stderr, "fuzz: cannot link %s: %s\n", link.c_str(), ec.message().c_str());
        std::abort();
    }
}
}  // namespace

const fs::path& ScratchDir() {
    static Scratch scratch;
    return scratch.dir;
}

void WriteBytes(const fs::path& path, const uint8_t* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) {
        std::fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
        std::abort();
    }
}

const fs::path& ScratchContent() {
    static const fs::path content = [] {
        // The path is made absolute because a relative link target would be resolved from the
        // link's own folder.
        const fs::path real = fs::absolute(PONDHOP_CONTENT_DIR);
        const fs::path dir = ScratchDir() / "content";
        fs::create_directories(dir / "scenes");
        fs::create_directories(dir / "include");
        for (const char* name : {"templates", "assets", "project.json"}) {
            Link(real / name, dir / name);
        }
        // Each entry is linked singly, so that a file written beside them lands in the scratch
        // folder and not in the project.
        for (const auto& entry : fs::directory_iterator(real / "include")) {
            Link(entry.path(), dir / "include" / entry.path().filename());
        }
        return dir;
    }();
    return content;
}

}  // namespace pondhop::fuzz
