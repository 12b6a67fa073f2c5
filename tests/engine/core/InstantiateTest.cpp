/*
 * Checks that copying an object tree gives an independent tree, whether the source is a live
 * object or a template loaded by name. References are the delicate part: those pointing into the
 * copied tree must follow the copy, while others keep their target. The last test goes through the
 * type registry's field descriptions, which read and write a component without knowing its class.
 */
#include "CoreTestSupport.h"

#include "engine/core/Log.h"

using namespace Engine;
using CoreTest::Linker;
using CoreTest::Probe;

namespace {

class InstantiateTest : public CoreTest::WorldTest {};

TEST_F(InstantiateTest, CopyRemapsInsideReferencesAndKeepsOutsideOnes) {
    GameObject* outside = world->CreateObject("outside");
    GameObject* root = world->CreateObject("root");
    GameObject* inner = world->CreateObject("inner", root);
    Probe* innerProbe = inner->AddComponent<Probe>();
    innerProbe->label = "x";
    Linker* link = root->AddComponent<Linker>();
    link->target = inner;
    link->probe = innerProbe;
    // One entry inside the copied tree and one outside it, so a single list shows both rules.
    link->list = {inner, outside};
    link->count = 9;

    GameObject* copy = world->Instantiate(*root);
    Linker* copied = copy->GetComponent<Linker>();
    ASSERT_NE(copied, nullptr);
    GameObject* copiedInner = copy->Find("inner");
    ASSERT_NE(copiedInner, nullptr);
    // Without this check, the comparisons below would also pass if the copy shared its child with
    // the original.
    EXPECT_NE(copiedInner, inner);
    EXPECT_EQ(copied->target.Get(), copiedInner);
    EXPECT_EQ(copied->probe.Get(), copiedInner->GetComponent<Probe>());
    EXPECT_EQ(copied->list[0].Get(), copiedInner);
    EXPECT_EQ(copied->list[1].Get(), outside);
    EXPECT_EQ(copied->count, 9);
    EXPECT_EQ(copiedInner->GetComponent<Probe>()->label, "x");
}

TEST_F(InstantiateTest, TemplateLoadsFromJsonWithPathsAndNeverRunsItself) {
    GameObject* proto = world->GetResources().LoadTemplate("CoreLinked");
    ASSERT_NE(proto, nullptr);
    // The loaded template stays inactive, which is why its own probe has recorded nothing.
    EXPECT_FALSE(proto->ActiveInHierarchy());
    EXPECT_TRUE(CoreTest::Calls().empty());

    // No frame is run in this test, so the probes of the two copies get as far as OnEnable and do
    // not reach Start.
    GameObject* a = world->Instantiate("CoreLinked");
    GameObject* b = world->Instantiate("CoreLinked");
    ASSERT_NE(a, nullptr);
    Linker* la = a->GetComponent<Linker>();
    EXPECT_EQ(la->target.Get(), a->FindPath("Body/Hand"));
    EXPECT_EQ(la->probe.Get(), a->FindPath("Body")->GetComponent<Probe>());
    EXPECT_EQ(la->list.size(), 2u);
    EXPECT_EQ(la->list[0].Get(), a);
    EXPECT_EQ(la->count, 5);
    // Each copy points at its own hand, not at one shared through the template.
    EXPECT_NE(b->GetComponent<Linker>()->target.Get(), la->target.Get());
    EXPECT_EQ(a->FindPath("Body")->GetComponent<Probe>()->label, "body");
    EXPECT_FLOAT_EQ(a->FindPath("Body")->LocalPosition().x, 10);
    EXPECT_EQ(CoreTest::Calls().size(), 4u);  // Awake + OnEnable of each copy's probe
}

TEST_F(InstantiateTest, AVariantOverridesObjectsInsideItsTemplateByPath) {
    LogCapture log;
    GameObject* v = world->Instantiate("CoreLinkedVariant");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->GetComponent<Linker>()->count, 7);
    EXPECT_EQ(v->GetComponent<Linker>()->target.Get(), v->FindPath("Body/Hand"));
    EXPECT_EQ(v->FindPath("Body")->GetComponent<Probe>()->label, "variant");
    EXPECT_FLOAT_EQ(v->FindPath("Body")->LocalPosition().x, 30);
    EXPECT_FALSE(v->FindPath("Body/Hand")->ActiveSelf());
    // An override whose path matches no object is logged once, and the rest of the variant still
    // applies.
    EXPECT_EQ(log.Count(LogLevel::Error, "Body/Missing"), 1);
    // Made after the variant, to show that the overrides did not write into the template it is
    // based on.
    GameObject* plain = world->Instantiate("CoreLinked");
    EXPECT_EQ(plain->FindPath("Body")->GetComponent<Probe>()->label, "body");
}

TEST_F(InstantiateTest, MissingTemplateGivesNullAndOneLogLine) {
    LogCapture log;
    EXPECT_EQ(world->Instantiate("NoSuchThing"), nullptr);
    EXPECT_EQ(world->Instantiate("NoSuchThing"), nullptr);
    // Two failed requests for the same name, but a single line in the log.
    EXPECT_EQ(log.Count(LogLevel::Error, "NoSuchThing"), 1);
}

TEST_F(InstantiateTest, FieldsCanBeReadAndSetByName) {
    GameObject* go = world->CreateObject("go");
    Linker* link = go->AddComponent<Linker>();
    const TypeInfo* type = TypeRegistry::Instance().Find("Linker");
    ASSERT_NE(type, nullptr);
    const FieldInfo* count = type->FindField("count");
    ASSERT_NE(count, nullptr);
    // The default is the 3 from the member's initialiser in Linker.
    EXPECT_EQ(count->defaultValue, 3);
    LoadContext ctx;
    count->fromJson(link, 42, ctx);
    EXPECT_EQ(link->count, 42);
    link->target = go;
    // For a reference field, target() gives the object that the reference points to.
    EXPECT_EQ(type->FindField("target")->target(link), go);
    EXPECT_EQ(count->toJson(link, SaveContext{}), 42);
}

}  // namespace
