#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/PictureFacts.h"
#include "content/SceneData.h"
#include "engine/core/Core.h"
#include "engine/math/Vector2.h"

class AudioClip;
struct Sprite;

// What every build of the game's scenes shares for the whole run: the validated scene data,
// the pictures and clips it names (each file loaded once, so a scene reload costs no disk
// reads) and the knife catalogue's entry templates, which must outlive every scene.
// Create it while an Engine exists and outside a scene build.
// Files still on their way (AssetArrival) are checked when they arrive: until then a picture
// of theirs is left out of what the context hands out, so no scene ever shows a missing one.
class SceneContext {
public:
    // Reads and validates the data file (throws SceneDataError), then loads the art and the
    // clips it names that have arrived and the build's measurements of them (throws AssetError
    // naming a missing or damaged file).
    explicit SceneContext(const std::filesystem::path& sceneDataFile);
    SceneContext(SceneData data, std::string sourceName);

    // The scene data file of the source tree when running from a build, else the installed one.
    static std::filesystem::path DefaultSceneDataFile();

    const SceneData& data() const { return sceneData; }

    // A whole-picture sprite of art/<name>.png (or the denser -3x / -2x / -1.5x copy the screen
    // needs, chosen for the frame's size when the context is made), pivot at its centre,
    // 120 px per world unit at 1x.
    std::shared_ptr<Sprite> Picture(const std::string& name);
    // The same picture with its own pivot (0..1, origin bottom-left); one sprite per pivot.
    std::shared_ptr<Sprite> PictureWithPivot(const std::string& name, Vector2 pivot);
    // A broken piece drawn on the whole frame of its target: pivot at the piece's own centre
    // of coverage, so that the piece object can sit where the piece really is.
    std::shared_ptr<Sprite> PiecePicture(const std::string& name);
    // The centre of coverage of a piece picture relative to the picture's centre, world units.
    Vector2 PieceOffset(const std::string& name);
    // Whether every file of the picture has arrived; Picture and its kin need that.
    bool PictureArrived(const std::string& name) const;
    // sounds/<name>.ogg; null for an empty name, and silent (null) while it has not arrived.
    std::shared_ptr<AudioClip> Clip(const std::string& name);
    // Checks what arrived since the last call and gives the catalogue the knife pictures among
    // it; called before each scene build.
    void TakeArrivals();

    // The sprites the level tables name (targets, bosses, pieces) that have arrived, for the
    // game manager.
    std::map<std::string, std::shared_ptr<Sprite>> StatePictures();
    // The mean colour of each target and boss sprite of StatePictures, measured at build time.
    std::map<std::shared_ptr<Sprite>, Color> StatePictureColours();
    // One template per catalogue knife (inactive objects that survive scene loads), made with
    // the context and kept for the engine's life.
    const std::vector<Ref<GameObject>>& CatalogueEntries() const { return catalogue; }

private:
    void LoadEverythingNamed();
    void MakeCatalogue();
    // The catalogue image of the knife at index: its own picture once that is in.
    void DressKnifePicture(size_t index);

    SceneData sceneData;
    std::string sourceName;
    PictureFacts pictureFacts;
    std::map<std::string, std::shared_ptr<Sprite>> pictures;
    std::map<std::string, std::shared_ptr<Sprite>> pivotedPictures;
    std::map<std::string, std::shared_ptr<AudioClip>> clips;
    std::vector<Ref<GameObject>> catalogue;
};
