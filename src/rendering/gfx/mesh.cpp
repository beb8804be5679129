// OBJ/MTL meshes: loading, transforming, preparing and drawing.
//
// The loader reads whole lines of any length and recognises the statements
// v, vn, vt, f, usemtl and mtllib (newmtl, Ns, Kd, Ka, Ks and map_Kd in
// material libraries); everything else is ignored. Input outside that subset
// is refused with a message that names the file and line. A face may use
// elements defined further down the file: its indices are checked once the
// whole file has been read, when the chunks are built.
//
// Loading-time structures live in RAII holders: under the test and fuzz
// handlers a refusal throws out of fatal_error, and nothing may leak then.
#include "rendering/gfx/mesh.h"

#include "rendering/gfx/shader.h"
#include "util/fatal.h"
#include "util/hash_table.h"
#include "util/parser.h"

#include <GL/glew.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// Turns OBJ text into chunks, one per material, and draws them with vertex and fragment programs.
// mesh_load_obj feeds each line to read_obj_line, which collects elements and groups faces by
// material in an obj_loader; build_chunk then checks each group's indices and merges equal corners
// into shared vertices. mesh_transform edits those vertices, and mesh_prepare, called once after
// it, fills in normals, copies the vertices into drawing arrays and loads textures, so a later
// transform doesn't reach what mesh_draw shows. Ownership passes from the loader's holders to the
// mesh, which mesh_free releases.
static_assert(sizeof(mesh_vertex) == 32, "the vertex arrays have a stride of 32 bytes");

namespace {

constexpr int MATERIAL_FACE_BUCKETS = 31;
constexpr int CHUNK_VERTEX_BUCKETS = 311;
// A vertex key packs the position into bits 0 to 9, the texture coordinate into bits 10 to 19 and
// the normal from bit 20 up. The fields stay apart only while position and texture coordinate
// indices are below 1024.
constexpr int TEXCOORD_SHIFT = 10;
constexpr int NORMAL_SHIFT = 20;
// Larger face indices are out of range anyway; the cap keeps the arithmetic in bounds.
constexpr long INDEX_CAP = 1000000000L;

// Entries hold plain numbers cast to pointers, or addresses owned elsewhere, so only the table
// itself is given up here.
struct table_deleter {
    void operator()(hash_table *table) const { hash_table_destroy(table, nullptr, nullptr); }
};
struct string_table_deleter {
    void operator()(hash_table *table) const { string_table_destroy(table, nullptr); }
};
using table_holder = std::unique_ptr<hash_table, table_deleter>;
using string_table_holder = std::unique_ptr<hash_table, string_table_deleter>;

void material_free(mesh_material *m) {
    if (!m)
        return;
    delete[] m->texture_name;
    delete m;
}

struct material_deleter {
    void operator()(mesh_material *m) const { material_free(m); }
};
using material_holder = std::unique_ptr<mesh_material, material_deleter>;

struct mesh_deleter {
    void operator()(mesh *m) const { mesh_free(m); }
};
using mesh_holder = std::unique_ptr<mesh, mesh_deleter>;

// The extra byte carries the terminating zero. The copy is released with delete[], by
// material_free or when a later map_Kd replaces it.
char *copy_string(const std::string &text) {
    char *copy = new char[text.size() + 1];
    std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

// A line shorter than the prefix compares unequal. Callers put the trailing space into the prefix,
// so "v " doesn't match a vn line.
bool starts_with(const std::string &line, const char *prefix) {
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// Calls fn(line, line number) for every line, trailing line feeds and carriage returns stripped.
template <typename Fn> void for_each_line(const std::string &text, Fn fn) {
    size_t start = 0;
    int number = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        // Blank lines are passed on and counted too, so the numbers match the file. A line feed at
        // the very end adds no further line.
        std::string line = text.substr(start, end - start);
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
            line.pop_back();
        fn(line, ++number);
        start = end + 1;
    }
}

// A face as read: 0-based indices, -1 where the file leaves one out.
struct loader_face {
    int line; // of the file, for messages
    int num_vertices;
    int position[MESH_MAX_FACE_VERTICES];
    int texcoord[MESH_MAX_FACE_VERTICES];
    int normal[MESH_MAX_FACE_VERTICES];
};

struct texcoord {
    float u, v;
};

// The faces of one material (or of none), in file order.
struct face_group {
    // Not owned, and null for faces read while no material is chosen.
    mesh_material *material;
    std::vector<loader_face> faces;
};

// State of one load. current_material and the groups borrow from materials, whose holders keep
// each address fixed as the vector grows. If fatal_error throws, the destructor frees whatever has
// not moved into a chunk.
struct obj_loader {
    const char *path;
    // Set by mesh_load_obj before each line is read, so messages from deeper calls can name it.
    int line;
    std::vector<vec3> positions, normals;
    std::vector<texcoord> texcoords;
    // Every material read, owned here until it moves into its chunk.
    std::vector<material_holder> materials;
    string_table_holder material_table{string_table_new()};
    // Material address -> position in groups + 1.
    table_holder group_table{hash_table_new(MATERIAL_FACE_BUCKETS, pointer_hash, pointer_equal)};
    // In order of each material's first face, which fixes the chunk order.
    std::vector<face_group> groups;
    mesh_material *current_material = nullptr;
};

// Reads a material library into the loader. Statements change the material begun by the latest
// newmtl, and fields the file leaves out stay zero. Each library starts with no current material,
// even if an earlier one was read.
void load_mtl(obj_loader *loader, const char *path) {
    std::string text;
    if (!parser_read_file(path, &text))
        fatal_error("load_mtl: failed to open `%s': %s\n", path, std::strerror(errno));
    mesh_material *current = nullptr;
    for_each_line(text, [&](const std::string &line, int number) {
        // The statement applies to current; fail clearly when there is none yet.
        auto require_material = [&](const char *keyword) {
            if (!current)
                fatal_error("load_mtl: `%s' line %d: %s before any newmtl", path, number, keyword);
        };
        auto read_color = [&](const char *keyword, float *rgb) {
            require_material(keyword);
            // Skips the two-letter keyword and its space; numbers beyond the third are ignored.
            if (std::sscanf(line.c_str() + 3, "%f %f %f", &rgb[0], &rgb[1], &rgb[2]) != 3)
                fatal_error("load_mtl: `%s' line %d: %s needs three numbers", path, number,
                            keyword);
        };
        if (starts_with(line, "newmtl ")) {
            loader->materials.emplace_back(new mesh_material{});
            current = loader->materials.back().get();
            // The name is everything after the first space, further spaces included; usemtl looks
            // up the rest of its own line the same way.
            string_table_insert(loader->material_table.get(), line.c_str() + 7, current);
        } else if (starts_with(line, "Ns ")) {
            require_material("Ns");
            if (std::sscanf(line.c_str() + 3, "%f", &current->colors.shininess) != 1)
                fatal_error("load_mtl: `%s' line %d: Ns needs a number", path, number);
        } else if (starts_with(line, "Kd ")) {
            // The null passed when there is no material is never written to: require_material
            // refuses first.
            read_color("Kd", current ? current->colors.diffuse : nullptr);
        } else if (starts_with(line, "Ka ")) {
            read_color("Ka", current ? current->colors.ambient : nullptr);
        } else if (starts_with(line, "Ks ")) {
            read_color("Ks", current ? current->colors.specular : nullptr);
        } else if (starts_with(line, "map_Kd ")) {
            require_material("map_Kd");
            // A second map_Kd replaces the first; before that the name is null, which delete[]
            // accepts.
            delete[] current->texture_name;
            current->texture_name = copy_string(line.substr(7));
        }
    });
}

// Reads three (or two) floats after the statement's keyword into an element list.
template <typename T>
void read_element(obj_loader *loader, const std::string &line, const char *keyword, int count,
                  std::vector<T> *list, int limit, const char *what) {
    // Tested before adding, so a list can hold exactly limit elements.
    if (static_cast<int>(list->size()) == limit)
        fatal_error("mesh_load_obj: `%s' line %d: more than %d %s", loader->path, loader->line,
                    limit, what);
    float value[3] = {0.f, 0.f, 0.f};
    // Skipping two characters suits "v " and "vn " alike, since %f passes over leading spaces.
    // Further numbers, such as a fourth one on a v line, are ignored.
    const int read =
        count == 3 ? std::sscanf(line.c_str() + 2, "%f %f %f", &value[0], &value[1], &value[2])
                   : std::sscanf(line.c_str() + 2, "%f %f", &value[0], &value[1]);
    if (read != count)
        fatal_error("mesh_load_obj: `%s' line %d: %s needs %s numbers", loader->path, loader->line,
                    keyword, count == 3 ? "three" : "two");
    T element;
    // T must be count floats in a row and nothing else, as texcoord is with its two; value has
    // room for three at most.
    std::memcpy(&element, value, sizeof element);
    list->push_back(element);
}

[[noreturn]] void corrupt_obj() {
    fatal_error("corrupt obj file");
}

// One number of a face token: its 1-based value, or 0 when the field is empty.
int read_index_field(const obj_loader &loader, const char **at, const char *end) {
    if (*at < end && **at == '-')
        fatal_error("mesh_load_obj: `%s' line %d: negative (relative) face indices are not "
                    "supported",
                    loader.path, loader.line);
    // The cap applies after each digit, so however many digits follow, the value stops at
    // 1000000000, which fits the int returned.
    long value = 0;
    bool has_digits = false;
    while (*at < end && **at >= '0' && **at <= '9') {
        value = std::min(value * 10 + (**at - '0'), INDEX_CAP);
        has_digits = true;
        ++*at;
    }
    // Zero with digits is an error, while zero without digits means an empty field;
    // read_face_token decides which fields may be empty.
    if (has_digits && value == 0)
        fatal_error("mesh_load_obj: `%s' line %d: face index 0 (indices start at 1)", loader.path,
                    loader.line);
    return static_cast<int>(value);
}

// Refuses a 0-based index to an element the whole file does not define.
void check_defined(const obj_loader &loader, const loader_face &face, int index, size_t defined,
                   const char *what) {
    // The cast keeps the comparison signed: an absent index of -1 passes, whereas against a size_t
    // it would turn into a huge number and be refused.
    if (index >= static_cast<long>(defined))
        fatal_error("mesh_load_obj: `%s' line %d: face uses %s %d, but the file defines only %d",
                    loader.path, face.line, what, index + 1, static_cast<int>(defined));
}

void check_face(const obj_loader &loader, const loader_face &face) {
    for (int k = 0; k < face.num_vertices; k++) {
        check_defined(loader, face, face.position[k], loader.positions.size(), "position");
        check_defined(loader, face, face.texcoord[k], loader.texcoords.size(),
                      "texture coordinate");
        check_defined(loader, face, face.normal[k], loader.normals.size(), "normal");
    }
}

// Reads the token position "/" texcoord "/" normal at [begin, end) into corner k of face.
void read_face_token(const obj_loader &loader, const char *begin, const char *end,
                     loader_face *face, int k) {
    // Both slashes are required, but only the position must have a number: 5/2/7 is stored as 4,
    // 1, 6 and 5//7 as 4, -1, 6, while 5 or 5/2 is refused.
    const char *at = begin;
    const int position = read_index_field(loader, &at, end);
    if (position == 0 || at == end || *at != '/')
        corrupt_obj();
    ++at;
    const int texcoord = read_index_field(loader, &at, end);
    if (at == end || *at != '/')
        corrupt_obj();
    ++at;
    const int normal = read_index_field(loader, &at, end);
    if (at != end)
        corrupt_obj();
    face->position[k] = position - 1;
    face->texcoord[k] = texcoord - 1;
    face->normal[k] = normal - 1;
}

// Finds a material's group or starts one. The table stores the position plus one because a null
// lookup means not found. The pointer returned lasts only until the next new group, as push_back
// may move the vector.
face_group *group_of(obj_loader *loader, mesh_material *material) {
    const auto found =
        reinterpret_cast<uintptr_t>(hash_table_lookup(loader->group_table.get(), material));
    if (found)
        return &loader->groups[found - 1];
    loader->groups.push_back({material, {}});
    hash_table_insert(loader->group_table.get(), material,
                      reinterpret_cast<void *>(static_cast<uintptr_t>(loader->groups.size())));
    return &loader->groups.back();
}

// Builds the face locally and adds it to its group only once the whole line has been read, so a
// refused line leaves no partial face. Runs of spaces between tokens are skipped.
void read_face(obj_loader *loader, const std::string &line) {
    loader_face face_read{};
    face_read.line = loader->line;
    loader_face *poly = &face_read;
    const char *at = line.c_str() + 2;
    const char *end = line.c_str() + line.size();
    while (at < end) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        const char *token_end = std::find(at, end, ' ');
        if (poly->num_vertices == MESH_MAX_FACE_VERTICES)
            fatal_error("mesh_load_obj: `%s' line %d: face has more than %d vertices", loader->path,
                        loader->line, MESH_MAX_FACE_VERTICES);
        // The corner number passed is the count before the increment, so the first token fills
        // corner 0.
        read_face_token(*loader, at, token_end, poly, poly->num_vertices++);
        at = token_end;
    }
    // Later steps need three corners: compute_normals spans a plane with them, and build_gl_arrays
    // counts num_vertices - 2 triangles.
    GAME_ASSERT(poly->num_vertices >= 3);
    group_of(loader, loader->current_material)->faces.push_back(face_read);
}

void read_obj_line(obj_loader *loader, const std::string &line) {
    if (starts_with(line, "mtllib ")) {
        // The library is read at once, from the path as written, without the OBJ file's directory
        // put in front. Its materials are there for the usemtl lines that follow, not for earlier
        // ones.
        load_mtl(loader, line.c_str() + 7);
    } else if (starts_with(line, "usemtl ")) {
        // Stays in force for the faces that follow, until the next usemtl.
        loader->current_material = static_cast<mesh_material *>(
            string_table_lookup(loader->material_table.get(), line.c_str() + 7));
    } else if (starts_with(line, "v ")) {
        read_element(loader, line, "v", 3, &loader->positions, MESH_MAX_POSITIONS, "positions");
    } else if (starts_with(line, "vn ")) {
        read_element(loader, line, "vn", 3, &loader->normals, MESH_MAX_NORMALS, "normals");
    } else if (starts_with(line, "vt ")) {
        read_element(loader, line, "vt", 2, &loader->texcoords, MESH_MAX_TEXCOORDS,
                     "texture coordinates");
    } else if (starts_with(line, "f ")) {
        read_face(loader, line);
    }
}

// The vertex key: an absent index adds no bits, so it shares its key with index 0.
uint32_t vertex_key(int position, int texcoord, int normal) {
    // Position 3, texture coordinate 2 and normal 1 give 3 + 2048 + 1048576 = 1050627.
    uint32_t key = static_cast<uint32_t>(position);
    if (texcoord >= 0)
        key |= static_cast<uint32_t>(texcoord) << TEXCOORD_SHIFT;
    if (normal >= 0)
        key |= static_cast<uint32_t>(normal) << NORMAL_SHIFT;
    return key;
}

// Fills chunk (zeroed) with the group's faces and their distinct vertices.
void build_chunk(const obj_loader &loader, const face_group &group, mesh_chunk *chunk) {
    // The whole group is checked first, so the code below can index the loader's lists without
    // further tests.
    for (const loader_face &face : group.faces)
        check_face(loader, face);
    // Maps a vertex key to its index in vertices plus one, so that index 0 differs from the null
    // of a failed lookup.
    table_holder vertex_table(hash_table_new(CHUNK_VERTEX_BUCKETS, pointer_hash, pointer_equal));
    std::vector<mesh_vertex> vertices;
    // Stored in the chunk at once, so the mesh's holder frees it if a refusal below throws. The
    // parentheses zero the faces, their normals included.
    chunk->polys = new mesh_poly[group.faces.size()]();
    chunk->num_polys = static_cast<int>(group.faces.size());
    for (int i = 0; i < chunk->num_polys; i++) {
        const loader_face &face = group.faces[i];
        mesh_poly *poly = &chunk->polys[i];
        poly->num_vertices = face.num_vertices;
        for (int k = 0; k < face.num_vertices; k++) {
            void *key = reinterpret_cast<void *>(static_cast<uintptr_t>(
                vertex_key(face.position[k], face.texcoord[k], face.normal[k])));
            const auto found =
                reinterpret_cast<uintptr_t>(hash_table_lookup(vertex_table.get(), key));
            if (found) {
                poly->index[k] = static_cast<int>(found - 1);
                continue;
            }
            // build_gl_arrays narrows indices to 16 bits, so this limit must not go above 65536.
            if (vertices.size() == MESH_MAX_CHUNK_VERTICES)
                fatal_error("mesh_load_obj: `%s': more than %d distinct vertices use one material",
                            loader.path, MESH_MAX_CHUNK_VERTICES);
            // An absent normal or texture coordinate stays zero; mesh_prepare looks for a zero
            // normal to decide whether to compute them.
            mesh_vertex vertex{};
            vertex.position = loader.positions[face.position[k]];
            if (face.normal[k] >= 0)
                vertex.normal = loader.normals[face.normal[k]];
            if (face.texcoord[k] >= 0) {
                vertex.u = loader.texcoords[face.texcoord[k]].u;
                vertex.v = loader.texcoords[face.texcoord[k]].v;
            }
            // Vertices are numbered in order of first use. The triangles 1/1/1 2/2/1 3/3/1 and
            // 1/1/1 3/3/1 4/4/1 have six corners but make four vertices, indexed 0 1 2 and 0 2 3.
            poly->index[k] = static_cast<int>(vertices.size());
            vertices.push_back(vertex);
            hash_table_insert(vertex_table.get(), key,
                              reinterpret_cast<void *>(static_cast<uintptr_t>(vertices.size())));
        }
    }
    chunk->vertices = new mesh_vertex[vertices.size()];
    std::copy(vertices.begin(), vertices.end(), chunk->vertices);
    chunk->num_vertices = static_cast<int>(vertices.size());
}

// Hands the material over from the loader to the chunk.
void move_material(obj_loader *loader, mesh_material *material, mesh_chunk *chunk) {
    for (material_holder &held : loader->materials)
        if (held.get() == material) {
            // release gives up ownership, so only the chunk frees the material from here on. For a
            // null material the loop matches an emptied holder or nothing, and chunk->material is
            // null either way.
            chunk->material = held.release();
            return;
        }
}

// Gives each face a unit normal and each vertex the normalised sum over the faces that use it, so
// shared vertices shade smoothly. Faces count equally, whatever their area.
void compute_normals(mesh_chunk *chunk) {
    for (int i = 0; i < chunk->num_polys; i++) {
        mesh_poly *p = &chunk->polys[i];
        GAME_ASSERT(p->num_vertices >= 3);
        const int *index = p->index;
        GAME_ASSERT(index[0] >= 0 && index[0] < chunk->num_vertices);
        GAME_ASSERT(index[1] >= 0 && index[1] < chunk->num_vertices);
        GAME_ASSERT(index[2] >= 0 && index[2] < chunk->num_vertices);
        const vec3 p0 = chunk->vertices[index[0]].position;
        const vec3 p1 = chunk->vertices[index[1]].position;
        const vec3 p2 = chunk->vertices[index[2]].position;
        // Only the first three corners are used, so a face is taken to be flat. Corners (0,0,0),
        // (1,0,0), (0,1,0) give (0,0,1): a face points towards the side from which its corners run
        // counter-clockwise.
        p->normal = vec3_cross(vec3_sub(p1, p0), vec3_sub(p2, p0));
        vec3_normalize(&p->normal);
    }
    // Each face's normal adds to what its corners hold already.
    for (int i = 0; i < chunk->num_polys; i++) {
        const mesh_poly *p = &chunk->polys[i];
        for (int k = 0; k < p->num_vertices; k++) {
            const int idx = p->index[k];
            GAME_ASSERT(idx >= 0 && idx < chunk->num_vertices);
            chunk->vertices[idx].normal = vec3_add(chunk->vertices[idx].normal, p->normal);
        }
    }
    for (int i = 0; i < chunk->num_vertices; i++)
        vec3_normalize(&chunk->vertices[i].normal);
}

void build_gl_arrays(mesh_chunk *chunk) {
    // The arrays are built once per chunk; preparing the same mesh again trips this assertion
    // rather than losing the first arrays.
    GAME_ASSERT(chunk->gl_vertex_array == NULL);
    chunk->gl_vertex_array = new mesh_vertex[chunk->num_vertices];
    for (int i = 0; i < chunk->num_vertices; i++) {
        chunk->gl_vertex_array[i] = chunk->vertices[i];
        // Images are stored top row first.
        chunk->gl_vertex_array[i].v = 1.f - chunk->vertices[i].v;
    }

    GAME_ASSERT(chunk->gl_index_array == NULL);
    // A face of n corners makes n - 2 triangles, so a triangle adds 3 indices and a quad 6.
    int size = 0;
    for (int i = 0; i < chunk->num_polys; i++)
        size += 3 * (chunk->polys[i].num_vertices - 2);
    chunk->gl_index_array_size = size;
    chunk->gl_index_array = new uint16_t[size];
    uint16_t *p = chunk->gl_index_array;
    for (int i = 0; i < chunk->num_polys; i++) {
        const mesh_poly &poly = chunk->polys[i];
        // Fans out from corner 0: a quad 0 1 2 3 becomes 0 1 2 and 0 2 3. A fan like this fills
        // the outline exactly when the polygon is convex.
        for (int k = 1; k + 1 < poly.num_vertices; k++) {
            *p++ = static_cast<uint16_t>(poly.index[0]);
            *p++ = static_cast<uint16_t>(poly.index[k]);
            *p++ = static_cast<uint16_t>(poly.index[k + 1]);
        }
    }
    GAME_ASSERT(p == &chunk->gl_index_array[chunk->gl_index_array_size]);
}

// A chunk without a material draws with zero colours rather than whatever
// the previous draw left in the program.
void set_material_params(const vertex_program *vp, const mesh_material *m) {
    static const material no_material{};
    const material *colors = m ? &m->colors : &no_material;
    shader_set_3fv(vp->ambient_color, colors->ambient);
    shader_set_3fv(vp->diffuse_color, colors->diffuse);
    shader_set_3fv(vp->specular_color, colors->specular);
    shader_set_1f(vp->shininess, colors->shininess);
}

void draw_chunk(const mesh_chunk *chunk, const vec3 *mix_color, float mix_factor) {
    // Handles start at 1, so 0 means the chunk has no texture and takes the plain pair of
    // programs.
    const bool textured = chunk->texture_id != 0;
    const vertex_program *vp = textured ? &textured_vertex_program : &plain_vertex_program;
    const fragment_program *fp = textured ? &textured_fragment_program : &plain_fragment_program;
    const float mix[3] = {mix_color->x, mix_color->y, mix_color->z};

    shader_bind(vp, fp);
    shader_set_state_matrix(vp->model_view_proj, SHADER_MODELVIEW_PROJECTION);
    shader_set_state_matrix(vp->model_view_it, SHADER_MODELVIEW_INVERSE_TRANSPOSE);
    shader_set_3fv(vp->mix_color, mix);
    shader_set_1f(vp->mix_factor, mix_factor);
    set_material_params(vp, chunk->material);
    shader_set_3fv(fp->mix_color, mix);
    shader_set_1f(fp->mix_factor, mix_factor);

    if (textured) {
        glEnable(GL_TEXTURE_2D);
        // The name is asked for at every draw because texture_restore_all may have given the
        // texture a new one.
        glBindTexture(GL_TEXTURE_2D, texture_gl_id(chunk->texture_id));
    } else {
        glDisable(GL_TEXTURE_2D);
    }

    const mesh_vertex *array = chunk->gl_vertex_array;
    constexpr GLsizei stride = sizeof(mesh_vertex);
    glEnableClientState(GL_VERTEX_ARRAY);
    // The arrays lie in main memory, so no buffer object may be bound to GL_ARRAY_BUFFER here, or
    // OpenGL would take these addresses as offsets into it. The same goes for the indices and
    // GL_ELEMENT_ARRAY_BUFFER.
    glVertexPointer(3, GL_FLOAT, stride, &array->position);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, stride, &array->normal);
    if (textured) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, stride, &array->u);
    }
    glDrawElements(GL_TRIANGLES, chunk->gl_index_array_size, GL_UNSIGNED_SHORT,
                   chunk->gl_index_array);
    // The client arrays are switched off so that later draws don't read this chunk's memory; the
    // texture enable and binding stay as this chunk set them.
    if (textured)
        glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    shader_unbind();
}

} // namespace

mesh *mesh_load_obj(const char *path) {
    std::string text;
    if (!parser_read_file(path, &text))
        fatal_error("mesh_load_obj: failed to open `%s': %s", path, std::strerror(errno));

    obj_loader loader;
    loader.path = path;
    for_each_line(text, [&](const std::string &line, int number) {
        loader.line = number;
        read_obj_line(&loader, line);
    });

    mesh_holder result(new mesh{0, nullptr});
    result->chunks = new mesh_chunk[loader.groups.size()]();
    // Set once the zeroed chunks exist: if build_chunk then throws, mesh_free walks all of them
    // and finds each pointer either null or allocated.
    result->num_chunks = static_cast<int>(loader.groups.size());
    for (int i = 0; i < result->num_chunks; i++) {
        build_chunk(loader, loader.groups[i], &result->chunks[i]);
        // Comes after build_chunk, so on a refusal there the material still has a single owner,
        // the loader.
        move_material(&loader, loader.groups[i].material, &result->chunks[i]);
    }
    // Materials that received no faces are freed with the loader.
    return result.release();
}

void mesh_transform(mesh *msh, const mat4 *m) {
    for (int c = 0; c < msh->num_chunks; c++) {
        mesh_chunk *chunk = &msh->chunks[c];
        for (int i = 0; i < chunk->num_vertices; i++) {
            mat4_transform_point_in_place(&chunk->vertices[i].position, m);
            // Normals go through m itself, which keeps them perpendicular to the surface under
            // rotation and even scaling; normalising then takes the scale out again.
            mat4_transform_vector_in_place(&chunk->vertices[i].normal, m);
            vec3_normalize(&chunk->vertices[i].normal);
        }
        for (int i = 0; i < chunk->num_polys; i++) {
            mat4_transform_vector_in_place(&chunk->polys[i].normal, m);
            vec3_normalize(&chunk->polys[i].normal);
        }
    }
}

void mesh_prepare(mesh *msh) {
    for (int c = 0; c < msh->num_chunks; c++) {
        mesh_chunk *chunk = &msh->chunks[c];
        // Holds for every loaded chunk, since a group is started only for a face with at least
        // three corners.
        GAME_ASSERT(chunk->num_vertices > 0);
        // The first vertex speaks for the whole chunk: a zero normal there is taken to mean the
        // file gave none. This runs before build_gl_arrays, which copies the normals.
        if (vec3_length(&chunk->vertices[0].normal) == 0.f)
            compute_normals(chunk);
        build_gl_arrays(chunk);
        GAME_ASSERT(chunk->texture_id == 0);
        // Needs a current OpenGL context, as the texture is uploaded here. Each chunk loads its
        // own, even when two materials name the same file.
        if (chunk->material && chunk->material->texture_name)
            chunk->texture_id = texture_load_png(chunk->material->texture_name);
    }
}

void mesh_draw(const mesh *msh, const vec3 *mix_color, float mix_factor) {
    for (int c = 0; c < msh->num_chunks; c++)
        draw_chunk(&msh->chunks[c], mix_color, mix_factor);
}

void mesh_draw_plain(const mesh *msh) {
    const vec3 black = {0.f, 0.f, 0.f};
    mesh_draw(msh, &black, 1.f);
}

// Takes a mesh at any stage, as arrays not yet made are null. Textures stay in the texture table
// until texture_table_free.
void mesh_free(mesh *msh) {
    if (!msh)
        return;
    for (int c = 0; c < msh->num_chunks; c++) {
        mesh_chunk *chunk = &msh->chunks[c];
        material_free(chunk->material);
        delete[] chunk->polys;
        delete[] chunk->gl_index_array;
        delete[] chunk->gl_vertex_array;
        delete[] chunk->vertices;
    }
    delete[] msh->chunks;
    delete msh;
}
