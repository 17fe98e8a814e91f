#include "content/PicturesAhead.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/flow/GameManagerKnife.h"

// Runs after the scene is built and before any Start: the game manager has not prepared the
// stage yet, so the next stage pictures it names are the ones this load opens.
void PicturesAhead::Awake() {
    if (!game) return;
    lastState = game->GameState();
    opening = TexturesNamed(game->NextStatePictures());
    for (const auto& entry : game->statePictures)
        if (std::find(opening.begin(), opening.end(), entry.second->texture) == opening.end())
            entry.second->texture->Release();
}

// The opening stage's pictures first (its pieces are drawn at its break), then the next stage's,
// asked anew each frame: after a boss the game moves on only once the break has begun.
void PicturesAhead::Update() {
    if (!game) return;
    if (game->GameState() != lastState) {
        lastState = game->GameState();
        settled = 0;
    }
    if (++settled <= settleFrames) return;
    std::vector<std::shared_ptr<Texture>> wanted = opening;
    const std::vector<std::string> next = game->NextStatePictures();
    for (auto& texture : TexturesNamed(next)) wanted.push_back(std::move(texture));
    if (!next.empty() && IsBossPicture(next.front()))
        wanted.insert(wanted.end(), bossOpening.begin(), bossOpening.end());
    for (const auto& texture : wanted)
        if (texture->Prepare()) return;
}

std::vector<std::shared_ptr<Texture>> PicturesAhead::TexturesNamed(const std::vector<std::string>& names) const {
    std::vector<std::shared_ptr<Texture>> textures;
    for (const std::string& picture : names) {
        const auto found = game->statePictures.find(picture);
        if (found != game->statePictures.end() && found->second) textures.push_back(found->second->texture);
    }
    return textures;
}

bool PicturesAhead::IsBossPicture(const std::string& picture) const {
    return std::any_of(game->listBossStateConfig.begin(), game->listBossStateConfig.end(),
                       [&](const BossStateConfig& row) { return row.BossSprite == picture; });
}
