// Instantiate deep-copies a template and remaps the Refs that point inside it.
#include <functional>

#include "EngineTestWorld.h"

namespace {

// Holds Refs in each shape that cloning has to follow: to itself, to a child object, to a child's
// component, to something outside, and in a vector.
class Holder : public Behaviour {
public:
    int value = 0;
    Ref<Holder> self;
    Ref<GameObject> child;
    Ref<Transform> childTransform;
    Ref<GameObject> outside;
    std::vector<Ref<Holder>> group;
    // Refs held in other shapes: inside a struct, captured by a stored handler.
    struct Pair {
        Ref<GameObject> first;
        int weight = 0;
    } pair;
    // A handler that captures a Ref hides it inside the std::function, where it cannot be reached
    // as a named member. The default captures nothing and returns null.
    std::function<GameObject*()> childOf = [] { return nullptr; };
};

// Its copy constructor makes and drops Refs of its own along the way.
class Rebuilder : public Behaviour {
public:
    Rebuilder() = default;
    // Refs change address here whenever the vector reallocates, and some are gone before the
    // constructor ends. Cloning must therefore remap the Refs that are finally held, not the
    // places where Refs were first constructed.
    Rebuilder(const Rebuilder& other) : Behaviour(other) {
        std::vector<Ref<GameObject>> grown;
        for (const Ref<GameObject>& ref : other.refs) grown.push_back(ref);  // reallocates as it grows
        refs = std::move(grown);
        // Dies at the end of the constructor, so the remapping must not touch it afterwards.
        Ref<GameObject> scratch = other.refs.empty() ? nullptr : other.refs.front();
    }
    std::vector<Ref<GameObject>> refs;
};

// Builds a template "root" with one child "kid", a Holder on each, and one ordinary object
// outside. Only the root's Holder gets its Refs filled in.
class CloneTest : public EngineTestWorld {
public:
    CloneTest() {
        outsider = GameObject::Create("outsider");
        GameObject* root = GameObject::CreateTemplate("root");
        GameObject* kid = GameObject::Create("kid", root->transform());
        kidHolder = kid->AddComponent<Holder>();
        holder = root->AddComponent<Holder>();
        holder->self = holder;
        holder->child = kid;
        holder->childTransform = kid->transform();
        holder->outside = outsider;
        // Root first, kid second; the tests rely on this order when they read group[0] and
        // group[1].
        holder->group = {holder, kidHolder};
    }
    GameObject* outsider;
    Holder* holder;
    Holder* kidHolder;
};

TEST_F(CloneTest, RefsInsideTheTemplatePointIntoTheCopyAndOutsideRefsStay) {
    // Given a component, Instantiate copies the whole object with its children and returns the
    // matching component of the copy.
    Holder* copy = Instantiate(holder);
    ASSERT_NE(copy, holder);
    EXPECT_FALSE(copy->gameObject()->isTemplate());
    EXPECT_TRUE(copy->gameObject()->activeInHierarchy());
    GameObject* copiedKid = copy->transform()->GetChild(0)->gameObject();
    EXPECT_NE(copiedKid, holder->child.get());
    EXPECT_EQ(copy->self.get(), copy);
    EXPECT_EQ(copy->child.get(), copiedKid);
    EXPECT_EQ(copy->childTransform.get(), copiedKid->transform());
    EXPECT_EQ(copy->outside.get(), outsider);
    ASSERT_EQ(copy->group.size(), 2u);
    EXPECT_EQ(copy->group[0].get(), copy);
    EXPECT_EQ(copy->group[1].get(), copiedKid->GetComponent<Holder>());
    // The template itself is untouched.
    EXPECT_EQ(holder->self.get(), holder);
    EXPECT_EQ(holder->child.get(), kidHolder->gameObject());
}

TEST_F(CloneTest, RefsInStructsAndCapturedByHandlersFollowTheCloneToo) {
    holder->pair.first = holder->child;
    // The Ref is captured by value, so copying the handler copies the Ref, and that copy must be
    // redirected to the new child.
    holder->childOf = [kid = holder->child] { return kid.get(); };
    Holder* copy = Instantiate(holder);
    GameObject* copiedKid = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(copy->pair.first.get(), copiedKid);
    EXPECT_EQ(copy->childOf(), copiedKid);
    // The template's own handler must still lead to the template's child.
    EXPECT_EQ(holder->childOf(), holder->child.get());
}

TEST_F(CloneTest, RefsACopyConstructorMovesAroundAreAllFollowed) {
    auto* rebuilder = holder->gameObject()->AddComponent<Rebuilder>();
    // Odd entries point at the child and even ones outside, so remapped and untouched Refs
    // alternate. Twenty of them make the growing vector reallocate repeatedly.
    for (int i = 0; i < 20; ++i) rebuilder->refs.emplace_back(i % 2 ? holder->child.get() : outsider);
    Rebuilder* copy = Instantiate(rebuilder);
    GameObject* copiedKid = copy->transform()->GetChild(0)->gameObject();
    ASSERT_EQ(copy->refs.size(), 20u);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(copy->refs[i].get(), i % 2 ? copiedKid : outsider) << i;
}

TEST_F(CloneTest, ChangingTheTemplateShowsInLaterClonesOnly) {
    holder->value = 1;
    // Cloned before the value and scale change, so it must keep 1 and the unit scale; a clone
    // sharing state with its template would fail here.
    Holder* first = Instantiate(holder);
    holder->value = 2;
    holder->transform()->SetLocalScale({3, 3, 1});
    Holder* second = Instantiate(holder);
    EXPECT_EQ(first->value, 1);
    EXPECT_EQ(second->value, 2);
    EXPECT_EQ(first->transform()->localScale(), Vector3::one());
    EXPECT_EQ(second->transform()->localScale(), (Vector3{3, 3, 1}));
}

TEST_F(CloneTest, PlacedAtPoseUnderParent) {
    Transform* parent = GameObject::Create("parent")->transform();
    parent->SetPosition({10, 0, 0});
    // The position is in world space: under a parent at x = 10 the copy still stands at x = 1,
    // which makes its local x -9.
    Holder* copy = Instantiate(holder, Vector3{1, 2, 0}, Quaternion::Euler(0, 0, 90), parent);
    EXPECT_EQ(copy->transform()->parent(), parent);
    EXPECT_NEAR(copy->transform()->position().x, 1, 1e-5);
    EXPECT_NEAR(copy->transform()->position().y, 2, 1e-5);
    EXPECT_NEAR(copy->transform()->eulerAngles().z, 90, 1e-3);
    EXPECT_EQ(copy->gameObject()->scene(), parent->gameObject()->scene());
}

TEST_F(CloneTest, RefReadsNullAfterDestroyImmediate) {
    Holder* copy = Instantiate(holder);
    // These Refs are taken while the copy is alive; after the destruction, copy itself is dangling
    // and must not be used.
    Ref<GameObject> object = copy->gameObject();
    Ref<Holder> component = copy;
    Ref<GameObject> kid = copy->child;
    Object::DestroyImmediate(copy->gameObject());
    EXPECT_FALSE(object);
    EXPECT_EQ(component.get(), nullptr);
    EXPECT_EQ(kid.get(), nullptr) << "children go with their parent";
    EXPECT_TRUE(holder->IsAlive()) << "the template is not touched";
    RunFrames(1);
    EXPECT_FALSE(object);
}

TEST_F(CloneTest, DestroyedComponentIsNotCloned) {
    // The template's group still has an entry for the destroyed component. In the copy that entry
    // stays in place and reads null.
    Object::DestroyImmediate(kidHolder);
    Holder* copy = Instantiate(holder);
    EXPECT_EQ(copy->transform()->GetChild(0)->gameObject()->GetComponent<Holder>(), nullptr);
    EXPECT_EQ(copy->group[1].get(), nullptr);
}

}  // namespace

// A template made outside any build (at start-up) serves every later scene; one a builder made
// dies with its scene.
TEST_F(CloneTest, TemplateMadeOutsideABuildOutlivesSceneLoads) {
    Ref<GameObject> lasting = holder->gameObject();
    Ref<GameObject> madeInBuild;
    engine->RegisterScene("next", [&](Scene&) { madeInBuild = GameObject::CreateTemplate("scene's own"); });
    engine->LoadScene("next");
    engine->RunFrame();
    // Keeps hold of the first scene's template, because the second load runs the builder again and
    // overwrites madeInBuild.
    Ref<GameObject> firstScenes = madeInBuild;
    ASSERT_TRUE(firstScenes);
    engine->LoadScene("next");
    engine->RunFrame();
    EXPECT_FALSE(firstScenes);
    ASSERT_TRUE(lasting);
    // The lasting template must still be usable, not just alive: its clone has a child of its own,
    // correctly remapped.
    Holder* clone = Instantiate(holder);
    EXPECT_EQ(clone->child->transform()->parent(), clone->transform());
}
