/*
 * Pins down the order in which the world calls its components, from creation to teardown. The
 * components append to the shared call list, and the tests compare it after running whole frames.
 * Awake and OnEnable come at once on activation, Start waits for a frame, and destruction waits
 * for the end of one. Several tests clear the list midway so that only the calls of interest
 * remain. The last two cover lookup and sibling order in the object tree.
 */
#include "CoreTestSupport.h"

using namespace Engine;
using CoreTest::Calls;
using CoreTest::Probe;

namespace {

using Strings = std::vector<std::string>;

// Spawns a probed object from its own Update, once.
class Spawner : public Component {
public:
    bool spawned = false;

protected:
    void Update() override {
        // Without the flag, each later frame would add another object and the expected call list
        // would not hold.
        if (spawned) return;
        spawned = true;
        // The new object is active, so its probe records Awake and OnEnable inside this very
        // Update.
        GameObject* child = GetWorld().CreateObject("spawned");
        child->AddComponent<Probe>();
    }
};

// Records only the update calls it overrides.
class UpdateOnly : public Component {
protected:
    void Update() override { Calls().push_back(GetGameObject()->Name() + ".Update"); }
};

class LateOnly : public Component {
protected:
    void LateUpdate() override { Calls().push_back(GetGameObject()->Name() + ".LateUpdate"); }
};

class LifecycleTest : public CoreTest::WorldTest {};

TEST_F(LifecycleTest, ActiveObjectRunsAwakeEnableThenStartBeforeFirstUpdate) {
    GameObject* go = world->CreateObject("a");
    go->AddComponent<Probe>();
    EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable"}));
    Frames(2);
    EXPECT_EQ(Calls(),
              (Strings{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedInactiveAwakesAtFirstActivation) {
    GameObject* go = world->CreateObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(Calls().empty());
    go->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"a.Awake", "a.OnEnable"}));
    // Switching off and on before the first frame repeats only OnDisable and OnEnable. Awake is
    // not run again, and Start still comes once, in the frame that follows.
    go->SetActive(false);
    go->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(),
              (Strings{"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, StartWaitsForEveryAwakeOfTheFrame) {
    GameObject* parent = world->CreateObject("p");
    // Both probes are added while the parent is inactive, so one SetActive(true) wakes the two
    // together. Awake and OnEnable run as a pair for each object, parent first, and only then does
    // Start begin.
    parent->SetActive(false);
    parent->AddComponent<Probe>();
    world->CreateObject("c", parent)->AddComponent<Probe>();
    parent->SetActive(true);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable", "p.Start", "c.Start", "p.Update",
                                "c.Update", "p.LateUpdate", "c.LateUpdate"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    world->CreateObject("spawner")->AddComponent<Spawner>();
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"spawned.Awake", "spawned.OnEnable"}));
    // The second frame starts and updates the spawned object. Spawner does nothing this time, so
    // no new Awake appears.
    Frames(1);
    EXPECT_EQ(Calls(),
              (Strings{"spawned.Awake", "spawned.OnEnable", "spawned.Start", "spawned.Update", "spawned.LateUpdate"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredAndTakesChildrenFirst) {
    GameObject* parent = world->CreateObject("p");
    parent->AddComponent<Probe>();
    GameObject* child = world->CreateObject("c", parent);
    child->AddComponent<Probe>();
    // The raw pointers dangle after teardown, while a Ref turns false once its object is gone. The
    // checks below therefore go through these.
    Ref<GameObject> parentRef = parent, childRef = child;
    Frames(1);
    Calls().clear();

    world->Destroy(parent);
    EXPECT_TRUE(parentRef);  // still there until the end of the frame
    EXPECT_TRUE(Calls().empty());
    Frames(1);
    // Destroyed during the previous frame's caller, torn down at the end of this frame.
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    // Only the last four calls are compared, which leaves open what the probes recorded earlier in
    // the frame.
    Strings tail(Calls().end() - 4, Calls().end());
    EXPECT_EQ(tail, (Strings{"c.OnDisable", "c.OnDestroy", "p.OnDisable", "p.OnDestroy"}));
}

TEST_F(LifecycleTest, NeverActivatedObjectIsFreedWithoutCalls) {
    GameObject* go = world->CreateObject("a");
    go->SetActive(false);
    go->AddComponent<Probe>();
    // The probe never had its Awake, so it gets no OnDisable or OnDestroy either.
    world->Destroy(go);
    Frames(1);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    GameObject* go = world->CreateObject("a");
    Probe* probe = go->AddComponent<Probe>();
    Ref<Probe> ref = probe;
    // Destroys the component alone; `go` stays usable after the frame and no longer finds a probe.
    world->Destroy(probe);
    Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    EXPECT_EQ(Calls().back(), "a.OnDestroy");
}

TEST_F(LifecycleTest, DisabledComponentSkipsUpdatesButKeepsItsObject) {
    GameObject* go = world->CreateObject("a");
    Probe* probe = go->AddComponent<Probe>();
    Frames(1);
    Calls().clear();
    // OnDisable is recorded, and the frame after it adds neither Update nor LateUpdate.
    probe->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(Calls(), (Strings{"a.OnDisable"}));
}

// Each pass drops the components that have no call of their own for it; the others keep their
// order through destroys, and one added later comes last.
TEST_F(LifecycleTest, UpdatePassesCallOnlyWhatEachComponentOverrides) {
    world->CreateObject("u")->AddComponent<UpdateOnly>();
    world->CreateObject("l")->AddComponent<LateOnly>();
    Component* gone = world->CreateObject("x")->AddComponent<UpdateOnly>();
    world->CreateObject("b")->AddComponent<Probe>();
    // Two frames run first, so the update passes have already dropped what they do not need when
    // `gone` is destroyed.
    Frames(2);
    Calls().clear();
    world->Destroy(gone);
    // `gone` leaves at the end of this frame, so whatever the frame recorded is cleared before the
    // comparison.
    Frames(1);
    Calls().clear();
    world->CreateObject("n")->AddComponent<LateOnly>();
    Frames(2);
    // All updates come before all late updates. `b` overrides both and is in each group; `n` was
    // added last and comes last in its own. That makes five calls a frame and ten over the two.
    const Strings frame{"u.Update", "b.Update", "l.LateUpdate", "b.LateUpdate", "n.LateUpdate"};
    Strings two = frame;
    two.insert(two.end(), frame.begin(), frame.end());
    EXPECT_EQ(Calls(), two);
}

TEST_F(LifecycleTest, FindWalksDepthFirstIncludingInactive) {
    GameObject* root = world->CreateObject("root");
    GameObject* a = world->CreateObject("a", root);
    GameObject* deep = world->CreateObject("x", a);
    // A second "x", nearer to the root but after `a` in child order. A search level by level would
    // find this one first; depth first finds the one under `a`, even though `a` is inactive.
    world->CreateObject("x", root);
    a->SetActive(false);
    EXPECT_EQ(root->Find("x"), deep);
    EXPECT_EQ(root->FindPath("a/x"), deep);
    EXPECT_EQ(world->FindObject("root/a/x"), deep);
    EXPECT_EQ(deep->Path(), "root/a/x");
}

TEST_F(LifecycleTest, SiblingOrderCanBeChanged) {
    GameObject* root = world->CreateObject("root");
    GameObject* a = world->CreateObject("a", root);
    GameObject* b = world->CreateObject("b", root);
    // The order goes from a, b to b, a, and index 0 then brings `a` back to the front.
    a->SetAsLastSibling();
    EXPECT_EQ(root->Child(0), b);
    EXPECT_EQ(root->Child(1), a);
    a->SetSiblingIndex(0);
    EXPECT_EQ(root->Child(0), a);
}

}  // namespace
