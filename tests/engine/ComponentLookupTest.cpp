// Finding components by type: through every base class, also a second base that does not start
// where the component starts, and the same answers when asked again.
#include "EngineTestWorld.h"

namespace {

// Not a Behaviour, so it can be found only as an additional base of a component.
class Marked {
public:
    virtual ~Marked() = default;
    int marker = 7;
};

class Plain : public Behaviour {};
// Marked comes second, so its part of the object lies at an offset from the start of the
// component.
class TwoBases : public Behaviour, public Marked {};
class Derived : public TwoBases {};

class ComponentLookupTest : public EngineTestWorld {};

TEST_F(ComponentLookupTest, FindsEachComponentThroughEveryBaseAgainAndAgain) {
    GameObject* go = GameObject::Create("holder");
    Plain* plain = go->AddComponent<Plain>();
    Derived* derived = go->AddComponent<Derived>();
    GameObject* other = GameObject::Create("other");
    TwoBases* twoBases = other->AddComponent<TwoBases>();
    // Later rounds repeat the same questions, so an answer remembered from the first round is
    // checked too.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        EXPECT_EQ(go->GetComponent<Plain>(), plain);
        EXPECT_EQ(go->GetComponent<TwoBases>(), derived);
        EXPECT_EQ(go->GetComponent<Derived>(), derived);
        // The cast moves the pointer to the Marked part. A lookup that returned the component's
        // start address unchanged would fail here.
        EXPECT_EQ(go->GetComponent<Marked>(), static_cast<Marked*>(derived));
        ASSERT_NE(go->GetComponent<Marked>(), nullptr);
        EXPECT_EQ(go->GetComponent<Marked>()->marker, 7);
        EXPECT_EQ(other->GetComponent<Marked>(), static_cast<Marked*>(twoBases));
        EXPECT_EQ(other->GetComponent<Derived>(), nullptr);
        EXPECT_EQ(other->GetComponent<Plain>(), nullptr);
        // Both are returned in the order in which they were added.
        EXPECT_EQ(go->GetComponents<Behaviour>(), (std::vector<Behaviour*>{plain, derived}));
    }
}

TEST_F(ComponentLookupTest, DestroyedComponentIsNotFound) {
    GameObject* go = GameObject::Create("holder");
    TwoBases* first = go->AddComponent<TwoBases>();
    ASSERT_EQ(go->GetComponent<Marked>(), static_cast<Marked*>(first));
    Object::DestroyImmediate(first);
    EXPECT_EQ(go->GetComponent<Marked>(), nullptr);
    // The lookup has just answered null for this object, and adding a new component must change
    // that answer.
    TwoBases* second = go->AddComponent<TwoBases>();
    EXPECT_EQ(go->GetComponent<Marked>(), static_cast<Marked*>(second));
}

}  // namespace
