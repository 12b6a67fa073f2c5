/*
 * Checks that cached layout results never outlive a change to what they were worked out from. A
 * table of changes is applied to a small tree of rects whose positions and sizes have already been
 * read, and the reads after each change are compared with values worked out by hand. A second test
 * does the same for a copied tree and checks the global layout change counter.
 */
#include <functional>

#include "CoreTestSupport.h"

using namespace Engine;

namespace {

class TransformCache : public CoreTest::WorldTest {};

// A root rect of 1000 x 1000 at the origin; under it a parent of 200 x 100 with a child pinned to
// its top-right corner and a child stretched over it. Each case reads the children first, so
// that what is read after the change has to come from a cache that saw the change.
TEST_F(TransformCache, ReadsAfterAChangeSeeTheChange) {
    struct Case {
        const char* name;
        std::function<void(GameObject* root, GameObject* parent, GameObject* corner)> change;
        Vec2 cornerPosition;  // world
        // The width is in the rect's own units, so scaling or turning the parent leaves it at 200.
        float stretchedWidth;
    };
    const Case cases[] = {
        {"the parent resized",
         [](auto*, GameObject* p, auto*) {
             // The corner sits at half the parent's size from its centre: 400 x 100 gives (200,
             // 50), where it was (100, 50) before.
             p->SetSizeDelta({400, 100});
         },
         {200, 50},
         400},
        {"the parent moved",
         [](auto*, GameObject* p, auto*) {
             // The corner moves along: 100 + 10 = 110.
             p->SetAnchoredPosition({10, 0});
         },
         {110, 50},
         200},
        {"the parent scaled",
         [](auto*, GameObject* p, auto*) {
             // Scale works on the child's offset: (100, 50) times 2 is (200, 100).
             p->SetLocalScale({2, 2, 1});
         },
         {200, 100},
         200},
        {"the parent turned",
         [](auto*, GameObject* p, auto*) {
             // A quarter turn takes (x, y) to (-y, x), so (100, 50) becomes (-50, 100).
             p->SetLocalEulerAngles({0, 0, 90});
         },
         {-50, 100},
         200},
        {"the parent's pivot written through its rect transform",
         [](auto*, GameObject* p, auto*) {
             // This is a plain field write with no setter call, and it still has to reach the
             // cache. With the pivot at the lower left, the whole parent lies up and right of the
             // root's centre, so its top-right corner is at (200, 100).
             p->GetRectTransform()->pivot = {0, 0};
         },
         {200, 100},
         200},
        {"the parent's anchors written through EnsureRect",
         [](auto*, GameObject* p, auto*) {
             // Anchors spread over the root's width add to the size delta: 1000 + 200 = 1200, and
             // half of that is 600.
             RectTransform& r = p->EnsureRect();
             r.anchorMin = {0, 0.5f};
             r.anchorMax = {1, 0.5f};
         },
         {600, 50},
         1200},
        {"the parent sized along its anchors",
         [](auto*, GameObject* p, auto*) { p->SetSizeWithCurrentAnchors(0, 300); },
         {150, 50},
         300},
        {"the root moved",
         [](GameObject* r, auto*, auto*) {
             // Moving the root shifts everything under it: 100 + 5 = 105.
             r->SetPosition({5, 0, 0});
         },
         {105, 50},
         200},
        {"the root resized under a stretched parent",
         [](GameObject* r, GameObject* p, GameObject* c) {
             // With a size delta of 0 the parent is as wide as the root, so it goes from 1000 to
             // 2000 and the corner ends at 1000.
             RectTransform& pr = p->EnsureRect();
             pr.anchorMin = {0, 0.5f};
             pr.anchorMax = {1, 0.5f};
             pr.sizeDelta = {0, 100};
             (void)c->Position();  // read between the two changes
             // The read just before has cached the layout for the 1000 wide root, so this change
             // has to pass through the stretched parent to reach the corner.
             r->SetSizeDelta({2000, 1000});
         },
         {1000, 50},
         2000},
        {"the child moved to another parent",
         [](GameObject* r, auto*, GameObject* c) {
             // The new parent is centred at 300 and is 200 wide, so its right edge is at 400.
             // Passing false to SetParent keeps the child's local values, which pins it to the new
             // corner.
             GameObject* other = r->GetWorld().CreateObject("other", r, true);
             other->SetSizeDelta({200, 100});
             other->SetAnchoredPosition({300, 0});
             c->SetParent(other, false);
         },
         {400, 50},
         200},
    };
    for (const Case& c : cases) {
        GameObject* root = world->CreateObject("root", nullptr, true);
        root->SetSizeDelta({1000, 1000});
        GameObject* parent = world->CreateObject("parent", root, true);
        parent->SetSizeDelta({200, 100});
        GameObject* corner = world->CreateObject("corner", parent, true);
        RectTransform& r = corner->EnsureRect();
        // Both anchors at (1, 1) pin the child to one point, so its size does not depend on the
        // parent's.
        r.anchorMin = r.anchorMax = {1, 1};
        r.sizeDelta = {20, 20};
        GameObject* stretched = world->CreateObject("stretched", parent, true);
        stretched->EnsureRect().anchorMin = {0, 0};
        stretched->EnsureRect().anchorMax = {1, 1};
        // With spread anchors the delta is added to the parent's size, so zero means exactly the
        // same size.
        stretched->SetSizeDelta({0, 0});
        ASSERT_NEAR(corner->Position().x, 100, 1e-3) << c.name;
        ASSERT_NEAR(stretched->Size().x, 200, 1e-3) << c.name;
        c.change(root, parent, corner);
        EXPECT_NEAR(corner->Position().x, c.cornerPosition.x, 1e-3) << c.name;
        EXPECT_NEAR(corner->Position().y, c.cornerPosition.y, 1e-3) << c.name;
        EXPECT_NEAR(corner->WorldMatrix().Translation().x, c.cornerPosition.x, 1e-3) << c.name;
        EXPECT_NEAR(stretched->Size().x, c.stretchedWidth, 1e-3) << c.name;
        world->Destroy(root);
        // A frame is run after the destroy, so the next case does not start beside this tree.
        world->Frame(1.0 / 60);
    }
}

TEST_F(TransformCache, CopyOfAMovedTreeIsPlacedByItsOwnValues) {
    GameObject* parent = world->CreateObject("parent", nullptr, true);
    parent->SetSizeDelta({200, 100});
    GameObject* corner = world->CreateObject("corner", parent, true);
    corner->EnsureRect().anchorMin = corner->EnsureRect().anchorMax = {1, 1};
    (void)corner->Position();
    // The corner was read just before, so the tree being copied has a cached position that the
    // copy must not go on using.
    GameObject* copy = world->Instantiate(*parent);
    copy->SetAnchoredPosition({-300, 0});
    GameObject* copiedCorner = copy->Child(0);
    // The copy's corner is at -300 + 100 = -200, and the original stays at 100.
    EXPECT_NEAR(copiedCorner->Position().x, -200, 1e-3);
    EXPECT_NEAR(corner->Position().x, 100, 1e-3);
    // A layout change counts, a write of the same value does not.
    uint64_t before = GameObject::LayoutChanges();
    copy->SetAnchoredPosition({-300, 0});
    EXPECT_EQ(GameObject::LayoutChanges(), before);
    // One unit of difference is enough to count as a change.
    copy->SetAnchoredPosition({-301, 0});
    EXPECT_GT(GameObject::LayoutChanges(), before);
}

}  // namespace
