#pragma once
// A renderer for benchmarks of the draw walk: it draws nothing and counts the triangles it is
// given, so the work that made them cannot be optimised away.

#include "engine/draw/Renderer.h"

class NullRenderer : public Engine::Renderer {
public:
    long triangles = 0;
    // Every sprite gets a stand-in texture, for walks that skip a picture whose texture is missing.
    bool standInTextures = false;

    int Width() const override { return 1920; }
    int Height() const override { return 1080; }
    void BeginFrame(Engine::Color) override {}
    void SetClip(const SDL_Rect*) override {}
    void DrawTriangles(SDL_Texture*, const SDL_Vertex*, int, const int*, int indexCount) override {
        triangles += indexCount / 3;
    }
    SDL_Texture* SpriteTexture(const Engine::Sprite&, Engine::Vec2) override {
        return standInTextures ? reinterpret_cast<SDL_Texture*>(this) : nullptr;
    }
    Engine::TextImage RenderText(const Engine::TextRequest&) override { return {}; }
};
