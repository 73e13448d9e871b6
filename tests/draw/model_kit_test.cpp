// The model kit: shapes built from a few numbers, patterns drawn by code and
// glTF models read from files, as scenes name them and as the drawer shows them.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/draw/offscreen.h"
#include "platform/render/renderer.h"
#include "tests/draw/draw_support.h"
#include "tests/support/expect_vec.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_world.h"

namespace gemar::testing {
namespace {

// Twice the volume a closed mesh encloses, by the divergence theorem: positive
// when its triangles face outward.
float SignedVolume(const MeshData& m) {
  // Each triangle and the origin span a tetrahedron, and a · (b × c) is six times its signed
  // volume. Where the surface faces away from the origin the term adds, where it faces back the
  // term subtracts, so on a closed mesh the parts outside the shape cancel and the origin may lie
  // anywhere.
  float v = 0;
  for (size_t t = 0; t < m.indices.size(); t += 3)
    v += glm::dot(m.vertices[m.indices[t]].position,
                  glm::cross(m.vertices[m.indices[t + 1]].position, m.vertices[m.indices[t + 2]].position));
  // The sum holds six times the volume, hence the division. The test below looks just at the sign:
  // a mesh wound inside out gives the same size with a minus.
  return v / 6;
}

// Sets kind and size alone. The other fields keep the defaults of Shape, and a test changes those
// it is about on the returned copy.
Shape ShapeOf(ShapeKind kind, Vec3 size) {
  Shape s;
  s.kind = kind;
  s.size = size;
  return s;
}

TEST(ModelKitShapes, FillTheirBoxWithUnitOutwardNormalsAndUvsInRange) {
  Shape blunt = ShapeOf(ShapeKind::Cone, {0.4f, 1.2f, 0.4f});
  blunt.tip = 0.5f;
  // The box is 1 wide and the thickness is the tube's radius as a share of the ring's. A ring
  // radius of 0.4 with a tube of 0.4 × 0.25 = 0.1 reaches 0.5 from the centre, and the tube's 0.2
  // across is the height asked for here. Change one number and the size check needs the others to
  // follow.
  Shape ring = ShapeOf(ShapeKind::Torus, {1, 0.2f, 1});
  ring.thickness = 0.25f;
  Shape lobe = ShapeOf(ShapeKind::Wing, {1.2f, 0.04f, 0.5f});
  lobe.round = 1;  // its tip closes to a point, where no chord gives the surface a way to face
  struct Case {
    Shape shape;
    // Wings and fins grow from their root at x = 0 rather than around the origin, so their centre
    // lies at half the span: 0.6 for a span of 1.2, 0.4 for 0.8.
    Vec3 center;  // of its box
    bool convex;  // every normal points away from the centre
  } cases[] = {
      {ShapeOf(ShapeKind::Ellipsoid, {1, 0.6f, 0.4f}), {0, 0, 0}, true},
      {ShapeOf(ShapeKind::Capsule, {0.3f, 1.2f, 0.5f}), {0, 0, 0}, true},
      {ShapeOf(ShapeKind::Capsule, {1, 0.5f, 1}), {0, 0, 0}, true},  // shorter than wide: an ellipsoid
      {ShapeOf(ShapeKind::Cone, {0.5f, 1, 0.5f}), {0, 0, 0}, true},
      {blunt, {0, 0, 0}, true},
      {ring, {0, 0, 0}, false},
      {ShapeOf(ShapeKind::Wing, {1.2f, 0.04f, 0.5f}), {0.6f, 0, 0}, false},
      {ShapeOf(ShapeKind::Fin, {0.8f, 0.04f, 0.3f}), {0.4f, 0, 0}, false},
      {lobe, {0.6f, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape.Key());
    MeshData m = BuildShape(c.shape);
    ASSERT_FALSE(m.vertices.empty());
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // This stops the test at the first bad index, because SignedVolume below reads the vertices
    // through these indices without a check of its own.
    for (unsigned i : m.indices) ASSERT_LT(i, m.vertices.size());
    Bounds b = m.bounds();
    // A fin stands upright: its size is given as length, thickness and height, but the built mesh
    // has the height along y and the thickness along z. So {0.8, 0.04, 0.3} must fill a box of 0.8
    // × 0.3 × 0.04.
    Vec3 size = c.shape.kind == ShapeKind::Fin ? Vec3(c.shape.size.x, c.shape.size.z, c.shape.size.y) : c.shape.size;
    ExpectVec(size, b.size(), 1e-3f, "size");
    ExpectVec(c.center, b.center, 1e-3f, "centre");
    // LocalBounds has to agree with the mesh that BuildShape makes. A change to how a shape is
    // built needs the same change there, or these two checks fail.
    ExpectVec(b.center, c.shape.LocalBounds().center, 1e-3f, "the renderer's box");
    ExpectVec(b.size(), c.shape.LocalBounds().size(), 1e-3f, "the renderer's box");
    int inward = 0;
    for (const MeshVertex& v : m.vertices) {
      EXPECT_NEAR(glm::length(v.normal), 1, 1e-3);
      EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << v.uv.x << ", " << v.uv.y;
      // In a convex shape around its centre, an outward normal has a non-negative dot product with
      // the way from the centre to the vertex. The small negative margin absorbs rounding.
      // Counting gives one failure per shape instead of one per vertex.
      if (c.convex && glm::dot(v.normal, v.position - c.center) < -1e-4f) ++inward;
    }
    EXPECT_EQ(inward, 0) << "normals pointing into the shape";
    EXPECT_GT(SignedVolume(m), 0) << "triangles facing inward";
  }
  // A torus's normals point away from the ring through the tube's middle.
  MeshData torus = BuildShape(ring);
  // A torus needs its own check because the normals on its inner side point toward the centre. The
  // nearest point of the ring is the vertex flattened to y = 0 and set to length 0.4. For a vertex
  // at (0.3, 0, 0) that is (0.4, 0, 0), so the way out of the tube is -x, into the hole. A vertex
  // on the axis would have no direction to normalise, hence the guard.
  for (const MeshVertex& v : torus.vertices) {
    Vec3 flat{v.position.x, 0, v.position.z};
    Vec3 ringPoint = glm::length(flat) > 0 ? glm::normalize(flat) * 0.4f : flat;  // ring radius: 0.5 / (1 + 0.25)
    ASSERT_GT(glm::dot(v.normal, v.position - ringPoint * Vec3(1, 0, 1)), -1e-4f);
  }
}

TEST(ModelKitShapes, WingSweepsBackAndCurvesUpAndRibbonFollowsItsPoints) {
  Shape wing = ShapeOf(ShapeKind::Wing, {1, 0.02f, 0.4f});
  wing.sweep = 30;
  wing.curve = 0.25f;
  MeshData m = BuildShape(wing);
  // Starts below any real vertex, so the first match replaces it. The search keeps a vertex at the
  // far end of the span (u = 1) and halfway along the chord (v = 0.5). Both are compared exactly,
  // so the mesh must hold a sample with just these coordinates.
  Vec3 tip{-1e9f};
  for (const MeshVertex& v : m.vertices)
    if (v.position.x > tip.x - 1e-6f && v.uv.y == 0.5f && v.uv.x == 1) tip = v.position;
  // With a span of 1 and a sweep of 30 degrees the tip trails by 1 × tan 30° ≈ 0.577, toward -z.
  EXPECT_NEAR(tip.z, -std::tan(glm::radians(30.0f)), 1e-3);  // the tip's mid-chord trails back
  EXPECT_NEAR(tip.y, 0.25f, 0.02f);                            // and lies a quarter of the span up
  Bounds b = m.bounds(), box = wing.LocalBounds();
  // The box is widened by a hair against rounding. Unlike the straight wings above, this swept and
  // curved one need only fit inside its LocalBounds, not fill it. Testing the two extreme corners
  // is enough for boxes along the axes.
  Bounds roomy{box.center, box.extents + Vec3(1e-4f)};
  for (Vec3 corner : {b.min(), b.max()}) EXPECT_TRUE(roomy.Contains(corner));

  Shape ribbon;
  ribbon.kind = ShapeKind::Ribbon;
  ribbon.points = {{0, 0, 0}, {1, 0, 0}, {2, 0.5f, 0}};
  ribbon.width = 0.2f;
  MeshData r = BuildShape(ribbon);
  // Two vertices, one on either edge, for each of the three points is the least a ribbon can have.
  // The lines below read the first and last pair: their midpoint is the end of the path and their
  // distance is the width.
  ASSERT_GE(r.vertices.size(), 6u);
  ExpectVec(Vec3(0, 0, 0), (r.vertices[0].position + r.vertices[1].position) * 0.5f, 1e-4f, "starts at the first point");
  ExpectVec(Vec3(2, 0.5f, 0), (r.vertices[r.vertices.size() - 1].position + r.vertices[r.vertices.size() - 2].position) * 0.5f,
            1e-4f, "ends at the last point");
  EXPECT_NEAR(glm::length(r.vertices[0].position - r.vertices[1].position), 0.2f, 1e-4);
  for (const MeshVertex& v : r.vertices) EXPECT_NEAR(glm::length(v.normal), 1, 1e-3);
  // A single point gives no direction to run along, so the result is an empty mesh rather than an
  // error.
  ribbon.points.resize(1);
  EXPECT_TRUE(BuildShape(ribbon).vertices.empty());
}

// The chord across a wing's outline where its span is `u` (no sweep, no curve);
// -1 when no samples lie there.
float ChordAt(const MeshData& m, float u) {
  // The limits start crossed, so hi stays below lo when no vertex matches. The -1 returned then is
  // far from any chord expected below, which makes a missing sample fail the test instead of
  // passing as a chord of zero.
  float lo = 1e9f, hi = -1e9f;
  for (const MeshVertex& v : m.vertices)
    if (std::abs(v.uv.x - u) < 1e-3f) lo = std::min(lo, v.position.z), hi = std::max(hi, v.position.z);
  return hi >= lo ? hi - lo : -1;
}

TEST(ModelKitShapes, ARoundedWingClosesInALobeFromWhereItsRoundingBegins) {
  Shape wing = ShapeOf(ShapeKind::Wing, {1, 0.02f, 0.4f});
  // A taper of 1 keeps the tip's chord as long as the root's, so the outline is a plain rectangle
  // and a narrowing seen later comes from the rounding alone.
  wing.taper = 1;
  wing.segments = 40;
  MeshData square = BuildShape(wing);
  for (float u : {0.0f, 0.5f, 0.95f, 1.0f}) EXPECT_NEAR(ChordAt(square, u), 0.4f, 1e-3f) << u;
  wing.round = 0.5f;
  MeshData lobe = BuildShape(wing);
  struct Case {
    float u, chord;
  } cases[] = {
      {0, 0.4f}, {0.4375f, 0.4f},  // the root half keeps its square outline
      {0.75f, 0.3464f},            // then a quarter ellipse: 0.4 × √(1 − 0.5²)
      {0.91f, 0.2290f},            // 0.4 × √(1 − 0.82²)
      {1, 0},                      // closing at the tip
  };
  // With round 0.5 the lobe starts at u = 0.5, and the distance into it is t = (u - 0.5) / 0.5:
  // 0.75 gives 0.5 and 0.91 gives 0.82, the values under the roots above. Every u listed must lie
  // within 1e-3 of a sample of this mesh, or ChordAt answers -1.
  for (const Case& c : cases) EXPECT_NEAR(ChordAt(lobe, c.u), c.chord, 2e-3f) << c.u;
  // The vertices at the closed tip matter most here: the chord has no length there, and
  // normalising a zero vector would give a normal that is not a number.
  for (const MeshVertex& v : lobe.vertices) ASSERT_NEAR(glm::length(v.normal), 1, 1e-3) << "at u " << v.uv.x;
}

TEST(ModelKitShapes, StrandsAreTaperedTubesSideBySideAlongTheirRootLine) {
  Shape hair;
  hair.kind = ShapeKind::Strands;
  hair.points = {{0, 0, 0}, {0, -0.5f, 0.1f}, {0, -1, 0}};
  hair.width = 0.04f;
  hair.count = 5;
  hair.spread = {1, 0, 0};
  hair.fan = 0.1f;
  MeshData m = BuildShape(hair);
  ASSERT_FALSE(m.vertices.empty());
  for (unsigned i : m.indices) ASSERT_LT(i, m.vertices.size());
  // Each strand's root ring is the root thickness across, centred on its place
  // along the spread; its tip closes to a point.
  std::vector<Vec3> roots;
  std::vector<float> rootWidth;
  float tipWidth = 0;
  // The loop depends on the vertex layout, seven to a ring with the rings stored one after
  // another. Another number of sides would need this step, the 6 below and the offset of 3 changed
  // together.
  for (size_t k = 0; k < m.vertices.size(); k += 7) {  // a ring is six sides and the seam's repeat
    const MeshVertex& v = m.vertices[k];
    EXPECT_NEAR(glm::length(v.normal), 1, 1e-3);
    Vec3 centre{0};
    // Averages the six distinct corners. Including the seam's repeat would pull the centre toward
    // that corner.
    for (int j = 0; j < 6; ++j) centre += m.vertices[k + j].position / 6.0f;
    // Corners 0 and 3 of a hexagon lie opposite each other, so their distance is the full
    // thickness.
    float across = glm::length(m.vertices[k].position - m.vertices[k + 3].position);
    if (v.uv.x == 0) roots.push_back(centre), rootWidth.push_back(across);
    if (v.uv.x == 1) tipWidth = std::max(tipWidth, across);
  }
  ASSERT_EQ(roots.size(), 5u);
  for (size_t i = 0; i < roots.size(); ++i) {
    // The five roots share the spread of length 1, centred on the first point: -0.5, -0.25, 0,
    // 0.25 and 0.5. They are expected in that order, as the strands are stored.
    ExpectVec(Vec3(-0.5f + 0.25f * static_cast<float>(i), 0, 0), roots[i], 1e-4f, "a root");
    EXPECT_NEAR(rootWidth[i], 0.04f, 1e-4);
  }
  EXPECT_LT(tipWidth, 1e-5f);
  // v tells the strands apart, so stripes along v colour each its own way.
  EXPECT_EQ(m.vertices.front().uv.y, 0);
  EXPECT_EQ(m.vertices.back().uv.y, 1);
  // The same numbers make the same bundle, and its box holds it.
  MeshData again = BuildShape(hair);
  ASSERT_EQ(again.vertices.size(), m.vertices.size());
  for (size_t k = 0; k < m.vertices.size(); ++k) ASSERT_EQ(again.vertices[k].position, m.vertices[k].position);
  Bounds box = hair.LocalBounds();
  EXPECT_TRUE(Bounds(box.center, box.extents + Vec3(1e-4f)).Contains(m.bounds().min()));
  EXPECT_TRUE(Bounds(box.center, box.extents + Vec3(1e-4f)).Contains(m.bounds().max()));
}

// Reads the alpha byte of a pixel as 0 to 1. Rows run from the top with four bytes to a pixel, so
// at size 64 the pixel (20, 10) has its alpha at (10 × 64 + 20) × 4 + 3 = 2643.
float Cover(const std::vector<uint8_t>& rgba, int size, int x, int y) { return rgba[(static_cast<size_t>(y) * size + x) * 4 + 3] / 255.0f; }

TEST(ModelKitPatterns, StripesAlternateAndSpotsFollowTheirSeed) {
  constexpr int kSize = 64;
  Pattern stripes;
  stripes.kind = PatternKind::Stripes;
  stripes.count = 4;
  stripes.colors = {{0, 0, 0, 1}, {1, 0, 0, 1}};
  std::vector<uint8_t> px = DrawPattern(stripes, kSize);
  // Four periods along u: the first half of each is marked, in turn in each colour.
  for (int period = 0; period < 4; ++period) {
    // Four periods over 64 pixels are 16 pixels each, 8 marked and 8 clear. Offsets 4 and 12 fall
    // in the middle of the halves, away from any softened edge.
    int marked = period * 16 + 4, clear = period * 16 + 12;
    EXPECT_GT(Cover(px, kSize, marked, 10), 0.99f) << period;
    EXPECT_LT(Cover(px, kSize, clear, 10), 0.01f) << period;
    EXPECT_EQ(px[(10 * kSize + marked) * 4], period % 2 ? 255 : 0) << "the colours take turns";
  }
  stripes.direction = PatternDirection::V;
  px = DrawPattern(stripes, kSize);
  // Column 10 lies in a clear half of the stripes along u, so full cover here also proves that the
  // direction has changed.
  EXPECT_GT(Cover(px, kSize, 10, kSize - 1 - 4), 0.99f);  // v = 0 is the picture's last row
  EXPECT_LT(Cover(px, kSize, 10, kSize - 1 - 12), 0.01f);

  Pattern spots;
  spots.kind = PatternKind::Spots;
  spots.count = 5;
  spots.seed = 3;
  spots.colors = {{0, 0, 0, 1}};
  std::vector<uint8_t> a = DrawPattern(spots, kSize), b = DrawPattern(spots, kSize);
  EXPECT_EQ(a, b) << "the same seed draws the same spots";
  // Adds up alpha as an area in pixels. Of the 4096 pixels between about 82 and 2458 must be
  // covered, which rules out both an empty sheet and one that is nearly filled.
  float covered = 0;
  for (int i = 0; i < kSize * kSize; ++i) covered += a[i * 4 + 3] / 255.0f;
  EXPECT_GT(covered, 0.02f * kSize * kSize);
  EXPECT_LT(covered, 0.6f * kSize * kSize);
  spots.seed = 4;
  EXPECT_NE(DrawPattern(spots, kSize), a) << "another seed moves them";
  // Notes the first number after seeding with 1, seeds again, draws a pattern and asks once more.
  // If DrawPattern took a number from this generator or reseeded it, the second answer would
  // differ, and a scene's random behaviour would depend on what is drawn.
  Random::InitState(1);
  uint32_t before = Random::NextBits();
  Random::InitState(1);
  DrawPattern(spots, kSize);
  EXPECT_EQ(Random::NextBits(), before) << "drawing leaves the engine's random numbers alone";

  // Every kind draws something, deterministically.
  for (PatternKind kind : {PatternKind::Veins, PatternKind::Scales, PatternKind::Gradient}) {
    Pattern p;
    p.kind = kind;
    p.colors = {{0, 0, 0, 1}, {1, 1, 1, 1}};
    std::vector<uint8_t> once = DrawPattern(p, kSize);
    EXPECT_EQ(once, DrawPattern(p, kSize));
    float sum = 0;
    for (int i = 0; i < kSize * kSize; ++i) sum += once[i * 4 + 3];
    EXPECT_GT(sum, 0) << static_cast<int>(kind);
  }
}

// A scene folder and an assets folder in a temporary place, for files a test writes.
struct Folders {
  TempFolder temp;
  std::string scenes() const { return (temp.path / "scenes").string(); }
  std::string assets() const { return (temp.path / "assets").string(); }
  // The folders must exist before Write is called, since an ofstream does not create missing
  // directories. The build list names the one scene the tests load, so they put their text in
  // scenes/Kit.yaml.
  Folders() {
    std::filesystem::create_directories(temp.path / "scenes");
    std::filesystem::create_directories(temp.path / "assets" / "models");
    Write("scenes/build.yaml", "scenes:\n  - \"Scenes/Kit\"\n");
  }
  // Binary mode keeps the bytes of buffers and .glb files as they are, with no newline
  // translation. The stream is a temporary that closes at the end of the statement, so the file is
  // complete when the next step reads it.
  void Write(const std::string& rel, const std::string& text) const { std::ofstream(temp.path / rel, std::ios::binary) << text; }
  WorldOptions options() const {
    WorldOptions o = RepoOptions();
    o.scenesDir = scenes();
    o.assetsDir = assets();
    return o;
  }
};

// A square 1 × 1 facing -z (toward a camera looking along +z): its positions,
// texture coordinates and indices in one buffer.
std::string SquareBuffer() {
  // The sizes are fixed by the JSON below: 4 × 3 floats are 48 bytes, 4 × 2 floats are 32 and 6
  // short indices are 12, together 92. The buffer views start at 0, 48 and 80, so a change to an
  // array must be carried over there.
  float positions[] = {-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0};
  float uvs[] = {0, 1, 1, 1, 1, 0, 0, 0};
  // The order 0, 2, 1 runs counter-clockwise as seen from -z, which is glTF's front side. Swapping
  // two of them would turn the square away from the camera.
  uint16_t indices[] = {0, 2, 1, 0, 3, 2};
  std::string bin(sizeof positions + sizeof uvs + sizeof indices, '\0');
  std::memcpy(bin.data(), positions, sizeof positions);
  std::memcpy(bin.data() + sizeof positions, uvs, sizeof uvs);
  std::memcpy(bin.data() + sizeof positions + sizeof uvs, indices, sizeof indices);
  return bin;
}

// The square's glTF text, textured with a green picture file beside it; the
// buffer is the file `bufferUri`, or the binary chunk of a .glb when it is empty.
std::string SquareJson(const std::string& extra = "", int indexCount = 6, const std::string& bufferUri = "square.bin") {
  std::string buffer = bufferUri.empty() ? R"({"byteLength": 92})" : R"({"uri": ")" + bufferUri + R"(", "byteLength": 92})";
  // `indexCount` goes into the third accessor, whatever the buffer really holds, which lets a test
  // ask for too many. `extra` is pasted right after that accessor inside the list, so it has to
  // begin with a comma.
  return R"({
  "asset": {"version": "2.0"},
  "scene": 0, "scenes": [{"nodes": [0]}],
  "nodes": [{"mesh": 0, "translation": [0, 0, 0]}],
  "meshes": [{"primitives": [{"attributes": {"POSITION": 0, "TEXCOORD_0": 1}, "indices": 2, "material": 0}]}],
  "materials": [{"pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "baseColorTexture": {"index": 0}}}],
  "textures": [{"source": 0}], "images": [{"uri": "green.png"}],
  "buffers": [)" + buffer + R"(],
  "bufferViews": [{"buffer": 0, "byteOffset": 0, "byteLength": 48}, {"buffer": 0, "byteOffset": 48, "byteLength": 32},
                  {"buffer": 0, "byteOffset": 80, "byteLength": 12}],
  "accessors": [{"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3", "min": [-0.5, -0.5, 0], "max": [0.5, 0.5, 0]},
                {"bufferView": 1, "componentType": 5126, "count": 4, "type": "VEC2"},
                {"bufferView": 2, "componentType": 5123, "count": )" + std::to_string(indexCount) + R"(, "type": "SCALAR"})" + extra + R"(]
})";
}

void WriteGreenPicture(const Folders& f) {
  Picture green{2, 2, std::vector<uint8_t>(16, 0)};
  // Sets the green and alpha bytes of the four pixels; red and blue stay 0 from the vector's fill.
  for (int i = 0; i < 4; ++i) green.rgba[i * 4 + 1] = green.rgba[i * 4 + 3] = 255;
  std::string error;
  ASSERT_TRUE(WritePng((std::filesystem::path(f.assets()) / "models/green.png").string(), green, error)) << error;
}

// `bufferUri` changes only the reference in the JSON. The buffer is still written to square.bin,
// so a test that names another file has to write that file itself.
void WriteSquareModel(const Folders& f, const std::string& extra = "", int indexCount = 6, const std::string& bufferUri = "square.bin") {
  f.Write("assets/models/square.bin", SquareBuffer());
  WriteGreenPicture(f);
  f.Write("assets/models/square.gltf", SquareJson(extra, indexCount, bufferUri));
}

// The same square as one binary file: a header, the JSON chunk and the buffer's chunk.
void WriteSquareGlb(const Folders& f) {
  WriteGreenPicture(f);
  std::string json = SquareJson("", 6, ""), bin = SquareBuffer();
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin += '\0';
  auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
  // The total counts the 12-byte header, two 8-byte chunk headers and both chunks. The lengths are
  // taken after the padding above, as glTF wants chunks that end on multiples of four. The tag of
  // the second chunk is built with an explicit length because its zero byte would otherwise end
  // the string.
  std::string glb = "glTF" + u32(2) + u32(static_cast<uint32_t>(12 + 8 + json.size() + 8 + bin.size())) +
                    u32(static_cast<uint32_t>(json.size())) + "JSON" + json + u32(static_cast<uint32_t>(bin.size())) +
                    std::string("BIN\0", 4) + bin;
  f.Write("assets/models/square.glb", glb);
}

// The scale of 2 makes the unit square reach from -1 to 1 at z = 3. That gives the box of 2 × 2 ×
// 0 expected below, and puts the point at y = 1.5 clear of its upper edge.
const char* kModelScene = R"(objects:
  - name: Main Camera
    tag: MainCamera
    components:
      - {type: Camera, backgroundColor: [0, 0, 0, 1]}
  - name: Square
    position: [0, 0, 3]
    scale: [2, 2, 2]
    components:
      - {type: MeshRenderer, model: models/square.gltf}
)";

TEST(ModelKitModels, AGltfModelLoadsWithItsTextureAndIsDrawn) {
  std::string error;
  if (!OffscreenContext::Shared(error)) FAIL() << error;
  for (const char* file : {"square.gltf", "square.glb"}) {
    SCOPED_TRACE(file);
    Folders f;
    WriteSquareModel(f);
    WriteSquareGlb(f);
    std::string scene = kModelScene;
    // 11 is the length of "square.gltf", so the whole name is swapped and the folder in front of
    // it stays.
    scene.replace(scene.find("square.gltf"), 11, file);
    f.Write("scenes/Kit.yaml", scene);
    TestWorld t(AppRegistry(), f.options());
    ASSERT_TRUE(t.Load("Scenes/Kit"));
    auto* mr = t.world.Find("Square")->GetComponent<MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    ASSERT_NE(mr->model, nullptr);
    ASSERT_EQ(mr->model->parts.size(), 1u);
    EXPECT_EQ(mr->model->parts[0].textureWidth, 2);
    // Its box, through the object's place and scale, is what visibility and picking see.
    ExpectVec(Vec3(0, 0, 3), mr->bounds().center, 1e-4f, "centre");
    ExpectVec(Vec3(2, 2, 0), mr->bounds().size(), 1e-4f, "size");
    t.Step(2);
    // 90 × 160 has the proportions of the app's screen, which AtWorld relies on to turn a world
    // point into a pixel.
    std::optional<Picture> p = DrawOffscreen(t.world, 90, 160, 0, f.assets(), error);
    ASSERT_TRUE(p) << error;
    Rgb middle = AtWorld(t.world, *p, {0, 0, 3});
    EXPECT_TRUE(middle.g > 60 && middle.r < 30 && middle.b < 30) << "the model's green texture: " << middle;
    EXPECT_EQ(AtWorld(t.world, *p, {0, 1.5f, 3}), (Rgb{0, 0, 0})) << "above it";
  }
}

TEST(ModelKitModels, ABadModelIsALoadErrorNamingTheFileAndField) {
  // Each case breaks one thing. Index 9 meets four vertices; 40 indices need 80 bytes where the
  // view has 12. The outside buffer does exist with its full 92 bytes, so the refusal must come
  // from where it lies and not from a missing file.
  struct Case {
    const char* name;
    std::function<void(const Folders&)> write;
    const char* says;
  } cases[] = {
      {"not JSON", [](const Folders& f) { f.Write("assets/models/square.gltf", "{ not json"); }, "square.gltf"},
      {"an index past the last vertex", [](const Folders& f) { WriteSquareModel(f, ""); f.Write("assets/models/square.bin", std::string(80, '\0') + std::string("\x09\0\0\0\0\0\0\0\0\0\0\0", 12)); },
       "meshes[0].primitives[0].indices"},
      {"an accessor past its buffer", [](const Folders& f) { WriteSquareModel(f, "", 40); }, "meshes[0].primitives[0].indices"},
      {"no positions", [](const Folders& f) {
         WriteSquareModel(f, R"(, {"bufferView": 0, "componentType": 5126, "count": 4, "type": "VEC3"})");
         std::string text;
         std::ifstream in(f.temp.path / "assets/models/square.gltf");
         text.assign(std::istreambuf_iterator<char>(in), {});
         // Cuts the 15 characters of the entry including its comma and space, so the text stays
         // valid JSON and the missing attribute is the only fault.
         text.replace(text.find("\"POSITION\": 0, "), 15, "");
         f.Write("assets/models/square.gltf", text);
       }, "attributes.POSITION"},
      {"a buffer outside assets/", [](const Folders& f) { WriteSquareModel(f, "", 6, "../../outside.bin"); f.Write("outside.bin", std::string(92, '\0')); },
       "outside assets/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Folders f;
    f.Write("scenes/Kit.yaml", kModelScene);
    c.write(f);
    std::string error;
    // The loader is asked directly first, for a null result and a message with the model's path.
    // The same folder then goes through a scene load, which must fail as well and pass the message
    // on.
    EXPECT_EQ(LoadModel(f.assets(), "models/square.gltf", error), nullptr);
    EXPECT_NE(error.find("models/square.gltf"), std::string::npos) << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    TestWorld t(AppRegistry(), f.options());
    EXPECT_FALSE(t.Load("Scenes/Kit"));
    bool reported = false;
    for (const std::string& line : t.Logs())
      if (line.find("Kit.yaml") != std::string::npos && line.find(c.says) != std::string::npos) reported = true;
    EXPECT_TRUE(reported) << "the scene's load error names the scene file and the model's fault";
  }
}

TEST(ModelKitScenes, ShapesAndPatternsLoadAndBadKeysAreLoadErrors) {
  Folders f;
  f.Write("scenes/Kit.yaml", R"(objects:
  - name: Body
    components:
      - type: MeshRenderer
        shape: {kind: wing, size: [1, 0.02, 0.5], segments: 12, taper: 0.4, sweep: 20, curve: 0.1}
        material: {color: [1, 0.55, 0.1, 1], pattern: {kind: veins, colors: [[0.05, 0.05, 0.05, 1], [1, 1, 1, 1]], count: 8, seed: 3}}
)");
  {
    // The block ends this world before Kit.yaml is rewritten for the next part.
    TestWorld t(AppRegistry(), f.options());
    ASSERT_TRUE(t.Load("Scenes/Kit"));
    auto* mr = t.world.Find("Body")->GetComponent<MeshRenderer>();
    EXPECT_EQ(mr->shape.kind, ShapeKind::Wing);
    EXPECT_EQ(mr->shape.segments, 12);
    EXPECT_FLOAT_EQ(mr->shape.sweep, 20);
    EXPECT_EQ(mr->material.pattern.kind, PatternKind::Veins);
    EXPECT_EQ(mr->material.pattern.colors.size(), 2u);
    EXPECT_EQ(mr->material.pattern.seed, 3u);
  }
  // A copy that recolours the material (as the catch game's butterflies do)
  // keeps the template's markings: only the keys it names change.
  f.Write("scenes/Kit.yaml", R"(objects:
  - {template: Wing, name: Red, set: {MeshRenderer.material: {color: [1, 0, 0, 1], emission: [0.3, 0, 0, 1]}}}
templates:
  - name: Wing
    components:
      - {type: MeshRenderer, shape: {kind: wing}, material: {color: [1, 0.5, 0, 1], pattern: {kind: veins, count: 7, seed: 3}}}
)");
  {
    TestWorld t(AppRegistry(), f.options());
    ASSERT_TRUE(t.Load("Scenes/Kit"));
    const Material& m = t.world.Find("Red")->GetComponent<MeshRenderer>()->material;
    EXPECT_EQ(Color(1, 0, 0, 1), m.color);
    EXPECT_EQ(Color(0.3f, 0, 0, 1), m.emission);
    EXPECT_EQ(PatternKind::Veins, m.pattern.kind) << "the recolour dropped the pattern";
    EXPECT_EQ(7, m.pattern.count);
  }
  struct Case {
    const char* entry;
    const char* says;
  } cases[] = {
      {"shape: {size: [1, 1, 1]}", "needs its kind"},
      {"shape: {kind: blob}", "blob"},
      {"shape: {kind: ellipsoid, size: [1, 0, 1]}", "size must be above 0"},
      {"shape: {kind: ellipsoid, segmnts: 8}", "segmnts"},
      {"shape: {kind: ribbon, points: [[0, 0, 0]]}", "two points"},
      {"shape: {kind: strands, points: [[0, 0, 0]]}", "two points"},
      {"shape: {kind: strands, points: [[0, 0, 0], [0, 1, 0]], count: 0}", "count must be 1 to 64"},
      {"shape: {kind: wing, round: 1.5}", "round must be 0 to 1"},
      {"shape: {kind: torus, thickness: 0}", "thickness"},
      {"material: {pattern: {kind: stripes, count: 0}}", "count"},
      {"material: {pattern: {kind: plaid}}", "plaid"},
      {"model: models/missing.glb", "missing.glb"},
      {"model: ../scenes/Kit.yaml", "Kit.yaml"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // The entry is spliced into the component on the fourth line of the text, which is why the log
    // must say Kit.yaml:4. Adding a line in front of it would shift that number.
    f.Write("scenes/Kit.yaml", std::string("objects:\n  - name: Body\n    components:\n      - {type: MeshRenderer, ") + c.entry + "}\n");
    // A new world for each entry keeps the logs apart, so a message from an earlier case cannot
    // satisfy a later one.
    TestWorld t(AppRegistry(), f.options());
    EXPECT_FALSE(t.Load("Scenes/Kit"));
    bool reported = false;
    for (const std::string& line : t.Logs())
      if (line.find("Kit.yaml:4") != std::string::npos && line.find(c.says) != std::string::npos) reported = true;
    EXPECT_TRUE(reported) << ::testing::PrintToString(t.Logs());
  }
}

}  // namespace
}  // namespace gemar::testing
