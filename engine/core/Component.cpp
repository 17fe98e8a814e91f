/*
 * Copies the cloner but leaves the owner and lifecycle flags at their defaults, so a clone wakes
 * afresh.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"

Component::Component(const Component& other) : Object(other), cloner(other.cloner) {}

Transform* Component::transform() const { return owner ? owner->transform() : nullptr; }

const std::string& Component::tag() const { return owner->tag; }

bool Component::CompareTag(const std::string& t) const { return owner && owner->tag == t; }
