// Frame cost of the engine against the floor of drawing the same triangles directly.
//
//   BM_FrameEngine/N  N sprites in a three-level hierarchy, all running actions, updated and
//                     drawn into the headless 1024x600 software surface
//   BM_FrameDirect/N  the same triangles, vertices precomputed, one SDL_RenderGeometry call
//   BM_UpdateOnly/N   the engine's update alone (actions, scheduler), no drawing
//   BM_FrameEngineTiny/N, BM_FrameDirectTiny/N  the same two frames into a 16x10 surface, where
//                     almost nothing is rasterised: the CPU cost of traversal and geometry
//   BM_DrawOnlyTiny/N the tiny engine frame with the scene standing still: traversal and vertex
//                     writing without the update or any transform to rebuild. EngineTiny minus
//                     UpdateOnly minus this is the rebuilding of the moved transforms.
//   BM_TeardownAnimated/N  removing a layer of N nodes that run actions, and the next update

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gfx/Actions.h"
#include "gfx/Director.h"
#include "gfx/Renderer.h"
#include "gfx/Scene.h"
#include "gfx/Sprite.h"
#include "gfx/Texture.h"
#include "platform/headless/HeadlessHost.h"
#include "render/RenderDevice.h"
#include "render/TextureBacking.h"

using namespace gfx;

namespace {

Texture* makeDieTexture() {
    const int n = 32;
    std::vector<uint8_t> px(n * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint8_t* p = &px[(y * n + x) * 4];
            bool edge = x < 2 || y < 2 || x >= n - 2 || y >= n - 2;
            p[0] = edge ? 40 : 240;
            p[1] = edge ? 40 : 235;
            p[2] = edge ? 40 : 220;
            p[3] = (x + y) % 7 == 0 ? 128 : 255;
        }
    return Texture::createFromPixels(px.data(), n, n, n * 4);
}

// groups x subgroups x sprites = count; every level moves.
std::vector<Sprite*> buildScene(Scene* scene, int count) {
    Texture* tex = makeDieTexture();
    std::vector<Sprite*> sprites;
    const int groups = 10, subgroups = 5;
    int perSub = std::max(1, count / (groups * subgroups));
    for (int g = 0; g < groups; ++g) {
        Node* group = Node::create();
        group->setPosition(100.0f + 90 * g, 300);
        group->runAction(
            act::repeatForever(act::sequence({act::rotateBy(2, 30), act::rotateBy(2, -30)})));
        scene->addChild(group);
        for (int s = 0; s < subgroups; ++s) {
            Node* sub = Node::create();
            sub->setPosition(0, -200.0f + 100 * s);
            sub->setScale(0.9f, 1.1f);
            sub->runAction(act::repeatForever(
                act::sequence({act::scaleTo(1, 1.1f, 0.9f), act::scaleTo(1, 0.9f, 1.1f)})));
            group->addChild(sub);
            for (int i = 0; i < perSub; ++i) {
                Sprite* sp = Sprite::createWithTexture(tex);
                sp->setPosition(float(i % 5) * 12 - 24, float(i / 5) * 12 - 6);
                sp->setRotation(float(i * 17 % 360));
                sp->runAction(act::repeatForever(act::rotateBy(1, 90)));
                sp->runAction(act::repeatForever(
                    act::sequence({act::fadeTo(0.5f, 120), act::fadeTo(0.5f, 255)})));
                sub->addChild(sp);
                sprites.push_back(sp);
            }
        }
    }
    return sprites;
}

void frameEngine(benchmark::State& state, int w, int h) {
    HeadlessHost host(w, h);
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    buildScene(scene, int(state.range(0)));
    Director& d = Director::instance();
    for (auto _ : state) d.runFrame(1.0f / 60, &host.renderer());
    state.counters["drawCalls"] = host.renderer().drawCalls();
}

void frameDirect(benchmark::State& state, int w, int h) {
    HeadlessHost host(w, h);
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    std::vector<Sprite*> sprites = buildScene(scene, int(state.range(0)));
    host.step(0.5f);  // some motion, then freeze the geometry
    SDL_Renderer* dev = host.renderer().device().sdl;
    SDL_Texture* tex = Texture::Backing::deviceTexture(*sprites[0]->texture(), dev);
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;
    Affine view{w / 1024.0f, 0, 0, -h / 600.0f, 0, float(h)};
    for (Sprite* s : sprites) {
        Affine m = view * s->nodeToWorld();
        float w = s->contentSize().width, h = s->contentSize().height;
        SDL_Color c{255, 255, 255, s->opacity()};
        int base = int(verts.size());
        Vec2 p[4] = {m.apply({0, 0}), m.apply({w, 0}), m.apply({w, h}), m.apply({0, h})};
        float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
        for (int k = 0; k < 4; ++k)
            verts.push_back(SDL_Vertex{{p[k].x, p[k].y}, c, {uv[k][0], uv[k][1]}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(base + k);
    }
    for (auto _ : state) {
        SDL_SetRenderDrawColor(dev, 0, 0, 0, 255);
        SDL_RenderClear(dev);
        SDL_RenderGeometry(dev, tex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
        SDL_RenderFlush(dev);
    }
}

void BM_DrawOnlyTiny(benchmark::State& state) {
    HeadlessHost host(16, 10);
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    buildScene(scene, int(state.range(0)));
    Director& d = Director::instance();
    d.runFrame(1.0f / 60, &host.renderer());
    for (auto _ : state) d.drawScene(host.renderer());
}

void BM_FrameEngine(benchmark::State& state) {
    frameEngine(state, 1024, 600);
}
void BM_FrameDirect(benchmark::State& state) {
    frameDirect(state, 1024, 600);
}
void BM_FrameEngineTiny(benchmark::State& state) {
    frameEngine(state, 16, 10);
}
void BM_FrameDirectTiny(benchmark::State& state) {
    frameDirect(state, 16, 10);
}
BENCHMARK(BM_FrameEngine)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDirect)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameEngineTiny)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameDirectTiny)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawOnlyTiny)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_UpdateOnly(benchmark::State& state) {
    HeadlessHost host;
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    buildScene(scene, int(state.range(0)));
    Director& d = Director::instance();
    for (auto _ : state) d.runFrame(1.0f / 60, nullptr);
}
BENCHMARK(BM_UpdateOnly)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_TeardownAnimated(benchmark::State& state) {
    HeadlessHost host(16, 10);
    Scene* scene = Scene::create();
    Director::instance().runWithScene(scene);
    Director& d = Director::instance();
    for (auto _ : state) {
        state.PauseTiming();
        Node* layer = Node::create();
        scene->addChild(layer);
        for (int i = 0; i < state.range(0); ++i) {
            Node* n = Node::create();
            n->runAction(act::repeatForever(act::rotateBy(1, 30)));
            layer->addChild(n);
        }
        d.runFrame(1.0f / 60, nullptr);
        state.ResumeTiming();
        layer->removeFromParent(true);
        d.runFrame(1.0f / 60, nullptr);
    }
}
BENCHMARK(BM_TeardownAnimated)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
