#pragma once
// What a Graphic draws into while the canvases are drawn: the current object's world matrix and
// canvas-group alpha, the screen mapping, textures for sprites and texts, and triangles that are
// batched by texture and clip and handed to the Renderer.

#include <SDL.h>

#include <vector>

#include "engine/core/Math.h"
#include "engine/draw/Mesh.h"
#include "engine/draw/Renderer.h"
#include "engine/draw/ScreenMapping.h"

namespace Engine {

class Sprite;

class DrawContext {
public:
    // Both must outlive the context. Pending triangles are drawn by Flush() or the destructor.
    DrawContext(Renderer& renderer, const ScreenMapping& mapping);
    ~DrawContext();
    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    const ScreenMapping& Mapping() const { return mapping; }
    Renderer& GetRenderer() { return renderer; }

    // Set by the canvas walk before each graphic draws.
    void SetObject(const Mat4& worldMatrix, float groupAlpha);
    // Clip rectangle in screen pixels (null: none); `clipId` tells clip states apart cheaply.
    void SetClip(int clipId, const SDL_Rect* clip);
    const Mat4& ObjectMatrix() const { return objectMatrix; }
    // The product of the enclosing canvas groups' alpha.
    float GroupAlpha() const { return groupAlpha; }

    // Whether any of `mesh` (in the current object's local space) can land on the screen, inside
    // the clip (its screen-aligned bounds through the object's matrix, a pixel wider). A graphic
    // whose mesh does not show skips its draw and asks for no texture, so that a picture scrolled
    // out of sight (the far tiles of a wide room) holds none. The screen positions worked out here
    // serve the next DrawMesh(mesh, texture, color) of the same mesh on the same object, which must
    // not change in between.
    bool Shows(const Mesh& mesh);
    // Screen pixels covered by a local extent of the current object, through its scale (the same
    // whatever its rotation, so that a turning picture keeps its texture).
    Vec2 PixelSize(Vec2 localSize) const;
    SDL_Texture* SpriteTexture(const Sprite& sprite, Vec2 pixelSize) {
        return renderer.SpriteTexture(sprite, pixelSize);
    }
    TextImage RenderText(const TextRequest& request) { return renderer.RenderText(request); }
    SheetImage SpriteSheet(const SheetRequest& request) { return renderer.SpriteSheet(request); }

    // A mesh in the current object's local space, through its world matrix, tinted by `color`.
    void DrawMesh(const Mesh& mesh, SDL_Texture* texture, Color color);
    void DrawMesh(const Mesh& mesh, const Mat4& localToWorld, SDL_Texture* texture, Color color);
    // Four vertices of a quad in screen pixels (corners in order), to be filled by the caller
    // before the next call on this context.
    SDL_Vertex* AddScreenQuad(SDL_Texture* texture);
    void Flush();

    static SDL_Color ToSdl(Color c);

private:
    void Use(SDL_Texture* texture);
    // `screen`: the vertices' screen positions when known already (null: worked out here).
    void DrawMeshAt(const Mesh& mesh, const Mat4& localToWorld, const Vec2* screen, SDL_Texture* texture, Color color);
    void DrawSoftwareQuad(const Mesh& mesh, const Mat4& localToWorld, const Vec2* screen, SDL_Texture* texture,
                          Color color);
    void SnapToTexture(SDL_Vertex* quad, SDL_Texture* texture);

    Renderer& renderer;
    ScreenMapping mapping;
    Mat4 objectMatrix;
    float groupAlpha = 1;
    int clipId = 0;
    bool clipped = false;
    SDL_Rect clipRect{0, 0, 0, 0};
    // The mesh Shows() last looked at on this object, and its vertices on screen.
    const Mesh* shownMesh = nullptr;
    std::vector<Vec2> shown;
    SDL_Texture* batchTexture = nullptr;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

}  // namespace Engine
