/*
 * Projects meshes to screen pixels and gathers their triangles into one batch, which goes to the
 * renderer when the texture or clip changes, on Flush, or at destruction. SetObject comes first,
 * because its matrix serves Shows, PixelSize and the DrawMesh without a matrix of its own. Shows
 * leaves its projected vertices for the DrawMesh that follows. Where the renderer snaps to pixels,
 * plain quads take a separate path that reorders their corners and may align them with the
 * texture's size.
 */
#include "engine/draw/DrawContext.h"

#include <algorithm>
#include <cmath>

namespace Engine {

DrawContext::DrawContext(Renderer& r, const ScreenMapping& m) : renderer(r), mapping(m) {
    // Room for 1024 quads, at four vertices and six indices each, before the vectors have to grow.
    vertices.reserve(4096);
    indices.reserve(6144);
}

DrawContext::~DrawContext() { Flush(); }

SDL_Color DrawContext::ToSdl(Color c) {
    // Adding a half before the cast rounds to the nearest byte: 0.5 becomes 127.5 + 0.5 = 128.
    auto byte = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void DrawContext::SetObject(const Mat4& worldMatrix, float alpha) {
    // The cached positions were projected with the previous matrix, so they must not reach the new
    // object's draw.
    shownMesh = nullptr;
    objectMatrix = worldMatrix;
    groupAlpha = alpha;
}

void DrawContext::SetClip(int id, const SDL_Rect* clip) {
    // Only the id is compared, so a different rectangle needs a different id. Id 0 is the starting
    // state, without a clip.
    if (id == clipId) return;
    // Pending triangles were added under the old clip and must be drawn before the renderer's clip
    // changes.
    Flush();
    clipId = id;
    clipped = clip != nullptr;
    if (clip) clipRect = *clip;
    renderer.SetClip(clip);
}

bool DrawContext::Shows(const Mesh& mesh) {
    shownMesh = nullptr;
    if (mesh.vertices.empty()) return false;
    shown.clear();
    Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (const MeshVertex& v : mesh.vertices) {
        Vec2 p = mapping.WorldToScreen(objectMatrix.MultiplyPoint({v.position.x, v.position.y, 0}));
        shown.push_back(p);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Set even when the bounds turn out to lie off screen, since the positions are valid either
    // way.
    shownMesh = &mesh;
    SDL_Rect area = clipped ? clipRect : SDL_Rect{0, 0, renderer.Width(), renderer.Height()};
    // A pixel more each way: filtering at a quad's edge reaches just past it.
    return hi.x + 1 > static_cast<float>(area.x) && lo.x - 1 < static_cast<float>(area.x + area.w) &&
           hi.y + 1 > static_cast<float>(area.y) && lo.y - 1 < static_cast<float>(area.y + area.h);
}

// Sends each axis through the matrix separately and keeps only its length, which drops the
// rotation. A width of 100 under a scale of 2, at 1.5 pixels per unit, gives 300.
Vec2 DrawContext::PixelSize(Vec2 localSize) const {
    float ppu = mapping.PixelsPerWorldUnit();
    return {objectMatrix.MultiplyVector({localSize.x, 0, 0}).Length() * ppu,
            objectMatrix.MultiplyVector({0, localSize.y, 0}).Length() * ppu};
}

void DrawContext::Use(SDL_Texture* texture) {
    if (texture != batchTexture) {
        // Flush draws with batchTexture, so it has to run before the new texture replaces it.
        Flush();
        batchTexture = texture;
    }
}

void DrawContext::DrawMesh(const Mesh& mesh, SDL_Texture* texture, Color color) {
    // Positions from Shows count only for the same mesh with the same vertex count, and serve one
    // draw; a second DrawMesh projects again.
    bool known = &mesh == shownMesh && shown.size() == mesh.vertices.size();
    shownMesh = nullptr;
    DrawMeshAt(mesh, objectMatrix, known ? shown.data() : nullptr, texture, color);
}

void DrawContext::DrawMesh(const Mesh& mesh, const Mat4& localToWorld, SDL_Texture* texture, Color color) {
    DrawMeshAt(mesh, localToWorld, nullptr, texture, color);
}

void DrawContext::DrawMeshAt(const Mesh& mesh, const Mat4& localToWorld, const Vec2* screen, SDL_Texture* texture,
                             Color color) {
    // Leaving before Use keeps an invisible mesh from breaking the current batch.
    if (mesh.Empty() || color.a <= 0) return;
    static const int quadIndices[6] = {0, 1, 2, 0, 2, 3};
    // Only the index pattern that Mesh::AddQuad produces qualifies; four vertices joined in
    // another way are drawn as ordinary triangles.
    if (renderer.SnapsToPixels() && mesh.vertices.size() == 4 &&
        std::equal(mesh.indices.begin(), mesh.indices.end(), quadIndices, quadIndices + 6)) {
        DrawSoftwareQuad(mesh, localToWorld, screen, texture, color);
        return;
    }
    Use(texture);
    SDL_Color c = ToSdl(color);
    // Taken after Use, which may have emptied the batch. Mesh indices count from the mesh's own
    // first vertex, so with 8 vertices pending, index 2 becomes 10.
    int base = static_cast<int>(vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const MeshVertex& v = mesh.vertices[i];
        Vec2 p =
            screen ? screen[i] : mapping.WorldToScreen(localToWorld.MultiplyPoint({v.position.x, v.position.y, 0}));
        vertices.push_back({{p.x, p.y}, c, {v.uv.x, v.uv.y}});
    }
    for (int i : mesh.indices) indices.push_back(base + i);
}

void DrawContext::DrawSoftwareQuad(const Mesh& mesh, const Mat4& localToWorld, const Vec2* screen, SDL_Texture* texture,
                                   Color color) {
    SDL_Color c = ToSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const MeshVertex& mv = mesh.vertices[static_cast<size_t>(i)];
        Vec2 p =
            screen ? screen[i] : mapping.WorldToScreen(localToWorld.MultiplyPoint({mv.position.x, mv.position.y, 0}));
        v[i] = {{p.x, p.y}, c, {mv.uv.x, mv.uv.y}};
    }
    // From the top-left corner, clockwise on screen: the order in which SDL's software renderer
    // recognises a plain copy. Any start and direction cover the same quad; other renderers keep
    // the mesh's own order.
    int start = 0;
    // The top-left corner has the smallest x + y. For corners (10,30), (50,30), (50,10), (10,10)
    // the sums are 40, 80, 60, 20, so start is 3.
    for (int i = 1; i < 4; ++i)
        if (v[i].position.x + v[i].position.y < v[start].position.x + v[start].position.y) start = i;
    auto at = [&](int i) { return v[i].position; };
    // The cross product of the first two edges tells the direction, with y growing downwards. The
    // corners above give 40 * -20 = -800, anticlockwise on screen, so step 3 walks backwards
    // modulo 4: 3, 2, 1, 0.
    float turn = (at(1).x - at(0).x) * (at(2).y - at(1).y) - (at(1).y - at(0).y) * (at(2).x - at(1).x);
    int step = turn < 0 ? 3 : 1;
    SDL_Vertex* out = AddScreenQuad(texture);
    for (int k = 0; k < 4; ++k) out[k] = v[(start + step * k) % 4];
    if (texture) SnapToTexture(out, texture);
}

// Moves a quad that is nearly the texture's size onto whole pixels at exactly that size. A 100 x
// 40 texture on a quad at (10.4, 20.6) measuring 99.3 x 40.2 ends up covering (10, 21) to (110,
// 61). Rotated quads, and those more than 1.5 pixels off in either direction, keep their
// positions.
void DrawContext::SnapToTexture(SDL_Vertex* q, SDL_Texture* texture) {
    // q is top-left, top-right, bottom-right, bottom-left when the quad is screen-aligned.
    const float eps = 0.01f;
    bool aligned =
        std::fabs(q[0].position.y - q[1].position.y) < eps && std::fabs(q[0].position.x - q[3].position.x) < eps &&
        std::fabs(q[1].position.x - q[2].position.x) < eps && std::fabs(q[3].position.y - q[2].position.y) < eps;
    if (!aligned) return;
    int w = 0, h = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
    float dw = q[1].position.x - q[0].position.x, dh = q[3].position.y - q[0].position.y;
    if (std::fabs(dw - static_cast<float>(w)) > 1.5f || std::fabs(dh - static_cast<float>(h)) > 1.5f) return;
    float x = std::round(q[0].position.x), y = std::round(q[0].position.y);
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    q[0].position = {x, y};
    q[1].position = {x + fw, y};
    q[2].position = {x + fw, y + fh};
    q[3].position = {x, y + fh};
}

// The indices are queued before the corners are filled in. The returned pointer goes into the
// vertex vector, so a later addition or Flush can invalidate it.
SDL_Vertex* DrawContext::AddScreenQuad(SDL_Texture* texture) {
    Use(texture);
    int base = static_cast<int>(vertices.size());
    vertices.resize(vertices.size() + 4);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return &vertices[static_cast<size_t>(base)];
}

void DrawContext::Flush() {
    if (!indices.empty())
        renderer.DrawTriangles(batchTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
    // Clearing keeps the vectors' capacity for the next batch, and batchTexture stays as it is.
    vertices.clear();
    indices.clear();
}

}  // namespace Engine
