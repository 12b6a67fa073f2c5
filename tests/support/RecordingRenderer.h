#pragma once
// A Renderer that keeps what it is asked to draw: triangles with their colours and the clip in
// force, one record per batch. It has no textures, so sprites draw as plain triangles.

#include <optional>
#include <vector>

#include "engine/draw/Renderer.h"

namespace DrawTest {

struct DrawnBatch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::optional<SDL_Rect> clip;
};

class RecordingRenderer : public Engine::Renderer {
public:
    RecordingRenderer(int w, int h) : width(w), height(h) {}
    int Width() const override { return width; }
    int Height() const override { return height; }
    void BeginFrame(Engine::Color) override { batches.clear(); }
    void SetClip(const SDL_Rect* c) override {
        if (c) clip = *c;
        else clip.reset();
    }
    void DrawTriangles(SDL_Texture*, const SDL_Vertex* v, int vc, const int* idx, int ic) override {
        batches.push_back({std::vector<SDL_Vertex>(v, v + vc), std::vector<int>(idx, idx + ic), clip});
    }
    SDL_Texture* SpriteTexture(const Engine::Sprite&, Engine::Vec2) override { return nullptr; }
    Engine::TextImage RenderText(const Engine::TextRequest&) override { return {}; }

    // Every vertex drawn, in order.
    std::vector<SDL_Vertex> Vertices() const {
        std::vector<SDL_Vertex> all;
        for (const auto& b : batches) all.insert(all.end(), b.vertices.begin(), b.vertices.end());
        return all;
    }

    std::vector<DrawnBatch> batches;

private:
    int width, height;
    std::optional<SDL_Rect> clip;
};

}  // namespace DrawTest
