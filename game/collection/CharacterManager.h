#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"

struct Sprite;

// The knife catalogue, in display order, and the persisted choice of the knife that is
// thrown. Each entry of `characters` is a template carrying a CharacterInfo and, on its first
// child, an Image whose sprite is the knife's picture. Lives for the whole run; duplicates
// brought by later scene loads remove themselves at once.
class CharacterManager : public Behaviour {
public:
    static CharacterManager* Instance() { return instance.get(); }
    static inline const std::string Selected_Character_Key = "knife_CURRENT_CHARACTER";

    // Set by the scene. The templates must outlive the scene that made them (create them
    // outside a scene build), since the catalogue serves every later scene.
    std::vector<Ref<GameObject>> characters;

    // The stored selection, read at every call. A stored index outside the catalogue (a
    // shrunk catalogue, a damaged store) reads as entry 0; the stored value is left as it is.
    int SelectedIndex();
    // Stores the selection and forces the store to disk.
    void SetSelectedIndex(int index);
    // The picture of entry `index`, or null when there is no such entry or picture.
    std::shared_ptr<Sprite> PictureOf(int index) const;

    void Awake() override;

private:
    static Ref<CharacterManager> instance;
    bool warnedAboutSelection = false;
};
