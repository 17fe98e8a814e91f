/*
 * Tests how the selected knife is stored and read, and how a single entry is bought, without the
 * shop screen. The fixture supplies one wallet and one catalogue; AddKnife fills the catalogue for
 * the selection tests, while CreateEntry makes entries that stay outside it for the unlock tests.
 * Selections and purchases both end in the preference store, so tests read the running store and,
 * after WaitForSaves, a second store opened on the same folder.
 */
#include "game/collection/CharacterManager.h"

#include <cctype>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterInfo.h"
#include "game/economy/CoinManager.h"
#include "tests/game/FlowTestWorld.h"

using knifeByFernhollow::CoinManager;

namespace {

// The catalogue starts empty, so a test that selects knives has to add them first.
class CharacterManagerTest : public FlowTestWorld {
protected:
    void SetUp() override {
        FlowTestWorld::SetUp();
        wallet = GameObject::Create("Wallet")->AddComponent<CoinManager>();
        catalogue = GameObject::Create("Catalogue")->AddComponent<CharacterManager>();
        // Gives the wallet and the catalogue a frame to start before a test uses them.
        RunFrames(1);
    }

    // A catalogue entry with its picture on the first child. The catalogue reads templates
    // and live objects alike, so a plain object serves here.
    GameObject* AddKnife(const std::string& pictureName) {
        GameObject* entry = GameObject::Create("knife");
        GameObject* picture = GameObject::Create("picture", entry->transform());
        auto sprite = std::make_shared<Sprite>();
        sprite->name = pictureName;
        picture->AddComponent<Image>()->sprite = sprite;
        catalogue->characters.emplace_back(entry);
        return entry;
    }

    // A live entry whose creation sees the fields set here.
    CharacterInfo* CreateEntry(const std::string& name, int price, bool isFree) {
        GameObject* go = GameObject::Create("entry");
        // On an active object the component would be set up as soon as it is added, before its
        // name and price are filled in. Switched off, it waits for SetActive(true) below, after
        // which characterName is already in upper case.
        go->SetActive(false);
        auto* info = go->AddComponent<CharacterInfo>();
        info->characterName = name;
        info->characterPrice = price;
        info->isFree = isFree;
        info->txt = GameObject::Create("price", go->transform())->AddComponent<Text>();
        info->appleimage = GameObject::Create("apple", go->transform());
        go->SetActive(true);
        return info;
    }

    CoinManager* wallet = nullptr;
    CharacterManager* catalogue = nullptr;
};

TEST_F(CharacterManagerTest, SelectionIsStoredAndForcedToDisk) {
    AddKnife("a");
    AddKnife("b");
    EXPECT_EQ(catalogue->SelectedIndex(), 0);
    catalogue->SetSelectedIndex(1);
    EXPECT_EQ(catalogue->SelectedIndex(), 1);
    Store().WaitForSaves();  // the forced save starts at once and runs beside the game
    EXPECT_EQ(PreferenceStore(folder).GetInt("knife_CURRENT_CHARACTER"), 1);
    EXPECT_EQ(catalogue->PictureOf(1)->name, "b");
}

TEST_F(CharacterManagerTest, StoredIndexOutsideTheCatalogueReadsAsTheFirstKnife) {
    AddKnife("a");
    AddKnife("b");
    // With two knives the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
    // first one below.
    for (int stored : {2, 99, -1}) {
        Store().SetInt("knife_CURRENT_CHARACTER", stored);
        EXPECT_EQ(catalogue->SelectedIndex(), 0) << stored;
        EXPECT_EQ(Store().GetInt("knife_CURRENT_CHARACTER"), stored);  // nothing saved is lost
    }
    // PictureOf does not fall back to the first knife as SelectedIndex does: an index past the end
    // gives null, which callers must allow for.
    EXPECT_EQ(catalogue->PictureOf(5), nullptr);
}

TEST_F(CharacterManagerTest, UnlockRules) {
    struct Case {
        const char* name;
        int price;
        bool isFree;
        int balance;
        bool unlocks;
        int balanceAfter;
        bool keyWritten;
    };
    // Being free and costing 0 are different: the free knife ignores its price of 50 and writes no
    // key, while the one priced 0 goes through a purchase that is stored. The middle rows fix the
    // boundary: 30 coins buy a price of 30 but not 31.
    const Case cases[] = {
        {"free one", 50, true, 0, true, 0, false},
        {"exact price", 30, false, 30, true, 0, true},
        {"too dear", 31, false, 30, false, 30, false},
        {"price zero", 0, false, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        // Brings the balance to the case's value from whatever the last case left. From 0 to 30 it
        // removes -30, which adds 30.
        wallet->RemoveCoins(wallet->Coins() - c.balance);
        CharacterInfo* entry = CreateEntry(c.name, c.price, c.isFree);
        EXPECT_EQ(entry->Unlock(), c.unlocks) << c.name;
        EXPECT_EQ(entry->IsUnlocked(), c.unlocks) << c.name;
        EXPECT_EQ(wallet->Coins(), c.balanceAfter) << c.name;
        // Looked up by the entry's own name, not c.name, because the entry has upper-cased it:
        // "exact price" is stored as "EXACT PRICE".
        EXPECT_EQ(Store().HasKey(entry->characterName), c.keyWritten) << c.name;
        if (c.keyWritten) {
            Store().WaitForSaves();
            EXPECT_EQ(PreferenceStore(folder).GetInt(entry->characterName), 1) << c.name;  // on disk
            EXPECT_EQ(entry->txt->text, "Unlocked") << c.name;
            EXPECT_FALSE(entry->appleimage->activeSelf()) << c.name;
        }
    }
}

TEST_F(CharacterManagerTest, BoughtKnivesUseTheirUpperCasedNameAndAreNotChargedTwice) {
    Store().SetInt("Knife3", 1);  // a mixed-case key is not the knife's key
    wallet->AddCoins(100);
    CharacterInfo* entry = CreateEntry("Knife3", 40, false);
    EXPECT_EQ(entry->characterName, "KNIFE3");
    EXPECT_FALSE(entry->IsUnlocked());

    EXPECT_TRUE(entry->Unlock());
    EXPECT_EQ(Store().GetInt("KNIFE3"), 1);
    // Unlocking a knife already bought succeeds again but takes nothing: 100 - 40 leaves 60, not
    // 20.
    EXPECT_TRUE(entry->Unlock());
    EXPECT_EQ(wallet->Coins(), 60);
}

// A save written under the name's upper case, by the language's rules, shows the knife bought.
TEST_F(CharacterManagerTest, NamesOutsideAsciiUnlockUnderTheirUnicodeUpperCase) {
    const struct {
        const char* name;
        const char* key;
    } cases[] = {
        {"épée", "ÉPÉE"},
        {"Čakan Žlutý", "ČAKAN ŽLUTÝ"},
        {"нож", "НОЖ"},
        {"μαχαίρι", "ΜΑΧΑΊΡΙ"},
        {"ÿ", "Ÿ"},  // two bytes become two other bytes
        {"刀 knife", "刀 KNIFE"},
        {"Knife3", "KNIFE3"},
    };
    // Each case has a key of its own, so a key written for one cannot unlock a later one.
    for (const auto& c : cases) {
        Store().SetInt(c.key, 1);
        CharacterInfo* entry = CreateEntry(c.name, 40, false);
        EXPECT_EQ(entry->characterName, c.key) << c.name;
        EXPECT_TRUE(entry->IsUnlocked()) << c.name;
    }
}

// Keys already saved by earlier versions stay readable: ASCII upper-cases exactly as before,
// and bytes that are not UTF-8 pass through.
TEST_F(CharacterManagerTest, AsciiNamesKeepTheirKeysByteForByte) {
    std::string ascii;
    // Covers codes 1 to 127. In the C locale toupper changes only a to z, so digits, punctuation
    // and control characters must come back as they were.
    for (int c = 1; c < 128; ++c) ascii += static_cast<char>(c);
    std::string expected = ascii;
    for (char& c : expected) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(CharacterInfo::UnlockKey(ascii), expected);
    // Byte ff never occurs in UTF-8, and c3 opens a two-byte character that "b" cannot complete;
    // both must be kept while the letters around them still change. The literals are split because
    // a hex escape takes every hex digit that follows, so "b" would otherwise become part of it.
    EXPECT_EQ(CharacterInfo::UnlockKey("a\xff\xc3"
                                       "b"),
              "A\xff\xc3"
              "B");
}

TEST_F(CharacterManagerTest, SecondCatalogueRemovesItself) {
    // A Ref turns false once its object is destroyed, which a plain pointer could not show.
    Ref<GameObject> duplicate = GameObject::Create("Catalogue");
    duplicate->AddComponent<CharacterManager>();
    // No frame has run since AddComponent, so the duplicate is already gone when that call
    // returns.
    EXPECT_FALSE(duplicate);
    EXPECT_EQ(CharacterManager::Instance(), catalogue);
}

}  // namespace
