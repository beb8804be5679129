/*
 * Tests a mesh from OBJ text to drawn pixels. Models are written as strings into a scratch folder
 * and loaded from there, so each case shows its whole input. The load tests look at chunks,
 * polygons and shared vertices, and at the exact message for refused input. The prepare tests
 * cover the step after loading, which computes absent normals, loads textures and builds the index
 * and vertex arrays for drawing; transforms come between the two. The draw tests add a GL window
 * and the shader programs and read single pixels back.
 */
#include "rendering/gfx/mesh.h"

#include "rendering/gfx/image.h"
#include "rendering/gfx/shader.h"
#include "png_writer.h"
#include "test_support.h"

#include <GL/glew.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using mesh_ptr = std::unique_ptr<mesh, decltype(&mesh_free)>;

// A scratch folder for a model's files; the model loads with it as the working
// directory, as the game loads from data/.
struct model_dir {
    scratch_dir dir;

    void add(const std::string &name, const std::string &text) { write_file(dir.file(name), text); }

    // Writes the text as model.obj, replacing the one before, and loads it. Preparing happens
    // inside the same directory change because it opens the textures, whose names in the material
    // library are relative to the folder.
    mesh_ptr load(const std::string &obj, bool prepare = false) {
        add("model.obj", obj);
        mesh *loaded = nullptr;
        in_directory(dir.path, [&] {
            loaded = mesh_load_obj("model.obj");
            if (prepare)
                mesh_prepare(loaded);
        });
        // From here the pointer's owner frees the mesh with mesh_free, at the end of the test or
        // of the case.
        return mesh_ptr(loaded, mesh_free);
    }

    // Returns the fatal message a load ends with. Should the load succeed, the temporary owner
    // frees the mesh and the comparison in the test fails.
    std::string failure(const std::string &obj) {
        return fatal_message_of([&] { load(obj); });
    }
};

// For models that need no other file: the folder holds model.obj alone, and the model_dir is gone
// by the time the mesh is returned.
mesh_ptr load_obj(const std::string &obj, bool prepare = false) {
    model_dir model;
    return model.load(obj, prepare);
}

// Positions k = 1..8 at (k, 0, 0), texture coordinates k at (k / 10, k / 100)
// and normals k along (0, k, 0), so every index shows in the vertex it makes.
std::string numbered_elements() {
    std::string text;
    for (int k = 1; k <= 8; k++)
        text += "v " + std::to_string(k) + " 0 0\n";
    for (int k = 1; k <= 8; k++)
        text += "vt " + std::to_string(k / 10.f) + " " + std::to_string(k / 100.f) + "\n";
    for (int k = 1; k <= 8; k++)
        text += "vn 0 " + std::to_string(k) + " 0\n";
    return text;
}

// Corners of a unit square, then (0, 0, 1), for faces and normals.
const char *const SQUARE = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\n";

// Passing nullptr finds the chunk of faces without a material. A nullptr result means that no
// chunk matches.
const mesh_chunk *chunk_with_material(const mesh *m, const mesh_material *material) {
    for (int i = 0; i < m->num_chunks; i++)
        if (m->chunks[i].material == material)
            return &m->chunks[i];
    return nullptr;
}

// Chunks without a material are skipped before their colours are read. The exact comparison works
// because the values looked for, 0 and 0.5, have exact float forms.
const mesh_chunk *chunk_with_diffuse_blue(const mesh *m, float blue) {
    for (int i = 0; i < m->num_chunks; i++)
        if (m->chunks[i].material && m->chunks[i].material->colors.diffuse[2] == blue)
            return &m->chunks[i];
    return nullptr;
}

void expect_vec3(const vec3 &v, float x, float y, float z, const std::string &what) {
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

std::vector<int> indices_of(const mesh_chunk &chunk) {
    // The index array is there once mesh_prepare has run, so callers load with prepare set.
    // Copying to int lets the result be compared with plain lists.
    return std::vector<int>(chunk.gl_index_array, chunk.gl_index_array + chunk.gl_index_array_size);
}

} // namespace

TEST(MeshLoad, FaceTokensSelectPositionTexcoordAndNormal) {
    // Fields left out read as zero. Token 3/5/7 gives x = 3, u = .5, v = .05 and normal y = 7:
    // loading neither flips v nor scales the normal to unit length.
    struct {
        const char *token;
        float x, u, v, normal_y;
    } cases[] = {
        {"3//7", 3, 0, 0, 7},
        {"3/5/", 3, .5f, .05f, 0},
        {"3/5/7", 3, .5f, .05f, 7},
        {"3//", 3, 0, 0, 0},
    };
    for (const auto &c : cases) {
        mesh_ptr m = load_obj(numbered_elements() + "f " + c.token + " 1// 2//\n");
        ASSERT_EQ(m->num_chunks, 1) << c.token;
        // The corner is reached through the polygon's index, as drawing does, not by assuming it
        // is vertex 0.
        const mesh_vertex &first = m->chunks[0].vertices[m->chunks[0].polys[0].index[0]];
        expect_vec3(first.position, c.x, 0, 0, c.token);
        expect_vec3(first.normal, 0, c.normal_y, 0, c.token);
        EXPECT_FLOAT_EQ(first.u, c.u) << c.token;
        EXPECT_FLOAT_EQ(first.v, c.v) << c.token;
    }
}

TEST(MeshLoad, MalformedFaceTokensAreCorrupt) {
    // A token needs a position and both slashes, with nothing after the last field; a plus sign, a
    // letter or a tab inside it is refused too. The bad token stands in the middle of a good face,
    // so it alone causes the error.
    for (const char *token : {"3/5", "3", "/5/7", "3/x/", "3/5/7/", "3//7x", "+3//", "3\t//"}) {
        model_dir model;
        EXPECT_EQ(model.failure(numbered_elements() + "f 1// " + token + " 2//\n"),
                  "corrupt obj file")
            << token;
    }
}

TEST(MeshLoad, RefusesFacesOutsideTheSubset) {
    // Eight positions without a texture coordinate, eight with the first and four with the second
    // make twenty corners; adding 5/2/ makes the twenty-first.
    const std::string corners20 =
        "f 1// 2// 3// 4// 5// 6// 7// 8// 1/1/ 2/1/ 3/1/ 4/1/ 5/1/ 6/1/ 7/1/ 8/1/ 1/2/ 2/2/ "
        "3/2/ 4/2/";
    // An index of 99999999999 is reported as 1000000000, so overlong numbers are capped instead of
    // wrapping round to a valid index. Faces with fewer than three corners stop on a check of the
    // polygon, whose message carries no line number.
    struct {
        std::string face;
        const char *message;
    } cases[] = {
        {"f -1// 1// 2//",
         "mesh_load_obj: `model.obj' line 25: negative (relative) face indices are not supported"},
        {"f 1/-2/ 1// 2//",
         "mesh_load_obj: `model.obj' line 25: negative (relative) face indices are not supported"},
        {"f 0// 1// 2//", "mesh_load_obj: `model.obj' line 25: face index 0 (indices start at 1)"},
        {"f 1//0 1// 2//", "mesh_load_obj: `model.obj' line 25: face index 0 (indices start at 1)"},
        {"f 1// 9// 2//",
         "mesh_load_obj: `model.obj' line 25: face uses position 9, but the file defines only 8"},
        {"f 1/9/ 1// 2//",
         "mesh_load_obj: `model.obj' line 25: face uses texture coordinate 9, but the file "
         "defines only 8"},
        {"f 1// 1//99999999999 2//",
         "mesh_load_obj: `model.obj' line 25: face uses normal 1000000000, but the file defines "
         "only 8"},
        {corners20 + " 5/2/", "mesh_load_obj: `model.obj' line 25: face has more than 20 vertices"},
        {"f 1// 2//", "poly->num_vertices >= 3"},
        {"f  ", "poly->num_vertices >= 3"},
    };
    for (const auto &c : cases) {
        model_dir model;
        EXPECT_EQ(model.failure(numbered_elements() + c.face + "\n"), c.message) << c.face;
    }
    // Twenty corners are the most a face may have.
    mesh_ptr m = load_obj(numbered_elements() + corners20 + "\n");
    EXPECT_EQ(m->chunks[0].polys[0].num_vertices, 20);
    // Indices are checked against the whole file, so the message names the face's own line.
    model_dir model;
    EXPECT_EQ(model.failure("f 1// 2// 4//\nv 0 0 0\nv 1 0 0\nv 0 1 0\n"),
              "mesh_load_obj: `model.obj' line 1: face uses position 4, but the file defines only "
              "3");
}

TEST(MeshLoad, FacesMayUseElementsDefinedFurtherDown) {
    // The chunks are built at the end of the file, from every element it defines.
    mesh_ptr m = load_obj("f 3/2/1 1/1/1 2/2/1\n" + numbered_elements());
    ASSERT_EQ(m->num_chunks, 1);
    const mesh_chunk &chunk = m->chunks[0];
    ASSERT_EQ(chunk.num_vertices, 3);
    const mesh_vertex &first = chunk.vertices[chunk.polys[0].index[0]];
    expect_vec3(first.position, 3, 0, 0, "position 3");
    expect_vec3(first.normal, 0, 1, 0, "normal 1");
    EXPECT_FLOAT_EQ(first.u, .2f);
    EXPECT_FLOAT_EQ(first.v, .02f);
}

TEST(MeshLoad, RefusesMissingNumbersAndStrayMaterialStatements) {
    struct {
        const char *obj;
        const char *mtl;
        const char *message;
    } cases[] = {
        {"v 1 2\n", "", "mesh_load_obj: `model.obj' line 1: v needs three numbers"},
        {"v 1 2 3\nvn 1 x 3\n", "", "mesh_load_obj: `model.obj' line 2: vn needs three numbers"},
        {"vt 1\n", "", "mesh_load_obj: `model.obj' line 1: vt needs two numbers"},
        {"mtllib m.mtl\n", "newmtl a\nKd 1 1\n",
         "load_mtl: `m.mtl' line 2: Kd needs three numbers"},
        {"mtllib m.mtl\n", "newmtl a\nKa\t1 1 1\nKa 1\n",
         "load_mtl: `m.mtl' line 3: Ka needs three numbers"},
        {"mtllib m.mtl\n", "newmtl a\nKs 1 1 z\n",
         "load_mtl: `m.mtl' line 2: Ks needs three numbers"},
        {"mtllib m.mtl\n", "newmtl a\nNs high\n", "load_mtl: `m.mtl' line 2: Ns needs a number"},
        {"mtllib m.mtl\n", "# colours\nKd 1 0 0\nnewmtl a\n",
         "load_mtl: `m.mtl' line 2: Kd before any newmtl"},
        {"mtllib m.mtl\n", "Ns 10\n", "load_mtl: `m.mtl' line 1: Ns before any newmtl"},
        {"mtllib m.mtl\n", "map_Kd skin.png\n",
         "load_mtl: `m.mtl' line 1: map_Kd before any newmtl"},
        {"mtllib none.mtl\n", "",
         "load_mtl: failed to open `none.mtl': No such file or directory\n"},
    };
    for (const auto &c : cases) {
        model_dir model;
        // The library is written for each case, even where the model never names it. The missing
        // file is none.mtl, which is never written.
        model.add("m.mtl", c.mtl);
        EXPECT_EQ(model.failure(c.obj), c.message) << c.obj << c.mtl;
    }
    EXPECT_EQ(fatal_message_of([] { mesh_load_obj("/nonexistent/ship.obj"); }),
              "mesh_load_obj: failed to open `/nonexistent/ship.obj': No such file or directory");
}

TEST(MeshLoad, RefusesMoreElementsThanTheVertexKeyHolds) {
    // The limits are 2^10 - 1 = 1023 and 2^12 - 1 = 4095. Each element kind is tried alone, with
    // the others kept to the few that the face needs.
    struct {
        const char *line;
        int limit;
        const char *what;
        const char *others; // what the face needs besides
    } cases[] = {
        {"v 0 0 0\n", 1023, "positions", "vt 0 0\nvn 0 0 1\n"},
        {"vt 0 0\n", 1023, "texture coordinates", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\n"},
        {"vn 0 0 1\n", 4095, "normals", "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\n"},
    };
    for (const auto &c : cases) {
        std::string text;
        for (int i = 0; i < c.limit; i++)
            text += c.line;
        // Exactly the limit must still load. The second file has one line more and no face, and
        // its message names that line (1024 for positions), so the refusal does not wait for a
        // face to use the element.
        mesh_ptr m = load_obj(text + c.others + "f 1/1/1 2/1/1 3/1/1\n");
        EXPECT_EQ(m->num_chunks, 1) << c.what;
        model_dir model;
        EXPECT_EQ(model.failure(text + c.line), "mesh_load_obj: `model.obj' line " +
                                                    std::to_string(c.limit + 1) + ": more than " +
                                                    std::to_string(c.limit) + " " + c.what);
    }
}

TEST(MeshLoad, ChunkVerticesMustFitSixteenBitIndices) {
    // Distinct position and texture coordinate pairs make distinct vertices.
    std::string elements;
    for (int i = 0; i < 1023; i++)
        elements += "v " + std::to_string(i) + " 0 0\n";
    // 1023 positions times 65 texture coordinates give 66495 pairs, enough for the 65537 distinct
    // vertices needed below.
    for (int i = 0; i < 65; i++)
        elements += "vt 0 " + std::to_string(i) + "\n";
    auto faces_with_vertices = [](int count) {
        std::string faces;
        // Turns a number into its own pair, positions running fastest: 0 is 1/1/, 1023 is 1/2/ and
        // 65536 is 65/65/.
        auto token = [](int n) {
            return std::to_string(n % 1023 + 1) + "/" + std::to_string(n / 1023 + 1) + "/";
        };
        // The remainder closes the last triangle when count is no multiple of three. With 65536,
        // the face at n = 65535 has corners 65535, 0 and 1; the reused ones add no vertices.
        for (int n = 0; n < count; n += 3)
            faces += "f " + token(n) + " " + token((n + 1) % count) + " " + token((n + 2) % count) +
                     "\n";
        return faces;
    };
    // Indices start at 0, so 65536 vertices end at 65535, the largest value of sixteen bits. One
    // vertex more is refused while loading.
    mesh_ptr m = load_obj(elements + faces_with_vertices(65536), true);
    EXPECT_EQ(m->chunks[0].num_vertices, 65536);
    const std::vector<int> indices = indices_of(m->chunks[0]);
    EXPECT_EQ(*std::max_element(indices.begin(), indices.end()), 65535);

    model_dir model;
    EXPECT_EQ(model.failure(elements + faces_with_vertices(65537)),
              "mesh_load_obj: `model.obj': more than 65536 distinct vertices use one material");
}

TEST(MeshLoad, SharedTriplesShareVertices) {
    // Vertices are numbered in the order they are first met. In the first case the second face
    // reuses 0 and 2 and adds one vertex, four in all; in the second case 1/2/ is new and takes
    // number 3, and 4/1/ takes 4.
    struct {
        const char *faces;
        int vertices;
        int second_face_first_corner;
    } cases[] = {
        {"f 1/1/ 2/1/ 3/1/\nf 1/1/ 3/1/ 4/1/\n", 4, 0},
        // The same position with another texture coordinate is another vertex.
        {"f 1/1/ 2/1/ 3/1/\nf 1/2/ 3/1/ 4/1/\n", 5, 3},
    };
    for (const auto &c : cases) {
        mesh_ptr m = load_obj(numbered_elements() + c.faces);
        EXPECT_EQ(m->chunks[0].num_vertices, c.vertices) << c.faces;
        EXPECT_EQ(m->chunks[0].polys[1].index[0], c.second_face_first_corner) << c.faces;
    }
}

TEST(MeshLoad, AbsentIndexAndFirstElementShareAKey) {
    // 4//2 and 4/1/2 pack to the same key: one vertex, with the data of the corner met first.
    struct {
        // The other four corners are all different, so sharing the first one leaves five vertices.
        // Its u is 0 when the corner without a texture coordinate comes first, and .1 from
        // coordinate 1 when the full one does.
        const char *faces;
        float u;
    } cases[] = {
        {"f 4//2 5//2 6//2\nf 4/1/2 7//2 8//2\n", 0.f},
        {"f 4/1/2 5//2 6//2\nf 4//2 7//2 8//2\n", .1f},
    };
    for (const auto &c : cases) {
        mesh_ptr m = load_obj(numbered_elements() + c.faces);
        const mesh_chunk &chunk = m->chunks[0];
        EXPECT_EQ(chunk.num_vertices, 5) << c.faces;
        EXPECT_EQ(chunk.polys[1].index[0], chunk.polys[0].index[0]) << c.faces;
        EXPECT_FLOAT_EQ(chunk.vertices[chunk.polys[0].index[0]].u, c.u) << c.faces;
    }
}

TEST(MeshLoad, VertexKeysKeepEveryIndexWithinTheLimitsApart) {
    // Texture coordinate 513 (index 512, bit 9 of its ten) and normal 2 (index
    // 1, the lowest bit of its own field) must not meet in the packed key.
    std::string text = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nvn 1 0 0\n";
    for (int i = 0; i < 1023; i++)
        text += "vt " + std::to_string(i / 1023.f) + " 0\n";
    // Index 512 is 1 << 9. Were the normal's field to begin at that bit, 1/513/ and 1//2 would
    // make one key and the second face would lose its normal. The corners 2/1/ and 3/1/ are
    // shared, which leaves four vertices.
    mesh_ptr m = load_obj(text + "f 1/513/ 2/1/ 3/1/\nf 1//2 2/1/ 3/1/\n");
    const mesh_chunk &chunk = m->chunks[0];
    EXPECT_NE(chunk.polys[0].index[0], chunk.polys[1].index[0]);
    EXPECT_EQ(chunk.num_vertices, 4);
    expect_vec3(chunk.vertices[chunk.polys[1].index[0]].normal, 1, 0, 0, "normal 2");
    EXPECT_NEAR(chunk.vertices[chunk.polys[0].index[0]].u, 512 / 1023.f, 1e-5f);
}

TEST(MeshLoad, OneChunkPerMaterial) {
    model_dir model;
    // The blue entry ends its lines with a carriage return as well, so both line endings are read
    // from one file.
    model.add("a.mtl", "# two materials\n"
                       "newmtl red\nKa 0.1 0 0\nKd 1 0 0\nKs 0.5 0.5 0.5\nNs 40\nmap_Kd red.png\n"
                       "newmtl blue\r\nKd 0 0 1\r\n");
    // A later library redefines blue; the later definition is the one used.
    model.add("b.mtl", "newmtl blue\nKd 0 0 0.5\nillum 2\n");
    // Three groups result: faces without a material, red and blue. Red is selected twice with
    // others in between, and its later face must join the chunk it already has.
    mesh_ptr m =
        model.load(std::string(SQUARE) + "f 1// 2// 3//\n" // before any usemtl
                                         "mtllib a.mtl\n"
                                         "usemtl red\nf 1// 2// 3//\nf 1// 3// 4//\n"
                                         "usemtl nosuch\nf 1// 2// 4//\n" // undefined: no material
                                         "mtllib b.mtl\n"
                                         "usemtl blue\ng side\ns 1\nf 1// 2// 5//\n"
                                         "usemtl red\nf 2// 3// 5//\n");
    ASSERT_EQ(m->num_chunks, 3);

    // The two polygons are the face before any usemtl and the one under nosuch, a name no library
    // defines.
    const mesh_chunk *plain = chunk_with_material(m.get(), nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->num_polys, 2);
    EXPECT_EQ(plain->texture_id, 0);

    const mesh_chunk *red = chunk_with_diffuse_blue(m.get(), 0.f);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->num_polys, 3);
    const material &colors = red->material->colors;
    EXPECT_FLOAT_EQ(colors.ambient[0], .1f);
    EXPECT_FLOAT_EQ(colors.diffuse[0], 1.f);
    EXPECT_FLOAT_EQ(colors.specular[1], .5f);
    EXPECT_FLOAT_EQ(colors.shininess, 40.f);
    EXPECT_STREQ(red->material->texture_name, "red.png");
    EXPECT_EQ(red->texture_id, 0); // textures load in mesh_prepare
    // Faces keep file order within their chunk.
    EXPECT_FLOAT_EQ(red->vertices[red->polys[2].index[0]].position.x, 1.f);

    // Blue is .5 in the second library and 1 in the first, so finding .5 shows which definition
    // the chunk took.
    const mesh_chunk *blue = chunk_with_diffuse_blue(m.get(), .5f);
    ASSERT_NE(blue, nullptr);
    EXPECT_EQ(blue->num_polys, 1);
    EXPECT_EQ(blue->material->texture_name, nullptr);
}

TEST(MeshLoad, LongLinesAreReadWhole) {
    // A twenty-corner face written with padded numbers runs past 255 characters,
    // and so does a comment that holds a face statement further along.
    std::string face = "f";
    // Each corner takes 21 characters, so the line has 421. The positions repeat after eight,
    // which is why twenty corners make eight vertices, and the leading zeros must not change the
    // numbers.
    for (int k = 1; k <= 20; k++)
        face += " 0000000000" + std::to_string((k - 1) % 8 + 1) + "/0000001/";
    // The face text starts after 256 characters. A reader that treated the rest of a long line as
    // a line of its own could take it for a second face, and num_polys would no longer be 1.
    const std::string comment = "# " + std::string(254, '-') + "f 1// 2// 3//";
    ASSERT_GT(face.size(), 255u);
    mesh_ptr m = load_obj(numbered_elements() + comment + "\r\n" + face + "\r\n");
    ASSERT_EQ(m->num_chunks, 1);
    EXPECT_EQ(m->chunks[0].num_polys, 1);
    EXPECT_EQ(m->chunks[0].polys[0].num_vertices, 20);
    EXPECT_EQ(m->chunks[0].num_vertices, 8);
}

TEST(MeshPrepare, TriangulatesFacesAsFansAndFlipsV) {
    // Each face becomes triangles that share its first corner: five corners give (0,1,2), (0,2,3)
    // and (0,3,4). In the last case the second face starts at vertex 2, so its fan turns round 2
    // and not round 0.
    struct {
        const char *faces;
        std::vector<int> indices;
    } cases[] = {
        {"f 1/1/ 2/1/ 3/2/\n", {0, 1, 2}},
        {"f 1/1/ 2/1/ 3/2/ 4/2/\n", {0, 1, 2, 0, 2, 3}},
        {"f 1/1/ 2/1/ 3/2/ 4/2/ 5/2/\n", {0, 1, 2, 0, 2, 3, 0, 3, 4}},
        {"f 1/1/ 2/1/ 3/2/\nf 3/2/ 4/2/ 5/2/ 1/1/\n", {0, 1, 2, 2, 3, 4, 2, 4, 0}},
    };
    for (const auto &c : cases) {
        mesh_ptr m = load_obj(std::string(SQUARE) + "vt 0.5 0.25\nvt 0 1\n" + c.faces, true);
        const mesh_chunk &chunk = m->chunks[0];
        EXPECT_EQ(indices_of(chunk), c.indices) << c.faces;
        // The loaded vertices keep v as in the file; the flip is made in the drawing copy alone.
        for (int i = 0; i < chunk.num_vertices; i++) {
            EXPECT_FLOAT_EQ(chunk.gl_vertex_array[i].v, 1.f - chunk.vertices[i].v) << c.faces;
            EXPECT_FLOAT_EQ(chunk.gl_vertex_array[i].u, chunk.vertices[i].u) << c.faces;
        }
        // The first corner uses the coordinate 0.5 0.25, so the copy holds 1 - 0.25.
        EXPECT_FLOAT_EQ(chunk.gl_vertex_array[0].v, .75f);
        EXPECT_EQ(chunk.texture_id, 0);
    }
}

TEST(MeshPrepare, ComputesSmoothNormalsWhenTheFileHasNone) {
    // Two faces meet at a right angle along the edge from corner 1 to corner 4.
    mesh_ptr m = load_obj(std::string(SQUARE) + "f 1// 2// 4//\nf 1// 4// 5//\n");
    mat4 shift;
    mat4_translation(&shift, 5, 0, 0); // normals come from the transformed positions
    mesh_transform(m.get(), &shift);
    // The transform has to come first, because preparing takes the drawing copy from the positions
    // as they are then: its first vertex is at x = 5.
    mesh_prepare(m.get());
    const mesh_chunk &chunk = m->chunks[0];
    ASSERT_EQ(chunk.num_vertices, 4);
    expect_vec3(chunk.polys[0].normal, 0, 0, 1, "face 1");
    expect_vec3(chunk.polys[1].normal, 1, 0, 0, "face 2");
    // A shared corner adds up the normals of its faces, (0, 0, 1) + (1, 0, 0) = (1, 0, 1), and is
    // scaled to unit length, which gives sqrt(.5) on both axes.
    const float half = std::sqrt(.5f);
    expect_vec3(chunk.vertices[0].normal, half, 0, half, "shared corner 1");
    expect_vec3(chunk.vertices[1].normal, 0, 0, 1, "corner 2");
    expect_vec3(chunk.vertices[2].normal, half, 0, half, "shared corner 4");
    expect_vec3(chunk.vertices[3].normal, 1, 0, 0, "corner 5");
    expect_vec3(chunk.gl_vertex_array[0].normal, half, 0, half, "drawing copy");
    expect_vec3(chunk.gl_vertex_array[0].position, 5, 0, 0, "drawing copy");
}

TEST(MeshPrepare, ComputedNormalsAddToWhatACornerAlreadyHolds) {
    // The first corner has no normal, so the chunk's normals are computed; the
    // third corner brings (1, 0, 0) from the file, and the face's (0, 0, 1) adds to it.
    mesh_ptr m = load_obj(std::string(SQUARE) + "vn 1 0 0\nf 1// 2// 3//1\n", true);
    const mesh_chunk &chunk = m->chunks[0];
    ASSERT_EQ(chunk.num_vertices, 3);
    // The sum (1, 0, 1) has length sqrt(2), so each part becomes sqrt(.5) once scaled.
    const float half = std::sqrt(.5f);
    expect_vec3(chunk.vertices[0].normal, 0, 0, 1, "corner without a file normal");
    expect_vec3(chunk.vertices[2].normal, half, 0, half, "corner with a file normal");
}

TEST(MeshPrepare, FileNormalsSurviveTheTransform) {
    // The file's normal disagrees with the face on purpose: it must be kept, not recomputed.
    mesh_ptr m = load_obj(std::string(SQUARE) + "vn 1 0 0\nf 1//1 2//1 4//1\n");
    mat4 rotate, scale, move, m4;
    mat4_rotation_z(&rotate, static_cast<float>(M_PI / 2));
    mat4_scale_uniform(&scale, 2.f);
    mat4_translation(&move, 1, 2, 3);
    // The factor on the right acts first: rotate, then scale, then move. Corner 2 goes from (1, 0,
    // 0) to (0, 1, 0), then (0, 2, 0), then (1, 4, 3). The normal follows the rotation alone and
    // stays one unit long.
    mat4_mul(&m4, &scale, &rotate);
    // The output is also the second factor here, so this relies on mat4_mul allowing the two to be
    // the same matrix.
    mat4_mul(&m4, &move, &m4);
    mesh_transform(m.get(), &m4);
    mesh_prepare(m.get());
    const mesh_chunk &chunk = m->chunks[0];
    expect_vec3(chunk.vertices[1].position, 1, 4, 3, "corner 2");
    for (int i = 0; i < chunk.num_vertices; i++)
        expect_vec3(chunk.gl_vertex_array[i].normal, 0, 1, 0, "rotated, unit length");
    // All corners brought a normal from the file, so nothing was computed and the face's own
    // normal is still zero.
    expect_vec3(chunk.polys[0].normal, 0, 0, 0, "no face normal computed");
}

TEST(MeshPrepare, RunsOnlyOnce) {
    mesh_ptr m = load_obj(std::string(SQUARE) + "f 1// 2// 3//\n", true);
    // A second call stops on the check that no drawing copy exists yet, so a mesh must have its
    // transforms applied before its one call to mesh_prepare.
    EXPECT_EQ(fatal_message_of([&] { mesh_prepare(m.get()); }), "chunk->gl_vertex_array == NULL");
}

namespace {

// Shader programs from the game's data, and light 0 reduced to a white
// ambient term, so a drawn pixel shows the material's ambient colour.
struct draw_setup {
    // The order matters: the window supplies the GL context that the later calls need, and the
    // shader context is made before the programs load. They are read from within data/ because
    // their paths are relative.
    draw_setup() {
        gl_test_window();
        shader_context_create();
        in_directory(source_path("data"), [] { shader_programs_load(); });
        const GLfloat one[4] = {1, 1, 1, 1}, zero[4] = {0, 0, 0, 1};
        glLightfv(GL_LIGHT0, GL_AMBIENT, one);
        glLightfv(GL_LIGHT0, GL_DIFFUSE, zero);
        glLightfv(GL_LIGHT0, GL_SPECULAR, zero);
        // With both matrices at identity, positions from -1 to 1 span the window directly.
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glClearColor(0, 0, 0, 1);
    }
    // The tests declare their draw_setup first, so it is destroyed last, after the meshes drawn
    // with these programs.
    ~draw_setup() { shader_programs_destroy(); }
};

// A quad over the whole window, file v = 0 along its bottom edge.
const char *const SCREEN_QUAD = "mtllib quad.mtl\n"
                                "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                                "vt 0.5 0\nvt 0.5 1\nvn 0 0 1\n"
                                "usemtl m\nf 1/1/1 2/1/1 3/2/1 4/2/1\n";

int channel(unsigned pixel, int shift) {
    return static_cast<int>((pixel >> shift) & 0xff);
}

// gl_read_pixel has red in bits 16 to 23 and blue in the lowest byte, the reverse of an image's
// pixels. The margin of 2 absorbs rounding in the blend and the framebuffer.
void expect_pixel_near(unsigned pixel, int r, int g, int b, const std::string &what) {
    EXPECT_NEAR(channel(pixel, 16), r, 2) << what;
    EXPECT_NEAR(channel(pixel, 8), g, 2) << what;
    EXPECT_NEAR(channel(pixel, 0), b, 2) << what;
}

} // namespace

TEST(MeshDraw, TexturedChunkSamplesTheImageBottomRowAtFileVZero) {
    draw_setup setup;
    model_dir model;
    image *rows = image_new(1, 2);
    rows->bits[0] = 0xff0000ffu; // top row red
    rows->bits[1] = 0xff00ff00u; // bottom row green
    write_image_png(model.dir.file("rows.png"), rows);
    image_free(rows);
    model.add("quad.mtl", "newmtl m\nKa 1 1 1\nmap_Kd rows.png\n");
    // File v = 0 becomes 1 in the drawing copy. GL puts the first row of an uploaded picture at v
    // = 0, so 1 is its bottom row, and green must appear low in the window.
    mesh_ptr m = model.load(SCREEN_QUAD, true);
    ASSERT_NE(m->chunks[0].texture_id, 0);

    glClear(GL_COLOR_BUFFER_BIT);
    mesh_draw_plain(m.get());
    // Pixel rows a quarter and three quarters up sample v = 0.25 and 0.75.
    expect_pixel_near(gl_read_pixel(400, 150), 0, 255, 0, "near file v = 0");
    expect_pixel_near(gl_read_pixel(400, 450), 255, 0, 0, "near file v = 1");
    // Texturing is global GL state and is switched off so that it does not carry over into later
    // tests.
    glDisable(GL_TEXTURE_2D);
}

TEST(MeshDraw, MixColourAndFactorBlendTheLitColour) {
    draw_setup setup;
    model_dir model;
    model.add("quad.mtl", "newmtl m\nKa 0 1 0\n");
    mesh_ptr green = model.load(SCREEN_QUAD, true);
    const vec3 red = {1, 0, 0};
    // A factor of 1 shows the lit colour alone and 0 the mix colour alone; .5 gives half of each,
    // 127.5, or about 128.
    struct {
        float factor;
        int r, g;
    } cases[] = {{1.f, 0, 255}, {0.f, 255, 0}, {.5f, 128, 128}};
    for (const auto &c : cases) {
        glClear(GL_COLOR_BUFFER_BIT);
        mesh_draw(green.get(), &red, c.factor);
        expect_pixel_near(gl_read_pixel(400, 300), c.r, c.g, 0, std::to_string(c.factor));
    }
    // Drawing leaves no program bound and no client array enabled.
    GLint program = -1;
    // The variable starts at -1, so a query that wrote nothing could not pass for "no program
    // bound".
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_EQ(glIsEnabled(GL_VERTEX_ARRAY), GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_NORMAL_ARRAY), GL_FALSE);

    // A chunk without a material has no colour of its own, whatever was drawn before.
    mesh_ptr bare = load_obj("v -1 -1 0\nv 1 -1 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3//1\n", true);
    glClear(GL_COLOR_BUFFER_BIT);
    // The green mesh is drawn first on purpose: its material is then the last one set, and the
    // bare triangle over it must still come out black.
    mesh_draw_plain(green.get());
    mesh_draw_plain(bare.get());
    expect_pixel_near(gl_read_pixel(400, 300), 0, 0, 0, "no material");
    // The triangle narrows to a point at the top centre, so this pixel near the top left corner
    // still shows the green quad and proves that it was drawn.
    expect_pixel_near(gl_read_pixel(20, 580), 0, 255, 0, "outside the triangle");
}
