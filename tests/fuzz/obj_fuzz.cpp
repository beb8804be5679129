// Fuzz target for the OBJ/MTL loader. The input is an OBJ file, optionally
// followed by the line "#--mtl--" and a material library: the two parts are
// written as fuzz.obj and fuzz.mtl to a private temporary folder, and the OBJ
// loads with that folder as the working directory, so "mtllib fuzz.mtl"
// finds the library as the game finds its libraries in data/. A refusal ends
// in fatal_error, whose handler here throws; anything else must load, and
// then transform and prepare without fault. No OpenGL is touched: texture
// names are dropped before mesh_prepare.
//
// The working directory changes only around the load; still, run libFuzzer
// with an absolute -artifact_prefix so that reports land where expected.
#include "util/fatal.h"
#include "rendering/gfx/mesh.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr char SEPARATOR[] = "\n#--mtl--\n";

struct fuzz_refusal {};

[[noreturn]] void throw_refusal(const char *) {
    throw fuzz_refusal{};
}

std::string private_folder;

void remove_private_folder() {
    std::filesystem::remove_all(private_folder);
}

// A fresh folder for this process's two files, removed at exit.
const std::string &make_private_folder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "kelvaris-obj-fuzz-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    private_folder = pattern;
    std::atexit(remove_private_folder);
    return private_folder;
}

void write_part(const std::string &path, const char *data, size_t size) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file)
        std::abort();
    std::fwrite(data, 1, size, file);
    std::fclose(file);
}

// Changes into dir for the lifetime of the object, also when a refusal throws.
struct working_directory {
    std::string before;
    explicit working_directory(const std::string &dir) {
        char buffer[4096];
        if (!getcwd(buffer, sizeof buffer) || chdir(dir.c_str()) != 0)
            std::abort();
        before = buffer;
    }
    ~working_directory() {
        if (chdir(before.c_str()) != 0)
            std::abort();
    }
};

void exercise(mesh *m) {
    for (int c = 0; c < m->num_chunks; c++)
        if (m->chunks[c].material) {
            delete[] m->chunks[c].material->texture_name;
            m->chunks[c].material->texture_name = nullptr;
        }
    mat4 scale;
    mat4_scale(&scale, 2.f, .5f, -1.f);
    mesh_transform(m, &scale);
    mesh_prepare(m);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string &folder = make_private_folder();
    const std::string input(reinterpret_cast<const char *>(data), size);
    const size_t split = input.find(SEPARATOR);
    const size_t obj_size = split == std::string::npos ? input.size() : split;
    const size_t mtl_start =
        split == std::string::npos ? input.size() : split + sizeof SEPARATOR - 1;
    write_part(folder + "/fuzz.obj", input.data(), obj_size);
    write_part(folder + "/fuzz.mtl", input.data() + mtl_start, input.size() - mtl_start);

    fatal_set_handler(throw_refusal);
    working_directory inside(folder);
    mesh *m = nullptr;
    try {
        m = mesh_load_obj("fuzz.obj");
        exercise(m);
    } catch (const fuzz_refusal &) {
    }
    mesh_free(m);
    return 0;
}
