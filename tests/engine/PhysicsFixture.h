/*
 * Gives the physics tests an engine with one physics module, plus helpers that create colliders
 * and bodies at a given place. Creating an object simulates nothing: the world moves on when a
 * test calls Step, so the test decides which changes a step gets to see. Trigger begins end up in
 * the list of a TriggerLog on the receiving object, which a test obtains through Heard and
 * compares after stepping.
 */
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

// Writes down every trigger begin its object hears, as "self<-other".
class TriggerLog : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D* other) override {
        entries->push_back(gameObject()->name + "<-" + other->gameObject()->name);
    }
    // Held by shared pointer so that a test can keep its own copy and still read the list after
    // the component has been destroyed.
    std::shared_ptr<std::vector<std::string>> entries = std::make_shared<std::vector<std::string>>();
};

// An engine with a physics module; objects are built directly and the world is stepped by hand.
class PhysicsTest : public ::testing::Test {
public:
    PhysicsTest() { physics = engine.AddModule(std::make_unique<PhysicsModule>()); }

    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) physics->FixedStep(0.02f);
    }

    GameObject* Object(const std::string& name, Vector2 at, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPosition({at.x, at.y, 0});
        return go;
    }
    BoxCollider2D* Box(const std::string& name, Vector2 at, Vector2 size, Transform* parent = nullptr) {
        auto* box = Object(name, at, parent)->AddComponent<BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    CircleCollider2D* Circle(const std::string& name, Vector2 at, float radius, Transform* parent = nullptr) {
        auto* circle = Object(name, at, parent)->AddComponent<CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }
    // A body that stays put unless something pushes it.
    static Rigidbody2D* Body(GameObject* go, RigidbodyType2D type) {
        auto* rb = go->AddComponent<Rigidbody2D>();
        rb->SetBodyType(type);
        rb->SetGravityScale(0);
        return rb;
    }
    // The first call adds the log and later calls find the same one, so nothing heard is lost. The
    // reference points into that component's list; where the object may be destroyed, copy the
    // entries pointer instead.
    static std::vector<std::string>& Heard(GameObject* go) {
        TriggerLog* log = go->GetComponent<TriggerLog>();
        if (!log) log = go->AddComponent<TriggerLog>();
        return *log->entries;
    }

    Engine engine;
    PhysicsModule* physics = nullptr;
};
