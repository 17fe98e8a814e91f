#include "content/SceneContext.h"

#include "content/PictureFiles.h"

#include <cstdio>
#include <utility>

#include "content/SceneDataLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/platform/AssetArrival.h"
#include "engine/platform/AssetError.h"
#include "engine/platform/Assets.h"
#include "engine/render/DesignFit.h"
#include "engine/render/Graphics.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterInfo.h"

#ifndef KNIFE_SOURCE_DATA_DIR
#define KNIFE_SOURCE_DATA_DIR ""
#endif

namespace {
constexpr float kPixelsPerUnit = 120.0f;

// A denser copy of a small picture costs little and keeps what the screens enlarge sharp (the
// home screen and the shop show knives at twice their size, pressed buttons grow); larger
// pictures (targets, bosses, pieces, the title) are drawn at their world size.
constexpr size_t kSmallPictureBytes = size_t{1} << 20;
// The canvas and the world are laid out for a 1080 x 1920 design: plain (1x) art matches it.
constexpr Vector2 kReferenceSize{1080.0f, 1920.0f};

// The copy of art/<name>.png the screen draws: a small picture's densest copy, a large one's
// least dense copy that still has a pixel for each pixel of the screen (the densest there is on
// a screen denser than every copy).
std::shared_ptr<Sprite> LoadForScreen(const std::string& name) {
    const float screenDensity = DesignFit::Scale(Graphics::FrameSize(), kReferenceSize);
    std::shared_ptr<Sprite> chosen;
    for (const PictureFiles::Candidate& candidate : PictureFiles::Candidates(name)) {  // densest first
        std::error_code error;
        if (!std::filesystem::exists(Assets::Path(candidate.path), error)) continue;
        if (chosen && candidate.density < screenDensity) break;
        chosen = Sprite::Load(candidate.path, {0.5f, 0.5f}, kPixelsPerUnit * candidate.density);
        const auto& texture = *chosen->texture;
        if (static_cast<size_t>(texture.width()) * texture.height() * 4 <= kSmallPictureBytes) break;
    }
    // Names the plainest file in the error when none is there.
    return chosen ? chosen : Sprite::Load(PictureFiles::Candidates(name).back().path, {0.5f, 0.5f}, kPixelsPerUnit);
}
}  // namespace

SceneContext::SceneContext(const std::filesystem::path& sceneDataFile)
    : SceneContext(SceneDataLoader::LoadFile(sceneDataFile.string()), sceneDataFile.string()) {}

SceneContext::SceneContext(SceneData data, std::string source)
    : sceneData(std::move(data)),
      sourceName(std::move(source)),
      pictureFacts(PictureFacts::Load(Assets::Path("art/picture-facts.json"))) {
    LoadEverythingNamed();
    MakeCatalogue();
}

// The data installed beside the assets wins; a build tree has none there and reads the sources.
std::filesystem::path SceneContext::DefaultSceneDataFile() {
    const std::filesystem::path installed = Assets::Root() / "data" / "scene.json";
    std::error_code error;
    if (std::filesystem::exists(installed, error) || std::string(KNIFE_SOURCE_DATA_DIR).empty()) return installed;
    return std::filesystem::path(KNIFE_SOURCE_DATA_DIR) / "scene.json";
}

// A missing picture, clip or measurement is found now, before any scene is built; what is still
// on its way is checked by TakeArrivals when it arrives.
void SceneContext::LoadEverythingNamed() {
    for (const NormalStateConfig& row : sceneData.normalStates) {
        if (PictureArrived(row.NormalSprite)) Picture(row.NormalSprite);
        pictureFacts.MeanColour(row.NormalSprite);
        for (const std::string& piece : row.BrokenPiece_normal)
            if (PictureArrived(piece)) PiecePicture(piece);
    }
    for (const BossStateConfig& row : sceneData.bossStates) {
        if (PictureArrived(row.BossSprite)) Picture(row.BossSprite);
        pictureFacts.MeanColour(row.BossSprite);
    }
    for (const KnifeCatalogueEntry& knife : sceneData.knives)
        if (PictureArrived(knife.picture)) Picture(knife.picture);
    for (const auto& entry : ParticlePresets::Entries()) Picture((sceneData.particles.*entry.preset).picture);
    for (const auto& entry : SoundEntryClips::Entries()) Clip(sceneData.sounds.*entry.clip);
    for (const auto& entry : SceneClips::Entries()) Clip(sceneData.sceneClips.*entry.clip);
}

bool SceneContext::PictureArrived(const std::string& name) const {
    for (const PictureFiles::Candidate& candidate : PictureFiles::Candidates(name))
        if (!AssetArrival::HasArrived(candidate.path)) return false;
    return true;
}

void SceneContext::TakeArrivals() {
    LoadEverythingNamed();
    for (size_t i = 0; i < catalogue.size(); ++i) DressKnifePicture(i);
}

std::shared_ptr<Sprite> SceneContext::Picture(const std::string& name) {
    auto found = pictures.find(name);
    if (found != pictures.end()) return found->second;
    auto sprite = LoadForScreen(name);
    pictures.emplace(name, sprite);
    return sprite;
}

std::shared_ptr<Sprite> SceneContext::PictureWithPivot(const std::string& name, Vector2 pivot) {
    char key[160];
    std::snprintf(key, sizeof key, "%s@%.4f,%.4f", name.c_str(), pivot.x, pivot.y);
    auto found = pivotedPictures.find(key);
    if (found != pivotedPictures.end()) return found->second;
    auto sprite = std::make_shared<Sprite>(*Picture(name));
    sprite->pivot = pivot;
    pivotedPictures.emplace(key, sprite);
    return sprite;
}

std::shared_ptr<Sprite> SceneContext::PiecePicture(const std::string& name) {
    return PictureWithPivot(name, pictureFacts.CoverageCentre(name));
}

Vector2 SceneContext::PieceOffset(const std::string& name) {
    const Vector2 centre = pictureFacts.CoverageCentre(name);
    const Vector2 size = Picture(name)->worldSize();
    return {(centre.x - 0.5f) * size.x, (centre.y - 0.5f) * size.y};
}

std::shared_ptr<AudioClip> SceneContext::Clip(const std::string& name) {
    if (name.empty() || !AssetArrival::HasArrived("sounds/" + name + ".ogg")) return nullptr;
    auto found = clips.find(name);
    if (found != clips.end()) return found->second;
    // A sound is never worth stopping the game for: a damaged one is named once and stays silent.
    std::shared_ptr<AudioClip> clip;
    try {
        clip = AudioClip::Load(Assets::Path("sounds/" + name + ".ogg"));
    } catch (const AssetError& error) {
        Log::Warning(std::string(error.what()) + "; the game goes on without this sound");
    }
    clips.emplace(name, clip);
    return clip;
}

std::map<std::string, std::shared_ptr<Sprite>> SceneContext::StatePictures() {
    std::map<std::string, std::shared_ptr<Sprite>> named;
    for (const NormalStateConfig& row : sceneData.normalStates) {
        if (PictureArrived(row.NormalSprite)) named[row.NormalSprite] = Picture(row.NormalSprite);
        for (const std::string& piece : row.BrokenPiece_normal)
            if (PictureArrived(piece)) named[piece] = PiecePicture(piece);
    }
    for (const BossStateConfig& row : sceneData.bossStates)
        if (PictureArrived(row.BossSprite)) named[row.BossSprite] = Picture(row.BossSprite);
    return named;
}

std::map<std::shared_ptr<Sprite>, Color> SceneContext::StatePictureColours() {
    std::map<std::shared_ptr<Sprite>, Color> colours;
    for (const NormalStateConfig& row : sceneData.normalStates)
        if (PictureArrived(row.NormalSprite))
            colours[Picture(row.NormalSprite)] = pictureFacts.MeanColour(row.NormalSprite);
    for (const BossStateConfig& row : sceneData.bossStates)
        if (PictureArrived(row.BossSprite)) colours[Picture(row.BossSprite)] = pictureFacts.MeanColour(row.BossSprite);
    return colours;
}

// Each entry: the CharacterInfo on a cell, the knife picture on its first child, then the price
// label and the coin icon beside it (named for the game's apple image field). The entries sit under an inactive holder
// that survives scene loads: never woken, updated or drawn, they serve as templates for every scene of the run (the
// engine's own templates die with the scene that is active when they are made).
void SceneContext::MakeCatalogue() {
    GameObject* holder = GameObject::Create("Knife catalogue");
    holder->SetActive(false);
    Object::DontDestroyOnLoad(holder);
    for (const KnifeCatalogueEntry& knife : sceneData.knives) {
        GameObject* entry = GameObject::CreateWith<RectTransform>("Knife " + knife.characterName, holder->transform());
        auto* cell = static_cast<RectTransform*>(entry->transform());
        cell->SetSizeDelta({240, 300});

        GameObject* pictureObject = GameObject::CreateWith<RectTransform>("Picture", cell);
        static_cast<RectTransform*>(pictureObject->transform())->SetAnchorPoint({0.5f, 0.6f}, {80, 220});
        auto* picture = pictureObject->AddComponent<Image>();
        picture->preserveAspect = true;
        picture->raycastTarget = false;

        GameObject* priceObject = GameObject::CreateWith<RectTransform>("Price", cell);
        // Across the cell, so that "Unlocked" (the coin hidden) fits as well as a price does.
        static_cast<RectTransform*>(priceObject->transform())->SetAnchorPoint({0.55f, 0.1f}, {190, 50});
        auto* price = priceObject->AddComponent<Text>();
        price->fontSize = 36;
        price->shrinkToFit = true;
        price->raycastTarget = false;

        GameObject* appleObject = GameObject::CreateWith<RectTransform>("Apple", cell);
        static_cast<RectTransform*>(appleObject->transform())->SetAnchorPoint({0.18f, 0.1f}, {44, 44});
        auto* apple = appleObject->AddComponent<Image>();
        // The wallet's coin: prices and balance read in the same money.
        apple->sprite = Picture("coin");
        apple->raycastTarget = false;

        auto* info = entry->AddComponent<CharacterInfo>();
        info->characterName = knife.characterName;
        info->characterPrice = knife.characterPrice;
        info->isFree = knife.isFree;
        info->txt = price;
        info->appleimage = appleObject;
        catalogue.emplace_back(entry);
        DressKnifePicture(catalogue.size() - 1);
    }
}

// Until a knife's own picture is in, the first knife's (which comes with the game) stands in for
// it where the selected knife is shown (the home screen, the thrown knife), and the shop's cell
// shows none.
void SceneContext::DressKnifePicture(size_t index) {
    const std::string& name = sceneData.knives[index].picture;
    auto* picture = catalogue[index]->transform()->GetChild(0)->gameObject()->GetComponent<Image>();
    const bool arrived = PictureArrived(name);
    picture->sprite = Picture(arrived ? name : sceneData.knives.front().picture);
    picture->SetEnabled(arrived);
}
